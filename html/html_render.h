// TKytHTMLRender: the HTML engine. It parses a caption into its document
// (PrepareText: markup, font stack, lists and word wrap), lays the lines out
// (CalcTokenSizes), paints them (DrawText / DrawTextEx), finds the item under
// a point (FindItemAt, IsCursorOverLink) and routes the host control's keys,
// mouse moves and clicks to links and input items through a control hook.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "controls/hook_component.h"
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
// the painted rectangle's top-left corner. The hit test finds the run on
// every point of the rectangle (and on its right edge when no item follows).
struct TKytHTMLLinkRect {
  TKytHTMLItem* Item = nullptr;
  TKytString HRef;
  TKytString Text;
  TRect Rect;
};

class TKytHTMLRender;

// A font made for measuring, with the advances measured so far.
class TKytHTMLMeasureFont {
 public:
  TKytHTMLMeasureFont() { FAdvances.fill(-1); }
  ~TKytHTMLMeasureFont();
  TKytHTMLMeasureFont(const TKytHTMLMeasureFont&) = delete;
  TKytHTMLMeasureFont& operator=(const TKytHTMLMeasureFont&) = delete;

  const TEXTMETRICW& Metrics() const { return FMetrics; }
  // The advance of one UTF-16 unit, or -1 for a surrogate (measured only
  // with its pair).
  Integer Advance(WideChar C) {
    if (C < FAdvances.size() && FAdvances[C] >= 0) return FAdvances[C];
    return MeasureAdvance(C);
  }
  // The width of a run whose advances sum to Sum (non-empty), as MeasureRun
  // gives it.
  Integer WidthOfAdvances(Int64 Sum) const { return static_cast<Integer>(Sum + 1); }

 private:
  friend class TKytHTMLRender;
  Integer MeasureAdvance(WideChar C);

  TKytHTMLRender* FRender = nullptr;
  HFONT FFont = nullptr;
  TEXTMETRICW FMetrics;
  std::array<Integer, 0x250> FAdvances;
  std::unordered_map<WideChar, Integer> FMoreAdvances;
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
  // The measuring canvas. Its device context holds the measuring font the
  // render selected last; text drawn or measured through the canvas itself
  // selects the canvas's font, which the render does not notice.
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

  // [SECTION] Measuring (used by the items and the parser)
  // The measuring font of a font state, selected into the measuring
  // canvas's device context. Fonts are made once per state and stay valid
  // until the next parse starts.
  TKytHTMLMeasureFont* MeasureFont(const TKytString& Face, Integer Height, TFontStyles Style, Byte Charset);
  const TEXTMETRICW& SelectMeasureFont(const TKytString& Face, Integer Height, TFontStyles Style, Byte Charset);
  // The width of Text in the selected measuring font, as the single-line
  // calculate-rectangle measure gives it (right - left + 1).
  Integer MeasureText(const TKytString& Text);
  // The width of a text run in the selected measuring font: MeasureText
  // without the overhang of a slant made from an upright face, so that the
  // next run starts where the run's text would have continued.
  Integer MeasureRun(const TKytString& Text);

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
  friend class TKytHTMLMeasureFont;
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
  std::unordered_map<TFontKey, std::unique_ptr<TKytHTMLMeasureFont>, TFontKeyHash> FFonts;
  TKytHTMLMeasureFont* FCurFont = nullptr;  // the font selected for measuring
  const TFontKey* FCurKey = nullptr;         // its key, when it was asked for last
  HGDIOBJ FSavedFont = nullptr;       // the measuring context's font before ours

  // Drops the measuring fonts (between parses, when there are many).
  void TrimMeasureFonts();
  void SelectFont(TKytHTMLMeasureFont* Font);
};

// The text color adjusted against a background: darker on a light one
// (lightness above 160), lighter otherwise, by 50 percent.
TColor AdjustColor(TColor Color, TColor BkColor);

}  // namespace kyt
