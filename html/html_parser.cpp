// The markup parser: reads the caption dialect into the flat item list,
// wrapping words at the wrap width while it reads, then lays the document
// out.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

#include "html/html_render.h"
#include "platform/gdi/colors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/published.h"
#include "platform/vcl/windows.h"

namespace kyt {

namespace {

enum TTagCode : Integer {
  tcSub = 0,
  tcSup = 1,
  tcBold = 2,
  tcItalic = 3,
  tcBoldItalic = 4,
  tcStrikeOut = 5,
  tcUnderline = 6,
  tcUL = 7,
  tcULEnd = 8,
  tcOL = 9,
  tcOLEnd = 10,
  tcLI = 11,
  tcPara = 12,
  tcBreak = 13,
  tcIndent = 14,
  tcImage = 15,
  tcLink = 16,
  tcLinkEnd = 17,
  tcHtml = 18,
  tcRule = 19,
  tcFontEnd = 20,
  tcFont = 21,
  tcInput = 22,
  tcControl = 23,
  tcVar = 24,
};

struct TTagName {
  std::u16string_view Name;
  TTagCode Code;
};

constexpr TTagName kTags[] = {
    {u"sub", tcSub},       {u"/sub", tcSub},         {u"sup", tcSup},          {u"/sup", tcSup},
    {u"b", tcBold},        {u"/b", tcBold},          {u"strong", tcBold},      {u"/strong", tcBold},
    {u"i", tcItalic},      {u"/i", tcItalic},        {u"em", tcItalic},        {u"/em", tcItalic},
    {u"var", tcBoldItalic}, {u"/var", tcBoldItalic}, {u"cite", tcBoldItalic},  {u"/cite", tcBoldItalic},
    {u"strikeout", tcStrikeOut}, {u"/strikeout", tcStrikeOut}, {u"s", tcStrikeOut}, {u"/s", tcStrikeOut},
    {u"u", tcUnderline},   {u"/u", tcUnderline},     {u"ul", tcUL},            {u"/ul", tcULEnd},
    {u"ol", tcOL},         {u"/ol", tcOLEnd},        {u"li", tcLI},            {u"p", tcPara},
    {u"/p", tcPara},       {u"br", tcBreak},         {u"ind", tcIndent},       {u"img", tcImage},
    {u"a", tcLink},        {u"/a", tcLinkEnd},       {u"html", tcHtml},        {u"hr", tcRule},
    {u"/font", tcFontEnd}, {u"font", tcFont},        {u"input", tcInput},      {u"control", tcControl},
    {u"~~", tcVar},
};

bool FindTag(std::u16string_view Name, TTagCode& Code) {
  for (const TTagName& t : kTags)
    if (t.Name == Name) {
      Code = t.Code;
      return true;
    }
  return false;
}

struct TCharRef {
  std::u16string_view Name;
  WideChar Char;
};

// Named character references, matched case-sensitively.
constexpr TCharRef kCharRefs[] = {
    {u"nbsp", 0x20},    {u"quot", 0x22},   {u"amp", 0x26},    {u"lt", 0x3C},     {u"gt", 0x3E},
    {u"iexcl", 0xA1},   {u"cent", 0xA2},   {u"pound", 0xA3},  {u"curren", 0xA4}, {u"yen", 0xA5},
    {u"brvbar", 0xA6},  {u"sect", 0xA7},   {u"uml", 0xA8},    {u"copy", 0xA9},   {u"ordf", 0xAA},
    {u"laquo", 0xAB},   {u"not", 0xAC},    {u"shy", 0xAD},    {u"reg", 0xAE},    {u"macr", 0xAF},
    {u"deg", 0xB0},     {u"plusmn", 0xB1}, {u"sup2", 0xB2},   {u"sup3", 0xB3},   {u"acute", 0xB4},
    {u"micro", 0xB5},   {u"para", 0xB6},   {u"middot", 0xB7}, {u"cedil", 0xB8},  {u"sup1", 0xB9},
    {u"ordm", 0xBA},    {u"raquo", 0xBB},  {u"frac14", 0xBC}, {u"frac12", 0xBD}, {u"frac34", 0xBE},
    {u"iquest", 0xBF},  {u"Agrave", 0xC0}, {u"Aacute", 0xC1}, {u"Acirc", 0xC2},  {u"Atilde", 0xC3},
    {u"Auml", 0xC4},    {u"Aring", 0xC5},  {u"AElig", 0xC6},  {u"Ccedil", 0xC7}, {u"Egrave", 0xC8},
    {u"Eacute", 0xC9},  {u"Ecirc", 0xCA},  {u"Euml", 0xCB},   {u"Igrave", 0xCC}, {u"Iacute", 0xCD},
    {u"Icirc", 0xCE},   {u"Iuml", 0xCF},   {u"ETH", 0xD0},    {u"Ntilde", 0xD1}, {u"Ograve", 0xD2},
    {u"Oacute", 0xD3},  {u"Ocirc", 0xD4},  {u"Otilde", 0xD5}, {u"Ouml", 0xD6},   {u"times", 0xD7},
    {u"Oslash", 0xD8},  {u"Ugrave", 0xD9}, {u"Uacute", 0xDA}, {u"Ucirc", 0xDB},  {u"Uuml", 0xDC},
    {u"Yacute", 0xDD},  {u"THORN", 0xDE},  {u"szlig", 0xDF},  {u"agrave", 0xE0}, {u"aacute", 0xE1},
    {u"acirc", 0xE2},   {u"atilde", 0xE3}, {u"auml", 0xE4},   {u"aring", 0xE5},  {u"aelig", 0xE6},
    {u"ccedil", 0xE7},  {u"egrave", 0xE8}, {u"eacute", 0xE9}, {u"ecirc", 0xEA},  {u"euml", 0xEB},
    {u"igrave", 0xEC},  {u"iacute", 0xED}, {u"icirc", 0xEE},  {u"iuml", 0xEF},   {u"eth", 0xF0},
    {u"ntilde", 0xF1},  {u"ograve", 0xF2}, {u"oacute", 0xF3}, {u"ocirc", 0xF4},  {u"otilde", 0xF5},
    {u"ouml", 0xF6},    {u"divide", 0xF7}, {u"oslash", 0xF8}, {u"ugrave", 0xF9}, {u"uacute", 0xFA},
    {u"trade", 0x2122}, {u"euro", 0x20AC},
};

// The style set of a style tag.
TFontStyles TagStyles(TTagCode Code) {
  switch (Code) {
    case tcBold:
      return {fsBold};
    case tcItalic:
      return {fsItalic};
    case tcBoldItalic:
      return {fsBold, fsItalic};
    case tcStrikeOut:
      return {fsStrikeOut};
    case tcUnderline:
      return {fsUnderline};
    default:
      return {};
  }
}

bool IsBlank(const TKytString& S) {
  return std::all_of(S.begin(), S.end(), [](WideChar c) { return c <= u' '; });
}

Integer Sign(Integer V) { return (V > 0) - (V < 0); }

Integer ClampInt(Int64 V) { return static_cast<Integer>(std::clamp<Int64>(V, INT_MIN, INT_MAX)); }

// Integer from text with the platform's rules; Def when unreadable.
Integer IntDef(const TKytString& S, Integer Def) {
  Integer v = 0;
  return TryStrToInt(S, v) ? v : Def;
}

// value x pixels-per-inch / 72, rounded half away from zero, in 64 bits.
Int64 PointsToPixels(Int64 Value, Integer PixelsPerInch) {
  Int64 p = Value * PixelsPerInch;
  Int64 q = (std::llabs(p) * 2 + 72) / 144;
  return p < 0 ? -q : q;
}

// The screen's vertical resolution, read once; 100 without a screen
// device context.
Integer ScreenPixelsPerInch() {
  static const Integer ppi = [] {
    HDC dc = GetDC(0);
    if (!dc) return 100;
    Integer v = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(0, dc);
    return v > 0 ? v : 100;
  }();
  return ppi;
}

struct TFontSettings {
  TKytString FontName;
  Integer Height = 0;
  TColor Color = 0;
  TColor BgColor = 0;
  bool Counted = false;  // the font tag that saved these raised the font-tag count
};

class THTMLParser {
 public:
  THTMLParser(TKytHTMLRender& Render, TKytHTMLData& Data, const TKytString& Text, Integer MaxWidth, bool AutoWrap)
      : FRender(Render), FData(Data), FText(Text), FMaxWidth(MaxWidth), FAutoWrap(AutoWrap) {}

  void Run();

 private:
  using TItemPtr = std::unique_ptr<TKytHTMLItem>;

  // [SECTION] Item list
  TKytHTMLItem* LastItem() const {
    TKytBiDynNode* n = FData.FArray->LastItem();
    return n ? static_cast<TKytHTMLItem*>(n->item) : nullptr;
  }
  TKytHTMLBreakItem* LastBreak() const {
    for (TKytBiDynNode* n = FData.FArray->LastItem(); n; n = n->prev) {
      auto* item = static_cast<TKytHTMLItem*>(n->item);
      if (item->IsBreak()) return static_cast<TKytHTMLBreakItem*>(item);
    }
    return nullptr;
  }
  // Items are made owned (NewItem, NewBreak) and handed to the document's
  // list only here; the document frees them.
  void Append(TItemPtr Item);
  // Removes and frees the last item of the list (and its controls entry);
  // without Recompute the caller brings the line width up to date.
  void RemoveLast(bool Recompute = true);
  void RecomputeLineWidth();
  // The width a line has before its first item: the indent, and the number
  // of a numbered list item.
  Int64 LineStartWidth(TKytHTMLBreakItem* Line);
  // A new item of a type with the attributes of Attrs.
  template <typename T = TKytHTMLItem>
  std::unique_ptr<T> NewItem(TKytHTMLItemType Type, const TKytHTMLItem* Attrs) {
    auto item = std::make_unique<T>(&FData);
    item->Assign(Attrs);
    item->FItemType = Type;
    return item;
  }
  std::unique_ptr<TKytHTMLBreakItem> NewBreak(TKytHTMLItemType Type, const TKytHTMLItem* Attrs) {
    return NewItem<TKytHTMLBreakItem>(Type, Attrs);
  }

  // [SECTION] Current item
  bool HasContent(const TKytHTMLItem* Item) const { return Item->FItemType != hitChar || !Item->FText.empty(); }
  // Appends the current item when it has content, discards it otherwise,
  // and makes a successor that copies its attributes current.
  void Flush();
  void NewCurrent(const TKytHTMLItem* Attrs);
  // Appends one character to the current item and checks the wrap.
  void AppendChar(WideChar C);
  void AppendSpace() {
    if (FCur->FText.empty() || FCur->FText.back() != u' ') AppendChar(u' ');
  }
  Integer CurrentWidth();
  void WrapCheck();

  // [SECTION] Markup
  void ReadCharRef();
  void ReadTag();
  void CollectParameters();
  void DoTag(TTagCode Code, bool Closing);
  // One handler per tag family; DoTag dispatches by the tag's code.
  void TagStyle(TTagCode Code, bool Closing);
  void TagListOpen(TTagCode Code, bool Closing);
  void TagListClose(TTagCode Code, bool Closing);
  void TagListItem(TTagCode Code, bool Closing);
  void TagPara(TTagCode Code, bool Closing);
  void TagBreak(TTagCode Code, bool Closing);
  void TagIndent(TTagCode Code, bool Closing);
  void TagImage(TTagCode Code, bool Closing);
  void TagLink(TTagCode Code, bool Closing);
  void TagLinkEnd(TTagCode Code, bool Closing);
  void TagNone(TTagCode, bool) {}
  void TagRule(TTagCode Code, bool Closing);
  void TagFont(TTagCode Code, bool Closing);
  void TagFontEnd(TTagCode Code, bool Closing);
  void TagInput(TTagCode Code, bool Closing);
  void TagControl(TTagCode Code, bool Closing);
  void TagVar(TTagCode Code, bool Closing);
  // Removes a list's leading empty line: the last soft or hard break and
  // the blank runs after it, when the current run is blank too.
  void DropEmptyLineBeforeList();
  // The current run takes the font settings' face, height and colors.
  void TakeFont(const TFontSettings& Settings);
  void ParseFontSettings(TFontSettings& Settings);
  // The tag's attribute of that name with its quotes removed.
  TKytString Unquoted(const char16_t* Name) const { return RemoveQuotes(HTMLAttrValue(FAttrs, Name)); }
  TColor ReadColor(const TKytString& Value, TColor Current, TColor Fallback);

  TKytHTMLRender& FRender;
  TKytHTMLData& FData;
  const TKytString& FText;
  size_t FPos = 0;
  Integer FMaxWidth;
  bool FAutoWrap;
  bool FStop = false;

  TItemPtr FCur;        // the text run being filled
  TItemPtr FDefPrp;     // the document defaults
  TFontSettings FCurFont;
  std::vector<TFontSettings> FStack;
  Integer FListLevel = 0;
  TStringList FAttrs;
  TKytString FTagName;
  TKytString FToken;

  // The run a link tag opened, until it has content and goes to the list
  // (and then to the controls list); a successor takes its place while the
  // link has no content yet.
  TKytHTMLItem* FPendingLink = nullptr;

  // Word wrap: the indent of the last break plus the widths of the items
  // after it, and the advances of the current run's text so far.
  Int64 FLineWidth = 0;
  Int64 FCurAdvance = 0;
  bool FCurAdvanceKnown = false;
  TKytHTMLMeasureFont* FCurMeasure = nullptr;
  // The character the wrap took off, to be appended after the break.
  WideChar FReplay = 0;
  bool FHasReplay = false;

  // The listed items that are not links, in list order: the end of a link
  // takes its style from the last one without walking back over the links.
  std::vector<TKytHTMLItem*> FPlainItems;
  // The position of the next ';' at or after FSemiFrom (npos: none), so
  // that references find it without searching the text again.
  size_t FSemi = 0;
  size_t FSemiFrom = 0;
  bool FSemiKnown = false;
  size_t NextSemicolon(size_t From);
};

// [SECTION] Item list

void THTMLParser::Append(TItemPtr Item) {
  TKytHTMLItem* item = Item.release();
  FData.AddItem(item);
  if (!(item->FBoolState & flIsLink)) FPlainItems.push_back(item);
  if (item == FPendingLink) {
    FData.FControlsArray->Add(item);
    FPendingLink = nullptr;
  }
  if (!FAutoWrap) return;
  if (item->IsBreak()) FLineWidth = LineStartWidth(static_cast<TKytHTMLBreakItem*>(item));
  else FLineWidth += item->GetWidth();
}

Int64 THTMLParser::LineStartWidth(TKytHTMLBreakItem* Line) {
  Int64 w = Line->FIndent;
  // The number of a numbered list item is painted at the line's start and
  // pushes the text right: the wrap leaves room for it.
  if (Line->FItemType == hitLI && Line->FListItemN >= 1 && FData.FRender) {
    FRender.MeasureFont(Line->FFontRef, Line->EffectiveFontHeight(), Line->FontStyle, FData.FCharset);
    w += FRender.MeasureText(IntToStr(Line->FListItemN) + u".") - 1;
  }
  return w;
}

void THTMLParser::RemoveLast(bool Recompute) {
  TKytList& list = *FData.FArray;
  TKytBiDynNode* n = list.LastItem();
  if (!n) return;
  auto* item = static_cast<TKytHTMLItem*>(n->item);
  // Listed items are the latest ones listed: the end of the controls list.
  TKytList& controls = *FData.FControlsArray;
  if (controls.LastItem() && controls.LastItem()->item == item) {
    controls.Last();
    controls.Get();
  }
  list.Last();
  list.Get();
  if (!FPlainItems.empty() && FPlainItems.back() == item) FPlainItems.pop_back();
  delete item;
  if (FAutoWrap && Recompute) RecomputeLineWidth();
}

void THTMLParser::RecomputeLineWidth() {
  Int64 w = 0;
  for (TKytBiDynNode* n = FData.FArray->LastItem(); n; n = n->prev) {
    auto* item = static_cast<TKytHTMLItem*>(n->item);
    if (item->IsBreak()) {
      w += LineStartWidth(static_cast<TKytHTMLBreakItem*>(item));
      break;
    }
    w += item->GetWidth();
  }
  FLineWidth = w;
}

// [SECTION] Current item

void THTMLParser::NewCurrent(const TKytHTMLItem* Attrs) {
  TItemPtr next = std::make_unique<TKytHTMLItem>(&FData);
  next->Assign(Attrs);
  next->FItemType = hitChar;
  FCur = std::move(next);
  FCurAdvance = 0;
  FCurAdvanceKnown = true;
  FCurMeasure = nullptr;
}

void THTMLParser::Flush() {
  TItemPtr old = std::move(FCur);
  NewCurrent(old.get());
  if (HasContent(old.get())) {
    Append(std::move(old));
  } else if (old.get() == FPendingLink) {
    // The link has no content yet: its next run stands for it.
    FPendingLink = (FCur->FBoolState & flIsLink) ? FCur.get() : nullptr;
  }
}

Integer THTMLParser::CurrentWidth() {
  TKytHTMLItem& cur = *FCur;
  if (cur.FTWidth != kHTMLWidthUnmeasured) return cur.FTWidth;
  if (!FData.FRender) return 0;
  if (!FCurMeasure)
    FCurMeasure = FRender.MeasureFont(cur.FFontRef, cur.EffectiveFontHeight(), cur.FontStyle, FData.FCharset);
  if (!FCurAdvanceKnown) {
    Integer w = cur.GetWidth();
    FCurAdvance = cur.FText.empty() ? 0 : w - 1;
    FCurAdvanceKnown = true;
    return w;
  }
  Integer w = cur.FText.empty() ? 1 : FCurMeasure->WidthOfAdvances(FCurAdvance);
  cur.FTWidth = static_cast<Word>(w);
  return cur.FTWidth;
}

void THTMLParser::AppendChar(WideChar C) {
  for (;;) {
    TKytHTMLItem& cur = *FCur;
    cur.FText.push_back(C);
    cur.FTWidth = kHTMLWidthUnmeasured;
    if (!FAutoWrap) return;
    if (FCurAdvanceKnown && FData.FRender) {
      if (!FCurMeasure)
        FCurMeasure = FRender.MeasureFont(cur.FFontRef, cur.EffectiveFontHeight(), cur.FontStyle, FData.FCharset);
      Integer a = FCurMeasure->Advance(C);
      if (a < 0) FCurAdvanceKnown = false;
      else FCurAdvance += a;
    }
    WrapCheck();
    if (!FHasReplay) return;
    // The character the wrap took off comes again as the next input
    // character, spaces collapsing as they do.
    FHasReplay = false;
    C = FReplay;
    if (C == u' ' && !FCur->FText.empty() && FCur->FText.back() == u' ') return;
  }
}

void THTMLParser::WrapCheck() {
  if (static_cast<Int64>(CurrentWidth()) + FLineWidth <= FMaxWidth) return;
  TKytHTMLItem& cur = *FCur;
  TKytString& text = cur.FText;
  size_t space = text.rfind(u' ');
  TKytString carried;
  TKytHTMLItem* last = LastItem();
  if (space == TKytString::npos && last && last->IsBreak()) {
    // A single character first on its line stays: moving it would leave
    // a line that holds nothing.
    if (text.size() == 1) return;
    carried.assign(1, text.back());
    text.pop_back();
  } else if (text.size() > 1 || (text[0] != u' ' && last && !last->IsBreak())) {
    // A single character that is not first on its line moves too, so that
    // no line runs past the width while it could have been broken.
    FReplay = text.back();  // handled again after the break
    FHasReplay = true;
    text.pop_back();
    if (space == TKytString::npos) {
      carried = std::move(text);
      text.clear();
    } else if (space < text.size()) {
      carried = text.substr(space + 1);
      text.resize(space + 1);
    }
  }
  cur.FTWidth = kHTMLWidthUnmeasured;
  TItemPtr old = std::move(FCur);
  TKytHTMLBreakItem* lastBreak = LastBreak();
  std::unique_ptr<TKytHTMLBreakItem> soft = NewBreak(hitSoftBreak, old.get());
  soft->AssignBreakProps(lastBreak);
  TKytHTMLBreakItem* softItem = soft.get();
  // An emptied run goes nowhere (appending and removing it again); a link
  // waiting for content passes to the next run.
  bool passLink = old->FText.empty() && old.get() == FPendingLink;
  if (!old->FText.empty()) Append(std::move(old));
  else old.reset();
  Append(std::move(soft));
  NewCurrent(softItem);
  if (passLink) FPendingLink = (FCur->FBoolState & flIsLink) ? FCur.get() : nullptr;
  if (!carried.empty()) {
    FCur->FText = std::move(carried);
    FCurAdvanceKnown = false;
  }
}

// [SECTION] Markup

void THTMLParser::ReadCharRef() {
  // FPos is at '&', followed by a character other than a space.
  size_t semi = NextSemicolon(FPos + 1);
  if (FText[FPos + 1] == u'#') {
    size_t end = semi == TKytString::npos ? FText.size() : semi;
    TKytString digits = FText.substr(FPos + 2, end - FPos - 2);
    Integer code = 0;
    if (!TryStrToInt(digits, code)) code = 32;
    FPos = end;  // at ';' or past the end
    if (code == 32) AppendSpace();
    else if ((code & 0xFFFF) != 0) AppendChar(static_cast<WideChar>(code & 0xFFFF));
    return;
  }
  if (semi == TKytString::npos) {
    // No reference: a literal ampersand, without a wrap check.
    FCur->FText.push_back(u'&');
    FCur->FTWidth = kHTMLWidthUnmeasured;
    FCurAdvanceKnown = false;
    return;
  }
  std::u16string_view name(FText.data() + FPos + 1, semi - FPos - 1);
  FPos = semi;
  for (const TCharRef& r : kCharRefs)
    if (r.Name == name) {
      AppendChar(r.Char);
      return;
    }
}

size_t THTMLParser::NextSemicolon(size_t From) {
  // Reading only moves forward: a search resumes where the last one ended.
  if (!FSemiKnown || From < FSemiFrom || (FSemi != TKytString::npos && FSemi < From)) {
    FSemi = FText.find(u';', From);
    FSemiKnown = true;
  }
  FSemiFrom = From;
  return FSemi;
}

void THTMLParser::CollectParameters() {
  // FPos is at the space after the name.
  FAttrs.Clear();
  Integer unnamed = 0;
  WideChar quote = 0;
  FToken.clear();
  auto store = [&] {
    if (FToken.empty()) return;
    size_t eq = FToken.find(u'=');
    if (eq == TKytString::npos) {
      ++unnamed;
      FAttrs.Add(u"p" + IntToStr(unnamed) + u"=" + FToken);
    } else {
      FAttrs.Add(LowerCase(Trim(std::u16string_view(FToken).substr(0, eq))) + u"=" +
                 Trim(std::u16string_view(FToken).substr(eq + 1)));
    }
    FToken.clear();
  };
  for (++FPos; FPos < FText.size(); ++FPos) {
    WideChar c = FText[FPos];
    if (quote) {
      if (c == quote) quote = 0;
      if (c == u' ' && !FToken.empty() && FToken.back() == u' ') continue;
      FToken.push_back(c);
      continue;
    }
    if (c == u'>') {
      store();
      return;
    }
    if (c == u' ') {
      store();
      continue;
    }
    if (c == u'"' || c == u'\'') quote = c;
    FToken.push_back(c);
  }
  // The text ended inside the tag: the unfinished token is dropped.
  FToken.clear();
  FStop = true;
}

void THTMLParser::ReadTag() {
  // FPos is at '<'.
  FTagName.clear();
  size_t p = FPos + 1;
  for (;; ++p) {
    if (p >= FText.size()) {
      FStop = true;  // the tag is cut off by the end of the text
      return;
    }
    WideChar c = FText[p];
    if (c == u' ' || c == u'>') break;
    FTagName.push_back(c);
    if (FTagName == u"!--") {
      size_t end = FText.find(u"-->", p + 1);
      if (end == TKytString::npos) {
        FStop = true;
        return;
      }
      FPos = end + 2;
      return;
    }
  }
  FAttrs.Clear();
  FPos = p;
  if (FText[p] == u' ') {
    CollectParameters();
  } else if (FTagName.size() >= 2 && FTagName[0] == u'~' && FTagName[1] == u'~') {
    if (FTagName.size() > 2) FAttrs.Add(u"p1=" + FTagName.substr(2));
    FTagName.resize(2);
  }
  TKytString name = LowerCase(FTagName);
  TTagCode code;
  if (!FindTag(name, code)) return;
  DoTag(code, !name.empty() && name[0] == u'/');
}

TColor THTMLParser::ReadColor(const TKytString& Value, TColor Current, TColor Fallback) {
  if (Value[0] == u'#') {
    TKytString hex = Trim(std::u16string_view(Value).substr(1));
    if (!hex.empty() && hex[0] == u'$') hex.erase(0, 1);
    Integer v = 0;
    if (hex.empty() || !TryStrToInt(u"$" + hex, v)) return Fallback;
    return static_cast<TColor>(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
  }
  TKytString ident = Value.starts_with(u"cl") ? Value : u"cl" + Value;
  TColor c;
  return IdentToColor(ident, c) ? c : Current;
}

void THTMLParser::ParseFontSettings(TFontSettings& S) {
  TKytString face = Unquoted(u"face");
  if (face.empty()) face = Unquoted(u"name");
  if (!face.empty()) S.FontName = face;
  TKytString size = Unquoted(u"size");
  if (!size.empty()) {
    Integer def = FData.FDefaultHeight;
    Int64 absDef = std::llabs(static_cast<Int64>(def));
    if (size[0] == u'+' || size[0] == u'-') {
      Int64 v = IntDef(size, def);
      S.Height = ClampInt((PointsToPixels(v, ScreenPixelsPerInch()) + absDef) * Sign(S.Height));
    } else {
      bool px = Pos(u"px", size) > 0;
      if (px) size = Trim(StringReplaceAll(size, u"px", u""));
      Integer v = IntDef(size, def);
      if (!px && v >= 1 && v <= 9) S.Height = ClampInt((absDef + 5 * static_cast<Int64>(v)) * Sign(S.Height));
      else S.Height = v;
    }
  }
  TKytString color = Unquoted(u"color");
  if (!color.empty()) S.Color = ReadColor(color, S.Color, FData.FDefaultColor);
  TKytString bg = Unquoted(u"bgcolor");
  if (bg.empty()) bg = Unquoted(u"background");
  if (!bg.empty()) S.BgColor = ReadColor(bg, S.BgColor, FData.FDefaultBgColor);
}

void THTMLParser::DoTag(TTagCode Code, bool Closing) {
  using THandler = void (THTMLParser::*)(TTagCode, bool);
  // Indexed by the tag code.
  static constexpr THandler kHandlers[] = {
      &THTMLParser::TagStyle,     &THTMLParser::TagStyle,     &THTMLParser::TagStyle,    &THTMLParser::TagStyle,
      &THTMLParser::TagStyle,     &THTMLParser::TagStyle,     &THTMLParser::TagStyle,    &THTMLParser::TagListOpen,
      &THTMLParser::TagListClose, &THTMLParser::TagListOpen,  &THTMLParser::TagListClose, &THTMLParser::TagListItem,
      &THTMLParser::TagPara,      &THTMLParser::TagBreak,     &THTMLParser::TagIndent,   &THTMLParser::TagImage,
      &THTMLParser::TagLink,      &THTMLParser::TagLinkEnd,   &THTMLParser::TagNone,     &THTMLParser::TagRule,
      &THTMLParser::TagFontEnd,   &THTMLParser::TagFont,      &THTMLParser::TagInput,    &THTMLParser::TagControl,
      &THTMLParser::TagVar,
  };
  static_assert(std::size(kHandlers) == tcVar + 1);
  (this->*kHandlers[Code])(Code, Closing);
}

void THTMLParser::TagStyle(TTagCode Code, bool Closing) {
  Flush();
  TKytHTMLItem& s = *FCur;
  Cardinal flag = Code == tcSub ? flSub : Code == tcSup ? flSuper : 0;
  TFontStyles styles = TagStyles(Code);
  if (!Closing) {
    s.FBoolState |= flag;
    s.FontStyle = s.FontStyle + styles;
  } else {
    s.FBoolState &= ~flag;
    if (!(styles - FData.FDefaultStyle).Empty()) s.FontStyle = s.FontStyle - styles;
  }
}

void THTMLParser::DropEmptyLineBeforeList() {
  TKytHTMLBreakItem* lb = LastBreak();
  if (!lb || (lb->FItemType != hitSoftBreak && lb->FItemType != hitBreak) || !IsBlank(FCur->FText)) return;
  for (TKytBiDynNode* n = FData.FArray->LastItem(); n && n->item != lb; n = n->prev) {
    auto* item = static_cast<TKytHTMLItem*>(n->item);
    if (item->FItemType != hitChar || !IsBlank(item->FText)) return;
  }
  while (LastItem() != lb) RemoveLast(false);
  RemoveLast();
}

void THTMLParser::TagListOpen(TTagCode Code, bool) {
  // A list right after a line break leaves no empty line.
  DropEmptyLineBeforeList();
  Flush();
  ++FListLevel;
  FRender.FCurListItem = Code == tcUL ? -1 : 1;
  std::unique_ptr<TKytHTMLBreakItem> b = NewBreak(Code == tcUL ? hitUL : hitOL, FCur.get());
  Int64 indent = static_cast<Int64>(b->FIndent) + b->GetWidth();
  b->FIndent = ClampInt(indent);
  FCur->FIndent = b->FIndent;
  Append(std::move(b));
}

void THTMLParser::TagListClose(TTagCode Code, bool) {
  Flush();
  --FListLevel;
  TKytHTMLItem& s = *FCur;
  Integer widest = 0;
  if (FData.FRender)
    widest = FRender.SelectMeasureFont(s.FFontRef, s.FontHeight, s.FontStyle, FData.FCharset).tmMaxCharWidth;
  s.FIndent = ClampInt(static_cast<Int64>(s.FIndent) - widest);
  if (LastItem() && LastItem()->FItemType == hitBreak) RemoveLast();
  if (Code == tcOLEnd) FRender.FCurListItem = -1;
  Append(NewBreak(hitBreak, FCur.get()));
}

void THTMLParser::TagListItem(TTagCode, bool) {
  Flush();
  if (LastItem() && LastItem()->FItemType == hitBreak) RemoveLast();
  std::unique_ptr<TKytHTMLBreakItem> b = NewBreak(hitLI, FCur.get());
  b->FListItemN = FRender.FCurListItem;
  b->FListLevel = FListLevel;
  Append(std::move(b));
  if (FRender.FCurListItem > 0 && FRender.FCurListItem < INT_MAX) ++FRender.FCurListItem;
}

void THTMLParser::TagPara(TTagCode, bool Closing) {
  TKytHTMLItem* last = LastItem();
  if (last && last->FItemType == hitBreak && (last->FBoolState & flIsParE)) {
    if (!Closing) last->FBoolState &= ~flIsParE;
    return;
  }
  Flush();
  std::unique_ptr<TKytHTMLBreakItem> b = NewBreak(hitPara, FCur.get());
  if (Closing) b->FBoolState |= flIsParE;
  b->SetAlignment(0);
  if (FAttrs.Count() > 0) {
    TKytString align = RemoveQuotes(LowerCase(HTMLAttrValue(FAttrs, u"align")));
    if (align == u"center") b->SetAlignment(1);
    else if (align == u"right") b->SetAlignment(2);
    TKytString indent = Unquoted(u"indent");
    if (!indent.empty()) b->FIndent = IntDef(Trim(indent), 0);
  }
  FCur->Assign(b.get());
  Append(std::move(b));
}

void THTMLParser::TagBreak(TTagCode, bool) {
  Flush();
  TKytHTMLBreakItem* lb = LastBreak();
  std::unique_ptr<TKytHTMLBreakItem> b = NewBreak(hitBreak, FCur.get());
  b->SetAlignment(lb ? lb->Alignment() : 0);
  Append(std::move(b));
}

void THTMLParser::TagIndent(TTagCode, bool) {
  TKytString width = Unquoted(u"width");
  if (width.empty()) return;
  Flush();
  TItemPtr item = NewItem(hitIndent, FCur.get());
  item->FWidth = static_cast<Word>(IntDef(Trim(width), 0));
  if (LowerCase(Unquoted(u"pos")) == u"abs") item->FBoolState |= flAbsInd;
  else item->FBoolState &= ~flAbsInd;
  Append(std::move(item));
}

void THTMLParser::TagImage(TTagCode, bool) {
  TKytString src = Unquoted(u"src");
  if (src.empty()) return;
  Flush();
  TItemPtr item = NewItem(hitBitmap, FCur.get());
  item->FText = src;
  TPicture picture;
  FRender.TriggerImageNeededEvent(src, &picture);
  item->FTransparent = Unquoted(u"transparent") != u"solid";
  bool hasGraphic = picture.Graphic() && picture.Width() > 0 && picture.Height() > 0;
  TKytString w = Unquoted(u"width");
  TKytString h = Unquoted(u"height");
  Integer dw = hasGraphic ? picture.Width() : 0, dh = hasGraphic ? picture.Height() : 0;
  item->FWidth = static_cast<Word>(w.empty() ? dw : IntDef(Trim(w), dw));
  item->FHeight = static_cast<Word>(h.empty() ? dh : IntDef(Trim(h), dh));
  Append(std::move(item));
}

void THTMLParser::TagLink(TTagCode, bool) {
  if (FAttrs.Count() == 0) return;
  // The current item goes to the list even when it is empty.
  TItemPtr old = std::move(FCur);
  NewCurrent(old.get());
  Append(std::move(old));
  TKytHTMLItem& s = *FCur;
  s.FBoolState |= flIsLink;
  s.FLinkRef = Unquoted(u"href");
  s.FontColor = FData.FLinkColor;
  s.FontStyle = FData.FLinkStyle;
  FPendingLink = FCur.get();
}

void THTMLParser::TagLinkEnd(TTagCode, bool) {
  Flush();
  TKytHTMLItem& s = *FCur;
  s.FBoolState &= ~flIsLink;
  s.FLinkRef.clear();
  if (FPendingLink == FCur.get()) FPendingLink = nullptr;
  TKytHTMLItem* plain = FPlainItems.empty() ? nullptr : FPlainItems.back();
  s.FontStyle = plain ? plain->FontStyle : FData.FDefaultStyle;
  s.FontColor = plain ? plain->FontColor : FData.FDefaultColor;
}

void THTMLParser::TagRule(TTagCode, bool) {
  Flush();
  std::unique_ptr<TKytHTMLBreakItem> before = NewBreak(hitBreak, FCur.get());
  before->SetAlignment(0);
  Append(std::move(before));
  TItemPtr rule = NewItem(hitHR, FCur.get());
  rule->FWidth = static_cast<Word>(IntDef(Trim(Unquoted(u"width")), 0));
  Append(std::move(rule));
  std::unique_ptr<TKytHTMLBreakItem> after = NewBreak(hitBreak, FCur.get());
  after->SetAlignment(0);
  Append(std::move(after));
}

void THTMLParser::TakeFont(const TFontSettings& Settings) {
  TKytHTMLItem& s = *FCur;
  s.FFontRef = Settings.FontName;
  s.FontHeight = Settings.Height;
  s.FontColor = Settings.Color;
  s.FontBgColor = Settings.BgColor;
}

void THTMLParser::TagFont(TTagCode, bool) {
  Flush();
  TKytHTMLItem& s = *FCur;
  FStack.push_back(FCurFont);
  TFontSettings next{s.FFontRef, s.FontHeight, s.FontColor, s.FontBgColor, false};
  if (FAttrs.Count() > 0) {
    ParseFontSettings(next);
    bool colored = !HTMLAttrValue(FAttrs, u"color").empty() || !HTMLAttrValue(FAttrs, u"bgcolor").empty() ||
                   !HTMLAttrValue(FAttrs, u"background").empty();
    if (colored && s.FFntCnt < INT_MAX) {
      ++s.FFntCnt;
      FStack.back().Counted = true;
    }
  }
  FCurFont = next;
  TakeFont(FCurFont);
}

void THTMLParser::TagFontEnd(TTagCode, bool) {
  Flush();
  TKytHTMLItem& s = *FCur;
  if (!FStack.empty()) {
    if (FStack.back().Counted && s.FFntCnt > 0) --s.FFntCnt;
    FCurFont = std::move(FStack.back());
    FStack.pop_back();
  }
  TakeFont(FCurFont);
}

void THTMLParser::TagInput(TTagCode, bool) {
  if (FAttrs.Count() == 0) return;
  TKytString type = LowerCase(Unquoted(u"type"));
  Integer kind = type == u"checkbox" ? 1 : type == u"radio" ? 2 : 0;
  if (kind == 0) return;
  Flush();
  std::unique_ptr<TKytHTMLInputItem> item = NewItem<TKytHTMLInputItem>(hitInput, FCur.get());
  TKytString name = LowerCase(Unquoted(u"name"));
  if (!name.empty()) item->FName = name;
  item->SetInputType(kind == 1 ? itCheckBox : itRadioButton);
  item->FWidth = 17;
  item->FHeight = 17;
  item->ProcessAtributes(FAttrs);
  TKytHTMLInputItem* listed = item.get();
  Append(std::move(item));
  FData.FControlsArray->Add(listed);
}

void THTMLParser::TagControl(TTagCode, bool) {
  if (FAttrs.Count() == 0) return;
  TKytString cls = LowerCase(Unquoted(u"vclclass"));
  const TClassInfo* info = cls.empty() ? nullptr : GetClass(cls);
  if (!info || !info->InheritsFrom(&TControl::StaticClassInfo())) return;
  Flush();
  std::unique_ptr<TKytHTMLControlItem> item = NewItem<TKytHTMLControlItem>(hitControl, FCur.get());
  item->ProcessAtributes(FAttrs);
  TKytHTMLControlItem* listed = item.get();
  Append(std::move(item));
  FData.FControlsArray->Add(listed);
}

void THTMLParser::TagVar(TTagCode, bool) {
  Flush();
  TItemPtr item = NewItem(hitVar, FCur.get());
  TKytString name;
  if (FAttrs.Count() > 0) {
    name = HTMLAttrValue(FAttrs, u"name");
    if (name.empty()) name = HTMLAttrValue(FAttrs, u"p1");
  }
  TKytString value = u"~~";
  FRender.TriggerVariableNeededEvent(name, value);
  item->SetText(value);
  Append(std::move(item));
  FCur->FText = u" ";
  FCurAdvanceKnown = false;
  FCur->FTWidth = kHTMLWidthUnmeasured;
}

void THTMLParser::Run() {
  FData.ClearArray();
  FData.FSelectedItem = nullptr;
  FData.FMaxWidth = FMaxWidth;
  FCurFont = TFontSettings{FData.FDefaultFont, FData.FDefaultHeight, FData.FDefaultColor, FData.FDefaultBgColor, false};
  FDefPrp = std::make_unique<TKytHTMLItem>(&FData);
  FDefPrp->FontStyle = FData.FDefaultStyle;
  FDefPrp->FFontRef = FCurFont.FontName;
  FDefPrp->FontHeight = FCurFont.Height;
  FDefPrp->FontColor = FCurFont.Color;
  FDefPrp->FontBgColor = FCurFont.BgColor;
  NewCurrent(FDefPrp.get());
  FLineWidth = 0;

  const size_t n = FText.size();
  while (FPos < n && !FStop) {
    WideChar c = FText[FPos];
    switch (c) {
      case u'<':
        ReadTag();
        break;
      case u'\r':
        if (FPos + 1 < n && FText[FPos + 1] == u'\n') ++FPos;
        break;
      case u'&':
        if (FPos + 1 < n && FText[FPos + 1] != u' ') ReadCharRef();
        else AppendChar(c);
        break;
      case u' ':
        AppendSpace();
        break;
      default:
        AppendChar(c);
        break;
    }
    ++FPos;
  }
  if (HasContent(FCur.get())) Append(std::move(FCur));
  FCur.reset();
  // A link still waiting for content when the text ends lists nothing.
  FPendingLink = nullptr;
  TKytList& list = *FData.FArray;
  if (!list.IsEmpty() && static_cast<TKytHTMLItem*>(list.GetItemByNr(1))->FItemType != hitPara) {
    auto para = std::make_unique<TKytHTMLBreakItem>(&FData);
    para->FItemType = hitPara;
    para->FontColor = 0;
    list.Prepend(para.release());  // the document owns its items
  }
  FRender.CalcTokenSizes(&FData);
  FStack.clear();
  FDefPrp.reset();
}

}  // namespace

void TKytHTMLRender::PrepareText(const TKytString& Text, Integer MaxWidth, bool AutoWrap) {
  PrepareToData(Text, MaxWidth, FIntData.get(), AutoWrap);
}

void TKytHTMLRender::PrepareToData(const TKytString& Text, Integer MaxWidth, TKytHTMLData* CurData, bool AutoWrap) {
  if (!CurData) return;
  struct TRestore {
    TKytHTMLData*& Data;
    TKytHTMLData* Saved;
    ~TRestore() { Data = Saved; }
  } restore{FData, FData};
  FData = CurData;
  TrimMeasureFonts();
  // Every parse starts with bullets until a numbered list says otherwise.
  FCurListItem = -1;
  try {
    THTMLParser parser(*this, *CurData, Text, MaxWidth, AutoWrap);
    parser.Run();
  } catch (const Exception&) {
    CurData->ClearArray();
    CurData->FTextSize = TSize{0, 0};
  }
}

}  // namespace kyt
