// TKytBevel: the frame of the pack's graphic controls, and the frame drawing
// it is made of.
//
// A bevel draws in one of four modes. Custom mode stacks an outer 3-D frame,
// a band of the border color and an inner 3-D frame (or, with the shadow
// style, a drop shadow); standard mode draws one of the classic edge styles;
// edge mode draws one edge kind on chosen sides; Windows mode draws the
// sunken frame of a window border unless the host draws it itself. In every
// mode an empty border space follows inside. The width a bevel takes on each
// side (BevelExtend) is recomputed by Change, so a fresh bevel reports 0 until
// a property changes.
#pragma once

#include "core/kyt_object.h"
#include "fill/corner_cuts.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/colors.h"
#include "platform/rtl/typinfo.h"

namespace kyt {

enum TKytBevelMode : Byte { bmCustom, bmStandard, bmEdge, bmWindows };
enum TKytBevelStyle : Byte {
  bvNone,
  bvLowered,
  bvRaised,
  bvFrameLowered,
  bvFrameRaised,
  bvNormal,
  bvShadow,
  bvSpace,
  bvFlat
};
enum TKytBorderStyle : Byte {
  lsNone,
  lsSingle,
  lsLowered,
  lsRaised,
  lsRaisedspb,
  lsLoweredspb,
  lsRaisedExt,
  lsLoweredExt,
  lsFrameInset,
  lsFrameOffset,
  lsWindowBorder,
  lsSingleRaised,
  lsSingleLowered,
  lsDoubleRaised,
  lsDoubleLowered
};
enum TKytEdgeStyle : Byte {
  etRaisedInner,
  etRaisedOuter,
  etSunkenInner,
  etSunkenOuter,
  etBump,
  etEtched,
  etRaised,
  etSunken
};

// [SECTION] Frame drawing
// A 3-D frame of Depth rings in R, which shrinks past what was drawn. Top
// and left take LightColor, bottom and right ShadowColor (swapped for the
// lowered styles, black for bvNormal), meeting diagonally at the top-right
// and bottom-left corners. The frame styles draw an etched double line per
// level and shrink R by Depth + 1; bvFlat frames R once in ShadowColor and
// leaves it; bvNone, bvShadow, bvSpace and depth 0 draw nothing.
void KytDrawFrame3D(TCanvas* Canvas, TRect& R, TKytBevelStyle Style, TColor LightColor, TColor ShadowColor,
                    Integer Depth);
// One of the classic edge styles with the platform's edge drawing; R moves
// inward past the edges drawn. Flags (BF_SOFT, BF_FLAT, BF_MONO...) are
// added to every edge.
void KytDrawStdFrame(TCanvas* Canvas, TRect& R, TKytBorderStyle Style, UINT Flags);
// A drop shadow: ShadowWidth-wide strips of ShadowColor along the right and
// bottom, the two uncovered corner squares in FillColor unless Transparent;
// R loses ShadowWidth on the right and bottom.
void KytDrawFrameShadow(TCanvas* Canvas, TRect& R, Integer ShadowWidth, TColor ShadowColor, TColor FillColor,
                        bool Transparent);
// Count rings of Color framed inside R, each shrinking it by 1.
void KytDrawRings(TCanvas* Canvas, TRect& R, Integer Count, TColor Color);

// [SECTION] TKytBevel
class TKytBevel : public TKytObject {
  KYT_PUBLISHED(TKytBevel, TKytObject)

 public:
  explicit TKytBevel(TPersistent* Owner);

  // From another bevel: styles, widths, sides, border space and width, the
  // three colors, mode, standard style, edge style and SupportWindowsMode,
  // then one Change. Other sources are refused as by the persistent base.
  void Assign(TPersistent* Source) override;
  // Recomputes the extents, then notifies.
  void Change() override;
  // "{Custom}", "{Standard}", "{Edge}" or "{Windows}".
  TKytString GetSetStr() override;
  // Paints into R and answers the rectangle inside the bevel.
  virtual void PaintBevel(TCanvas* Canvas, const TRect& R, TRect& Inner, bool Transparent);
  // The width the bevel takes on each side in its current settings.
  Integer GetBevelExtend() const;

  Integer BevelExtend() const { return FExt; }
  Integer BevelExtendRight() const { return FExtr; }
  bool SupportWindowsMode() const { return FSupport; }
  void SetSupportWindowsMode(bool Value);
  bool ModeChanging() const { return FModeChanging; }
  TKytBevelStyle StyleInner() const { return FBevelStyleInner; }
  void SetStyleInner(TKytBevelStyle Value);
  TKytBevelStyle StyleOuter() const { return FBevelStyleOuter; }
  void SetStyleOuter(TKytBevelStyle Value);
  Byte WidthInner() const { return FBevelWidthInner; }
  void SetWidthInner(Byte Value);
  Byte WidthOuter() const { return FBevelWidthOuter; }
  void SetWidthOuter(Byte Value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { SetColor(0, Value); }
  // The sides an edge-mode bevel draws: fsBottom, fsLeft, fsRight, fsTop.
  TKytFrameSides BorderSides() const { return FBorderSides; }
  void SetBorderSides(TKytFrameSides Value);
  Byte BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Byte Value);
  // The empty space inside all frames.
  Byte BorderInnerWidth() const { return FBorderSpace; }
  void SetBorderInnerWidth(Byte Value);
  TKytEdgeStyle EdgeStyle() const { return FEdgeStyle; }
  void SetEdgeStyle(TKytEdgeStyle Value);
  TColor LightColor() const { return FLightColor; }
  void SetLightColor(TColor Value) { SetColor(1, Value); }
  TKytBevelMode Mode() const { return FMode; }
  void SetMode(TKytBevelMode Value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value) { SetColor(2, Value); }
  TKytBorderStyle StandardStyle() const { return FStyle; }
  void SetStandardStyle(TKytBorderStyle Value);

 private:
  // Index 0: border color, 1: light color, 2: shadow color.
  void SetColor(Integer Index, TColor Value);
  void SetStyleOf(TKytBevelStyle& Self, TKytBevelStyle& Other, TKytBevelStyle Value);
  void PaintEdge(TCanvas* Canvas, TRect& R, bool Transparent) const;

  TKytBevelStyle FBevelStyleInner = bvNone;
  TKytBevelStyle FBevelStyleOuter = bvNone;
  Byte FBevelWidthInner = 1;
  Byte FBevelWidthOuter = 1;
  TColor FBorderColor = clBtnFace;
  Byte FBorderSpace = 0;
  Byte FBorderWidth = 0;
  TKytFrameSides FBorderSides = KytAllFrameSides;
  TKytEdgeStyle FEdgeStyle = etEtched;
  Integer FExt = 0;   // width on each side, computed by Change
  Integer FExtr = 0;  // width on the right and bottom, computed by Change
  TColor FLightColor = clBtnHighlight;
  TKytBevelMode FMode = bmCustom;
  TColor FShadowColor = clBtnShadow;
  TKytBorderStyle FStyle = lsSingleLowered;
  bool FSupport = false;
  bool FModeChanging = false;
};

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TKytBevelMode, "bmCustom", "bmStandard", "bmEdge", "bmWindows")
KYT_ENUM_TYPEINFO(kyt::TKytBevelStyle, "bvNone", "bvLowered", "bvRaised", "bvFrameLowered", "bvFrameRaised",
                  "bvNormal", "bvShadow", "bvSpace", "bvFlat")
KYT_ENUM_TYPEINFO(kyt::TKytBorderStyle, "lsNone", "lsSingle", "lsLowered", "lsRaised", "lsRaisedspb",
                  "lsLoweredspb", "lsRaisedExt", "lsLoweredExt", "lsFrameInset", "lsFrameOffset", "lsWindowBorder",
                  "lsSingleRaised", "lsSingleLowered", "lsDoubleRaised", "lsDoubleLowered")
KYT_ENUM_TYPEINFO(kyt::TKytEdgeStyle, "etRaisedInner", "etRaisedOuter", "etSunkenInner", "etSunkenOuter", "etBump",
                  "etEtched", "etRaised", "etSunken")
