// The three stock ribbon skins and a sample ribbon painted with each:
//   build/examples/ribbon_skins [output folder]
// writes RIBBON_LUNA.png, RIBBON_SILVER.png and RIBBON_OBSIDIAN.png (the
// skin bitmaps composed over a checkerboard) and ribbon_luna.png,
// ribbon_silver.png, ribbon_obsidian.png (headless screenshots of the sample
// form with the key tips of its items shown).
#include <cstdio>
#include <string>

#include "examples/ribbon_sample.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/png.h"
#include "platform/ribbon/ribbonpaint.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"

using namespace kyt;

namespace {

void WriteSkin(const TKytString& Name, const std::string& Path) {
  const TBitmap* skin = RibbonSkinResourceBitmap(Name);
  TBitmap sheet(skin->Width(), skin->Height(), pf32bit);
  for (Integer y = 0; y < sheet.Height(); y += 8)
    for (Integer x = 0; x < sheet.Width(); x += 8)
      FillOpaque(sheet, {x, y, x + 8, y + 8}, ((x + y) / 8) % 2 ? 0xCCCCCC : 0xFFFFFF);
  BlendScaled(sheet, *skin, {0, 0, skin->Width(), skin->Height()}, {0, 0, skin->Width(), skin->Height()},
              {0, 0, skin->Width(), skin->Height()});
  sheet.SetPixelFormat(pf24bit);
  SavePngToFile(sheet, Utf8ToKyt(Path));
  std::printf("%s\n", Path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? std::string(argv[1]) + "/" : std::string();
  InstallBackend(u"headless");
  RegisterRibbonSampleForm();
  RegisterStockRibbonStyles();
  const struct {
    const char16_t* Skin;
    const char16_t* Style;
    const char* File;
  } looks[] = {{u"RIBBON_LUNA", u"Ribbon - Luna", "ribbon_luna.png"},
               {u"RIBBON_SILVER", u"Ribbon - Silver", "ribbon_silver.png"},
               {u"RIBBON_OBSIDIAN", u"Ribbon - Obsidian", "ribbon_obsidian.png"}};
  for (const auto& look : looks) {
    WriteSkin(look.Skin, dir + KytToUtf8(look.Skin) + ".png");
    TRibbonSampleForm* form = nullptr;
    Application->CreateForm(form);
    form->Ribbon1->SetStyleName(look.Style);
    form->Show();
    Application->ProcessMessages();
    // Hover a large button, then show the key tips of the Home tab.
    TRibbon* r = form->Ribbon1;
    const TRect paste = r->ItemRect(u"Copy");
    HeadlessMouseMove(form, paste.Left + 5, paste.Top + 5);
    r->ShowKeyTips();
    r->KeyTipChar(u'H');
    Application->ProcessMessages();
    const std::string path = dir + look.File;
    SaveScreenshot(form, Utf8ToKyt(path));
    std::printf("%s\n", path.c_str());
    form->Free();
  }
  FreeApplication();
  return 0;
}
