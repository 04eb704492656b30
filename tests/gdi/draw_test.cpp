/*
 * Draws lines, outlines, fills, edges and frame controls into small bitmaps and checks the result
 * pixel by pixel. A surface starts out white unless a test passes another fill, so counting white
 * pixels tells how much was left untouched. The fixture compares the number of live handles before
 * and after the test body, which is why pens and brushes have to be deselected and deleted before
 * the body ends. TPenBrush does that by scope, while tests that need only a pen do it by hand.
 * Expected numbers follow from one rule: the right and bottom bounds and the end of a line are not
 * painted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <string>

#include "platform/gdi/draw.h"
#include "platform/gdi/edges.h"
#include "tests/gdi/gdi_test_util.h"

namespace kyt {
namespace {

using test::TTestSurface;
using DrawTest = test::THandleLeakCheck;

// A COLORREF keeps red in its low byte, so kRed is 0x0000FF and kBlue is 0xFF0000.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = 0xFFFFFF;

// Selects a pen and a brush for the life of the object.
struct TPenBrush {
  // Takes ownership of pen and brush, so callers can pass freshly created handles without keeping
  // them. The DC is only borrowed and must outlive this object.
  TPenBrush(HDC dc, HPEN pen, HBRUSH brush) : DC(dc), Pen(pen), Brush(brush) {
    OldPen = SelectObject(dc, pen);
    OldBrush = SelectObject(dc, brush);
  }
  // The old objects go back first, so that the pen and brush are no longer selected when they are
  // deleted. Declared after its surface, the guard is destroyed before it, while the DC still
  // exists.
  ~TPenBrush() {
    SelectObject(DC, OldPen);
    SelectObject(DC, OldBrush);
    DeleteObject(Pen);
    DeleteObject(Brush);
  }
  HDC DC;
  HPEN Pen;
  HBRUSH Brush;
  // What the DC held before; these are put back, not deleted.
  HGDIOBJ OldPen, OldBrush;
};

TEST_F(DrawTest, LinePaintsStartButNotEnd) {
  struct TCase {
    TPoint A, B;
  } cases[] = {{{1, 1}, {6, 1}}, {{6, 2}, {1, 2}}, {{2, 0}, {2, 5}}, {{0, 0}, {5, 5}}, {{7, 6}, {1, 3}}};
  // The cases run right, left, down, along the diagonal, and up to the left on a shallow slope, so
  // a rule that holds in one direction only would show.
  for (const TCase& c : cases) {
    TTestSurface s(8, 8);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(s.DC, pen);
    MoveToEx(s.DC, c.A.X, c.A.Y, nullptr);
    LineTo(s.DC, c.B.X, c.B.Y);
    EXPECT_EQ(s.At(c.A.X, c.A.Y), kRed) << c.A.X << "," << c.A.Y;
    EXPECT_EQ(s.At(c.B.X, c.B.Y), kWhite) << c.B.X << "," << c.B.Y;
    // From (7, 6) to (1, 3) the distances are 6 and 3, so 6 pixels are expected. A larger count
    // would mean a doubled step or a painted end.
    Integer steps = std::max(std::abs(c.B.X - c.A.X), std::abs(c.B.Y - c.A.Y));
    EXPECT_EQ(s.Count(kRed), steps) << "one pixel per step along the major axis";
    TPoint pos{};
    GetCurrentPositionEx(s.DC, &pos);
    // The position moves to the end although that pixel stays unpainted; the next LineTo would
    // then paint it as its own start.
    EXPECT_EQ(pos, c.B);
    SelectObject(s.DC, old);
    DeleteObject(pen);
  }
}

TEST_F(DrawTest, ThreeRowArrowOfTheGlyphCode) {
  // The down arrow of the glyph routines on (0, 0, 10, 10): x = 5, y = 4.
  TTestSurface s(10, 10);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(s.DC, pen);
  auto line = [&](Integer x1, Integer y1, Integer x2, Integer y2) {
    MoveToEx(s.DC, x1, y1, nullptr);
    LineTo(s.DC, x2, y2);
  };
  // The ends lie one past the last painted pixel: 3 to 8 paints columns 3..7, 4 to 7 paints 4..6,
  // and the stem from row 4 to 6 paints rows 4 and 5, which leaves row 6 empty.
  line(3, 3, 8, 3);
  line(4, 4, 7, 4);
  line(5, 4, 5, 6);
  EXPECT_EQ(s.Row(3, kRed), "...#####..");
  EXPECT_EQ(s.Row(4, kRed), "....###...");
  EXPECT_EQ(s.Row(5, kRed), ".....#....");
  EXPECT_EQ(s.Row(6, kRed), "..........");
  SelectObject(s.DC, old);
  DeleteObject(pen);
}

TEST_F(DrawTest, PolylineSkipsOnlyTheLastPoint) {
  TTestSurface s(6, 6);
  TPenBrush pb(s.DC, CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kBlue));
  TPoint pts[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
  // The path ends where it began, so the skipped last point is painted anyway as the start of the
  // first segment. Four sides of 4 steps give 16 pixels.
  Polyline(s.DC, pts, 5);
  EXPECT_EQ(s.Row(0, kRed), "#####.");
  EXPECT_EQ(s.Row(2, kRed), "#...#.");
  EXPECT_EQ(s.Row(4, kRed), "#####.");
  EXPECT_EQ(s.Count(kRed), 16);
}

TEST_F(DrawTest, RectangleOutlinesWithPenFillsWithBrushExcludingRightAndBottom) {
  TTestSurface s(8, 7);
  {
    TPenBrush pb(s.DC, CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kBlue));
    // The pen covers the border of columns 1..5 and rows 1..4; the brush gets what is inside,
    // columns 2..4 and rows 2..3.
    Rectangle(s.DC, 1, 1, 6, 5);
  }
  EXPECT_EQ(s.Row(0, kRed), "........");
  EXPECT_EQ(s.Row(1, kRed), ".#####..");
  EXPECT_EQ(s.Row(2, kRed), ".#...#..");
  EXPECT_EQ(s.Row(2, kBlue), "..###...");
  EXPECT_EQ(s.Row(4, kRed), ".#####..");
  EXPECT_EQ(s.Row(5, kRed), "........");
  // A null pen fills one pixel less on the right and the bottom.
  TTestSurface n(8, 7);
  {
    TPenBrush pb(n.DC, CreatePen(PS_NULL, 1, 0), CreateSolidBrush(kBlue));
    Rectangle(n.DC, 1, 1, 6, 5);
  }
  EXPECT_EQ(n.Row(1, kBlue), ".####...");
  EXPECT_EQ(n.Row(3, kBlue), ".####...");
  EXPECT_EQ(n.Row(4, kBlue), "........");
}

TEST_F(DrawTest, RoundRectCutsCornersInsideTheSameBounds) {
  TTestSurface s(14, 12);
  {
    TPenBrush pb(s.DC, CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kBlue));
    // The last column is 12 and the last row 10. Corner ellipses 6 wide and high have a radius of
    // 3, which leaves the pixel at (1, 1) outside the arc.
    RoundRect(s.DC, 1, 1, 13, 11, 6, 6);
  }
  // The corner pixel stays, the middle of each side is outline, the centre
  // is brush, nothing beyond right - 1 and bottom - 1.
  EXPECT_EQ(s.At(1, 1), kWhite);
  EXPECT_EQ(s.At(12, 10), kWhite);
  EXPECT_EQ(s.At(7, 1), kRed);
  EXPECT_EQ(s.At(1, 6), kRed);
  EXPECT_EQ(s.At(12, 6), kRed);
  EXPECT_EQ(s.At(7, 10), kRed);
  EXPECT_EQ(s.At(7, 6), kBlue);
  for (Integer y = 0; y < 12; ++y) EXPECT_EQ(s.At(13, y), kWhite);
  for (Integer x = 0; x < 14; ++x) EXPECT_EQ(s.At(x, 11), kWhite);
  // The outline is closed: every row between top and bottom has outline
  // pixels on both sides of the brush.
  for (Integer y = 2; y < 10; ++y) {
    std::string r = s.Row(y, kRed);
    // Needs two different outline pixels in the row. A row with none fails too, since both
    // searches then return npos.
    EXPECT_EQ(r.find('#') < r.find_last_of('#'), true) << y;
  }
}

TEST_F(DrawTest, EllipseStaysInItsBox) {
  TTestSurface s(12, 10);
  {
    TPenBrush pb(s.DC, CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kBlue));
    Ellipse(s.DC, 1, 1, 11, 9);
  }
  for (Integer y = 0; y < 10; ++y)
    for (Integer x = 0; x < 12; ++x)
      if (s.At(x, y) != kWhite) {
        // Right 11 and bottom 9 are excluded, so columns 1..10 and rows 1..8 are the widest extent
        // allowed.
        EXPECT_TRUE(x >= 1 && x <= 10 && y >= 1 && y <= 8) << x << "," << y;
      }
  EXPECT_EQ(s.At(1, 1), kWhite);
  EXPECT_EQ(s.At(6, 1), kRed);
  EXPECT_EQ(s.At(6, 5), kBlue);
}

TEST_F(DrawTest, FillAndFrameRectExcludeRightAndBottom) {
  TTestSurface s(6, 6);
  HBRUSH b = CreateSolidBrush(kRed);
  TRect r = Rect(1, 1, 4, 4);
  FillRect(s.DC, &r, b);
  EXPECT_EQ(s.Count(kRed), 9);
  TTestSurface f(6, 6);
  FrameRect(f.DC, &r, b);
  // The same 3 x 3 square without its centre: 9 - 1 = 8.
  EXPECT_EQ(f.Count(kRed), 8);
  EXPECT_EQ(f.At(2, 2), kWhite);
  // A system color index + 1 stands for that system color's brush.
  TTestSurface sys(2, 2);
  TRect all = Rect(0, 0, 2, 2);
  // The value is a number cast to a handle, not a created object, so there is nothing to delete
  // afterwards.
  FillRect(sys.DC, &all, reinterpret_cast<HBRUSH>(static_cast<NativeUInt>(COLOR_BTNFACE + 1)));
  EXPECT_EQ(sys.At(1, 1), GetSysColor(COLOR_BTNFACE));
  DeleteObject(b);
}

TEST_F(DrawTest, XorPenAndFocusRectUndoThemselves) {
  TTestSurface s(8, 8);
  TRect r = Rect(1, 1, 7, 7);
  DrawFocusRect(s.DC, &r);
  // Only some change is required here, so the test does not depend on the dot pattern.
  EXPECT_LT(s.Count(kWhite), 64);
  DrawFocusRect(s.DC, &r);
  EXPECT_EQ(s.Count(kWhite), 64);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(s.DC, pen);
  SetROP2(s.DC, R2_XORPEN);
  MoveToEx(s.DC, 0, 3, nullptr);
  LineTo(s.DC, 8, 3);
  // White XOR red is 0xFFFFFF ^ 0x0000FF = 0xFFFF00, which is RGB(0, 255, 255). The same line
  // drawn again flips those bits back.
  EXPECT_EQ(s.At(4, 3), RGB(0, 255, 255));
  MoveToEx(s.DC, 0, 3, nullptr);
  LineTo(s.DC, 8, 3);
  EXPECT_EQ(s.Count(kWhite), 64);
  SelectObject(s.DC, old);
  DeleteObject(pen);
}

TEST_F(DrawTest, DrawingHonoursViewportAndClip) {
  TTestSurface s(10, 10);
  // The origin has to be set before the clip, because the clip rectangle is given in logical
  // coordinates and converted with the origin in force at the call.
  SetViewportOrgEx(s.DC, 3, 3, nullptr);
  IntersectClipRect(s.DC, 0, 0, 2, 2);  // device 3..4
  TPenBrush pb(s.DC, CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kRed));
  // Device 0..9 both ways, the whole bitmap, so the 2 x 2 clip alone decides which 4 pixels turn
  // red. Pen and brush share a color so that the count does not depend on which of them painted.
  Rectangle(s.DC, -3, -3, 7, 7);
  EXPECT_EQ(s.Count(kRed), 4);
  EXPECT_EQ(s.At(3, 3), kRed);
  EXPECT_EQ(s.At(4, 4), kRed);
}

TEST_F(DrawTest, EdgesUseTheirColorsAndAdjust) {
  TTestSurface s(6, 6);
  TRect r = Rect(0, 0, 6, 6);
  EXPECT_TRUE(DrawEdge(s.DC, &r, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE));
  // The raised edge is two rings, one pixel each, so BF_ADJUST moves every side in by 2; BF_MIDDLE
  // fills the 2 x 2 rest.
  EXPECT_EQ(r, Rect(2, 2, 4, 4));
  EXPECT_EQ(s.At(0, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(s.At(5, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(s.At(1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(s.At(4, 4), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(s.At(2, 2), GetSysColor(COLOR_BTNFACE));
  // Only the chosen sides, and a sunken edge swaps light and dark.
  TTestSurface t(6, 6);
  TRect q = Rect(0, 0, 6, 6);
  DrawEdge(t.DC, &q, BDR_SUNKENOUTER, BF_TOP | BF_ADJUST);
  // One ring on one side moves only the top, from 0 to 1. It paints 6 of the 36 pixels, leaving 30
  // white.
  EXPECT_EQ(q, Rect(0, 1, 6, 6));
  EXPECT_EQ(t.Row(0, GetSysColor(COLOR_BTNSHADOW)), "######");
  EXPECT_EQ(t.Count(kWhite), 30);
}

TEST_F(DrawTest, FrameControlStates) {
  // Draws one state on a fresh surface. The odd fill color makes pixels the control left alone
  // recognizable, and the pointer lets the surface leave the lambda with a single owner for its
  // DC.
  auto draw = [](UINT state) {
    auto s = std::make_unique<TTestSurface>(13, 13, pf24bit, RGB(1, 2, 3));
    TRect r = Rect(0, 0, 13, 13);
    EXPECT_TRUE(DrawFrameControl(s->DC, &r, DFC_BUTTON, state));
    return s;
  };
  auto unchecked = draw(DFCS_BUTTONCHECK);
  auto checked = draw(DFCS_BUTTONCHECK | DFCS_CHECKED);
  auto inactive = draw(DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
  EXPECT_EQ(unchecked->At(6, 6), GetSysColor(COLOR_WINDOW));
  EXPECT_GT(checked->Count(GetSysColor(COLOR_WINDOWTEXT)), 10);
  EXPECT_EQ(inactive->Count(GetSysColor(COLOR_WINDOWTEXT)), 0);
  EXPECT_EQ(inactive->At(2, 2), GetSysColor(COLOR_BTNFACE));
  auto radio = draw(DFCS_BUTTONRADIO);
  auto radioOn = draw(DFCS_BUTTONRADIO | DFCS_CHECKED);
  EXPECT_EQ(radio->At(0, 0), RGB(1, 2, 3)) << "a radio button is round";
  EXPECT_EQ(radioOn->At(6, 6), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(radio->At(6, 6), GetSysColor(COLOR_WINDOW));
  auto push = draw(DFCS_BUTTONPUSH);
  auto pushed = draw(DFCS_BUTTONPUSH | DFCS_PUSHED);
  EXPECT_EQ(push->At(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(pushed->At(0, 0), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(push->At(6, 6), GetSysColor(COLOR_BTNFACE));
  TTestSurface s(4, 4);
  TRect r = Rect(0, 0, 4, 4);
  EXPECT_FALSE(DrawFrameControl(s.DC, &r, DFC_CAPTION, 0));
}

TEST_F(DrawTest, RadioRingsAreClosedAtTheDiagonals) {
  const COLORREF bg = RGB(1, 2, 3);
  const COLORREF outerDark = GetSysColor(COLOR_BTNSHADOW), outerLight = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF innerDark = GetSysColor(COLOR_3DDKSHADOW), innerLight = GetSysColor(COLOR_3DLIGHT);
  // Turns a pixel into a letter; the first match wins, so a white inside reads as 'W' just like
  // the light half of the outer ring.
  auto code = [&](COLORREF c) {
    if (c == outerDark) return 'S';
    if (c == outerLight) return 'W';
    if (c == innerDark) return 'D';
    if (c == innerLight) return 'L';
    if (c == GetSysColor(COLOR_WINDOWTEXT)) return 'K';
    return c == bg ? '.' : '?';
  };
  // The size the standard controls use, pixel for pixel: the dark halves
  // run on into the light ones at the top right and the bottom left.
  TTestSurface s(12, 12, pf24bit, bg);
  TRect r = Rect(0, 0, 12, 12);
  DrawFrameControl(s.DC, &r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  // (The inside is white like the light half of the outer ring.)
  const char* expected[] = {"....SSSS....", "..SSDDDDSS..", ".SDDWWWWDDW.", ".SDWWWWWWLW.",
                            "SDWWWKKWWWLW", "SDWWKKKKWWLW", "SDWWKKKKWWLW", "SDWWWKKWWWLW",
                            ".SDWWWWWWLW.", ".SDLWWWWLLW.", "..WWLLLLWW..", "....WWWW...."};
  for (Integer y = 0; y < 12; ++y) {
    std::string row;
    for (Integer x = 0; x < 12; ++x) row += code(s.At(x, y));
    EXPECT_EQ(row, expected[y]) << "row " << y;
  }
  // At every size the inner ring closes the inside off: spreading from the
  // centre through the dot and the inside (to the four neighbours) never
  // reaches the outer ring or the background, and spreading from a corner
  // through the background never reaches the inner ring or the inside.
  for (Integer size = 12; size <= 24; ++size) {
    TTestSurface t(size, size, pf24bit, bg);
    TRect q = Rect(0, 0, size, size);
    DrawFrameControl(t.DC, &q, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    // A flood fill with a stack. It returns at the first forbidden pixel, so one leak reports one
    // failure instead of many.
    auto spread = [&](Integer x0, Integer y0, const std::string& through, const std::string& forbidden) {
      std::vector<bool> seen(static_cast<size_t>(size * size));
      std::vector<TPoint> todo{{x0, y0}};
      while (!todo.empty()) {
        TPoint p = todo.back();
        todo.pop_back();
        // Neighbours are pushed without a check, so this test must come before the pixel is read.
        if (p.X < 0 || p.Y < 0 || p.X >= size || p.Y >= size) continue;
        char k = code(t.At(p.X, p.Y));
        EXPECT_EQ(forbidden.find(k), std::string::npos) << "size " << size << " at " << p.X << "," << p.Y;
        if (forbidden.find(k) != std::string::npos) return;
        size_t i = static_cast<size_t>(p.Y * size + p.X);
        // A pixel can be pushed by several neighbours; marking it here keeps it from being
        // expanded twice and lets the loop end.
        if (seen[i] || through.find(k) == std::string::npos) continue;
        seen[i] = true;
        todo.insert(todo.end(), {{p.X + 1, p.Y}, {p.X - 1, p.Y}, {p.X, p.Y + 1}, {p.X, p.Y - 1}});
      }
    };
    // 'W' cannot be forbidden because the inside has it too. A leak through the light side would
    // run on across the outer ring and show up at '.' or 'S'.
    spread(size / 2, size / 2, "KW", "S.");
    // 'W' is missing from the forbidden letters because the light half of the outer ring borders
    // the background.
    spread(0, 0, ".", "DLK");
  }
}

}  // namespace
}  // namespace kyt
