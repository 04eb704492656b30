/*
 * Drives the demo's main form and its dialogs from a list of steps. A runner takes one step at a
 * time, finds the rectangle the ribbon, label or dialog gives for the wanted caption or link,
 * converts its middle to the coordinates of the form to be clicked and sends headless input there.
 * The lookups answer false instead of a point, which the runner reports before it skips the
 * remaining steps. The runner also serves as the modal driver, so a step that opens a modal dialog
 * has its successors run inside that dialog's loop. Script position and failure flag are therefore
 * shared by nested calls.
 */
#include "app/demo_script.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "app/ribbon_demo_form.h"
#include "platform/backend/headless/headless.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/formframe.h"
#include "platform/vcl/shortcuts.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {

namespace {
TPoint Middle(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
// Callers take an empty rectangle as "not shown". A zeroed TRect is empty too, since 0 <= 0.
bool Empty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// The system's reason why aPath cannot be written, or empty.
std::string WriteFailureReason(const std::string& aPath) {
  struct stat st {};
  // An existing file is judged by its own write permission; only a path that does not exist yet
  // depends on its folder.
  if (stat(aPath.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    return ::access(aPath.c_str(), W_OK) == 0 ? std::string() : std::strerror(errno);
  }
  const size_t slash = aPath.find_last_of('/');
  // "a.png" gives ".", "/a.png" gives "/" and "/tmp/a.png" gives "/tmp". Without the case for
  // slash 0 the folder of "/a.png" would be an empty path, which stat refuses.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : aPath.substr(0, slash);
  if (stat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  return ::access(folder.c_str(), W_OK) == 0 ? std::string() : std::strerror(errno);
}
}  // namespace

TKytString TabHoldingItem(TfrmRibbonDemo* Form, const TKytString& Caption) {
  TRibbon* ribbon = Form->Ribbon1;
  if (!ribbon) return {};
  // Every page's items with their tabs; the item is chosen as the ribbon
  // chooses one by caption.
  std::vector<TKytString> captions, tabs;
  // Goes through the pages of all tabs, not just the active one, so that a failed click can name
  // the tab to select first.
  for (Integer t = 0; t < ribbon->Tabs()->Count(); ++t) {
    auto* tab = static_cast<TRibbonTabItem*>(ribbon->Tabs()->Items(t));
    TRibbonPage* page = tab->Page();
    if (!page) continue;
    for (Integer g = 0; g < page->Groups()->Count(); ++g) {
      TRibbonCollection* items = page->Group(g)->Items();
      for (Integer i = 0; i < items->Count(); ++i) {
        // Both vectors grow together, so the index of the matching caption is also the index of
        // its tab.
        captions.push_back(static_cast<TRibbonItem*>(items->Items(i))->Caption());
        tabs.push_back(StripHotkey(tab->Caption()));
      }
    }
  }
  const Integer i = BestCaptionMatch(captions, Caption);
  return i < 0 ? TKytString() : tabs[static_cast<size_t>(i)];
}

bool HasScreenshot(const std::vector<TDemoStep>& Script) {
  for (const TDemoStep& s : Script)
    if (s.Kind == dsScreenshot) return true;
  return false;
}

TKytString DefaultScreenshotPath() {
  const TKytString folder = ExecutableDirectory();
  // The file name is appended without a separator, so both folders have to come with a trailing
  // one.
  if (!folder.empty() && ::access(KytToUtf8(folder).c_str(), W_OK) == 0) return folder + u"kyt_demo.png";
  return GetTempPath() + u"kyt_demo.png";
}

namespace {
// True when the shown page holds a group of that caption collapsed into its
// drop-down button: a click on the group's caption then means that button.
bool ShownCollapsedGroup(TRibbon* aRibbon, const TKytString& aCaption) {
  TRibbonPage* page = aRibbon->ActivePage();
  if (!page) return false;
  std::vector<TKytString> captions;
  // No group is left out here, so a position in captions is also the group's index on the page.
  for (Integer g = 0; g < page->Groups()->Count(); ++g) captions.push_back(page->Group(g)->Caption());
  const Integer g = BestCaptionMatch(captions, aCaption);
  return g >= 0 && page->Group(g)->Stage() == gsCollapsed;
}
}  // namespace

bool RibbonClickPoint(TfrmRibbonDemo* Form, const TKytString& Caption, TPoint& P) {
  TRibbon* ribbon = Form->Ribbon1;
  if (!ribbon) return false;
  // The rectangles below are read from the layout, which an earlier step may have changed by
  // switching tabs or resizing.
  ribbon->UpdateLayout();
  // The order decides between equal captions: a shown item wins over a tab, and a tab over a
  // collapsed group. P is written only on success.
  TRect r = ribbon->ItemRect(Caption);
  if (Empty(r)) r = ribbon->TabRect(Caption);
  if (Empty(r) && ShownCollapsedGroup(ribbon, Caption)) r = ribbon->GroupRect(Caption);  // its drop-down button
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

// [SECTION] Input steps
namespace {

// Asked again for each use rather than kept, because a key can open or close a dialog and so move
// the keyboard to another form.
TCustomForm* KeyboardForm(TCustomForm* aForm) {
  TCustomForm* active = Screen->ActiveForm();
  return active && active->Showing() ? active : aForm;
}

bool ParseSize(const std::string& aText, Integer& aWidth, Integer& aHeight) {
  int w = -1, h = -1, end = 0;
  // %n stores how many characters were read and does not count as a conversion, hence the 2.
  // "800x600" ends at 7, its full length; "800x600px" also ends at 7 but is 9 long and is refused.
  if (std::sscanf(aText.c_str(), "%dx%d%n", &w, &h, &end) != 2 || end != static_cast<int>(aText.size())) return false;
  // Zero and 10000 are still accepted. The outputs are set only after this check, so a refused
  // text leaves them alone.
  if (w < 0 || h < 0 || w > 10000 || h > 10000) return false;
  aWidth = w, aHeight = h;
  return true;
}

bool RunKeys(TCustomForm* aForm, const TKytString& aSequence, std::FILE* aErr) {
  size_t start = 0;
  // With "A,B" start runs 0, 2, 4 and the loop ends as 4 exceeds the length 3. The <= lets an
  // empty name after a trailing comma reach ParseKeyChord instead of being dropped silently.
  while (start <= aSequence.size()) {
    size_t comma = aSequence.find(u',', start);
    if (comma == TKytString::npos) comma = aSequence.size();
    const TKytString name = aSequence.substr(start, comma - start);
    Word key = 0;
    TShiftState shift;
    if (!ParseKeyChord(name, key, shift)) {
      std::fprintf(aErr, "kyt_demo: \"%s\" is no key\n", KytToUtf8(name).c_str());
      return false;
    }
    // Names are parsed one by one, so the keys before a bad name have already been pressed when it
    // is reported.
    PressKeyChord(aForm, key, shift);
    start = comma + 1;
  }
  return true;
}

bool RunPointerStep(TfrmRibbonDemo* aForm, const TDemoStep& aStep, std::FILE* aErr) {
  TPoint p{};
  if (aStep.Kind == dsWheel) {
    int notches = 0, end = 0;
    const std::string v = KytToUtf8(aStep.Value);
    // The whole text must be the number, as in ParseSize: "3x" reads 3 but ends at 1 of 2
    // characters and is refused.
    if (std::sscanf(v.c_str(), "%d%n", &notches, &end) != 1 || end != static_cast<int>(v.size()) || notches < -100 ||
        notches > 100) {
      std::fprintf(aErr, "kyt_demo: --wheel needs a number of notches, not \"%s\"\n", v.c_str());
      return false;
    }
    TRibbon* ribbon = aForm->Ribbon1;
    // Without a tab there is nothing to turn the wheel over; the step counts as done, not as
    // failed.
    if (!ribbon || ribbon->Tabs()->Count() == 0) return true;
    const TRect tab = ribbon->TabRect(ribbon->Tab(0)->Caption());
    p = ribbon->ClientToParent(Middle(tab), aForm);
    HeadlessMouseMove(aForm, p.X, p.Y);
    // One message per notch, as a wheel sends them.
    for (int i = 0; i < std::abs(notches); ++i) {
      // The sign gives the direction and the size the number of messages: -3 sends three of -120.
      // Messages are processed in between, so each notch takes effect before the next arrives.
      InputMouseWheel(aForm, notches > 0 ? 120 : -120, p);
      Application->ProcessMessages();
    }
    return true;
  }
  if (!RibbonClickPoint(aForm, aStep.Value, p)) {
    std::fprintf(aErr, "kyt_demo: the ribbon shows no item or tab \"%s\"\n", KytToUtf8(aStep.Value).c_str());
    return false;
  }
  switch (aStep.Kind) {
    case dsDblClick:
      // A double click is a full click, then a second press marked as double, then its release.
      HeadlessClick(aForm, p.X, p.Y);
      InputMouseButton(aForm, mbLeft, true, p, {}, true);
      HeadlessMouseUp(aForm, p.X, p.Y);
      break;
    case dsRClick:
      HeadlessClick(aForm, p.X, p.Y, mbRight);
      break;
    // Only hover gets here: RunInputStep passes on four kinds, the wheel has returned above and
    // the other two have cases.
    default:
      HeadlessMouseMove(aForm, p.X, p.Y);
      break;
  }
  return true;
}

// The steps beside clicks and screenshots; false when one failed.
bool RunInputStep(TfrmRibbonDemo* aForm, const TDemoStep& aStep, std::FILE* aErr) {
  switch (aStep.Kind) {
    case dsSize: {
      Integer w = 0, h = 0;
      if (!ParseSize(KytToUtf8(aStep.Value), w, h)) {
        std::fprintf(aErr, "kyt_demo: --size needs WIDTHxHEIGHT, not \"%s\"\n", KytToUtf8(aStep.Value).c_str());
        return false;
      }
      InputResize(aForm, w, h);
      // Lets the form handle the resize before the next step looks up any rectangles.
      Application->ProcessMessages();
      return true;
    }
    case dsKeys:
      return RunKeys(aForm, aStep.Value, aErr);
    case dsDblClick:
    case dsRClick:
    case dsWheel:
    case dsHover:
      return RunPointerStep(aForm, aStep, aErr);
    default:
      return true;
  }
}

}  // namespace

bool ParseKeyChord(const TKytString& aText, Word& aKey, TShiftState& aShift) {
  TKytString name = Trim(aText);
  // Cleared first, so aShift is empty for a lone Alt and after a failure. aKey is set only on
  // success.
  aShift = {};
  // Here Alt is the key itself and not a modifier of another key, so it is answered before the
  // shortcut parser is asked.
  if (SameText(name, u"Alt")) {
    aKey = VK_MENU;
    return true;
  }
  // Names a user writes beside those of shortcut texts.
  const struct {
    const char16_t* Alias;
    const char16_t* Name;
  } kAliases[] = {{u"Escape", u"Esc"}, {u"Return", u"Enter"}, {u"Delete", u"Del"}, {u"Backspace", u"BkSp"}};
  for (const auto& a : kAliases) {
    const TKytString alias = a.Alias;
    // Only the end of the name is compared, which keeps modifiers in front: "Ctrl+Delete" has 11
    // characters, loses the last 6 and becomes "Ctrl+Del".
    if (name.size() >= alias.size() && SameText(name.substr(name.size() - alias.size()), alias))
      name = name.substr(0, name.size() - alias.size()) + a.Name;
  }
  const TShortCut sc = TextToShortCut(name);
  if (sc == scNone) return false;
  ShortCutToKey(sc, aKey, aShift);
  return true;
}

void PressKeyChord(TCustomForm* aForm, Word aKey, TShiftState aShift) {
  TCustomForm* target = KeyboardForm(aForm);
  TShiftState held;
  // The modifiers go down in this order and up in reverse. held grows along the way: for
  // Ctrl+Shift the first message carries Ctrl, the second Ctrl and Shift.
  const std::pair<TShiftStateFlag, Word> mods[] = {{ssCtrl, VK_CONTROL}, {ssShift, VK_SHIFT}, {ssAlt, VK_MENU}};
  for (const auto& [flag, vk] : mods)
    if (aShift.Contains(flag)) {
      held.Include(flag);
      InputKey(target, vk, true, held);
    }
  InputKey(target, aKey, true, held);
  // A printable key gives its character (Alt and Ctrl chords get theirs from
  // the key itself).
  if (!held.Contains(ssAlt) && !held.Contains(ssCtrl) && aKey != VK_MENU) {
    const char16_t ch = aKey == VK_SPACE ? u' ' : KeyToChar(aKey, held.Contains(ssShift));
    // Codes below the space are no printable characters and are not sent. The form is looked up
    // again because the key press may just have opened a dialog.
    if (ch >= u' ') InputChar(KeyboardForm(aForm), ch);
  }
  // The key may have closed the form it was pressed on, so the releases go to whichever form has
  // the keyboard now.
  target = KeyboardForm(aForm);
  InputKey(target, aKey, false, held);
  for (auto it = std::rbegin(mods); it != std::rend(mods); ++it)
    if (aShift.Contains(it->first)) {
      // Removed before the message is sent, so each release reports only the modifiers still down.
      held.Exclude(it->first);
      InputKey(target, it->second, false, held);
    }
  Application->ProcessMessages();
  Application->DoActionIdle();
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
  // A stack of containers: a container's own controls are all checked before those nested deeper,
  // and the container pushed last is searched first. This decides which button wins when two share
  // a caption.
  while (!parents.empty()) {
    TWinControl* w = parents.back();
    parents.pop_back();
    for (Integer i = 0; i < w->ControlCount(); ++i) {
      TControl* c = w->Controls(i);
      // Skipped before it could be pushed, so a hidden container hides all it holds.
      if (!c->Showing() && !(c->Visible() && w->Showing())) continue;
      if (auto* cw = dynamic_cast<TWinControl*>(c)) parents.push_back(cw);
      if (StripHotkey(c->Caption()) != wanted || dynamic_cast<TCustomForm*>(c)) continue;
      // Other controls with the same caption, such as a label, are passed over and the search goes
      // on.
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
      // A group of that caption without a launcher does not end the search; a later tab may hold
      // one that has it.
      if (StripHotkey(g->Caption()) != wanted || !g->HasDialogLauncher()) continue;
      // The launcher can only be clicked on the shown page. The switch stays in force afterwards,
      // so later steps see this tab.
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
    // The driver captures this runner, so it is taken out again below before the runner goes away.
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
    // FNext moves on before the step runs. If step 0 opens a modal dialog, its loop calls RunNext
    // again while step 0 is still active, and that call must get step 1, not step 0 once more.
    const TDemoStep& step = FScript[FNext++];
    Application->ProcessMessages();
    if (!RunStep(step)) FFailed = true;
    // Answers from the flag and not from the step's own result: a step that succeeded may have had
    // a later one fail inside its modal loop.
    return !FFailed;
  }

  // Format must hold exactly one %s, for Value. The result is false so that a step can report and
  // fail in one return.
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
          // The click has failed already; this search only picks the more helpful message.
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
          // Found by looking at the path after the failure. It can be empty, and then the message
          // ends with the path.
          const std::string path = KytToUtf8(step.Value), reason = WriteFailureReason(path);
          std::fprintf(FErr, "kyt_demo: cannot write %s%s%s\n", path.c_str(), reason.empty() ? "" : ": ", reason.c_str());
          return false;
        }
        std::fprintf(FOut, "Wrote a screenshot of the main form to %s\n", KytToUtf8(step.Value).c_str());
        return true;
      default:
        return RunInputStep(FForm, step, FErr);
    }
  }

  TfrmRibbonDemo* FForm;
  // A reference: the vector must stay alive and unchanged during Run, since RunNext also holds
  // references to its steps across nested calls.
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
