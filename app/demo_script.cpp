#include "app/demo_script.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/ribbon_demo_form.h"
#include "platform/backend/headless/headless.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"

namespace kyt {

namespace {
TPoint Middle(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
bool Empty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

TKytString WithoutHotkey(const TKytString& aCaption) {
  TKytString out;
  for (char16_t c : aCaption)
    if (c != u'&') out += c;
  return out;
}

// The system's reason why aPath cannot be written, or empty.
std::string WriteFailureReason(const std::string& aPath) {
  struct stat st {};
  if (stat(aPath.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    return ::access(aPath.c_str(), W_OK) == 0 ? std::string() : std::strerror(errno);
  }
  const size_t slash = aPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : aPath.substr(0, slash);
  if (stat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  return ::access(folder.c_str(), W_OK) == 0 ? std::string() : std::strerror(errno);
}
}  // namespace

TKytString TabHoldingItem(TfrmRibbonDemo* Form, const TKytString& Caption) {
  TRibbon* ribbon = Form->Ribbon1;
  if (!ribbon) return {};
  const TKytString want = WithoutHotkey(Caption);
  for (Integer t = 0; t < ribbon->Tabs()->Count(); ++t) {
    auto* tab = static_cast<TRibbonTabItem*>(ribbon->Tabs()->Items(t));
    TRibbonPage* page = tab->Page();
    if (!page) continue;
    for (Integer g = 0; g < page->Groups()->Count(); ++g) {
      TRibbonCollection* items = page->Group(g)->Items();
      for (Integer i = 0; i < items->Count(); ++i)
        if (SameText(WithoutHotkey(static_cast<TRibbonItem*>(items->Items(i))->Caption()), want))
          return WithoutHotkey(tab->Caption());
    }
  }
  return {};
}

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
          const TKytString tab = TabHoldingItem(Form, step.Value);
          if (tab.empty())
            std::fprintf(Err, "kyt_demo: the ribbon shows no item or tab \"%s\"\n", value.c_str());
          else
            std::fprintf(Err, "kyt_demo: the ribbon shows no item or tab \"%s\" here: it is on the tab \"%s\" (--click %s first)\n",
                         value.c_str(), KytToUtf8(tab).c_str(), KytToUtf8(tab).c_str());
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
          const std::string reason = WriteFailureReason(value);
          std::fprintf(Err, "kyt_demo: cannot write %s%s%s\n", value.c_str(), reason.empty() ? "" : ": ",
                       reason.c_str());
          return false;
        }
        std::fprintf(Out, "Wrote a screenshot of the main form to %s\n", value.c_str());
        break;
    }
  }
  return true;
}

}  // namespace kyt
