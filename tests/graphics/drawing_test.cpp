/*
 * Checks three drawing helpers by their pixels and by the state they leave behind: a bitmap copy
 * with a transparent key color, a text metrics query with two routes, and the painting of a
 * parent's background into a child's device context. The last one uses a real parent and child
 * window, with a window procedure that encodes each pixel's position in its color.
 */
#include <gtest/gtest.h>

#include "graphics/drawing.h"
#include "platform/gdi/draw.h"
#include "platform/vcl/messages.h"
#include "tests/gdi/gdi_test_util.h"

namespace kyt {
namespace {

using test::TTestSurface;
using DrawingTest = test::THandleLeakCheck;

constexpr COLORREF kMagenta = RGB(255, 0, 255);

TEST_F(DrawingTest, TransparentBitmapCopyKeepsTheDestinationUnderTheKeyColor) {
  // Source 4 x 1: red, magenta, blue, magenta.
  TBitmap src(4, 1, pf24bit);
  TSurfaceData& s = src.Surface();
  s.SetColor(0, 0, RGB(255, 0, 0));
  s.SetColor(1, 0, kMagenta);
  s.SetColor(2, 0, RGB(0, 0, 255));
  s.SetColor(3, 0, kMagenta);
  TTestSurface dst(6, 2, pf24bit, RGB(0, 200, 0));
  SetBkColor(dst.DC, RGB(9, 9, 9));
  // Only source columns 1 to 3 are copied, and they land at 2 to 4, so the red pixel in column 0
  // must not appear. Of the three, only the blue one may change the green destination.
  KytDrawTransparentBitmapEx(dst.DC, src.Handle(), 2, 1, Rect(1, 0, 4, 1), static_cast<TColor>(kMagenta));
  EXPECT_EQ(dst.At(2, 1), RGB(0, 200, 0)) << "magenta source pixel: destination shows";
  EXPECT_EQ(dst.At(3, 1), RGB(0, 0, 255));
  EXPECT_EQ(dst.At(4, 1), RGB(0, 200, 0));
  EXPECT_EQ(dst.At(5, 1), RGB(0, 200, 0)) << "outside the copied width";
  EXPECT_EQ(dst.At(3, 0), RGB(0, 200, 0));
  // The bitmap and the device context are left as they were.
  EXPECT_EQ(s.GetColor(1, 0), kMagenta);
  EXPECT_EQ(s.GetColor(2, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetBkColor(dst.DC), RGB(9, 9, 9));
  // A system color as the key is resolved.
  TBitmap face(1, 1, pf24bit);
  face.Surface().SetColor(0, 0, GetSysColor(COLOR_BTNFACE));
  // clBtnFace is a symbolic value, not an RGB color, so it can match the pixel only after it has
  // been looked up.
  KytDrawTransparentBitmapEx(dst.DC, face.Handle(), 0, 0, Rect(0, 0, 1, 1), clBtnFace);
  EXPECT_EQ(dst.At(0, 0), RGB(0, 200, 0));
}

TEST_F(DrawingTest, TextMetricsAgreeOnBothQueries) {
  TTestSurface s(2, 2);
  TEXTMETRICW wide, narrow;
  ASSERT_TRUE(KytGetTextMetrics(s.DC, wide));
  KytSIWindowsNTUp = false;
  bool ok = KytGetTextMetrics(s.DC, narrow);
  // The flag is global and selects the query route. It is set back before the assertion, because a
  // failing ASSERT leaves the test at once and would carry the changed flag into later tests.
  KytSIWindowsNTUp = true;
  ASSERT_TRUE(ok);
  EXPECT_EQ(narrow.tmHeight, wide.tmHeight);
  EXPECT_EQ(narrow.tmAscent, wide.tmAscent);
  EXPECT_EQ(narrow.tmAveCharWidth, wide.tmAveCharWidth);
  EXPECT_EQ(narrow.tmBreakChar, u' ');
  EXPECT_FALSE(KytGetTextMetrics(reinterpret_cast<HDC>(1), wide));
}

// A parent whose background is a horizontal ramp: column x has red = x,
// row y has green = y (parent client coordinates).
LRESULT RampProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_ERASEBKGND) {
    HDC dc = reinterpret_cast<HDC>(w);
    // SetPixelV takes logical coordinates, so when the caller shifts the origin of the device
    // context the ramp shifts with it.
    for (Integer y = 0; y < 60; ++y)
      for (Integer x = 0; x < 100; ++x) SetPixelV(dc, x, y, RGB(static_cast<Byte>(x), static_cast<Byte>(y), 0));
    return 1;
  }
  if (msg == WM_PRINTCLIENT) {
    HDC dc = reinterpret_cast<HDC>(w);
    SetPixelV(dc, 50, 30, RGB(0, 0, 255));  // something the client paints
    return 0;
  }
  return DefWindowProcW(h, msg, w, l);
}

TEST_F(DrawingTest, ParentBackgroundLandsBehindTheChild) {
  WNDPROC proc = MakeWndProc(RampProc);
  TCreateWindowParams pp;
  pp.Proc = proc;
  pp.Bounds = Bounds(0, 0, 100, 60);
  HWND parent = CreateWindowHandle(pp);
  TCreateWindowParams cp;
  cp.Parent = parent;
  cp.Bounds = Bounds(20, 10, 40, 30);
  HWND child = CreateWindowHandle(cp);
  {
    TTestSurface s(40, 30, pf24bit, 0xFFFFFF);
    KytDrawParentBackground(child, s.DC, nullptr);
    // The child lies at (20, 10) in its parent, so its corner shows the ramp value of that point.
    // In the same way the blue pixel at (50, 30) appears at (30, 20).
    EXPECT_EQ(s.At(0, 0), RGB(20, 10, 0));
    EXPECT_EQ(s.At(39, 29), RGB(59, 39, 0));
    EXPECT_EQ(s.At(30, 20), RGB(0, 0, 255)) << "the parent's client painting is included";
    TPoint org{};
    GetViewportOrgEx(s.DC, &org);
    EXPECT_EQ(org, (TPoint{0, 0}));
  }
  {
    TTestSurface s(40, 30, pf24bit, 0xFFFFFF);
    TRect part = Rect(5, 5, 10, 8);
    KytDrawParentBackground(child, s.DC, &part);
    EXPECT_EQ(s.At(5, 5), RGB(25, 15, 0));
    EXPECT_EQ(s.At(9, 7), RGB(29, 17, 0));
    EXPECT_EQ(s.At(4, 5), 0xFFFFFFu) << "clipped to the rectangle";
    EXPECT_EQ(s.At(10, 7), 0xFFFFFFu);
    // GetClipRgn needs an existing region to write into. It answers 0 if the context has no clip
    // region and 1 if it has one.
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(s.DC, r), 0) << "no clip region before, none after";
    // A clip region that existed is put back.
    IntersectClipRect(s.DC, 0, 0, 7, 30);
    KytDrawParentBackground(child, s.DC, &part);
    EXPECT_EQ(GetClipRgn(s.DC, r), 1);
    TRect box{};
    GetRgnBox(r, &box);
    EXPECT_EQ(box, Rect(0, 0, 7, 30));
    DeleteObject(r);
  }
  // Destroying the parent destroys the child too and still sends messages to the procedure, so the
  // procedure is freed last.
  DestroyWindow(parent);
  FreeObjectInstance(proc);
}

}  // namespace
}  // namespace kyt
