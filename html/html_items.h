// The HTML document model: a flat list of items in reading order. A text run
// (TKytHTMLItem of type hitChar) carries its text with the complete font
// state in force for it; every line starts with a break item
// (TKytHTMLBreakItem) that carries the line's alignment, indentation and list
// data. Closing tags only change what following items copy, so there is no
// element tree. Input items are check boxes and radio buttons; control items
// embed a platform control created by class name.
//
// Items measure themselves with the measuring canvas of the document's render
// (html_render.h); without a render, measurements that need a font give 0.
#pragma once

#include <functional>
#include <memory>

#include "controls/hook_component.h"
#include "controls/kyt_list.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/colors.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/controls.h"

namespace kyt {

class TKytHTMLData;
class TKytHTMLRender;
class TKytHTMLInputItem;

enum TKytHTMLItemType : Byte {
  hitChar = 0,       // text run
  hitSoftBreak = 1,  // line break inserted by word wrap
  hitBreak = 2,      // hard line break
  hitPara = 3,       // paragraph start
  hitBitmap = 4,     // image
  hitHR = 5,         // horizontal rule
  hitLI = 6,         // list item start (bullet or number)
  hitUL = 7,         // start of a bulleted list
  hitOL = 8,         // start of a numbered list
  hitIndent = 9,     // horizontal gap or absolute position
  hitInput = 10,     // check box or radio button
  hitControl = 11,   // embedded platform control
  hitVar = 12,       // value of a named variable
};

// Bits of TKytHTMLItem::FBoolState.
constexpr Cardinal flIsLink = 1;
constexpr Cardinal flSub = 2;
constexpr Cardinal flSuper = 4;
constexpr Cardinal flAbsInd = 8;
constexpr Cardinal flIsParE = 0x80000000u;

constexpr TColor def_KytLinkColor = 0xFF0000;  // blue
inline const TFontStyles def_KytLinkStyle{fsUnderline};

// FTWidth of a run whose width has not been measured.
constexpr Word kHTMLWidthUnmeasured = 0xFFFF;

enum TKytHTMLInputType : Byte { itCheckBox = 0, itRadioButton = 1 };

// The content of an attribute value: a leading single or double quote is
// dropped, and so is the last character when it equals the first.
TKytString RemoveQuotes(const TKytString& Value);
// The value of the first name=value entry of Name (without case), as written;
// empty when there is none.
TKytString HTMLAttrValue(const TStringList& List, std::u16string_view Name);

class TKytHTMLItem : public TObject {
 public:
  explicit TKytHTMLItem(TKytHTMLData* AOwner);
  ~TKytHTMLItem() override;
  TKytHTMLItem(const TKytHTMLItem&) = delete;
  TKytHTMLItem& operator=(const TKytHTMLItem&) = delete;

  // The item as markup; empty for a plain item.
  virtual TKytString GenerateHTML();
  virtual Integer GetWidth();
  virtual Integer GetHeight(Integer& BaseLine);
  // Copies the font state, link, indent, font-tag count and flags (not the
  // type, text, sizes, width cache, transparency or tag); none copies nothing.
  virtual void Assign(const TKytHTMLItem* Source);

  TKytHTMLItemType ItemType() const { return FItemType; }
  void SetItemType(TKytHTMLItemType Value) { FItemType = Value; }
  const TKytString& Text() const { return FText; }
  // Marks the width cache as not measured.
  void SetText(const TKytString& Value);
  const TKytString& LinkRef() const { return FLinkRef; }
  void SetLinkRef(const TKytString& Value) { FLinkRef = Value; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  bool IsLink() const { return (FBoolState & flIsLink) != 0; }
  void SetIsLink(bool Value) { SetFlag(flIsLink, Value); }
  bool IsSub() const { return (FBoolState & flSub) != 0; }
  void SetIsSub(bool Value) { SetFlag(flSub, Value); }
  bool IsSuper() const { return (FBoolState & flSuper) != 0; }
  void SetIsSuper(bool Value) { SetFlag(flSuper, Value); }
  bool IsBreak() const;
  TKytHTMLData* Owner() const { return FOwner; }

  // The height a font is made with: two pixels smaller (toward zero) for sub-
  // and superscript.
  Integer EffectiveFontHeight() const;

  TKytHTMLData* FOwner;
  TKytHTMLItemType FItemType = hitChar;
  TKytString FText;  // run text; image source of hitBitmap; value of hitVar
  TFontStyles FontStyle;
  Integer FontHeight = 0;
  TColor FontBgColor = 0;
  TColor FontColor = 0;
  TKytString FLinkRef;
  TKytString FFontRef;  // face name
  Integer FFntCnt = 0;  // enclosing font tags that set a color
  Word FTWidth = kHTMLWidthUnmeasured;
  Word FWidth = 0;
  Word FHeight = 0;
  Integer FIndent = 0;
  Cardinal FBoolState = 0;
  bool FTransparent = false;
  Integer FTag = 0;  // radio group number (1-based), 0 for none

 protected:
  void SetFlag(Cardinal Flag, bool Value) { FBoolState = Value ? (FBoolState | Flag) : (FBoolState & ~Flag); }
  // Height and descent of the item's font (0 without a render).
  Integer FontCellHeight(Integer& BaseLine) const;
  // Height plus the document's line gap.
  Integer WithLineGap(Integer Height) const;
};

class TKytHTMLBreakItem : public TKytHTMLItem {
 public:
  explicit TKytHTMLBreakItem(TKytHTMLData* AOwner);

  Integer GetWidth() override;
  Integer GetHeight(Integer& BaseLine) override;
  // Copies list level, list item number and parameters when Source is given.
  void AssignBreakProps(const TKytHTMLBreakItem* Source);

  // 0 left, 1 center, 2 right.
  Integer Alignment() const { return static_cast<Integer>(FParams & 0xFFFF); }
  void SetAlignment(Integer Value) { FParams = (FParams & 0xFFFF0000u) | (static_cast<Cardinal>(Value) & 0xFFFF); }
  // After layout: the line's base-line offset from its bottom.
  Integer BaseLine() const { return static_cast<Integer>(FParams >> 16); }
  void SetBaseLine(Integer Value) { FParams = (FParams & 0xFFFF) | (static_cast<Cardinal>(Value) << 16); }

  Cardinal FParams = 0;  // low 16 bits: alignment; high 16 bits: base line
  Integer FListLevel = 0;
  Integer FListItemN = 0;  // below 1: a bullet
};

// Paints an input item; the base paints nothing.
class TKytHTMLControlPainter : public TObject {
 public:
  explicit TKytHTMLControlPainter(TKytHTMLInputItem* AInputItem) : FInputItem(AInputItem) {}
  virtual void PaintTo(TCanvas* Canvas, const TRect& ARect);

  TKytHTMLInputItem* FInputItem;  // not owned
};

// Check boxes and radio buttons, themed when platform themes are on.
class TKytHTMLCheckBoxPainter : public TKytHTMLControlPainter {
 public:
  using TKytHTMLControlPainter::TKytHTMLControlPainter;
  void PaintTo(TCanvas* Canvas, const TRect& ARect) override;
};

class TKytHTMLInputItem : public TKytHTMLItem {
 public:
  explicit TKytHTMLInputItem(TKytHTMLData* AOwner);
  ~TKytHTMLInputItem() override;

  TKytString GenerateHTML() override;
  // Also copies name, checked state, input type and value from an input item.
  void Assign(const TKytHTMLItem* Source) override;

  bool Checked() const { return FChecked; }
  // Checking a radio button of a group unchecks the group's others first;
  // raises the render's checked event. Nothing when unchanged.
  void SetChecked(bool AValue);
  const TKytString& Name() const { return FName; }
  void SetName(const TKytString& Value) { FName = Value; }
  const TKytString& Value() const { return FValue; }
  void SetValue(const TKytString& Value) { FValue = Value; }
  TKytHTMLInputType InputType() const { return FInputType; }
  // Recreates the painter; a named radio button joins (or opens) its group.
  void SetInputType(TKytHTMLInputType Value);
  TKytHTMLControlPainter* ControlPainter() const { return FControlPainter.get(); }

  // checked, value, width, height. An unreadable checked value raises
  // EConvertError.
  void ProcessAtributes(const TStringList& AList);
  // A check box toggles, a radio button flips; then the render's change.
  void Click();
  // Space toggles a check box and checks a radio button.
  void KeyDownTransfer(Word& Key, TShiftState Shift);

  bool FChecked = false;
  TKytHTMLInputType FInputType = itCheckBox;
  TKytString FName;
  TKytString FValue;
  std::unique_ptr<TKytHTMLControlPainter> FControlPainter;
};

class TKytHTMLControlItem : public TKytHTMLItem {
 public:
  explicit TKytHTMLControlItem(TKytHTMLData* AOwner);
  ~TKytHTMLControlItem() override;

  TKytString GenerateHTML() override;
  void Assign(const TKytHTMLItem* Source) override { TKytHTMLItem::Assign(Source); }

  // vclclass creates the control (owned by the render's host control),
  // width and height size it, every other attribute naming a published
  // property of the control sets it.
  void ProcessAtributes(const TStringList& AList);

  TControl* Control() const { return FControl; }
  const TKytString& ControlClass() const { return FControlClass; }
  const TStringList& ControlPropList() const { return *FControlPropList; }
  TKytHookComponent* ControlHook() const { return FControlHook.get(); }

  TComponentPtr<TKytHookComponent> FControlHook;
  TKytString FControlClass;
  std::unique_ptr<TStringList> FControlPropList;
  TControl* FControl = nullptr;

 private:
  void FreeControl();
  // Cleared when the control is freed by its owner.
  class TFreeWatch;
  TComponentPtr<TComponent> FWatch;
};

// The document: every item in reading order (owned), the links and inputs
// for keyboard navigation (not owned), radio group names and the defaults
// that the parser gives new items.
class TKytHTMLData : public TObject {
 public:
  TKytHTMLData();
  ~TKytHTMLData() override;
  TKytHTMLData(const TKytHTMLData&) = delete;
  TKytHTMLData& operator=(const TKytHTMLData&) = delete;

  // Clears the active and the selected item, frees every item, empties all
  // three lists.
  void ClearArray();

  // Items in reading order.
  TKytList& Items() { return *FArray; }
  TKytList& ControlsArray() { return *FControlsArray; }
  TStringList& RadioList() { return *FRadioList; }
  Integer Count() const { return FArray->Count(); }
  TKytHTMLItem* Item(Integer Index) const;  // 0-based, nullptr outside
  // Appends an item that the document then owns.
  void AddItem(TKytHTMLItem* Item) { FArray->Add(Item); }

  TKytHTMLRender* Render() const { return FRender; }
  void SetRender(TKytHTMLRender* Value) { FRender = Value; }
  TColor LinkColor() const { return FLinkColor; }
  void SetLinkColor(TColor Value) { FLinkColor = Value; }
  TColor DefaultColor() const { return FDefaultColor; }
  void SetDefaultColor(TColor Value) { FDefaultColor = Value; }
  TFontStyles LinkStyle() const { return FLinkStyle; }
  void SetLinkStyle(TFontStyles Value) { FLinkStyle = Value; }
  TFontStyles DefaultStyle() const { return FDefaultStyle; }
  void SetDefaultStyle(TFontStyles Value) { FDefaultStyle = Value; }
  Integer DefaultHeight() const { return FDefaultHeight; }
  void SetDefaultHeight(Integer Value) { FDefaultHeight = Value; }
  Byte Charset() const { return FCharset; }
  void SetCharset(Byte Value) { FCharset = Value; }
  const TKytString& DefaultFont() const { return FDefaultFont; }
  void SetDefaultFont(const TKytString& Value) { FDefaultFont = Value; }
  Integer LineSpacing() const { return FLineSpacing; }
  void SetLineSpacing(Integer Value) { FLineSpacing = Value; }
  Integer LineGap() const { return FLineGap; }
  void SetLineGap(Integer Value) { FLineGap = Value; }
  Integer MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(Integer Value) { FMaxWidth = Value; }
  TColor DefaultBgColor() const { return FDefaultBgColor; }
  void SetDefaultBgColor(TColor Value) { FDefaultBgColor = Value; }
  TColor HighlightBgColor() const { return FHighlightBgColor; }
  void SetHighlightBgColor(TColor Value) { FHighlightBgColor = Value; }
  TColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TColor Value) { FHighlightColor = Value; }
  TKytHTMLItem* SelectedItem() const { return FSelectedItem; }
  // A control item whose control is windowed gives that control the focus.
  void SetSelectedItem(TKytHTMLItem* Value);
  const TRect& Rect() const { return FRect; }
  void SetRect(const TRect& Value) { FRect = Value; }
  TSize TextSize() const { return FTextSize; }
  void SetTextSize(TSize Value) { FTextSize = Value; }
  TKytHTMLInputItem* ActiveItem() const { return FActiveItem; }
  // A different item raises the render's change notification.
  void SetActiveItem(TKytHTMLInputItem* Value);

  std::unique_ptr<TKytList> FArray;
  std::unique_ptr<TKytList> FControlsArray;
  std::unique_ptr<TStringList> FRadioList;
  TKytHTMLRender* FRender = nullptr;
  TColor FLinkColor = def_KytLinkColor;
  TColor FDefaultColor = clWindowText;
  TFontStyles FLinkStyle = def_KytLinkStyle;
  TFontStyles FDefaultStyle;
  Integer FDefaultHeight = -11;
  Byte FCharset = 0;
  TKytString FDefaultFont = u"MS Sans Serif";
  Integer FLineSpacing = 0;
  Integer FLineGap = 0;
  Integer FMaxWidth = 0;
  TColor FDefaultBgColor = clNone;
  TColor FHighlightBgColor = 0;
  TColor FHighlightColor = 0;
  TKytHTMLItem* FSelectedItem = nullptr;
  TRect FRect;
  TSize FTextSize{0, 0};
  TKytHTMLInputItem* FActiveItem = nullptr;
};

// Registers TEdit, TButton, TCheckBox and TRadioButton with the class
// registry, so that control tags can create them by name. Done once; every
// render calls it.
void RegisterHTMLControlClasses();

}  // namespace kyt
