// The classic gradient: color lists, multi-color steps, change rules,
// palette handles and the "ColorList" form property.
#include <gtest/gtest.h>

#include <string>

#include "fill/gradient.h"
#include "platform/gdi/gdiobj.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/published.h"

namespace kyt {
namespace {

TEST(ColorList, TwoEndsAndSegments) {
  TKytColorList l;
  KytGradientCreateColorList(clBlack, clWhite, 3, true, &l);
  EXPECT_EQ(l, (TKytColorList{0x000000, 0x808080, 0xFFFFFF}));
  KytGradientCreateColorList(clBlack, clWhite, 3, false, &l);  // appended without its first color
  EXPECT_EQ(l, (TKytColorList{0x000000, 0x808080, 0xFFFFFF, 0x808080, 0xFFFFFF}));
  KytGradientCreateColorList(0x0000FF, 0x00FF00, 2, true, &l);  // channels independently
  EXPECT_EQ(l, (TKytColorList{0x0000FF, 0x00FF00}));
  KytGradientCreateColorList(clWhite, clBlack, 0, true, &l);  // count 0: nothing, not even the clearing
  EXPECT_EQ(l.size(), 2u);
  KytGradientCreateColorList(clWhite, clBlack, 3, true, nullptr);
  // A count of 1: MulDiv by 0 answers -1, so each channel is one lower,
  // wrapping from 0 to 255.
  KytGradientCreateColorList(0x102000, clWhite, 1, true, &l);
  EXPECT_EQ(l, (TKytColorList{0x0F1FFF}));
  // System colors are resolved; clNone passes unchanged, its channels 255.
  KytGradientCreateColorList(clBtnFace, clNone, 2, true, &l);
  EXPECT_EQ(l, (TKytColorList{ColorToRGB(clBtnFace), 0xFFFFFF}));
}

TEST(ColorList, CopyList) {
  TKytColorList a{1, 2, 3}, b{9};
  KytCopyList(&a, &b);
  EXPECT_EQ(b, a);
  KytCopyList(nullptr, &b);
  EXPECT_EQ(b, a);
  KytCopyList(&b, &b);  // onto itself: kept, not emptied
  EXPECT_EQ(b, a);
}

TEST(Gradient, NewObject) {
  TKytGradient g(nullptr);
  ASSERT_EQ(g.ColorList().size(), 16u);
  EXPECT_EQ(g.ColorList()[0], 0xFF0000);
  EXPECT_EQ(g.ColorList()[1], 0xEE0000);
  EXPECT_EQ(g.ColorList()[15], 0x000000);
  EXPECT_EQ(g.Style(), gstVertical);
  EXPECT_TRUE(g.TwoColors());
  EXPECT_EQ(g.Palette(), nullptr);
  EXPECT_EQ(g.GetSetStr(), u"Vertical, Col: 16, 2 col mode");
  g.SetStyle(gstTopRightDiagonal);
  g.SetTwoColors(false);
  g.SetColorCount(300);
  EXPECT_EQ(g.GetSetStr(), u"TopRightDiagonal, Col: 300, mult. col mode");
  g.SetColorCount(1);  // raised to the type's least value
  EXPECT_EQ(g.ColorCount(), 2);
}

TEST(Gradient, ChangeNotifications) {
  TKytGradient g(nullptr);
  int changes = 0;
  g.SetOnChange([&](TObject*) { ++changes; });
  g.SetColor(clBlue);  // unchanged values: silent
  g.SetEndColor(clBlack);
  g.SetColorCount(16);
  g.SetStyle(gstVertical);
  g.SetPaletteRealize(false);
  g.SetTwoColors(true);
  EXPECT_EQ(changes, 0);
  g.SetEndColor(clWhite);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(g.ColorList()[15], 0xFFFFFF);  // rebuilt on the change
  g.SetColorCount(4);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(g.ColorList().size(), 4u);

  TKytGradient src(nullptr);
  src.SetColor(0x00FF00);
  src.SetEndColor(0x0000FF);
  src.SetColorCount(5);
  src.SetStyle(gstElliptic);
  src.SetTwoColors(false);
  src.Colors() = {0x111111, 0x222222};
  changes = 0;
  g.Assign(&src);
  EXPECT_EQ(changes, 1);  // one notification for the whole copy
  EXPECT_EQ(g.Color(), 0x00FF00);
  EXPECT_EQ(g.Style(), gstElliptic);
  EXPECT_FALSE(g.TwoColors());
  EXPECT_EQ(g.Colors(), src.Colors());
  EXPECT_EQ(g.ColorList().size(), 2u);  // 5 div 2 colors from the first to the second
  g.Assign(&g);
  EXPECT_EQ(changes, 1);
  TPersistent other;
  EXPECT_THROW(g.Assign(&other), EConvertError);
}

TEST(Gradient, MultiColorSegmentsAndSteps) {
  struct Case {
    TKytColorList colors;
    TKytColorList expected;
  } cases[] = {
      // 16 div 3 = 5 colors for the first segment, 4 more for the second.
      {{0x000000, 0x0000FF, 0x00FF00},
       {0x000000, 0x000040, 0x000080, 0x0000BF, 0x0000FF, 0x0040BF, 0x00807F, 0x00BF40, 0x00FF00}},
      // A step: clNone before C makes C follow at once.
      {{0x000000, 0x0000FF, clNone, 0x00FF00}, {0x000000, 0x000055, 0x0000AA, 0x0000FF, 0x00FF00}},
      // clNone as the second entry: the first segment is its two ends, clNone reading as white.
      {{0x000000, clNone, 0x0000FF}, {0x000000, 0xFFFFFF, 0xDBDBFF, 0xB6B6FF, 0x9292FF, 0x6D6DFF, 0x4949FF, 0x2424FF, 0x0000FF}},
      // A single entry: no list.
      {{0x123456}, {}},
  };
  for (const auto& k : cases) {
    TKytGradient g(nullptr);
    g.SetTwoColors(false);
    g.Colors() = k.colors;
    g.Change();
    EXPECT_EQ(g.ColorList(), k.expected);
  }
}

TEST(Gradient, PaletteFollowsTheColorList) {
  const Integer before = GdiObjectCount();
  {
    TKytGradient g(nullptr);
    g.SetColorCount(3);
    g.SetPaletteRealize(true);
    ASSERT_NE(g.Palette(), nullptr);
    EXPECT_EQ(GetObjectType(g.Palette()), static_cast<DWORD>(OBJ_PAL));
    PALETTEENTRY e[4];
    ASSERT_EQ(GetPaletteEntries(g.Palette(), 0, 4, e), 3u);
    EXPECT_EQ(e[0].peBlue, 255);
    EXPECT_EQ(e[1].peBlue, 127);  // 255 + MulDiv(1, -255, 2): -127.5 rounds away from zero
    EXPECT_EQ(e[2].peBlue, 0);
    EXPECT_EQ(e[1].peFlags, PC_NOCOLLAPSE);
    const HPALETTE first = g.Palette();
    g.SetEndColor(clWhite);  // a new palette replaces the old one
    EXPECT_NE(g.Palette(), first);
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(GdiObjectCount(), before + 1);
    g.SetPaletteRealize(false);
    EXPECT_EQ(g.Palette(), nullptr);
    g.SetPaletteRealize(true);
  }
  EXPECT_EQ(GdiObjectCount(), before);  // the destructor frees it
  EXPECT_EQ(KytGradientCreatePalette(nullptr), nullptr);
  TKytColorList empty;
  EXPECT_EQ(KytGradientCreatePalette(&empty), nullptr);
}

TEST(Gradient, ColorListFormProperty) {
  TKytGradient g(nullptr);
  auto written = [](TKytGradient& obj) {
    TMemoryStream m;
    TWriter w(m);
    w.WriteDefinedProperties(&obj);
    return std::string(m.Bytes().begin(), m.Bytes().end());
  };
  EXPECT_EQ(written(g), "");  // not written while Colors is empty
  g.Colors() = {0xFF0000, clNone, 255};
  const std::string text = written(g);
  EXPECT_EQ(text, "ColorList = (\r\n  16711680\r\n  536870911\r\n  255)\r\n");

  TKytGradient back(nullptr);
  back.SetTwoColors(false);
  back.Colors() = {7, 8, 9, 10};
  int changes = 0;
  back.SetOnChange([&](TObject*) { ++changes; });
  TFormParser p(Utf8ToKyt(text));
  TReader r(p);
  const TKytString name = r.ReadIdent();
  p.CheckChar(u'=');
  p.NextToken();
  ASSERT_TRUE(r.ReadDefinedProperty(&back, name));
  EXPECT_EQ(back.Colors(), g.Colors());  // emptied first, then read
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(back.ColorList().size(), 9u);  // rebuilt: the two colors up to the step, then 16 div 2 - 1 more

  // The published properties, by name.
  ASSERT_NE(GetPropInfo(&g, u"ColorCount"), nullptr);
  SetPropText(&g, *GetPropInfo(&g, u"Style"), u"gstSquare");
  EXPECT_EQ(g.Style(), gstSquare);
  EXPECT_EQ(GetPropText(&g, *GetPropInfo(&g, u"Color")), u"clBlue");
}

}  // namespace
}  // namespace kyt
