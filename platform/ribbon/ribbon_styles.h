// Ribbon styles: the color map (text and control colors of the ribbon
// controls), the action-bar style that creates a skin and names a color map
// class, and the registry of styles by name.
//
// Stock styles. RegisterStockRibbonStyles registers "Ribbon - Luna",
// "Ribbon - Silver" and "Ribbon - Obsidian", each with its stock skin
// ("RIBBON_LUNA", "RIBBON_SILVER", "RIBBON_OBSIDIAN") and color map. A ribbon
// whose StyleName names no registered style paints with "Ribbon - Luna".
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/colors.h"
#include "platform/ribbon/ribbon_skin.h"
#include "platform/vcl/classes.h"

namespace kyt {

// [SECTION] Color maps
// The classic action-bar colors.
class TCustomActionBarColorMap : public TPersistent {
  KYT_PUBLISHED(TCustomActionBarColorMap, TPersistent)

 public:
  TCustomActionBarColorMap() = default;
  // Sets the colors of the map's look; ribbons call it when they create the
  // map and on every theme change.
  virtual void UpdateColors();

  TColor BtnSelectedFont = clWindowText;
  TColor ControlColor = clWindow;
  TColor DisabledFontColor = clGrayText;
  TColor FrameTopLeftInner = clBtnHighlight;
  TColor HighlightColor = clHighlight;
  TColor MenuColor = clMenu;
  TColor SelectedColor = clHighlight;
  TColor SelectedFontColor = clHighlightText;

  TColor FontColor() const { return FFontColor; }
  virtual void SetFontColor(TColor Value) { FFontColor = Value; }

 private:
  TColor FFontColor = clWindowText;
};

// The ribbon's colors: fonts of tabs, groups and the caption, controls and
// the quick access toolbar's "more" button.
class TCustomRibbonColorMap : public TCustomActionBarColorMap {
  KYT_PUBLISHED(TCustomRibbonColorMap, TCustomActionBarColorMap)

 public:
  TCustomRibbonColorMap() = default;
  // The base values: a blue ribbon (caption, tab and group fonts in the blue
  // look's dark blue).
  void UpdateColors() override;

  TColor ActiveTabFontColor = 0;
  TColor BevelMinimizedInner = 0;
  TColor BevelMinimizedOuter = 0;
  TColor CaptionFontColor = 0;
  TColor ControlFrameColor = 0;
  TColor ControlInactiveColor = 0;
  TColor DocumentFontColor = 0;
  TColor GroupFontColor = 0;
  TColor InactiveTabFontColor = 0;
  TColor QuickAccessToolbarMoreBorderColor = 0;
  TColor QuickAccessToolbarMoreColor = 0;
};

class TRibbonSilverColorMap : public TCustomRibbonColorMap {
 public:
  void UpdateColors() override;
};
class TRibbonObsidianColorMap : public TCustomRibbonColorMap {
 public:
  void UpdateColors() override;
};

// A class reference: creates a map of one class (its colors not yet set).
using TCustomColorMapClass = std::unique_ptr<TCustomRibbonColorMap> (*)();
template <typename T>
std::unique_ptr<TCustomRibbonColorMap> NewColorMap() {
  return std::make_unique<T>();
}
using TRibbonSkinClass = std::unique_ptr<TCustomRibbonSkin> (*)();
template <typename T>
std::unique_ptr<TCustomRibbonSkin> NewRibbonSkin() {
  return TCustomRibbonSkin::Create<T>();
}

// [SECTION] Styles
class TActionBarStyleEx : public TObject {
 public:
  virtual TKytString GetStyleName() const = 0;
  // The class of the color map a bar of this style creates; ActionBar may be
  // nullptr.
  virtual TCustomColorMapClass GetColorMapClass(TObject* ActionBar) const = 0;
};

// A ribbon style: creates its skin (of GetSkinClass) in its second phase of
// construction and owns it. Create with Create<T>().
class TRibbonStyleActionBars : public TActionBarStyleEx {
 public:
  template <typename T>
  static std::unique_ptr<T> Create() {
    std::unique_ptr<T> style(new T());
    style->AfterConstruction();
    return style;
  }
  virtual void AfterConstruction();

  TKytString GetStyleName() const override { return u"Ribbon - Luna"; }
  TCustomColorMapClass GetColorMapClass(TObject*) const override { return &NewColorMap<TCustomRibbonColorMap>; }
  virtual TRibbonSkinClass GetSkinClass() const { return &NewRibbonSkin<TCustomRibbonSkin>; }

  TCustomRibbonSkin* Skin() const { return FSkin.get(); }

 protected:
  TRibbonStyleActionBars() = default;

 private:
  std::unique_ptr<TCustomRibbonSkin> FSkin;
};

// [SECTION] Registry (styles are not owned)
void RegisterActnBarStyle(TActionBarStyleEx* Style);
void UnRegisterActnBarStyle(TActionBarStyleEx* Style);
// nullptr when no registered style has the name (compared without case).
TActionBarStyleEx* FindActnBarStyle(const TKytString& Name);
const std::vector<TActionBarStyleEx*>& ActnBarStyles();

// Registers the three stock ribbon styles (idempotent). They are the unit
// "RibbonStockStyles" of the start-up mechanism, whose end unregisters and
// frees them.
void RegisterStockRibbonStyles();
void UnRegisterStockRibbonStyles();
// "Ribbon - Luna", registering the stock styles first when needed.
TRibbonStyleActionBars* DefaultRibbonStyle();

}  // namespace kyt
