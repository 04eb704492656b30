// The demo's scripted mode: steps run on the main form through the headless
// backend's input (mouse clicks at the rectangles the ribbon and the label
// report), and screenshots of the form's back buffer.
#pragma once

#include <cstdio>
#include <vector>

#include "platform/rtl/types.h"
#include "platform/vcl/forms.h"

namespace kyt {

class TfrmRibbonDemo;

enum TDemoStepKind {
  dsClick,
  dsClickLink,
  dsScreenshot,
  dsType,      // text typed into the focused control of the open dialog
  dsLauncher,  // the dialog launcher of a ribbon group, by its caption
  // Input steps of their own (demo_script.cpp, "Input steps"): the form's
  // client size "WxH", a comma-separated key sequence, a double click, a
  // right click, wheel notches over the tab row, the mouse resting on a
  // caption.
  dsSize,
  dsKeys,
  dsDblClick,
  dsRClick,
  dsWheel,
  dsHover
};

struct TDemoStep {
  TDemoStepKind Kind;
  TKytString Value;  // caption, link target, file path, text or group caption
};

bool HasScreenshot(const std::vector<TDemoStep>& Script);
// kyt_demo.png beside the program, or in the temporary folder when the
// program's folder cannot be written.
TKytString DefaultScreenshotPath();

// Where a click on the ribbon item or tab of that caption lands, in form
// coordinates; false when the ribbon shows no such item or tab.
bool RibbonClickPoint(TfrmRibbonDemo* Form, const TKytString& Caption, TPoint& P);
// The caption of the tab whose page holds an item of that caption ('&'
// ignored), or empty when no page has one.
TKytString TabHoldingItem(TfrmRibbonDemo* Form, const TKytString& Caption);
// Where a click on the label's link with that target lands, in form
// coordinates; false when the label has no such link.
bool LinkClickPoint(TfrmRibbonDemo* Form, const TKytString& Target, TPoint& P);

// [SECTION] Dialogs in scripts
// The dialog that script steps reach while one is open: the innermost modal
// form, else the last dialog shown over Form; nullptr when none is open.
TCustomForm* ScriptDialog(TfrmRibbonDemo* Form);
// Where a click on the control of that caption ('&' ignored) of Dialog
// lands, in the dialog's coordinates; false when it has none.
bool DialogClickPoint(TCustomForm* Dialog, const TKytString& Caption, TPoint& P);
// Where a click on the dialog launcher of the ribbon group of that caption
// lands, in form coordinates; false when the group shows no launcher.
bool LauncherClickPoint(TfrmRibbonDemo* Form, const TKytString& Group, TPoint& P);
// One key or chord of a --keys sequence ("Alt", "F10", "H", "Ctrl+F1",
// "Left", "Escape", "Space" ...): its virtual key and the modifiers held;
// false for a name that is no key.
bool ParseKeyChord(const TKytString& aText, Word& aKey, TShiftState& aShift);
// Presses a chord as the keyboard does (modifiers down, the key down, its
// character, the key up, modifiers up) on the form that has the keyboard now:
// the active form (a dialog opened by an earlier key), else Form.
void PressKeyChord(TCustomForm* aForm, Word aKey, TShiftState aShift);

// Runs the steps in order; reports each screenshot on Out and each failure
// on Err. False when a step failed (the remaining steps are skipped). A
// dialog a step opens stays open for the next steps: --click reaches its
// controls and --type its focused control; a dialog still open when the
// script ends is closed as Cancel.
bool RunDemoScript(TfrmRibbonDemo* Form, const std::vector<TDemoStep>& Script, std::FILE* Out, std::FILE* Err);

}  // namespace kyt
