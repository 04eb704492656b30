#include "app/demo_script.h"

#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <utility>

#include "app/ribbon_demo_form.h"
#include "platform/backend/headless/headless.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/shortcuts.h"
#include "platform/vcl/windowsystem.h"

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
  if (Empty(r)) r = ribbon->GroupRect(Caption);  // a collapsed group's button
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

TCustomForm* KeyboardForm(TCustomForm* aForm) {
  TCustomForm* active = Screen->ActiveForm();
  return active && active->Showing() ? active : aForm;
}

bool ParseSize(const std::string& aText, Integer& aWidth, Integer& aHeight) {
  int w = -1, h = -1, end = 0;
  if (std::sscanf(aText.c_str(), "%dx%d%n", &w, &h, &end) != 2 || end != static_cast<int>(aText.size())) return false;
  if (w < 0 || h < 0 || w > 10000 || h > 10000) return false;
  aWidth = w, aHeight = h;
  return true;
}

bool RunKeys(TCustomForm* aForm, const TKytString& aSequence, std::FILE* aErr) {
  size_t start = 0;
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
    if (std::sscanf(v.c_str(), "%d%n", &notches, &end) != 1 || end != static_cast<int>(v.size()) || notches < -100 ||
        notches > 100) {
      std::fprintf(aErr, "kyt_demo: --wheel needs a number of notches, not \"%s\"\n", v.c_str());
      return false;
    }
    TRibbon* ribbon = aForm->Ribbon1;
    if (!ribbon || ribbon->Tabs()->Count() == 0) return true;
    const TRect tab = ribbon->TabRect(ribbon->Tab(0)->Caption());
    p = ribbon->ClientToParent(Middle(tab), aForm);
    HeadlessMouseMove(aForm, p.X, p.Y);
    // One message per notch, as a wheel sends them.
    for (int i = 0; i < std::abs(notches); ++i) {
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
      HeadlessClick(aForm, p.X, p.Y);
      InputMouseButton(aForm, mbLeft, true, p, {}, true);
      HeadlessMouseUp(aForm, p.X, p.Y);
      break;
    case dsRClick:
      HeadlessClick(aForm, p.X, p.Y, mbRight);
      break;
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
  aShift = {};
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
    if (ch >= u' ') InputChar(KeyboardForm(aForm), ch);
  }
  target = KeyboardForm(aForm);
  InputKey(target, aKey, false, held);
  for (auto it = std::rbegin(mods); it != std::rend(mods); ++it)
    if (aShift.Contains(it->first)) {
      held.Exclude(it->first);
      InputKey(target, it->second, false, held);
    }
  Application->ProcessMessages();
  Application->DoActionIdle();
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
      default:
        if (!RunInputStep(Form, step, Err)) return false;
        break;
    }
  }
  return true;
}

}  // namespace kyt
