/*
 * Implements the demo's main form, whose handlers switch the color scheme or recolor parts of the
 * ribbon. A link click only sets flags and asks for a theme change; the adapter's before-load
 * handler is where the flags turn into colors, written into the theme's fillers. The style actions
 * activate a scheme by name instead. These handlers hold a window update lock until the ribbon has
 * been repainted. The published table at the end ties names to methods and fields, and the
 * registration function must run before the form is created.
 */
#include "app/ribbon_demo_form.h"

#include "fill/fillers.h"
#include "html/html_items.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdactns.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/windows.h"
#include "ribbon/ribbon_adapter.h"
#include "themes/gradient_controller.h"
#include "themes/theme_services.h"

namespace kyt {

extern const char* const kRibbonDemoFormText;

namespace {

// Holds LockWindowUpdate for a window while a theme change runs, so that
// the user sees one final repaint; releases it on every way out.
class TWindowUpdateLock {
 public:
  explicit TWindowUpdateLock(HWND Wnd) { LockWindowUpdate(Wnd); }
  // Passing 0 unlocks whichever window is locked, and only one can be at a time, so these locks
  // must not be nested.
  ~TWindowUpdateLock() { LockWindowUpdate(0); }
  TWindowUpdateLock(const TWindowUpdateLock&) = delete;
  TWindowUpdateLock& operator=(const TWindowUpdateLock&) = delete;
};

// Sub-filler Index of a descriptor's main filler, which the theme builds
// as a container; nullptr when the descriptor holds no such item.
TKytFiller* MainItem(const TKytGradientThemeFillDescriptor& D, Integer Index) {
  // The cast gives nullptr for any other kind of filler, which the next line treats like an index
  // out of range.
  auto* container = dynamic_cast<TKytContainerFiller*>(D.Fillers[gfpMain]);
  if (!container || Index < 0 || Index >= container->GetCount()) return nullptr;
  return container->GetItem(Index);
}

// D can be const because the color goes into the filler it points to, not into the descriptor.
// Where the theme has no such item, nothing changes.
void SetItemColor(const TKytGradientThemeFillDescriptor& D, Integer Index, Integer ColorIndex, TColor Color) {
  if (TKytFiller* item = MainItem(D, Index)) item->SetFixedColors(ColorIndex, static_cast<Integer>(Color));
}

// A TColor holds red in the low byte, then green, then blue. 65535 is 255 + 255 * 256, full red
// and green; 12639424 is red 192, green 220, blue 192.
constexpr TColor kPureRed = 255;
constexpr TColor kYellow = 65535;
constexpr TColor kPaleGreen = 12639424;
constexpr TColor kWhite = 16777215;

}  // namespace

TfrmRibbonDemo::TfrmRibbonDemo(TComponent* AOwner) : TForm(AOwner) {}

TfrmRibbonDemo::~TfrmRibbonDemo() = default;

// Forgets the ribbon or label once it is removed, which is what makes the null checks in the
// handlers and in the demo script meaningful.
void TfrmRibbonDemo::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == Ribbon1) Ribbon1 = nullptr;
  if (AComponent == KytHTMLLabel1) KytHTMLLabel1 = nullptr;
}

void TfrmRibbonDemo::FormCreate(TObject*) {
  fmodifybutton = false;
  fmodifygroup = false;
  fmodifypage = false;
}

void TfrmRibbonDemo::KytThemesRibbonAdapterBeforeLoadSkin(TObject* Sender) {
  auto* adapter = static_cast<TKytThemesRibbonAdapter*>(Sender);
  // The form's background follows the ribbon page of the active scheme,
  // taken before any modifier recolors the page.
  TKytGradientThemeFillDescriptor page = adapter->GetSkinRibbonFill(srPage);
  if (TKytFiller* item = MainItem(page, 1)) SetColor(static_cast<TColor>(item->GetFixedColors(0)));

  // The three flags are independent and add up. In each call the first number picks the sub-filler
  // and the second the color within it.
  if (fmodifybutton) {
    SetItemColor(adapter->GetSkinBtnFill(sbLargeHover), 0, 0, kPureRed);
    SetItemColor(adapter->GetSkinBtnFill(sbLargeSelected), 0, 0, kYellow);
    SetItemColor(adapter->GetSkinBtnFill(sbSmallHover), 0, 0, kPureRed);
  }
  if (fmodifygroup) {
    TKytGradientThemeFillDescriptor group = adapter->GetSkinRibbonGroupFill(srgBackground);
    SetItemColor(group, 0, 0, kPaleGreen);
    SetItemColor(group, 2, 1, kWhite);
  }
  if (fmodifypage) {
    SetItemColor(page, 0, 0, kWhite);
    SetItemColor(page, 2, 1, kPaleGreen);
  }
}

void TfrmRibbonDemo::LunaStyleActnExecute(TObject*) {
  // Declared first and so released last, after the ribbon's repaint at the end of the handler.
  TWindowUpdateLock lock(Handle());
  KytGradientThemeRenderer->ActivateColorScheme(u"Blue", true);
  if (Ribbon1) Ribbon1->Repaint();
}

void TfrmRibbonDemo::ObsidianStyleActnExecute(TObject*) {
  TWindowUpdateLock lock(Handle());
  KytGradientThemeRenderer->ActivateColorScheme(u"Black", true);
  if (Ribbon1) Ribbon1->Repaint();
}

void TfrmRibbonDemo::SilverStyleActnExecute(TObject*) {
  TWindowUpdateLock lock(Handle());
  // A theme file may name its silver scheme either way.
  if (!KytGradientThemeRenderer->ActivateColorScheme(u"Metallic", true))
    KytGradientThemeRenderer->ActivateColorScheme(u"Silver", true);
  if (Ribbon1) Ribbon1->Repaint();
}

void TfrmRibbonDemo::KytHTMLLabel1LinkClick(TObject*, const TKytString& HRef) {
  TWindowUpdateLock lock(Handle());
  // Links 1 to 3 add to what is already set: "1" and then "3" recolors buttons and page. Link 4
  // drops all three.
  switch (StrToInt(HRef)) {
    case 1: fmodifybutton = true; break;
    case 2: fmodifygroup = true; break;
    case 3: fmodifypage = true; break;
    case 4:
      fmodifybutton = false;
      fmodifygroup = false;
      fmodifypage = false;
      break;
    default: break;
  }
  // Setting a flag shows nothing by itself, as the flags are read only while a skin is loaded; the
  // theme change brings that about.
  KytThemeServices()->ApplyThemeChange();
  if (Ribbon1) Ribbon1->Repaint();
}

void TfrmRibbonDemo::FontDialogLaunch(TObject*) {
  if (FontEdit1) FontEdit1->Execute();
}

KYT_DEFINE_CLASS(TfrmRibbonDemo)
void TfrmRibbonDemo::DefinePublished(TClassBuilder<TfrmRibbonDemo>& B) {
  using C = TfrmRibbonDemo;
  // The strings are the names by which the form description finds these members, so renaming one
  // means changing the description as well.
  B.Method(u"FormCreate", &C::FormCreate)
      .Method(u"KytHTMLLabel1LinkClick", &C::KytHTMLLabel1LinkClick)
      .Method(u"KytThemesRibbonAdapterBeforeLoadSkin", &C::KytThemesRibbonAdapterBeforeLoadSkin)
      .Method(u"LunaStyleActnExecute", &C::LunaStyleActnExecute)
      .Method(u"ObsidianStyleActnExecute", &C::ObsidianStyleActnExecute)
      .Method(u"SilverStyleActnExecute", &C::SilverStyleActnExecute)
      .Method(u"FontDialogLaunch", &C::FontDialogLaunch)
      .Field(u"KytHTMLLabel1", &C::KytHTMLLabel1)
      .Field(u"Ribbon1", &C::Ribbon1)
      .Field(u"RibbonPage1", &C::RibbonPage1)
      .Field(u"RibbonPage2", &C::RibbonPage2)
      .Field(u"RibbonPage3", &C::RibbonPage3)
      .Field(u"RibbonApplicationMenuBar1", &C::RibbonApplicationMenuBar1)
      .Field(u"RibbonQuickAccessToolbar1", &C::RibbonQuickAccessToolbar1)
      .Field(u"ActionManager1", &C::ActionManager1)
      .Field(u"LunaStyleActn", &C::LunaStyleActn)
      .Field(u"ObsidianStyleActn", &C::ObsidianStyleActn)
      .Field(u"SilverStyleActn", &C::SilverStyleActn)
      .Field(u"FontEdit1", &C::FontEdit1)
      .Field(u"ilGFX16", &C::ilGFX16)
      .Field(u"ilGFX16_d", &C::ilGFX16_d)
      .Field(u"ilGFX32", &C::ilGFX32)
      .Field(u"ilGFX32_d", &C::ilGFX32_d)
      .Field(u"ilBulletNumberGallery", &C::ilBulletNumberGallery)
      .Field(u"alBulletNumberGallery", &C::alBulletNumberGallery)
      .Field(u"KytThemesGradientThemeController", &C::KytThemesGradientThemeController)
      .Field(u"KytThemesRibbonAdapter", &C::KytThemesRibbonAdapter);
}

// Has to run before the form is created, because building it from its description needs the
// classes registered here.
void RegisterRibbonDemoForm() {
  RegisterStandardClasses();
  RegisterRibbonClasses();
  RegisterHTMLControlClasses();
  RegisterStandardActions();
  RegisterActionManagerClasses();
  RegisterClasses<TKytHTMLLabel, TKytThemesGradientThemeController, TKytThemesRibbonAdapter>();
  // A description already registered under this name is kept, so the built-in text does not
  // replace it and a second call does not register it twice.
  if (!HasFormDescription(u"TfrmRibbonDemo"))
    RegisterFormDescription(u"TfrmRibbonDemo", Utf8ToKyt(kRibbonDemoFormText), u"ribbon_demo_form.kfm");
}

}  // namespace kyt
