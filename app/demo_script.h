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
  TKytString Value;  // caption, link target or file path
};

bool HasScreenshot(const std::vector<TDemoStep>& Script);
// kyt_demo.png beside the program, or in the temporary folder when the
// program's folder cannot be written.
TKytString DefaultScreenshotPath();

// Where a click on the ribbon item or tab of that caption lands, in form
// coordinates; false when the ribbon shows no such item or tab.
bool RibbonClickPoint(TfrmRibbonDemo* Form, const TKytString& Caption, TPoint& P);
// Where a click on the label's link with that target lands, in form
// coordinates; false when the label has no such link.
bool LinkClickPoint(TfrmRibbonDemo* Form, const TKytString& Target, TPoint& P);

// One key or chord of a --keys sequence ("Alt", "F10", "H", "Ctrl+F1",
// "Left", "Escape", "Space" ...): its virtual key and the modifiers held;
// false for a name that is no key.
bool ParseKeyChord(const TKytString& aText, Word& aKey, TShiftState& aShift);
// Presses a chord as the keyboard does (modifiers down, the key down, its
// character, the key up, modifiers up) on the form that has the keyboard now:
// the active form (a dialog opened by an earlier key), else Form.
void PressKeyChord(TCustomForm* aForm, Word aKey, TShiftState aShift);

// Runs the steps in order; reports each screenshot on Out and each failure
// on Err. False when a step failed (the remaining steps are skipped).
bool RunDemoScript(TfrmRibbonDemo* Form, const std::vector<TDemoStep>& Script, std::FILE* Out, std::FILE* Err);

}  // namespace kyt
