// The skin: its slot map, two-phase loading from a resource or a file, the
// decoded-resource cache; color maps and the style registry.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/bitmap.h"
#include "platform/ribbon/ribbon_styles.h"
#include "platform/rtl/files.h"

namespace kyt {
namespace {

TEST(RibbonSlotMap, FixedSlotsAndTabRows) {
  struct {
    TRibbonSlotId Id;
    TRect Rect;
  } fixed[] = {
      {rsLargeHover, {151, 207, 201, 273}},
      {rsLargePressed, {101, 273, 151, 339}},
      {rsLargeSelected, {151, 273, 201, 339}},
      {rsLargeHoverSelected, {101, 339, 151, 405}},
      {rsSmallHover, {99, 22, 199, 44}},
      {rsSmallPressed, {99, 44, 199, 66}},
      {rsSmallSelected, {99, 66, 199, 88}},
      {rsSmallHoverSelected, {99, 88, 199, 110}},
      {rsTabSelected, {275, 344, 375, 367}},
      {rsTabNormal, {275, 294, 375, 317}},
      {rsTabHover, {275, 319, 375, 341}},
      {rsGroupBackground, {225, 504, 245, 590}},
      {rsGroupBackgroundHover, {204, 504, 224, 590}},
      {rsPage, {181, 497, 201, 588}},
      {rsGroupCaption, {227, 573, 243, 585}},
      {rsGroupCaptionHover, {206, 573, 222, 584}},
  };
  for (const auto& f : fixed) {
    SCOPED_TRACE(RibbonSlot(f.Id).Name);
    EXPECT_EQ(RibbonSlot(f.Id).Rect, f.Rect);
  }
  // Tabs are stretched in three strips of 6 pixels, the middle stretched.
  EXPECT_EQ(RibbonSlot(rsTabSelected).Stretch, ssStrips);
  EXPECT_EQ(RibbonSlot(rsTabSelected).Margin, 6);
  // Every slot lies in the bitmap; our own slots overlap none of the fixed
  // ones nor each other (the caption slots lie inside the group slots).
  for (int a = 0; a < TRibbonSlotCount; ++a) {
    const TRect& ra = RibbonSlot(TRibbonSlotId(a)).Rect;
    EXPECT_TRUE(ra.Left >= 0 && ra.Top >= 0 && ra.Right <= kRibbonSkinWidth && ra.Bottom <= kRibbonSkinHeight);
    for (int b = a + 1; b < TRibbonSlotCount; ++b) {
      const TRect& rb = RibbonSlot(TRibbonSlotId(b)).Rect;
      const bool overlap = ra.Left < rb.Right && rb.Left < ra.Right && ra.Top < rb.Bottom && rb.Top < ra.Bottom;
      const bool captionInGroup =
          (a == rsGroupBackground && b == rsGroupCaption) || (a == rsGroupBackgroundHover && b == rsGroupCaptionHover);
      EXPECT_EQ(overlap, captionInGroup) << RibbonSlot(TRibbonSlotId(a)).Name << " / "
                                         << RibbonSlot(TRibbonSlotId(b)).Name;
    }
  }
}

// A subclass whose LoadSkin runs at creation (the second phase) and whose
// load type and name are its own.
class TCountingSkin : public TCustomRibbonSkin {
 public:
  TKytString GetLoadTypeValue() override { return Name; }
  void LoadSkin() override {
    ++Loads;
    TCustomRibbonSkin::LoadSkin();
  }
  TKytString Name = u"RIBBON_OBSIDIAN";
  int Loads = 0;
};

TEST(RibbonSkin, SubclassLoadSkinRunsInTheSecondPhaseAndReadsTheResource) {
  auto skin = TCustomRibbonSkin::Create<TCountingSkin>();
  EXPECT_EQ(skin->Loads, 1);
  const TBitmap* obsidian = RibbonSkinResourceBitmap(u"RIBBON_OBSIDIAN");
  ASSERT_NE(obsidian, nullptr);
  EXPECT_EQ(skin->Bitmap()->Width(), 440);
  EXPECT_EQ(skin->Bitmap()->Height(), 600);
  EXPECT_EQ(skin->Bitmap()->PixelFormat(), pf32bit);
  EXPECT_EQ(skin->Bitmap()->AlphaFormat(), afPremultiplied);
  EXPECT_EQ(skin->Bitmap()->Surface().Bits, obsidian->Surface().Bits);
  // Decoded once: the same bitmap every time.
  EXPECT_EQ(RibbonSkinResourceBitmap(u"ribbon_obsidian"), obsidian);
  skin->Name = u"RIBBON_LUNA";
  skin->LoadSkin();
  EXPECT_EQ(skin->Bitmap()->Surface().Bits, RibbonSkinResourceBitmap(u"RIBBON_LUNA")->Surface().Bits);
  skin->Name = u"NO_SUCH_SKIN";
  EXPECT_THROW(skin->LoadSkin(), EResNotFound);
}

TEST(RibbonSkin, StockSkinsDifferAndFillTheirSlots) {
  const TBitmap* luna = RibbonSkinResourceBitmap(u"RIBBON_LUNA");
  const TBitmap* silver = RibbonSkinResourceBitmap(u"RIBBON_SILVER");
  const TBitmap* obsidian = RibbonSkinResourceBitmap(u"RIBBON_OBSIDIAN");
  ASSERT_TRUE(luna && silver && obsidian);
  for (int id = 0; id < TRibbonSlotCount; ++id) {
    if (id == rsTabNormal) continue;  // a normal tab is transparent
    const TRect& r = RibbonSlot(TRibbonSlotId(id)).Rect;
    Integer opaque = 0;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) opaque += luna->Surface().GetAlpha(x, y) > 0;
    // Glyphs (arrow, launcher) cover less of their slot than the faces.
    const bool glyph = id == rsArrowDown || id == rsDialogLauncher;
    EXPECT_GT(opaque, glyph ? 12 : r.Width() * r.Height() / 4) << RibbonSlot(TRibbonSlotId(id)).Name;
  }
  // The header of the blue look is blue, of the black look dark.
  const COLORREF blue = luna->Surface().GetColor(10, 13), black = obsidian->Surface().GetColor(10, 13);
  EXPECT_GT(GetBValue(blue), GetRValue(blue) + 20);
  EXPECT_LT(GetRValue(black) + GetGValue(black) + GetBValue(black), 3 * 110);
  EXPECT_NE(silver->Surface().GetColor(10, 13), blue);
}

// A subclass that draws over its stock image as the pack's skin does: each
// drawing reads the pixels under it (and so shows a stale or missing stock
// pixel) and inverts them, in two areas that overlap.
class TOverdrawSkin : public TCustomRibbonSkin {
 public:
  static constexpr TRect kFirst{95, 18, 205, 50}, kSecond{200, 40, 260, 120};
  TKytString GetLoadTypeValue() override { return Name; }
  void LoadSkin() override {
    TCustomRibbonSkin::LoadSkin();
    if (Draw) {
      Invert(*DrawingBitmap(kFirst), kFirst);
      Invert(*DrawingBitmap(kSecond), kSecond);
    }
  }
  static void Invert(TBitmap& aBitmap, const TRect& aRect) {
    for (Integer y = aRect.Top; y < aRect.Bottom; ++y)
      for (Integer x = aRect.Left; x < aRect.Right; ++x) {
        Byte* p = aBitmap.Surface().Row(y) + x * 4;
        for (int k = 0; k < 4; ++k) p[k] = static_cast<Byte>(255 - p[k]);
      }
  }
  TKytString Name = u"RIBBON_LUNA";
  bool Draw = true;
};

TEST(RibbonSkin, DrawingsOverTheStockImageShowAsIfTheStockWereCopiedFirst) {
  auto skin = TCustomRibbonSkin::Create<TOverdrawSkin>();
  // Switched to another stock image and back, with writes in between, so
  // that the skin's own bitmap holds none of the stock pixels drawn over.
  skin->Name = u"RIBBON_OBSIDIAN";
  skin->LoadSkin();
  TOverdrawSkin::Invert(*skin->Bitmap(), {0, 0, 440, 600});
  skin->Name = u"RIBBON_LUNA";
  skin->LoadSkin();
  TBitmap expected;
  expected.Assign(*RibbonSkinResourceBitmap(u"RIBBON_LUNA"));
  TOverdrawSkin::Invert(expected, TOverdrawSkin::kFirst);
  TOverdrawSkin::Invert(expected, TOverdrawSkin::kSecond);
  // Each slot read on its own (inside a drawing, outside, or across the
  // edge of one) shows what the whole bitmap shows, before it is completed.
  for (int id = 0; id < TRibbonSlotCount; ++id) {
    const TRect& r = RibbonSlot(TRibbonSlotId(id)).Rect;
    const TBitmap& pixels = skin->SlotPixels(r);
    for (Integer y = r.Top; y < r.Bottom; ++y)
      ASSERT_EQ(std::memcmp(pixels.Surface().Row(y) + r.Left * 4, expected.Surface().Row(y) + r.Left * 4,
                            static_cast<size_t>(r.Width()) * 4),
                0)
          << RibbonSlot(TRibbonSlotId(id)).Name << " row " << y;
  }
  EXPECT_EQ(skin->Bitmap()->Surface().Bits, expected.Surface().Bits);
  // Written through the whole bitmap: the next reads see the writes, and
  // the next load puts the stock image back.
  skin->Bitmap()->Surface().SetColor(100, 30, 0x123456, 255);
  EXPECT_EQ(skin->SlotPixels(RibbonSlot(rsSmallHover).Rect).Surface().GetColor(100, 30), 0x123456u);
  skin->Draw = false;
  skin->LoadSkin();
  EXPECT_EQ(skin->SlotPixels(RibbonSlot(rsSmallHover).Rect).Surface().GetColor(100, 30),
            RibbonSkinResourceBitmap(u"RIBBON_LUNA")->Surface().GetColor(100, 30));
  EXPECT_EQ(skin->Bitmap()->Surface().Bits, RibbonSkinResourceBitmap(u"RIBBON_LUNA")->Surface().Bits);
}

class TFileSkin : public TCustomRibbonSkin {
 public:
  Integer GetLoadType() override { return 1; }
  TKytString GetLoadTypeValue() override { return RibbonApplicationDirectory() + u"ribbon_test_skin.bmp"; }
};

TEST(RibbonSkin, LoadTypeOneReadsABitmapFileBesideTheExecutable) {
  const TKytString path = RibbonApplicationDirectory() + u"ribbon_test_skin.bmp";
  TBitmap file(440, 600, pf32bit);
  file.Surface().SetColor(10, 20, 0x0000FF, 128);  // red, half transparent
  file.Surface().SetColor(11, 20, 0x00FF00, 255);
  file.SaveToFile(path);
  auto skin = TCustomRibbonSkin::Create<TFileSkin>();
  // Straight alpha in the file, premultiplied in the skin.
  EXPECT_EQ(skin->Bitmap()->Surface().GetColor(10, 20), 0x000080u);
  EXPECT_EQ(skin->Bitmap()->Surface().GetAlpha(10, 20), 128);
  EXPECT_EQ(skin->Bitmap()->Surface().GetColor(11, 20), 0x00FF00u);
  TBitmap small(10, 10, pf24bit);
  small.SaveToFile(path);
  EXPECT_THROW(skin->LoadSkin(), EInvalidGraphic);
  DeleteFile(path);
  EXPECT_ANY_THROW(skin->LoadSkin());
}

TEST(RibbonSkin, EncodedDataDecodesToTheSamePixelsAndBadDataIsRefused) {
  const TBitmap* luna = RibbonSkinResourceBitmap(u"RIBBON_LUNA");
  std::vector<Byte> data = EncodeRibbonSkin(*luna);
  TBitmap back;
  DecodeRibbonSkin(data, back);
  EXPECT_EQ(back.Surface().Bits, luna->Surface().Bits);
  data.resize(data.size() / 2);
  EXPECT_THROW(DecodeRibbonSkin(data, back), EInvalidGraphic);
  // A resource registered again under a name is decoded anew.
  RegisterResourceBytes(u"RIBBON_TEST", RT_RCDATA, EncodeRibbonSkin(*RibbonSkinResourceBitmap(u"RIBBON_SILVER")));
  EXPECT_EQ(RibbonSkinResourceBitmap(u"RIBBON_TEST")->Surface().Bits,
            RibbonSkinResourceBitmap(u"RIBBON_SILVER")->Surface().Bits);
  RegisterResourceBytes(u"RIBBON_TEST", RT_RCDATA, EncodeRibbonSkin(*luna));
  EXPECT_EQ(RibbonSkinResourceBitmap(u"RIBBON_TEST")->Surface().Bits, luna->Surface().Bits);
  // A resource that is no skin.
  RegisterResourceBytes(u"RIBBON_BAD", RT_RCDATA, {1, 2, 3});
  EXPECT_THROW(RibbonSkinResourceBitmap(u"RIBBON_BAD"), EInvalidGraphic);
}

TEST(RibbonStyles, RegistryFindsByNameWithoutCaseAndForgetsUnregistered) {
  RegisterStockRibbonStyles();
  TActionBarStyleEx* luna = FindActnBarStyle(u"ribbon - luna");
  ASSERT_NE(luna, nullptr);
  EXPECT_EQ(luna, DefaultRibbonStyle());
  EXPECT_EQ(luna->GetStyleName(), u"Ribbon - Luna");
  auto* silver = dynamic_cast<TRibbonStyleActionBars*>(FindActnBarStyle(u"Ribbon - Silver"));
  ASSERT_NE(silver, nullptr);
  // The style made its skin in its second phase, of its own skin class.
  EXPECT_EQ(silver->Skin()->GetLoadTypeValue(), u"RIBBON_SILVER");
  EXPECT_EQ(silver->Skin()->LoadCount(), 1);
  UnRegisterActnBarStyle(silver);
  EXPECT_EQ(FindActnBarStyle(u"Ribbon - Silver"), nullptr);
  RegisterActnBarStyle(silver);
  RegisterActnBarStyle(silver);  // once only
  EXPECT_EQ(std::count(ActnBarStyles().begin(), ActnBarStyles().end(), silver), 1);
}

TEST(RibbonColorMaps, BaseAndStockValues) {
  TCustomRibbonColorMap base;
  EXPECT_EQ(base.ActiveTabFontColor, 0);  // nothing before UpdateColors
  base.UpdateColors();
  EXPECT_EQ(base.CaptionFontColor, 0xAA6A3E);
  EXPECT_EQ(base.FontColor(), 0);
  EXPECT_EQ(base.ControlColor, clWindow);
  TRibbonObsidianColorMap black;
  black.UpdateColors();
  EXPECT_EQ(black.GroupFontColor, 0xFFFFFF);
  EXPECT_EQ(black.InactiveTabFontColor, 0xFFFFFF);
  EXPECT_EQ(black.QuickAccessToolbarMoreBorderColor, 0x433C37);
  TRibbonSilverColorMap silver;
  silver.UpdateColors();
  EXPECT_EQ(silver.GroupFontColor, 0x595453);
  EXPECT_EQ(silver.BevelMinimizedOuter, 0xEBE1DC);
}

}  // namespace
}  // namespace kyt
