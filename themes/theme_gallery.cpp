/*
 * Lays out and paints a sheet that shows the details of each family in gallery::Families(), seven
 * cells to a row, and can save it as a PNG. The work runs in two passes over the same data:
 * SheetHeight adds up the rows to size the bitmap, then KytDrawThemeGallery walks the families
 * again and paints. Cells and RowHeight serve both passes, which keeps measuring and painting in
 * step. DrawCell renders one detail into a bitmap of its own and reports whether any pixel
 * changed, and that answer picks the label's color.
 */
#include "themes/theme_gallery.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/png.h"
#include "platform/rtl/strings.h"

namespace kyt {

namespace {

constexpr Integer kMargin = 16;
constexpr Integer kColumns = 7;
constexpr Integer kCellW = 186;
constexpr Integer kPad = 7;        // around the element inside its cell
constexpr Integer kLabelH = 15;
constexpr Integer kCellGap = 6;    // between cells
constexpr Integer kZoom = 3;       // enlargement of small details
constexpr Integer kZoomMargin = 2; // pixels around a small detail that the enlargement shows
constexpr TColor kSheet = 0xFFFFFF;
constexpr TColor kCell = 0xF0F0F0;

// Sets every font property it depends on, since the canvas is shared and the previous call may
// have left another size or style. The clear brush lets the text show without a filled box behind
// it.
void Text(TCanvas& c, Integer x, Integer y, const std::string& text, TColor color, Integer height = -11,
          bool bold = false) {
  c.Font()->SetName(u"Tahoma");
  c.Font()->SetHeight(height);
  c.Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
  c.Font()->SetColor(color);
  c.Brush()->SetStyle(bsClear);
  c.TextOut(x, y, Utf8ToKyt(text));
}

// Measures with the font that Text uses by default. The two must stay the same, or the labels are
// no longer centered.
Integer TextWidth(TCanvas& c, const std::string& text) {
  c.Font()->SetName(u"Tahoma");
  c.Font()->SetHeight(-11);
  c.Font()->SetStyle({});
  return c.TextWidth(Utf8ToKyt(text));
}

struct TCell {
  Integer Detail;
  TSize Size;
  bool Small() const { return Size.cx <= 24 && Size.cy <= 24; }
  // A small detail needs room for its enlargement, margins included: 13 by 13 gives 3 * (13 + 4) =
  // 51 pixels.
  Integer Height() const { return Small() ? kZoom * (Size.cy + 2 * kZoomMargin) : Size.cy; }
};

// The height of a row of cells: its tallest element plus padding and label.
Integer RowHeight(const std::vector<TCell>& cells, size_t first) {
  // The last row may hold fewer than seven cells, so the end is capped at the list's size. With a
  // tallest cell of 51 the row is 51 + 14 + 15 = 80 pixels high.
  Integer h = 0;
  for (size_t i = first; i < std::min(cells.size(), first + kColumns); ++i) h = std::max(h, cells[i].Height());
  return h + 2 * kPad + kLabelH;
}

std::vector<TCell> Cells(const gallery::TFamily& f) {
  std::vector<TCell> cells;
  for (Integer d = f.Details->MinValue; d <= f.Details->MaxValue; ++d)
    cells.push_back({d, gallery::DetailSize(f.Element, d)});
  return cells;
}

// Repeats the vertical steps of KytDrawThemeGallery: 52 for the titles, 24 for a family heading,
// the rows with their gaps, and 10 after a family. A change to one of these steps must be made in
// both places, or the sheet is cut off or ends in blank space.
Integer SheetHeight() {
  Integer y = kMargin + 52;
  for (const auto& f : gallery::Families()) {
    const auto cells = Cells(f);
    y += 24;
    for (size_t i = 0; i < cells.size(); i += kColumns) y += RowHeight(cells, i) + kCellGap;
    y += 10;
  }
  return y + kMargin;
}

// Draws one detail in a cell bitmap of its own and answers whether anything
// was painted.
bool DrawCell(TKytBaseGradientThemeRenderer& R, TBitmap& sheet, const gallery::TFamily& f, const TCell& cell,
              Integer x, Integer y, Integer rowH) {
  const Integer h = rowH - kLabelH;
  TBitmap bmp(kCellW, h, pf24bit);
  bmp.Canvas()->Brush()->SetColor(kCell);
  bmp.Canvas()->FillRect({0, 0, kCellW, h});
  const TSize sz = cell.Size;
  // A small detail sits in the left third, its enlargement to the right.
  const Integer ex = cell.Small() ? kCellW / 3 - sz.cx / 2 : (kCellW - sz.cx) / 2, ey = (h - sz.cy) / 2;
  HDC dc = bmp.Canvas()->Handle();
  gallery::DrawDetail(R, dc, f.Element, cell.Detail, {ex, ey, ex + sz.cx, ey + sz.cy});
  // Painted means that some pixel differs from the cell's background, so a detail drawn entirely
  // in kCell counts as not painted. The scan stops at the first difference.
  bool painted = false;
  for (Integer py = 0; py < h && !painted; ++py)
    for (Integer px = 0; px < kCellW && !painted; ++px)
      painted = (bmp.Canvas()->Pixel(px, py) & 0xFFFFFF) != kCell;
  if (painted && cell.Small()) {
    const Integer sw = sz.cx + 2 * kZoomMargin, sh = sz.cy + 2 * kZoomMargin;
    // For a 13 by 13 detail in a cell area 65 high, the source is 17 pixels square and the copy
    // 51, placed at x = 124 - 25 = 99 and y = 7. Even at 24 pixels wide the source ends at x = 76
    // and the copy starts at 82, so they don't overlap within the one bitmap.
    const Integer zx = kCellW * 2 / 3 - kZoom * sw / 2, zy = (h - kZoom * sh) / 2;
    StretchBlt(dc, zx, zy, kZoom * sw, kZoom * sh, dc, ex - kZoomMargin, ey - kZoomMargin, sw, sh, SRCCOPY);
  }
  sheet.Canvas()->Draw(x, y, &bmp);
  return painted;
}

}  // namespace

std::unique_ptr<TBitmap> KytDrawThemeGallery(TKytBaseGradientThemeRenderer& R) {
  auto bitmap =
      std::make_unique<TBitmap>(kMargin * 2 + kColumns * (kCellW + kCellGap) - kCellGap, SheetHeight(), pf24bit);
  TBitmap& sheet = *bitmap;
  TCanvas& c = *sheet.Canvas();
  c.Brush()->SetColor(kSheet);
  c.FillRect({0, 0, sheet.Width(), sheet.Height()});
  Text(c, kMargin, kMargin, KytToUtf8(R.GetActiveThemeName()) + " \u2013 " + KytToUtf8(R.ActiveColorSchemeName()),
       static_cast<TColor>(0x6E1500), -20, true);
  Text(c, kMargin, kMargin + 28,
       "Every detail of every element family the gradient renderer draws, at a typical size; small details also "
       "three times enlarged. Light gray names: nothing is drawn for that detail in this scheme.",
       static_cast<TColor>(0x707070));
  Integer y = kMargin + 52;
  for (const auto& f : gallery::Families()) {
    Text(c, kMargin, y + 4, f.Title, static_cast<TColor>(0x303030), -12, true);
    y += 24;
    const auto cells = Cells(f);
    for (size_t i = 0; i < cells.size(); i += kColumns) {
      const Integer rowH = RowHeight(cells, i);
      for (size_t j = i; j < std::min(cells.size(), i + kColumns); ++j) {
        const Integer x = kMargin + static_cast<Integer>(j - i) * (kCellW + kCellGap);
        const bool painted = DrawCell(R, sheet, f, cells[j], x, y, rowH);
        const std::string name = KytToUtf8(GetEnumName(*f.Details, cells[j].Detail));
        // The label strip lies below the cell bitmap, which DrawCell makes kLabelH shorter than
        // the row. A name wider than the cell starts 2 pixels in instead of left of the cell.
        const Integer tw = TextWidth(c, name);
        c.Brush()->SetColor(kCell);
        c.FillRect({x, y + rowH - kLabelH, x + kCellW, y + rowH});
        Text(c, x + std::max<Integer>(2, (kCellW - tw) / 2), y + rowH - kLabelH, name,
             painted ? static_cast<TColor>(0x202020) : static_cast<TColor>(0xB8B8B8));
      }
      y += rowH + kCellGap;
    }
    y += 10;
  }
  return bitmap;
}

void KytSaveThemeGallery(TKytBaseGradientThemeRenderer& R, const TKytString& FileName) {
  // The temporary bitmap lives until the end of this statement, so it outlasts the save.
  SavePngToFile(*KytDrawThemeGallery(R), FileName);
}

}  // namespace kyt
