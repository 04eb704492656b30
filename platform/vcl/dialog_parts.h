// Internal: the pieces the standard dialogs are built of. Each dialog is a
// plain form in the classic dialog look (Tahoma 8 points, button face,
// 75 x 23 buttons) made of the platform's own controls; these helpers
// create and place them so that every dialog lays out the same way.
#pragma once

#include "platform/gdi/canvas.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace kyt {

// [SECTION] Layout constants (pixels at 96 pixels per inch)
inline constexpr Integer kDlgMargin = 12;    // from the form's edges
inline constexpr Integer kDlgGap = 6;        // between neighbouring controls
inline constexpr Integer kDlgButtonW = 75;
inline constexpr Integer kDlgButtonH = 23;
inline constexpr Integer kDlgEditH = 21;
inline constexpr Integer kDlgCheckH = 17;

// A dialog form owned by nobody (the caller frees it): fixed border,
// centred over the active form, caption Caption.
TForm* NewDialogForm(const TKytString& Caption, Integer ClientWidth, Integer ClientHeight);

TButton* AddButton(TWinControl* Parent, const TKytString& Caption, TModalResult Result, Integer X, Integer Y,
                   Integer W = kDlgButtonW);
TLabel* AddLabel(TWinControl* Parent, const TKytString& Caption, Integer X, Integer Y, TWinControl* Focus = nullptr);
TEdit* AddEdit(TWinControl* Parent, Integer X, Integer Y, Integer W);
TCheckBox* AddCheckBox(TWinControl* Parent, const TKytString& Caption, Integer X, Integer Y, Integer W);
TRadioButton* AddRadio(TWinControl* Parent, const TKytString& Caption, Integer X, Integer Y, Integer W);

// An etched frame with a caption on its top line, which groups the controls
// inside it (they are children of the frame).
class TDialogGroup : public TWinControl {
 public:
  explicit TDialogGroup(TComponent* AOwner);

 protected:
  void PaintWindow(HDC DC) override;
};
TDialogGroup* AddGroup(TWinControl* Parent, const TKytString& Caption, const TRect& Bounds);

// The size that Text takes in Font, wrapped at MaxWidth (0: no wrapping).
TSize MeasureDialogText(TFont* Font, const TKytString& Text, Integer MaxWidth);

}  // namespace kyt
