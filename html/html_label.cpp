/*
 * Shows an HTML caption by driving a render that parses, measures and draws it. Setters that
 * affect layout, as well as resizing, loading and font changes, lead to DoUpdate, which copies the
 * label's font into the render, lays the caption out and, with auto-size, fits the bounds to the
 * result. That fitting can call back into Resize, so FAlreadyInSetBounds marks the stretch in
 * which no second layout may start. Painting and link lookup then work from the measured text size
 * through CalcTextRect.
 */
#include "html/html_label.h"

#include "graphics/geometry.h"
#include "platform/vcl/application.h"
#include "platform/vcl/published.h"

namespace kyt {

KYT_DEFINE_CLASS(TKytCustomHTMLLabel)

void TKytCustomHTMLLabel::DefinePublished(TClassBuilder<TKytCustomHTMLLabel>& B) {
  using C = TKytCustomHTMLLabel;
  B.Prop(u"Alignment", &C::Alignment, &C::SetAlignment)
      .Prop(u"Caption", &C::Caption, &C::SetCaption)
      .Prop(u"Layout", &C::Layout, &C::SetLayout)
      .Prop(u"LineGap", &C::LineGap, &C::SetLineGap)
      .Prop(u"WordWrap", &C::WordWrap, &C::SetWordWrap)
      .Prop(u"OnImageNeeded", &C::OnImageNeeded, &C::SetOnImageNeeded)
      .Prop(u"OnVariableNeeded", &C::OnVariableNeeded, &C::SetOnVariableNeeded)
      .Prop(u"OnLinkClick", &C::OnLinkClick, &C::SetOnLinkClick);
}

KYT_DEFINE_CLASS(TKytHTMLLabel)

void TKytHTMLLabel::DefinePublished(TClassBuilder<TKytHTMLLabel>& B) {
  using C = TKytHTMLLabel;
  // AutoSize is implemented in the base class but published only here.
  B.Prop(u"AutoSize", &C::AutoSize, &C::SetAutoSize);
}

TKytCustomHTMLLabel::TKytCustomHTMLLabel(TComponent* AOwner)
    : TKytGraphicControl(AOwner), FRender(std::make_unique<TKytHTMLRender>()) {
  // The render's requests pass through the Trigger methods, which drop the render's Sender and
  // give handlers the label instead. The lambdas hold a bare this, so the render must not outlive
  // the label.
  FRender->SetOnImageNeededEx(
      [this](TObject* Sender, const TKytString& Src, TPicture* Image) { TriggerImageNeededEvent(Sender, Src, Image); });
  FRender->SetOnVariableNeeded(
      [this](TObject* Sender, const TKytString& aVar, TKytString& aVal) { TriggerVariableNeededEvent(Sender, aVar, aVal); });
  FRender->SetControl(this);
  SetBounds(Left(), Top(), 100, 100);
}

TKytCustomHTMLLabel::~TKytCustomHTMLLabel() {
  // The render goes first, so that nothing it raises reaches a label that
  // is half destroyed.
  std::unique_ptr<TKytHTMLRender> render = std::move(FRender);
  // The move has already left FRender null, so DoUpdate, LinkAt or LinkRects would return at their
  // null checks if called during this teardown.
  render.reset();
}

void TKytCustomHTMLLabel::TriggerLinkClickEvent(const TKytString& HRef) {
  if (FOnLinkClick) FOnLinkClick(this, HRef);
}

void TKytCustomHTMLLabel::TriggerImageNeededEvent(TObject*, const TKytString& Src, TPicture* Image) {
  // Without a handler Image stays as it came.
  if (FOnImageNeeded) FOnImageNeeded(this, Src, Image);
}

void TKytCustomHTMLLabel::TriggerVariableNeededEvent(TObject*, const TKytString& aVar, TKytString& aVal) {
  if (FOnVariableNeeded) FOnVariableNeeded(this, aVar, aVal);
}

// [SECTION] Properties

void TKytCustomHTMLLabel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  // Alignment moves only the text rectangle, which is computed at paint time, so a repaint is
  // enough and the measured lines stay valid.
  Invalidate();
}

void TKytCustomHTMLLabel::SetCaption(const TKytString& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  DoUpdate();
}

void TKytCustomHTMLLabel::SetLayout(TTextLayout Value) {
  if (FTextLayout == Value) return;
  FTextLayout = Value;
  DoUpdate();
}

void TKytCustomHTMLLabel::SetLineGap(Integer Value) {
  if (FLineGap == Value) return;
  FLineGap = Value;
  DoUpdate();
}

void TKytCustomHTMLLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  DoUpdate();
}

void TKytCustomHTMLLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  // Switching auto-size off keeps the current bounds; switching it on fits them at once.
  if (FAutoSize) AdjustSize();
}

Integer TKytCustomHTMLLabel::BevelWidth() const {
  const TKytBevel* b = Bevel();
  return b->BorderWidth() + b->WidthInner() + b->WidthOuter() + b->BorderInnerWidth();
}

// A bevel that takes up room keeps the label non-empty, so Paint still draws it around a missing
// caption.
bool TKytCustomHTMLLabel::GetEmpty() const { return FCaption.empty() && Bevel()->BevelExtend() == 0; }

// [SECTION] Update and size

void TKytCustomHTMLLabel::DoUpdate() {
  // While properties are being streamed in, each setter would trigger a layout; these are skipped
  // and Loaded does a single one at the end.
  if (!FRender || HasState(csLoading) || HasState(csReading) || HasState(csDestroying)) return;
  TKytHTMLData* data = FRender->Data();
  TFont* font = Font();
  // The defaults have to be in place before PrepareText, which lays the caption out with them.
  data->SetDefaultStyle(font->Style());
  data->SetDefaultFont(font->Name());
  data->SetCharset(font->Charset());
  data->SetDefaultColor(font->Color());
  data->SetDefaultHeight(font->Height());
  data->SetLineGap(FLineGap);
  // With a client width of 200 and a bevel width of 7, lines wrap at 186.
  FRender->PrepareText(FCaption, ClientWidth() - 2 * BevelWidth(), FWordWrap);
  // Besides holding off Resize, the flag stops AdjustBounds from calling back here when the text
  // width is 0, as with an empty caption, which would otherwise recurse without end.
  FAlreadyInSetBounds = true;
  try {
    AdjustBounds();
  } catch (...) {
    // If the flag stayed set after an exception, Resize would ignore every later size change.
    FAlreadyInSetBounds = false;
    throw;
  }
  FAlreadyInSetBounds = false;
  Invalidate();
}

void TKytCustomHTMLLabel::AdjustBounds() {
  if (!FAutoSize || HasState(csLoading) || !FRender) return;
  if (FRender->GetTextSize().cx == 0 && !FAlreadyInSetBounds) DoUpdate();
  const TSize text = FRender->GetTextSize();
  const Integer bw2 = 2 * BevelWidth();
  // Text of 80 by 20 with a bevel width of 7 gives a label of 94 by 34; the position is kept.
  SetBounds(Left(), Top(), text.cx + bw2, text.cy + bw2);
}

void TKytCustomHTMLLabel::Resize() {
  TKytGraphicControl::Resize();
  // While the label sizes itself to its text, the text keeps the wrap it
  // was measured with; parsing again here could resize it once more.
  if (!FAlreadyInSetBounds) DoUpdate();
}

void TKytCustomHTMLLabel::Loaded() {
  TKytGraphicControl::Loaded();
  DoUpdate();
}

void TKytCustomHTMLLabel::AdjustSize() {
  TKytGraphicControl::AdjustSize();
  DoUpdate();
}

void TKytCustomHTMLLabel::WndProc(TMessage& Message) {
  if (Message.Msg == CM_FONTCHANGED) {
    DoUpdate();
    // The message ends here and is not passed to the base class.
    return;
  }
  TKytGraphicControl::WndProc(Message);
}

// [SECTION] Painting

TRect TKytCustomHTMLLabel::CalcTextRect() const {
  const Integer bw = BevelWidth();
  const Integer cw = ClientWidth(), ch = ClientHeight();
  const TSize text = FRender ? FRender->GetTextSize() : TSize{0, 0};
  TRect r{bw, bw, cw - bw, ch - bw};
  if (FTextLayout == tlBottom) {
    // With a client height of 100, bevel width 7 and text height 20, Bottom is 93 and Top is 72,
    // one pixel more than the text needs.
    r.Top = r.Bottom - text.cy - 1;
  } else if (FTextLayout == tlCenter) {
    r = KytCenterRects(cw - 2 * bw, cw - 2 * bw, text.cy, ch - 2 * bw);
    // The centered rectangle is relative to the inset area; adding the bevel width turns it into
    // client coordinates.
    r.Left += bw;
    r.Right += bw;
    r.Top += bw;
    r.Bottom += bw;
  }
  // Left-aligned text keeps the full inset width, while the other two narrow the rectangle to the
  // text's own width.
  if (FAlignment == taRightJustify) {
    r.Right = cw - bw;
    r.Left = r.Right - text.cx;
  } else if (FAlignment == taCenter) {
    // A client width of 200 and text width of 80 give 60 to 140. Text 260 wide gives -30 to 230,
    // overhanging both sides equally.
    r.Left = (cw - text.cx) / 2;
    r.Right = r.Left + text.cx;
  }
  return r;
}

void TKytCustomHTMLLabel::Paint() {
  if (!Transparent()) FillControl();
  if (GetEmpty()) {
    TKytGraphicControl::Paint();
    return;
  }
  TCanvas* canvas = Canvas();
  TRect inner;
  Bevel()->PaintBevel(canvas, ClientRect(), inner, Transparent());
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(*Font());
  const TRect r = CalcTextRect();
  const Integer w = r.Width(), h = r.Height();
  // A bevel wider than the client area gives a negative size: width 10 with bevel width 7 runs
  // from 7 to 3. Leaving here means no clip or brush state needs restoring.
  if (w <= 0 || h <= 0 || !FRender) return;

  // The text is drawn straight onto the canvas clipped to the text
  // rectangle: the canvas is already an off-screen surface, so a buffer of
  // the rectangle (copied in and out) would paint the very same pixels.
  HDC dc = canvas->Handle();
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn fills an existing region and returns 1 only if the canvas had a clip. The
  // intersection below narrows that clip rather than replacing it.
  const bool hadClip = GetClipRgn(dc, clip) == 1;
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  const TColor brushColor = canvas->Brush()->Color();
  const TBrushStyle brushStyle = canvas->Brush()->Style();
  canvas->Brush()->SetColor(Color());
  const bool buffered = FRender->DoubleBuffered();
  FRender->SetDoubleBuffered(false);
  if (Enabled())
    FRender->DrawText(canvas, {0, 0}, r, clNone);
  else
    // Every text color is lightened against black: plain text in gray, links
    // in a lighter link color.
    FRender->DrawTextEx(canvas, {0, 0}, r, true, clGrayText, clNone, clNone, clNone, 0);
  FRender->SetDoubleBuffered(buffered);
  canvas->Brush()->SetColor(brushColor);
  // The style is restored after the color, so it holds even if setting the color changes it.
  canvas->Brush()->SetStyle(brushStyle);
  // A null region removes clipping, which is right when there was none before. SelectClipRgn
  // copies the region, so the handle is still ours to delete.
  SelectClipRgn(dc, hadClip ? clip : nullptr);
  DeleteObject(clip);
}

// [SECTION] Links under the mouse

bool TKytCustomHTMLLabel::LinkAt(const TPoint& ClientPoint, TKytString& HRef) const {
  HRef.clear();
  if (!FRender) return false;
  const TRect r = CalcTextRect();
  // The render expects a point relative to the text corner: x 75 with Left 60 becomes 15. It needs
  // r for its width, which places centered and right-aligned lines.
  return FRender->IsCursorOverLink({ClientPoint.X - r.Left, ClientPoint.Y - r.Top}, {0, 0}, r, HRef);
}

void TKytCustomHTMLLabel::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TKytString href;
  Screen->SetCursor(LinkAt({X, Y}, href) ? TCursor(crHandPoint) : Cursor());
  TKytGraphicControl::MouseMove(Shift, X, Y);
}

void TKytCustomHTMLLabel::MouseEnter() {
  // FCursor holds the screen's cursor from before the mouse entered, not the label's own, so that
  // MouseExit can put it back.
  FCursor = Screen->Cursor();
  TKytGraphicControl::MouseEnter();
}

void TKytCustomHTMLLabel::MouseExit() {
  TKytGraphicControl::MouseExit();
  Screen->SetCursor(FCursor);
}

void TKytCustomHTMLLabel::Click() {
  TPoint p;
  // Click carries no position, so the current mouse position is read. A hit on a link raises only
  // the link event; the base class click is skipped.
  GetCursorPos(p);
  TKytString href;
  if (LinkAt(ScreenToClient(p), href))
    TriggerLinkClickEvent(href);
  else
    TKytGraphicControl::Click();
}

std::vector<TKytHTMLLinkRect> TKytCustomHTMLLabel::LinkRects() const {
  if (!FRender) return {};
  const TRect r = CalcTextRect();
  std::vector<TKytHTMLLinkRect> links = FRender->LinkRects(r);
  for (auto& l : links) {
    // Both edges move by the same corner offset, so sizes are unchanged: a run at 15 to 55 with
    // Left 60 becomes 75 to 115.
    l.Rect.Left += r.Left;
    l.Rect.Right += r.Left;
    l.Rect.Top += r.Top;
    l.Rect.Bottom += r.Top;
  }
  return links;
}

bool TKytCustomHTMLLabel::FindLinkRect(const TKytString& HRef, TRect& R) const {
  // R is written only on a match and keeps its old value otherwise.
  for (const auto& l : LinkRects())
    if (l.HRef == HRef) {
      R = l.Rect;
      return true;
    }
  return false;
}

bool TKytCustomHTMLLabel::FindLinkRectByText(const TKytString& Text, TRect& R) const {
  // The text must match exactly, trailing spaces included, unlike the render's own search, which
  // also accepts a match with them trimmed.
  for (const auto& l : LinkRects())
    if (l.Text == Text) {
      R = l.Rect;
      return true;
    }
  return false;
}

}  // namespace kyt
