/*
 * Looks up markup attributes, measures document items and manages their lifetime. An item reaches
 * its render, character set and line settings through FOwner; measuring selects the item's font in
 * the render and then reads its metrics or the width of the text. Text widths are cached in the
 * item, and here only SetText resets that cache, so text or font fields written directly keep the
 * old width. A break item also looks at its neighbour in the document's list to decide whether its
 * line is empty. The document deletes the items, while its other lists and pointers merely refer
 * to them.
 */
#include "html/html_items.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "html/html_render.h"
#include "platform/rtl/strings.h"

namespace kyt {

// [SECTION] Attribute lists

TKytString RemoveQuotes(const TKytString& Value) {
  // A value without a leading quote is returned whole, even if it ends in one. An opening quote
  // without its partner is still dropped, and a lone quote gives an empty string.
  if (Value.empty() || (Value[0] != u'"' && Value[0] != u'\'')) return Value;
  if (Value.size() >= 2 && Value.back() == Value[0]) return Value.substr(1, Value.size() - 2);
  return Value.substr(1);
}

namespace {

// The index of the first entry called Name (without case), or -1.
Integer FindAttr(const TStringList& List, std::u16string_view Name) {
  for (Integer i = 0; i < List.Count(); ++i) {
    const TKytString& s = List.Get(i);
    size_t eq = s.find(u'=');
    // An entry without an equals sign has no name here and is passed over, so a bare checked is
    // not found. Of duplicates the first wins.
    if (eq != TKytString::npos && SameText(std::u16string_view(s).substr(0, eq), Name)) return i;
  }
  return -1;
}

}  // namespace

TKytString HTMLAttrValue(const TStringList& List, std::u16string_view Name) {
  Integer i = FindAttr(List, Name);
  if (i < 0) return {};
  const TKytString& s = List.Get(i);
  // FindAttr has made sure there is an equals sign. Later ones belong to the value: href=a?b=c
  // gives a?b=c.
  return s.substr(s.find(u'=') + 1);
}

// [SECTION] Items

Integer TKytHTMLItem::WithLineGap(Integer Height) const {
  // The sum is made in 64 bits and then limited, so a very large height plus the gap cannot
  // overflow.
  Int64 h = static_cast<Int64>(Height) + (FOwner ? FOwner->FLineGap : 0);
  return static_cast<Integer>(std::clamp<Int64>(h, INT_MIN, INT_MAX));
}

TKytHTMLItem::TKytHTMLItem(TKytHTMLData* AOwner) : FOwner(AOwner) {}

TKytHTMLItem::~TKytHTMLItem() = default;

TKytString TKytHTMLItem::GenerateHTML() { return {}; }

void TKytHTMLItem::SetText(const TKytString& Value) {
  FText = Value;
  FTWidth = kHTMLWidthUnmeasured;
}

bool TKytHTMLItem::IsBreak() const {
  switch (FItemType) {
    case hitSoftBreak:
    case hitBreak:
    case hitPara:
    case hitLI:
    case hitUL:
    case hitOL:
      return true;
    default:
      return false;
  }
}

Integer TKytHTMLItem::EffectiveFontHeight() const {
  if (!(FBoolState & (flSub | flSuper))) return FontHeight;
  // The sign is treated separately because negative font heights are valid and mean character
  // height: 11 becomes 9 and -11 becomes -9. Zero, the platform's default height, stays zero.
  if (FontHeight > 0) return FontHeight - 2;
  if (FontHeight < 0) return FontHeight + 2;
  return 0;
}

void TKytHTMLItem::Assign(const TKytHTMLItem* Source) {
  if (!Source) return;
  FontStyle = Source->FontStyle;
  FontHeight = Source->FontHeight;
  FontBgColor = Source->FontBgColor;
  FontColor = Source->FontColor;
  FLinkRef = Source->FLinkRef;
  FFontRef = Source->FFontRef;
  FIndent = Source->FIndent;
  FFntCnt = Source->FFntCnt;
  FBoolState = Source->FBoolState;
}

// Without a render BaseLine is left as it was, so the GetHeight methods set it to 0 before
// calling.
Integer TKytHTMLItem::FontCellHeight(Integer& BaseLine) const {
  TKytHTMLRender* render = FOwner ? FOwner->FRender : nullptr;
  if (!render) return 0;
  const TEXTMETRICW& tm = render->SelectMeasureFont(FFontRef, EffectiveFontHeight(), FontStyle, FOwner->FCharset);
  BaseLine = tm.tmDescent;
  return std::abs(tm.tmHeight);
}

Integer TKytHTMLItem::GetWidth() {
  switch (FItemType) {
    case hitChar:
    case hitVar: {
      if (FTWidth != kHTMLWidthUnmeasured) return FTWidth;
      TKytHTMLRender* render = FOwner ? FOwner->FRender : nullptr;
      // Returns without filling the cache, so the run is measured properly once the document has a
      // render.
      if (!render) return 0;
      render->SelectMeasureFont(FFontRef, EffectiveFontHeight(), FontStyle, FOwner->FCharset);
      FTWidth = static_cast<Word>(render->MeasureRun(FText));
      return FTWidth;
    }
    case hitBitmap:
    case hitInput:
    case hitControl:
    case hitHR:
    case hitIndent:
      return FWidth;
    case hitUL:
    case hitOL: {
      TKytHTMLRender* render = FOwner ? FOwner->FRender : nullptr;
      if (!render) return 0;
      // Uses the plain font height, so sub- or superscript does not narrow the list's indentation.
      return render->SelectMeasureFont(FFontRef, FontHeight, FontStyle, FOwner->FCharset).tmMaxCharWidth;
    }
    default:
      return 0;
  }
}

Integer TKytHTMLItem::GetHeight(Integer& BaseLine) {
  // Only text reports a descent; images, inputs and controls keep 0. Types without a height of
  // their own still return the line gap.
  BaseLine = 0;
  Integer result = 0;
  switch (FItemType) {
    case hitChar:
      result = FontCellHeight(BaseLine);
      break;
    case hitBitmap:
    case hitInput:
    case hitControl:
      result = FHeight;
      break;
    default:
      break;
  }
  return WithLineGap(result);
}

// [SECTION] Break items

TKytHTMLBreakItem::TKytHTMLBreakItem(TKytHTMLData* AOwner) : TKytHTMLItem(AOwner) { FItemType = hitBreak; }

void TKytHTMLBreakItem::AssignBreakProps(const TKytHTMLBreakItem* Source) {
  if (!Source) return;
  FListLevel = Source->FListLevel;
  FListItemN = Source->FListItemN;
  // Holds the base line from the last layout as well as the alignment, so both are copied.
  FParams = Source->FParams;
}

Integer TKytHTMLBreakItem::GetWidth() {
  switch (FItemType) {
    case hitSoftBreak:
    case hitBreak:
    case hitPara:
      return 0;
    case hitLI: {
      TKytHTMLRender* render = FOwner ? FOwner->FRender : nullptr;
      if (!render) return 0;
      return render->SelectMeasureFont(FFontRef, FontHeight, FontStyle, FOwner->FCharset).tmAveCharWidth;
    }
    default:
      return TKytHTMLItem::GetWidth();
  }
}

Integer TKytHTMLBreakItem::GetHeight(Integer& BaseLine) {
  BaseLine = 0;
  Integer result = 0;
  if ((FItemType == hitSoftBreak || FItemType == hitBreak || FItemType == hitLI) && FOwner) {
    // The item after this one: the list's cursor stands on this item while
    // layout walks the lines, so the search is only needed elsewhere.
    TKytList& list = *FOwner->FArray;
    TKytBiDynNode* node = list.Current();
    if (!node || node->item != this) {
      // A successful IndexOf leaves the cursor on the item found, and the next line relies on
      // that. Measuring a break outside layout can therefore move the list's cursor.
      if (list.IndexOf(this) < 0) node = nullptr;
      else node = list.Current();
    }
    TKytHTMLItem* next = node && node->next ? static_cast<TKytHTMLItem*>(node->next->item) : nullptr;
    // A break followed by another break, or by nothing, stands for an empty line and takes the
    // height of its own font. Otherwise it adds nothing, and a break that is not in the list gets
    // 0.
    if (node && (!next || next->IsBreak())) result = FontCellHeight(BaseLine);
  }
  // Line spacing is a minimum, and the gap is added on top of it. With a font height of 13 and a
  // gap of 2, spacing 20 gives 22 and spacing 10 gives 15.
  if (FOwner && FOwner->FLineSpacing != 0 && result < FOwner->FLineSpacing) result = FOwner->FLineSpacing;
  return WithLineGap(result);
}

// [SECTION] Painters

void TKytHTMLControlPainter::PaintTo(TCanvas*, const TRect&) {}

// [SECTION] Document

TKytHTMLData::TKytHTMLData()
    : FArray(std::make_unique<TKytList>()),
      FControlsArray(std::make_unique<TKytList>()),
      FRadioList(std::make_unique<TStringList>()) {}

TKytHTMLData::~TKytHTMLData() { ClearArray(); }

TKytHTMLItem* TKytHTMLData::Item(Integer Index) const {
  // The list counts from 1, the document from 0.
  return static_cast<TKytHTMLItem*>(FArray->GetItemByNr(Index + 1));
}

void TKytHTMLData::ClearArray() {
  FActiveItem = nullptr;
  FSelectedItem = nullptr;
  // The controls list refers to items of the item list: empty it first so
  // that nothing can reach a freed item while the items go.
  FControlsArray->Clear();
  TKytBufferNode node;
  // The nodes stay in the list while their items are deleted, so the walk can go on; FArray is
  // emptied afterwards.
  for (FArray->FirstNode(node); !FArray->EOFBuffer(node); FArray->NextNode(node))
    delete static_cast<TKytHTMLItem*>(FArray->GetItem(node));
  // With the names gone, radio groups are numbered from 1 again.
  FRadioList->Clear();
  FArray->Clear();
}

void TKytHTMLData::SetSelectedItem(TKytHTMLItem* Value) {
  FSelectedItem = Value;
  if (Value && Value->FItemType == hitControl) {
    // The cast gives null for a missing control or one without a window; the item is then selected
    // without moving the focus. CanFocus is asked first because SetFocus fails on a hidden or
    // disabled window.
    auto* control = dynamic_cast<TWinControl*>(static_cast<TKytHTMLControlItem*>(Value)->FControl);
    if (control && control->CanFocus()) control->SetFocus();
  }
}

void TKytHTMLData::SetActiveItem(TKytHTMLInputItem* Value) {
  if (FActiveItem == Value) return;
  // Stored before the notification, so whatever Change sets off already finds the new active item.
  FActiveItem = Value;
  if (FRender) FRender->Change();
}

}  // namespace kyt
