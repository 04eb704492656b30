// Hints. When the mouse rests on a control whose ShowHint is on and that
// (or, when its Hint is empty, the nearest parent that) has a Hint, the hint
// window shows the hint's short part below the mouse after HintPause
// milliseconds (HintShortPause when a hint was just showing). It hides after
// HintHidePause, when the mouse moves to another control or leaves the forms,
// on a click, a key, or when the form loses the keyboard; it shows again only
// once the mouse reaches another control. No hint shows while a menu or
// drop-down is open, or when the application's ShowHint is off.
#pragma once

#include "platform/vcl/popups.h"

namespace kyt {

struct THintTimes {
  UINT Pause = 500;
  UINT ShortPause = 50;
  UINT HidePause = 2500;
};
THintTimes& HintTimes();

// "short|long": the part before the first "|", and the part after it (the
// whole text when there is no "|").
TKytString GetShortHint(const TKytString& Hint);
TKytString GetLongHint(const TKytString& Hint);

// The input entry points tell the hints where the mouse is (the control
// under it, nullptr outside every form) and when to go away.
void HintMouseMove(TControl* Control);
void CancelHint();
// The hint window while a hint shows, else nullptr.
THintWindow* ShownHintWindow();

}  // namespace kyt
