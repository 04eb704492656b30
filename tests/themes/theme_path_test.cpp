// The end-to-end path: native-mode requests to theme services reach the
// gradient renderer and paint into a form's back buffer exactly what the
// renderer paints itself, in every built-in color scheme.
#include <gtest/gtest.h>

#include "platform/gdi/draw.h"
#include "platform/gdi/drawtext.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/windows.h"
#include "tests/themes/draw_test_support.h"
#include "theme_test_support.h"

namespace kyt::test {
namespace {

class ThemePath : public ThemeTest {};

// What the test draws, once through theme services and once straight.
struct TScene {
  static constexpr TRect Button{10, 10, 70, 32};
  static constexpr TRect Tab{80, 10, 150, 32};
  static constexpr TRect Arrow{160, 10, 177, 27};
  static constexpr TRect Area{0, 0, 190, 40};
};

TEST_F(ThemePath, NativeRequestsPaintWhatTheRendererPaintsAfterEverySchemeSwitch) {
  TKytGradientThemeRenderer renderer;
  TKytThemeServices* services = KytThemeServices();
  services->RegisterThemeRenderer(&renderer);  // the first one becomes current
  ASSERT_EQ(services->CurrentRenderer(), &renderer);
  TForm* form = TComponent::Create<TForm>(nullptr);
  form->SetBounds(0, 0, 200, 60);
  form->Show();
  Application->ProcessMessages();
  ASSERT_NE(form->BackBuffer(), nullptr);

  // Both device contexts write with the same font.
  LOGFONTW lf{};
  lf.lfHeight = -11;
  SetLogFontFaceName(lf, u"Tahoma");
  HFONT font = CreateFontIndirectW(&lf);
  const TThemedElementDetails hotTab{teTab, 5, 2};  // ttTopTabItemHot
  const TThemedElementDetails arrowUp{teScrollBar, 1, 1};  // tsArrowBtnUpNormal
  for (const char16_t* scheme : {u"Blue", u"Black", u"Metallic", u"Homestead", u"VistaBasic"}) {
    SCOPED_TRACE(KytToUtf8(scheme));
    ASSERT_TRUE(renderer.ActivateColorScheme(scheme, true));
    HDC dc = GetDC(form->Handle());
    HGDIOBJ oldFont = SelectObject(dc, font);
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    FillRect(dc, &TScene::Area, white);
    services->DrawElement(ttmNative, dc, tbPushButtonHot, TScene::Button, nullptr);
    services->DrawElement(ttmNative, dc, hotTab, TScene::Tab, nullptr);
    services->DrawElement(ttmNative, dc, arrowUp, TScene::Arrow, nullptr);
    services->DrawThemeText(ttmNative, dc, {teButton, 1, 1}, u"OK", -1, DT_SINGLELINE | DT_CENTER | DT_VCENTER, 0,
                            TScene::Button);
    SelectObject(dc, oldFont);
    ReleaseDC(form->Handle(), dc);

    TTestSurface direct(200, 60, pf32bit);
    SelectObject(direct.DC(), font);
    renderer.DrawElement(direct.DC(), tbPushButtonHot, TScene::Button);
    renderer.DrawElement(direct.DC(), ttTopTabItemHot, TScene::Tab);
    renderer.DrawElement(direct.DC(), tsArrowBtnUpNormal, TScene::Arrow);
    renderer.DrawThemeText(direct.DC(), teButton, 1, 1, u"OK", -1, DT_SINGLELINE | DT_CENTER | DT_VCENTER, 0,
                           TScene::Button);
    DeleteObject(white);

    const TSurfaceData& buffer = form->BackBuffer()->Surface();
    Integer painted = 0;
    for (Integer y = TScene::Area.Top; y < TScene::Area.Bottom; ++y) {
      for (Integer x = TScene::Area.Left; x < TScene::Area.Right; ++x) {
        ASSERT_EQ(buffer.GetColor(x, y) & 0xFFFFFF, direct.At(x, y)) << x << "," << y;
        painted += direct.At(x, y) != 0xFFFFFF;
      }
    }
    EXPECT_GT(painted, 1000);  // the button, the tab, the arrow button and the text are there

    EXPECT_EQ(services->GetThemeColor(ttmNative, teButton, 1, 2, 3802), renderer.GetThemeColor(teButton, 1, 2, 3802));
    EXPECT_NE(services->GetThemeColor(ttmNative, teButton, 1, 2, 3802), clNone);
    EXPECT_EQ(services->GetThemeColor(ttmNative, teTab, 5, 1, 3803), renderer.GetTabText(ttTopTabItemNormal).Color);
    EXPECT_EQ(services->GetThemeSysSize(ttmNative, teComboBox, 2), 17);
  }

  // A disabled renderer is not asked: native requests fall back.
  renderer.SetEnabled(false);
  EXPECT_EQ(services->GetThemeSysSize(ttmNative, teComboBox, 2), -1);
  EXPECT_EQ(services->GetThemeColor(ttmNone, teButton, 1, 2, 3802), clNone);
  form->Free();
  DeleteObject(font);
}

}  // namespace
}  // namespace kyt::test
