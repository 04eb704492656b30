// The ribbon style "Ribbon - Kyt": the platform ribbon style whose skin
// starts from the stock bitmap of the active color scheme and then paints
// the ribbon adapter's descriptors over its button, tab, group and page
// slots through the gradient renderer, and whose color map takes the
// ribbon colors that fit the active scheme.
//
// Painted slots (skin bitmap rectangles, half-open; the drawing rectangle is
// the slot grown by one pixel on every side, for tabs shrunk by one pixel at
// the left and right):
//
//   entry                 slot                   drawn as
//   sbLargeHover          (151, 207, 201, 273)   button tbPushButtonHot
//   sbLargePressed        (101, 273, 151, 339)   button tbPushButtonHot
//   sbLargeSelected       (151, 273, 201, 339)   button tbPushButtonHot
//   sbLargeHoverSelected  (101, 339, 151, 405)   button tbPushButtonHot
//   sbSmallHover          ( 99,  22, 199,  44)   button tbPushButtonHot
//   sbSmallPressed        ( 99,  44, 199,  66)   button tbPushButtonHot
//   sbSmallSelected       ( 99,  66, 199,  88)   button tbPushButtonHot
//   sbSmallHoverSelected  ( 99,  88, 199, 110)   button tbPushButtonHot
//   stHoverSelected       (275, 344, 375, 367)   tab ttTopTabItemHot (the selected tab)
//   stNormal              (275, 294, 375, 317)   tab ttTopTabItemHot (a normal tab)
//   stHover               (275, 319, 375, 341)   tab ttTopTabItemHot (a hovered tab)
//   srgBackground         (225, 504, 245, 590)   button tbPushButtonHot
//   srgBackgroundHover    (204, 504, 224, 590)   button tbPushButtonHot
//   srPage                (181, 497, 201, 588)   toolbar ttbToolBarRoot
//
// Each entry is drawn by lending it to the renderer under the borrowed
// detail for one drawing, with updates suppressed, the cache off and 32-bit
// drawing; the renderer's own descriptors are put back afterwards.
#pragma once

#include "platform/ribbon/ribbon_styles.h"

namespace kyt {

class TKytRibbonSkin : public TCustomRibbonSkin {
 public:
  Integer GetLoadType() override { return 0; }
  // The stock skin of the active scheme: "RIBBON_SILVER" for "Silver" and
  // "Metallic", "RIBBON_OBSIDIAN" for "Black", "RIBBON_LUNA" otherwise (and
  // without renderer); for load type 1 the matching BMP file beside the
  // executable.
  TKytString GetLoadTypeValue() override;
  void LoadSkin() override;
};

class TKytRibbonColorMap : public TCustomRibbonColorMap {
 public:
  void UpdateColors() override;
};

class TKytRibbonStyleActionBars : public TRibbonStyleActionBars {
 public:
  TKytString GetStyleName() const override { return u"Ribbon - Kyt"; }
  TCustomColorMapClass GetColorMapClass(TObject*) const override { return &NewColorMap<TKytRibbonColorMap>; }
  TRibbonSkinClass GetSkinClass() const override { return &NewRibbonSkin<TKytRibbonSkin>; }
};

// The registered style, from the unit's start to its end; nil outside.
extern TKytRibbonStyleActionBars* KytRibbonStyle;

// The unit "KytRibbonStyle": creates the style, registers it under
// "Ribbon - Kyt"; at the end unregisters and frees it. Started with the
// other units (platform/rtl/units.h); callable directly (idempotent).
void InitializeKytRibbonStyle();
void FinalizeKytRibbonStyle();

}  // namespace kyt
