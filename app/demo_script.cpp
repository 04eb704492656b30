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
#include "platform/vcl/formframe.h"
#include "platform/vcl/stdctrls.h"

namespace kyt {

namespace {
TPoint Middle(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
bool Empty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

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
  const TKytString want = StripHotkey(Caption);
  for (Integer t = 0; t < ribbon->Tabs()->Count(); ++t) {
    auto* tab = static_cast<TRibbonTabItem*>(ribbon->Tabs()->Items(t));
    TRibbonPage* page = tab->Page();
    if (!page) continue;
    for (Integer g = 0; g < page->Groups()->Count(); ++g) {
      TRibbonCollection* items = page->Group(g)->Items();
      for (Integer i = 0; i < items->Count(); ++i)
        if (SameText(StripHotkey(static_cast<TRibbonItem*>(items->Items(i))->Caption()), want))
          return StripHotkey(tab->Caption());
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

// [SECTION] Dialogs in scripts

TCustomForm* ScriptDialog(TfrmRibbonDemo* Form) {
  if (TCustomForm* modal = ActiveModalForm()) return modal;
  std::vector<TCustomForm*> open = DialogsOver(Form);
  return open.empty() ? nullptr : open.back();
}

bool DialogClickPoint(TCustomForm* Dialog, const TKytString& Caption, TPoint& P) {
  const TKytString wanted = StripHotkey(Caption);
  // Depth first through the dialog's controls (groups hold theirs).
  std::vector<TWinControl*> parents{Dialog};
  while (!parents.empty()) {
    TWinControl* w = parents.back();
    parents.pop_back();
    for (Integer i = 0; i < w->ControlCount(); ++i) {
      TControl* c = w->Controls(i);
      if (!c->Showing() && !(c->Visible() && w->Showing())) continue;
      if (auto* cw = dynamic_cast<TWinControl*>(c)) parents.push_back(cw);
      if (StripHotkey(c->Caption()) != wanted || dynamic_cast<TCustomForm*>(c)) continue;
      if (!dynamic_cast<TButtonControl*>(c)) continue;
      P = c->ClientToParent(Point(c->Width() / 2, c->Height() / 2), Dialog);
      return true;
    }
  }
  return false;
}

bool LauncherClickPoint(TfrmRibbonDemo* Form, const TKytString& Group, TPoint& P) {
  TRibbon* ribbon = Form->Ribbon1;
  if (!ribbon) return false;
  const TKytString wanted = StripHotkey(Group);
  // The group's tab is selected first when another one is shown.
  for (Integer t = 0; t < ribbon->Tabs()->Count(); ++t) {
    TRibbonPage* page = static_cast<TRibbonTabItem*>(ribbon->Tabs()->Items(t))->Page();
    if (!page) continue;
    for (Integer i = 0; i < page->Groups()->Count(); ++i) {
      TRibbonGroup* g = page->Group(i);
      if (StripHotkey(g->Caption()) != wanted || !g->HasDialogLauncher()) continue;
      if (ribbon->TabIndex() != t) {
        ribbon->SetTabIndex(t);
        Application->ProcessMessages();
      }
      ribbon->UpdateLayout();
      if (Empty(g->LauncherRect())) return false;
      P = ribbon->ClientToParent(Middle(g->LauncherRect()), Form);
      return true;
    }
  }
  return false;
}

namespace {

// Runs the steps of a script one at a time. A step that opens a modal
// dialog does not return until the dialog closes: meanwhile the modal
// loop asks the runner for the following steps, and once none is left
// (or one failed) the dialog closes as Cancel.
class TScriptRunner {
 public:
  TScriptRunner(TfrmRibbonDemo* Form, const std::vector<TDemoStep>& Script, std::FILE* Out, std::FILE* Err)
      : FForm(Form), FScript(Script), FOut(Out), FErr(Err) {}

  bool Run() {
    SetModalDriver([this](TCustomForm*) { return RunNext(); });
    while (RunNext()) {
    }
    SetModalDriver(nullptr);
    // A find or replace dialog left open closes as its Cancel button would.
    for (TCustomForm* d : DialogsOver(FForm)) {
      TPoint p{};
      if (DialogClickPoint(d, u"Cancel", p)) HeadlessClick(d, p.X, p.Y);
      else d->Close();
    }
    return !FFailed;
  }

 private:
  bool RunNext() {
    if (FFailed || FNext >= FScript.size()) return false;
    const TDemoStep& step = FScript[FNext++];
    Application->ProcessMessages();
    if (!RunStep(step)) FFailed = true;
    return !FFailed;
  }

  bool Fail(const char* Format, const TKytString& Value) {
    std::fprintf(FErr, Format, KytToUtf8(Value).c_str());
    return false;
  }

  bool RunStep(const TDemoStep& step) {
    TPoint p{};
    TCustomForm* dialog = ScriptDialog(FForm);
    switch (step.Kind) {
      case dsClick:
        // A non-modal dialog leaves the ribbon reachable.
        if (dialog && DialogClickPoint(dialog, step.Value, p)) {
          HeadlessClick(dialog, p.X, p.Y);
          return true;
        }
        if (ActiveModalForm())
          return Fail("kyt_demo: the open dialog shows no button \"%s\"\n", step.Value);
        if (!RibbonClickPoint(FForm, step.Value, p)) {
          const TKytString tab = TabHoldingItem(FForm, step.Value);
          if (tab.empty()) return Fail("kyt_demo: the ribbon shows no item or tab \"%s\"\n", step.Value);
          const std::string item = KytToUtf8(step.Value), where = KytToUtf8(tab);
          std::fprintf(FErr, "kyt_demo: the ribbon shows no item or tab \"%s\" here: it is on the tab \"%s\" (--click %s first)\n",
                       item.c_str(), where.c_str(), where.c_str());
          return false;
        }
        HeadlessClick(FForm, p.X, p.Y);
        return true;
      case dsClickLink:
        if (!LinkClickPoint(FForm, step.Value, p)) return Fail("kyt_demo: the label has no link to \"%s\"\n", step.Value);
        HeadlessClick(FForm, p.X, p.Y);
        return true;
      case dsType:
        HeadlessType(dialog ? dialog : static_cast<TCustomForm*>(FForm), step.Value);
        return true;
      case dsLauncher:
        if (ActiveModalForm())
          return Fail("kyt_demo: a dialog is open; the launcher of \"%s\" cannot be reached\n", step.Value);
        if (!LauncherClickPoint(FForm, step.Value, p))
          return Fail("kyt_demo: the ribbon shows no group \"%s\" with a dialog launcher\n", step.Value);
        HeadlessClick(FForm, p.X, p.Y);
        return true;
      case dsScreenshot:
        if (!SaveScreenshot(FForm, step.Value)) {
          const std::string path = KytToUtf8(step.Value), reason = WriteFailureReason(path);
          std::fprintf(FErr, "kyt_demo: cannot write %s%s%s\n", path.c_str(), reason.empty() ? "" : ": ", reason.c_str());
          return false;
        }
        std::fprintf(FOut, "Wrote a screenshot of the main form to %s\n", KytToUtf8(step.Value).c_str());
        return true;
    }
    return false;
  }

  TfrmRibbonDemo* FForm;
  const std::vector<TDemoStep>& FScript;
  std::FILE* FOut;
  std::FILE* FErr;
  size_t FNext = 0;
  bool FFailed = false;
};

}  // namespace

bool RunDemoScript(TfrmRibbonDemo* Form, const std::vector<TDemoStep>& Script, std::FILE* Out, std::FILE* Err) {
  return TScriptRunner(Form, Script, Out, Err).Run();
}

}  // namespace kyt
