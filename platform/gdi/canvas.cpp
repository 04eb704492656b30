/*
 * Pen, brush and font hold plain attributes and build a GDI handle only when Handle is asked for
 * one. A setter that changes a value drops the old handle and calls OnChange, which the canvas
 * wires to its own Changed. Drawing methods run in a fixed order: Changing, RequireState, the GDI
 * call, Changed. RequireState makes the device context if needed and selects fresh handles, so the
 * GDI call after it can use FHandle directly. The objects the context held at first are remembered
 * and go back when the handle is replaced or the canvas is destroyed.
 */
#include "platform/gdi/canvas.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/graphic.h"
#include "platform/gdi/text.h"
#include "platform/rtl/arith.h"

namespace kyt {

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

// [SECTION] Pen

Integer PenModeToRop2(TPenMode mode) {
  // Indexed by the enum's value, so the entries must stay in the order of TPenMode: pmCopy is 4
  // and entry 4 is R2_COPYPEN.
  static const Integer kRop2[] = {R2_BLACK,      R2_WHITE,       R2_NOP,       R2_NOT,         R2_COPYPEN,    R2_NOTCOPYPEN,
                                  R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,   R2_NOTMERGEPEN,
                                  R2_MASKPEN,    R2_NOTMASKPEN,  R2_XORPEN,    R2_NOTXORPEN};
  return kRop2[mode];
}

TPen::~TPen() {
  if (FHandle) DeleteObject(FHandle);
}
// The handle is dropped before the listeners run, so one that calls Handle() already gets a pen
// with the new values. A device context that still has the old pen selected keeps that object
// through its own shared pointer until another is selected.
void TPen::Changed() {
  if (FHandle) DeleteObject(FHandle);
  FHandle = nullptr;
  TGraphicsObject::Changed();
}
void TPen::SetColor(TColor c) {
  if (c != FColor) FColor = c, Changed();
}
void TPen::SetWidth(Integer w) {
  if (w != FWidth) FWidth = w, Changed();
}
void TPen::SetStyle(TPenStyle s) {
  if (s != FStyle) FStyle = s, Changed();
}
void TPen::SetMode(TPenMode m) {
  if (m != FMode) FMode = m, Changed();
}
HPEN TPen::Handle() {
  if (!FHandle) {
    // In the order of TPenStyle; psClear maps to PS_NULL, which draws nothing.
    static const Integer kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    FHandle = CreatePen(kStyles[FStyle], FWidth, static_cast<COLORREF>(ColorToRGB(FColor)));
  }
  return FHandle;
}
// Writes the fields directly instead of calling the setters, so listeners hear of one change, even
// when the values were equal. The handle is not shared: this pen makes its own.
void TPen::Assign(const TPen& s) {
  if (&s == this) return;
  FColor = s.FColor;
  FWidth = s.FWidth;
  FStyle = s.FStyle;
  FMode = s.FMode;
  Changed();
}

// [SECTION] Brush

TBrush::~TBrush() {
  if (FHandle) DeleteObject(FHandle);
}
void TBrush::Changed() {
  if (FHandle) DeleteObject(FHandle);
  FHandle = nullptr;
  TGraphicsObject::Changed();
}
void TBrush::SetColor(TColor c) {
  // An equal color still counts as a change on a clear brush, because setting it turns the brush
  // solid.
  if (c == FColor && FStyle != bsClear) return;
  FColor = c;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle s) {
  if (s != FStyle) FStyle = s, Changed();
}
HBRUSH TBrush::Handle() {
  if (!FHandle) {
    COLORREF c = static_cast<COLORREF>(ColorToRGB(FColor));
    switch (FStyle) {
      case bsSolid: FHandle = CreateSolidBrush(c); break;
      case bsClear: {
        LOGBRUSH lb{BS_NULL, 0, 0};
        FHandle = CreateBrushIndirect(&lb);
        break;
      }
      // The hatch styles follow bsHorizontal in the order of the HS_ constants: bsCross is 6, less
      // bsHorizontal (2) gives 4, HS_CROSS. A new style must not be put between them.
      default: FHandle = CreateHatchBrush(static_cast<Integer>(FStyle) - bsHorizontal, c);
    }
  }
  return FHandle;
}
void TBrush::Assign(const TBrush& s) {
  if (&s == this) return;
  FColor = s.FColor;
  FStyle = s.FStyle;
  Changed();
}

// [SECTION] Font

TFont::TFont() : FName(kDefaultFontFace), FHeight(kDefaultFontHeight) {}
TFont::~TFont() {
  if (FHandle) DeleteObject(FHandle);
}
void TFont::Changed() {
  if (FHandle) DeleteObject(FHandle);
  FHandle = nullptr;
  TGraphicsObject::Changed();
}
void TFont::SetName(const TKytString& n) {
  // An empty name is ignored, so a font keeps a face name.
  if (n != FName && !n.empty()) FName = n, Changed();
}
void TFont::SetHeight(Integer h) {
  if (h != FHeight) FHeight = h, Changed();
}
Integer TFont::PixelsPerInch() const { return ScreenMetrics().PixelsPerInchY; }
// Computed from the height at the current screen resolution, so it changes with the screen metrics
// while the height stays. At 96 pixels per inch a height of -11 gives 8 points; a positive (cell)
// height gives a negative size.
Integer TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch()); }
// 8 points at 96 pixels per inch are 10.67 pixels, rounded to a height of -11, which Size turns
// back into 8.
void TFont::SetSize(Integer points) { SetHeight(-MulDiv(points, PixelsPerInch(), 72)); }
void TFont::SetStyle(TFontStyles s) {
  if (s != FStyle) FStyle = s, Changed();
}
void TFont::SetColor(TColor c) {
  // The color is not part of the handle; only listeners care.
  if (c != FColor) {
    FColor = c;
    TGraphicsObject::Changed();
  }
}
void TFont::SetCharset(Byte c) {
  if (c != FCharset) FCharset = c, Changed();
}
void TFont::SetPitch(TFontPitch p) {
  if (p != FPitch) FPitch = p, Changed();
}
LOGFONTW TFont::LogFont() const {
  LOGFONTW lf;
  lf.lfHeight = FHeight;
  lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = FStyle.Contains(fsItalic);
  lf.lfUnderline = FStyle.Contains(fsUnderline);
  lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
  lf.lfCharSet = FCharset;
  lf.lfPitchAndFamily = static_cast<Byte>(FPitch);
  SetLogFontFaceName(lf, FName);
  return lf;
}
void TFont::SetLogFont(const LOGFONTW& lf) {
  TKytString n = LogFontFaceName(lf);
  // A logical font without a face name keeps the present one, while the other attributes are still
  // taken over.
  if (!n.empty()) FName = n;
  FHeight = lf.lfHeight;
  TFontStyles s;
  // Weights are reduced to two: 600 and up become bold, and LogFont then writes FW_BOLD (700), so
  // the exact weight does not survive a round trip.
  if (lf.lfWeight >= FW_SEMIBOLD) s.Include(fsBold);
  if (lf.lfItalic) s.Include(fsItalic);
  if (lf.lfUnderline) s.Include(fsUnderline);
  if (lf.lfStrikeOut) s.Include(fsStrikeOut);
  FStyle = s;
  FCharset = lf.lfCharSet;
  // The low two bits hold the pitch; the font family in the higher bits is dropped.
  FPitch = static_cast<TFontPitch>(lf.lfPitchAndFamily & 3);
  Changed();
}
HFONT TFont::Handle() {
  if (!FHandle) {
    LOGFONTW lf = LogFont();
    FHandle = CreateFontIndirectW(&lf);
  }
  return FHandle;
}
void TFont::Assign(const TFont& s) {
  if (&s == this) return;
  FName = s.FName;
  FHeight = s.FHeight;
  FStyle = s.FStyle;
  FColor = s.FColor;
  FCharset = s.FCharset;
  FPitch = s.FPitch;
  Changed();
}

// [SECTION] Canvas

TCanvas::TCanvas() {
  // The handlers capture this canvas's address. Code that puts its own OnChange on the canvas's
  // pen, brush or font cuts off the canvas's notification, though the next drawing call still
  // picks up the new values.
  auto changed = [this](TObject*) { Changed(); };
  FPen.OnChange = changed;
  FBrush.OnChange = changed;
  FFont.OnChange = changed;
}

// Runs before the members are destroyed, so the context has its former objects back when the pen,
// brush and font delete their handles. The context itself is not deleted here.
TCanvas::~TCanvas() { DeselectObjects(); }

HDC TCanvas::Handle() {
  // FHandle is private, so an overriding CreateHandle has to hand over its context through
  // SetHandle; the base version leaves it null.
  if (!FHandle) CreateHandle();
  return FHandle;
}

void TCanvas::SetHandle(HDC dc) {
  if (dc == FHandle) return;
  // Must come before the assignment: the remembered objects belong to the old context.
  DeselectObjects();
  FHandle = dc;
}

void TCanvas::DeselectObjects() {
  if (!FHandle) return;
  if (FOldPen) SelectObject(FHandle, FOldPen);
  if (FOldBrush) SelectObject(FHandle, FOldBrush);
  if (FOldFont) SelectObject(FHandle, FOldFont);
  FOldPen = FOldBrush = FOldFont = nullptr;
}

void TCanvas::RequireState() {
  HDC dc = Handle();
  if (!dc) return;
  HGDIOBJ p = SelectObject(dc, FPen.Handle());
  HGDIOBJ b = SelectObject(dc, FBrush.Handle());
  HGDIOBJ f = SelectObject(dc, FFont.Handle());
  // Recorded only the first time. On later calls SelectObject returns the canvas's own earlier
  // pen, and putting that back would lose the context's original.
  if (!FOldPen) FOldPen = p;
  if (!FOldBrush) FOldBrush = b;
  if (!FOldFont) FOldFont = f;
  SetROP2(dc, PenModeToRop2(FPen.Mode()));
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(FFont.Color())));
  // A clear brush leaves the context's background color as it was, since transparent mode does not
  // paint it.
  if (FBrush.Style() == bsClear) {
    SetBkMode(dc, TRANSPARENT);
  } else {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(FBrush.Color())));
  }
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}
void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

TPoint TCanvas::PenPos() {
  TPoint p;
  GetCurrentPositionEx(Handle(), &p);
  return p;
}

TRect TCanvas::ClipRect() {
  TRect r;
  GetClipBox(Handle(), &r);
  return r;
}

// Only the context's current position moves and nothing is drawn, so neither event is raised.
void TCanvas::MoveTo(Integer x, Integer y) { MoveToEx(Handle(), x, y, nullptr); }

void TCanvas::LineTo(Integer x, Integer y) {
  Changing();
  RequireState();
  // The namespace is needed: inside the class, LineTo alone would name this method. The same goes
  // for the other qualified calls below.
  kyt::LineTo(FHandle, x, y);
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  Changing();
  RequireState();
  kyt::Polyline(FHandle, points.data(), static_cast<Integer>(points.size()));
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  Changing();
  RequireState();
  kyt::Polygon(FHandle, points.data(), static_cast<Integer>(points.size()));
  Changed();
}

void TCanvas::Rectangle(Integer x1, Integer y1, Integer x2, Integer y2) {
  Changing();
  RequireState();
  kyt::Rectangle(FHandle, x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3) {
  Changing();
  RequireState();
  kyt::RoundRect(FHandle, x1, y1, x2, y2, x3, y3);
  Changed();
}

void TCanvas::Ellipse(Integer x1, Integer y1, Integer x2, Integer y2) {
  Changing();
  RequireState();
  kyt::Ellipse(FHandle, x1, y1, x2, y2);
  Changed();
}

void TCanvas::FillRect(const TRect& r) {
  Changing();
  RequireState();
  kyt::FillRect(FHandle, &r, FBrush.Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& r) {
  Changing();
  RequireState();
  kyt::FrameRect(FHandle, &r, FBrush.Handle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
  Changing();
  RequireState();
  kyt::DrawFocusRect(FHandle, &r);
  Changed();
}

void TCanvas::TextOut(Integer x, Integer y, const TKytString& text) {
  Changing();
  RequireState();
  // The pen moves on by the text's width, measured while it is drawn.
  Integer width = 0;
  TextOutExtent(FHandle, x, y, text.data(), static_cast<UINT>(text.size()), width);
  MoveToEx(FHandle, x + width, y, nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& r, Integer x, Integer y, const TKytString& text) {
  Changing();
  RequireState();
  UINT options = ETO_CLIPPED;
  // The fill uses the background color, which RequireState took from the brush, so a hatched brush
  // fills r with its plain color, without the pattern.
  if (FBrush.Style() != bsClear) options |= ETO_OPAQUE;
  ExtTextOutW(FHandle, x, y, options, &r, text.data(), static_cast<UINT>(text.size()), nullptr);
  Changed();
}

TSize TCanvas::TextExtent(const TKytString& text) {
  TSize s;
  // Selects the font first; otherwise the text would be measured with whatever font the context
  // holds.
  RequireState();
  GetTextExtentPoint32W(FHandle, text.data(), static_cast<Integer>(text.size()), &s);
  return s;
}

void TCanvas::Draw(Integer x, Integer y, TGraphic* graphic) {
  // An empty graphic returns before Changing, so listeners see no change at all.
  if (!graphic || graphic->Empty()) return;
  Changing();
  RequireState();
  graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  Changing();
  RequireState();
  graphic->Draw(this, r);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& src) {
  if (!source) return;
  Changing();
  RequireState();
  // The source needs its state as well: when the copy reduces colors to a 1-bit destination,
  // StretchBlt turns pixels of the source's background color white, and that color comes from the
  // source's brush. In the other direction the destination's text and background colors are used.
  source->RequireState();
  StretchBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), source->Handle(), src.Left, src.Top, src.Width(),
             src.Height(), FCopyMode);
  Changed();
}

COLORREF TCanvas::Pixel(Integer x, Integer y) { return GetPixel(Handle(), x, y); }

void TCanvas::SetPixel(Integer x, Integer y, TColor c) {
  Changing();
  // Needs no RequireState, as neither pen, brush nor font takes part; the color is resolved here
  // because the context keeps only its low 24 bits.
  kyt::SetPixel(Handle(), x, y, static_cast<COLORREF>(ColorToRGB(c)));
  Changed();
}

}  // namespace kyt
