// [SECTION] Classic drawing helpers
// [SECTION] TCustomEdit
// [SECTION] TButtonControl, TButton
// [SECTION] TCustomCheckBox, TRadioButton
// [SECTION] TLabel
// [SECTION] Registration
#include "platform/vcl/stdctrls.h"

#include <algorithm>

#include "platform/gdi/draw.h"
#include "platform/gdi/drawtext.h"
#include "platform/gdi/edges.h"
#include "platform/gdi/text.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/clipbrd.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/published.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/treeview.h"

namespace kyt {

// [SECTION] Classic drawing helpers

namespace {

COLORREF RGBOf(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }

// One pixel wide, from y1 down to but not including y2.
void VLine(HDC dc, Integer x, Integer y1, Integer y2, TColor c) { FillSolid(dc, Rect(x, y1, x + 1, y2), c); }

// Selects the control's font and text color for drawing text.
struct TTextState {
  // Lives for one drawing or measuring step: the font is selected on construction and the earlier
  // one comes back when the scope ends.
  HDC DC;
  HGDIOBJ OldFont;
  TTextState(HDC dc, TControl* c, TColor color) : DC(dc) {
    OldFont = SelectObject(dc, ControlFontHandle(c));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGBOf(color));
  }
  // Only the font is put back; the text color and the transparent background mode stay set in the
  // DC.
  ~TTextState() { SelectObject(DC, OldFont); }
};

// Measures with the font now selected in the DC, so a TTextState must be alive. An "&" counts as
// an ordinary character here, unlike in CaptionSize.
TSize TextSize(HDC dc, const TKytString& s) {
  TSize sz;
  GetTextExtentPoint32W(dc, s.data(), static_cast<Integer>(s.size()), &sz);
  // An empty string has no extent of its own, so the height comes from the font; otherwise the
  // caret of an empty edit would have no height.
  if (s.empty()) {
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    sz.cy = tm.tmHeight;
  }
  return sz;
}

// Captions are one line whose "&" marks the underlined character.
constexpr UINT kCaptionFormat = DT_SINGLELINE | DT_NOCLIP;

void DrawCaption(HDC dc, TControl* c, const TKytString& caption, Integer x, Integer y, bool enabled) {
  auto draw = [&](Integer dx, Integer dy, TColor color) {
    TTextState st(dc, c, color);
    // The rectangle has no size and only gives the starting point; DT_NOCLIP lets the text run
    // beyond it.
    TRect r = Rect(x + dx, y + dy, x + dx, y + dy);
    DrawTextW(dc, caption.data(), static_cast<Integer>(caption.size()), &r, kCaptionFormat);
  };
  if (enabled) {
    draw(0, 0, ControlFontColor(c));
  } else {
    // A disabled caption looks engraved: a light copy one pixel right and down, then the shadow
    // copy over it. The other order would put the light copy on top.
    draw(1, 1, clBtnHighlight);
    draw(0, 0, clBtnShadow);
  }
}

// The caption's extent; an empty one is a line high.
TSize CaptionSize(HDC dc, TControl* c, const TKytString& caption) {
  // Uses the same font and format as DrawCaption, so "&" is treated alike and the measured size
  // fits what is drawn.
  TTextState st(dc, c, clWindowText);
  if (caption.empty()) return TextSize(dc, caption);
  TRect r;
  DrawTextW(dc, caption.data(), static_cast<Integer>(caption.size()), &r, kCaptionFormat | DT_CALCRECT);
  return {r.Width(), r.Height()};
}

// The dotted pattern depends on the DC's text and background colors, so both are set first; they
// are not restored afterwards.
void DrawFocus(HDC dc, TRect r) {
  SetTextColor(dc, RGBOf(clBlack));
  SetBkColor(dc, RGBOf(clWhite));
  DrawFocusRect(dc, &r);
}

}  // namespace

// [SECTION] TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csOpaque);
  SetBounds(0, 0, 121, 21);
  SetColor(clWindow);
  SetTabStop(true);
  SetCursor(crIBeam);
}

void TCustomEdit::SetPasswordChar(char16_t v) {
  if (FPasswordChar == v) return;
  FPasswordChar = v;
  Invalidate();
}

// Also drops the selection, so a caller sets SelStart before SelLength. Start 2 and then length 3
// selects the characters 2 to 4; in the other order nothing stays selected.
void TCustomEdit::SetSelStart(Integer v) {
  Integer n = static_cast<Integer>(GetText().size());
  FSelStart = std::clamp(v, 0, n);
  FSelLength = 0;
  Invalidate();
}

// The length may be negative: FSelStart is the fixed end and FSelStart + FSelLength is the caret.
// With 10 characters and the start at 4, the range is -4 to 6, which keeps the caret within the
// text.
void TCustomEdit::SetSelLength(Integer v) {
  Integer n = static_cast<Integer>(GetText().size());
  FSelLength = std::clamp(v, -FSelStart, n - FSelStart);
  Invalidate();
}

// Orders the two ends first: start 5 with length -3 gives the characters from 2 up to but not
// including 5.
TKytString TCustomEdit::SelText() const {
  Integer a = std::min(FSelStart, FSelStart + FSelLength), b = std::max(FSelStart, FSelStart + FSelLength);
  return GetText().substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

void TCustomEdit::SelectAll() {
  FSelStart = 0;
  FSelLength = static_cast<Integer>(GetText().size());
  Invalidate();
}

void TCustomEdit::Change() {
  if (FOnChange) FOnChange(this);
}

void TCustomEdit::WndProc(TMessage& Message) {
  // The edit commands arrive here as messages, whether sent by KeyDown through Perform or from
  // elsewhere, so each has a single path.
  switch (Message.Msg) {
    case WM_CUT: CutToClipboard(); return;
    case WM_COPY: CopyToClipboard(); return;
    case WM_PASTE: PasteFromClipboard(); return;
    case WM_CLEAR: ClearSelection(); return;
    case WM_UNDO:
      Message.Result = FCanUndo ? 1 : 0;
      Undo();
      return;
    default: break;
  }
  // A text change collapses the selection before OnChange runs, so that a handler never sees
  // positions beyond the new text. Code that wants another caret position has to set it after
  // SetText, as ReplaceSelection and Undo do.
  if (Message.Msg == CM_TEXTCHANGED) {
    Integer n = static_cast<Integer>(GetText().size());
    FSelStart = std::min(FSelStart, n);
    FSelLength = 0;
    TWinControl::WndProc(Message);
    // Text read from a stored form is not a change by the user and fires no event.
    if (!HasState(csLoading)) Change();
    return;
  }
  TWinControl::WndProc(Message);
}

void TCustomEdit::DoEnter() {
  // When a mouse click brings the focus, the click places the caret, so the text is not selected.
  // A returning focus keeps the selection it had.
  if (FAutoSelect && !(ControlState() & csLButtonDown) && !FocusIsReturning()) SelectAll();
  TWinControl::DoEnter();
}

// Typing, deleting, pasting and clearing all come through here, so the read-only, letter case and
// length rules are kept in this one place. With no selection S is inserted at the caret; an empty
// S only deletes.
void TCustomEdit::ReplaceSelection(const TKytString& S) {
  if (FReadOnly) return;
  TKytString t = GetText();
  Integer a = std::min(FSelStart, FSelStart + FSelLength), b = std::max(FSelStart, FSelStart + FSelLength);
  TKytString ins = S;
  if (FCharCase == ecUpperCase) ins = UpperCase(ins);
  else if (FCharCase == ecLowerCase) ins = LowerCase(ins);
  if (FMaxLength > 0) {
    // The selected characters make room for new ones. With MaxLength 5, four characters of text
    // and two selected, room is 5 - (4 - 2) = 3, so "wxyz" goes in as "wxy". A text already over
    // the limit gives a negative room, which is taken as 0.
    Integer room = FMaxLength - (static_cast<Integer>(t.size()) - (b - a));
    if (room < static_cast<Integer>(ins.size())) ins.resize(static_cast<size_t>(std::max(room, 0)));
  }
  // Keeps one earlier state only, taken before the text changes; each further edit overwrites it.
  FUndoText = t;
  FUndoSelStart = FSelStart;
  FCanUndo = true;
  t = t.substr(0, static_cast<size_t>(a)) + ins + t.substr(static_cast<size_t>(b));
  SetText(t);
  // Set after SetText, because CM_TEXTCHANGED has just adjusted the selection. The caret ends up
  // behind the inserted text, counted after any trimming.
  FSelStart = a + static_cast<Integer>(ins.size());
  FSelLength = 0;
  Invalidate();
}

void TCustomEdit::CopyToClipboard() {
  // A password is not given away.
  if (FPasswordChar == 0 && FSelLength != 0) Clipboard()->SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
  // Returns before the copy, so a read-only edit puts nothing on the clipboard here, although
  // CopyToClipboard alone would.
  if (FReadOnly) return;
  CopyToClipboard();
  ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
  if (Clipboard()->HasFormat(CF_TEXT)) ReplaceSelection(Clipboard()->AsText());
}

void TCustomEdit::ClearSelection() {
  if (FSelLength != 0) ReplaceSelection(u"");
}

// Swaps the present state with the saved one, so a second Undo brings the change back: after "ab"
// became "abc", the first call gives "ab" and the next "abc".
void TCustomEdit::Undo() {
  if (!FCanUndo || FReadOnly) return;
  TKytString redo = GetText();
  Integer redoSel = FSelStart;
  SetText(FUndoText);
  // The saved caret is fitted to the restored text and set after SetText, which adjusts the
  // selection itself.
  FSelStart = std::clamp(FUndoSelStart, 0, static_cast<Integer>(FUndoText.size()));
  FSelLength = 0;
  FUndoText = redo;
  FUndoSelStart = redoSel;
  Invalidate();
}

void TCustomEdit::KeyDown(Word& Key, TShiftState Shift) {
  // The inherited call comes first, so that a handler can consume the key by setting it to 0. In
  // the same way each key used below is set to 0, and the others are left as they are.
  TWinControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  Integer n = static_cast<Integer>(GetText().size());
  Integer caret = FSelStart + FSelLength;
  // With Shift the start stays and only the caret moves: from start 3, two steps left give length
  // -2 and the caret at 1. Without Shift the selection collapses at the new position, counted from
  // the caret end: 2 to 5 selected and Left gives 4.
  auto moveTo = [&](Integer pos) {
    pos = std::clamp(pos, 0, n);
    if (Shift.Contains(ssShift)) {
      FSelLength = pos - FSelStart;
    } else {
      FSelStart = pos;
      FSelLength = 0;
    }
    Invalidate();
  };
  // The editing keys of every edit field (shortcuts of the form's actions
  // are served before the edit sees the key).
  const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl), alt = Shift.Contains(ssAlt);
  UINT command = 0;
  if (ctrl && !shift && !alt) {
    switch (Key) {
      case 'C':
      case VK_INSERT: command = WM_COPY; break;
      case 'X': command = WM_CUT; break;
      case 'V': command = WM_PASTE; break;
      case 'Z': command = WM_UNDO; break;
      default: break;
    }
    // Select all is done directly, as WndProc has no message for it; the other Ctrl keys are
    // turned into messages.
    if (Key == 'A') {
      SelectAll();
      Key = 0;
      return;
    }
  } else if (shift && !ctrl && !alt) {
    if (Key == VK_DELETE) command = WM_CUT;
    else if (Key == VK_INSERT) command = WM_PASTE;
  }
  if (command) {
    Perform(command);
    Key = 0;
    return;
  }
  switch (Key) {
    case VK_LEFT: moveTo(caret - 1); break;
    case VK_RIGHT: moveTo(caret + 1); break;
    case VK_HOME: moveTo(0); break;
    case VK_END: moveTo(n); break;
    case VK_DELETE:
      // With nothing selected the character right of the caret is selected first, so the same
      // replace call deletes it. At the end of the text there is none to take.
      if (FSelLength == 0 && FSelStart < n) FSelLength = 1;
      ReplaceSelection(u"");
      break;
    default: return;
  }
  Key = 0;
}

void TCustomEdit::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  if (Key == 0) return;
  // VK_BACK has the same value as the backspace character, so it can be compared with a typed
  // character. Without a selection it takes the character left of the caret.
  if (Key == VK_BACK) {
    if (FSelLength == 0 && FSelStart > 0) {
      --FSelStart;
      FSelLength = 1;
    }
    ReplaceSelection(u"");
  } else if (Key >= u' ') {
    // Typed text replaces the selection. Codes below the space other than Backspace go to the
    // branch below and stay in Key.
    ReplaceSelection(TKytString(1, Key));
  } else {
    return;
  }
  Key = 0;
}

// Keeps the length of the real text, so that caret and selection positions fit both.
TKytString TCustomEdit::DisplayText() const {
  TKytString t = GetText();
  if (FPasswordChar) t.assign(t.size(), FPasswordChar);
  return t;
}

// Measures the text up to each possible caret position, including the one after the last
// character, and takes the nearest. With characters 10 pixels wide and no scrolling the positions
// lie at 3, 13 and 23, so X = 9 gives 1. On a tie the left one stays.
Integer TCustomEdit::CaretFromX(Integer X) {
  HDC dc = GetDC(Handle());
  if (!dc) return 0;
  TKytString t = DisplayText();
  Integer best = 0, bestDist = INT32_MAX;
  {
    // The block ends before ReleaseDC, so the earlier font is selected back while the DC is still
    // held.
    TTextState st(dc, this, clWindowText);
    for (Integer i = 0; i <= static_cast<Integer>(t.size()); ++i) {
      // The 3 matches the painting: two pixels of sunken edge and one of margin, less the scroll
      // offset that PaintWindow last set.
      Integer x = 3 - FScrollX + TextSize(dc, t.substr(0, static_cast<size_t>(i))).cx;
      Integer d = std::abs(x - X);
      if (d < bestDist) bestDist = d, best = i;
    }
  }
  ReleaseDC(Handle(), dc);
  return best;
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft) {
    Integer pos = CaretFromX(X);
    // A click with Shift keeps the start and moves only the caret end; the new selection is in
    // place before the inherited call.
    if (Shift.Contains(ssShift)) FSelLength = pos - FSelStart;
    else FSelStart = pos, FSelLength = 0;
    Invalidate();
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

// PaintWindow fills the field itself, so erasing first would only cause flicker.
void TCustomEdit::EraseBackground(HDC) {}

void TCustomEdit::PaintWindow(HDC DC) {
  TRect r = ClientRect();
  DrawEdge(DC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // Lets a derived edit keep part of the field for itself, as TSpinEdit overrides this; fill, text
  // and clipping all use the remaining rectangle.
  AdjustTextRect(r);
  bool enabled = IsEnabledInTree();
  FillSolid(DC, r, enabled && !FReadOnly ? Color() : clBtnFace);
  TKytString t = DisplayText();
  TTextState st(DC, this, enabled ? ControlFontColor(this) : clGrayText);
  TSize full = TextSize(DC, t);
  Integer y = r.Top + (r.Height() - full.cy) / 2;
  Integer caret = FSelStart + FSelLength;
  Integer caretX = TextSize(DC, t.substr(0, static_cast<size_t>(std::clamp(caret, 0, Integer(t.size()))))).cx;
  // Keep the caret inside the field.
  Integer room = std::max(r.Width() - 3, 1);
  // Scrolls only as far as needed. With room 100 and the caret at 130 the offset becomes 30; if
  // the caret then goes to 20, it lies left of the view and the offset becomes 20. FScrollX is
  // kept between paints, and CaretFromX reads it.
  if (caretX - FScrollX > room) FScrollX = caretX - room;
  if (caretX - FScrollX < 0) FScrollX = caretX;
  Integer x0 = r.Left + 1 - FScrollX;
  // Brackets the clip region, so that scrolled text cannot run over the border and later drawing
  // is not clipped.
  Integer saved = SaveDC(DC);
  IntersectClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
  TextOutW(DC, x0, y, t.data(), static_cast<Integer>(t.size()));
  // The selection is painted over the text already drawn: a highlight bar and then the selected
  // part again in its own color. It shows only with the focus, but the positions are kept without
  // it.
  if (Focused() && FSelLength != 0) {
    Integer a = std::min(FSelStart, caret), b = std::max(FSelStart, caret);
    Integer xa = x0 + TextSize(DC, t.substr(0, static_cast<size_t>(a))).cx;
    Integer xb = x0 + TextSize(DC, t.substr(0, static_cast<size_t>(b))).cx;
    FillSolid(DC, Rect(xa, y, xb, y + full.cy), clHighlight);
    SetTextColor(DC, RGBOf(clHighlightText));
    TKytString sel = t.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
    TextOutW(DC, xa, y, sel.data(), static_cast<Integer>(sel.size()));
  }
  // The caret is drawn as part of the painting, so whatever moves it must call Invalidate.
  if (Focused()) VLine(DC, x0 + caretX, y, y + full.cy, clWindowText);
  RestoreDC(DC, saved);
}

// [SECTION] TButtonControl, TButton

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
  // Clicks are the button's own (ButtonClicked), not the plain control's.
  SetControlStyle(csCaptureMouse | csSetCaption | csDoubleClicks | csOpaque);
  SetTabStop(true);
}

void TButtonControl::SetPressed(bool v) {
  if (FPressed == v) return;
  FPressed = v;
  Invalidate();
}

void TButtonControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      FHot = true;
      Invalidate();
      break;
    case CM_MOUSELEAVE:
      FHot = false;
      Invalidate();
      break;
    case WM_KILLFOCUS:
      // Ends a press in progress, so that a later mouse or Space release does not click a button
      // that has lost the focus.
      FTracking = false;
      SetPressed(false);
      break;
    case CM_DIALOGCHAR:
      // Result 1 tells the sender that the character was used. In either case the message does not
      // go on to the inherited WndProc.
      if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
        AccelPressed();
        Message.Result = 1;
        return;
      }
      return;
    default: break;
  }
  TWinControl::WndProc(Message);
}

void TButtonControl::AccelPressed() {
  SetFocus();
  // Checks again, because the focus may not have arrived here; the button clicks only when it did.
  if (Focused()) ButtonClicked();
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft && IsEnabledInTree()) {
    FTracking = true;
    SetPressed(true);
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TButtonControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  // While the mouse button is held, leaving the control shows it released and coming back shows it
  // pressed. FTracking stays set, so the click is still possible on return.
  if (FTracking) SetPressed(PtInRect(ClientRect(), Point(X, Y)));
  TWinControl::MouseMove(Shift, X, Y);
}

void TButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // Worked out before FTracking is cleared below. A release outside the button, or one whose press
  // did not start here, does not click.
  bool fire = Button == mbLeft && FTracking && PtInRect(ClientRect(), Point(X, Y));
  if (Button == mbLeft) {
    FTracking = false;
    SetPressed(false);
  }
  // The press ends before the button acts, so that what the action shows is
  // drawn on a released button.
  TWinControl::MouseUp(Button, Shift, X, Y);
  // Comes last, after the inherited call, and nothing in this method touches the button once the
  // action has run.
  if (fire) ButtonClicked();
}

void TButtonControl::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // Space only shows the press; the click comes on release, so a held key that repeats does not
  // click again.
  if (Key == VK_SPACE) {
    SetPressed(true);
    Key = 0;
  }
}

void TButtonControl::KeyUp(Word& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  // FPressed must still be set: a Space pressed in another control and released here does nothing.
  if (Key == VK_SPACE && FPressed) {
    SetPressed(false);
    Key = 0;
    ButtonClicked();
  }
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TButton::SetDefault(bool v) {
  if (FDefault == v) return;
  FDefault = v;
  Invalidate();
}

// Finds the button that Enter clicks. The form's active button wins if it really has the focus;
// the default button acts only while no TButton is the active control. An active edit or check box
// therefore leaves Enter to the default button.
bool TButton::IsActiveButton() const {
  TCustomForm* f = GetParentForm(this);
  TWinControl* focus = f ? f->ActiveControl() : nullptr;
  if (focus == this) return Focused();
  return FDefault && !dynamic_cast<TButton*>(focus);
}

void TButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_DIALOGKEY: {
      TShiftState shift = KeyboardShiftState();
      bool plain = !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
      // Escape goes to the Cancel button whatever has the focus, while Enter depends on
      // IsActiveButton. With Shift, Ctrl or Alt held neither counts, and Result stays as it was.
      bool mine = (Message.WParam == VK_RETURN && IsActiveButton()) || (Message.WParam == VK_ESCAPE && FCancel);
      if (mine && plain && CanFocus()) {
        ButtonClicked();
        Message.Result = 1;
      }
      return;
    }
    case CM_FOCUSCHANGED:
      // Whether the default button has its frame depends on which control is active, so it
      // repaints when the focus moves.
      if (FDefault) Invalidate();
      return;
    default: TButtonControl::WndProc(Message);
  }
}

void TButton::Click() {
  // The form's result is set before the inherited Click, so a click handler that changes it has
  // the last word.
  if (FModalResult != 0)
    if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(FModalResult);
  TButtonControl::Click();
}

void TButton::PaintWindow(HDC DC) {
  TRect r = ClientRect();
  bool focused = Focused();
  bool enabled = IsEnabledInTree();
  // The button that Enter would click has a frame in the window frame color;
  // pressed, it shows a flat shadow ring instead of the raised edge.
  if (IsActiveButton()) DrawEdge(DC, &r, BDR_RAISEDOUTER, BF_RECT | BF_MONO | BF_ADJUST);
  if (Pressed()) DrawEdge(DC, &r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_MIDDLE | BF_ADJUST);
  else DrawFrameControl(DC, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
  TSize sz = CaptionSize(DC, this, GetText());
  // A pressed button moves its caption one pixel right and down.
  Integer off = Pressed() ? 1 : 0;
  // Centers in the full client area and not in r, which the frame has made smaller, so the caption
  // keeps its place when the frame comes or goes. A 31 pixel caption on 75 pixels starts at 22, or
  // at 23 when pressed.
  TRect c = ClientRect();
  DrawCaption(DC, this, GetText(), (c.Width() - sz.cx) / 2 + off, (c.Height() - sz.cy) / 2 + off, enabled);
  if (focused) {
    TRect f = ClientRect();
    InflateRect(f, -4, -4);
    DrawFocus(DC, f);
  }
}

// [SECTION] TCustomCheckBox, TRadioButton

namespace {
// Side of the box in pixels; radio buttons are laid out with it too, though their circle is a
// pixel smaller.
constexpr Integer kBoxSize = 13;

// A sunken square, gray while pressed or disabled, with a check mark that is
// gray when grayed or disabled.
void DrawBox(HDC dc, TRect box, TCheckBoxState state, bool pressed, bool enabled) {
  UINT flags = DFCS_BUTTONCHECK;
  // A grayed box gets both the checked and the three-state flag, since it shows a check mark in
  // gray.
  if (state != cbUnchecked) flags |= DFCS_CHECKED;
  if (state == cbGrayed) flags |= DFCS_BUTTON3STATE;
  if (pressed) flags |= DFCS_PUSHED;
  if (!enabled) flags |= DFCS_INACTIVE;
  DrawFrameControl(dc, &box, DFC_BUTTON, flags);
}

// The classic radio: two split rings, the inside and the dot, in the 12 x 12
// upper-left part of the box.
void DrawRadio(HDC dc, const TRect& box, bool checked, bool pressed, bool enabled) {
  TRect r = Rect(box.Left, box.Top, box.Left + 12, box.Top + 12);
  UINT flags = DFCS_BUTTONRADIO;
  if (checked) flags |= DFCS_CHECKED;
  if (pressed) flags |= DFCS_PUSHED;
  if (!enabled) flags |= DFCS_INACTIVE;
  DrawFrameControl(dc, &r, DFC_BUTTON, flags);
}

// Lays out a box and a caption in a check box or radio button.
void LayoutChoice(HDC dc, TControl* c, TAlignment align, TRect& box, Integer& textX, Integer& textY) {
  TRect cr = c->ClientRect();
  TSize sz = CaptionSize(dc, c, c->Caption());
  // Centers the box: a height of 17 gives (17 - 13) / 2 = 2. With taRightJustify the caption
  // stands right of the box, starting at 13 + 4 = 17; otherwise it starts at 0 and the box is at
  // the right edge.
  Integer boxTop = (cr.Height() - kBoxSize) / 2;
  if (align == taRightJustify) {
    box = Bounds(0, boxTop, kBoxSize, kBoxSize);
    textX = kBoxSize + 4;
  } else {
    box = Bounds(cr.Width() - kBoxSize, boxTop, kBoxSize, kBoxSize);
    textX = 0;
  }
  textY = (cr.Height() - sz.cy) / 2;
}
}  // namespace

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 97, 17); }

void TCustomCheckBox::SetState(TCheckBoxState v) {
  if (FState == v) return;
  FState = v;
  Invalidate();
  // A change made by code clicks just like one by the user, except while a form is loading or
  // clicks are disabled. Setting the state it already has does not click.
  if (!HasState(csLoading) && !ClicksDisabled()) Click();
}

void TCustomCheckBox::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  Invalidate();
}

// With AllowGrayed the order is unchecked, grayed, checked and back to unchecked; without it the
// grayed step is left out. A box that is already grayed goes to checked in both cases.
void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbGrayed: SetState(cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
  }
}

// Calls no Click itself, because SetState does so when the state changes; a second call here would
// fire it twice.
void TCustomCheckBox::ButtonClicked() { Toggle(); }

void TCustomCheckBox::PaintWindow(HDC DC) {
  FillSolid(DC, ClientRect(), Color());
  TRect box;
  Integer tx, ty;
  LayoutChoice(DC, this, FAlignment, box, tx, ty);
  bool enabled = IsEnabledInTree();
  DrawBox(DC, box, FState, Pressed(), enabled);
  DrawCaption(DC, this, GetText(), tx, ty, enabled);
  if (Focused()) {
    TSize sz = CaptionSize(DC, this, GetText());
    DrawFocus(DC, Rect(tx - 1, ty, tx + sz.cx + 1, ty + sz.cy));
  }
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::SetChecked(bool v) {
  if (FChecked == v) return;
  FChecked = v;
  // Only the checked button of a group is a tab stop, so Tab goes to the current choice and not
  // through every button.
  SetTabStop(v);
  Invalidate();
  if (v) {
    // The group is the set of radio buttons directly on the same parent. The others are set to
    // false, which skips this branch, so the calls do not go back and forth.
    if (TWinControl* p = Parent())
      for (Integer i = 0; i < p->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TRadioButton*>(p->Controls(i)); other && other != this) other->SetChecked(false);
    // Comes after the others are cleared, so that a handler sees only one button checked.
    // Unchecking fires no click.
    if (!HasState(csLoading) && !ClicksDisabled()) Click();
  }
}

void TRadioButton::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  Invalidate();
}

// On a button already checked this changes nothing and fires no click.
void TRadioButton::ButtonClicked() { SetChecked(true); }

void TRadioButton::PaintWindow(HDC DC) {
  FillSolid(DC, ClientRect(), Color());
  TRect box;
  Integer tx, ty;
  LayoutChoice(DC, this, FAlignment, box, tx, ty);
  bool enabled = IsEnabledInTree();
  DrawRadio(DC, box, FChecked, Pressed(), enabled);
  DrawCaption(DC, this, GetText(), tx, ty, enabled);
  if (Focused()) {
    TSize sz = CaptionSize(DC, this, GetText());
    DrawFocus(DC, Rect(tx - 1, ty, tx + sz.cx + 1, ty + sz.cy));
  }
}

// [SECTION] TLabel

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 65, 17);
  SetControlStyle(ControlStyle() | csReplicatable);
}

void TLabel::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout v) {
  if (FLayout == v) return;
  FLayout = v;
  Invalidate();
}

void TLabel::SetTransparent(bool v) {
  if (FTransparent == v) return;
  FTransparent = v;
  Invalidate();
}

void TLabel::SetWordWrap(bool v) {
  if (FWordWrap == v) return;
  FWordWrap = v;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetAutoSize(bool v) {
  if (FAutoSize == v) return;
  FAutoSize = v;
  AdjustBounds();
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  // AdjustBounds does nothing while a form is loading, so the size is worked out once here.
  AdjustBounds();
}

void TLabel::SetFocusControl(TWinControl* v) {
  if (FFocusControl == v) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = v;
  // The label does not own the control; this notice lets Notification clear the pointer before it
  // could dangle.
  if (v) v->FreeNotification(this);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TLabel::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR) {
    // The label's accelerator moves the focus to the linked control, if label and control can both
    // take part. Otherwise Result is left alone.
    if (FFocusControl && IsEnabledInTree() &&
        IsAccel(static_cast<Word>(Message.WParam), GetText()) && FFocusControl->CanFocus()) {
      FFocusControl->SetFocus();
      Message.Result = 1;
    }
    return;
  }
  TGraphicControl::WndProc(Message);
  // Runs after the inherited handling, so the measuring uses the new text or font.
  if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) AdjustBounds();
}

void TLabel::AdjustBounds() {
  if (!FAutoSize || HasState(csLoading)) return;
  // A memory DC is enough for measuring, so the label needs no window or parent yet.
  HDC dc = CreateCompatibleDC(nullptr);
  TSize sz = CaptionSize(dc, this, GetText());
  DeleteDC(dc);
  // The top left corner stays where it is, and an extent of zero is raised to one pixel.
  SetBounds(Left(), Top(), std::max(sz.cx, 1), std::max(sz.cy, 1));
}

void TLabel::Paint() {
  HDC dc = CanvasHandle(Canvas());
  if (!dc) return;
  TRect r = ClientRect();
  if (!FTransparent) FillSolid(dc, r, Color());
  TSize sz = CaptionSize(dc, this, GetText());
  // In a label 65 pixels wide, a caption of 25 starts at 0, 40 or 20 for left, right or centered;
  // the layout does the same for the height.
  Integer x = FAlignment == taLeftJustify ? 0 : FAlignment == taRightJustify ? r.Width() - sz.cx : (r.Width() - sz.cx) / 2;
  Integer y = FLayout == tlTop ? 0 : FLayout == tlBottom ? r.Height() - sz.cy : (r.Height() - sz.cy) / 2;
  DrawCaption(dc, this, GetText(), x, y, IsEnabledInTree());
}

// [SECTION] Registration

KYT_DEFINE_CLASS(TCustomEdit)
void TCustomEdit::DefinePublished(TClassBuilder<TCustomEdit>& B) {
  using C = TCustomEdit;
  B.Prop(u"Text", &C::Text, &C::SetText)
      .Prop(u"MaxLength", &C::MaxLength, &C::SetMaxLength)
      .Prop(u"ReadOnly", &C::ReadOnly, &C::SetReadOnly)
      .Prop(u"AutoSelect", &C::AutoSelect, &C::SetAutoSelect)
      .Prop(u"PasswordChar", &C::PasswordChar, &C::SetPasswordChar)
      .Prop(u"CharCase", &C::CharCase, &C::SetCharCase)
      .Prop(u"OnChange", &C::OnChange, &C::SetOnChange);
}
KYT_DEFINE_CLASS(TEdit)
void TEdit::DefinePublished(TClassBuilder<TEdit>&) {}

KYT_DEFINE_CLASS(TButtonControl)
void TButtonControl::DefinePublished(TClassBuilder<TButtonControl>& B) {
  B.Prop(u"Caption", &TButtonControl::Caption, &TButtonControl::SetCaption);
}
KYT_DEFINE_CLASS(TButton)
void TButton::DefinePublished(TClassBuilder<TButton>& B) {
  B.Prop(u"Default", &TButton::Default, &TButton::SetDefault)
      .Prop(u"Cancel", &TButton::Cancel, &TButton::SetCancel)
      .Prop(u"ModalResult", &TButton::ModalResult, &TButton::SetModalResult);
}

KYT_DEFINE_CLASS(TCustomCheckBox)
void TCustomCheckBox::DefinePublished(TClassBuilder<TCustomCheckBox>& B) {
  using C = TCustomCheckBox;
  B.Prop(u"Checked", &C::Checked, &C::SetChecked)
      .Prop(u"State", &C::State, &C::SetState)
      .Prop(u"AllowGrayed", &C::AllowGrayed, &C::SetAllowGrayed)
      .Prop(u"Alignment", &C::Alignment, &C::SetAlignment);
}
KYT_DEFINE_CLASS(TCheckBox)
void TCheckBox::DefinePublished(TClassBuilder<TCheckBox>&) {}

KYT_DEFINE_CLASS(TRadioButton)
void TRadioButton::DefinePublished(TClassBuilder<TRadioButton>& B) {
  B.Prop(u"Checked", &TRadioButton::Checked, &TRadioButton::SetChecked)
      .Prop(u"Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment);
}

KYT_DEFINE_CLASS(TLabel)
void TLabel::DefinePublished(TClassBuilder<TLabel>& B) {
  using C = TLabel;
  B.Prop(u"Caption", &C::Caption, &C::SetCaption)
      .Prop(u"Alignment", &C::Alignment, &C::SetAlignment)
      .Prop(u"Layout", &C::Layout, &C::SetLayout)
      .Prop(u"Transparent", &C::Transparent, &C::SetTransparent)
      .Prop(u"WordWrap", &C::WordWrap, &C::SetWordWrap)
      .Prop(u"AutoSize", &C::AutoSize, &C::SetAutoSize)
      .Prop(u"FocusControl", &C::FocusControl, &C::SetFocusControl);
}

// Registers the controls that can be created by name, including some that are implemented
// elsewhere. The bases TCustomEdit, TButtonControl and TCustomCheckBox are not in the list.
void RegisterStandardClasses() {
  RegisterClasses<TEdit, TButton, TCheckBox, TRadioButton, TLabel, TForm, TPopupMenu, TMenuItem, TSpinEdit,
                  TDateTimePicker, TComboBox, TTreeView>();
}

}  // namespace kyt
