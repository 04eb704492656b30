// A sheet of what the fill engine paints: every filler kind (rows) in every
// figure (columns), once drawn into the 24-bit sheet directly and once into
// 32-bit cells with premultiplied alpha composed over a checkerboard, then a
// row of rectangular and circular gradient frames in both depths. The
// picture is written as a PNG (first argument, default fill_gallery.png).
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "fill/figures.h"
#include "fill/fillers.h"
#include "fill/frames.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/png.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/strings.h"

using namespace kyt;

namespace {

// The figure builders place their shapes with fixed offsets inside this 92 by 70 cell, up to x +
// 82 and y + 60, so a change of cell size means revising those offsets too.
constexpr Integer kCellW = 92, kCellH = 70, kLabelW = 86, kTop = 24;

// Takes pairs of color and alpha in stop order. The count is set first, so that the indexes
// written below exist; the increment sits in the alpha call, so both setters of a pair use the
// same index.
void Stops(TKytFiller* f, std::initializer_list<std::pair<TColor, Byte>> stops) {
  f->SetColorCount(static_cast<Integer>(stops.size()));
  Integer i = 0;
  for (auto [c, a] : stops) {
    f->SetFixedColors(i, c);
    f->SetFixedAlpha(i++, a);
  }
}

// Each call of make creates a new filler that the caller must delete; DrawCell does so through a
// unique_ptr.
struct TFillerKind {
  const char* name;
  std::function<TKytFiller*()> make;
};

// Colors are 0x00BBGGRR.
const std::vector<TFillerKind>& FillerKinds() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid. The
  // order here is the order of the rows.
  static const std::vector<TFillerKind> kinds = {
      {"solid", [] {
         auto* f = new TKytSolidFiller;
         Stops(f, {{0xCC6633, 230}, {0xCC6633, 230}});
         return f;
       }},
      {"vertical", [] {
         auto* f = new TKytVerticalGradient;
         Stops(f, {{0xFFF4E8, 255}, {0xE8C49A, 220}, {0x9C5A1E, 160}});
         return f;
       }},
      {"horizontal", [] {
         auto* f = new TKytHorizontalGradient;
         // With blue in the high byte, 0x0080FF is red 255 and green 128, an orange, and 0x40FFFF
         // is a light yellow.
         Stops(f, {{0x0080FF, 255}, {0x40FFFF, 140}});
         return f;
       }},
      {"line", [] {
         auto* f = new TKytLineFiller;
         Stops(f, {{0x30C060, 255}, {0x806000, 120}});
         return f;
       }},
      {"rectangle", [] {
         auto* f = new TKytRectangleFiller;
         Stops(f, {{0xFFFFFF, 255}, {0x902070, 170}});
         return f;
       }},
      {"elliptic", [] {
         auto* f = new TKytEllipseFiller;
         Stops(f, {{0xFFFFFF, 255}, {0xC06020, 150}});
         return f;
       }},
      {"round", [] {
         auto* f = new TKytRoundFiller;
         Stops(f, {{0xE0F0FF, 255}, {0x2020D0, 200}});
         return f;
       }},
      {"composite", [] {
         // The two bands of a themed button: light over darker.
         auto* f = new TKytCompositeFiller;
         auto* top = new TKytVerticalGradient;
         Stops(top, {{0xFFFFFF, 255}, {0xF7E5D2, 255}});
         auto* bottom = new TKytVerticalGradient;
         Stops(bottom, {{0xEBC9A5, 200}, {0xF8E8D8, 255}});
         // The order of adding fixes the indexes: the light band becomes 0 and the darker one 1,
         // which PlaceComposite relies on when it hands out the upper and lower rectangles.
         f->Add(top);
         f->Add(bottom);
         return f;
       }},
      {"mixed", [] {
         auto* f = new TKytMixedFiller;
         auto* v = new TKytVerticalGradient;
         Stops(v, {{0x0000FF, 255}, {0xFF0000, 255}});
         auto* h = new TKytHorizontalGradient;
         Stops(h, {{0x00FF00, 80}, {0xFFFFFF, 255}});
         f->Add(v);
         f->Add(h);
         // Weights go by index in the order of adding, so the vertical gradient counts 2 against 1
         // for the horizontal one.
         f->SetWeight(0, 2);
         f->SetWeight(1, 1);
         return f;
       }},
  };
  return kinds;
}

// A composite's rectangles follow the figure: the upper 40 % and the rest.
void PlaceComposite(TKytFiller* f, const TRect& r) {
  // Other filler kinds fail the cast and are left alone, so DrawCell can call this for every row.
  if (auto* c = dynamic_cast<TKytCompositeFiller*>(f)) {
    // Integer division rounds the split down: for Top 8 and Bottom 60 it is 8 + 104 / 5 = 28, so
    // the first band runs from 6 to 28 and the second from 29 to 62. The 2 extra pixels on the
    // outer sides keep the figure's edge inside the bands.
    const Integer split = r.Top + (r.Bottom - r.Top) * 2 / 5;
    c->SetFillerRect(0, {r.Left - 2, r.Top - 2, r.Right + 2, split});
    c->SetFillerRect(1, {r.Left - 2, split + 1, r.Right + 2, r.Bottom + 2});
  }
}

// The position is a parameter because the same figure is built at its place on the sheet for
// 24-bit drawing and at (0, 0) for a separate 32-bit cell. The caller releases the result with
// FreeFigure.
struct TFigureKind {
  const char* name;
  // Builds the figure for the cell whose top-left is (x, y); owns nothing.
  std::function<TKytFigure*(Integer x, Integer y)> make;
};

TKytCircle* Circle(TPoint c, Integer r) {
  auto* f = new TKytCircle;
  f->SetCenter(c);
  f->SetRadius(r);
  return f;
}

const std::vector<TFigureKind>& FigureKinds() {
  static const std::vector<TFigureKind> kinds = {
      {"rectangle", [](Integer x, Integer y) {
         auto* r = new TKytRectangle;
         r->Rectangle(x + 8, y + 8, x + 82, y + 60);
         return r;
       }},
      {"chamfered", [](Integer x, Integer y) {
         auto* r = new TKytCustomCutRectangle;
         r->Rectangle(x + 8, y + 8, x + 82, y + 60);
         r->SetCutX(14);
         r->SetCutY(14);
         for (auto c : {rcTopLeft, rcTopRight, rcBottomLeft, rcBottomRight}) r->SetCornerCut(c, ctLine);
         return r;
       }},
      {"rounded", [](Integer x, Integer y) {
         auto* r = new TKytCustomCutRectangle;
         r->Rectangle(x + 8, y + 8, x + 82, y + 60);
         // Unequal cuts make the corners elliptical, 18 pixels wide and 12 high.
         r->SetCutX(18);
         r->SetCutY(12);
         for (auto c : {rcTopLeft, rcTopRight, rcBottomLeft, rcBottomRight}) r->SetCornerCut(c, ctRound);
         return r;
       }},
      {"bordered", [](Integer x, Integer y) {
         auto* r = new TKytCustomCutRectangle;
         r->Rectangle(x + 10, y + 10, x + 80, y + 58);
         r->SetCutX(10);
         r->SetCutY(10);
         // Only two opposite corners are given a cut type here, so the cut sizes matter for those
         // alone and the other two keep their default.
         r->SetCornerCut(rcTopLeft, ctRound);
         r->SetCornerCut(rcBottomRight, ctRound);
         r->SetBorderWidth(3);
         r->SetBorderColor(0x503010);
         return r;
       }},
      {"circle", [](Integer x, Integer y) { return Circle({x + 45, y + 34}, 27); }},
      {"line", [](Integer x, Integer y) {
         auto* l = new TKytLine;
         l->SetPointFrom({x + 12, y + 56});
         l->SetPointTo({x + 78, y + 12});
         l->SetWidth(13);
         return l;
       }},
      {"union", [](Integer x, Integer y) {
         auto* u = new TKytUnionFigure;
         auto* r = new TKytRectangle;
         r->Rectangle(x + 8, y + 30, x + 60, y + 60);
         u->Add(r);
         // The circle is centred near the rectangle's top right corner, (60, 30) against (58, 28),
         // so the parts overlap and the union has to merge them.
         u->Add(Circle({x + 58, y + 28}, 22));
         return u;
       }},
      {"subtraction", [](Integer x, Integer y) {
         auto* s = new TKytSubtractionFigure;
         s->Add(Circle({x + 45, y + 34}, 28));
         // The smaller circle lies wholly inside the first: the centres are about 6.4 pixels
         // apart, and 6.4 + 13 is less than 28, so the result is a ring of uneven thickness.
         s->Add(Circle({x + 50, y + 30}, 13));
         return s;
       }},
  };
  return kinds;
}

void FreeFigure(TKytFigure* f) {
  // The parts of a union or subtraction were created with new and are known only to their
  // container, so they are released through it before it is deleted.
  if (auto* c = dynamic_cast<TKytContainerFigure*>(f)) c->Clear(true);
  delete f;
}

// Changes the canvas font and leaves the brush clear, so code that fills afterwards must set the
// brush again; main paints the background before its first caption. A negative font height asks
// for character height without the internal leading.
void Caption(TCanvas& c, Integer x, Integer y, const char* text, TColor color = clBlack) {
  c.Font()->SetName(u"Tahoma");
  c.Font()->SetHeight(-11);
  c.Font()->SetColor(color);
  c.Brush()->SetStyle(bsClear);
  c.TextOut(x, y, Utf8ToKyt(text));
}

void Checker(TBitmap& bmp, const TRect& r) {
  // Clamping to the bitmap keeps the direct writes below inside its rows even if the rectangle
  // reaches past an edge. The three bytes per pixel assume a 24-bit bitmap.
  for (Integer y = Max(r.Top, 0); y < Min(r.Bottom, bmp.Height()); ++y) {
    Byte* row = static_cast<Byte*>(bmp.ScanLine(y));
    for (Integer x = Max(r.Left, 0); x < Min(r.Right, bmp.Width()); ++x) {
      // Squares are 8 pixels wide and counted from the sheet's origin, not from r: (8, 0) gives 1
      // and gray, (8, 8) gives 2 and white. Neighbouring boards therefore share one pattern.
      const Byte v = ((x / 8 + y / 8) % 2) ? 0xCC : 0xFF;
      row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
    }
  }
}

// One figure of one filler kind into the cell at (x, y): straight into the
// 24-bit sheet, or into a 32-bit cell composed over a checkerboard.
void DrawCell(TBitmap& sheet, const TFigureKind& fk, const TFillerKind& lk, Integer x, Integer y, bool depth32) {
  std::unique_ptr<TKytFiller> filler(lk.make());
  if (!depth32) {
    TKytFigure* fig = fk.make(x, y);
    // The bounds come from the figure, so it has to be built before the composite's bands can be
    // placed, and both must be ready before drawing.
    PlaceComposite(filler.get(), fig->IncludeRect());
    fig->SetFiller(filler.get());
    fig->Draw(&sheet, pf24bit, false);
    FreeFigure(fig);
    return;
  }
  // The board must be on the sheet before the cell is composed over it; its inset of 2 pixels
  // leaves a gap between neighbouring cells.
  Checker(sheet, {x + 2, y + 2, x + kCellW - 2, y + kCellH - 2});
  TBitmap cell;
  cell.SetPixelFormat(pf32bit);
  cell.SetSize(kCellW, kCellH);
  // Marks the pixels as already multiplied by their alpha, so the canvas Draw at the end blends
  // the cell with the checkerboard instead of covering it.
  cell.SetAlphaFormat(afPremultiplied);
  TKytFigure* fig = fk.make(0, 0);
  PlaceComposite(filler.get(), fig->IncludeRect());
  fig->SetFiller(filler.get());
  fig->Draw(&cell, pf32bit, true);
  FreeFigure(fig);
  sheet.Canvas()->Draw(x, y, &cell);
}

// Variants 0 to 3 follow the first four captions in DrawFrames: round with an edge, chamfered,
// gaps, no top side. The widths add up to 2 + 3 + 1 = 6 pixels a side before any gaps.
void SetUpRectFrame(TKytGradientRectFrame& f, int variant) {
  f.OuterBorder()->SetWidth(2);
  f.InnerBorder()->SetWidth(1);
  f.SetTopSpaceWidth(3);
  f.SetRightSpaceWidth(3);
  f.SetBottomSpaceWidth(3);
  f.SetLeftSpaceWidth(3);
  const TKytCornerCut round = KytCornerCut(ctRound, ctRound, ctRound, ctRound);
  const TKytCornerCut line = KytCornerCut(ctLine, ctLine, ctLine, ctLine);
  // The three parts get the same cut type on their outer and inner contours, so that the corners
  // of adjoining bands match.
  for (TKytGradientRectFramePart* p : {f.OuterBorder(), f.InnerSpace(), f.InnerBorder()}) {
    p->SetOuterCutType(variant == 1 ? line : round);
    p->SetInnerCutType(variant == 1 ? line : round);
  }
  if (variant == 2) {
    f.SetOuterBorderGap(1);
    f.SetInnerBorderGap(1);
    f.SetOuterBorderGapColor(0x40D0FF);
    f.SetInnerBorderGapColor(0xFFFFFF);
  }
  if (variant == 3) f.SetOuterBorderSides(KytAllFrameSides - TKytFrameSides{fsTop});
  // The edge color is set for every variant, but the width of 0 leaves it without effect outside
  // variant 0.
  f.OuterBorder()->SetEdgeWidth(variant == 0 ? 1 : 0);
  f.OuterBorder()->SetEdgeColor(0x402000);
}

void DrawFrames(TBitmap& sheet, Integer y) {
  // The three fillers are shared by all ten frames, which receive plain pointers. They are
  // declared outside the loops and so outlive each frame.
  auto outer = std::make_unique<TKytVerticalGradient>();
  Stops(outer.get(), {{0x8C4A18, 255}, {0x5A2A08, 255}});
  auto space = std::make_unique<TKytVerticalGradient>();
  Stops(space.get(), {{0xFFF0E0, 230}, {0xE8B890, 200}});
  auto inner = std::make_unique<TKytSolidFiller>();
  Stops(inner.get(), {{0xFFFFFF, 255}, {0xFFFFFF, 255}});
  const char* names[] = {"round, edge", "chamfered", "gaps", "no top side", "circle"};
  for (int depth = 0; depth < 2; ++depth) {
    const bool is32 = depth == 1;
    for (int v = 0; v < 5; ++v) {
      // Frames are 110 pixels apart: the 24-bit ones start at 86 and the 32-bit ones at 86 + 550 +
      // 20 = 656, so the second of those is at 766.
      const Integer x = kLabelW + v * (kCellW + 18) + (is32 ? 5 * (kCellW + 18) + 20 : 0);
      const TRect contents{x + 16, y + 18, x + kCellW - 6, y + kCellH - 8};
      std::unique_ptr<TKytBaseGradientFrame> frame;
      if (v < 4) {
        auto rf = std::make_unique<TKytGradientRectFrame>();
        SetUpRectFrame(*rf, v);
        frame = std::move(rf);
      } else {
        auto cf = std::make_unique<TKytGradientCircleFrame>();
        cf->OuterBorder()->SetWidth(2);
        cf->InnerBorder()->SetWidth(1);
        cf->SetSpaceWidth(4);
        frame = std::move(cf);
      }
      frame->OuterBorder()->SetFiller(outer.get());
      frame->InnerSpace()->SetFiller(space.get());
      frame->InnerBorder()->SetFiller(inner.get());
      // The circular frame gets a square of 46 by 46 pixels in place of the wider rectangle.
      const TRect c = v < 4 ? contents : TRect{x + 30, y + 14, x + 76, y + 60};
      if (is32) {
        Checker(sheet, {x, y + 4, x + kCellW + 10, y + kCellH + 4});
        frame->Draw(sheet.Canvas(), c, pf32bit);
      } else {
        frame->Draw(&sheet, c, pf24bit);
      }
      Caption(*sheet.Canvas(), x + 4, y + kCellH + 2, names[v], clGray);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "fill_gallery.png";
  const auto& fillers = FillerKinds();
  const auto& figures = FigureKinds();
  const Integer gridW = static_cast<Integer>(figures.size()) * kCellW;
  // Eight figures of 92 pixels make a grid 736 wide, and the sheet is 86 + 1472 + 20 = 1578 wide.
  // Nine rows of 70 give 630, so the frames start at 24 + 630 + 28 = 682. Both grids grow with the
  // tables.
  const Integer width = kLabelW + 2 * gridW + 20, gridH = static_cast<Integer>(fillers.size()) * kCellH;
  const Integer framesY = kTop + gridH + 28;
  TBitmap sheet;
  sheet.SetPixelFormat(pf24bit);
  // The extra 24 pixels at the bottom hold the captions that DrawFrames writes below its row.
  sheet.SetSize(width, framesY + kCellH + 24);
  TCanvas& canvas = *sheet.Canvas();
  canvas.Brush()->SetColor(static_cast<TColor>(0xF4F0EC));
  canvas.FillRect({0, 0, sheet.Width(), sheet.Height()});
  Caption(canvas, kLabelW, 4, "24-bit, drawn into the sheet");
  Caption(canvas, kLabelW + gridW + 20, 4, "32-bit, premultiplied, composed over a checkerboard");
  for (size_t col = 0; col < figures.size(); ++col)
    for (int half = 0; half < 2; ++half)
      Caption(canvas, kLabelW + half * (gridW + 20) + static_cast<Integer>(col) * kCellW + 6, kTop - 8 + 0,
              figures[col].name, clGray);
  for (size_t row = 0; row < fillers.size(); ++row) {
    // The first row starts at 30 and the ninth ends at 660, leaving 22 pixels before the frames.
    const Integer y = kTop + 6 + static_cast<Integer>(row) * kCellH;
    Caption(canvas, 6, y + kCellH / 2 - 6, fillers[row].name);
    for (size_t col = 0; col < figures.size(); ++col) {
      const Integer x = kLabelW + static_cast<Integer>(col) * kCellW;
      DrawCell(sheet, figures[col], fillers[row], x, y, false);
      // The 32-bit copy of the same pair lies one grid width and a gap of 20 to the right, 756
      // pixels in all.
      DrawCell(sheet, figures[col], fillers[row], x + gridW + 20, y, true);
    }
  }
  Caption(canvas, 6, framesY + kCellH / 2 - 6, "frames");
  DrawFrames(sheet, framesY);
  SavePngToFile(sheet, Utf8ToKyt(out));
  std::printf("%s\n", out);
  return 0;
}
