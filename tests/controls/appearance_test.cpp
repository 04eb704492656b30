#include <gtest/gtest.h>

#include "controls/fill_objects.h"
#include "platform/rtl/exceptions.h"

namespace kyt::test {
namespace {

struct TCounter {
  int Changes = 0;
  TNotifyEvent Event() {
    return [this](TObject*) { ++Changes; };
  }
};

TEST(Appearance, FillObjectAssignCopiesTheFillButNotItsPlacement) {
  TKytFillObject src(nullptr);
  src.SetFillStyle(sfBitmap);
  src.SetTileMode(tmNone);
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
  TCounter c;
  dst.SetOnChange(c.Event());
  dst.Assign(&src);
  EXPECT_EQ(c.Changes, 1);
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

TEST(Appearance, PlacementNotifiesOnlyForASingleUntiledBitmap) {
  TKytFillObject f(nullptr);
  TCounter c;
  f.SetOnChange(c.Event());
  f.SetAlignment(agBottomRight);
  f.SetOffsetX(4);
  f.SetAlphaLevel(10);
  EXPECT_EQ(c.Changes, 0);
  EXPECT_EQ(f.OffsetX(), 4);
  f.SetFillStyle(sfBitmapList);
  f.SetTileMode(tmNone);
  EXPECT_EQ(c.Changes, 2);
  f.SetAlignment(agCenter);
  f.SetOffsetY(9);
  EXPECT_EQ(c.Changes, 4);
  // Sub-objects report through the fill.
  f.Brush()->SetColor(clBlue);
  f.Gradient()->SetColor(clRed);
  EXPECT_EQ(c.Changes, 6);
}

TEST(Appearance, ShapeFillAssignTakesTheShapePartWithOneChange) {
  TKytShapeFill src(nullptr);
  src.SetFillStyle(sfGradient);
  src.SetTileMode(tmStretch);
  src.Gradient()->SetStyle(gstElliptic);
  TKytFillObject dst(nullptr);
  dst.SetOffsetX(5);
  TCounter c;
  dst.SetOnChange(c.Event());
  dst.Assign(&src);
  EXPECT_EQ(c.Changes, 1);
  EXPECT_EQ(dst.Style(), sfGradient);
  EXPECT_EQ(dst.TileMode(), tmStretch);
  EXPECT_EQ(dst.Gradient()->Style(), gstElliptic);
  EXPECT_EQ(dst.OffsetX(), 5);
  EXPECT_EQ(dst.GetSetStr(), u"{Gradient}");
  EXPECT_FALSE(dst.Empty());
  EXPECT_TRUE(dst.SizeDependent());
}

TEST(Appearance, AlphaObjectAssignAndSummary) {
  TComponentPtr<TImageList> images = MakeComponent<TImageList>();
  TImageList& list = *images;
  list.SetSize(2, 2);
  TBitmap img(2, 2, pf24bit);
  list.Add(&img);
  TKytAlphaObject src(nullptr);
  src.FillObject()->SetFillStyle(sfBrush);
  src.SetStrength(0.25f);
  src.SetTransparent(true);
  src.SetImageList(&list);
  src.SetListIndex(3);
  EXPECT_FALSE(src.FillObject()->ListBitmap()->Empty());
  EXPECT_TRUE(src.HasNonDefaultStrength());

  TKytAlphaObject dst(nullptr);
  EXPECT_FALSE(dst.HasNonDefaultStrength());
  EXPECT_EQ(dst.GetSetStr(), u"{Disabled}");
  TCounter c;
  dst.SetOnChange(c.Event());
  dst.Assign(&src);
  EXPECT_GE(c.Changes, 1);
  EXPECT_EQ(dst.FillObject()->Style(), sfBrush);
  EXPECT_FLOAT_EQ(dst.Strength(), 0.25f);
  EXPECT_TRUE(dst.Transparent());
  EXPECT_EQ(dst.ImageList(), &list);
  EXPECT_EQ(dst.ListIndex(), 3);
  EXPECT_EQ(dst.GetSetStr(), u"{Enabled (brush), strength: 0.250}");
  dst.FillObject()->SetFillStyle(sfBitmapList);
  EXPECT_EQ(dst.GetSetStr(), u"{Enabled (bmp), strength: 0.250}");
  dst.FillObject()->SetFillStyle(sfPng);
  EXPECT_EQ(dst.GetSetStr(), u"{Enabled (), strength: 0.250}");

  // An index beyond the list clears the list bitmap.
  src.SetImageIndex(5);
  EXPECT_TRUE(src.FillObject()->ListBitmap()->Empty());
}

TEST(Appearance, EffectObjectFlagsBufferAndAssign) {
  TKytBitmapEffectObject fx(nullptr);
  EXPECT_EQ(fx.GetSetStr(), u"{Disabled}");
  TCounter c;
  fx.SetOnChange(c.Event());
  fx.SetBuffered(true);
  ASSERT_NE(fx.BufferBitmap(), nullptr);
  fx.SetBufferValid(true);
  fx.SetGrayScale(true);
  EXPECT_FALSE(fx.BufferValid());
  fx.SetBufferValid(true);
  // A change deep in the alpha object makes the buffer stale too.
  fx.AlphaBlend()->FillObject()->SetFillStyle(sfGradient);
  EXPECT_FALSE(fx.BufferValid());
  fx.SetGrayScale(true);  // unchanged: no notification
  EXPECT_EQ(c.Changes, 3);
  fx.SetFlipVertical(true);
  fx.SetInvert(true);
  fx.SetBrightness(-20);
  EXPECT_EQ(fx.GetSetStr(), u"{alpha,FV,GS,INV,B}");

  TKytBitmapEffectObject dst(nullptr);
  dst.Assign(&fx);
  EXPECT_TRUE(dst.FlipVertical());
  EXPECT_FALSE(dst.FlipHorizontal());
  EXPECT_TRUE(dst.GrayScale());
  EXPECT_TRUE(dst.Invert());
  EXPECT_TRUE(dst.Buffered());
  EXPECT_NE(dst.BufferBitmap(), nullptr);
  EXPECT_EQ(dst.Brightness(), -20);
  EXPECT_EQ(dst.AlphaBlend()->FillObject()->Style(), sfGradient);
  EXPECT_EQ(dst.GetSetStr(), fx.GetSetStr());
  fx.SetBuffered(false);
  EXPECT_EQ(fx.BufferBitmap(), nullptr);
}

}  // namespace
}  // namespace kyt::test
