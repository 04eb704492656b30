// Shortcuts: a key with modifiers as the platform encodes it (the virtual
// key in the low byte, scShift, scCtrl and scAlt above it; 16470 is Ctrl+V),
// and its text ("Ctrl+V", "Shift+Ctrl+F5", "Del").
#pragma once

#include "platform/vcl/controls.h"

namespace kyt {

using TShortCut = Word;
enum : TShortCut { scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0 };
TShortCut ShortCut(Word Key, TShiftState Shift);
// The key and the modifiers of a shortcut.
void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift);
// "Ctrl+Shift+F5", "Del", "Alt+Enter"; empty for scNone and keys without a
// name.
TKytString ShortCutToText(TShortCut ShortCut);
// The reverse of ShortCutToText, without case ("ctrl+v", "Shift+Ctrl+F5");
// scNone for text that names no shortcut.
TShortCut TextToShortCut(const TKytString& Text);

}  // namespace kyt
