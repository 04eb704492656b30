// Gradient frames: the rings around a rectangular or circular content area,
// from the content outward an inner border, an inner gap, the inner space,
// an outer gap and an outer border. Each ring has its own filler, width,
// anti-aliasing and soft or hard edge band; the gaps are painted in solid
// gap colors; rectangular rings may have chamfered or rounded corners whose
// sizes are given in pixels or in percent. The content area itself is not
// painted. Every ring is drawn as a subtraction figure of two shapes, outer
// minus inner.
//
// Frames never own fillers: the caller assigns them to the parts before
// drawing and disposes of them afterwards.
#pragma once

#include <memory>

#include "fill/corner_cuts.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/gdiobj.h"
#include "platform/rtl/object.h"
#include "platform/rtl/sets.h"
#include "platform/rtl/typinfo.h"
#include "platform/rtl/types.h"

namespace kyt {

class TKytFiller;

enum TKytGradientSimpleFramePartKind : Byte { sfpOuterBorder = 0, sfpInnerBorder = 1, sfpInnerSpace = 2 };
using TKytGradientSimpleFramePartKinds = TSet<TKytGradientSimpleFramePartKind>;
inline constexpr TKytGradientSimpleFramePartKinds KytAllFrameParts{sfpOuterBorder, sfpInnerBorder, sfpInnerSpace};

// One ring's settings.
class TKytGradientFramePartBase : public TObject {
 public:
  TKytGradientFramePartBase();
  ~TKytGradientFramePartBase() override;

  Integer Width() const { return FWidth; }
  void SetWidth(Integer v) { FWidth = v; }
  // Width of the edge band drawn outside the ring's shapes.
  Integer EdgeWidth() const { return FEdgeWidth; }
  void SetEdgeWidth(Integer v) { FEdgeWidth = v; }
  TColor EdgeColor() const { return FEdgeColor; }
  void SetEdgeColor(TColor v) { FEdgeColor = v; }
  bool AntiAliasing() const { return FAntiAliasing; }
  void SetAntiAliasing(bool v) { FAntiAliasing = v; }
  bool SoftEdge() const { return FSoftEdge; }
  void SetSoftEdge(bool v) { FSoftEdge = v; }
  // Not owned.
  TKytFiller* Filler() const { return FFiller; }
  void SetFiller(TKytFiller* v) { FFiller = v; }

 protected:
  Integer FWidth = 0;
  Integer FEdgeWidth = 0;
  TColor FEdgeColor = clNone;
  bool FAntiAliasing = true;
  bool FSoftEdge = false;
  TKytFiller* FFiller = nullptr;
};

// A rectangular ring: the outer values shape its outer edge, the inner values
// its inner edge.
class TKytGradientRectFramePart : public TKytGradientFramePartBase {
 public:
  Integer InnerCutX() const { return FInnerCutX; }
  void SetInnerCutX(Integer v) { FInnerCutX = v; }
  Integer InnerCutY() const { return FInnerCutY; }
  void SetInnerCutY(Integer v) { FInnerCutY = v; }
  Integer OuterCutX() const { return FOuterCutX; }
  void SetOuterCutX(Integer v) { FOuterCutX = v; }
  Integer OuterCutY() const { return FOuterCutY; }
  void SetOuterCutY(Integer v) { FOuterCutY = v; }
  TKytValueType InnerCutXValueType() const { return FInnerCutXValueType; }
  void SetInnerCutXValueType(TKytValueType v) { FInnerCutXValueType = v; }
  TKytValueType InnerCutYValueType() const { return FInnerCutYValueType; }
  void SetInnerCutYValueType(TKytValueType v) { FInnerCutYValueType = v; }
  TKytValueType OuterCutXValueType() const { return FOuterCutXValueType; }
  void SetOuterCutXValueType(TKytValueType v) { FOuterCutXValueType = v; }
  TKytValueType OuterCutYValueType() const { return FOuterCutYValueType; }
  void SetOuterCutYValueType(TKytValueType v) { FOuterCutYValueType = v; }
  const TKytCornerCut& OuterCutType() const { return FOuterCutType; }
  void SetOuterCutType(const TKytCornerCut& v) { FOuterCutType = v; }
  const TKytCornerCut& InnerCutType() const { return FInnerCutType; }
  void SetInnerCutType(const TKytCornerCut& v) { FInnerCutType = v; }

  // Sets the four cut sizes and all four value types at once.
  void SetCuts(Integer aOuterX, Integer aOuterY, Integer aInnerX, Integer aInnerY, TKytValueType aType);

 protected:
  Integer FInnerCutX = 0;
  Integer FInnerCutY = 0;
  Integer FOuterCutX = 0;
  Integer FOuterCutY = 0;
  TKytValueType FInnerCutXValueType = vtAbsolute;
  TKytValueType FInnerCutYValueType = vtAbsolute;
  TKytValueType FOuterCutXValueType = vtAbsolute;
  TKytValueType FOuterCutYValueType = vtAbsolute;
  TKytCornerCut FOuterCutType{};
  TKytCornerCut FInnerCutType{};
};

// A circular ring; centre and radius are set by the frame.
class TKytGradientCircleFramePart : public TKytGradientFramePartBase {
 public:
  Integer Radius() const { return FRadius; }
  void SetRadius(Integer v) { FRadius = v; }
  TPoint Center() const { return FCenter; }
  void SetCenter(const TPoint& v) { FCenter = v; }

 protected:
  Integer FRadius = 0;
  TPoint FCenter;
};

class TKytBaseGradientFrame : public TObject {
 public:
  TKytBaseGradientFrame();
  ~TKytBaseGradientFrame() override;

  // Stores the content rectangle and computes the border and bounds
  // rectangles from it.
  virtual void SetContentsRect(const TRect& Value);
  // The outer border's outside for a content rectangle.
  virtual TRect CalcBoundsRect(const TRect& aContentsRect, bool aCalcOuterBorderRect);
  // The inverse of CalcBoundsRect.
  virtual TRect CalcContentsRect(const TRect& aBoundsRect);
  // Encloses the inner border and the inner gap.
  virtual TRect CalcInnerBorderRect(const TRect& aContentsRect);
  // On the outer border's innermost pixel row.
  virtual TRect CalcOuterBorderRect(const TRect& aContentsRect, bool aCalcInnerBorderRect);
  // Paints the rings around aDestRect (the content rectangle) into the
  // bitmap, up to the bounds rectangle.
  virtual void Draw(TBitmap* aTargetBmp, const TRect& aDestRect, TPixelFormat aPixelFormat) = 0;
  // Paint through a temporary bitmap holding a copy of the target's pixels
  // under the bounds rectangle. The canvas version composes a 32-bit bitmap
  // over the canvas (its pixels are premultiplied); the device-context
  // version copies it as a plain block.
  virtual void Draw(TCanvas* aTargetCanvas, const TRect& aDestRect, TPixelFormat aPixelFormat);
  virtual void Draw(HDC aTargetDC, const TRect& aDestRect, TPixelFormat aPixelFormat);
  virtual void DrawOuterBorder(TBitmap* aTargetBmp, TKytFiller* aFiller) = 0;
  virtual void DrawInnerBorder(TBitmap* aTargetBmp, TKytFiller* aFiller) = 0;
  virtual void DrawInnerSpace(TBitmap* aTargetBmp, TKytFiller* aFiller) = 0;

  Integer TopSpaceWidth() const { return FTopSpaceWidth; }
  void SetTopSpaceWidth(Integer v) { FTopSpaceWidth = v; }
  Integer RightSpaceWidth() const { return FRightSpaceWidth; }
  void SetRightSpaceWidth(Integer v) { FRightSpaceWidth = v; }
  Integer BottomSpaceWidth() const { return FBottomSpaceWidth; }
  void SetBottomSpaceWidth(Integer v) { FBottomSpaceWidth = v; }
  Integer LeftSpaceWidth() const { return FLeftSpaceWidth; }
  void SetLeftSpaceWidth(Integer v) { FLeftSpaceWidth = v; }
  Integer OuterBorderGap() const { return FOuterBorderGap; }
  void SetOuterBorderGap(Integer v) { FOuterBorderGap = v; }
  Integer InnerBorderGap() const { return FInnerBorderGap; }
  void SetInnerBorderGap(Integer v) { FInnerBorderGap = v; }
  TRect OuterBorderRect() const { return FOuterBorderRect; }
  TRect InnerBorderRect() const { return FInnerBorderRect; }
  TColor OuterBorderGapColor() const { return FOuterBorderGapColor; }
  void SetOuterBorderGapColor(TColor v) { FOuterBorderGapColor = v; }
  TColor InnerBorderGapColor() const { return FInnerBorderGapColor; }
  void SetInnerBorderGapColor(TColor v) { FInnerBorderGapColor = v; }
  TRect ContentsRect() const { return FContentsRect; }
  TRect BoundsRect() const { return FBoundsRect; }
  TPixelFormat UsePixelFormat() const { return FUsePixelFormat; }
  void SetUsePixelFormat(TPixelFormat v) { FUsePixelFormat = v; }
  TKytGradientSimpleFramePartKinds VisibleParts() const { return FVisibleParts; }
  void SetVisibleParts(TKytGradientSimpleFramePartKinds v) { FVisibleParts = v; }
  TKytGradientFramePartBase* OuterBorder() const { return FOuterBorder.get(); }
  TKytGradientFramePartBase* InnerSpace() const { return FInnerSpace.get(); }
  TKytGradientFramePartBase* InnerBorder() const { return FInnerBorder.get(); }

 protected:
  // Steps shared by the canvas and device-context versions: a temporary
  // bitmap covering the bounds rectangle (at bounds.Left, bounds.Top of the
  // target) holding a copy of the target's pixels there, with the frame
  // drawn into it. 0 (and no bitmap) when there is nothing to draw.
  std::unique_ptr<TBitmap> DrawToTemporaryBitmap(HDC aSource, const TRect& aDestRect, TPixelFormat aPixelFormat,
                                                 TAlphaFormat aAlphaFormat, TPoint& aAt);

  std::unique_ptr<TKytGradientFramePartBase> FOuterBorder;
  std::unique_ptr<TKytGradientFramePartBase> FInnerSpace;
  std::unique_ptr<TKytGradientFramePartBase> FInnerBorder;
  Integer FOuterBorderGap = 0;
  Integer FInnerBorderGap = 0;
  Integer FTopSpaceWidth = 0;
  Integer FRightSpaceWidth = 0;
  Integer FBottomSpaceWidth = 0;
  Integer FLeftSpaceWidth = 0;
  TRect FOuterBorderRect;
  TRect FInnerBorderRect;
  TColor FOuterBorderGapColor = clWhite;
  TColor FInnerBorderGapColor = clWhite;
  TRect FContentsRect;
  TRect FBoundsRect;
  TPixelFormat FUsePixelFormat = pf24bit;
  TKytGradientSimpleFramePartKinds FVisibleParts = KytAllFrameParts;
};

class TKytGradientRectFrame : public TKytBaseGradientFrame {
 public:
  TKytGradientRectFrame();
  ~TKytGradientRectFrame() override;

  using TKytBaseGradientFrame::Draw;
  void Draw(TBitmap* aTargetBmp, const TRect& aDestRect, TPixelFormat aPixelFormat) override;
  void DrawOuterBorder(TBitmap* aTargetBmp, TKytFiller* aFiller) override;
  void DrawInnerBorder(TBitmap* aTargetBmp, TKytFiller* aFiller) override;
  void DrawInnerSpace(TBitmap* aTargetBmp, TKytFiller* aFiller) override;
  // Paints the ring between R1 (outside) and R2 (inside); the values
  // numbered 1 shape R1, those numbered 2 shape R2. A side missing from
  // aFrameSides gets no ring.
  virtual void DrawMainFigure(TBitmap* aTargetBmp, TRect R1, TRect R2, TKytFrameSides aFrameSides, Integer aEdgeWidth,
                              TColor aEdgeColor, const TKytCornerCut& aOuterCornerCutType,
                              const TKytCornerCut& aInnerCornerCutType, Integer aCutX1, Integer aCutY1, Integer aCutX2,
                              Integer aCutY2, TKytValueType aCutXVType1, TKytValueType aCutYVType1,
                              TKytValueType aCutXVType2, TKytValueType aCutYVType2, TKytFiller* aFiller,
                              TPixelFormat aPixelFormat, bool aAntiAliasing, bool aSoftEdge);

  TKytGradientRectFramePart* OuterBorder() const { return Part(FOuterBorder); }
  TKytGradientRectFramePart* InnerSpace() const { return Part(FInnerSpace); }
  TKytGradientRectFramePart* InnerBorder() const { return Part(FInnerBorder); }
  TKytCutValueUsage CutValueUsage() const { return FCutValueUsage; }
  void SetCutValueUsage(TKytCutValueUsage v) { FCutValueUsage = v; }
  TKytFrameSides OuterBorderSides() const { return FOuterBorderSides; }
  void SetOuterBorderSides(TKytFrameSides v) { FOuterBorderSides = v; }
  TKytFrameSides InnerBorderSides() const { return FInnerBorderSides; }
  void SetInnerBorderSides(TKytFrameSides v) { FInnerBorderSides = v; }

 private:
  static TKytGradientRectFramePart* Part(const std::unique_ptr<TKytGradientFramePartBase>& p) {
    return static_cast<TKytGradientRectFramePart*>(p.get());
  }
  TKytCutValueUsage FCutValueUsage = cvuXOnly;
  TKytFrameSides FOuterBorderSides = KytAllFrameSides;
  TKytFrameSides FInnerBorderSides = KytAllFrameSides;
};

class TKytGradientCircleFrame : public TKytBaseGradientFrame {
 public:
  TKytGradientCircleFrame();
  ~TKytGradientCircleFrame() override;

  // Also sets the centres and radii of the content and the parts.
  void SetContentsRect(const TRect& Value) override;
  TRect CalcBoundsRect(const TRect& aContentsRect, bool aCalcOuterBorderRect) override;
  using TKytBaseGradientFrame::Draw;
  void Draw(TBitmap* aTargetBmp, const TRect& aDestRect, TPixelFormat aPixelFormat) override;
  void DrawOuterBorder(TBitmap* aTargetBmp, TKytFiller* aFiller) override;
  void DrawInnerBorder(TBitmap* aTargetBmp, TKytFiller* aFiller) override;
  // The outer gap, the inner gap and the inner space, in that order.
  void DrawInnerSpace(TBitmap* aTargetBmp, TKytFiller* aFiller) override;
  // Paints the ring between two circles (the first minus the second).
  virtual void DrawMainFigure(TBitmap* aTargetBmp, const TPoint& aCenter1, const TPoint& aCenter2, Integer aRadius1,
                              Integer aRadius2, Integer aEdgeWidth, TColor aEdgeColor, TKytFiller* aFiller,
                              TPixelFormat aPixelFormat, bool aAntiAliasing, bool aSoftEdge);

  TKytGradientCircleFramePart* OuterBorder() const { return Part(FOuterBorder); }
  TKytGradientCircleFramePart* InnerSpace() const { return Part(FInnerSpace); }
  TKytGradientCircleFramePart* InnerBorder() const { return Part(FInnerBorder); }
  void SetSpaceWidth(Integer Value);
  TPoint ContentsCenter() const { return FContentsCenter; }
  Integer ContentsRadius() const { return FContentsRadius; }

 private:
  static TKytGradientCircleFramePart* Part(const std::unique_ptr<TKytGradientFramePartBase>& p) {
    return static_cast<TKytGradientCircleFramePart*>(p.get());
  }
  Integer FContentsRadius = 0;
  TPoint FContentsCenter;
};

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TKytGradientSimpleFramePartKind, "sfpOuterBorder", "sfpInnerBorder", "sfpInnerSpace")
