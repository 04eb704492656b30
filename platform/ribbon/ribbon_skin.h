// The ribbon skin: one 440 x 600 pixel, 32-bit bitmap with premultiplied
// alpha that holds every image the ribbon controls paint, and the slot map
// that says where each image lies in it.
//
// Slot map. Every element the ribbon paints reads one rectangle (half-open)
// of the skin bitmap and stretches it to the element's size:
//
//   slot                    rectangle            stretched as
//   --------------------------------------------------------------------
//   rsSmallHover            ( 99,  22, 199, 110) 22 rows each, nine-grid 3:
//   rsSmallPressed          ( 99,  44, 199,  66)   hovered, pressed, checked
//   rsSmallSelected         ( 99,  66, 199,  88)   and checked-hovered small
//   rsSmallHoverSelected    ( 99,  88, 199, 110)   buttons (100 x 22)
//   rsLargeHover            (151, 207, 201, 273) large buttons (50 x 66),
//   rsLargePressed          (101, 273, 151, 339)   nine-grid 3
//   rsLargeSelected         (151, 273, 201, 339)
//   rsLargeHoverSelected    (101, 339, 151, 405)
//   rsTabSelected           (275, 344, 375, 367) tabs: three vertical strips,
//   rsTabHover              (275, 319, 375, 341)   6 pixels, the middle
//   rsTabNormal             (275, 294, 375, 317)   stretched, 6 pixels
//   rsGroupBackground       (225, 504, 245, 590) group, nine-grid 4
//   rsGroupBackgroundHover  (204, 504, 224, 590) group under the mouse
//   rsGroupCaption          (227, 573, 243, 585) group caption band, nine-grid 2
//   rsGroupCaptionHover     (206, 573, 222, 584) the same under the mouse
//   rsPage                  (181, 497, 201, 588) page, nine-grid 4
//   -- the rest is this library's own layout --
//   rsHeader                (  0,   0,  20,  26) caption bar, stretched
//   rsTabRow                ( 20,   0,  40,  23) band behind the tabs, stretched
//   rsQuickAccess           ( 40,   0,  80,  22) quick access toolbar, strips 6
//   rsAppButton             (  0,  30,  40,  70) application button (orb),
//   rsAppButtonHover        ( 40,  30,  80,  70)   copied at its size
//   rsAppButtonPressed      (  0,  70,  40, 110)
//   rsKeyTip                ( 40,  70,  60,  86) key tip box, nine-grid 3
//   rsSeparator             ( 84,  30,  86,  96) group separator, 2 columns,
//                                                  stretched in height
//   rsLargeSplitActive      (  0, 120,  50, 186) the other half of a hovered
//   rsSmallSplitActive      (  0, 190,  96, 212)   split button, nine-grid 3
//   rsDialogLauncher        ( 60, 120,  74, 134) dialog launcher with its
//   rsDialogLauncherHover   ( 74, 120,  88, 134)   arrow, copied at its size
//   rsDialogLauncherPressed ( 60, 134,  74, 148)
//   rsArrowDown             ( 74, 134,  81, 138) drop-down arrow glyph
//   rsCheckBox              (  0, 220,  13, 233) check box, check box checked,
//   rsCheckBoxChecked       ( 13, 220,  26, 233)   radio and radio checked,
//   rsRadio                 ( 26, 220,  39, 233)   copied at their size
//   rsRadioChecked          ( 39, 220,  52, 233)
//   rsMenuGutter            (  0, 240,  26, 260) popup menu image column,
//   rsMenuBack              ( 26, 240,  46, 260)   menu body, stretched
//   rsMenuItemHover         (  0, 262,  40, 284) hovered menu item, nine-grid 3
//   rsMenuSeparator         (  0, 286,  40, 288) menu separator, stretched
//   rsAppMenuBack           (  0, 300,  60, 360) application menu, nine-grid 8
//   rsAppMenuOption         ( 60, 300,  90, 322) option button, nine-grid 3
//   rsGallery               (  0, 370,  40, 410) gallery frame, nine-grid 4
//   rsGalleryItemHover      ( 40, 370,  60, 390) hovered gallery cell, nine-grid 3
//
// Tab states. The skin adapter of the pack paints its tab entries stNormal,
// stHover and stHoverSelected into the tab slots; the names of those entries
// do not match the states the ribbon shows, so this is the one mapping:
//
//   state the ribbon shows     rows       slot            adapter entry
//   selected tab (hovered too) 344..366   rsTabSelected   stHoverSelected
//   hovered unselected tab     319..340   rsTabHover      stHover
//   normal tab                 294..316   rsTabNormal     stNormal
//
// Button states: hover -> ...Hover, mouse held down -> ...Pressed, checked ->
// ...Selected, checked and hovered -> ...HoverSelected. A normal button
// reads no slot (it is transparent over its group).
//
// TCustomRibbonSkin is created in two phases (Create<T>()): the constructor
// builds the bitmap, AfterConstruction runs the virtual LoadSkin, so that a
// subclass's LoadSkin is the one that runs.
//
// Loading a stock skin copies nothing at first: the decoded stock image is
// shared, and the skin's own bitmap holds valid pixels only in the areas a
// subclass has drawn over since the load (DrawingBitmap). The ribbon reads
// each slot through SlotPixels, from the stock image or from those areas;
// Bitmap() fills in the rest of the stock image before it answers, so that
// whoever reads or writes through it sees the whole skin.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/types.h"
#include "platform/rtl/typinfo.h"

namespace kyt {

enum TRibbonSlotId : unsigned char {
  rsSmallHover,
  rsSmallPressed,
  rsSmallSelected,
  rsSmallHoverSelected,
  rsLargeHover,
  rsLargePressed,
  rsLargeSelected,
  rsLargeHoverSelected,
  rsTabSelected,
  rsTabHover,
  rsTabNormal,
  rsGroupBackground,
  rsGroupBackgroundHover,
  rsGroupCaption,
  rsGroupCaptionHover,
  rsPage,
  rsHeader,
  rsTabRow,
  rsQuickAccess,
  rsAppButton,
  rsAppButtonHover,
  rsAppButtonPressed,
  rsKeyTip,
  rsSeparator,
  rsLargeSplitActive,
  rsSmallSplitActive,
  rsDialogLauncher,
  rsDialogLauncherHover,
  rsDialogLauncherPressed,
  rsArrowDown,
  rsCheckBox,
  rsCheckBoxChecked,
  rsRadio,
  rsRadioChecked,
  rsMenuGutter,
  rsMenuBack,
  rsMenuItemHover,
  rsMenuSeparator,
  rsAppMenuBack,
  rsAppMenuOption,
  rsGallery,
  rsGalleryItemHover,
};
constexpr int TRibbonSlotCount = rsGalleryItemHover + 1;

// How a slot is stretched to its destination.
enum TRibbonSlotStretch : unsigned char {
  ssCopy,      // drawn at its own size (centred in the destination)
  ssStretch,   // scaled to the destination as a whole
  ssStrips,    // three vertical strips: Margin, the stretched middle, Margin
  ssNineGrid,  // corners of Margin x Margin kept, edges and middle stretched
};

struct TRibbonSlot {
  TRect Rect;
  TRibbonSlotStretch Stretch;
  Integer Margin;
  const char* Name;
};

constexpr Integer kRibbonSkinWidth = 440;
constexpr Integer kRibbonSkinHeight = 600;

// The slot map in slot order (see the table above).
inline constexpr TRibbonSlot kRibbonSlots[TRibbonSlotCount] = {
    {{99, 22, 199, 44}, ssNineGrid, 3, "rsSmallHover"},
    {{99, 44, 199, 66}, ssNineGrid, 3, "rsSmallPressed"},
    {{99, 66, 199, 88}, ssNineGrid, 3, "rsSmallSelected"},
    {{99, 88, 199, 110}, ssNineGrid, 3, "rsSmallHoverSelected"},
    {{151, 207, 201, 273}, ssNineGrid, 3, "rsLargeHover"},
    {{101, 273, 151, 339}, ssNineGrid, 3, "rsLargePressed"},
    {{151, 273, 201, 339}, ssNineGrid, 3, "rsLargeSelected"},
    {{101, 339, 151, 405}, ssNineGrid, 3, "rsLargeHoverSelected"},
    {{275, 344, 375, 367}, ssStrips, 6, "rsTabSelected"},
    {{275, 319, 375, 341}, ssStrips, 6, "rsTabHover"},
    {{275, 294, 375, 317}, ssStrips, 6, "rsTabNormal"},
    {{225, 504, 245, 590}, ssNineGrid, 4, "rsGroupBackground"},
    {{204, 504, 224, 590}, ssNineGrid, 4, "rsGroupBackgroundHover"},
    {{227, 573, 243, 585}, ssNineGrid, 2, "rsGroupCaption"},
    {{206, 573, 222, 584}, ssNineGrid, 2, "rsGroupCaptionHover"},
    {{181, 497, 201, 588}, ssNineGrid, 4, "rsPage"},
    {{0, 0, 20, 26}, ssStretch, 0, "rsHeader"},
    {{20, 0, 40, 23}, ssStretch, 0, "rsTabRow"},
    {{40, 0, 80, 22}, ssStrips, 6, "rsQuickAccess"},
    {{0, 30, 40, 70}, ssCopy, 0, "rsAppButton"},
    {{40, 30, 80, 70}, ssCopy, 0, "rsAppButtonHover"},
    {{0, 70, 40, 110}, ssCopy, 0, "rsAppButtonPressed"},
    {{40, 70, 60, 86}, ssNineGrid, 3, "rsKeyTip"},
    {{84, 30, 86, 96}, ssStretch, 0, "rsSeparator"},
    {{0, 120, 50, 186}, ssNineGrid, 3, "rsLargeSplitActive"},
    {{0, 190, 96, 212}, ssNineGrid, 3, "rsSmallSplitActive"},
    {{60, 120, 74, 134}, ssCopy, 0, "rsDialogLauncher"},
    {{74, 120, 88, 134}, ssCopy, 0, "rsDialogLauncherHover"},
    {{60, 134, 74, 148}, ssCopy, 0, "rsDialogLauncherPressed"},
    {{74, 134, 81, 138}, ssCopy, 0, "rsArrowDown"},
    {{0, 220, 13, 233}, ssCopy, 0, "rsCheckBox"},
    {{13, 220, 26, 233}, ssCopy, 0, "rsCheckBoxChecked"},
    {{26, 220, 39, 233}, ssCopy, 0, "rsRadio"},
    {{39, 220, 52, 233}, ssCopy, 0, "rsRadioChecked"},
    {{0, 240, 26, 260}, ssStretch, 0, "rsMenuGutter"},
    {{26, 240, 46, 260}, ssStretch, 0, "rsMenuBack"},
    {{0, 262, 40, 284}, ssNineGrid, 3, "rsMenuItemHover"},
    {{0, 286, 40, 288}, ssStretch, 0, "rsMenuSeparator"},
    {{0, 300, 60, 360}, ssNineGrid, 8, "rsAppMenuBack"},
    {{60, 300, 90, 322}, ssNineGrid, 3, "rsAppMenuOption"},
    {{0, 370, 40, 410}, ssNineGrid, 4, "rsGallery"},
    {{40, 370, 60, 390}, ssNineGrid, 3, "rsGalleryItemHover"},
};

inline const TRibbonSlot& RibbonSlot(TRibbonSlotId Id) { return kRibbonSlots[Id]; }

// [SECTION] TCustomRibbonSkin
class TCustomRibbonSkin : public TObject {
 public:
  TCustomRibbonSkin();
  ~TCustomRibbonSkin() override;

  // Two-phase creation: constructs T, then runs its LoadSkin.
  template <typename T>
  static std::unique_ptr<T> Create() {
    std::unique_ptr<T> skin(new T());
    skin->AfterConstruction();
    return skin;
  }
  virtual void AfterConstruction();

  // 440 x 600, pf32bit, afPremultiplied: the whole skin, which may be read
  // and written until the next LoadSkin (ask again after one: a load
  // leaves the pointer the same but its pixels incomplete until then).
  TBitmap* Bitmap() const;
  // The bitmap that holds the pixels of aRect as Bitmap() shows them,
  // without completing the skin: the stock image itself where nothing has
  // been drawn since the load. For reading within aRect, until the skin
  // next changes.
  const TBitmap& SlotPixels(const TRect& aRect) const;

  // 0: GetLoadTypeValue names a resource (the stock skins "RIBBON_LUNA",
  // "RIBBON_SILVER", "RIBBON_OBSIDIAN"); 1: it names a BMP file.
  virtual Integer GetLoadType() { return 0; }
  virtual TKytString GetLoadTypeValue() { return u"RIBBON_LUNA"; }
  // Replaces the bitmap's content with the image GetLoadTypeValue names.
  // EResNotFound "Resource %s not found" for an unknown resource; the
  // bitmap reader's error for a file that cannot be read.
  virtual void LoadSkin();

  // Raised after every LoadSkin (the ribbons repaint from it).
  Integer LoadCount() const { return FLoadCount; }

 protected:
  void LoadFromResource(const TKytString& Name);
  void LoadFromBitmapFile(const TKytString& FileName);
  // The skin's bitmap for drawing over the loaded image within aArea (and
  // only there): the stock pixels of aArea are in place first, except
  // where an earlier drawing since the load already covers them.
  TBitmap* DrawingBitmap(const TRect& aArea);

 private:
  // Copies the stock image into the part of aArea that no drawn area covers.
  void CopyUndrawn(const TRect& aArea) const;

  std::unique_ptr<TBitmap> FBitmap;
  Integer FLoadCount = 0;
  // The loaded stock image while FBitmap holds it only within FDrawn;
  // nullptr once FBitmap is complete.
  mutable const TBitmap* FPendingBase = nullptr;
  std::vector<TRect> FDrawn;
};

// The folder of the running executable, with a trailing delimiter.
TKytString RibbonApplicationDirectory();

// [SECTION] Stock skin resources
// A skin resource is a named resource of type RT_RCDATA (stored
// zlib-compressed) whose data is the 440 x 600 top-down image, four bytes per
// pixel (blue, green, red, alpha; premultiplied).
//
// The decoded bitmap of a resource, decoded at the first request and kept
// (a resource registered again under the name is decoded anew); nullptr when
// no resource of that name exists. Raises EInvalidGraphic for data that is
// not a skin.
const TBitmap* RibbonSkinResourceBitmap(const TKytString& Name);
// Resource data of a 440 x 600 pf32bit bitmap, and back.
std::vector<Byte> EncodeRibbonSkin(const TBitmap& Bitmap);
void DecodeRibbonSkin(const std::vector<Byte>& Data, TBitmap& Bitmap);
// Registers the three stock skins compiled into the library (idempotent).
void RegisterStockRibbonSkins();

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TRibbonSlotId, "rsSmallHover", "rsSmallPressed", "rsSmallSelected", "rsSmallHoverSelected",
                  "rsLargeHover", "rsLargePressed", "rsLargeSelected", "rsLargeHoverSelected", "rsTabSelected",
                  "rsTabHover", "rsTabNormal", "rsGroupBackground", "rsGroupBackgroundHover", "rsGroupCaption",
                  "rsGroupCaptionHover", "rsPage", "rsHeader", "rsTabRow", "rsQuickAccess", "rsAppButton",
                  "rsAppButtonHover", "rsAppButtonPressed", "rsKeyTip", "rsSeparator", "rsLargeSplitActive",
                  "rsSmallSplitActive", "rsDialogLauncher", "rsDialogLauncherHover", "rsDialogLauncherPressed",
                  "rsArrowDown", "rsCheckBox", "rsCheckBoxChecked", "rsRadio", "rsRadioChecked", "rsMenuGutter",
                  "rsMenuBack", "rsMenuItemHover", "rsMenuSeparator", "rsAppMenuBack", "rsAppMenuOption", "rsGallery",
                  "rsGalleryItemHover")
