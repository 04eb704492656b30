// The render's life cycle, events, measuring fonts and line layout.
#include "html/html_render.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "graphics/text_draw.h"
#include "platform/gdi/gdiobj.h"
#include "platform/rtl/exceptions.h"

namespace kyt {

namespace {

// Fonts taller than this are made at this height: a glyph of a larger font
// would take more memory than any label can show.
constexpr Integer kMaxFontPixels = 512;
// Measuring fonts kept by one render from one parse to the next.
constexpr size_t kMaxMeasureFonts = 64;

constexpr UINT kMeasureFormat = DT_NOPREFIX | DT_CALCRECT | DT_SINGLELINE | DT_BOTTOM;

// The sign is kept because a logical font gives it meaning: positive asks for a cell height,
// negative for a character height. So 2000 becomes 512 and -2000 becomes -512.
Integer ClampFontHeight(Integer Height) { return std::clamp(Height, -kMaxFontPixels, kMaxFontPixels); }

// Wraps instead of clamping, since only the low 16 bits are kept: 65546 becomes 10 and -1 becomes
// 65535.
Word ToWord(Int64 Value) { return static_cast<Word>(static_cast<UInt64>(Value) & 0xFFFF); }

Integer ClampInt(Int64 Value) { return static_cast<Integer>(std::clamp<Int64>(Value, INT_MIN, INT_MAX)); }

}  // namespace

TKytHTMLMeasureFont::~TKytHTMLMeasureFont() {
  if (FFont) DeleteObject(FFont);
}

// The slow path behind Advance, which has already tried FAdvances, so only units from 0x250 up
// need a lookup here. A failed measure is stored as 0 like any other width and is not tried again.
Integer TKytHTMLMeasureFont::MeasureAdvance(WideChar C) {
  if (C >= 0xD800 && C <= 0xDFFF) return -1;
  if (C >= FAdvances.size()) {
    auto it = FMoreAdvances.find(C);
    if (it != FMoreAdvances.end()) return it->second;
  }
  FRender->SelectFont(this);
  Integer w = 0;
  if (!GetCharWidth32W(FRender->FMeasureDC, C, C, &w)) w = 0;
  if (C < FAdvances.size()) FAdvances[C] = w;
  else FMoreAdvances.emplace(C, w);
  return w;
}

size_t TKytHTMLRender::TFontKeyHash::operator()(const TFontKey& K) const noexcept {
  size_t h = std::hash<TKytString>()(K.Face);
  h ^= static_cast<size_t>(K.Height) * 0x9E3779B97F4A7C15ull;
  // Shifting the style by 8 keeps it clear of the charset byte: style 1 with charset 2 gives
  // 0x102.
  h ^= (static_cast<size_t>(K.Style) << 8 | K.Charset) * 0xC2B2AE3D27D4EB4Full;
  return h;
}

// [SECTION] Life cycle

TKytHTMLRender::TKytHTMLRender() {
  RegisterHTMLControlClasses();
  FHook = MakeComponent<TKytHookComponent>();
  FHook->SetOnBeforeProcess([this](TObject* Sender, TMessage& Message, bool& Handled) {
    BeforeHook(Sender, Message, Handled);
  });
  FIntData = std::make_unique<TKytHTMLData>();
  FIntData->SetRender(this);
  FData = FIntData.get();
  FBitmap = std::make_unique<TBitmap>();
  FMeasureDC = CreateCompatibleDC(nullptr);
  FCanvas = std::make_unique<TCanvas>();
  FCanvas->SetHandle(FMeasureDC);
}

TKytHTMLRender::~TKytHTMLRender() {
  // The hook goes first because its callback captures this render.
  FHook.reset();
  // The items refer to the render while they go.
  if (FIntData) FIntData->ClearArray();
  // GDI does not delete a font while it is selected, so the context gets its earlier font back
  // before FFonts.clear() destroys ours.
  if (FMeasureDC && FSavedFont) SelectObject(FMeasureDC, FSavedFont);
  FCurFont = nullptr;
  FCurKey = nullptr;
  FFonts.clear();
  FCanvas.reset();
  if (FMeasureDC) DeleteDC(FMeasureDC);
  FBitmap.reset();
  FIntData.reset();
}

TControl* TKytHTMLRender::Control() const { return FHook->Control(); }

void TKytHTMLRender::SetControl(TControl* Value) {
  // The hook is off while its control changes, and a null Value leaves it off.
  FHook->SetActive(false);
  FHook->SetControl(Value);
  if (Value) FHook->SetActive(true);
}

// [SECTION] Events

void TKytHTMLRender::Change() {
  if (FOnChange) FOnChange(this);
}

void TKytHTMLRender::TriggerVariableNeededEvent(const TKytString& aName, TKytString& aValue) {
  if (FOnVariableNeeded) FOnVariableNeeded(this, aName, aValue);
}

void TKytHTMLRender::TriggerImageNeededEvent(const TKytString& Src, TPicture* Image) {
  if (FOnImageNeeded) {
    TBitmap* bmp = nullptr;
    FOnImageNeeded(this, Src, bmp);
    if (bmp) {
      if (Image) Image->SetGraphic(bmp);
      return;
    }
  }
  if (!FOnImageNeededEx) return;
  try {
    FOnImageNeededEx(this, Src, Image);
  } catch (const std::exception&) {
  }
}

void TKytHTMLRender::TriggerImageNeededEvent(const TKytString& Src, TBitmap*& Bmp) {
  Bmp = nullptr;
  if (!FOnImageNeeded) return;
  try {
    FOnImageNeeded(this, Src, Bmp);
  } catch (const std::exception&) {
  }
}

void TKytHTMLRender::TriggerInputItemChecked(TKytHTMLInputItem* InputItem) {
  if (FOnInputItemChecked) FOnInputItemChecked(this, InputItem);
  Change();
}

// [SECTION] Measuring

void TKytHTMLRender::SelectFont(TKytHTMLMeasureFont* Font) {
  if (FCurFont == Font) return;
  HGDIOBJ old = SelectObject(FMeasureDC, Font->FFont);
  // Only the first selection is sure to return the context's own font; later ones can return a
  // font owned by FFonts, which must not be saved here.
  if (!FSavedFont) FSavedFont = old;
  FCurFont = Font;
  FCurKey = nullptr;  // set again by MeasureFont
}

// Empties the whole cache once it holds more than 64 fonts, so pointers returned by MeasureFont
// are dead afterwards. FCurFont and FCurKey point into the map and are cleared with it.
void TKytHTMLRender::TrimMeasureFonts() {
  if (FFonts.size() <= kMaxMeasureFonts) return;
  if (FSavedFont) SelectObject(FMeasureDC, FSavedFont);
  FCurFont = nullptr;
  FCurKey = nullptr;
  FFonts.clear();
}

TKytHTMLMeasureFont* TKytHTMLRender::MeasureFont(const TKytString& Face, Integer Height, TFontStyles Style,
                                                 Byte Charset) {
  Height = ClampFontHeight(Height);
  // The face as a logical font holds it.
  std::u16string_view face(Face);
  // Leaves room for the terminating null, so long names that differ only past this length share
  // one cached font.
  if (face.size() >= LF_FACESIZE) face = face.substr(0, LF_FACESIZE - 1);
  Byte style = static_cast<Byte>(Style.Bits());
  // Repeated requests end here without building a key. FCurFont belongs to FCurKey because
  // SelectFont clears the key whenever it switches fonts.
  if (FCurKey && FCurKey->Height == Height && FCurKey->Style == style && FCurKey->Charset == Charset &&
      FCurKey->Face == face)
    return FCurFont;
  TFontKey key{TKytString(face), Height, style, Charset};
  auto it = FFonts.find(key);
  TKytHTMLMeasureFont* font;
  if (it != FFonts.end()) {
    font = it->second.get();
  } else {
    auto made = std::make_unique<TKytHTMLMeasureFont>();
    made->FRender = this;
    LOGFONTW lf;
    lf.lfHeight = Height;
    lf.lfWeight = Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = Style.Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = Style.Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = Style.Contains(fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = Charset;
    SetLogFontFaceName(lf, key.Face);
    made->FFont = CreateFontIndirectW(&lf);
    font = made.get();
    // GetTextMetricsW reads the selected font, so the new one is selected before it enters the
    // map.
    SelectFont(font);
    if (!GetTextMetricsW(FMeasureDC, &font->FMetrics)) font->FMetrics = TEXTMETRICW();
    it = FFonts.emplace(std::move(key), std::move(made)).first;
  }
  SelectFont(font);
  // Set after SelectFont, which may clear it. The pointer survives later insertions because
  // unordered_map does not move its elements when it rehashes.
  FCurKey = &it->first;
  return font;
}

const TEXTMETRICW& TKytHTMLRender::SelectMeasureFont(const TKytString& Face, Integer Height, TFontStyles Style,
                                                     Byte Charset) {
  return MeasureFont(Face, Height, Style, Charset)->Metrics();
}

Integer TKytHTMLRender::MeasureRun(const TKytString& Text) {
  Integer w = MeasureText(Text);
  if (!Text.empty() && FCurFont) w -= FCurFont->Metrics().tmOverhang;
  return w;
}

Integer TKytHTMLRender::MeasureText(const TKytString& Text) {
  TRect r{0, 0, 0, 0};
  KytDrawText(FMeasureDC, Text, -1, kMeasureFormat, r);
  return r.Right - r.Left + 1;
}

// [SECTION] Layout

void TKytHTMLRender::CalcTokenSizes(TKytHTMLData* Data) {
  if (!Data) return;
  TKytList& list = *Data->FArray;
  TKytHTMLBreakItem* lineBreak = nullptr;
  Int64 lineWidth = 0;
  Int64 maxBase = 0, maxHeight = 0;
  auto finishLine = [&] {
    if (!lineBreak) return;
    lineBreak->FHeight = ToWord(maxHeight);
    lineBreak->FWidth = ToWord(static_cast<Int64>(lineBreak->FIndent) + lineWidth);
    lineBreak->SetBaseLine(static_cast<Integer>(maxBase & 0xFFFF));
  };
  // The list's cursor walks the items (break items look at the next one).
  for (list.First(); list.Current(); list.Next()) {
    auto* item = static_cast<TKytHTMLItem*>(list.Item());
    if (item->IsBreak()) {
      // Closes the previous line before the totals are reset. The new break then adds its own size
      // to the line it opens, and finishLine later overwrites that size with the line's totals.
      finishLine();
      lineBreak = static_cast<TKytHTMLBreakItem*>(item);
      lineWidth = 0;
      maxBase = 0;
      maxHeight = 0;
    }
    Integer itemBase = 0;
    item->FWidth = ToWord(item->GetWidth());
    Int64 height = item->GetHeight(itemBase);
    Int64 baseLine = itemBase;
    // An absolute indent replaces the width so far: after 30 pixels of text, an indent of 100
    // gives 100, not 130.
    if (item->FItemType == hitIndent && (item->FBoolState & flAbsInd)) lineWidth = item->FWidth;
    else lineWidth += item->FWidth;
    if (item->FItemType == hitChar) {
      // With a height of 16, subscript moves the baseline by 4 and makes the height 20;
      // superscript moves it by -8 and makes the height 26. Subscript wins when both flags are
      // set.
      if (item->FBoolState & flSub) {
        baseLine += height >> 2;
        height += height >> 2;
      } else if (item->FBoolState & flSuper) {
        baseLine -= height >> 1;
        height += 2 * height / 3;
      }
    }
    item->FHeight = ToWord(height);
    maxBase = std::max(maxBase, baseLine);
    maxHeight = std::max(maxHeight, height);
    if (list.IsLast()) break;
  }
  // No further break follows the last line, so it is closed here.
  finishLine();
  // Text size: the widest line, and every line's height plus the gap.
  Int64 width = 0, height = 0;
  TKytBufferNode node;
  for (list.FirstNode(node); !list.EOFBuffer(node); list.NextNode(node)) {
    auto* item = static_cast<TKytHTMLItem*>(list.GetItem(node));
    if (!item->IsBreak()) continue;
    width = std::max<Int64>(width, item->FWidth);
    // The gap counts after the last line too: heights 18 and 20 with a gap of 2 give 42.
    height += static_cast<Int64>(item->FHeight) + Data->FLineGap;
  }
  Data->FTextSize = TSize{ClampInt(width), ClampInt(height)};
}

TSize TKytHTMLRender::GetTextSize() const {
  if (!FData) return TSize{0, 0};
  return FData->FTextSize;
}

}  // namespace kyt
