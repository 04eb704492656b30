// TKytHTMLRender: the HTML engine. It parses a caption into its document
// (PrepareText: markup, font stack, lists and word wrap), lays the lines out
// (CalcTokenSizes), paints them (DrawText / DrawTextEx), finds the item under
// a point (FindItemAt, IsCursorOverLink) and routes the host control's keys,
// mouse moves and clicks to links and input items through a control hook.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "html/hook_component.h"
#include "html/html_items.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/text.h"

namespace kyt {

// The picture to fill for an image source.
using TKytHTMLImageNeededEvent = std::function<void(TObject* Sender, const TKytString& SourceName, TPicture* Image)>;
// A bitmap for an image source, or none; the handler keeps ownership.
using TKytHTMLBitmapNeededEvent = std::function<void(TObject* Sender, const TKytString& Src, TBitmap*& Image)>;
using TKytHTMLInputItemChangedEvent = std::function<void(TObject* Sender, TKytHTMLInputItem* InputItem)>;
using TKytHTMLVariableNeededEvent =
    std::function<void(TObject* Sender, const TKytString& aVarName, TKytString& aVarValue)>;

// A link run as it is laid out: its target, text and rectangle relative to
// the painted rectangle's top-left corner.
struct TKytHTMLLinkRect {
  TKytHTMLItem* Item = nullptr;
  TKytString HRef;
  TKytString Text;
  TRect Rect;
};

class TKytHTMLRender : public TObject {
 public:
  TKytHTMLRender();
  ~TKytHTMLRender() override;
  TKytHTMLRender(const TKytHTMLRender&) = delete;
  TKytHTMLRender& operator=(const TKytHTMLRender&) = delete;

  // [SECTION] Parsing
  // Parses Text into the render's own document, wrapping at MaxWidth pixels
  // when AutoWrap, then lays it out. Failures give an empty document.
  void PrepareText(const TKytString& Text, Integer MaxWidth, bool AutoWrap);
  // The same into CurData; FData points at it while the parse runs.
  void PrepareToData(const TKytString& Text, Integer MaxWidth, TKytHTMLData* CurData, bool AutoWrap);

  // [SECTION] Layout and painting
  void CalcTokenSizes(TKytHTMLData* Data);
  TSize GetTextSize() const;
  void DrawText(TCanvas* Canvas, TPoint SrcPoint, const TRect& R, TColor AdjustFromColor);
  void DrawTextEx(TCanvas* ACanvas, TPoint ASrcPoint, const TRect& AR, bool UseOverColors, TColor AColor,
                  TColor ABkColor, TColor ASelColor, TColor ASelBkColor, TColor AAdjustFromColor);

  // [SECTION] Hit testing
  // The item under Point (relative to R's top-left corner) when the document
  // is shown scrolled by SrcPoint in R (an empty R: the last painted one).
  TKytHTMLItem* FindItemAt(TPoint Point, TPoint SrcPoint, TRect R);
  bool IsCursorOverLink(TPoint Point, TPoint SrcPoint, TRect R, TKytString& href);
  // The link runs laid out in a rectangle of R's width (an empty R: the last
  // painted one), in reading order; positions relative to R's top-left.
  std::vector<TKytHTMLLinkRect> LinkRects(TRect R = TRect());
  // The first link run with that target (or text); false when none.
  bool FindLinkRect(const TKytString& HRef, TKytHTMLLinkRect& Link, TRect R = TRect());
  bool FindLinkRectByText(const TKytString& Text, TKytHTMLLinkRect& Link, TRect R = TRect());

  // [SECTION] Messages of the host control
  void BeforeHook(TObject* Sender, TMessage& Message, bool& Handled);
  void MouseMoveTransfer(TShiftState Shift, Integer X, Integer Y, TRect R);
  void ClickTransfer(Integer X, Integer Y, TRect R);
  void KeyDownTransfer(Word& Key, TShiftState Shift);
  void SelectNextSuitableItem();
  void SelectPrevSuitableItem();

  // [SECTION] Events
  void Change();
  void TriggerVariableNeededEvent(const TKytString& aName, TKytString& aValue);
  // Picture form: OnImageNeeded first (the picture copies a bitmap it
  // answers), else OnImageNeededEx, whose failures are swallowed.
  virtual void TriggerImageNeededEvent(const TKytString& Src, TPicture* Image);
  // Bitmap form: Bmp starts as none; failures are swallowed.
  virtual void TriggerImageNeededEvent(const TKytString& Src, TBitmap*& Bmp);
  void TriggerInputItemChecked(TKytHTMLInputItem* InputItem);

  // [SECTION] Properties
  // The host control: the control whose messages the hook watches.
  TControl* Control() const;
  void SetControl(TControl* Value);
  TKytHTMLData* Data() const { return FData; }
  bool LinkSelect() const { return FLinkSelect; }
  void SetLinkSelect(bool Value) { FLinkSelect = Value; }
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  Integer CurListItem() const { return FCurListItem; }
  TCanvas* Canvas() const { return FCanvas.get(); }
  TKytHookComponent* Hook() const { return FHook.get(); }

  const TKytHTMLImageNeededEvent& OnImageNeededEx() const { return FOnImageNeededEx; }
  void SetOnImageNeededEx(TKytHTMLImageNeededEvent Value) { FOnImageNeededEx = std::move(Value); }
  const TKytHTMLBitmapNeededEvent& OnImageNeeded() const { return FOnImageNeeded; }
  void SetOnImageNeeded(TKytHTMLBitmapNeededEvent Value) { FOnImageNeeded = std::move(Value); }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  const TKytHTMLInputItemChangedEvent& OnInputItemChecked() const { return FOnInputItemChecked; }
  void SetOnInputItemChecked(TKytHTMLInputItemChangedEvent Value) { FOnInputItemChecked = std::move(Value); }
  // Never raised.
  const TKytHTMLInputItemChangedEvent& OnInputItemTextChanged() const { return FOnInputItemTextChanged; }
  void SetOnInputItemTextChanged(TKytHTMLInputItemChangedEvent Value) { FOnInputItemTextChanged = std::move(Value); }
  const TKytHTMLVariableNeededEvent& OnVariableNeeded() const { return FOnVariableNeeded; }
  void SetOnVariableNeeded(TKytHTMLVariableNeededEvent Value) { FOnVariableNeeded = std::move(Value); }

  // [SECTION] Measuring (used by the items)
  // Selects the font of the given state into the measuring canvas's device
  // context and answers its metrics. Fonts are made once per state.
  const TEXTMETRICW& SelectMeasureFont(const TKytString& Face, Integer Height, TFontStyles Style, Byte Charset);
  // The width of Text in the selected measuring font, as the single-line
  // calculate-rectangle measure gives it (right - left + 1).
  Integer MeasureText(const TKytString& Text);
  // The advance of one UTF-16 unit in the selected measuring font, or -1
  // when it cannot be measured alone (a surrogate).
  Integer MeasureAdvance(WideChar C);

  // Fields in the design's order.
  bool FLinkSelect = false;
  TComponentPtr<TKytHookComponent> FHook;
  TKytHTMLImageNeededEvent FOnImageNeededEx;
  TKytHTMLBitmapNeededEvent FOnImageNeeded;
  Integer FCurListItem = -1;
  std::unique_ptr<TKytHTMLData> FIntData;
  TKytHTMLData* FData = nullptr;
  std::unique_ptr<TCanvas> FCanvas;
  std::unique_ptr<TBitmap> FBitmap;
  HGDIOBJ FSaveObj = nullptr;
  TNotifyEvent FOnChange;
  TKytHTMLInputItemChangedEvent FOnInputItemChecked;
  TKytHTMLInputItemChangedEvent FOnInputItemTextChanged;
  TKytHTMLVariableNeededEvent FOnVariableNeeded;
  bool FDoubleBuffered = true;

 private:
  struct TMeasureFont;
  struct TFontKey {
    TKytString Face;
    Integer Height;
    Byte Style;
    Byte Charset;
    bool operator==(const TFontKey&) const = default;
  };
  struct TFontKeyHash {
    size_t operator()(const TFontKey& K) const noexcept;
  };

  HDC FMeasureDC = nullptr;
  std::unordered_map<TFontKey, std::unique_ptr<TMeasureFont>, TFontKeyHash> FFonts;
  TMeasureFont* FCurFont = nullptr;   // the font selected for measuring
  HGDIOBJ FSavedFont = nullptr;       // the measuring context's font before ours
};

// The text color adjusted against a background: darker on a light one
// (lightness above 160), lighter otherwise, by 50 percent.
TColor AdjustColor(TColor Color, TColor BkColor);

}  // namespace kyt
