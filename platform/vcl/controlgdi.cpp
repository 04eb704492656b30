/*
 * Gives controls what they need for drawing: fonts that report their changes, canvases bound to a
 * device context for the length of a paint, and small fills and glyphs made with plain GDI. A
 * paint runs from CanvasBeginPaint to CanvasEndPaint, and the second call is needed after an
 * exception too, or the canvas keeps a context that is no longer valid. The rest describes TFont
 * to the property system: tables turn charset numbers into names and back, and FontClassInfo
 * registers the class before DefineFontProperty publishes the font of a control.
 */
#include "platform/vcl/controlgdi.h"

#include <algorithm>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/published.h"

namespace kyt {

// [SECTION] Fonts and canvases of controls

std::shared_ptr<TFont> CreateControlFont(std::function<void()> OnChange) {
  auto f = std::make_shared<TFont>();
  // The callback lives as long as the font, so whatever it captures must live as long too. An
  // empty callback is accepted and makes changes silent.
  f->OnChange = [cb = std::move(OnChange)](TObject*) {
    if (cb) cb();
  };
  return f;
}

void AssignFont(TFont* Dest, const TFont* Source) {
  if (Dest && Source && Dest != Source) Dest->Assign(*Source);
}

std::shared_ptr<TCanvas> CreateControlCanvas() { return std::make_shared<TCanvas>(); }

void CanvasBeginPaint(TCanvas* Canvas, HDC DC, TFont* Font) {
  Canvas->SetHandle(DC);
  // The font is copied into the canvas's own font, so a painter that changes the canvas font
  // leaves the control's font alone.
  if (Font) Canvas->Font()->Assign(*Font);
}

void CanvasEndPaint(TCanvas* Canvas) {
  // Deselecting needs the handle, so it comes before the handle is cleared; GDI does not free a
  // pen, brush or font still selected in a context.
  Canvas->DeselectObjects();
  Canvas->SetHandle(nullptr);
}

HFONT ControlFontHandle(TControl* Control) {
  if (Control && Control->Font()) return Control->Font()->Handle();
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

TColor ControlFontColor(TControl* Control) {
  return Control && Control->Font() ? Control->Font()->Color() : clWindowText;
}

HDC CanvasHandle(TCanvas* Canvas) { return Canvas && Canvas->HandleAllocated() ? Canvas->Handle() : nullptr; }

void FillSolid(HDC DC, const TRect& R, TColor Color) {
  if (Color == clNone) return;
  HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color)));
  FillRect(DC, &R, b);
  DeleteObject(b);
}

Integer ControlLineHeight(TControl* Control) {
  // A memory context lets this work before the control has a window. A text height of 13 gives a
  // line of 15.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ControlFontHandle(Control));
  TSize sz{};
  GetTextExtentPoint32W(dc, u"Ag", 2, &sz);
  SelectObject(dc, old);
  DeleteDC(dc);
  return std::max<Integer>(sz.cy + 2, 1);
}

void DrawTriangleGlyph(HDC DC, const TRect& R, Integer aDir, TColor aColor) {
  Integer cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
  // Four strips make the glyph. Pointing down around (10, 10), the first covers x 7 to 13 at y 8
  // and the last only x 10 at y 11; sideways the strips are columns, 1 to 7 pixels high.
  for (Integer i = 0; i < 4; ++i) {
    if (aDir == 0) FillSolid(DC, Rect(cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i), aColor);
    else if (aDir < 0) FillSolid(DC, Rect(cx - 2 + i, cy - i, cx - 1 + i, cy + 1 + i), aColor);
    else FillSolid(DC, Rect(cx + 1 - i, cy - i, cx + 2 - i, cy + 1 + i), aColor);
  }
}

// [SECTION] Published members of fonts

namespace {
const struct {
  Integer Value;
  const char* Name;
} kCharsets[] = {
    {0, "ANSI_CHARSET"},        {1, "DEFAULT_CHARSET"},   {2, "SYMBOL_CHARSET"},     {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},  {129, "HANGEUL_CHARSET"}, {130, "JOHAB_CHARSET"},    {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"}, {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},    {178, "ARABIC_CHARSET"},  {186, "BALTIC_CHARSET"},   {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},      {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"},
};

bool CharsetToIdent(Integer v, TKytString& s) {
  for (const auto& c : kCharsets)
    if (c.Value == v) {
      s = Utf8ToKyt(c.Name);
      return true;
    }
  return false;
}

bool IdentToCharset(const TKytString& s, Integer& v) {
  for (const auto& c : kCharsets)
    if (SameText(Utf8ToKyt(c.Name), s)) {
      v = c.Value;
      return true;
    }
  return false;
}

const TIntIdentMap& CharsetIdents() {
  static const TIntIdentMap m{"TFontCharset", &IdentToCharset, &CharsetToIdent};
  return m;
}

const TEnumTypeInfo& FontStyleInfo() {
  // The names stand in the order of the ordinals, since the info holds only the bounds beside
  // them.
  static const char* const names[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
  static const TEnumTypeInfo info{"TFontStyle", 0, 3, names};
  return info;
}

const TEnumTypeInfo& FontPitchInfo() {
  static const char* const names[] = {"fpDefault", "fpVariable", "fpFixed"};
  static const TEnumTypeInfo info{"TFontPitch", 0, 2, names};
  return info;
}

void DefineFont(TClassBuilder<TFont>& B) {
  B.Prop(u"Name", &TFont::Name, &TFont::SetName)
      .Prop(u"Height", &TFont::Height, &TFont::SetHeight)
      .Prop(u"Size", &TFont::Size, &TFont::SetSize)
      .ColorProp(u"Color", &TFont::Color, &TFont::SetColor)
      .IdentProp(u"Charset", &TFont::Charset, &TFont::SetCharset, CharsetIdents());
}

const TClassInfo& FontClassInfo() {
  const TClassInfo& ci = ExternalClassInfo<TFont>(u"TFont", &DefineFont);
  // The style set and the pitch are the graphics layer's own types; they are
  // published through ordinal accessors.
  static const bool extra = [&] {
    // The static initializer runs once, so Style and Pitch are not added again by later calls.
    auto& info = const_cast<TClassInfo&>(ci);
    TPropInfo style;
    style.Name = u"Style";
    style.Kind = TTypeKind::tkSet;
    style.TypeName = u"TFontStyles";
    style.EnumType = &FontStyleInfo();
    style.GetOrd = [](TObject* o) -> Int64 { return static_cast<TFont*>(o)->Style().Bits(); };
    style.SetOrd = [](TObject* o, Int64 v) {
      // Bits of no style are dropped.
      constexpr TFontStyles all{fsBold, fsItalic, fsUnderline, fsStrikeOut};
      static_cast<TFont*>(o)->SetStyle(TFontStyles::FromBits(static_cast<UInt64>(v)) * all);
    };
    info.AddProp(std::move(style));
    TPropInfo pitch;
    pitch.Name = u"Pitch";
    pitch.Kind = TTypeKind::tkEnumeration;
    pitch.TypeName = u"TFontPitch";
    pitch.EnumType = &FontPitchInfo();
    pitch.GetOrd = [](TObject* o) -> Int64 { return static_cast<TFont*>(o)->Pitch(); };
    pitch.SetOrd = [](TObject* o, Int64 v) {
      // An ordinal outside the enumeration is ignored and the font keeps its pitch.
      if (v >= fpDefault && v <= fpFixed) static_cast<TFont*>(o)->SetPitch(static_cast<TFontPitch>(v));
    };
    info.AddProp(std::move(pitch));
    return true;
  }();
  (void)extra;
  return ci;
}
}  // namespace

void DefineFontProperty(TClassBuilder<TControl>& B) {
  FontClassInfo();
  B.Prop(u"Font", &TControl::Font, &TControl::SetFont);
}

}  // namespace kyt
