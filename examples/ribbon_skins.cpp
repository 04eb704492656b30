// The three stock ribbon skins and a sample ribbon painted with each:
//   build/examples/ribbon_skins [output folder]
//   build/examples/ribbon_skins --window      (the sample in a real window)
// writes skin_luna.png, skin_silver.png and skin_obsidian.png (the stock
// skin bitmaps RIBBON_LUNA ... composed over a checkerboard) and ribbon_luna.png,
// ribbon_silver.png, ribbon_obsidian.png (headless screenshots of the sample
// ribbon: the "Home" tab with a button under the mouse above the "Control
// Types" tab with the key tips of its items shown), and menus_ribbon_*.png
// (the application menu, a drop-down and a gallery), and hint_ribbon_*.png
// (a button's hint).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "examples/ribbon_sample.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/png.h"
#include "platform/ribbon/ribbon_slots.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/hints.h"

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

// The sample in a window of the installed backend until it is closed; prints
// the centre of the tab "Control Types" (window coordinates) for scripts.
int RunWindow() {
  InstallBackend();
  RegisterRibbonSampleForm();
  TRibbonSampleForm* form = nullptr;
  Application->CreateForm(form);
  const TRect tab = form->Ribbon1->TabRect(u"Control Types");
  const TPoint c = form->Ribbon1->ClientToParent({(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2}, form);
  std::printf("tab %d %d\n", static_cast<int>(c.X), static_cast<int>(c.Y));
  std::fflush(stdout);
  Application->Run();
  FreeApplication();
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--window") return RunWindow();
  const std::string dir = argc > 1 ? std::string(argv[1]) + "/" : std::string();
  if (!dir.empty()) {
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);  // the output folder may be new
  }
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
    WriteSkin(look.Skin, dir + "skin_" + std::string(look.File).substr(std::strlen("ribbon_")));
    TRibbonSampleForm* form = nullptr;
    Application->CreateForm(form);
    form->Ribbon1->SetStyleName(look.Style);
    form->Show();
    Application->ProcessMessages();
    // Two bands in one picture: the "Home" tab with a button under the
    // mouse, and "Control Types" (check items, hosted spin edits) with the
    // key tips of its items shown.
    TRibbon* r = form->Ribbon1;
    const TRect copy = r->ItemRect(u"Copy");
    HeadlessMouseMove(form, copy.Left + 5, copy.Top + 5);
    TBitmap home;
    home.Assign(*form->BackBuffer());
    HeadlessMouseMove(form, 700, 300);
    r->ShowKeyTips();
    r->KeyTipChar(u'C');
    Application->ProcessMessages();
    const TBitmap& controls = *form->BackBuffer();
    const Integer h = r->Height() + 8;
    TBitmap shot(controls.Width(), 2 * h, pf32bit);
    HDC dc = shot.Canvas()->Handle();
    BitBlt(dc, 0, 0, shot.Width(), h, home.Canvas()->Handle(), 0, 0, SRCCOPY);
    BitBlt(dc, 0, h, shot.Width(), h, const_cast<TBitmap&>(controls).Canvas()->Handle(), 0, 0, SRCCOPY);
    shot.SetPixelFormat(pf24bit);
    const std::string path = dir + look.File;
    SavePngToFile(shot, Utf8ToKyt(path));
    std::printf("%s\n", path.c_str());
    // The menus: the application menu with a split item's sub-items, a
    // drop-down and a gallery.
    r->HideKeyTips();
    r->ShowApplicationMenu();
    Application->ProcessMessages();
    if (TRibbonPopup* menu = r->OpenMenu()) {
      for (const TRibbonPopup::TRow& row : menu->Rows())
        if (StripHotkey(row.Item->Caption()) == u"Print") {
          const TPoint p = menu->ClientToParent({row.Bounds.Left + 20, row.Bounds.Top + 10}, form);
          // Hovering lays the menu out again: its rows change.
          HeadlessMouseMove(form, p.X, p.Y);
          break;
        }
    }
    TBitmap appMenu;
    appMenu.Assign(*form->BackBuffer());
    r->CloseMenu();
    r->SetTabIndex(0);
    r->ShowItemMenu(r->FindItem(u"Change Case"));
    Application->ProcessMessages();
    TBitmap dropDown;
    dropDown.Assign(*form->BackBuffer());
    r->ShowItemMenu(r->FindItem(u"Numbering"));
    Application->ProcessMessages();
    const TBitmap& gallery = *form->BackBuffer();
    const Integer mh = 330;
    TBitmap menus(3 * 300, mh, pf32bit);
    HDC mdc = menus.Canvas()->Handle();
    BitBlt(mdc, 0, 0, 300, mh, appMenu.Canvas()->Handle(), 0, 0, SRCCOPY);
    BitBlt(mdc, 300, 0, 300, mh, dropDown.Canvas()->Handle(), 100, 0, SRCCOPY);
    BitBlt(mdc, 600, 0, 300, mh, const_cast<TBitmap&>(gallery).Canvas()->Handle(), 200, 0, SRCCOPY);
    menus.SetPixelFormat(pf24bit);
    const std::string menusPath = dir + "menus_" + look.File;
    SavePngToFile(menus, Utf8ToKyt(menusPath));
    std::printf("%s\n", menusPath.c_str());
    r->CloseMenu();
    // A hint: the mouse rests on a button of a ribbon that shows hints.
    r->SetShowHint(true);
    r->SetTabIndex(0);
    const TRect cut = r->ItemRect(u"Cut");
    HeadlessMouseMove(form, cut.Left + 8, cut.Top + 8);
    HeadlessAdvanceTime(HintTimes().Pause + 10);
    const std::string hintPath = dir + "hint_" + look.File;
    SaveScreenshot(form, Utf8ToKyt(hintPath));
    std::printf("%s\n", hintPath.c_str());
    form->Free();
  }
  FreeApplication();
  return 0;
}
