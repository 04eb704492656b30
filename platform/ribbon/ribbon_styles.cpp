/*
 * Supplies the color values of the ribbon looks and keeps one process-wide list of styles that is
 * searched by name. A stock style joins a skin class to a color map class through function
 * pointers. Its skin is made once, in AfterConstruction, and belongs to the style, while each call
 * through the map pointer makes a new map that still needs UpdateColors. The list holds bare
 * pointers and the stock styles have separate owners, so a style has to leave the list before it
 * is freed.
 */
#include "platform/ribbon/ribbon_styles.h"

#include <algorithm>

#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"
#include "platform/vcl/published.h"

namespace kyt {

// [SECTION] Color maps
KYT_DEFINE_CLASS(TCustomActionBarColorMap)
void TCustomActionBarColorMap::DefinePublished(TClassBuilder<TCustomActionBarColorMap>& B) {
  using C = TCustomActionBarColorMap;
  // FontColor is written through SetFontColor, which is virtual, so an override also sees values
  // set by property name. The other colors bind the field itself for reading and writing.
  B.ColorProp(u"BtnSelectedFont", &C::BtnSelectedFont, &C::BtnSelectedFont)
      .ColorProp(u"ControlColor", &C::ControlColor, &C::ControlColor)
      .ColorProp(u"DisabledFontColor", &C::DisabledFontColor, &C::DisabledFontColor)
      .ColorProp(u"FontColor", &C::FontColor, &C::SetFontColor)
      .ColorProp(u"FrameTopLeftInner", &C::FrameTopLeftInner, &C::FrameTopLeftInner)
      .ColorProp(u"HighlightColor", &C::HighlightColor, &C::HighlightColor)
      .ColorProp(u"MenuColor", &C::MenuColor, &C::MenuColor)
      .ColorProp(u"SelectedColor", &C::SelectedColor, &C::SelectedColor)
      .ColorProp(u"SelectedFontColor", &C::SelectedFontColor, &C::SelectedFontColor);
}

void TCustomActionBarColorMap::UpdateColors() {
  BtnSelectedFont = clWindowText;
  ControlColor = clWindow;
  DisabledFontColor = clGrayText;
  FrameTopLeftInner = clBtnHighlight;
  HighlightColor = clHighlight;
  MenuColor = clMenu;
  SelectedColor = clHighlight;
  SelectedFontColor = clHighlightText;
  // This call is virtual too: in a ribbon map FontColor is first set to clWindowText here and then
  // to 0x000000 by the derived UpdateColors.
  SetFontColor(clWindowText);
}

KYT_DEFINE_CLASS(TCustomRibbonColorMap)
void TCustomRibbonColorMap::DefinePublished(TClassBuilder<TCustomRibbonColorMap>& B) {
  using C = TCustomRibbonColorMap;
  B.ColorProp(u"ActiveTabFontColor", &C::ActiveTabFontColor, &C::ActiveTabFontColor)
      .ColorProp(u"BevelMinimizedInner", &C::BevelMinimizedInner, &C::BevelMinimizedInner)
      .ColorProp(u"BevelMinimizedOuter", &C::BevelMinimizedOuter, &C::BevelMinimizedOuter)
      .ColorProp(u"CaptionFontColor", &C::CaptionFontColor, &C::CaptionFontColor)
      .ColorProp(u"ControlFrameColor", &C::ControlFrameColor, &C::ControlFrameColor)
      .ColorProp(u"ControlInactiveColor", &C::ControlInactiveColor, &C::ControlInactiveColor)
      .ColorProp(u"DocumentFontColor", &C::DocumentFontColor, &C::DocumentFontColor)
      .ColorProp(u"GroupFontColor", &C::GroupFontColor, &C::GroupFontColor)
      .ColorProp(u"InactiveTabFontColor", &C::InactiveTabFontColor, &C::InactiveTabFontColor)
      .ColorProp(u"QuickAccessToolbarMoreBorderColor", &C::QuickAccessToolbarMoreBorderColor,
                 &C::QuickAccessToolbarMoreBorderColor)
      .ColorProp(u"QuickAccessToolbarMoreColor", &C::QuickAccessToolbarMoreColor, &C::QuickAccessToolbarMoreColor);
}

// The inherited call has to come first because it overwrites fields set again below, such as
// ControlColor and HighlightColor. FrameTopLeftInner, MenuColor, SelectedColor and
// SelectedFontColor are not set here and keep the system colors from the base.
void TCustomRibbonColorMap::UpdateColors() {
  inherited::UpdateColors();
  // A TColor literal reads blue, green, red from the high byte down: 0x8B4215 is blue 8B, green
  // 42, red 15, a dark blue.
  ActiveTabFontColor = 0x8B4215;
  BevelMinimizedInner = 0xE3C1A0;
  BevelMinimizedOuter = 0xFFEFE3;
  BtnSelectedFont = 0x6E1500;
  CaptionFontColor = 0xAA6A3E;
  ControlColor = clWindow;
  ControlFrameColor = 0xE3C1A0;
  ControlInactiveColor = 0xFBF2EA;
  DisabledFontColor = 0x8D8D8D;
  DocumentFontColor = 0x8B4215;
  GroupFontColor = 0xAA6A3E;
  HighlightColor = 0x6E1500;
  InactiveTabFontColor = 0x8B4215;
  QuickAccessToolbarMoreBorderColor = 0xB6865C;
  QuickAccessToolbarMoreColor = 0xF1D9C2;
  SetFontColor(0x000000);
}

// Lists just the differences from the blue look, so a color changed in TCustomRibbonColorMap also
// changes here unless it is set below; CaptionFontColor, for one, stays 0xAA6A3E.
void TRibbonSilverColorMap::UpdateColors() {
  TCustomRibbonColorMap::UpdateColors();
  ActiveTabFontColor = 0x5C534C;
  BevelMinimizedInner = 0x808080;
  BevelMinimizedOuter = 0xEBE1DC;
  ControlInactiveColor = 0xECEAE8;
  ControlFrameColor = 0x898989;
  DocumentFontColor = 0x797069;
  GroupFontColor = 0x595453;
  InactiveTabFontColor = 0x5C534C;
  QuickAccessToolbarMoreColor = 0xE4DADB;
  QuickAccessToolbarMoreBorderColor = 0x99797A;
}

// Also starts from the blue values and keeps some, such as HighlightColor 0x6E1500. Active tab
// text is black but inactive tab and group text is white, so these fonts cannot share one value.
void TRibbonObsidianColorMap::UpdateColors() {
  TCustomRibbonColorMap::UpdateColors();
  ActiveTabFontColor = 0x000000;
  CaptionFontColor = 0xE8E8E8;
  BevelMinimizedInner = 0x4F4F4F;
  BevelMinimizedOuter = 0x626262;
  ControlInactiveColor = 0xE8E8E8;
  ControlFrameColor = 0x898989;
  DisabledFontColor = 0xA7A7A7;
  DocumentFontColor = 0x797069;
  GroupFontColor = 0xFFFFFF;
  InactiveTabFontColor = 0xFFFFFF;
  QuickAccessToolbarMoreColor = 0x8E8076;
  QuickAccessToolbarMoreBorderColor = 0x433C37;
}

// [SECTION] Styles
void TRibbonStyleActionBars::AfterConstruction() { FSkin = GetSkinClass()(); }

namespace {

// Never destroyed: styles unregister while the units are finalised at
// exit, which may come after the destruction of static objects.
std::vector<TActionBarStyleEx*>& Registry() {
  // Built at the first call, so a static initialiser elsewhere can register a style whatever the
  // order of initialisation.
  static auto& styles = *new std::vector<TActionBarStyleEx*>;
  return styles;
}

class TLunaSkin : public TCustomRibbonSkin {
 public:
  TKytString GetLoadTypeValue() override { return u"RIBBON_LUNA"; }
};
class TSilverSkin : public TCustomRibbonSkin {
 public:
  TKytString GetLoadTypeValue() override { return u"RIBBON_SILVER"; }
};
class TObsidianSkin : public TCustomRibbonSkin {
 public:
  TKytString GetLoadTypeValue() override { return u"RIBBON_OBSIDIAN"; }
};

// One stock style: its name, its skin class and its color map class.
template <typename TSkin, typename TMap>
class TStockRibbonStyle : public TRibbonStyleActionBars {
 public:
  explicit TStockRibbonStyle(const char16_t* Name) : FName(Name) {}
  TKytString GetStyleName() const override { return FName; }
  // Returns a function, not a map: each call of it hands the caller a new map to own.
  TCustomColorMapClass GetColorMapClass(TObject*) const override { return &NewColorMap<TMap>; }
  TRibbonSkinClass GetSkinClass() const override { return &NewRibbonSkin<TSkin>; }

 private:
  // Just the pointer is kept, so the text must outlive the style; the stock names are string
  // literals.
  const char16_t* FName;
};

// Does the work of TRibbonStyleActionBars::Create, which cannot serve here because it constructs
// the style without arguments.
template <typename TStyle>
std::unique_ptr<TStyle> MakeStockStyle(const char16_t* Name) {
  std::unique_ptr<TStyle> style(new TStyle(Name));
  // Must follow the constructor: GetSkinClass is virtual, and during the base constructor it would
  // still yield the base's TCustomRibbonSkin.
  style->AfterConstruction();
  return style;
}

// Owns the stock styles. Luna doubles as the flag for whether they have been built.
struct TStockStyles {
  std::unique_ptr<TRibbonStyleActionBars> Luna, Silver, Obsidian;
};

TStockStyles& Stock() {
  static auto& stock = *new TStockStyles;  // never destroyed, as the registry
  return stock;
}

}  // namespace

// Null and repeated pointers are ignored, so a style is listed at most once. New styles go to the
// end, which sets the order of the name search.
void RegisterActnBarStyle(TActionBarStyleEx* Style) {
  if (!Style) return;
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), Style) == r.end()) r.push_back(Style);
}

// Compares addresses without touching the style; a pointer that is not listed, or null, changes
// nothing.
void UnRegisterActnBarStyle(TActionBarStyleEx* Style) {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), Style), r.end());
}

// The earliest registered match wins, so a later style of the same name is found only once the
// earlier one is unregistered.
TActionBarStyleEx* FindActnBarStyle(const TKytString& Name) {
  for (TActionBarStyleEx* s : Registry())
    if (SameText(s->GetStyleName(), Name)) return s;
  return nullptr;
}

// This is the live list, not a copy: registering or unregistering a style while iterating over it
// invalidates the iterators.
const std::vector<TActionBarStyleEx*>& ActnBarStyles() { return Registry(); }

void RegisterStockRibbonStyles() {
  TStockStyles& s = Stock();
  if (s.Luna) return;
  // Skins go first because each MakeStockStyle below creates its skin at once.
  RegisterStockRibbonSkins();
  s.Luna = MakeStockStyle<TStockRibbonStyle<TLunaSkin, TCustomRibbonColorMap>>(u"Ribbon - Luna");
  s.Silver = MakeStockStyle<TStockRibbonStyle<TSilverSkin, TRibbonSilverColorMap>>(u"Ribbon - Silver");
  s.Obsidian = MakeStockStyle<TStockRibbonStyle<TObsidianSkin, TRibbonObsidianColorMap>>(u"Ribbon - Obsidian");
  RegisterActnBarStyle(s.Luna.get());
  RegisterActnBarStyle(s.Silver.get());
  RegisterActnBarStyle(s.Obsidian.get());
}

void UnRegisterStockRibbonStyles() {
  TStockStyles& s = Stock();
  // The loop takes addresses because a unique_ptr cannot be copied into the braced list. Each
  // style leaves the registry before reset frees it. If nothing was built the pointers are null
  // and both steps do nothing; afterwards Luna is null, so a later registration builds the styles
  // afresh.
  for (auto* style : {&s.Luna, &s.Silver, &s.Obsidian}) {
    UnRegisterActnBarStyle(style->get());
    style->reset();
  }
}

namespace {
// The stock styles are a unit of the start-up mechanism; a program that
// uses a ribbon before the units start gets them at the first use.
const TUnitRegistration kStockStylesUnit(u"RibbonStockStyles", {}, &RegisterStockRibbonStyles,
                                         &UnRegisterStockRibbonStyles);
}  // namespace

// The style stays owned by Stock() and is valid until UnRegisterStockRibbonStyles. It is read from
// there rather than looked up by name, so another style of the same name cannot take its place.
TRibbonStyleActionBars* DefaultRibbonStyle() {
  RegisterStockRibbonStyles();
  return Stock().Luna.get();
}

}  // namespace kyt
