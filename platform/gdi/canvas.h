// TCanvas and its drawing objects (TPen, TBrush, TFont): the object
// interface over a device context. A canvas selects its pen, brush and font
// into the device context before each drawing call, so changing them takes
// effect at the next call.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/colors.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/rtl/object.h"
#include "platform/rtl/sets.h"

namespace kyt {

class TGraphic;

// A drawing object whose handle is made on demand and remade after a change.
class TGraphicsObject : public TObject {
 public:
  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
Integer PenModeToRop2(TPenMode mode);

class TPen : public TGraphicsObject {
 public:
  TPen() = default;
  ~TPen() override;
  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer w);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle s);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode m);
  HPEN Handle();
  void Assign(const TPen& Source);

 protected:
  void Changed() override;

 private:
  TColor FColor = clBlack;
  Integer FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
  HPEN FHandle = nullptr;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
 public:
  TBrush() = default;
  ~TBrush() override;
  TColor Color() const { return FColor; }
  // Setting a color makes a clear brush solid.
  void SetColor(TColor c);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle s);
  HBRUSH Handle();
  void Assign(const TBrush& Source);

 protected:
  void Changed() override;

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  HBRUSH FHandle = nullptr;
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

enum TFontPitch { fpDefault, fpVariable, fpFixed };
constexpr Integer kScreenPixelsPerInch = 96;

class TFont : public TGraphicsObject {
 public:
  TFont();
  ~TFont() override;
  TKytString Name() const { return FName; }
  void SetName(const TKytString& n);
  // Negative: character height; positive: cell height (pixels).
  Integer Height() const { return FHeight; }
  void SetHeight(Integer h);
  // Points at the screen's resolution: Height = -MulDiv(Size, PixelsPerInch, 72).
  Integer Size() const;
  void SetSize(Integer points);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles s);
  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  Byte Charset() const { return FCharset; }
  void SetCharset(Byte c);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch p);
  Integer PixelsPerInch() const;
  HFONT Handle();
  // The logical font this font describes, and the reverse.
  LOGFONTW LogFont() const;
  void SetLogFont(const LOGFONTW& lf);
  void Assign(const TFont& Source);

 protected:
  void Changed() override;

 private:
  TKytString FName;
  Integer FHeight;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
  Byte FCharset = DEFAULT_CHARSET;
  TFontPitch FPitch = fpDefault;
  HFONT FHandle = nullptr;
};

enum TCopyMode : DWORD {
  cmSrcCopy = SRCCOPY,
  cmSrcAnd = SRCAND,
  cmSrcPaint = SRCPAINT,
  cmSrcInvert = SRCINVERT,
  cmNotSrcCopy = NOTSRCCOPY,
  cmBlackness = BLACKNESS,
  cmWhiteness = WHITENESS,
  cmPatCopy = PATCOPY,
  cmDstInvert = DSTINVERT,
};

class TCanvas : public TObject {
 public:
  TCanvas();
  ~TCanvas() override;

  // The device context; a canvas without one asks CreateHandle. A handle
  // set from outside is not owned.
  HDC Handle();
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TPen* Pen() { return &FPen; }
  TBrush* Brush() { return &FBrush; }
  TFont* Font() { return &FFont; }
  void SetFont(const TFont& f) { FFont.Assign(f); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode m) { FCopyMode = m; }
  TPoint PenPos();
  void SetPenPos(const TPoint& p) { MoveTo(p.X, p.Y); }
  TRect ClipRect();

  void MoveTo(Integer x, Integer y);
  void LineTo(Integer x, Integer y);
  void Polyline(const std::vector<TPoint>& points);
  void Polygon(const std::vector<TPoint>& points);
  void Rectangle(Integer x1, Integer y1, Integer x2, Integer y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3);
  void RoundRect(const TRect& r, Integer cx, Integer cy) { RoundRect(r.Left, r.Top, r.Right, r.Bottom, cx, cy); }
  void Ellipse(Integer x1, Integer y1, Integer x2, Integer y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  // With the current brush.
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void DrawFocusRect(const TRect& r);

  // Text in the font's color; the background is the brush color unless the
  // brush is clear.
  void TextOut(Integer x, Integer y, const TKytString& text);
  // Text clipped to r, the cells filled with the brush unless it is clear.
  void TextRect(const TRect& r, Integer x, Integer y, const TKytString& text);
  TSize TextExtent(const TKytString& text);
  Integer TextWidth(const TKytString& text) { return TextExtent(text).cx; }
  Integer TextHeight(const TKytString& text) { return TextExtent(text).cy; }

  // Draws a graphic at its own size; 32-bit bitmaps with defined or
  // premultiplied alpha are composed over the canvas.
  void Draw(Integer x, Integer y, TGraphic* graphic);
  void StretchDraw(const TRect& r, TGraphic* graphic);
  void CopyRect(const TRect& dest, TCanvas* source, const TRect& src);

  COLORREF Pixel(Integer x, Integer y);
  void SetPixel(Integer x, Integer y, TColor c);

  // Selects the canvas's current pen, brush and font and sets the colors.
  void RequireState();
  // Puts back the objects the device context held before the canvas
  // selected its own (done before the handle changes or goes).
  void DeselectObjects();

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  virtual void CreateHandle() {}
  void Changing();
  void Changed();

 private:
  HDC FHandle = nullptr;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TCopyMode FCopyMode = cmSrcCopy;
  HGDIOBJ FOldPen = nullptr;
  HGDIOBJ FOldBrush = nullptr;
  HGDIOBJ FOldFont = nullptr;
};

}  // namespace kyt
