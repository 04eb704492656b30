// Helpers of the graphics-layer tests: small bitmaps with a device context
// selected on them, and a guard that fails a test that leaks handles.
#pragma once

#include <gtest/gtest.h>

#include "platform/gdi/dc.h"

namespace kyt::test {

// A memory device context drawing into its own bitmap.
class TTestSurface {
 public:
  TTestSurface(Integer w, Integer h, TPixelFormat pf = pf24bit, COLORREF fill = 0xFFFFFF) : Bmp(w, h, pf) {
    DC = CreateCompatibleDC(nullptr);
    Old = SelectObject(DC, Bmp.Handle());
    for (Integer y = 0; y < h; ++y)
      for (Integer x = 0; x < w; ++x) Bmp.Surface().SetColor(x, y, fill, 255);
  }
  ~TTestSurface() {
    SelectObject(DC, Old);
    DeleteDC(DC);
  }
  COLORREF At(Integer x, Integer y) const { return Bmp.Surface().GetColor(x, y); }
  // The pixels of one row as a string: '#' for color c, '.' for anything else.
  std::string Row(Integer y, COLORREF c) const {
    std::string s;
    for (Integer x = 0; x < Bmp.Width(); ++x) s += At(x, y) == c ? '#' : '.';
    return s;
  }
  Integer Count(COLORREF c) const {
    Integer n = 0;
    for (Integer y = 0; y < Bmp.Height(); ++y)
      for (Integer x = 0; x < Bmp.Width(); ++x) n += At(x, y) == c;
    return n;
  }
  TBitmap Bmp;
  HDC DC;
  HGDIOBJ Old;
};

// Fails the test when it ends with more live handles than it started with.
class THandleLeakCheck : public ::testing::Test {
 protected:
  void SetUp() override { FStart = GdiObjectCount(); }
  void TearDown() override { EXPECT_EQ(GdiObjectCount(), FStart) << "graphics handles leaked"; }

 private:
  Integer FStart = 0;
};

}  // namespace kyt::test
