// TKytHTMLLabel: a non-windowed control that shows an HTML caption inside a
// bevel, wraps it to its width, shows the hand cursor over links and reports
// a click on a link with the link's target.
//
// The label owns one render and keeps it in step: every change of caption,
// font, line gap, wrap mode, layout or size parses and lays the caption out
// again (DoUpdate). The text sits in the client area inset by the bevel
// width Bw (border width + inner width + outer width + border space, whether
// the bevel draws or not) and is placed by Layout (vertically) and Alignment
// (horizontally); CalcTextRect gives that rectangle to painting and to the
// mouse tests alike, so the hand cursor shows exactly over the painted link.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "controls/graphic_controls.h"
#include "html/html_render.h"

namespace kyt {

using TKytHTMLLinkClickEvent = std::function<void(TObject* Sender, const TKytString& HRef)>;

class TKytCustomHTMLLabel : public TKytGraphicControl {
  KYT_PUBLISHED(TKytCustomHTMLLabel, TKytGraphicControl)

 public:
  explicit TKytCustomHTMLLabel(TComponent* AOwner);
  ~TKytCustomHTMLLabel() override;

  void WndProc(TMessage& Message) override;
  bool GetEmpty() const override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  const TKytString& Caption() const { return FCaption; }
  void SetCaption(const TKytString& Value);
  TTextLayout Layout() const { return FTextLayout; }
  void SetLayout(TTextLayout Value);
  Integer LineGap() const { return FLineGap; }
  void SetLineGap(Integer Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);

  const TKytHTMLLinkClickEvent& OnLinkClick() const { return FOnLinkClick; }
  void SetOnLinkClick(TKytHTMLLinkClickEvent Value) { FOnLinkClick = std::move(Value); }
  const TKytHTMLImageNeededEvent& OnImageNeeded() const { return FOnImageNeeded; }
  void SetOnImageNeeded(TKytHTMLImageNeededEvent Value) { FOnImageNeeded = std::move(Value); }
  const TKytHTMLVariableNeededEvent& OnVariableNeeded() const { return FOnVariableNeeded; }
  void SetOnVariableNeeded(TKytHTMLVariableNeededEvent Value) { FOnVariableNeeded = std::move(Value); }

  TKytHTMLRender* Render() const { return FRender.get(); }
  // The bevel width Bw the text is inset by on every side.
  Integer BevelWidth() const;
  // The rectangle the text is painted in and mouse positions are tested
  // against (client coordinates).
  TRect CalcTextRect() const;
  // The link runs in client coordinates, in reading order, as painted.
  std::vector<TKytHTMLLinkRect> LinkRects() const;
  // The first link run with that target, or with that text; false when none.
  bool FindLinkRect(const TKytString& HRef, TRect& R) const;
  bool FindLinkRectByText(const TKytString& Text, TRect& R) const;

  // Parses and lays the caption out again, resizes when auto-sizing, and
  // repaints.
  void DoUpdate();

  void TriggerLinkClickEvent(const TKytString& HRef);
  void TriggerImageNeededEvent(TObject* Sender, const TKytString& Src, TPicture* Image);
  void TriggerVariableNeededEvent(TObject* Sender, const TKytString& aVar, TKytString& aVal);

 protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseEnter() override;
  void MouseExit() override;
  void Click() override;
  void Resize() override;
  void Loaded() override;
  void AdjustSize() override;
  // With AutoSize: the size of the text plus twice the bevel width.
  void AdjustBounds();

 private:
  // The link under a client point; false when there is none.
  bool LinkAt(const TPoint& ClientPoint, TKytString& HRef) const;

  TAlignment FAlignment = taLeftJustify;
  bool FAlreadyInSetBounds = false;
  TKytString FCaption;
  SmallInt FCursor = crDefault;
  Integer FLineGap = 0;
  TKytHTMLLinkClickEvent FOnLinkClick;
  TKytHTMLImageNeededEvent FOnImageNeeded;
  TKytHTMLVariableNeededEvent FOnVariableNeeded;
  std::unique_ptr<TKytHTMLRender> FRender;
  TTextLayout FTextLayout = tlTop;
  bool FWordWrap = true;
  bool FAutoSize = false;
};

class TKytHTMLLabel : public TKytCustomHTMLLabel {
  KYT_PUBLISHED(TKytHTMLLabel, TKytCustomHTMLLabel)

 public:
  using TKytCustomHTMLLabel::TKytCustomHTMLLabel;
};

}  // namespace kyt
