/*
 * Draws a drop-down field and works out where its popup opens. Whether the field counts as dropped
 * down is asked of the popup itself, so CloseUp and PaintField keep no flag of their own.
 * Notification drops the pointer when the popup is removed as a component, so later calls see no
 * popup.
 */
#include "platform/vcl/dropdown.h"

#include "platform/gdi/edges.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/published.h"

namespace kyt {

namespace {
constexpr Integer kDropWidth = 17;
}  // namespace

void TDropDownControl::CloseUp() {
  if (DroppedDown()) FPopup->ClosePopup();
}

TRect TDropDownControl::ButtonRect() const {
  TRect c = ClientRect();
  return Rect(c.Right - 2 - kDropWidth, c.Top + 2, c.Right - 2, c.Bottom - 2);
}

void TDropDownControl::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FPopup) FPopup = nullptr;
}

TPoint TDropDownControl::DropDownOrigin(TCustomForm* aForm, TSize aSize, bool aAlignRight) const {
  TPoint at = aForm->ScreenToClient(ClientToScreen(Point(0, Height())));
  if (aAlignRight && at.X + Width() - aSize.cx >= 0) at.X += Width() - aSize.cx;
  // The popup flips above only when it fits there; otherwise it stays below. With a form 300 high,
  // field bottom 280, field height 20 and popup height 100, 380 exceeds 300 and Y becomes 160.
  if (at.Y + aSize.cy > aForm->ClientHeight() && at.Y - Height() - aSize.cy >= 0) at.Y -= Height() + aSize.cy;
  return at;
}

TRect TDropDownControl::PaintField(HDC aDC) {
  TRect r = ClientRect();
  DrawEdge(aDC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  const bool enabled = IsEnabledInTree();
  FillSolid(aDC, r, enabled ? Color() : clBtnFace);
  TRect b = ButtonRect();
  DrawFrameControl(aDC, &b, DFC_BUTTON, DFCS_BUTTONPUSH | (DroppedDown() ? DFCS_PUSHED : 0u));
  if (DroppedDown()) OffsetRect(b, 1, 1);
  DrawTriangleGlyph(aDC, b, 0, enabled ? clBtnText : clGrayText);
  return r;
}

KYT_DEFINE_CLASS(TDropDownControl)
void TDropDownControl::DefinePublished(TClassBuilder<TDropDownControl>&) {}

}  // namespace kyt
