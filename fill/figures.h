// Figures: shapes that paint a filler into a bitmap. A figure decides, pixel
// by pixel, how much of the pixel it covers (IsInside: 1 or more inside, 0 or
// less outside, between them in the anti-aliasing and border band) and mixes
// the filler's color with the pixel's previous content, an optional border
// color and, for 24-bit drawing, the filler's alpha.
//
// Geometry is a base point B and two axis vectors N and T; each shape sets
// them from its own parameters (a rectangle: top-left, (width, 0),
// (0, height); a circle: centre, (0, R), (R, 0); a line: start, end - start,
// N turned by a right angle).
//
// Drawing walks the figure's include rectangle clipped to the bitmap. The
// per-pixel walk through the virtual IsInside and the channels' virtual
// Value is kept as DrawPerPixel; Draw24 and Draw32 take a span path when the
// figure and every channel of its filler are of this engine's own classes
// (chosen once per drawing): coverage is computed a row at a time (with the
// interior runs of rectangles, circles and lines filled without per-pixel
// work) and channel values a span at a time. Both paths give the same pixels.
#pragma once

#include <vector>

#include "fill/corner_cuts.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdiobj.h"
#include "platform/rtl/object.h"
#include "platform/rtl/sets.h"
#include "platform/rtl/types.h"

namespace kyt {

class TKytFiller;

enum TKytBorderSide : Byte { ebsLeft = 0, ebsRight = 1, ebsTop = 2, ebsBottom = 3 };
using TKytBorderSides = TSet<TKytBorderSide>;
inline constexpr TKytBorderSides KytAllBorderSides{ebsLeft, ebsRight, ebsTop, ebsBottom};

class TKytFigure : public TObject {
 public:
  // Stores AFiller (not owned) without positioning it.
  explicit TKytFigure(TKytFiller* AFiller = nullptr);
  ~TKytFigure() override;

  virtual TPoint GetBasePoint();
  virtual TColor GetBorderColor();
  virtual Integer GetBorderWidth();
  virtual TPoint GetVectorN();
  virtual TPoint GetVectorT();
  // Coverage of the pixel; ABorderWidth receives the border width that
  // applies there, or -1 for the figure's own BorderWidth.
  virtual double IsInside(const TPoint& APoint, Integer& ABorderWidth);
  // Recomputes the axis lengths and, as configured, positions or moves the
  // filler.
  virtual void PreCalc();
  virtual void SetBasePoint(const TPoint& Value);
  virtual void SetBorderColor(TColor Value);
  virtual void SetBorderWidth(Integer Value);
  virtual void SetVectorN(const TPoint& Value);
  virtual void SetVectorT(const TPoint& Value);
  // Paint into a bitmap whose pixel (x, y) is figure coordinate (x, y).
  // Draw24 needs a 24-bit bitmap and Draw32 a 32-bit one; a bitmap of
  // another depth is left alone.
  virtual void Draw24(TBitmap* ABitMap);
  virtual void Draw32(TBitmap* ABitMap, bool aPremult);
  virtual void Draw(TBitmap* ABitMap, TPixelFormat aPixelFormat, bool aUsePremult);
  // Paints onto a device context through a temporary bitmap: the figure
  // lands at its own coordinates in the device context's surface, over a
  // copy of the existing content when aCopyBkgnd is set.
  virtual void Draw(HDC aTargetDC, TPixelFormat aPixelFormat, bool aUsePremult, bool aCopyBkgnd);
  // Pixels the figure may touch, inclusive on all four sides.
  virtual TRect IncludeRect();

  // The straightforward walk: IsInside and the channels' Value for every
  // pixel. Draw24 and Draw32 give the same result faster.
  void DrawPerPixel(TBitmap* ABitMap, TPixelFormat aPixelFormat, bool aUsePremult);

  TKytFiller* Filler() const { return FFiller; }
  // Stores the reference (not owned); with AutoBoundFill it positions the
  // filler on the figure.
  void SetFiller(TKytFiller* Value);

  bool AntiAliasing() const { return FAntiAliasing; }
  void SetAntiAliasing(bool v) { FAntiAliasing = v; }
  bool AutoBoundFill() const { return FAutoBoundFill; }
  void SetAutoBoundFill(bool v) { FAutoBoundFill = v; }
  TPoint BasePoint() { return GetBasePoint(); }
  TColor BorderColor() { return GetBorderColor(); }
  TKytBorderSides BorderSides() const { return FBorderSides; }
  void SetBorderSides(TKytBorderSides v) { FBorderSides = v; }
  Integer BorderWidth() { return GetBorderWidth(); }
  bool MoveFillerWithFigure() const { return FMoveFillerWithFigure; }
  void SetMoveFillerWithFigure(bool v) { FMoveFillerWithFigure = v; }
  bool SoftBorder() const { return FSoftBorder; }
  void SetSoftBorder(bool v) { FSoftBorder = v; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v) { FTransparent = v; }
  TPoint VectorN() { return GetVectorN(); }
  TPoint VectorT() { return GetVectorT(); }
  Integer LengthN() const { return FLengthN; }
  Integer LengthT() const { return FLengthT; }
  Integer LengthN2() const { return FLengthN2; }
  Integer LengthT2() const { return FLengthT2; }

 protected:
  bool FAntiAliasing = true;
  bool FAutoBoundFill = true;
  TPoint FBasePoint;
  TColor FBorderColor = clNone;
  TKytBorderSides FBorderSides = KytAllBorderSides;
  Integer FBorderWidth = 0;
  TKytFiller* FFiller = nullptr;  // not owned
  Integer FLengthN = 0;
  Integer FLengthN2 = 0;
  Integer FLengthT = 0;
  Integer FLengthT2 = 0;
  bool FMoveFillerWithFigure = false;
  bool FSoftBorder = false;
  bool FTransparent = false;
  TPoint FVectorN;
  TPoint FVectorT;

 private:
  void DrawPixels24(TBitmap* ABitMap);
  void DrawPixels32(TBitmap* ABitMap, bool aPremult);
};

// An axis-aligned rectangle covering x1..x2 and y1..y2 inclusive (one more
// column and row than the half-open rectangle with the same numbers), with a
// border band of BorderWidth outside the sides in BorderSides.
class TKytRectangle : public TKytFigure {
 public:
  using TKytFigure::TKytFigure;
  double IsInside(const TPoint& APoint, Integer& ABorderWidth) override;
  TRect IncludeRect() override;
  void Rectangle(Integer x1, Integer y1, Integer x2, Integer y2);
  void Rectangle(const TRect& ARect) { Rectangle(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom); }
};

// A rectangle whose corners may be chamfered (ctLine) or rounded (ctRound)
// over FXCut x FYCut pixels.
class TKytCutBaseRectangle : public TKytRectangle {
 public:
  using TKytRectangle::TKytRectangle;
  double IsInside(const TPoint& APoint, Integer& ABorderWidth) override;
  // Coverage of the corner region for a point AX, AY pixels from the
  // region's inner point, counted toward the corner.
  double CornerInclude(Integer AX, Integer AY, TKytCutType ACutType);

  const TKytCornerCut& CornerCuts() const { return FCornerCut; }
  Integer XCut() const { return FXCut; }
  Integer YCut() const { return FYCut; }

 protected:
  TKytCornerCut FCornerCut{};
  Integer FXCut = 0;
  Integer FYCut = 0;
};

class TKytCustomCutRectangle : public TKytCutBaseRectangle {
 public:
  using TKytCutBaseRectangle::TKytCutBaseRectangle;
  TKytCutType CornerCut(TKytRectangleCorner Corner) const { return FCornerCut[Corner]; }
  void SetCornerCut(TKytRectangleCorner Corner, TKytCutType Value) { FCornerCut[Corner] = Value; }
  Integer CutX() const { return FXCut; }
  void SetCutX(Integer Value) { FXCut = Value; }
  Integer CutY() const { return FYCut; }
  void SetCutY(Integer Value) { FYCut = Value; }
};

// With its cuts at 0 it is a plain rectangle.
class TKytRoundRectangle : public TKytCutBaseRectangle {
 public:
  using TKytCutBaseRectangle::TKytCutBaseRectangle;
};

// A thick line from PointFrom to PointTo: Width pixels across, the larger
// half of an odd width on the side N turned by a right angle points to.
class TKytLine : public TKytFigure {
 public:
  using TKytFigure::TKytFigure;
  double IsInside(const TPoint& APoint, Integer& ABorderWidth) override;
  void PreCalc() override;
  TRect IncludeRect() override;

  TPoint PointFrom() const { return FPointFrom; }
  void SetPointFrom(const TPoint& Value);
  TPoint PointTo() const { return FPointTo; }
  void SetPointTo(const TPoint& Value);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value);
  Integer WidthLeft() const { return FWidthLeft; }
  Integer WidthRight() const { return FWidthRight; }

 protected:
  TPoint FPointFrom;
  TPoint FPointTo;
  Integer FWidth = 0;
  Integer FWidthLeft = 0;
  Integer FWidthLeftN = 0;
  Integer FWidthRight = 0;
  Integer FWidthRightN = 0;
};

class TKytCircle : public TKytFigure {
 public:
  using TKytFigure::TKytFigure;
  double IsInside(const TPoint& APoint, Integer& ABorderWidth) override;
  TRect IncludeRect() override;

  TPoint Center() { return GetBasePoint(); }
  void SetCenter(const TPoint& Value) { SetBasePoint(Value); }
  Integer Radius() const { return FRadius; }
  void SetRadius(Integer Value);

 protected:
  Integer FRadius = 0;
};

// A list of figures (not owned: the destructor frees only the list;
// Clear(true) frees them). Covers what any item covers.
class TKytContainerFigure : public TKytFigure {
 public:
  explicit TKytContainerFigure(TKytFiller* AFiller = nullptr);
  ~TKytContainerFigure() override;

  double IsInside(const TPoint& APoint, Integer& ABorderWidth) override;
  void PreCalc() override;
  // Store the value and pass it to every item.
  void SetBorderColor(TColor Value) override;
  void SetBorderWidth(Integer Value) override;
  TRect IncludeRect() override;

  // Appends and answers the new item's index.
  Integer Add(TKytFigure* AFigure);
  Integer Count() const { return static_cast<Integer>(FFigureList.size()); }
  // From the last item to the first: frees it when aFreeItems, removes it.
  void Clear(bool aFreeItems);
  // nil outside the list.
  TKytFigure* GetItem(Integer Index) const;
  TKytFigure* Item(Integer Index) const { return GetItem(Index); }

 protected:
  std::vector<TKytFigure*> FFigureList;
};

class TKytUnionFigure : public TKytContainerFigure {
 public:
  using TKytContainerFigure::TKytContainerFigure;
  double IsInside(const TPoint& APoint, Integer& ABorderWidth) override;
  TRect IncludeRect() override;
};

// The first item minus the others, their anti-aliased edges carved softly.
class TKytSubtractionFigure : public TKytContainerFigure {
 public:
  using TKytContainerFigure::TKytContainerFigure;
  double IsInside(const TPoint& APoint, Integer& ABorderWidth) override;
  TRect IncludeRect() override;
};

}  // namespace kyt
