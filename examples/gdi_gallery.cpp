// A gallery of what the graphics layer draws: lines, rectangles, round
// rectangles, ellipses, polygons, block copies through a viewport origin and
// a clip rectangle, alpha composition, and text in the UI fonts. The picture
// is written as a PNG (first argument, default gdi_gallery.png).
#include <cstdio>

#include "platform/gdi/canvas.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/drawtext.h"
#include "platform/gdi/edges.h"
#include "platform/gdi/png.h"
#include "platform/gdi/text.h"
#include "platform/rtl/strings.h"

using namespace kyt;

namespace {

// Writes a gray section heading. It leaves the canvas with Tahoma -11, gray text and a clear brush
// and restores nothing, so a section that calls it first has to set its own brush and font colors
// before drawing more.
void Caption(TCanvas& c, Integer x, Integer y, const char* text) {
  c.Font()->SetName(u"Tahoma");
  c.Font()->SetHeight(-11);
  c.Font()->SetStyle({});
  c.Font()->SetColor(clGray);
  c.Brush()->SetStyle(bsClear);
  c.TextOut(x, y, Utf8ToKyt(text));
}

void Primitives(TCanvas& c) {
  Caption(c, 10, 8, "Lines, rectangles, round rectangles, ellipses, polygons");
  c.Pen()->SetColor(clNavy);
  for (Integer i = 0; i < 8; ++i) {
    c.MoveTo(14, 30 + i * 6);
    c.LineTo(100, 30 + i * 11);
  }
  c.Pen()->SetColor(clBlack);
  c.Brush()->SetColor(static_cast<TColor>(0xF0CAA6));
  c.Rectangle(120, 28, 200, 100);
  c.Pen()->SetColor(clMaroon);
  c.Brush()->SetColor(static_cast<TColor>(0xC0DCC0));
  c.RoundRect(214, 28, 300, 100, 16, 16);
  c.Pen()->SetColor(clTeal);
  c.Pen()->SetWidth(3);
  c.Brush()->SetColor(clCream);
  c.Ellipse(314, 28, 400, 100);
  c.Pen()->SetWidth(1);
  c.Pen()->SetColor(clPurple);
  c.Brush()->SetColor(static_cast<TColor>(0x80C0FF));
  // The five points are joined in the order given, so the edges cross into a star, and how its
  // middle is filled depends on the polygon fill mode.
  c.Polygon({{420, 100}, {460, 28}, {500, 100}, {410, 55}, {510, 55}});
  c.Pen()->SetStyle(psDot);
  c.Brush()->SetStyle(bsClear);
  c.Rectangle(520, 28, 600, 100);
  c.Pen()->SetStyle(psSolid);
  c.Brush()->SetColor(clRed);
  c.FrameRect(Rect(530, 38, 590, 90));
  c.DrawFocusRect(Rect(540, 48, 580, 80));
}

void Copies(TCanvas& c) {
  Caption(c, 10, 116, "Clipped copies at a viewport origin; alpha");
  TBitmap tile(40, 40, pf24bit);
  tile.Canvas()->Brush()->SetColor(clYellow);
  tile.Canvas()->FillRect(Rect(0, 0, 40, 40));
  tile.Canvas()->Pen()->SetColor(clRed);
  tile.Canvas()->Ellipse(0, 0, 40, 40);
  HDC dc = c.Handle();
  TPoint old;
  // Shifts the origin so that the copies below can count from 0, 0 while landing at 10, 136 on the
  // bitmap. The former origin is kept in old for the way back.
  SetViewportOrgEx(dc, 10, 136, &old);
  SaveDC(dc);
  // The clip spans 70 by 30 from the new origin. The first tile shows its top 30 of 40 rows; the
  // second, at 45, 5, shows only its first 25 columns and 25 rows.
  IntersectClipRect(dc, 0, 0, 70, 30);
  BitBlt(dc, 0, 0, 40, 40, tile.Canvas()->Handle(), 0, 0, SRCCOPY);
  BitBlt(dc, 45, 5, 40, 40, tile.Canvas()->Handle(), 0, 0, SRCCOPY);
  RestoreDC(dc, -1);
  // The state was saved after the origin had been moved, so RestoreDC lifts the clip but leaves
  // the shift; without this call everything drawn later would be off by 10, 136.
  SetViewportOrgEx(dc, old.X, old.Y, nullptr);

  TBitmap glass(120, 40, pf32bit);
  glass.SetAlphaFormat(afDefined);
  for (Integer y = 0; y < 40; ++y) {
    auto* row = static_cast<TRGBQuad*>(glass.ScanLine(y));
    // The fields run blue, green, red, alpha. Alpha rises from 0 at x 0 through 126 at x 59 to 255
    // at x 119; dividing by 119 instead of the width makes the last column fully opaque.
    for (Integer x = 0; x < 120; ++x) row[x] = {200, 80, 20, static_cast<Byte>(x * 255 / 119)};
  }
  c.Brush()->SetColor(clWhite);
  c.Pen()->SetColor(clBlack);
  for (Integer i = 0; i < 6; ++i) {
    c.Brush()->SetColor(i % 2 ? clWhite : clSilver);
    c.FillRect(Bounds(120 + i * 20, 136, 20, 40));
  }
  c.Draw(120, 136, &glass);
}

void Text(TCanvas& c) {
  Caption(c, 10, 190, "Text");
  struct TSample {
    Integer Height;
    TFontStyles Style;
    const char* Label;
  };
  const TSample samples[] = {
      {-11, {}, "Tahoma -11: The quick brown fox jumps over the lazy dog. 0123456789"},
      {-11, {fsBold}, "Tahoma -11 bold: Save changes before closing?"},
      {-11, {fsItalic}, "Tahoma -11 italic: Modify ribbon page colors"},
      {-11, {fsUnderline}, "Tahoma -11 underline: Modify button color"},
      {-11, {fsStrikeOut}, "Tahoma -11 strike-out: Reset all modifiers."},
      {-13, {}, "Tahoma -13: Kyt Themes Ribbon Adapter Demo"},
      {-13, {fsBold}, "Tahoma -13 bold: Home  Control Types  Styles"},
      {-13, {fsItalic}, "Tahoma -13 italic: Luna, Obsidian, Silver"},
      {-13, {fsUnderline}, "Tahoma -13 underline: Modify group colors"},
  };
  Integer y = 210;
  for (const TSample& s : samples) {
    c.Font()->SetName(u"Tahoma");
    c.Font()->SetHeight(s.Height);
    c.Font()->SetStyle(s.Style);
    c.Font()->SetColor(clWindowText);
    c.TextOut(10, y, Utf8ToKyt(s.Label));
    y += c.TextHeight(u"Wg") + 4;
  }
  c.Font()->SetHeight(-11);
  c.Font()->SetStyle({});
  c.Font()->SetColor(clHighlightText);
  c.Brush()->SetColor(clHighlight);
  c.TextOut(10, y, u"Selected text on the highlight color");
  c.Brush()->SetStyle(bsClear);
  // Color values hold blue in the high byte and red in the low one: this is blue 8B, green 45, red
  // 13.
  c.Font()->SetColor(static_cast<TColor>(0x8B4513));
  // A hex escape swallows every hex digit after it, so each one here is followed by another
  // escape, a blank or a letter beyond f.
  c.TextOut(250, y, Utf8ToKyt("Umlauts and more: \xC3\x84rger \xC3\xBC\xC3\x9F \xE2\x80\x94 \xE2\x82\xAC 12,50"));
}

void Controls(TCanvas& c) {
  Caption(c, 330, 116, "Edges and frame controls");
  HDC dc = c.Handle();
  const UINT edges[] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP};
  for (Integer i = 0; i < 4; ++i) {
    TRect r = Bounds(330 + i * 36, 134, 30, 22);
    DrawEdge(dc, &r, edges[i], BF_RECT | BF_MIDDLE);
  }
  const UINT states[] = {DFCS_BUTTONCHECK, DFCS_BUTTONCHECK | DFCS_CHECKED, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE,
                         DFCS_BUTTONRADIO, DFCS_BUTTONRADIO | DFCS_CHECKED, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE};
  for (Integer i = 0; i < 6; ++i) {
    TRect r = Bounds(480 + i * 20, 136, 13, 13);
    DrawFrameControl(dc, &r, DFC_BUTTON, states[i]);
  }
  TRect push = Bounds(330, 162, 75, 23), pushed = Bounds(410, 162, 75, 23);
  DrawFrameControl(dc, &push, DFC_BUTTON, DFCS_BUTTONPUSH);
  DrawFrameControl(dc, &pushed, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
  c.Font()->SetName(u"Tahoma");
  c.Font()->SetHeight(-11);
  c.Font()->SetStyle({});
  c.Font()->SetColor(clBtnText);
  c.Brush()->SetStyle(bsClear);
  // DrawTextW gets the device context, not the canvas, so the font and brush set above have to be
  // brought into it first.
  c.RequireState();
  DrawTextW(dc, u"&OK", -1, &push, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  // Moved only after the button itself is drawn, so that the caption alone shifts one pixel right
  // and down, as on a pressed button.
  OffsetRect(pushed, 1, 1);
  DrawTextW(dc, u"&Cancel", -1, &pushed, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

// y is the top of the heading; the boxes begin 18 below it and are 44 high. With the 420 passed by
// main they end at 482, inside the 490 rows of the bitmap.
void Formatted(TCanvas& c, Integer y) {
  Caption(c, 10, y, "Formatted text: word wrap, alignment, ellipses");
  HDC dc = c.Handle();
  c.Font()->SetColor(clWindowText);
  c.RequireState();
  TRect boxes[] = {Bounds(10, y + 18, 150, 44), Bounds(170, y + 18, 150, 44), Bounds(330, y + 18, 140, 44),
                   Bounds(480, y + 18, 140, 44)};
  for (TRect& b : boxes) {
    c.Brush()->SetColor(clWindow);
    c.FillRect(b);
  }
  c.Brush()->SetStyle(bsClear);
  c.RequireState();
  DrawTextW(dc, u"Click a link to modify the colors of the ribbon.", -1, &boxes[0], DT_WORDBREAK);
  DrawTextW(dc, u"Centred\nsecond line", -1, &boxes[1], DT_CENTER);
  DrawTextW(dc, u"A caption that is much too long for its box", -1, &boxes[2], DT_SINGLELINE | DT_END_ELLIPSIS);
  // A copy lowered by 16 pixels, so the path gets the second line of the same box.
  TRect second = boxes[2];
  second.Top += 16;
  DrawTextW(dc, u"C:\\Themes\\Office\\Scheme.xml", -1, &second, DT_SINGLELINE | DT_PATH_ELLIPSIS);
  DrawTextW(dc, u"Tabs:\t1\t2", -1, &boxes[3], DT_RIGHT | DT_EXPANDTABS | DT_SINGLELINE);
}

}  // namespace

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "gdi_gallery.png";
  TBitmap bmp(640, 490, pf24bit);
  TCanvas& c = *bmp.Canvas();
  c.Brush()->SetColor(clBtnFace);
  c.FillRect(Rect(0, 0, bmp.Width(), bmp.Height()));
  Primitives(c);
  Copies(c);
  Controls(c);
  Text(c);
  Formatted(c, 420);
  SavePngToFile(bmp, Utf8ToKyt(out));
  std::printf("%s\n", out);
  return 0;
}
