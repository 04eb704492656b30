// The style "Ribbon - Kyt": the skin the ribbon adapter redraws from the
// gradient theme, and the sample ribbon painted with it, in the schemes
// "Blue", "Metallic" and "Black":
//   build/examples/ribbon_kyt_skins [output folder]
// writes kyt_skin_blue.png, kyt_skin_metallic.png, kyt_skin_black.png (the
// skin bitmaps composed over a checkerboard) and kyt_ribbon_blue.png,
// kyt_ribbon_metallic.png, kyt_ribbon_black.png (headless screenshots of
// the sample ribbon in the style, a large button under the mouse). Compare
// them with the stock skins of examples/ribbon_skins.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "examples/ribbon_sample.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/png.h"
#include "platform/ribbon/ribbon_slots.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "ribbon/ribbon_adapter.h"
#include "ribbon/ribbon_style.h"
#include "themes/gradient_controller.h"

using namespace kyt;

namespace {

void WriteSkin(const TBitmap& skin, const std::string& path) {
  TBitmap sheet(skin.Width(), skin.Height(), pf32bit);
  for (Integer y = 0; y < sheet.Height(); y += 8)
    for (Integer x = 0; x < sheet.Width(); x += 8)
      FillOpaque(sheet, {x, y, x + 8, y + 8}, ((x + y) / 8) % 2 ? 0xCCCCCC : 0xFFFFFF);
  const TRect all{0, 0, skin.Width(), skin.Height()};
  BlendScaled(sheet, skin, all, all, all);
  sheet.SetPixelFormat(pf24bit);
  SavePngToFile(sheet, Utf8ToKyt(path));
  std::printf("%s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? std::string(argv[1]) + "/" : std::string();
  if (!dir.empty()) {
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);  // the output folder may be new
  }
  InstallBackend(u"headless");
  Application->Initialize();  // starts the units: the renderer globals and the style
  RegisterRenderer();
  RegisterRibbonSampleForm();
  TRibbonSampleForm* form = nullptr;
  Application->CreateForm(form);
  auto* adapter = TComponent::Create<TKytThemesRibbonAdapter>(form);
  adapter->Loaded();
  form->Ribbon1->SetStyleName(u"Ribbon - Kyt");
  form->Show();
  for (const char* scheme : {"Blue", "Metallic", "Black"}) {
    // A scheme switch as an application does it: the theme change reaches
    // the adapter, which rebuilds and redraws the skin.
    KytGradientThemeRenderer->ActivateColorScheme(Utf8ToKyt(scheme), true);
    form->Ribbon1->Repaint();
    Application->ProcessMessages();
    std::string lower = scheme;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    WriteSkin(*KytRibbonStyle->Skin()->Bitmap(), dir + "kyt_skin_" + lower + ".png");
    const TRect paste = form->Ribbon1->ItemRect(u"Paste");
    const TPoint p = form->Ribbon1->ClientToParent({(paste.Left + paste.Right) / 2, paste.Top + 10}, form);
    HeadlessMouseMove(form, p.X, p.Y);
    Application->ProcessMessages();
    const std::string shot = dir + "kyt_ribbon_" + lower + ".png";
    if (!SaveScreenshot(form, Utf8ToKyt(shot))) return 1;
    std::printf("%s\n", shot.c_str());
    HeadlessMouseMove(form, 1, form->ClientHeight() - 2);
  }
  FreeApplication();
  return 0;
}
