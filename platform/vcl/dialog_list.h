// TDialogList: the list of the standard dialogs (font families, styles and
// sizes, the files of a folder). It holds no items, only their count: the
// texts come from OnText as rows are drawn, and only the visible rows are
// asked for, so a list of 100,000 entries costs what its visible rows do.
// Columns with headers, a classic vertical scroll bar, the keyboard (arrows,
// Page Up/Down, Home/End, typing the start of an entry) and the mouse
// (click, double click, wheel).
#pragma once

#include <functional>
#include <vector>

#include "platform/vcl/controls.h"

namespace kyt {

// [SECTION] The classic vertical scroll bar of the lists
inline constexpr Integer kListBarWidth = 16;
// The thumb of a bar Bar (arrow buttons kListBarWidth high at both ends) for
// Count rows of which Visible show from Top on.
TRect ListThumbRect(const TRect& Bar, Integer Count, Integer Visible, Integer Top);
// The track in the dither of button face and white, two arrow buttons and
// the thumb.
void PaintListScrollBar(HDC DC, const TRect& Bar, const TRect& Thumb);
// The rows a press at Y on the bar scrolls by (an arrow one row, the track
// beside the thumb a page of Page rows); 0 on the thumb.
Integer ListBarScroll(const TRect& Bar, const TRect& Thumb, Integer Y, Integer Page);
// The first row shown while the thumb is dragged with its top at ThumbTop
// (-1 when the thumb cannot move).
Integer ListThumbDragRow(const TRect& Bar, const TRect& Thumb, Integer ThumbTop, Integer Count, Integer Visible);

// [SECTION] TDialogList
class TDialogList : public TCustomControl {
 public:
  struct TColumn {
    TKytString Caption;  // headers are shown when a column has a caption
    Integer Width = 0;   // 0: the rest of the width
    TAlignment Alignment = taLeftJustify;
  };
  using TTextEvent = std::function<TKytString(Integer Row, Integer Column)>;
  // Draws row Row into R of DC (the selection is already filled).
  using TDrawRowEvent = std::function<void(HDC DC, Integer Row, const TRect& R, bool Selected)>;

  explicit TDialogList(TComponent* AOwner);

  Integer Count() const { return FCount; }
  // Sets the number of rows; the selection and the scrolling are kept
  // within it.
  void SetCount(Integer Value);
  const std::vector<TColumn>& Columns() const { return FColumns; }
  void SetColumns(std::vector<TColumn> Value);
  Integer ItemIndex() const { return FItemIndex; }
  // Selects a row (-1: none), alone, and scrolls it into view; OnChange when
  // it changed.
  void SetItemIndex(Integer Value);
  // With MultiSelect, Ctrl+click (and Ctrl+Space) adds or removes a row,
  // Shift+click and Shift with the moving keys select the rows from the
  // last row clicked alone to the one reached; ItemIndex is then the row
  // with the keyboard cursor (the focus frame).
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  bool Selected(Integer Row) const;
  void SetSelected(Integer Row, bool Value);
  Integer SelCount() const;
  Integer TopIndex() const { return FTopIndex; }
  void SetTopIndex(Integer Value);
  Integer RowHeight() const;
  Integer VisibleRows() const;
  // The first row at or after From (wrapping) whose first column starts
  // with Prefix, compared without case; -1 when none.
  Integer FindPrefix(const TKytString& Prefix, Integer From = 0) const;
  // The rows OnText or OnDrawRow was called for in the last paint.
  Integer LastPaintedRows() const { return FPainted; }

  TTextEvent OnText;
  TDrawRowEvent OnDrawRow;
  TNotifyEvent OnChange;

  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  UINT GetDialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  TKytString CellText(Integer Row, Integer Column) const;
  TRect ListRect() const;  // the rows' area, inside the edge, beside the bar
  Integer HeaderHeight() const;
  bool HasBar() const;
  TRect BarRect() const;
  TRect ThumbRect() const;
  void PaintBar(HDC DC);
  void PaintRows(HDC DC);
  void Scroll(Integer Rows);
  // Moves the cursor to Row: alone selected, or (Extend, with MultiSelect)
  // with the rows from the anchor to it, added to the others with Keep.
  void MoveTo(Integer Row, bool Extend, bool Keep);
  void Toggle(Integer Row);

  Integer FCount = 0;
  Integer FItemIndex = -1;
  Integer FTopIndex = 0;
  bool FMultiSelect = false;
  std::vector<bool> FSelection;  // with MultiSelect: one flag per row
  Integer FAnchor = -1;          // where a Shift range starts
  std::vector<TColumn> FColumns;
  TKytString FTyped;        // what was typed for the search so far
  UInt64 FTypedAt = 0;      // when the last letter was typed
  Integer FDragOffset = -1;  // thumb drag: the grip inside the thumb
  mutable Integer FPainted = 0;
};

}  // namespace kyt
