// The sample ribbon in the style "Ribbon - Kyt" on the headless backend: a
// scheme switch through theme services reaches the adapter, the skin is
// redrawn, and the ribbon shows the themed tab and group images on screen.
#include <gtest/gtest.h>

#include "examples/ribbon_sample.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/vcl/application.h"
#include "ribbon/ribbon_adapter.h"
#include "ribbon/ribbon_style.h"
#include "themes/gradient_controller.h"

namespace kyt {
namespace {

class RibbonScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallBackend(u"headless"));
    RegisterRenderer();
    InitializeKytRibbonStyle();
    ASSERT_TRUE(KytGradientThemeRenderer->ActivateColorScheme(u"Blue", false));
    RegisterRibbonSampleForm();
    Application->CreateForm(F);
    Adapter = TComponent::Create<TKytThemesRibbonAdapter>(F);
    Adapter->Loaded();  // hooks the form and draws the first skin
    F->Ribbon1->SetStyleName(u"Ribbon - Kyt");
    F->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    FreeApplication();
    FinalizeKytRibbonStyle();
  }

  COLORREF Screen(TPoint p) {
    p = F->Ribbon1->ClientToParent(p, F);
    return F->BackBuffer()->Surface().GetColor(p.X, p.Y) & 0xFFFFFF;
  }
  static TPoint Middle(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
  // The colour of a skin pixel, opaque pixels only (premultiplied = straight).
  static COLORREF SkinPixel(const TBitmap& b, Integer x, Integer y) { return b.Surface().GetColor(x, y) & 0xFFFFFF; }

  TRibbonSampleForm* F = nullptr;
  TKytThemesRibbonAdapter* Adapter = nullptr;
};

TEST_F(RibbonScreen, SwitchingToBlackShowsTheThemedTabAndGroup) {
  ASSERT_EQ(F->Ribbon1->Style(), KytRibbonStyle);
  // Through theme services, as the demo's style buttons do.
  ASSERT_TRUE(KytGradientThemeRenderer->ActivateColorScheme(u"Black", true));
  Application->ProcessMessages();
  EXPECT_EQ(static_cast<TKytRibbonSkin*>(KytRibbonStyle->Skin())->GetLoadTypeValue(), u"RIBBON_OBSIDIAN");

  const TBitmap& skin = *KytRibbonStyle->Skin()->Bitmap();
  const TBitmap* stock = RibbonSkinResourceBitmap(u"RIBBON_OBSIDIAN");
  ASSERT_NE(stock, nullptr);

  // Whether a colour occurs in column X of a skin between rows Top and
  // Bottom (the ribbon copies the slot's margins and stretches its middle).
  auto inColumn = [](const TBitmap& b, Integer X, Integer Top, Integer Bottom, COLORREF c) {
    for (Integer y = Top; y < Bottom; ++y)
      if (SkinPixel(b, X, y) == c) return true;
    return false;
  };

  // The selected tab reads rows 344..366: three pixels inside its left edge,
  // a third of the way down (clear of the caption), the ribbon shows a pixel
  // of slot column 278 of the themed skin and none of the stock skin's.
  const TRect tab = F->Ribbon1->TabRect(F->Ribbon1->Tab(F->Ribbon1->TabIndex())->Caption());
  const COLORREF tabPixel = Screen({tab.Left + 3, tab.Top + (tab.Bottom - tab.Top) / 3});
  EXPECT_TRUE(inColumn(skin, 278, 344, 367, tabPixel)) << std::hex << tabPixel;
  EXPECT_FALSE(inColumn(*stock, 278, 344, 367, tabPixel)) << std::hex << tabPixel;

  // A group's background reads rows 504..589: two pixels inside its left
  // edge, half way down, the ribbon shows slot column 227 of the themed skin.
  const TRect group = F->Ribbon1->GroupRect(F->Ribbon1->Tab(F->Ribbon1->TabIndex())->Page()->Group(0)->Caption());
  const COLORREF groupPixel = Screen({group.Left + 2, group.Top + (group.Bottom - group.Top) / 2});
  EXPECT_TRUE(inColumn(skin, 227, 504, 590, groupPixel)) << std::hex << groupPixel;
  EXPECT_FALSE(inColumn(*stock, 227, 504, 590, groupPixel)) << std::hex << groupPixel;
}

}  // namespace
}  // namespace kyt
