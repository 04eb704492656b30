// Types of the gradient theme engine: the theme and color-scheme
// enumerations with their names, the fill, frame and text descriptor records
// that describe how one element detail is painted, the per-element metadata
// that lets code walk every descriptor table, and the drawing events an
// application can use to take over the painting of an element or a glyph.
//
// Descriptor records are values: copying one copies its filler references,
// not the fillers. Whoever holds the table a descriptor lives in owns its
// fillers (the renderer for its own tables, the ribbon adapter for its skin
// tables); CloneDescriptor makes new fillers.
#pragma once

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "fill/frames.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/gdiobj.h"
#include "platform/gdi/objects.h"
#include "platform/rtl/object.h"
#include "platform/rtl/typinfo.h"
#include "platform/rtl/types.h"
#include "platform/vcl/themedelements.h"

namespace kyt {

class TKytFiller;

// [SECTION] Themes and color schemes

enum TKytGradientTheme : Byte { gtOffice2007 = 0, gtCustom = 1, gtUnknown = 2 };
inline constexpr std::array<const char16_t*, 3> cGradientThemeNames = {u"Office2007", u"Custom", u"Unknown"};

enum TKytColorScheme : Byte {
  csBlue = 0,
  csMetallic = 1,
  csHomestead = 2,
  csBlack = 3,
  csVistaBasic = 4,
  csCustom = 5,
  csUnknown = 6,
};
inline constexpr std::array<const char16_t*, 7> CBuiltInColorSchemes = {
    u"Blue", u"Metallic", u"Homestead", u"Black", u"VistaBasic", u"Custom", u"Unknown"};

enum TKytThemedButtonState : Byte { btnsNormal = 0, btnsHot = 1, btnsPressed = 2, btnsDisabled = 3 };
enum TKytDirection : Byte { tdRight = 0, tdDown = 1, tdLeft = 2, tdUp = 3 };

// [SECTION] Descriptor records

enum TKytGradientThemeFillParam : Byte { gflpRenderMode = 0 };
inline constexpr int cGradientThemeFillParamCount = 1;

enum TKytGradientFillPart : Byte { gfpMain = 0, gfpDeco1 = 1, gfpDeco2 = 2, gfpDeco3 = 3, gfpDeco4 = 4 };
inline constexpr int cGradientFillPartCount = 5;

// Fill render mode: bit 0 or 1 fills the main figure with one solid color
// (fixed color 0 of the main filler) instead of its gradient; bit 2 turns on
// anti-aliasing of the main figure.
inline constexpr Byte cStandardFillRenderMode = 4;

// One byte each: widths, gaps and cut sizes in pixels (or percent where the
// matching value type says so), packed side sets and corner cut types.
enum TKytGradientThemeFrameParam : Byte {
  gfrpRenderMode = 0,
  gfrpOuterBorderSides = 1,
  gfrpInnerBorderSides = 2,
  gfrpOuterBorderEdgeWidth = 3,
  gfrpInnerBorderEdgeWidth = 4,
  gfrpSpaceEdgeWidth = 5,
  gfrpOuterBorderWidth = 6,
  gfrpInnerBorderWidth = 7,
  gfrpOuterBorderGap = 8,
  gfrpInnerBorderGap = 9,
  gfrpTopSpaceWidth = 10,
  gfrpRightSpaceWidth = 11,
  gfrpBottomSpaceWidth = 12,
  gfrpLeftSpaceWidth = 13,
  gfrpCutValueUsage = 14,
  gfrpOuterBorderInnerCutType = 15,
  gfrpOuterBorderOuterCutType = 16,
  gfrpOuterBorderInnerCutX = 17,
  gfrpOuterBorderInnerCutY = 18,
  gfrpOuterBorderOuterCutX = 19,
  gfrpOuterBorderOuterCutY = 20,
  gfrpOuterBorderInnerCutXValueType = 21,
  gfrpOuterBorderInnerCutYValueType = 22,
  gfrpOuterBorderOuterCutXValueType = 23,
  gfrpOuterBorderOuterCutYValueType = 24,
  gfrpInnerSpaceInnerCutType = 25,
  gfrpInnerSpaceOuterCutType = 26,
  gfrpInnerSpaceInnerCutX = 27,
  gfrpInnerSpaceInnerCutY = 28,
  gfrpInnerSpaceOuterCutX = 29,
  gfrpInnerSpaceOuterCutY = 30,
  gfrpInnerSpaceInnerCutXValueType = 31,
  gfrpInnerSpaceInnerCutYValueType = 32,
  gfrpInnerSpaceOuterCutXValueType = 33,
  gfrpInnerSpaceOuterCutYValueType = 34,
  // In the inner border's group the outer values come before the inner ones.
  gfrpInnerBorderOuterCutType = 35,
  // Also the corner cuts of the filled main figure, like the three after it.
  gfrpInnerBorderInnerCutType = 36,
  gfrpInnerBorderOuterCutX = 37,
  gfrpInnerBorderOuterCutY = 38,
  gfrpInnerBorderInnerCutX = 39,
  gfrpInnerBorderInnerCutY = 40,
  gfrpInnerBorderOuterCutXValueType = 41,
  gfrpInnerBorderOuterCutYValueType = 42,
  gfrpInnerBorderInnerCutXValueType = 43,
  gfrpInnerBorderInnerCutYValueType = 44,
};
inline constexpr int cGradientThemeFrameParamCount = 45;

// Frame render mode bits (bits 0 and 1 are not used).
inline constexpr Byte cRM_OuterBorderAntiALiasing = 4;
inline constexpr Byte cRM_OuterBorderSoftEdge = 8;
inline constexpr Byte cRM_InnerSpaceAntiALiasing = 16;
inline constexpr Byte cRM_InnerSpaceSoftEdge = 32;
inline constexpr Byte cRM_InnerBorderAntiALiasing = 64;
inline constexpr Byte cRM_InnerBorderSoftEdge = 128;
inline constexpr Byte cStandardFrameRenderMode = 84;

inline constexpr int cGradientFramePartCount = 3;  // sfpOuterBorder, sfpInnerBorder, sfpInnerSpace

// A nil filler means that part is not painted.
struct TKytGradientThemeFillDescriptor {
  std::array<Byte, cGradientThemeFillParamCount> Params{};
  std::array<TKytFiller*, cGradientFillPartCount> Fillers{};
};

struct TKytGradientThemeFrameDescriptor {
  std::array<Byte, cGradientThemeFrameParamCount> Params{};
  std::array<TKytFiller*, cGradientFramePartCount> Fillers{};  // indexed by TKytGradientSimpleFramePartKind
};

// An all-zero font means "the caller's font".
struct TKytGradientThemeTextDescriptor {
  LOGFONTW Params{};
  TColor Color = 0;
};

// [SECTION] Metadata

// What the renderer holds for one themed element: the detail enumeration
// (name and bounds; nil when the element is not supported) and the first
// entries of its descriptor tables (nil where the element has none).
struct TKytThemeDetailMetaData {
  const TEnumTypeInfo* DetailTypeInfo = nullptr;
  TKytGradientThemeFillDescriptor* FillData = nullptr;
  TKytGradientThemeFrameDescriptor* FrameData = nullptr;
  TKytGradientThemeTextDescriptor* TextData = nullptr;
  void* AuxData = nullptr;

  // Number of details (0 for an unsupported element).
  Integer DetailCount() const {
    return DetailTypeInfo ? DetailTypeInfo->MaxValue - DetailTypeInfo->MinValue + 1 : 0;
  }
};

// One entry per TThemedElement value.
struct TKytThemeElementMetaData {
  const TEnumTypeInfo* ElementTypeInfo = nullptr;
  std::vector<TKytThemeDetailMetaData> DetailData;
};

// [SECTION] Drawing events
//
// Each passes the renderer as Sender and the target device context, and ends
// with aExitPainter, false on entry: a handler that sets it takes over the
// drawing and the renderer paints nothing more for that call.

using TKytThemesOnDrawElement =
    std::function<void(TObject* Sender, HDC DC, const TEnumTypeInfo* aElementTypeInfo,
                       const TEnumTypeInfo* aDetailTypeInfo, Integer aElement, Integer aDetail, const TRect& ARect,
                       const TRect* ClipRect, bool& aExitPainter)>;
using TKytThemesOnDrawCheckMarkEvent =
    std::function<void(TObject* Sender, HDC DC, const TRect& ARect, TThemedButton aCheckBox, bool& aExitPainter)>;
using TKytThemesOnDrawScrollThumbGripperEvent =
    std::function<void(TObject* Sender, HDC DC, const TRect& aRect, TThemedScrollBar Detail, bool& aExitPainter)>;
using TKytThemesOnDrawArrowEvent = std::function<void(TObject* Sender, HDC DC, const TRect& ARect, TKytDirection ADir,
                                                      bool aDrawShadow, bool aEnabled, bool& aExitPainter)>;
using TKytThemesOnDrawGradientArrowEvent =
    std::function<void(TObject* Sender, HDC DC, const TRect& ARect, TKytDirection ADir,
                       TKytThemedButtonState aState, bool& aExitPainter)>;
using TKytThemesOnDrawSimpleSignEvent =
    std::function<void(TObject* Sender, HDC DC, const TRect& ARect, bool aDrawShadow, bool& aExitPainter)>;

// The eight drawing events in one record, in their published order.
struct TKytGradientThemeDrawEvents {
  TKytThemesOnDrawElement OnDrawElement;
  TKytThemesOnDrawCheckMarkEvent OnDrawCheckMark;
  TKytThemesOnDrawScrollThumbGripperEvent OnDrawScrollThumbGripper;
  TKytThemesOnDrawArrowEvent OnDrawArrow;
  TKytThemesOnDrawGradientArrowEvent OnDrawGradientArrow;
  TKytThemesOnDrawSimpleSignEvent OnDrawPlus;
  TKytThemesOnDrawSimpleSignEvent OnDrawMinus;
  TKytThemesOnDrawSimpleSignEvent OnDrawCross;
};

// The holder both the controller and the renderer derive from: one accessor
// pair per event, and the record as a whole, which the controller's Loaded
// hands to the renderer assigned and empty events alike.
class TKytGradientThemeDrawEventHolder {
 public:
  const TKytGradientThemeDrawEvents& DrawEvents() const { return FDrawEvents; }
  void SetDrawEvents(const TKytGradientThemeDrawEvents& aEvents) { FDrawEvents = aEvents; }

  const TKytThemesOnDrawElement& OnDrawElement() const { return FDrawEvents.OnDrawElement; }
  void SetOnDrawElement(TKytThemesOnDrawElement aValue) { FDrawEvents.OnDrawElement = std::move(aValue); }
  const TKytThemesOnDrawCheckMarkEvent& OnDrawCheckMark() const { return FDrawEvents.OnDrawCheckMark; }
  void SetOnDrawCheckMark(TKytThemesOnDrawCheckMarkEvent aValue) { FDrawEvents.OnDrawCheckMark = std::move(aValue); }
  const TKytThemesOnDrawScrollThumbGripperEvent& OnDrawScrollThumbGripper() const {
    return FDrawEvents.OnDrawScrollThumbGripper;
  }
  void SetOnDrawScrollThumbGripper(TKytThemesOnDrawScrollThumbGripperEvent aValue) {
    FDrawEvents.OnDrawScrollThumbGripper = std::move(aValue);
  }
  const TKytThemesOnDrawArrowEvent& OnDrawArrow() const { return FDrawEvents.OnDrawArrow; }
  void SetOnDrawArrow(TKytThemesOnDrawArrowEvent aValue) { FDrawEvents.OnDrawArrow = std::move(aValue); }
  const TKytThemesOnDrawGradientArrowEvent& OnDrawGradientArrow() const { return FDrawEvents.OnDrawGradientArrow; }
  void SetOnDrawGradientArrow(TKytThemesOnDrawGradientArrowEvent aValue) {
    FDrawEvents.OnDrawGradientArrow = std::move(aValue);
  }
  const TKytThemesOnDrawSimpleSignEvent& OnDrawPlus() const { return FDrawEvents.OnDrawPlus; }
  void SetOnDrawPlus(TKytThemesOnDrawSimpleSignEvent aValue) { FDrawEvents.OnDrawPlus = std::move(aValue); }
  const TKytThemesOnDrawSimpleSignEvent& OnDrawMinus() const { return FDrawEvents.OnDrawMinus; }
  void SetOnDrawMinus(TKytThemesOnDrawSimpleSignEvent aValue) { FDrawEvents.OnDrawMinus = std::move(aValue); }
  const TKytThemesOnDrawSimpleSignEvent& OnDrawCross() const { return FDrawEvents.OnDrawCross; }
  void SetOnDrawCross(TKytThemesOnDrawSimpleSignEvent aValue) { FDrawEvents.OnDrawCross = std::move(aValue); }

 protected:
  TKytGradientThemeDrawEvents FDrawEvents;
};

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TKytGradientTheme, "gtOffice2007", "gtCustom", "gtUnknown")
KYT_ENUM_TYPEINFO(kyt::TKytColorScheme, "csBlue", "csMetallic", "csHomestead", "csBlack", "csVistaBasic", "csCustom",
                  "csUnknown")
KYT_ENUM_TYPEINFO(kyt::TKytThemedButtonState, "btnsNormal", "btnsHot", "btnsPressed", "btnsDisabled")
KYT_ENUM_TYPEINFO(kyt::TKytDirection, "tdRight", "tdDown", "tdLeft", "tdUp")
KYT_ENUM_TYPEINFO(kyt::TKytGradientFillPart, "gfpMain", "gfpDeco1", "gfpDeco2", "gfpDeco3", "gfpDeco4")
KYT_ENUM_TYPEINFO(kyt::TKytGradientThemeFrameParam, "gfrpRenderMode", "gfrpOuterBorderSides", "gfrpInnerBorderSides",
                  "gfrpOuterBorderEdgeWidth", "gfrpInnerBorderEdgeWidth", "gfrpSpaceEdgeWidth",
                  "gfrpOuterBorderWidth", "gfrpInnerBorderWidth", "gfrpOuterBorderGap", "gfrpInnerBorderGap",
                  "gfrpTopSpaceWidth", "gfrpRightSpaceWidth", "gfrpBottomSpaceWidth", "gfrpLeftSpaceWidth",
                  "gfrpCutValueUsage", "gfrpOuterBorderInnerCutType", "gfrpOuterBorderOuterCutType",
                  "gfrpOuterBorderInnerCutX", "gfrpOuterBorderInnerCutY", "gfrpOuterBorderOuterCutX",
                  "gfrpOuterBorderOuterCutY", "gfrpOuterBorderInnerCutXValueType",
                  "gfrpOuterBorderInnerCutYValueType", "gfrpOuterBorderOuterCutXValueType",
                  "gfrpOuterBorderOuterCutYValueType", "gfrpInnerSpaceInnerCutType", "gfrpInnerSpaceOuterCutType",
                  "gfrpInnerSpaceInnerCutX", "gfrpInnerSpaceInnerCutY", "gfrpInnerSpaceOuterCutX",
                  "gfrpInnerSpaceOuterCutY", "gfrpInnerSpaceInnerCutXValueType",
                  "gfrpInnerSpaceInnerCutYValueType", "gfrpInnerSpaceOuterCutXValueType",
                  "gfrpInnerSpaceOuterCutYValueType", "gfrpInnerBorderOuterCutType", "gfrpInnerBorderInnerCutType",
                  "gfrpInnerBorderOuterCutX", "gfrpInnerBorderOuterCutY", "gfrpInnerBorderInnerCutX",
                  "gfrpInnerBorderInnerCutY", "gfrpInnerBorderOuterCutXValueType",
                  "gfrpInnerBorderOuterCutYValueType", "gfrpInnerBorderInnerCutXValueType",
                  "gfrpInnerBorderInnerCutYValueType")
