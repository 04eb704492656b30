/*
 * Creates the forms and controls of the standard dialogs, and measures text for their layout. The
 * helpers that add a control pass Parent both as owner and as parent, so the control is shown in
 * it and freed with it. Callers start with NewDialogForm, which sets the font and the client size,
 * and then place controls in client coordinates.
 */
#include "platform/vcl/dialog_parts.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/drawtext.h"
#include "platform/gdi/edges.h"
#include "platform/gdi/gdiobj.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controlgdi.h"

namespace kyt {

TForm* NewDialogForm(const TKytString& Caption, Integer ClientWidth, Integer ClientHeight) {
  auto* f = TComponent::Create<TForm>(nullptr);
  f->SetBorderStyle(bsDialog);
  f->SetPosition(poOwnerFormCenter);
  f->SetCaption(Caption);
  f->Font()->SetName(u"Tahoma");
  // A negative height is that of the characters without the internal leading: 8 points at 96
  // pixels per inch are 8 * 96 / 72, rounded to 11.
  f->Font()->SetHeight(-11);
  f->SetKeyPreview(false);
  f->SetClientSize(ClientWidth, ClientHeight);
  // Ties the dialog to the form active at this moment, so create it while the form it belongs to
  // is still active.
  if (TCustomForm* active = Screen->ActiveForm()) f->SetPopupParent(active);
  return f;
}

TButton* AddButton(TWinControl* Parent, const TKytString& Caption, TModalResult Result, Integer X, Integer Y,
                   Integer W) {
  auto* b = TComponent::Create<TButton>(Parent);
  b->SetParent(Parent);
  b->SetBounds(X, Y, W, kDlgButtonH);
  b->SetCaption(Caption);
  b->SetModalResult(Result);
  b->SetTabStop(true);
  return b;
}

TLabel* AddLabel(TWinControl* Parent, const TKytString& Caption, Integer X, Integer Y, TWinControl* Focus) {
  auto* l = TComponent::Create<TLabel>(Parent);
  l->SetParent(Parent);
  l->SetLeft(X);
  l->SetTop(Y);
  l->SetCaption(Caption);
  l->SetTransparent(true);
  // The control must exist before its label, so an edit is created first and then passed here.
  if (Focus) l->SetFocusControl(Focus);
  return l;
}

TEdit* AddEdit(TWinControl* Parent, Integer X, Integer Y, Integer W) {
  auto* e = TComponent::Create<TEdit>(Parent);
  e->SetParent(Parent);
  e->SetBounds(X, Y, W, kDlgEditH);
  e->SetTabStop(true);
  return e;
}

namespace {
// A check box or radio button with its caption, in the tab order.
template <typename T>
T* AddCheckable(TWinControl* Parent, const TKytString& Caption, Integer X, Integer Y, Integer W) {
  auto* c = TComponent::Create<T>(Parent);
  c->SetParent(Parent);
  c->SetBounds(X, Y, W, kDlgCheckH);
  c->SetCaption(Caption);
  c->SetTabStop(true);
  return c;
}
}  // namespace

TCheckBox* AddCheckBox(TWinControl* Parent, const TKytString& Caption, Integer X, Integer Y, Integer W) {
  return AddCheckable<TCheckBox>(Parent, Caption, X, Y, W);
}

TRadioButton* AddRadio(TWinControl* Parent, const TKytString& Caption, Integer X, Integer Y, Integer W) {
  return AddCheckable<TRadioButton>(Parent, Caption, X, Y, W);
}

TDialogGroup::TDialogGroup(TComponent* AOwner) : TWinControl(AOwner) {
  // Lets the frame take other controls as its children.
  SetControlStyle(ControlStyle() | csAcceptsControls);
  SetParentColor(true);
}

void TDialogGroup::PaintWindow(HDC DC) {
  HFONT old = static_cast<HFONT>(SelectObject(DC, ControlFontHandle(this)));
  TKytString text = Caption();
  TRect calc = Rect(0, 0, 0, 0);
  DrawTextW(DC, text.c_str(), static_cast<Integer>(text.size()), &calc, DT_CALCRECT | DT_SINGLELINE);
  TRect frame = ClientRect();
  // Puts the top line at half the caption's height: a text 14 pixels high moves it down by 7.
  frame.Top += calc.Height() / 2;
  DrawEdge(DC, &frame, EDGE_ETCHED, BF_RECT);
  if (!text.empty()) {
    TRect r = Rect(8, 0, 8 + calc.Width() + 4, calc.Height());
    // Clears the etched line behind the caption, so it must come after DrawEdge. The box is 4
    // pixels wider than the text, which leaves 2 free on each side.
    FillSolid(DC, r, Color());
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(ControlFontColor(this))));
    r.Left += 2;
    DrawTextW(DC, text.c_str(), static_cast<Integer>(text.size()), &r, DT_SINGLELINE);
  }
  SelectObject(DC, old);
}

TDialogGroup* AddGroup(TWinControl* Parent, const TKytString& Caption, const TRect& Bounds) {
  auto* g = TComponent::Create<TDialogGroup>(Parent);
  g->SetParent(Parent);
  g->SetBoundsRect(Bounds);
  g->SetCaption(Caption);
  return g;
}

TSize MeasureDialogText(TFont* Font, const TKytString& Text, Integer MaxWidth) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font->Handle());
  TRect r = Rect(0, 0, MaxWidth > 0 ? MaxWidth : 0, 0);
  // Ampersands count as ordinary characters here. Without a width limit, only line breaks in the
  // text itself start new lines.
  UINT flags = DT_CALCRECT | DT_NOPREFIX | (MaxWidth > 0 ? UINT(DT_WORDBREAK) : UINT(0));
  DrawTextW(dc, Text.c_str(), static_cast<Integer>(Text.size()), &r, flags);
  // The font belongs to Font, so it is taken out of the context before that is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  return {r.Width(), r.Height()};
}

}  // namespace kyt
