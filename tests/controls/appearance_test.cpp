/*
 * Exercises the objects that describe how a control is filled, blended and altered, checking what
 * they store, copy, summarize and report. The tests build objects on the stack, set them up
 * directly or through the fixture's prepare methods, and read the state back. Changes travel
 * upwards, from brush or gradient to fill, from fill to alpha object and on to the effect object,
 * and the shared counter sees them at the level where its handler is attached. Calls made before
 * that are not counted.
 */
#include <gtest/gtest.h>

#include "controls/fill_objects.h"
#include "platform/rtl/exceptions.h"

namespace kyt::test {
namespace {

// The handler captures this, so the counter must stay where it is and outlive the object that
// calls it.
struct TCounter {
  int Changes = 0;
  TNotifyEvent Event() {
    return [this](TObject*) { ++Changes; };
  }
};

// Appearance objects and a counter of the changes one of them reports; an
// image list of one 2 x 2 image for the alpha objects.
class Appearance : public ::testing::Test {
 protected:
  void SetUp() override {
    FImages->SetSize(2, 2);
    TBitmap img(2, 2, pf24bit);
    FImages->Add(&img);
  }
  // An alpha object with every property off its default.
  void PrepareAlpha(TKytAlphaObject& aAlpha) {
    aAlpha.FillObject()->SetFillStyle(sfBrush);
    aAlpha.SetStrength(0.25f);
    aAlpha.SetTransparent(true);
    aAlpha.SetImageList(FImages.get());
    // One image is in the list, yet index 3 leaves the list bitmap filled: the picture follows the
    // image index, not this one.
    aAlpha.SetListIndex(3);
  }
  // An effect object, counted, buffered, gray, flipped, inverted and
  // darkened, with a gradient alpha fill.
  void PrepareEffects(TKytBitmapEffectObject& aEffects) {
    aEffects.SetOnChange(FCounter.Event());
    aEffects.SetBuffered(true);
    aEffects.SetGrayScale(true);
    aEffects.AlphaBlend()->FillObject()->SetFillStyle(sfGradient);
    aEffects.SetFlipVertical(true);
    aEffects.SetInvert(true);
    aEffects.SetBrightness(-20);
  }

  TComponentPtr<TImageList> FImages = MakeComponent<TImageList>();
  TCounter FCounter;
};

TEST_F(Appearance, FillObjectAssignCopiesTheFillButNotItsPlacement) {
  TKytFillObject src(nullptr);
  src.SetFillStyle(sfBitmap);
  src.SetTileMode(tmNone);
  // These placement values all differ from the defaults checked below, so a copy of them would
  // show.
  src.SetAlignment(agCenter);
  src.SetOffsetX(7);
  src.SetOffsetY(-3);
  src.SetAlphaLevel(40);
  src.SetOptions({foQuickDraw});
  src.Brush()->SetColor(clRed);
  src.Gradient()->SetEndColor(clLime);
  TBitmap pic(3, 2, pf24bit);
  src.SetBitmap(&pic);

  TKytFillObject dst(nullptr);
  EXPECT_EQ(dst.Style(), sfNone);
  dst.SetOnChange(FCounter.Event());
  dst.Assign(&src);
  // Style, tile mode, options, brush, gradient and bitmap all change, yet Assign reports them as
  // one.
  EXPECT_EQ(FCounter.Changes, 1);
  EXPECT_EQ(dst.Style(), sfBitmap);
  EXPECT_EQ(dst.TileMode(), tmNone);
  EXPECT_EQ(dst.Options(), TKytFillOptions{foQuickDraw});
  EXPECT_EQ(dst.Brush()->Color(), clRed);
  EXPECT_EQ(dst.Gradient()->EndColor(), clLime);
  EXPECT_EQ(dst.Bitmap()->Width(), 3);
  // Alignment, offsets and alpha level are not part of the copy.
  EXPECT_EQ(dst.Alignment(), agTopLeft);
  EXPECT_EQ(dst.OffsetX(), 0);
  EXPECT_EQ(dst.OffsetY(), 0);
  EXPECT_EQ(dst.AlphaLevel(), 255);

  TKytObject other(nullptr);
  EXPECT_THROW(dst.Assign(&other), EConvertError);
}

TEST_F(Appearance, PlacementNotifiesOnlyForASingleUntiledBitmap) {
  TKytFillObject f(nullptr);
  f.SetOnChange(FCounter.Event());
  f.SetAlignment(agBottomRight);
  f.SetOffsetX(4);
  f.SetAlphaLevel(10);
  // With no bitmap style chosen the placement has no visible effect; the setters store it without
  // a report.
  EXPECT_EQ(FCounter.Changes, 0);
  EXPECT_EQ(f.OffsetX(), 4);
  f.SetFillStyle(sfBitmapList);
  f.SetTileMode(tmNone);
  // The style and the tile mode each count once. From here on alignment and offset matter, so the
  // next two setters bring the total to 4.
  EXPECT_EQ(FCounter.Changes, 2);
  f.SetAlignment(agCenter);
  f.SetOffsetY(9);
  EXPECT_EQ(FCounter.Changes, 4);
  // Sub-objects report through the fill.
  f.Brush()->SetColor(clBlue);
  f.Gradient()->SetColor(clRed);
  // Brush and gradient report even though the current style draws a bitmap: 4 + 2 = 6.
  EXPECT_EQ(FCounter.Changes, 6);
}

TEST_F(Appearance, ShapeFillAssignTakesTheShapePartWithOneChange) {
  TKytShapeFill src(nullptr);
  src.SetFillStyle(sfGradient);
  src.SetTileMode(tmStretch);
  src.Gradient()->SetStyle(gstElliptic);
  TKytFillObject dst(nullptr);
  dst.SetOffsetX(5);
  dst.SetOnChange(FCounter.Event());
  dst.Assign(&src);
  EXPECT_EQ(FCounter.Changes, 1);
  EXPECT_EQ(dst.Style(), sfGradient);
  EXPECT_EQ(dst.TileMode(), tmStretch);
  EXPECT_EQ(dst.Gradient()->Style(), gstElliptic);
  EXPECT_EQ(dst.OffsetX(), 5);
  EXPECT_EQ(dst.GetSetStr(), u"{Gradient}");
  EXPECT_FALSE(dst.Empty());
  EXPECT_TRUE(dst.SizeDependent());
}

TEST_F(Appearance, AlphaObjectAssignCopiesEveryProperty) {
  TKytAlphaObject src(nullptr);
  PrepareAlpha(src);
  EXPECT_FALSE(src.FillObject()->ListBitmap()->Empty());
  EXPECT_TRUE(src.HasNonDefaultStrength());
  TKytAlphaObject dst(nullptr);
  EXPECT_FALSE(dst.HasNonDefaultStrength());
  dst.SetOnChange(FCounter.Event());
  dst.Assign(&src);
  EXPECT_GE(FCounter.Changes, 1);
  EXPECT_EQ(dst.FillObject()->Style(), sfBrush);
  EXPECT_FLOAT_EQ(dst.Strength(), 0.25f);
  EXPECT_TRUE(dst.Transparent());
  EXPECT_EQ(dst.ImageList(), FImages.get());
  EXPECT_EQ(dst.ListIndex(), 3);
  EXPECT_EQ(dst.GetSetStr(), src.GetSetStr());
}

TEST_F(Appearance, AlphaObjectSummaryNamesItsFillAndStrength) {
  TKytAlphaObject alpha(nullptr);
  EXPECT_EQ(alpha.GetSetStr(), u"{Disabled}");
  PrepareAlpha(alpha);
  EXPECT_EQ(alpha.GetSetStr(), u"{Enabled (brush), strength: 0.250}");
  alpha.FillObject()->SetFillStyle(sfBitmapList);
  EXPECT_EQ(alpha.GetSetStr(), u"{Enabled (bmp), strength: 0.250}");
  alpha.FillObject()->SetFillStyle(sfPng);
  EXPECT_EQ(alpha.GetSetStr(), u"{Enabled (), strength: 0.250}");
}

TEST_F(Appearance, AlphaObjectIndexBeyondTheListClearsTheListBitmap) {
  TKytAlphaObject alpha(nullptr);
  PrepareAlpha(alpha);
  EXPECT_FALSE(alpha.FillObject()->ListBitmap()->Empty());
  // The only valid index is 0; 5 has to empty the picture instead of leaving the previous one in
  // place.
  alpha.SetImageIndex(5);
  EXPECT_TRUE(alpha.FillObject()->ListBitmap()->Empty());
}

TEST_F(Appearance, EffectObjectChangesMakeItsBufferStale) {
  TKytBitmapEffectObject fx(nullptr);
  fx.SetOnChange(FCounter.Event());
  fx.SetBuffered(true);
  ASSERT_NE(fx.BufferBitmap(), nullptr);
  fx.SetBufferValid(true);
  fx.SetGrayScale(true);
  EXPECT_FALSE(fx.BufferValid());
  // Set back to valid, or the check after the nested change would pass on the earlier invalidation
  // alone.
  fx.SetBufferValid(true);
  // A change deep in the alpha object makes the buffer stale too.
  fx.AlphaBlend()->FillObject()->SetFillStyle(sfGradient);
  EXPECT_FALSE(fx.BufferValid());
  fx.SetGrayScale(true);  // unchanged: no notification
  // Buffering, gray scale and the nested fill style make three; marking the buffer valid adds
  // nothing.
  EXPECT_EQ(FCounter.Changes, 3);
  fx.SetBuffered(false);
  EXPECT_EQ(fx.BufferBitmap(), nullptr);
}

TEST_F(Appearance, EffectObjectSummaryListsItsEffects) {
  TKytBitmapEffectObject fx(nullptr);
  EXPECT_EQ(fx.GetSetStr(), u"{Disabled}");
  PrepareEffects(fx);
  // The order is fixed by the summary, not by the calls: gray scale is set before the alpha fill
  // and the flip but listed after both. Buffering is not listed.
  EXPECT_EQ(fx.GetSetStr(), u"{alpha,FV,GS,INV,B}");
}

TEST_F(Appearance, EffectObjectAssignCopiesEffectsAndBuffering) {
  TKytBitmapEffectObject fx(nullptr);
  PrepareEffects(fx);
  TKytBitmapEffectObject dst(nullptr);
  dst.Assign(&fx);
  EXPECT_TRUE(dst.FlipVertical());
  // Never set in the source, so a mix-up of the two flips would show.
  EXPECT_FALSE(dst.FlipHorizontal());
  EXPECT_TRUE(dst.GrayScale());
  EXPECT_TRUE(dst.Invert());
  EXPECT_TRUE(dst.Buffered());
  EXPECT_NE(dst.BufferBitmap(), nullptr);
  EXPECT_EQ(dst.Brightness(), -20);
  EXPECT_EQ(dst.AlphaBlend()->FillObject()->Style(), sfGradient);
  EXPECT_EQ(dst.GetSetStr(), fx.GetSetStr());
}

}  // namespace
}  // namespace kyt::test
