// The frame that a window manager of the era draws around a dialog: a
// raised border, a caption bar in the active caption's gradient with the
// caption in bold white, and a close button. Where no window system draws
// one (screenshots of the headless backend, galleries), the pack draws it
// around the form's back buffer.
#pragma once

#include "platform/gdi/gdiobj.h"
#include "platform/vcl/forms.h"

namespace kyt {

class TBitmap;

inline constexpr Integer kFormFrameBorder = 4;
inline constexpr Integer kFormCaptionHeight = 18;

// The whole window of Form (frame included) when its client area lies at
// ClientAt.
TRect FormFrameBounds(const TCustomForm* Form, const TPoint& ClientAt);
// Paints the frame into Target around a client area at ClientAt, then
// copies the form's back buffer (or paints the form, when it has none)
// into it.
void PaintFormWithFrame(TBitmap& Target, TCustomForm* Form, const TPoint& ClientAt);
// The dialogs shown over Form, bottom first: visible forms whose popup
// parent is Form, and modal forms.
std::vector<TCustomForm*> DialogsOver(const TCustomForm* Form);

}  // namespace kyt
