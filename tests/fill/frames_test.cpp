// Gradient frames: layout rectangles, the pixels of every ring, missing
// sides, cut sizes that round to nothing, circular frames, device contexts.
#include <gtest/gtest.h>

#include <memory>

#include "fill/fillers.h"
#include "fill/frames.h"
#include "fill_test_util.h"
#include "graphics/color_utils.h"
#include "platform/gdi/dc.h"

namespace kyt {
namespace {

using filltest::Background;
using filltest::FillBackground;
using filltest::PixelAt;
using filltest::Px;
using filltest::Rgb;

// Draws rectangular and circular frames onto bitmaps with a known background and reads the pixels
// back, so both the painted rings and the untouched rest are checked. Each test sets widths on a
// frame, lets this struct attach one solid color per ring, calls Draw with the contents rectangle
// and compares pixels, often through ExpectRow. The frame is handed pointers to the members here,
// so a Fillers object must stay alive until the last Draw. Red, green and blue stand for outer
// border, inner space and inner border throughout.
struct Fillers {
  TKytSolidFiller outer, space, inner;
  Fillers() {
    outer.SetColor(0x0000FF);  // red
    space.SetColor(0x00FF00);  // green
    inner.SetColor(0xFF0000);  // blue
  }
  void AssignTo(TKytBaseGradientFrame& f) {
    f.OuterBorder()->SetFiller(&outer);
    f.InnerSpace()->SetFiller(&space);
    f.InnerBorder()->SetFiller(&inner);
  }
};

// Alpha is 255 to match what Rgb() yields, so these compare equal at either pixel format.
const Px kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// The frame of the examples: inner border 1, no gaps, spaces 2, outer border 1.
void SetUpFrame(TKytBaseGradientFrame& f) {
  // From the contents outward this makes 1 + 2 + 1 = 4 pixels on each side, the offset behind most
  // expected columns below.
  f.InnerBorder()->SetWidth(1);
  f.OuterBorder()->SetWidth(1);
  f.SetTopSpaceWidth(2);
  f.SetRightSpaceWidth(2);
  f.SetBottomSpaceWidth(2);
  f.SetLeftSpaceWidth(2);
}

std::unique_ptr<TBitmap> Canvas(TPixelFormat pf, Integer w = 64, Integer h = 44) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf);
  b->SetSize(w, h);
  FillBackground(*b);
  return b;
}

// Expected colors along a row (or column): index -> color, everything else
// the background.
void ExpectRow(TBitmap& bmp, Integer y, Integer from, Integer to, std::initializer_list<std::pair<Integer, Px>> painted) {
  // Both ends are included. An empty list demands that the whole stretch still shows the
  // background.
  for (Integer x = from; x <= to; ++x) {
    Px want = Rgb(Background(x, y));
    for (auto [px, c] : painted)
      if (px == x) want = c;
    // Alpha is dropped on both sides, so 24-bit and 32-bit bitmaps share the same expectations.
    EXPECT_EQ(Rgb(PixelAt(bmp, x, y)), want) << "at " << x << "," << y;
  }
}

TEST(RectFrame, DefaultsAndLayout) {
  TKytGradientRectFrame f;
  EXPECT_EQ(f.CutValueUsage(), cvuXOnly);
  EXPECT_EQ(f.VisibleParts(), KytAllFrameParts);
  EXPECT_EQ(f.OuterBorder()->OuterCutX(), 15);
  EXPECT_EQ(f.OuterBorder()->InnerCutY(), 13);
  EXPECT_EQ(f.InnerBorder()->OuterCutX(), 11);
  EXPECT_EQ(f.InnerSpace()->InnerCutX(), 11);
  EXPECT_EQ(f.InnerSpace()->OuterCutYValueType(), vtPercent);
  EXPECT_EQ(f.OuterBorderGapColor(), clWhite);
  EXPECT_EQ(f.UsePixelFormat(), pf24bit);
  SetUpFrame(f);
  f.SetContentsRect({10, 10, 50, 30});
  // Inclusive edges: the inner border moves the contents out by 1 to 9 and 51, and the outer
  // border lies 4 out, at 6 and 54.
  EXPECT_EQ(f.InnerBorderRect(), (TRect{9, 9, 51, 31}));
  EXPECT_EQ(f.OuterBorderRect(), (TRect{6, 6, 54, 34}));
  EXPECT_EQ(f.BoundsRect(), (TRect{6, 6, 54, 34}));
  // CalcContentsRect is the way back from the bounds to the contents.
  EXPECT_EQ(f.CalcContentsRect({6, 6, 54, 34}), (TRect{10, 10, 50, 30}));
  // With gaps and a wider outer border.
  f.SetOuterBorderGap(1);
  f.SetInnerBorderGap(1);
  f.OuterBorder()->SetWidth(3);
  f.SetContentsRect({10, 10, 50, 30});
  // The inner border's rectangle includes its gap: 10 - 1 - 1 = 8.
  EXPECT_EQ(f.InnerBorderRect(), (TRect{8, 8, 52, 32}));
  // Takes in the spaces, the outer gap and just one pixel of the outer border: 8 - 2 - 1 - 1 = 4.
  // The border's other two pixels appear only in BoundsRect, which starts at 2.
  EXPECT_EQ(f.OuterBorderRect(), (TRect{4, 4, 56, 36}));
  EXPECT_EQ(f.BoundsRect(), (TRect{2, 2, 58, 38}));
  EXPECT_EQ(f.CalcContentsRect(f.BoundsRect()), (TRect{10, 10, 50, 30}));
}

TEST(RectFrame, RingsPaintTheirColumns) {
  for (TPixelFormat pf : {pf24bit, pf32bit}) {
    TKytGradientRectFrame f;
    SetUpFrame(f);
    Fillers fl;
    fl.AssignTo(f);
    auto bmp = Canvas(pf);
    f.Draw(bmp.get(), {10, 10, 50, 30}, pf);
    // The range runs two pixels past the frame on both sides, so painting outside the bounds would
    // be noticed.
    ExpectRow(*bmp, 20, 4, 56,
              {{6, kRed}, {7, kGreen}, {8, kGreen}, {9, kBlue}, {51, kBlue}, {52, kGreen}, {53, kGreen}, {54, kRed}});
    // Column 20 is used for the horizontal bands: the top outer border lies at 10 - 4 = 6 and the
    // bottom one at 30 + 4 = 34.
    EXPECT_EQ(Rgb(PixelAt(*bmp, 20, 6)), kRed);
    EXPECT_EQ(Rgb(PixelAt(*bmp, 20, 34)), kRed);
    EXPECT_EQ(Rgb(PixelAt(*bmp, 20, 8)), kGreen);
    EXPECT_EQ(Rgb(PixelAt(*bmp, 20, 20)), Rgb(Background(20, 20)));  // the content is not painted
    // PixelAt reports 255 for any 24-bit pixel, so alpha is worth checking only here. The
    // background has 6 + 20 * 2 = 46 at this spot, so 255 must come from the ring.
    if (pf == pf32bit) {
      EXPECT_EQ(PixelAt(*bmp, 6, 20).a, 255);
    }
  }
}

TEST(RectFrame, GapsTakeTheirColors) {
  TKytGradientRectFrame f;
  SetUpFrame(f);
  f.SetOuterBorderGap(1);
  f.SetInnerBorderGap(1);
  f.SetOuterBorderGapColor(0x00FFFF);  // yellow
  f.SetInnerBorderGapColor(0xFF00FF);  // magenta
  Fillers fl;
  fl.AssignTo(f);
  auto bmp = Canvas(pf24bit);
  f.Draw(bmp.get(), {10, 10, 50, 30}, pf24bit);
  const Px yellow{255, 255, 0, 255}, magenta{255, 0, 255, 255};
  // The six pixels left of the contents are, from outside in, outer border, its gap, two of space,
  // the inner gap and the inner border, so the frame starts at 4.
  ExpectRow(*bmp, 20, 2, 58,
            {{4, kRed}, {5, yellow}, {6, kGreen}, {7, kGreen}, {8, magenta}, {9, kBlue},
             {51, kBlue}, {52, magenta}, {53, kGreen}, {54, kGreen}, {55, yellow}, {56, kRed}});
}

TEST(RectFrame, MissingSidesAndHiddenParts) {
  TKytGradientRectFrame f;
  SetUpFrame(f);
  Fillers fl;
  fl.AssignTo(f);
  f.SetOuterBorderSides(KytAllFrameSides - TKytFrameSides{fsTop});
  auto bmp = Canvas(pf24bit);
  f.Draw(bmp.get(), {10, 10, 50, 30}, pf24bit);
  // Row 6 is where the top band would be. The side bands still reach up to it, so red remains at
  // both ends only.
  ExpectRow(*bmp, 6, 4, 56, {{6, kRed}, {54, kRed}});  // no outer border between the side bands
  EXPECT_EQ(Rgb(PixelAt(*bmp, 20, 34)), kRed);

  TKytGradientRectFrame g;
  SetUpFrame(g);
  fl.AssignTo(g);
  // Only the inner border may be drawn, and it loses its filler next, so the whole row has to stay
  // background.
  g.SetVisibleParts(TKytGradientSimpleFramePartKinds{sfpInnerBorder});
  g.InnerBorder()->SetFiller(nullptr);  // a ring without filler is skipped
  auto bmp2 = Canvas(pf24bit);
  g.Draw(bmp2.get(), {10, 10, 50, 30}, pf24bit);
  ExpectRow(*bmp2, 20, 0, 63, {});
  // An outer border of width 0 is not drawn even when visible.
  TKytGradientRectFrame h;
  fl.AssignTo(h);
  // SetUpFrame is left out so that the outer border keeps its width of 0; the inner border is
  // drawn as usual at 9 and 51.
  h.InnerBorder()->SetWidth(1);
  h.SetVisibleParts(TKytGradientSimpleFramePartKinds{sfpOuterBorder, sfpInnerBorder});
  auto bmp3 = Canvas(pf24bit);
  h.Draw(bmp3.get(), {10, 10, 50, 30}, pf24bit);
  ExpectRow(*bmp3, 20, 0, 63, {{9, kBlue}, {51, kBlue}});
}

TEST(RectFrame, CutsThatRoundBelowOnePixelGiveSquareCorners) {
  struct Case {
    Integer percent;
    bool cornerFull;
  } cases[] = {{5, true}, {10, false}};
  for (const auto& k : cases) {
    TKytGradientRectFrame f;
    f.OuterBorder()->SetWidth(1);
    // The percentage applies to the ring's extent of 10 - 1 = 9: 5 % is 0.45 and rounds to 0,
    // leaving the corner square, while 10 % is 0.9 and rounds to 1, taking the corner pixel away.
    f.OuterBorder()->SetCuts(k.percent, k.percent, 0, 0, vtPercent);
    f.OuterBorder()->SetOuterCutType(KytCornerCut(ctLine, ctLine, ctLine, ctLine));
    f.InnerBorder()->SetCuts(0, 0, 0, 0, vtAbsolute);
    Fillers fl;
    fl.AssignTo(f);
    auto bmp = Canvas(pf24bit, 16, 16);
    f.Draw(bmp.get(), {2, 2, 9, 9}, pf24bit);  // the outer ring's outside is 9 pixels wide
    ASSERT_EQ(f.OuterBorderRect(), (TRect{1, 1, 10, 10}));
    EXPECT_EQ(Rgb(PixelAt(*bmp, 1, 1)) == kRed, k.cornerFull) << k.percent << " %";
    // The middle of the top edge is red in both cases, so a missing corner can't be mistaken for a
    // ring that was never drawn.
    EXPECT_EQ(Rgb(PixelAt(*bmp, 5, 1)), kRed);
  }
}

TEST(CircleFrame, CentresRadiiAndRings) {
  TKytGradientCircleFrame f;
  f.InnerBorder()->SetWidth(2);
  f.OuterBorder()->SetWidth(2);
  f.SetSpaceWidth(3);
  Fillers fl;
  fl.AssignTo(f);
  f.SetContentsRect({10, 10, 30, 30});
  EXPECT_EQ(f.ContentsCenter(), (TPoint{20, 20}));
  EXPECT_EQ(f.ContentsRadius(), 10);
  EXPECT_EQ(f.InnerBorderRect(), (TRect{8, 8, 32, 32}));
  // As in the rectangular frame, only one pixel of the outer border counts here: 10 - 2 - 3 - 1 =
  // 4.
  EXPECT_EQ(f.OuterBorderRect(), (TRect{4, 4, 36, 36}));
  // The inner border reports its outer circle, 10 + 2 = 12.
  EXPECT_EQ(f.InnerBorder()->Radius(), 12);
  // The outer border reports its inner circle, 12 + 3 = 15, so its two pixels are 16 and 17 from
  // the centre.
  EXPECT_EQ(f.OuterBorder()->Radius(), 15);
  EXPECT_EQ(f.InnerSpace()->Center(), (TPoint{20, 20}));
  auto bmp = Canvas(pf24bit, 48, 48);
  f.Draw(bmp.get(), {10, 10, 30, 30}, pf24bit);
  // Along the row through the centre, right of it: content up to 9 from the
  // centre, inner border 11..12, inner space 13..14, outer border 16..17.
  EXPECT_EQ(Rgb(PixelAt(*bmp, 20 + 9, 20)), Rgb(Background(29, 20)));
  EXPECT_EQ(Rgb(PixelAt(*bmp, 20 + 11, 20)), kBlue);
  EXPECT_EQ(Rgb(PixelAt(*bmp, 20 + 14, 20)), kGreen);
  EXPECT_EQ(Rgb(PixelAt(*bmp, 20 + 16, 20)), kRed);
  EXPECT_EQ(Rgb(PixelAt(*bmp, 20 + 17, 20)), kRed);
  EXPECT_EQ(Rgb(PixelAt(*bmp, 20, 20)), Rgb(Background(20, 20)));
}

TEST(CircleFrame, ZeroWidthRingLeavesOnlyTheHalfCoveredFringe) {
  TKytGradientCircleFrame f;  // widths 0: the outer border's circles coincide
  f.SetVisibleParts(TKytGradientSimpleFramePartKinds{sfpOuterBorder});
  Fillers fl;
  fl.AssignTo(f);
  auto bmp = Canvas(pf24bit, 48, 48);
  f.Draw(bmp.get(), {10, 10, 30, 30}, pf24bit);
  int painted = 0;
  for (Integer y = 0; y < 48; ++y)
    for (Integer x = 0; x < 48; ++x) {
      const Px was = Background(x, y), now = PixelAt(*bmp, x, y);
      // Pixels that kept their color are not counted; alpha plays no part in a 24-bit bitmap.
      if (now.r == was.r && now.g == was.g && now.b == was.b) continue;
      ++painted;
      // Blended toward red by at most half (dist <= 128).
      EXPECT_LE(now.r, KytCalcProportion(was.r, 255, 255, 128)) << x << "," << y;
      // Full red would mean a completely covered pixel, which a ring without width can't have.
      EXPECT_NE(Rgb(now), kRed);
    }
  // Without this the test would also pass if nothing were drawn, as the checks in the loop run
  // only for changed pixels.
  EXPECT_GT(painted, 20);
}

// Both routes have to give the same pixels as drawing straight to a bitmap.
TEST(Frames, DrawOntoADeviceContextAndACanvas) {
  for (bool viaCanvas : {false, true}) {
    TKytGradientRectFrame f;
    SetUpFrame(f);
    Fillers fl;
    fl.AssignTo(f);
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(64, 44);
    FillBackground(target);
    if (viaCanvas) {
      f.Draw(target.Canvas(), TRect{10, 10, 50, 30}, pf24bit);
    } else {
      HDC dc = CreateCompatibleDC(nullptr);
      // A memory context draws into whichever bitmap is selected, so the target goes in before
      // Draw.
      HGDIOBJ old = SelectObject(dc, target.Handle());
      f.Draw(dc, TRect{10, 10, 50, 30}, pf24bit);
      // The former object goes back before the context is deleted, so the target is no longer
      // selected when its pixels are read.
      SelectObject(dc, old);
      DeleteDC(dc);
    }
    ExpectRow(target, 20, 0, 63,
              {{6, kRed}, {7, kGreen}, {8, kGreen}, {9, kBlue}, {51, kBlue}, {52, kGreen}, {53, kGreen}, {54, kRed}});
    EXPECT_EQ(Rgb(PixelAt(target, 30, 20)), Rgb(Background(30, 20)));
  }
}

}  // namespace
}  // namespace kyt
