// Draws the demo's button pictures and writes them as PNG strips with an
// alpha channel, one image after the other from left to right:
//
//   gen_demo_icons <output folder>
//
// writes ilgfx16.png, ilgfx16_d.png (16 x 16), ilgfx32.png, ilgfx32_d.png
// (32 x 32) and ilbulletnumbergallery.png (32 x 32). The "_d" strips are the
// disabled looks: the same pictures in light grays. Each picture is drawn on
// a 16-unit grid scaled to the strip's size, with the plain shapes and
// colors of office programs of the early 2000s.
//
// Every strip is drawn twice, on black and on white: where the two differ,
// the picture lets the background through, and by how much is its alpha.
// So the anti-aliased edges of letters and round shapes get partial alpha
// of their own color (no halo of a mask color around them).
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/png.h"
#include "platform/rtl/strings.h"

using namespace kyt;

namespace {

// Colors as 0x00BBGGRR.
constexpr TColor RGBc(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }
constexpr TColor kInk = RGBc(40, 40, 40);
constexpr TColor kPaper = RGBc(255, 255, 255);
constexpr TColor kPaperEdge = RGBc(120, 120, 120);
constexpr TColor kBlue = RGBc(40, 90, 190);
constexpr TColor kDarkBlue = RGBc(20, 50, 120);
constexpr TColor kYellow = RGBc(250, 215, 80);
constexpr TColor kFolder = RGBc(235, 190, 70);
constexpr TColor kFolderEdge = RGBc(160, 110, 20);
constexpr TColor kRed = RGBc(200, 40, 40);
constexpr TColor kGreen = RGBc(50, 150, 60);
constexpr TColor kGray = RGBc(150, 150, 150);
constexpr TColor kSilver = RGBc(200, 204, 210);
constexpr TColor kClip = RGBc(150, 110, 70);

// One picture on a 16-unit grid; the painter scales every coordinate.
class TPainter {
 public:
  TPainter(TCanvas* C, Integer X0, Integer Scale) : FC(C), FX0(X0), FS(Scale) {}
  Integer S(Integer v) const { return v * FS; }
  TRect R(Integer l, Integer t, Integer r, Integer b) const { return {FX0 + S(l), S(t), FX0 + S(r), S(b)}; }
  TPoint P(Integer x, Integer y) const { return {FX0 + S(x), S(y)}; }

  // A filled box with an outline, edges included in the grid cells.
  void Box(Integer l, Integer t, Integer r, Integer b, TColor Fill, TColor Edge) {
    FC->Brush()->SetColor(Edge);
    FC->FillRect(R(l, t, r, b));
    FC->Brush()->SetColor(Fill);
    FC->FillRect({FX0 + S(l) + FS, S(t) + FS, FX0 + S(r) - FS, S(b) - FS});
  }
  void Fill(Integer l, Integer t, Integer r, Integer b, TColor Color) {
    FC->Brush()->SetColor(Color);
    FC->FillRect(R(l, t, r, b));
  }
  // A line of one grid unit's width from cell (x1, y1) to cell (x2, y2).
  void Line(Integer x1, Integer y1, Integer x2, Integer y2, TColor Color) {
    FC->Pen()->SetColor(Color);
    FC->Pen()->SetWidth(FS);
    const Integer h = FS / 2;
    FC->MoveTo(FX0 + S(x1) + h, S(y1) + h);
    FC->LineTo(FX0 + S(x2) + h, S(y2) + h);
    FC->SetPixel(FX0 + S(x2) + h, S(y2) + h, Color);
    FC->Pen()->SetWidth(1);
  }
  void Polygon(const std::vector<TPoint>& Units, TColor Fill, TColor Edge) {
    std::vector<TPoint> pts;
    for (const TPoint& p : Units) pts.push_back(P(p.X, p.Y));
    FC->Brush()->SetColor(Fill);
    FC->Pen()->SetColor(Edge);
    FC->Polygon(pts);
  }
  void Ellipse(Integer l, Integer t, Integer r, Integer b, TColor Fill, TColor Edge) {
    FC->Brush()->SetColor(Fill);
    FC->Pen()->SetColor(Edge);
    FC->Pen()->SetWidth(FS);
    FC->Ellipse(R(l, t, r, b));
    FC->Pen()->SetWidth(1);
  }
  // Text centred in the box, in a font of Height grid units.
  void Text(const TKytString& T, Integer l, Integer t, Integer r, Integer b, Integer Height, TColor Color,
            TFontStyles Style, const TKytString& Face = u"DejaVu Serif") {
    TFont* f = FC->Font();
    f->SetName(Face);
    f->SetHeight(-S(Height));
    f->SetStyle(Style);
    f->SetColor(Color);
    FC->Brush()->SetStyle(bsClear);
    const TSize ext = FC->TextExtent(T);
    const TRect box = R(l, t, r, b);
    FC->TextOut(box.Left + (box.Right - box.Left - ext.cx) / 2, box.Top + (box.Bottom - box.Top - ext.cy) / 2, T);
    FC->Brush()->SetStyle(bsSolid);
  }
  // A sheet of paper with a folded corner.
  void Sheet(Integer l, Integer t, Integer r, Integer b) {
    Polygon({{l, t}, {r - 4, t}, {r - 1, t + 3}, {r - 1, b - 1}, {l, b - 1}}, kPaper, kPaperEdge);
    Line(r - 4, t, r - 4, t + 3, kPaperEdge);
    Line(r - 4, t + 3, r - 1, t + 3, kPaperEdge);
  }
  void TextLines(Integer l, Integer t, Integer r, Integer Count, TColor Color, Integer Step = 2) {
    for (Integer i = 0; i < Count; ++i) Fill(l, t + i * Step, r, t + i * Step + 1, Color);
  }
  TCanvas* Canvas() const { return FC; }

 private:
  TCanvas* FC;
  Integer FX0, FS;
};

using TIcon = std::function<void(TPainter&)>;

void Floppy(TPainter& p) {
  p.Box(1, 1, 15, 15, kBlue, kDarkBlue);
  p.Fill(4, 2, 12, 7, kPaper);
  p.Fill(9, 3, 11, 6, kDarkBlue);
  p.Fill(4, 10, 12, 14, kSilver);
}

void Printer(TPainter& p) {
  p.Box(4, 1, 12, 7, kPaper, kPaperEdge);
  p.Box(1, 6, 15, 12, kSilver, kInk);
  p.Fill(12, 8, 14, 9, kGreen);
  p.Box(4, 10, 12, 15, kPaper, kPaperEdge);
  p.TextLines(5, 12, 11, 2, kGray);
}

void Clipboard(TPainter& p) {
  p.Box(2, 2, 12, 15, kClip, RGBc(100, 70, 40));
  p.Box(5, 1, 9, 4, kSilver, kInk);
  p.Sheet(7, 6, 15, 16);
  p.TextLines(8, 9, 13, 3, kGray);
}

void Scissors(TPainter& p) {
  p.Line(4, 1, 9, 10, kInk);
  p.Line(11, 1, 6, 10, kInk);
  p.Ellipse(1, 9, 7, 15, kPaper, kRed);
  p.Ellipse(9, 9, 15, 15, kPaper, kRed);
}

void CopySheets(TPainter& p) {
  p.Sheet(1, 1, 10, 12);
  p.TextLines(2, 4, 7, 3, kGray);
  p.Sheet(6, 5, 15, 16);
  p.TextLines(7, 8, 12, 3, kBlue);
}

void Cross(TPainter& p, TColor Color) {
  p.Line(3, 3, 12, 12, Color);
  p.Line(4, 3, 13, 12, Color);
  p.Line(12, 3, 3, 12, Color);
  p.Line(13, 3, 4, 12, Color);
}

void Letter(TPainter& p, const TKytString& T, TFontStyles Style, TColor Color = kInk) {
  p.Text(T, 0, 0, 16, 16, 14, Color, Style);
}

void Magnifier(TPainter& p) {
  p.Ellipse(1, 1, 10, 10, RGBc(210, 230, 250), kInk);
  p.Line(9, 9, 14, 14, kClip);
  p.Line(10, 9, 14, 13, kClip);
}

void AlignLines(TPainter& p, int Mode) {
  const Integer widths[] = {12, 8, 12, 6, 10};
  for (Integer i = 0; i < 5; ++i) {
    const Integer w = widths[i];
    const Integer l = Mode == 0 ? 2 : Mode == 1 ? (16 - w) / 2 : 14 - w;
    p.Fill(l, 2 + i * 3, l + w, 3 + i * 3, kInk);
  }
}

void Bullets(TPainter& p, bool Numbers) {
  for (Integer i = 0; i < 3; ++i) {
    const Integer y = 2 + i * 5;
    if (Numbers) {
      p.Fill(2, y, 3, y + 3, kBlue);
      if (i > 0) p.Fill(1, y + 2, 4, y + 3, kBlue);
    } else {
      p.Fill(1, y, 4, y + 3, kBlue);
    }
    p.Fill(6, y + 1, 15, y + 2, kInk);
  }
}

void Swatch(TPainter& p, const TKytString& T, TColor Bar) {
  p.Text(T, 0, 0, 16, 12, 11, kInk, {fsBold});
  p.Fill(1, 12, 15, 15, Bar);
}

void Scheme(TPainter& p, TColor Top, TColor Bottom, TColor Edge) {
  // A little window in the scheme's colors: caption bar, body, a button.
  p.Box(1, 2, 15, 14, Bottom, Edge);
  p.Fill(2, 3, 14, 6, Top);
  p.Fill(3, 4, 9, 5, kPaper);
  p.Box(9, 9, 14, 13, kPaper, Edge);
}

const std::vector<TIcon>& Icons() {
  static const std::vector<TIcon> icons = {
      /* 0 New */ [](TPainter& p) { p.Sheet(3, 1, 14, 16); },
      /* 1 Open */
      [](TPainter& p) {
        p.Polygon({{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 14}, {1, 14}}, kFolder, kFolderEdge);
        p.Polygon({{3, 8}, {15, 8}, {13, 14}, {1, 14}}, kYellow, kFolderEdge);
      },
      /* 2 Save */ [](TPainter& p) { Floppy(p); },
      /* 3 Save As */
      [](TPainter& p) {
        Floppy(p);
        p.Line(9, 14, 15, 8, kRed);
      },
      /* 4 Print */ [](TPainter& p) { Printer(p); },
      /* 5 Close */
      [](TPainter& p) {
        p.Sheet(2, 1, 13, 16);
        Cross(p, kRed);
      },
      /* 6 Undo */
      [](TPainter& p) {
        p.Polygon({{1, 6}, {6, 1}, {6, 4}, {11, 4}, {14, 7}, {14, 13}, {11, 10}, {6, 8}, {6, 11}}, kBlue, kDarkBlue);
      },
      /* 7 Paste */ [](TPainter& p) { Clipboard(p); },
      /* 8 Cut */ [](TPainter& p) { Scissors(p); },
      /* 9 Copy */ [](TPainter& p) { CopySheets(p); },
      /* 10 Delete */ [](TPainter& p) { Cross(p, kRed); },
      /* 11 Grow Font */
      [](TPainter& p) {
        p.Text(u"A", 0, 2, 12, 16, 13, kInk, {});
        p.Polygon({{11, 5}, {13, 2}, {15, 5}}, kBlue, kBlue);
      },
      /* 12 Shrink Font */
      [](TPainter& p) {
        p.Text(u"A", 0, 4, 11, 16, 10, kInk, {});
        p.Polygon({{11, 2}, {15, 2}, {13, 5}}, kBlue, kBlue);
      },
      /* 13 Highlight */ [](TPainter& p) { Swatch(p, u"ab", kYellow); },
      /* 14 Font Color */ [](TPainter& p) { Swatch(p, u"A", kRed); },
      /* 15 Change Case */ [](TPainter& p) { p.Text(u"Aa", 0, 0, 16, 16, 11, kInk, {}); },
      /* 16 Bold */ [](TPainter& p) { Letter(p, u"B", {fsBold}); },
      /* 17 Italic */ [](TPainter& p) { Letter(p, u"I", {fsItalic}); },
      /* 18 Underline */
      [](TPainter& p) {
        p.Text(u"U", 0, 0, 16, 14, 12, kInk, {});
        p.Fill(3, 14, 13, 15, kInk);
      },
      /* 19 Strikeout */
      [](TPainter& p) {
        p.Text(u"S", 0, 0, 16, 16, 13, kInk, {});
        p.Fill(2, 8, 14, 9, kRed);
      },
      /* 20 Subscript */
      [](TPainter& p) {
        p.Text(u"X", 0, 0, 11, 13, 11, kInk, {});
        p.Text(u"2", 9, 8, 16, 16, 7, kBlue, {});
      },
      /* 21 Superscript */
      [](TPainter& p) {
        p.Text(u"X", 0, 3, 11, 16, 11, kInk, {});
        p.Text(u"2", 9, 0, 16, 8, 7, kBlue, {});
      },
      /* 22 Bullets */ [](TPainter& p) { Bullets(p, false); },
      /* 23 Numbering */ [](TPainter& p) { Bullets(p, true); },
      /* 24 Align Left */ [](TPainter& p) { AlignLines(p, 0); },
      /* 25 Center */ [](TPainter& p) { AlignLines(p, 1); },
      /* 26 Align Right */ [](TPainter& p) { AlignLines(p, 2); },
      /* 27 Find */ [](TPainter& p) { Magnifier(p); },
      /* 28 Replace */
      [](TPainter& p) {
        p.Text(u"ab", 0, 0, 10, 8, 7, kInk, {});
        p.Line(9, 5, 13, 9, kBlue);
        p.Polygon({{11, 10}, {14, 7}, {14, 11}}, kBlue, kBlue);
        p.Text(u"ac", 4, 8, 16, 16, 7, kRed, {});
      },
      /* 29 Luna */ [](TPainter& p) { Scheme(p, RGBc(40, 90, 200), RGBc(200, 220, 245), RGBc(40, 70, 150)); },
      /* 30 Obsidian */ [](TPainter& p) { Scheme(p, RGBc(40, 40, 45), RGBc(120, 124, 130), RGBc(20, 20, 20)); },
      /* 31 Silver */ [](TPainter& p) { Scheme(p, RGBc(150, 155, 170), RGBc(225, 228, 235), RGBc(110, 110, 120)); },
      /* 32 Exit */
      [](TPainter& p) {
        p.Box(2, 1, 10, 15, RGBc(170, 120, 70), RGBc(100, 60, 30));
        p.Fill(7, 8, 8, 9, kYellow);
        p.Polygon({{10, 5}, {14, 8}, {10, 11}}, kGreen, kGreen);
      },
      /* 33 Quick Print */
      [](TPainter& p) {
        Printer(p);
        p.Polygon({{9, 0}, {7, 4}, {9, 4}, {8, 7}, {11, 2}, {9, 2}}, kYellow, kFolderEdge);
      },
      /* 34 Print Preview */
      [](TPainter& p) {
        p.Sheet(1, 1, 12, 16);
        p.TextLines(2, 4, 9, 4, kGray);
        p.Ellipse(6, 6, 13, 13, RGBc(210, 230, 250), kInk);
        p.Line(12, 12, 15, 15, kClip);
      },
  };
  return icons;
}

// The number gallery: a page with three numbered lines in each style.
const std::vector<std::vector<TKytString>>& GalleryMarks() {
  static const std::vector<std::vector<TKytString>> marks = {
      {u"1.", u"2.", u"3."}, {u"1)", u"2)", u"3)"}, {u"I.", u"II.", u"III."}, {u"A.", u"B.", u"C."},
      {u"a)", u"b)", u"c)"}, {u"a.", u"b.", u"c."}, {u"i.", u"ii.", u"iii."}, {u"(1)", u"(2)", u"(3)"}};
  return marks;
}

// Light grays for the disabled look: the brightness of each pixel, moved
// toward white; alpha stays.
void MakeDisabled(TBitmap& B) {
  TSurfaceData& s = B.Surface();
  for (Integer y = 0; y < B.Height(); ++y)
    for (Integer x = 0; x < B.Width(); ++x) {
      const COLORREF px = s.GetColor(x, y);
      const int r = GetRValue(px), g = GetGValue(px), b = GetBValue(px);
      const int l = (r * 30 + g * 59 + b * 11) / 100;
      const Byte v = static_cast<Byte>(128 + l / 2);
      s.SetColor(x, y, RGB(v, v, v), s.GetAlpha(x, y));
    }
}

std::unique_ptr<TBitmap> DrawOn(TColor aBackground, Integer aSize, Integer aCount,
                                const std::function<void(TPainter&, Integer)>& aDraw) {
  auto b = std::make_unique<TBitmap>(aSize * aCount, aSize, pf24bit);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(aBackground);
  c->FillRect({0, 0, aSize * aCount, aSize});
  for (Integer i = 0; i < aCount; ++i) {
    TPainter p(c, i * aSize, aSize / 16);
    aDraw(p, i);
  }
  return b;
}

// The color and alpha of a pixel drawn over black (aOnBlack) and over white
// (aOnWhite): what lets the background through is 1 - alpha, the color is
// the black drawing divided by alpha.
void Unblend(COLORREF aOnBlack, COLORREF aOnWhite, COLORREF& aColor, Byte& aAlpha) {
  const int b[3] = {GetRValue(aOnBlack), GetGValue(aOnBlack), GetBValue(aOnBlack)};
  const int w[3] = {GetRValue(aOnWhite), GetGValue(aOnWhite), GetBValue(aOnWhite)};
  int through = 0;
  for (int k = 0; k < 3; ++k) through += std::clamp(w[k] - b[k], 0, 255);
  const int alpha = 255 - (through + 1) / 3;
  aAlpha = static_cast<Byte>(alpha);
  if (alpha == 0) {
    aColor = 0;
    return;
  }
  int c[3];
  for (int k = 0; k < 3; ++k) c[k] = std::clamp((b[k] * 255 + alpha / 2) / alpha, 0, 255);
  aColor = RGB(c[0], c[1], c[2]);
}

std::unique_ptr<TBitmap> Strip(Integer Size, Integer Count, const std::function<void(TPainter&, Integer)>& Draw) {
  const std::unique_ptr<TBitmap> black = DrawOn(clBlack, Size, Count, Draw), white = DrawOn(clWhite, Size, Count, Draw);
  auto out = std::make_unique<TBitmap>(Size * Count, Size, pf32bit);
  out->SetAlphaFormat(afDefined);
  TSurfaceData& o = out->Surface();
  const TSurfaceData &sb = black->Surface(), &sw = white->Surface();
  for (Integer y = 0; y < Size; ++y)
    for (Integer x = 0; x < Size * Count; ++x) {
      COLORREF color;
      Byte alpha;
      Unblend(sb.GetColor(x, y), sw.GetColor(x, y), color, alpha);
      o.SetColor(x, y, color, alpha);
    }
  return out;
}

void Write(const TBitmap& B, const std::string& Folder, const char* Name) {
  SavePngToFile(B, Utf8ToKyt(Folder + "/" + Name));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_demo_icons <output folder>\n");
    return 2;
  }
  try {
    const std::string folder = argv[1];
    const Integer count = static_cast<Integer>(Icons().size());
    auto icon = [](TPainter& p, Integer i) { Icons()[static_cast<size_t>(i)](p); };
    for (Integer size : {16, 32}) {
      std::unique_ptr<TBitmap> b = Strip(size, count, icon);
      Write(*b, folder, size == 16 ? "ilgfx16.png" : "ilgfx32.png");
      MakeDisabled(*b);
      Write(*b, folder, size == 16 ? "ilgfx16_d.png" : "ilgfx32_d.png");
    }
    const auto& marks = GalleryMarks();
    std::unique_ptr<TBitmap> gallery = Strip(32, static_cast<Integer>(marks.size()), [&](TPainter& p, Integer i) {
      p.Box(1, 0, 15, 16, kPaper, kPaperEdge);
      for (Integer line = 0; line < 3; ++line) {
        const Integer y = 1 + line * 5;
        p.Text(marks[static_cast<size_t>(i)][static_cast<size_t>(line)], 1, y, 8, y + 4, 4, kBlue, {},
               u"DejaVu Sans");
        p.Fill(8, y + 2, 14, y + 3, kGray);
      }
    });
    Write(*gallery, folder, "ilbulletnumbergallery.png");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gen_demo_icons: %s\n", e.what());
    return 1;
  }
}
