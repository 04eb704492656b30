// The message boxes: a form with the type's icon, the wrapped message and a
// row of buttons.
#include <algorithm>

#include "platform/gdi/draw.h"
#include "platform/gdi/drawtext.h"
#include "platform/vcl/application.h"
#include "platform/vcl/dialog_parts.h"
#include "platform/vcl/dialogs.h"

namespace kyt {

namespace {

constexpr Integer kIconSize = 32;

// The message box icons, drawn in the colors of the era: a red disc with a
// white cross, a yellow triangle with "!", a blue disc with "i" or "?".
class TMessageIcon : public TGraphicControl {
 public:
  explicit TMessageIcon(TComponent* AOwner) : TGraphicControl(AOwner) {}
  TMsgDlgType Kind = mtInformation;

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    const Integer s = kIconSize;
    // The gray shadow goes first so that the face covers all but its offset edge. Both shapes have
    // the same size: for the discs, 30 pixels across, moved by 3.
    c->Pen()->SetColor(static_cast<TColor>(0x808080));
    c->Brush()->SetColor(static_cast<TColor>(0x808080));
    if (Kind == mtWarning) {
      c->Polygon({{s / 2 + 2, 3}, {s + 1, s + 1}, {3, s + 1}});  // shadow
      c->Pen()->SetColor(static_cast<TColor>(0x000000));
      c->Brush()->SetColor(static_cast<TColor>(0x00FFFF));
      c->Polygon({{s / 2 - 1, 1}, {s - 2, s - 3}, {1, s - 3}});
      c->Brush()->SetColor(static_cast<TColor>(0x000000));
      c->Rectangle(s / 2 - 3, 10, s / 2 + 2, 21);
      c->Rectangle(s / 2 - 3, 23, s / 2 + 2, 27);
      return;
    }
    c->Ellipse(3, 3, s + 1, s + 1);  // shadow
    // Red is the low byte, so 0x0000E0 is a red and 0xC05000 mostly blue. Every kind other than
    // mtWarning and mtError takes the blue disc.
    TColor disc = Kind == mtError ? static_cast<TColor>(0x0000E0) : static_cast<TColor>(0xC05000);
    TColor rim = Kind == mtError ? static_cast<TColor>(0x000080) : static_cast<TColor>(0x802000);
    c->Pen()->SetColor(rim);
    c->Brush()->SetColor(disc);
    c->Ellipse(0, 0, s - 2, s - 2);
    // The center of the 30-pixel disc, 15; the error cross therefore runs from 9 to 21 both ways.
    const Integer m = (s - 2) / 2;
    c->Pen()->SetColor(clWhite);
    c->Brush()->SetColor(clWhite);
    if (Kind == mtError) {
      c->Pen()->SetWidth(3);
      c->MoveTo(m - 6, m - 6);
      c->LineTo(m + 6, m + 6);
      c->MoveTo(m + 6, m - 6);
      c->LineTo(m - 6, m + 6);
      c->Pen()->SetWidth(1);
      return;
    }
    if (Kind == mtInformation) {
      c->Rectangle(m - 2, 6, m + 3, 10);
      c->Rectangle(m - 2, 12, m + 3, 24);
      c->Rectangle(m - 4, 22, m + 5, 25);
      return;
    }
    // A question mark: the hook of a thick arc, its stem and its dot.
    c->Pen()->SetWidth(3);
    c->MoveTo(m - 5, 10);
    c->LineTo(m - 3, 7);
    c->LineTo(m + 3, 7);
    c->LineTo(m + 5, 10);
    c->LineTo(m + 5, 12);
    c->LineTo(m, 16);
    c->LineTo(m, 19);
    // The dot is a rectangle outlined with the same pen, so the width must drop back to 1 before
    // it is drawn.
    c->Pen()->SetWidth(1);
    c->Rectangle(m - 2, 22, m + 3, 26);
  }
};

struct TButtonInfo {
  const char16_t* Caption;
  TModalResult Result;
};
// Indexed directly by TMsgDlgBtn, so the entries must stay in the order of that enum.
constexpr TButtonInfo kButtons[] = {
    {u"&Yes", mrYes},         {u"&No", mrNo},           {u"OK", mrOk},         {u"Cancel", mrCancel},
    {u"&Abort", mrAbort},     {u"&Retry", mrRetry},     {u"&Ignore", mrIgnore}, {u"&All", mrAll},
    {u"N&o to All", mrNoToAll}, {u"Yes to &All", mrYesToAll}, {u"&Help", mrNone}, {u"&Close", mrClose},
};

// A null result makes CreateMessageDialog use the application's title as the caption.
const char16_t* TypeCaption(TMsgDlgType T) {
  switch (T) {
    case mtWarning: return u"Warning";
    case mtError: return u"Error";
    case mtInformation: return u"Information";
    case mtConfirmation: return u"Confirm";
    default: return nullptr;
  }
}

// The message text, wrapped; no mnemonics.
class TMessageText : public TGraphicControl {
 public:
  explicit TMessageText(TComponent* AOwner) : TGraphicControl(AOwner) {}

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    TKytString t = Caption();
    c->Brush()->SetStyle(bsClear);
    DrawTextW(c->Handle(), t.c_str(), static_cast<Integer>(t.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
  }
};

}  // namespace

TModalResult MsgDlgButtonResult(TMsgDlgBtn Button) { return kButtons[Button].Result; }

// Returns a form that isn't shown yet and belongs to the caller. The layout is worked out from the
// measured text first, then the controls are placed in it.
TForm* CreateMessageDialog(const TKytString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  std::vector<TMsgDlgBtn> buttons;
  // Walking the enum fixes the button order, whatever order the caller named them in: {mbNo,
  // mbYes} still shows Yes first.
  for (Integer b = mbYes; b <= mbClose; ++b)
    if (Buttons.Contains(static_cast<TMsgDlgBtn>(b))) buttons.push_back(static_cast<TMsgDlgBtn>(b));
  if (buttons.empty()) buttons.push_back(mbOK);
  const char16_t* typeCaption = TypeCaption(DlgType);
  TKytString caption = typeCaption ? TKytString(typeCaption) : Application->Title();
  TForm* f = NewDialogForm(caption, 100, 100);
  try {
    const bool icon = DlgType != mtCustom;
    const Integer textLeft = kDlgMargin + (icon ? kIconSize + kDlgMargin : 0);
    // The text wraps at half the screen width but never below 300 pixels: a screen 1024 wide gives
    // 512, one 500 wide gives 300.
    TSize text = MeasureDialogText(f->Font(), Msg, std::max(Screen->Width() / 2, 300));
    // The body is at least as tall as the icon, and shorter text is centered beside it: text 16
    // high next to the icon of 32 starts 8 pixels lower.
    const Integer bodyH = std::max(text.cy, icon ? kIconSize : 0);
    // Each button counts with a gap, and the gap after the last is taken off, so three buttons
    // have two gaps.
    const Integer rowW = static_cast<Integer>(buttons.size()) * (kDlgButtonW + kDlgGap) - kDlgGap;
    // The extra 8 matches the 8 pixels added to the text control's width below, which keeps the
    // right margin whole.
    const Integer clientW = std::max(textLeft + text.cx + kDlgMargin + 8, rowW + 2 * kDlgMargin);
    const Integer buttonsTop = kDlgMargin + bodyH + 2 * kDlgMargin;
    f->SetClientSize(clientW, buttonsTop + kDlgButtonH + kDlgMargin);
    if (icon) {
      auto* i = TComponent::Create<TMessageIcon>(f);
      i->Kind = DlgType;
      i->SetParent(f);
      i->SetBounds(kDlgMargin, kDlgMargin, kIconSize, kIconSize);
    }
    auto* t = TComponent::Create<TMessageText>(f);
    t->SetParent(f);
    t->SetCaption(Msg);
    t->SetBounds(textLeft, kDlgMargin + (bodyH - text.cy) / 2, text.cx + 8, text.cy);
    // Enter gives OK or Yes; Esc gives Cancel, else No, else the only button.
    auto has = [&](TMsgDlgBtn b) { return std::find(buttons.begin(), buttons.end(), b) != buttons.end(); };
    TMsgDlgBtn def = has(mbOK) ? mbOK : has(mbYes) ? mbYes : buttons.front();
    // Falling back to def only gives the variable a value; anyCancel is false then and no button
    // answers Esc. Yes with No gives Enter to Yes and Esc to No, while Abort, Retry and Ignore
    // give Enter to Abort and nothing to Esc.
    TMsgDlgBtn cancel = has(mbCancel) ? mbCancel : has(mbNo) ? mbNo : buttons.size() == 1 ? buttons.front() : def;
    bool anyCancel = has(mbCancel) || has(mbNo) || buttons.size() == 1;
    // Never less than kDlgMargin, since clientW allows for the row and a margin on both sides.
    Integer x = (clientW - rowW) / 2;
    for (TMsgDlgBtn b : buttons) {
      TButton* button = AddButton(f, kButtons[b].Caption, kButtons[b].Result, x, buttonsTop);
      if (b == def) {
        button->SetDefault(true);
        f->SetActiveControl(button);
      }
      if (b == cancel && anyCancel) button->SetCancel(true);
      x += kDlgButtonW + kDlgGap;
    }
  } catch (...) {
    // The form has no other owner to clean it up until it is returned, so a failure while filling
    // it must free it here.
    f->Free();
    throw;
  }
  return f;
}

TModalResult MessageDlg(const TKytString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer) {
  TComponentPtr<TForm> f(CreateMessageDialog(Msg, DlgType, Buttons));
  return f->ShowModal();
}

// mtCustom means no icon and the application's title as the caption.
void ShowMessage(const TKytString& Msg) { MessageDlg(Msg, mtCustom, {mbOK}); }

}  // namespace kyt
