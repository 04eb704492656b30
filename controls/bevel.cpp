/*
 * Draws 3-D frames, system edges, drop shadows and plain rings, and keeps the bevel settings that
 * choose among them. The drawing functions take a rectangle by reference and in general move it
 * past what they painted, so PaintBevel chains them from the outside in and hands back what is
 * left as Inner. Change turns the settings into the cached extents FExt and FExtr and then
 * notifies. PaintBevel reads FExt, so Change has to run after a setting before painting reflects
 * it.
 */
#include "controls/bevel.h"

#include <utility>

#include "platform/gdi/draw.h"
#include "platform/gdi/edges.h"
#include "platform/vcl/published.h"

namespace kyt {

namespace {

// The right column and bottom row lie outside R, as usual with GDI rectangles. An empty or
// inverted R paints nothing, so callers may pass strips that have shrunk away. The brush is never
// selected into the DC, so the canvas's own brush stays as it was.
void FillColor(HDC DC, const TRect& R, TColor Color) {
  if (R.Left >= R.Right || R.Top >= R.Bottom) return;
  HBRUSH b = CreateSolidBrush(ColorToRGB(Color));
  FillRect(DC, &R, b);
  DeleteObject(b);
}

void FrameColor(HDC DC, const TRect& R, TColor Color) {
  if (R.Left >= R.Right || R.Top >= R.Bottom) return;
  HBRUSH b = CreateSolidBrush(ColorToRGB(Color));
  FrameRect(DC, &R, b);
  DeleteObject(b);
}

// Does not clamp: a rectangle reaching from 0 to 4, shrunk by 3, becomes 3 to 1. FillColor and
// FrameColor skip such a rectangle.
void Shrink(TRect& R, Integer d) {
  R.Left += d;
  R.Top += d;
  R.Right -= d;
  R.Bottom -= d;
}

UINT SidesToFlags(TKytFrameSides Sides) {
  UINT f = 0;
  if (Sides.Contains(fsLeft)) f |= BF_LEFT;
  if (Sides.Contains(fsTop)) f |= BF_TOP;
  if (Sides.Contains(fsRight)) f |= BF_RIGHT;
  if (Sides.Contains(fsBottom)) f |= BF_BOTTOM;
  return f;
}

// Indexed directly by TKytEdgeStyle, so the order must follow that enumeration: etEtched is 5 and
// picks EDGE_ETCHED. A new style needs an entry at the same position.
constexpr UINT kEdgeKinds[] = {BDR_RAISEDINNER, BDR_RAISEDOUTER, BDR_SUNKENINNER, BDR_SUNKENOUTER,
                               EDGE_BUMP,       EDGE_ETCHED,     EDGE_RAISED,     EDGE_SUNKEN};

// Edges drawn one after another on the same, moving rectangle.
void Edge(HDC DC, TRect& R, UINT Kind, UINT Sides, UINT Flags) { DrawEdge(DC, &R, Kind, Sides | Flags | BF_ADJUST); }

// An edge drawn without moving the rectangle.
void EdgeFixed(HDC DC, const TRect& R, UINT Kind, UINT Sides, UINT Flags) {
  TRect r = R;
  DrawEdge(DC, &r, Kind, Sides | Flags);
}

}  // namespace

// [SECTION] Frame drawing

void KytDrawRings(TCanvas* Canvas, TRect& R, Integer Count, TColor Color) {
  HDC dc = Canvas->Handle();
  for (Integer i = 0; i < Count; ++i) {
    FrameColor(dc, R, Color);
    Shrink(R, 1);
  }
}

void KytDrawFrame3D(TCanvas* Canvas, TRect& R, TKytBevelStyle Style, TColor LightColor, TColor ShadowColor,
                    Integer Depth) {
  if (Depth <= 0 || Style == bvNone || Style == bvShadow || Style == bvSpace) return;
  HDC dc = Canvas->Handle();
  TColor tl = LightColor, br = ShadowColor;
  if (Style == bvLowered || Style == bvFrameLowered) std::swap(tl, br);
  if (Style == bvNormal) tl = br = clBlack;
  switch (Style) {
    case bvFlat: FrameColor(dc, R, ShadowColor); return;
    case bvFrameLowered:
    case bvFrameRaised:
      // Each level is two frames offset by one pixel, the tl frame painted over the br frame where
      // they cross. With R 0,0,10,10 and Depth 1 they are 1,1,10,10 and 0,0,9,9.
      for (Integer i = 0; i < Depth; ++i) {
        FrameColor(dc, {R.Left + 1, R.Top + 1, R.Right, R.Bottom}, br);
        FrameColor(dc, {R.Left, R.Top, R.Right - 1, R.Bottom - 1}, tl);
        Shrink(R, 1);
      }
      // The offset frame reaches one pixel further in than the loop has shrunk, so one more step
      // clears it: 0,0,10,10 ends as 2,2,8,8. GetBevelExtend adds the same extra pixel.
      Shrink(R, 1);
      return;
    default:
      for (Integer i = 0; i < Depth; ++i) {
        // Top row and left column; the right column and bottom row follow
        // and own the top-right and bottom-left corner pixels.
        FillColor(dc, {R.Left, R.Top, R.Right - 1, R.Top + 1}, tl);
        FillColor(dc, {R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1}, tl);
        FillColor(dc, {R.Right - 1, R.Top, R.Right, R.Bottom - 1}, br);
        FillColor(dc, {R.Left, R.Bottom - 1, R.Right, R.Bottom}, br);
        Shrink(R, 1);
      }
      return;
  }
}

void KytDrawStdFrame(TCanvas* Canvas, TRect& R, TKytBorderStyle Style, UINT Flags) {
  HDC dc = Canvas->Handle();
  switch (Style) {
    case lsNone: break;
    case lsSingle:
      Edge(dc, R, BDR_SUNKENOUTER, BF_TOPLEFT, Flags | BF_SOFT);
      EdgeFixed(dc, R, BDR_RAISEDOUTER, BF_BOTTOMRIGHT, Flags | BF_SOFT);
      break;
    case lsLowered: Edge(dc, R, EDGE_SUNKEN, BF_RECT, Flags | BF_SOFT); break;
    case lsRaised: Edge(dc, R, EDGE_RAISED, BF_RECT, Flags | BF_SOFT); break;
    case lsRaisedspb:
      Edge(dc, R, BDR_RAISEDOUTER, BF_RECT, Flags | BF_SOFT);
      Edge(dc, R, BDR_RAISEDINNER, BF_BOTTOMRIGHT, Flags);
      break;
    case lsLoweredspb:
      Edge(dc, R, BDR_SUNKENOUTER, BF_RECT, Flags);
      Edge(dc, R, BDR_SUNKENINNER, BF_TOPLEFT, Flags);
      break;
    case lsRaisedExt:
      Edge(dc, R, BDR_RAISEDOUTER, BF_RECT, Flags | BF_SOFT);
      Edge(dc, R, BDR_RAISEDINNER, BF_BOTTOMRIGHT, Flags);
      // The inner edge moved only the right and bottom. Stepping the other two sides evens out the
      // frame, from 1,1,8,8 to 2,2,8,8 for a 10 by 10 rectangle, and matches the width 2 that
      // GetBevelExtend reports.
      ++R.Top;
      ++R.Left;
      break;
    case lsLoweredExt:
      Edge(dc, R, BDR_SUNKENOUTER, BF_RECT, Flags);
      Edge(dc, R, BDR_SUNKENINNER, BF_TOPLEFT, Flags);
      --R.Right;
      --R.Bottom;
      break;
    case lsFrameInset: Edge(dc, R, EDGE_ETCHED, BF_RECT, Flags); break;
    case lsFrameOffset:
      Edge(dc, R, BDR_RAISEDINNER, BF_RECT, Flags);
      Edge(dc, R, BDR_SUNKENOUTER, BF_RECT, Flags);
      break;
    case lsWindowBorder:
      Edge(dc, R, BDR_RAISEDOUTER, BF_BOTTOMRIGHT, Flags);
      ++R.Top;
      ++R.Left;
      Edge(dc, R, BDR_RAISEDINNER, BF_RECT, Flags);
      break;
    case lsSingleRaised: Edge(dc, R, BDR_RAISEDINNER, BF_RECT, Flags); break;
    case lsSingleLowered: Edge(dc, R, BDR_SUNKENOUTER, BF_RECT, Flags); break;
    case lsDoubleRaised:
      Edge(dc, R, BDR_RAISEDINNER, BF_RECT, Flags);
      Edge(dc, R, BDR_RAISEDINNER, BF_RECT, Flags);
      break;
    case lsDoubleLowered:
      Edge(dc, R, BDR_SUNKENOUTER, BF_RECT, Flags);
      Edge(dc, R, BDR_SUNKENOUTER, BF_RECT, Flags);
      break;
  }
}

void KytDrawFrameShadow(TCanvas* Canvas, TRect& R, Integer ShadowWidth, TColor ShadowColor, TColor FillColorValue,
                        bool Transparent) {
  if (ShadowWidth <= 0) return;
  HDC dc = Canvas->Handle();
  const Integer w = ShadowWidth;
  // With w 3 and R 0,0,20,20 the strips are 17,3,20,20 and 3,17,20,20. They start w in from the
  // top and left, which gives the offset look, and overlap in the bottom-right corner.
  FillColor(dc, {R.Right - w, R.Top + w, R.Right, R.Bottom}, ShadowColor);
  FillColor(dc, {R.Left + w, R.Bottom - w, R.Right, R.Bottom}, ShadowColor);
  if (!Transparent) {
    // The squares the shadow leaves open, 17,0,20,3 and 0,17,3,20 in the same example, would keep
    // whatever was on the canvas before, so an opaque bevel fills them.
    FillColor(dc, {R.Right - w, R.Top, R.Right, R.Top + w}, FillColorValue);
    FillColor(dc, {R.Left, R.Bottom - w, R.Left + w, R.Bottom}, FillColorValue);
  }
  R.Right -= w;
  R.Bottom -= w;
}

// [SECTION] TKytBevel

KYT_DEFINE_CLASS(TKytBevel)

void TKytBevel::DefinePublished(TClassBuilder<TKytBevel>& B) {
  using C = TKytBevel;
  B.Prop(u"SupportWindowsMode", &C::SupportWindowsMode, &C::SetSupportWindowsMode)
      .Prop(u"StyleInner", &C::StyleInner, &C::SetStyleInner)
      .Prop(u"StyleOuter", &C::StyleOuter, &C::SetStyleOuter)
      .Prop(u"WidthInner", &C::WidthInner, &C::SetWidthInner)
      .Prop(u"WidthOuter", &C::WidthOuter, &C::SetWidthOuter)
      .ColorProp(u"BorderColor", &C::BorderColor, &C::SetBorderColor)
      .Prop(u"BorderSides", &C::BorderSides, &C::SetBorderSides)
      .Prop(u"BorderWidth", &C::BorderWidth, &C::SetBorderWidth)
      .Prop(u"BorderInnerWidth", &C::BorderInnerWidth, &C::SetBorderInnerWidth)
      .Prop(u"EdgeStyle", &C::EdgeStyle, &C::SetEdgeStyle)
      .ColorProp(u"LightColor", &C::LightColor, &C::SetLightColor)
      .Prop(u"Mode", &C::Mode, &C::SetMode)
      .ColorProp(u"ShadowColor", &C::ShadowColor, &C::SetShadowColor)
      .Prop(u"StandardStyle", &C::StandardStyle, &C::SetStandardStyle);
}

TKytBevel::TKytBevel(TPersistent* Owner) : TKytObject(Owner) {}

void TKytBevel::SetSupportWindowsMode(bool Value) {
  if (FSupport == Value) return;
  FSupport = Value;
  Change();
}

// With both styles at bvShadow, setting the inner one to bvRaised leaves the outer one at bvNone,
// under a single Change. So bvShadow is held by both styles or by neither, which lets
// GetBevelExtend test the inner style and PaintBevel the outer one.
void TKytBevel::SetStyleOf(TKytBevelStyle& Self, TKytBevelStyle& Other, TKytBevelStyle Value) {
  if (Self == Value) return;
  // The drop shadow takes both styles: entering it on one side sets the
  // other, leaving it on one side clears the other.
  if (Value == bvShadow)
    Other = bvShadow;
  else if (Self == bvShadow)
    Other = bvNone;
  Self = Value;
  Change();
}

void TKytBevel::SetStyleInner(TKytBevelStyle Value) { SetStyleOf(FBevelStyleInner, FBevelStyleOuter, Value); }
void TKytBevel::SetStyleOuter(TKytBevelStyle Value) { SetStyleOf(FBevelStyleOuter, FBevelStyleInner, Value); }

void TKytBevel::SetWidthInner(Byte Value) {
  if (FBevelWidthInner == Value) return;
  FBevelWidthInner = Value;
  Change();
}

void TKytBevel::SetWidthOuter(Byte Value) {
  if (FBevelWidthOuter == Value) return;
  FBevelWidthOuter = Value;
  Change();
}

void TKytBevel::SetBorderSides(TKytFrameSides Value) {
  if (FBorderSides == Value) return;
  FBorderSides = Value;
  Change();
}

void TKytBevel::SetBorderWidth(Byte Value) {
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  Change();
}

void TKytBevel::SetBorderInnerWidth(Byte Value) {
  if (FBorderSpace == Value) return;
  FBorderSpace = Value;
  Change();
}

void TKytBevel::SetEdgeStyle(TKytEdgeStyle Value) {
  if (FEdgeStyle == Value) return;
  FEdgeStyle = Value;
  Change();
}

void TKytBevel::SetMode(TKytBevelMode Value) {
  if (FMode == Value) return;
  FMode = Value;
  // The flag is up only while Change runs, so a listener can recognize a mode switch through
  // ModeChanging. It is lowered when a listener throws as well; FMode keeps the new value then.
  FModeChanging = true;
  try {
    Change();
  } catch (...) {
    FModeChanging = false;
    throw;
  }
  FModeChanging = false;
}

void TKytBevel::SetStandardStyle(TKytBorderStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  // The extents and the painting use FStyle only in standard mode, so elsewhere the new value is
  // stored quietly; SetMode recomputes the extents when that mode is entered.
  if (FMode == bmStandard) Change();
}

void TKytBevel::SetColor(Integer Index, TColor Value) {
  TColor* target = Index == 0 ? &FBorderColor : Index == 1 ? &FLightColor : &FShadowColor;
  if (*target == Value) return;
  *target = Value;
  Change();
}

Integer TKytBevel::GetBevelExtend() const {
  switch (FMode) {
    case bmCustom: {
      // With a drop shadow this is the left and top width only; the shadow itself lies on the
      // right and bottom, and Change adds it to FExtr.
      if (FBevelStyleInner == bvShadow) return FBevelWidthInner + FBorderSpace;
      Integer r = FBorderWidth + FBorderSpace;
      auto frame = [&r](TKytBevelStyle s, Integer w) {
        if (s == bvNone) return;
        r += w;
        if (s == bvFrameLowered || s == bvFrameRaised) ++r;
      };
      // Border width 2, space 3, an inner bvFrameLowered of width 1 and an outer bvRaised of width
      // 1 give 5, then 7, then 8.
      frame(FBevelStyleInner, FBevelWidthInner);
      frame(FBevelStyleOuter, FBevelWidthOuter);
      return r;
    }
    case bmStandard: {
      Integer w = 2;
      if (FStyle == lsNone)
        w = 0;
      else if (FStyle == lsSingle || FStyle == lsSingleRaised || FStyle == lsSingleLowered)
        w = 1;
      return w + FBorderSpace;
    }
    case bmEdge: return (FBorderSides.Empty() ? 0 : 2) + FBorderSpace;
    case bmWindows: return FSupport ? 0 : FBorderSpace + 2;
  }
  return 0;
}

void TKytBevel::Change() {
  // The extents come before the inherited call so that listeners already read the new ones. For a
  // shadow with inner width 1, outer width 4 and space 2, FExt is 3 and FExtr is 7.
  FExt = GetBevelExtend();
  FExtr = FExt;
  if (FMode == bmCustom && FBevelStyleOuter == bvShadow) FExtr = FBevelWidthInner + FBevelWidthOuter + FBorderSpace;
  TKytObject::Change();
}

void TKytBevel::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TKytBevel*>(Source);
  if (!src) {
    TKytObject::Assign(Source);
    return;
  }
  // Copied field by field because the setters would raise a change for each difference, and
  // SetStyleOf could touch the other style on the way. FExt and FExtr are left out, as Change
  // works them out.
  FBevelStyleInner = src->FBevelStyleInner;
  FBevelStyleOuter = src->FBevelStyleOuter;
  FBevelWidthInner = src->FBevelWidthInner;
  FBevelWidthOuter = src->FBevelWidthOuter;
  FBorderSides = src->FBorderSides;
  FBorderSpace = src->FBorderSpace;
  FBorderWidth = src->FBorderWidth;
  FBorderColor = src->FBorderColor;
  FLightColor = src->FLightColor;
  FShadowColor = src->FShadowColor;
  FMode = src->FMode;
  FStyle = src->FStyle;
  FEdgeStyle = src->FEdgeStyle;
  FSupport = src->FSupport;
  Change();
}

TKytString TKytBevel::GetSetStr() {
  // The member name without its two-letter prefix.
  return u"{" + GetEnumName(FMode).substr(2) + u"}";
}

void TKytBevel::PaintEdge(TCanvas* Canvas, TRect& R, bool Transparent) const {
  const UINT sides = SidesToFlags(FBorderSides);
  if (!sides) return;
  TRect r = R;
  DrawEdge(Canvas->Handle(), &r, kEdgeKinds[FEdgeStyle], sides);
  if (!Transparent) {
    // A side without an edge gets its 2 pixels filled with the canvas's current brush, so their
    // color is up to the caller. R is not moved on that side.
    if (!(sides & BF_LEFT)) Canvas->FillRect({R.Left, R.Top, R.Left + 2, R.Bottom});
    if (!(sides & BF_TOP)) Canvas->FillRect({R.Left, R.Top, R.Right, R.Top + 2});
    if (!(sides & BF_RIGHT)) Canvas->FillRect({R.Right - 2, R.Top, R.Right, R.Bottom});
    if (!(sides & BF_BOTTOM)) Canvas->FillRect({R.Left, R.Bottom - 2, R.Right, R.Bottom});
  }
  if (sides & BF_LEFT) R.Left += 2;
  if (sides & BF_TOP) R.Top += 2;
  if (sides & BF_RIGHT) R.Right -= 2;
  if (sides & BF_BOTTOM) R.Bottom -= 2;
}

void TKytBevel::PaintBevel(TCanvas* Canvas, const TRect& R, TRect& Inner, bool Transparent) {
  Inner = R;
  // FExt is 0 until Change has run, so a fresh bevel paints nothing and Inner is all of R. The
  // copy below lets Inner and R be the same variable.
  if (FExt == 0) return;
  TRect r = R;
  switch (FMode) {
    case bmCustom:
      if (FBevelStyleOuter == bvShadow) {
        KytDrawFrameShadow(Canvas, r, FBevelWidthOuter, FShadowColor, FBorderColor, Transparent);
        KytDrawRings(Canvas, r, FBevelWidthInner, FLightColor);
      } else {
        KytDrawFrame3D(Canvas, r, FBevelStyleOuter, FLightColor, FShadowColor, FBevelWidthOuter);
        // Both ways take FBorderWidth from each side and differ only in painting, so Inner does
        // not depend on Transparent.
        if (Transparent)
          Shrink(r, FBorderWidth);
        else
          KytDrawRings(Canvas, r, FBorderWidth, FBorderColor);
        KytDrawFrame3D(Canvas, r, FBevelStyleInner, FLightColor, FShadowColor, FBevelWidthInner);
      }
      break;
    case bmStandard: KytDrawStdFrame(Canvas, r, FStyle, 0); break;
    case bmEdge: PaintEdge(Canvas, r, Transparent); break;
    case bmWindows: KytDrawStdFrame(Canvas, r, lsLoweredExt, 0); break;
  }
  if (Transparent)
    Shrink(r, FBorderSpace);
  else
    KytDrawRings(Canvas, r, FBorderSpace, FBorderColor);
  Inner = r;
}

}  // namespace kyt
