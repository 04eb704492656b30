/*
 * Runs a scrolling list whose rows are asked for by callback, with a scroll bar made of free
 * functions that know only rectangles and counts. The cursor row, the first shown row and, with
 * multiple selection, one flag per row are the shared state. Moving keys, typed searches and plain
 * clicks go through MoveTo, and scrolling through SetTopIndex, which keeps the first row in range.
 * The layout is worked out anew from the client area, row height and columns on each call, so
 * painting and hit testing agree after a resize.
 */
#include "platform/vcl/dialog_list.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/drawtext.h"
#include "platform/gdi/edges.h"
#include "platform/gdi/text.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {

namespace {
constexpr Integer kBarWidth = kListBarWidth;
constexpr UInt64 kTypeAheadMs = 1000;  // a pause this long starts a new search

// Lowers A to Z and the Latin-1 capitals, which lie 32 below their small letters: 0xC9 becomes
// 0xE9. 0xD7 is the multiplication sign inside that range and has no small form. Other characters
// are compared as they are.
char16_t FoldChar(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
  return c;
}

UInt64 Now() { return WindowSystem() ? WindowSystem()->TickCount() : 0; }

void Arrow(HDC DC, const TRect& R, bool Up) {
  const Integer cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
  for (Integer i = 0; i < 4; ++i) {
    Integer y = Up ? cy - 2 + i : cy + 1 - i;
    FillSolid(DC, Rect(cx - i, y, cx + i + 1, y + 1), clBtnText);
  }
}
}  // namespace

// [SECTION] The scroll bar

TRect ListThumbRect(const TRect& Bar, Integer Count, Integer Visible, Integer Top) {
  // The thumb moves between the two arrow buttons. With a 200 pixel bar, 100 rows, 10 visible and
  // Top 45, the track is 168, the thumb 168 * 10 / 100 = 16 and its offset 152 * 45 / 90 = 76. The
  // products are taken in 64 bits because a long list would overflow 32.
  Integer track = std::max<Integer>(Bar.Height() - 2 * kBarWidth, 0);
  Integer range = std::max<Integer>(Count - Visible, 1);
  Integer size = std::clamp<Integer>(static_cast<Integer>(Int64(track) * Visible / std::max(Count, 1)), 8, track);
  Integer top = Bar.Top + kBarWidth + static_cast<Integer>(Int64(track - size) * Top / range);
  return Rect(Bar.Left, top, Bar.Right, top + size);
}

void PaintListScrollBar(HDC DC, const TRect& Bar, const TRect& Thumb) {
  for (Integer y = Bar.Top; y < Bar.Bottom; ++y)
    for (Integer x = Bar.Left; x < Bar.Right; ++x)
      SetPixel(DC, x, y, static_cast<COLORREF>(ColorToRGB((x + y) % 2 ? clBtnFace : clBtnHighlight)));
  TRect up = Rect(Bar.Left, Bar.Top, Bar.Right, Bar.Top + kBarWidth);
  TRect down = Rect(Bar.Left, Bar.Bottom - kBarWidth, Bar.Right, Bar.Bottom);
  TRect thumb = Thumb;
  for (TRect* b : {&up, &down, &thumb}) {
    FillSolid(DC, *b, clBtnFace);
    // DrawEdge takes a rectangle it may write to, so it gets a copy; the arrows below still need
    // the buttons' own.
    TRect e = *b;
    DrawEdge(DC, &e, EDGE_RAISED, BF_RECT);
  }
  Arrow(DC, up, true);
  Arrow(DC, down, false);
}

// The arrow buttons are tested before the thumb, so what is left beside the thumb is track.
// MouseDown takes the answer 0 as the start of a thumb drag.
Integer ListBarScroll(const TRect& Bar, const TRect& Thumb, Integer Y, Integer Page) {
  if (Y < Bar.Top + kBarWidth) return -1;
  if (Y >= Bar.Bottom - kBarWidth) return 1;
  if (Y < Thumb.Top) return -Page;
  if (Y >= Thumb.Bottom) return Page;
  return 0;
}

Integer ListThumbDragRow(const TRect& Bar, const TRect& Thumb, Integer ThumbTop, Integer Count, Integer Visible) {
  // Reverses ListThumbRect: the thumb's free travel maps onto the rows that can be scrolled away.
  // A travel of 152 pixels with 100 rows, 10 visible and the thumb 76 down gives 76 * 90 / 152 =
  // row 45.
  Integer track = Bar.Height() - 2 * kBarWidth - Thumb.Height();
  if (track <= 0) return -1;
  Integer pos = std::clamp<Integer>(ThumbTop - Bar.Top - kBarWidth, 0, track);
  return static_cast<Integer>(Int64(pos) * std::max<Integer>(Count - Visible, 0) / track);
}

// [SECTION] TDialogList

TDialogList::TDialogList(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

void TDialogList::SetCount(Integer Value) {
  FCount = std::max(Value, 0);
  // An emptied list gets -1 here, which is also the value for no selection. OnChange is not
  // called, even when the cursor row moves.
  if (FItemIndex >= FCount) FItemIndex = FCount - 1;
  if (FAnchor >= FCount) FAnchor = FItemIndex;
  // Rows that remain keep their flags and new rows start unselected. FSelection must stay FCount
  // long, as the other methods index it by row.
  if (FMultiSelect) FSelection.resize(static_cast<size_t>(FCount));
  SetTopIndex(FTopIndex);
  Invalidate();
}

void TDialogList::SetColumns(std::vector<TColumn> Value) {
  FColumns = std::move(Value);
  Invalidate();
}

Integer TDialogList::RowHeight() const { return ControlLineHeight(const_cast<TDialogList*>(this)); }

// One captioned column is enough to give the whole list a header; the 4 extra pixels leave room
// for its raised edge.
Integer TDialogList::HeaderHeight() const {
  for (const TColumn& c : FColumns)
    if (!c.Caption.empty()) return RowHeight() + 4;
  return 0;
}

TRect TDialogList::ListRect() const {
  TRect r = ClientRect();
  r.Left += 2;
  r.Top += 2 + HeaderHeight();
  r.Right -= 2 + (HasBar() ? kBarWidth : 0);
  r.Bottom -= 2;
  return r;
}

// Counts whole rows only, so a row cut off at the bottom is not taken as visible. At least 1 is
// answered, even for a list lower than one row.
Integer TDialogList::VisibleRows() const {
  TRect r = ClientRect();
  Integer h = r.Height() - 4 - HeaderHeight();
  return std::max<Integer>(h / RowHeight(), 1);
}

// Works from the client area and not from ListRect, which calls HasBar itself and would recurse
// without end.
bool TDialogList::HasBar() const {
  TRect r = ClientRect();
  Integer h = r.Height() - 4 - HeaderHeight();
  return FCount > std::max<Integer>(h / RowHeight(), 1);
}

TRect TDialogList::BarRect() const {
  TRect r = ClientRect();
  return Rect(r.Right - 2 - kBarWidth, r.Top + 2 + HeaderHeight(), r.Right - 2, r.Bottom - 2);
}

TRect TDialogList::ThumbRect() const { return ListThumbRect(BarRect(), FCount, VisibleRows(), FTopIndex); }

void TDialogList::SetTopIndex(Integer Value) {
  // The last page stays full: 100 rows with 10 visible scroll to row 90 at most, and a list that
  // fits stays at 0.
  Integer top = std::clamp<Integer>(Value, 0, std::max<Integer>(FCount - VisibleRows(), 0));
  if (top == FTopIndex) return;
  FTopIndex = top;
  Invalidate();
}

void TDialogList::Scroll(Integer Rows) { SetTopIndex(FTopIndex + Rows); }

void TDialogList::SetItemIndex(Integer Value) { MoveTo(Value, false, false); }

// Scrolls just far enough to show the row, then rebuilds the selection. OnChange fires only if the
// cursor or a flag really changed, so repeating a move is silent.
void TDialogList::MoveTo(Integer Row, bool Extend, bool Keep) {
  Integer v = FCount == 0 ? -1 : std::clamp<Integer>(Row, -1, FCount - 1);
  if (v >= 0) {
    // With 10 rows visible from 0, going to row 25 sets the top to 25 - 10 + 1 = 16, and row 25
    // becomes the last one shown.
    if (v < FTopIndex) SetTopIndex(v);
    else if (v >= FTopIndex + VisibleRows()) SetTopIndex(v - VisibleRows() + 1);
  }
  bool changed = v != FItemIndex;
  FItemIndex = v;
  if (FMultiSelect) {
    // A move without Extend sets a new anchor; an extending one leaves it. With the anchor at 3,
    // Shift to row 6 selects 3 to 6, and Shift to row 1 then selects 1 to 3, since the flags start
    // empty unless Keep is set.
    if (!Extend || FAnchor < 0) FAnchor = v;
    std::vector<bool> selection = Keep ? FSelection : std::vector<bool>(static_cast<size_t>(FCount));
    if (v >= 0)
      for (Integer i = std::min(FAnchor, v); i <= std::max(FAnchor, v); ++i) selection[static_cast<size_t>(i)] = true;
    changed = changed || selection != FSelection;
    FSelection = std::move(selection);
  }
  if (!changed) return;
  Invalidate();
  if (OnChange) OnChange(this);
}

void TDialogList::Toggle(Integer Row) {
  if (!FMultiSelect || Row < 0 || Row >= FCount) return;
  // The toggled row becomes cursor and anchor even when it was just deselected, so a following
  // Shift range starts from it.
  FItemIndex = FAnchor = Row;
  FSelection[static_cast<size_t>(Row)] = !FSelection[static_cast<size_t>(Row)];
  Invalidate();
  if (OnChange) OnChange(this);
}

void TDialogList::SetMultiSelect(bool Value) {
  if (Value == FMultiSelect) return;
  FMultiSelect = Value;
  FSelection.assign(Value ? static_cast<size_t>(FCount) : 0, false);
  // Switching on carries the current row over as the only selected one; switching off drops the
  // flags, and the cursor row alone counts as selected.
  if (Value && FItemIndex >= 0) FSelection[static_cast<size_t>(FItemIndex)] = true;
  FAnchor = FItemIndex;
  Invalidate();
}

bool TDialogList::Selected(Integer Row) const {
  // Row >= 0 is needed because Row -1 would otherwise equal the FItemIndex of an empty selection.
  if (!FMultiSelect) return Row >= 0 && Row == FItemIndex;
  return Row >= 0 && Row < FCount && FSelection[static_cast<size_t>(Row)];
}

void TDialogList::SetSelected(Integer Row, bool Value) {
  if (Row < 0 || Row >= FCount || Selected(Row) == Value) return;
  if (!FMultiSelect) {
    SetItemIndex(Value ? Row : -1);
    return;
  }
  // With multiple selection only the flag changes; cursor, anchor and scroll position stay where
  // they are.
  FSelection[static_cast<size_t>(Row)] = Value;
  Invalidate();
  if (OnChange) OnChange(this);
}

Integer TDialogList::SelCount() const {
  if (!FMultiSelect) return FItemIndex >= 0 ? 1 : 0;
  return static_cast<Integer>(std::count(FSelection.begin(), FSelection.end(), true));
}

TKytString TDialogList::CellText(Integer Row, Integer Column) const { return OnText ? OnText(Row, Column) : u""; }

Integer TDialogList::FindPrefix(const TKytString& Prefix, Integer From) const {
  if (Prefix.empty() || FCount == 0) return -1;
  for (Integer k = 0; k < FCount; ++k) {
    // The remainder wraps the search past the end: with 5 rows, From 5 starts at row 0. From must
    // not be negative. Every row is tried once, the starting row first.
    Integer row = (From + k) % FCount;
    TKytString t = CellText(row, 0);
    if (t.size() < Prefix.size()) continue;
    bool same = true;
    for (size_t i = 0; i < Prefix.size() && same; ++i) same = FoldChar(t[i]) == FoldChar(Prefix[i]);
    if (same) return row;
  }
  return -1;
}

void TDialogList::Paint() {
  HDC dc = CanvasHandle(Canvas());
  if (!dc) return;
  TRect r = ClientRect();
  FillSolid(dc, r, Color());
  TRect edge = r;
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  HGDIOBJ old = SelectObject(dc, ControlFontHandle(this));
  SetBkMode(dc, TRANSPARENT);
  if (Integer hh = HeaderHeight()) {
    Integer x = r.Left + 2;
    for (size_t i = 0; i < FColumns.size(); ++i) {
      // A column of width 0 reaches the right edge here, above the scroll bar, while its cells in
      // PaintRows stop beside the bar.
      Integer w = FColumns[i].Width > 0 ? FColumns[i].Width : r.Right - 2 - x;
      TRect h = Rect(x, r.Top + 2, std::min(x + w, r.Right - 2), r.Top + 2 + hh);
      FillSolid(dc, h, clBtnFace);
      TRect e = h;
      DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
      TRect t = Rect(h.Left + 4, h.Top, h.Right - 4, h.Bottom);
      SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnText)));
      DrawTextW(dc, FColumns[i].Caption.c_str(), static_cast<Integer>(FColumns[i].Caption.size()), &t,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                    (FColumns[i].Alignment == taRightJustify ? UINT(DT_RIGHT) : UINT(0)));
      x += w;
    }
  }
  PaintRows(dc);
  if (HasBar()) PaintBar(dc);
  SelectObject(dc, old);
}

void TDialogList::PaintRows(HDC DC) {
  TRect area = ListRect();
  Integer saved = SaveDC(DC);
  // The clip cuts off the last row where it does not fit; RestoreDC removes it again so that the
  // bar can be painted.
  IntersectClipRect(DC, area.Left, area.Top, area.Right, area.Bottom);
  const Integer rh = RowHeight();
  FPainted = 0;
  const bool enabled = IsEnabledInTree();
  // Partly visible rows are drawn too: an area 100 pixels high with 16 pixel rows draws 7 rows,
  // while VisibleRows answers 6.
  for (Integer row = FTopIndex; row < FCount && (row - FTopIndex) * rh < area.Height(); ++row) {
    TRect rr = Rect(area.Left, area.Top + (row - FTopIndex) * rh, area.Right, area.Top + (row - FTopIndex + 1) * rh);
    const bool selected = Selected(row);
    if (selected) FillSolid(DC, rr, Focused() ? clHighlight : clBtnFace);
    ++FPainted;
    SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(!enabled          ? clGrayText
                                                      : selected && Focused() ? clHighlightText
                                                                              : clWindowText)));
    if (OnDrawRow) {
      OnDrawRow(DC, row, rr, selected && Focused());
    } else {
      Integer x = rr.Left;
      // A list without columns still draws one, column 0, over the full width.
      const size_t columns = std::max<size_t>(FColumns.size(), 1);
      for (size_t c = 0; c < columns; ++c) {
        Integer w = c < FColumns.size() && FColumns[c].Width > 0 ? FColumns[c].Width : rr.Right - x;
        TKytString t = CellText(row, static_cast<Integer>(c));
        TRect tr = Rect(x + 2, rr.Top, x + w - 4, rr.Bottom);
        bool right = c < FColumns.size() && FColumns[c].Alignment == taRightJustify;
        DrawTextW(DC, t.c_str(), static_cast<Integer>(t.size()), &tr,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (right ? UINT(DT_RIGHT) : UINT(0)));
        x += w;
      }
    }
    // Drawn last so that the text does not cover it, and also on an unselected row, which the
    // cursor can be on after Toggle.
    if (row == FItemIndex && Focused()) DrawFocusRect(DC, &rr);
  }
  RestoreDC(DC, saved);
}

void TDialogList::PaintBar(HDC DC) { PaintListScrollBar(DC, BarRect(), ThumbRect()); }

void TDialogList::KeyDown(Word& Key, TShiftState Shift) {
  // One row less than a full page, so that a row of the old page stays in view.
  const Integer page = std::max<Integer>(VisibleRows() - 1, 1);
  Integer i = FItemIndex;
  switch (Key) {
    case VK_UP: i = std::max<Integer>(i - 1, 0); break;
    case VK_DOWN: i = i + 1; break;
    case VK_PRIOR: i = std::max<Integer>(i - page, 0); break;
    case VK_NEXT: i = std::max<Integer>(i, 0) + page; break;
    case VK_HOME: i = 0; break;
    case VK_END: i = FCount - 1; break;
    case VK_SPACE:
      // A space without Ctrl is left to the base class; KeyPress accepts it as part of a search.
      if (!FMultiSelect || !Shift.Contains(ssCtrl)) {
        TCustomControl::KeyDown(Key, Shift);
        return;
      }
      Toggle(FItemIndex);
      Key = 0;
      return;
    default: TCustomControl::KeyDown(Key, Shift); return;
  }
  // The upper limit is applied here for all moves: Page Down from row 95 of 100 by 9 ends at 99.
  // In an empty list it gives -1.
  MoveTo(std::min(i, FCount - 1), Shift.Contains(ssShift), false);
  Key = 0;
}

void TDialogList::KeyPress(char16_t& Key) {
  TCustomControl::KeyPress(Key);
  // Skips control characters, and also a key that the base class has set to 0.
  if (Key < u' ') return;
  UInt64 now = Now();
  if (now - FTypedAt > kTypeAheadMs) FTyped.clear();
  FTypedAt = now;
  FTyped += Key;
  // The same letter again moves on to the next entry with it.
  bool repeat = FTyped.size() > 1 && std::all_of(FTyped.begin(), FTyped.end(), [&](char16_t c) { return c == Key; });
  // A repeated letter searches from the row after the cursor. A longer prefix starts at the cursor
  // row itself, so the current entry stays selected while it still matches.
  Integer found = repeat ? FindPrefix(TKytString(1, Key), FItemIndex + 1)
                         : FindPrefix(FTyped, std::max<Integer>(FItemIndex, 0));
  if (found >= 0) SetItemIndex(found);
  Key = 0;
}

void TDialogList::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (CanFocus() && !Focused()) SetFocus();
  if (Button != mbLeft) return;
  const TPoint p = Point(X, Y);
  if (HasBar() && PtInRect(BarRect(), p)) {
    const TRect thumb = ThumbRect();
    // A press on the thumb stores how far below its top it was gripped. Gripped 5 pixels down, the
    // thumb's top follows at the mouse's Y - 5 and does not jump.
    if (Integer rows = ListBarScroll(BarRect(), thumb, Y, VisibleRows())) Scroll(rows);
    else FDragOffset = Y - thumb.Top;
    return;
  }
  TRect area = ListRect();
  if (!PtInRect(area, p)) return;
  Integer row = FTopIndex + (Y - area.Top) / RowHeight();
  if (row >= FCount) return;
  const bool ctrl = FMultiSelect && Shift.Contains(ssCtrl), shift = FMultiSelect && Shift.Contains(ssShift);
  // Ctrl alone toggles one row; Ctrl with Shift adds the range from the anchor to the rows already
  // selected.
  if (ctrl && !shift) Toggle(row);
  else MoveTo(row, shift, ctrl);
}

void TDialogList::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  // A negative offset means no drag is under way. The button is checked as well, so a move without
  // it held does not scroll.
  if (FDragOffset < 0 || !Shift.Contains(ssLeft)) return;
  Integer row = ListThumbDragRow(BarRect(), ThumbRect(), Y - FDragOffset, FCount, VisibleRows());
  if (row >= 0) SetTopIndex(row);
}

void TDialogList::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  FDragOffset = -1;
}

void TDialogList::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // The high word is signed, positive when the wheel turns away from the user. One notch of 120
    // gives -120 / 40 = -3, three rows up.
    case WM_MOUSEWHEEL: Scroll(-static_cast<SmallInt>(Message.WParamHi()) / 40); return;
    case WM_SETFOCUS:
    // The selection color and the focus frame depend on the focus, so the rows are repainted; the
    // base class still gets the message.
    case WM_KILLFOCUS: Invalidate(); break;
    default: break;
  }
  TCustomControl::WndProc(Message);
}

}  // namespace kyt
