// [SECTION] TComboBoxItems
// [SECTION] TComboBox
// [SECTION] TComboListPopup
// [SECTION] Registration
#include "platform/vcl/combobox.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/drawtext.h"
#include "platform/gdi/edges.h"
#include "platform/gdi/text.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/dialog_list.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/published.h"

namespace kyt {

namespace {

// Folds A to Z and the Latin-1 capitals, whose small letters lie 32 higher: 0xC4 becomes 0xE4.
// 0xD7 is the multiplication sign, not a letter, so it is left out. Characters beyond these ranges
// compare as they are.
char16_t FoldLetter(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
  return c;
}

// The index a navigation key moves aIndex to among aCount items (aPage rows
// a page); -2 when the key does not navigate.
Integer Navigate(Word aKey, Integer aIndex, Integer aCount, Integer aPage) {
  // Without this test an empty list would give aCount - 1 = -1 as the target of several keys,
  // which callers would take for a navigation result.
  if (aCount == 0) return -2;
  switch (aKey) {
    case VK_UP:
    case VK_LEFT: return std::max<Integer>(aIndex - 1, 0);
    case VK_DOWN:
    case VK_RIGHT: return std::min<Integer>(aIndex + 1, aCount - 1);
    case VK_PRIOR: return std::max<Integer>(aIndex - aPage, 0);
    // Lifting -1 (nothing chosen) to 0 first makes a page count from the first row: with 20 items
    // and a page of 7 the result is 7, not 6.
    case VK_NEXT: return std::min<Integer>(std::max<Integer>(aIndex, 0) + aPage, aCount - 1);
    case VK_HOME: return 0;
    case VK_END: return aCount - 1;
    default: return -2;
  }
}

bool IsDropKey(Word aKey, TShiftState aShift) {
  return aKey == VK_F4 || ((aKey == VK_DOWN || aKey == VK_UP) && aShift.Contains(ssAlt));
}
}  // namespace

Integer FindItemByLetter(const TStringList& aItems, char16_t aLetter, Integer aFrom) {
  const Integer n = aItems.Count();
  for (Integer k = 1; k <= n; ++k) {
    // The search starts behind aFrom, wraps round and tries aFrom itself last: with 5 items and
    // aFrom 3 the order is 4, 0, 1, 2, 3. An aFrom of -1 starts at 0. Adding n before the second
    // remainder keeps the index from being negative, and an empty list never gets here, so n is
    // not zero.
    Integer i = ((aFrom + k) % n + n) % n;
    const TKytString& t = aItems[i];
    if (!t.empty() && FoldLetter(t[0]) == FoldLetter(aLetter)) return i;
  }
  return -1;
}

// [SECTION] TComboBox

// [SECTION] TComboBoxItems

void TComboBoxItems::DefineProperties(TFiler* aFiler) {
  aFiler->DefineProperty(
      u"Strings",
      [this](TReader& R) {
        // Clearing first makes the stored strings replace the present ones instead of being
        // appended to them.
        Clear();
        R.ReadListBegin();
        while (!R.EndOfList()) Add(R.ReadString());
        R.ReadListEnd();
      },
      [this](TWriter& W) {
        W.WriteListBegin();
        for (Integer i = 0; i < Count(); ++i) W.WriteString(Get(i));
        W.WriteListEnd();
      },
      Count() > 0);
}

TComboBox::TComboBox(TComponent* AOwner) : TDropDownControl(AOwner), FItems(std::make_unique<TComboBoxItems>()) {
  SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
  SetBounds(0, 0, 145, 21);
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
}

void TComboBox::BeforeDestruction() {
  // The list goes with the combo box; it must not call back into it.
  if (!FDestroyStarted && List()) List()->FCombo = nullptr;
  // Runs after the list has been detached, because the list is created with this combo box as its
  // owner. With FCombo null the list counts no items, paints nothing and reports no closing.
  TDropDownControl::BeforeDestruction();
}

// FItemIndex may lie outside the items, as when it was loaded before them. The range is therefore
// checked at each read: a stored 4 reads as -1 while there are 3 items and as 4 once there are 5.
Integer TComboBox::ItemIndex() const { return FItemIndex >= 0 && FItemIndex < FItems->Count() ? FItemIndex : -1; }

void TComboBox::SetItemIndex(Integer aValue) {
  if (HasState(csLoading)) {
    FItemIndex = std::max<Integer>(aValue, -1);  // the items may follow
    return;
  }
  Integer v = aValue >= 0 && aValue < FItems->Count() ? aValue : -1;
  // Both comparisons are needed. With 3 items and a stored 4, ItemIndex() is already -1, so
  // setting -1 would stop here on the first test alone and the 4 could come back when items are
  // added.
  if (v == ItemIndex() && v == FItemIndex) return;
  FItemIndex = v;
  Invalidate();
}

TKytString TComboBox::Text() const {
  Integer i = ItemIndex();
  return i >= 0 ? FItems->Get(i) : TKytString();
}

void TComboBox::SetStyle(TComboBoxStyle aValue) {
  if (aValue == FStyle) return;
  FStyle = aValue;
  Invalidate();
}

// The route for choices made by the user: unlike SetItemIndex it calls Changed, and it does so
// only when the index is valid and differs from the current one.
void TComboBox::Choose(Integer aIndex) {
  if (aIndex < 0 || aIndex >= FItems->Count() || aIndex == ItemIndex()) return;
  SetItemIndex(aIndex);
  Changed();
}

Integer TComboBox::ItemHeight() const { return ControlLineHeight(const_cast<TComboBox*>(this)); }

// The cast relies on DropDown, which has EnsurePopup create a TComboListPopup. The result is null
// as long as there is no popup, so callers test it or check DroppedDown first.
TComboListPopup* TComboBox::List() const { return static_cast<TComboListPopup*>(Popup()); }

void TComboBox::DropDown() {
  if (DroppedDown() || !IsEnabledInTree()) return;
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  TComboListPopup* list = EnsurePopup<TComboListPopup>([this] { return TComponent::Create<TComboListPopup>(this, this); });
  // Called before the rows are counted, so items added or removed during this call are reflected
  // in the height of the list.
  DroppingDown();
  // An empty list still shows one row. std::clamp requires its upper bound not to be below the
  // lower one, so FDropDownCount must be at least 1.
  const Integer rows = std::clamp<Integer>(FItems->Count(), 1, FDropDownCount);
  // The 2 pixels are the frame above and below: 8 rows of 15 pixels give 122, from which
  // VisibleRows gets back (122 - 2) / 15 = 8.
  const Integer h = rows * ItemHeight() + 2;
  // Below the field, as wide as it.
  const TPoint at = DropDownOrigin(form, {Width(), h}, false);
  // Scroll position, hot row and thumb drag start afresh, so nothing from an earlier opening
  // carries over.
  list->FTop = 0;
  list->FHot = -1;
  list->FDragOffset = -1;
  list->Popup(form, Bounds(at.X, at.Y, Width(), h));
  // Must follow Popup, since scrolling the chosen item into view depends on the height of the
  // list: item 11 with 8 visible rows makes row 4 the top one.
  list->SetHotIndex(ItemIndex());
  Invalidate();
}

void TComboBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED: CloseUp(); [[fallthrough]];
    case WM_SETFOCUS: Invalidate(); break;
    case WM_MOUSEWHEEL: {
      // The high word is a signed distance, 120 for a notch, and positive when the wheel turns
      // away from the user. The sign is reversed so that -240 moves two rows down; less than a
      // full notch gives 0.
      const Integer notches = -static_cast<SmallInt>(Message.WParamHi()) / 120;
      if (DroppedDown()) List()->SetTopIndex(List()->TopIndex() + notches);
      else if (notches && FItems->Count() > 0)
        Choose(std::clamp<Integer>(ItemIndex() + notches, 0, FItems->Count() - 1));
      return;
    }
    default: break;
  }
  TDropDownControl::WndProc(Message);
}

void TComboBox::DrawItem(HDC aDC, Integer aIndex, const TRect& aRect, TOwnerDrawState aState) {
  const bool selected = aState.Contains(odSelected);
  // Background and text colours are set before the index is tested, so a field without a chosen
  // item is still filled, and an owner-draw handler finds the colours prepared. Disabled takes
  // precedence over selected.
  FillSolid(aDC, aRect, aState.Contains(odDisabled) ? clBtnFace : selected ? clHighlight : clWindow);
  SetBkMode(aDC, TRANSPARENT);
  SetTextColor(aDC, static_cast<COLORREF>(ColorToRGB(aState.Contains(odDisabled) ? clGrayText
                                                     : selected                   ? clHighlightText
                                                                                  : clWindowText)));
  if (aIndex < 0 || aIndex >= FItems->Count()) return;
  if (FStyle == csOwnerDrawFixed && FOnDrawItem) {
    FOnDrawItem(this, aDC, aIndex, aRect, aState);
    return;
  }
  const TKytString& t = FItems->Get(aIndex);
  TRect tr = Rect(aRect.Left + 2, aRect.Top, aRect.Right - 2, aRect.Bottom);
  DrawTextW(aDC, t.c_str(), static_cast<Integer>(t.size()), &tr,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void TComboBox::PaintWindow(HDC DC) {
  const TRect r = PaintField(DC);
  const bool enabled = IsEnabledInTree();
  // The chosen item, highlighted with a focus frame while the field has the
  // focus and the list is closed.
  TRect field = Rect(r.Left + 1, r.Top + 1, ButtonRect().Left - 1, r.Bottom - 1);
  const bool focused = Focused() && !DroppedDown() && enabled;
  TOwnerDrawState state{odComboBoxEdit};
  if (focused) state.Include(odSelected).Include(odFocused);
  if (!enabled) state.Include(odDisabled);
  // The clip keeps drawing, including that of an owner-draw handler, off the button and border.
  // RestoreDC also undoes the colours and background mode set by DrawItem before the focus frame
  // is drawn.
  Integer saved = SaveDC(DC);
  IntersectClipRect(DC, field.Left, field.Top, field.Right, field.Bottom);
  HGDIOBJ old = SelectObject(DC, ControlFontHandle(this));
  DrawItem(DC, ItemIndex(), field, state);
  SelectObject(DC, old);
  RestoreDC(DC, saved);
  if (focused) DrawFocusRect(DC, &field);
}

void TComboBox::KeyDown(Word& Key, TShiftState Shift) {
  TDropDownControl::KeyDown(Key, Shift);
  // Zero means the key has been used up by the inherited handling; this method sets it to zero for
  // the same purpose.
  if (Key == 0) return;
  if (IsDropKey(Key, Shift)) {
    DropDown();
    Key = 0;
    return;
  }
  if (Shift.Contains(ssAlt)) return;
  // A page is one row less than the drop-down count, so one row stays as context: with a count of
  // 8, page down goes from item 2 to item 9.
  Integer to = Navigate(Key, ItemIndex(), FItems->Count(), std::max<Integer>(FDropDownCount - 1, 1));
  if (to == -2) return;
  Choose(to);
  Key = 0;
}

void TComboBox::KeyPress(char16_t& Key) {
  TDropDownControl::KeyPress(Key);
  if (Key <= u' ') return;
  // Starting behind the current item lets a repeated letter step through its matches: with Red,
  // Rose, Blue and Red chosen, R gives Rose, and R again gives Red.
  Integer found = FindItemByLetter(*FItems, Key, ItemIndex());
  if (found >= 0) Choose(found);
  Key = 0;
}

void TComboBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft) {
    // Focus is taken before the list opens, as a later focus change could reach WM_KILLFOCUS
    // handling, which closes it.
    if (CanFocus() && !Focused()) SetFocus();
    // The whole drop-down list field opens the list.
    if (PtInRect(ClientRect(), Point(X, Y))) DropDown();
  }
  TDropDownControl::MouseDown(Button, Shift, X, Y);
}

// [SECTION] TComboListPopup

TComboListPopup::TComboListPopup(TComponent* AOwner, TComboBox* aCombo) : TPopupWindow(AOwner), FCombo(aCombo) {
  SetColor(clWindow);
}

Integer TComboListPopup::Count() const { return FCombo ? FCombo->Items()->Count() : 0; }

Integer TComboListPopup::VisibleRows() const {
  const Integer rh = FCombo ? FCombo->ItemHeight() : 1;
  // Rows that fit only in part are not counted, and the minimum of 1 keeps paging and scrolling in
  // motion in a very low window.
  return std::max<Integer>((Height() - 2) / rh, 1);
}

TRect TComboListPopup::BarRect() const {
  // An empty rectangle means that there is no bar; RowRect, Paint and the mouse methods test for
  // it.
  if (Count() <= VisibleRows()) return TRect();
  return Rect(Width() - 1 - kListBarWidth, 1, Width() - 1, Height() - 1);
}

TRect TComboListPopup::RowRect(Integer aIndex) const {
  if (!FCombo || aIndex < FTop || aIndex >= std::min(Count(), FTop + VisibleRows())) return TRect();
  const Integer rh = FCombo->ItemHeight();
  const Integer right = BarRect().IsEmpty() ? Width() - 1 : BarRect().Left;
  // With a row height of 15 and FTop 4, item 6 spans y from 31 to 46, the first pixel being the
  // frame.
  return Rect(1, 1 + (aIndex - FTop) * rh, right, 1 + (aIndex - FTop + 1) * rh);
}

Integer TComboListPopup::RowAt(const TPoint& aPoint) const {
  for (Integer i = FTop; i < std::min(Count(), FTop + VisibleRows()); ++i)
    if (PtInRect(RowRect(i), aPoint)) return i;
  return -1;
}

void TComboListPopup::SetTopIndex(Integer aValue) {
  // The last page stays full: 20 items and 8 visible rows allow a top row of 12 at most, and a
  // list that fits stays at 0.
  Integer top = std::clamp<Integer>(aValue, 0, std::max<Integer>(Count() - VisibleRows(), 0));
  if (top == FTop) return;
  FTop = top;
  Invalidate();
}

void TComboListPopup::SetHotIndex(Integer aValue) {
  Integer v = aValue >= 0 && aValue < Count() ? aValue : -1;
  if (v >= 0) {
    // Scrolls just far enough to show the row, at the top when it lies above the view and at the
    // bottom when it lies below.
    if (v < FTop) SetTopIndex(v);
    else if (v >= FTop + VisibleRows()) SetTopIndex(v - VisibleRows() + 1);
  }
  if (v == FHot) return;
  FHot = v;
  Invalidate();
}

void TComboListPopup::ChooseHot() {
  // Combo and hot row are copied first, so the choice does not depend on the popup's fields after
  // closing. A hot row of -1 is harmless, as Choose ignores it.
  TComboBox* combo = FCombo;
  const Integer hot = FHot;
  ClosePopup();
  if (combo) combo->Choose(hot);
}

void TComboListPopup::Paint() {
  HDC dc = CanvasHandle(Canvas());
  if (!dc || !FCombo) return;
  TRect all = ClientRect();
  FillSolid(dc, all, clWindowFrame);
  InflateRect(all, -1, -1);
  FillSolid(dc, all, clWindow);
  HGDIOBJ old = SelectObject(dc, ControlFontHandle(FCombo));
  for (Integer i = FTop; i < std::min(Count(), FTop + VisibleRows()); ++i) {
    TOwnerDrawState state;
    if (i == FHot) state.Include(odSelected);
    FCombo->DrawItem(dc, i, RowRect(i), state);
  }
  SelectObject(dc, old);
  if (TRect bar = BarRect(); !bar.IsEmpty())
    PaintListScrollBar(dc, bar, ListThumbRect(bar, Count(), VisibleRows(), FTop));
}

void TComboListPopup::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TPopupWindow::MouseDown(Button, Shift, X, Y);
  TRect bar = BarRect();
  if (Button != mbLeft || bar.IsEmpty() || !PtInRect(bar, Point(X, Y))) return;
  TRect thumb = ListThumbRect(bar, Count(), VisibleRows(), FTop);
  // Nonzero rows scroll the list. Zero starts a thumb drag and keeps where the thumb was gripped:
  // a press at 40 on a thumb starting at 30 stores 10, which MouseMove subtracts again.
  if (Integer rows = ListBarScroll(bar, thumb, Y, VisibleRows())) SetTopIndex(FTop + rows);
  else FDragOffset = Y - thumb.Top;
}

void TComboListPopup::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TPopupWindow::MouseMove(Shift, X, Y);
  // An offset of -1 means no drag. During one the hot row stays as it is, even when the pointer
  // passes over other rows.
  if (FDragOffset >= 0 && Shift.Contains(ssLeft)) {
    TRect bar = BarRect();
    Integer row = bar.IsEmpty() ? -1
                                : ListThumbDragRow(bar, ListThumbRect(bar, Count(), VisibleRows(), FTop),
                                                   Y - FDragOffset, Count(), VisibleRows());
    if (row >= 0) SetTopIndex(row);
    return;
  }
  if (Integer row = RowAt(Point(X, Y)); row >= 0) SetHotIndex(row);
}

void TComboListPopup::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TPopupWindow::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (FDragOffset >= 0) {
    FDragOffset = -1;  // the end of a thumb drag chooses nothing
    return;
  }
  if (Integer row = RowAt(Point(X, Y)); row >= 0) {
    // Set directly, since the row under the pointer is already visible and the list is about to
    // close.
    FHot = row;
    ChooseHot();
  }
}

bool TComboListPopup::PopupKey(Word Key, TShiftState Shift) {
  if (IsDropKey(Key, Shift) || Key == VK_RETURN) {
    ChooseHot();
    return true;
  }
  // Tab is consumed without effect, so the list stays open and the key goes no further.
  if (Key == VK_TAB) return true;
  Integer to = Navigate(Key, FHot, Count(), std::max<Integer>(VisibleRows() - 1, 1));
  if (to != -2) {
    SetHotIndex(to);
    return true;
  }
  return TPopupWindow::PopupKey(Key, Shift);
}

bool TComboListPopup::PopupChar(char16_t Ch) {
  if (Ch > u' ' && FCombo) {
    // Typing moves only the hot row; the combo box keeps its item until ChooseHot runs.
    Integer found = FindItemByLetter(*FCombo->Items(), Ch, FHot);
    if (found >= 0) SetHotIndex(found);
  }
  return true;
}

void TComboListPopup::PopupClosed() {
  if (!FCombo) return;
  // The field is drawn differently while the list is open, without highlight and focus frame, so
  // it needs repainting now.
  FCombo->Invalidate();
  if (FCombo->OnCloseUp()) FCombo->OnCloseUp()(FCombo);
}

// [SECTION] Registration

KYT_DEFINE_CLASS(TComboBoxItems)
void TComboBoxItems::DefinePublished(TClassBuilder<TComboBoxItems>&) {}
KYT_DEFINE_CLASS(TComboBox)
void TComboBox::DefinePublished(TClassBuilder<TComboBox>& B) {
  using C = TComboBox;
  // Items has no setter; its strings are streamed by TComboBoxItems::DefineProperties. ItemIndex
  // may be loaded before them, because SetItemIndex defers the range check while loading.
  B.Prop(u"Items", &C::Items, nullptr)
      .Prop(u"ItemIndex", &C::ItemIndex, &C::SetItemIndex)
      .Prop(u"Style", &C::Style, &C::SetStyle)
      .Prop(u"DropDownCount", &C::DropDownCount, &C::SetDropDownCount)
      .Prop(u"OnChange", &C::OnChange, &C::SetOnChange)
      .Prop(u"OnDropDown", &C::OnDropDown, &C::SetOnDropDown)
      .Prop(u"OnCloseUp", &C::OnCloseUp, &C::SetOnCloseUp);
}
KYT_DEFINE_CLASS(TComboListPopup)
void TComboListPopup::DefinePublished(TClassBuilder<TComboListPopup>&) {}

}  // namespace kyt
