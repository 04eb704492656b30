#include "app/demo_script.h"

#include <unistd.h>

#include "app/ribbon_demo_form.h"
#include "platform/backend/headless/headless.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"

namespace kyt {

namespace {
TPoint Middle(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
bool Empty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }
}  // namespace

bool HasScreenshot(const std::vector<TDemoStep>& Script) {
  for (const TDemoStep& s : Script)
    if (s.Kind == dsScreenshot) return true;
  return false;
}

TKytString DefaultScreenshotPath() {
  const TKytString folder = ExecutableDirectory();
  if (!folder.empty() && ::access(KytToUtf8(folder).c_str(), W_OK) == 0) return folder + u"kyt_demo.png";
  return GetTempPath() + u"kyt_demo.png";
}

bool RibbonClickPoint(TfrmRibbonDemo* Form, const TKytString& Caption, TPoint& P) {
  TRibbon* ribbon = Form->Ribbon1;
  if (!ribbon) return false;
  ribbon->UpdateLayout();
  TRect r = ribbon->ItemRect(Caption);
  if (Empty(r)) r = ribbon->TabRect(Caption);
  if (Empty(r)) return false;
  P = ribbon->ClientToParent(Middle(r), Form);
  return true;
}

bool LinkClickPoint(TfrmRibbonDemo* Form, const TKytString& Target, TPoint& P) {
  TKytHTMLLabel* label = Form->KytHTMLLabel1;
  TRect r{};
  if (!label || !label->FindLinkRect(Target, r) || Empty(r)) return false;
  P = label->ClientToParent(Middle(r), Form);
  return true;
}

bool RunDemoScript(TfrmRibbonDemo* Form, const std::vector<TDemoStep>& Script, std::FILE* Out, std::FILE* Err) {
  for (const TDemoStep& step : Script) {
    Application->ProcessMessages();
    const std::string value = KytToUtf8(step.Value);
    TPoint p{};
    switch (step.Kind) {
      case dsClick:
        if (!RibbonClickPoint(Form, step.Value, p)) {
          std::fprintf(Err, "kyt_demo: the ribbon shows no item or tab \"%s\"\n", value.c_str());
          return false;
        }
        HeadlessClick(Form, p.X, p.Y);
        break;
      case dsClickLink:
        if (!LinkClickPoint(Form, step.Value, p)) {
          std::fprintf(Err, "kyt_demo: the label has no link to \"%s\"\n", value.c_str());
          return false;
        }
        HeadlessClick(Form, p.X, p.Y);
        break;
      case dsScreenshot:
        if (!SaveScreenshot(Form, step.Value)) {
          std::fprintf(Err, "kyt_demo: cannot write %s\n", value.c_str());
          return false;
        }
        std::fprintf(Out, "Wrote a screenshot of the main form to %s\n", value.c_str());
        break;
    }
  }
  return true;
}

}  // namespace kyt
