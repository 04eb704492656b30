// [SECTION] Helpers and globals
// [SECTION] TSizeConstraints
// [SECTION] TControl
// [SECTION] TControl messages
// [SECTION] TWinControl: children, alignment
// [SECTION] TWinControl: handles and messages
// [SECTION] TWinControl: focus and keys
// [SECTION] TWinControl: painting
// [SECTION] TGraphicControl, TCustomControl
#include "platform/vcl/controls.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/published.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {

// [SECTION] Helpers and globals

namespace {
// The control that receives the mouse while it is captured; it may have no window of its own,
// which the window system cannot express. Not owned: BeforeDestruction clears it when the control
// goes away.
TControl* gCaptureControl = nullptr;
// The modifier keys as last stored by SetKeyboardShiftState. Key handlers get their shift state
// from here, and so does Alt for mouse messages, whose key flags have no bit for it.
TShiftState gKeyboardShift;

const struct {
  Integer Value;
  const char* Name;
} kCursorNames[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},     {crSize, "crSize"},
};
}  // namespace

// A number without a name returns false and leaves aIdent as it was.
bool CursorToIdent(Integer aCursor, TKytString& aIdent) {
  for (const auto& c : kCursorNames)
    if (c.Value == aCursor) {
      aIdent = Utf8ToKyt(c.Name);
      return true;
    }
  return false;
}

bool IdentToCursor(const TKytString& aIdent, Integer& aCursor) {
  for (const auto& c : kCursorNames)
    if (SameText(Utf8ToKyt(c.Name), aIdent)) {
      aCursor = c.Value;
      return true;
    }
  return false;
}

const TIntIdentMap& CursorIdents() {
  static const TIntIdentMap m{"TCursor", &IdentToCursor, &CursorToIdent};
  return m;
}

TShiftState KeysToShiftState(WPARAM aKeys) {
  TShiftState s;
  if (aKeys & MK_SHIFT) s.Include(ssShift);
  if (aKeys & MK_CONTROL) s.Include(ssCtrl);
  if (aKeys & MK_LBUTTON) s.Include(ssLeft);
  if (aKeys & MK_RBUTTON) s.Include(ssRight);
  if (aKeys & MK_MBUTTON) s.Include(ssMiddle);
  if (gKeyboardShift.Contains(ssAlt)) s.Include(ssAlt);
  return s;
}

// Alt and the double-click mark have no MK_ flag and are lost here, so a round trip through
// KeysToShiftState takes Alt from the stored keyboard state again.
WPARAM ShiftStateToKeys(TShiftState aShift) {
  WPARAM k = 0;
  if (aShift.Contains(ssShift)) k |= MK_SHIFT;
  if (aShift.Contains(ssCtrl)) k |= MK_CONTROL;
  if (aShift.Contains(ssLeft)) k |= MK_LBUTTON;
  if (aShift.Contains(ssRight)) k |= MK_RBUTTON;
  if (aShift.Contains(ssMiddle)) k |= MK_MBUTTON;
  return k;
}

TShiftState KeyboardShiftState() { return gKeyboardShift; }
void SetKeyboardShiftState(TShiftState aShift) { gKeyboardShift = aShift; }

TShiftState KeyDataToShiftState(LPARAM aKeyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  // Shift and Ctrl are read from the key state, whose sign bit means down; Alt comes from the
  // message itself, where KF_ALTDOWN belongs to the upper word of the key data.
  if ((static_cast<NativeUInt>(aKeyData) >> 16) & KF_ALTDOWN) s.Include(ssAlt);
  return s;
}

char16_t GetHotkey(const TKytString& aCaption) {
  // The bound leaves out the last character, so an ampersand at the very end marks nothing. A
  // doubled ampersand is literal text and is stepped over as a pair: "A && &B" gives B. Without a
  // mnemonic the result is 0.
  for (size_t i = 0; i + 1 < aCaption.size(); ++i) {
    if (aCaption[i] != u'&') continue;
    if (aCaption[i + 1] != u'&') return aCaption[i + 1];
    ++i;
  }
  return 0;
}

bool IsAccel(Word aKey, const TKytString& aCaption) {
  char16_t h = GetHotkey(aCaption);
  // A caption without a mnemonic and a key of 0, which is how handlers mark a key as used, match
  // nothing. The comparison ignores case, so f matches "&File".
  if (!h || !aKey) return false;
  return UpperCase(TKytString(1, h)) == UpperCase(TKytString(1, static_cast<char16_t>(aKey)));
}

TKytString StripHotkey(const TKytString& aCaption) {
  TKytString r;
  r.reserve(aCaption.size());
  for (size_t i = 0; i < aCaption.size(); ++i) {
    // Skipping the first ampersand and copying what follows handles both cases: "Save && &Exit"
    // becomes "Save & Exit". A single one at the end has nothing to follow it and is dropped.
    if (aCaption[i] == u'&' && i + 1 < aCaption.size()) ++i;
    else if (aCaption[i] == u'&') continue;
    r += aCaption[i];
  }
  return r;
}

TCustomForm* GetParentForm(const TControl* aControl) {
  const TControl* c = aControl;
  while (c && c->Parent()) c = c->Parent();
  // The climb goes to the outermost control, so a form placed inside another form yields the outer
  // one. The result is nullptr when the top of the chain is not a form, as with a control not yet
  // placed on one.
  return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(c));
}

TWinControl* FindControl(HWND aHandle) {
  if (!aHandle) return nullptr;
  // Reads back the pointer that CreateParams stored as the window's user data, so it suits windows
  // made by TWinControl; user data of another kind would be taken for a control.
  return reinterpret_cast<TWinControl*>(GetWindowLongW(aHandle, GWL_USERDATA));
}

TControl* GetCaptureControl() { return gCaptureControl; }

void SetCaptureControl(TControl* aControl) {
  // The variable changes before ReleaseCapture is called, so messages raised by the release
  // already find no capturing control.
  gCaptureControl = aControl;
  if (!aControl) {
    if (GetCapture()) ReleaseCapture();
    return;
  }
  HWND h = 0;
  // A control without a window captures through its parent's window, and IsControlMouseMsg passes
  // the messages on to it. When neither has a handle, just the variable is set.
  if (auto* w = dynamic_cast<TWinControl*>(aControl)) h = w->HandleAllocated() ? w->Handle() : 0;
  else if (aControl->Parent() && aControl->Parent()->HandleAllocated()) h = aControl->Parent()->Handle();
  if (h) SetCapture(h);
}

TControl* FindDragTarget(const TPoint& aScreenPos, bool aAllowDisabled) {
  // Forms are tried from the last to the first. The first visible one whose client area holds the
  // point ends the search, even when no child lies there: then the form itself is the target.
  for (Integer i = Screen->FormCount() - 1; i >= 0; --i) {
    TCustomForm* f = Screen->Forms(i);
    if (!f->HandleAllocated() || !IsWindowVisible(f->Handle())) continue;
    TPoint p = f->ScreenToClient(aScreenPos);
    if (!PtInRect(f->ClientRect(), p)) continue;
    TWinControl* w = f;
    while (true) {
      TControl* c = w->ControlAtPos(p, aAllowDisabled, true);
      if (!c) return w;
      // The point is kept relative to w, so it is shifted at each level down: (25, 40) over a
      // panel at (20, 30) becomes (5, 10) inside the panel.
      p = Point(p.X - c->Left(), p.Y - c->Top());
      auto* cw = dynamic_cast<TWinControl*>(c);
      if (!cw) return c;
      w = cw;
    }
  }
  return nullptr;
}

// [SECTION] TSizeConstraints

void TSizeConstraints::SetMaxHeight(Integer aValue) {
  // Negative limits become 0, which Apply reads as no limit.
  FMaxHeight = std::max(aValue, 0);
  Changed();
}
void TSizeConstraints::SetMaxWidth(Integer aValue) {
  FMaxWidth = std::max(aValue, 0);
  Changed();
}
void TSizeConstraints::SetMinHeight(Integer aValue) {
  FMinHeight = std::max(aValue, 0);
  Changed();
}
void TSizeConstraints::SetMinWidth(Integer aValue) {
  FMinWidth = std::max(aValue, 0);
  Changed();
}

void TSizeConstraints::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
    // The fields are copied directly instead of through the setters, so the control is resized
    // once with the four limits in place. FControl is left alone, as each object stays with its
    // own control.
    FMaxHeight = s->FMaxHeight;
    FMaxWidth = s->FMaxWidth;
    FMinHeight = s->FMinHeight;
    FMinWidth = s->FMinWidth;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

void TSizeConstraints::Apply(Integer& aWidth, Integer& aHeight) const {
  // The maximum is tested after the minimum and wins when they conflict: with a minimum of 100 and
  // a maximum of 80, a width of 50 first grows to 100 and then ends at 80.
  if (FMinWidth > 0 && aWidth < FMinWidth) aWidth = FMinWidth;
  if (FMaxWidth > 0 && aWidth > FMaxWidth) aWidth = FMaxWidth;
  if (FMinHeight > 0 && aHeight < FMinHeight) aHeight = FMinHeight;
  if (FMaxHeight > 0 && aHeight > FMaxHeight) aHeight = FMaxHeight;
}

void TSizeConstraints::Changed() {
  // Setting the bounds to their present values sends them through Apply again. During loading this
  // waits, and Loaded does the same once.
  if (FControl && !FControl->HasState(csLoading))
    FControl->SetBounds(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
}

// [SECTION] TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // Perform sends messages through this function object, so code hooked in here sees them before
  // the virtual WndProc does.
  FWindowProc = [this](TMessage& m) { WndProc(m); };
  FConstraints = std::make_unique<TSizeConstraints>(this);
  // Changes made on the font object itself also arrive at FontChanged, not just those made through
  // SetFont.
  FFont = CreateControlFont([this] { FontChanged(); });
}

TControl::~TControl() = default;

void TControl::BeforeDestruction() {
  // Later calls do nothing. The order below matters: capture and input tracking let go first,
  // DestroyContents then takes down windows and children, and the parent drops the control last,
  // while its parent link is still needed for repainting.
  if (FDestroyStarted) return;
  FDestroyStarted = true;
  TComponent::BeforeDestruction();
  if (gCaptureControl == this) SetCaptureControl(nullptr);
  ControlDestroying(this);
  DestroyContents();
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* aParent) {
  if (FParent == aParent) return;
  if (aParent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  // The control leaves the old parent before it enters the new one, so it is in the lists of one
  // parent at a time. With a null parent it just leaves.
  if (FParent) FParent->RemoveControl(this);
  if (aParent) aParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* aValue) {
  if (auto* w = dynamic_cast<TWinControl*>(aValue)) SetParent(w);
}

void TControl::SetName(const TKytString& aNewName) {
  TKytString old = Name();
  // Decided before the rename, while the old name is known. The caption follows only if it still
  // equals that name: Button1 captioned Button1 and renamed Save gets the caption Save, but one
  // captioned OK keeps OK.
  bool changeText = (FControlStyle & csSetCaption) && !HasState(csLoading) && old == GetText() &&
                    !(Owner() && Owner()->HasState(csLoading));
  TComponent::SetName(aNewName);
  if (changeText) SetText(aNewName);
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // The limits apply before the comparison with the present bounds, so a request that they bring
  // back to the current size ends without a repaint or an event.
  FConstraints->Apply(AWidth, AHeight);
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // The handler may adjust the proposed size through the references or refuse it. A refusal keeps
  // the old size but still lets the control move, hence the second test of the position.
  if ((AWidth != FWidth || AHeight != FHeight) && !HasState(csLoading) && !CanResize(AWidth, AHeight)) {
    AWidth = FWidth;
    AHeight = FHeight;
    if (ALeft == FLeft && ATop == FTop) return;
  }
  bool moved = ALeft != FLeft || ATop != FTop;
  bool resized = AWidth != FWidth || AHeight != FHeight;
  // Called before and after the change, so that a control drawn on its parent's window has both
  // the area it leaves and the area it takes repainted.
  Invalidate();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  BoundsChanged(moved, resized);
  Invalidate();
}

void TControl::BoundsChanged(bool, bool Resized) {
  // While the parent is aligning, it is the one setting these bounds, so no new request is made.
  // At other times an aligned control that was moved by hand is put back in its place.
  if (FAlign != alNone && FParent && !(FParent->FControlState & csAligning)) RequestAlign();
  if (Resized && !HasState(csLoading)) Resize();
}

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

void TControl::SetClientSize(Integer aW, Integer aH) {
  TRect c = ClientRect();
  // The difference between outer and client size is kept. With a width of 200 and a client width
  // of 190, asking for a client width of 300 sets the width to 310.
  SetBounds(FLeft, FTop, FWidth - c.Width() + aW, FHeight - c.Height() + aH);
}

TPoint TControl::ClientOrigin() const {
  // Adds up the positions through the parents: a control at (5, 5) in a panel at (20, 30) gives
  // (25, 35) plus the origin of whatever holds the panel.
  TPoint p{FLeft, FTop};
  if (FParent) {
    TPoint o = FParent->ClientOrigin();
    p.X += o.X;
    p.Y += o.Y;
  }
  return p;
}

void TControl::SetAlign(TAlign aValue) {
  if (FAlign == aValue) return;
  FAlign = aValue;
  RequestAlign();
}

void TControl::RequestAlign() {
  if (FParent) FParent->Realign();
}

void TControl::SetVisible(bool aValue) {
  if (FVisible == aValue) return;
  // Invalidate ignores a hidden control, so the area is marked before hiding and, further down,
  // after showing.
  if (!aValue) Invalidate();
  FVisible = aValue;
  Perform(CM_VISIBLECHANGED, aValue ? 1 : 0, 0);
  if (aValue) Invalidate();
  if (FAlign != alNone) RequestAlign();
}

void TControl::SetEnabled(bool aValue) {
  if (FEnabled == aValue) return;
  FEnabled = aValue;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

// A control's own flag does not change when a parent is disabled, so the chain has to be walked to
// learn whether it can really be used.
bool TControl::IsEnabledInTree() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled) return false;
  return true;
}

void TControl::SetColor(TColor aValue) {
  if (FColor != aValue) {
    FColor = aValue;
    Perform(CM_COLORCHANGED, 0, 0);
  }
  // Setting a color ends following the parent, even when the value equals the present color.
  FParentColor = false;
}

void TControl::SetParentColor(bool aValue) {
  if (FParentColor == aValue) return;
  FParentColor = aValue;
  // While properties are being read the parent's color may not be final yet; Loaded catches up.
  if (aValue && FParent && !HasState(csReading)) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!FParentColor || !FParent) return;
  if (FColor != FParent->FColor) {
    // Written to the field directly, because SetColor would clear FParentColor and the control
    // would stop following after its first update.
    FColor = FParent->FColor;
    Perform(CM_COLORCHANGED, 0, 0);
  }
}

void TControl::SetFont(TFont* aValue) {
  if (aValue && FFont) AssignFont(FFont.get(), aValue);
}

void TControl::FontChanged() {
  // A change made by the program ends following the parent's font. ParentFontChanged raises the
  // flag around its copy, since that copy lands here too and must not count as such a change.
  if (!FSettingParentFont) FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::ColorChanged() {}

void TControl::SetParentFont(bool aValue) {
  if (FParentFont == aValue) return;
  FParentFont = aValue;
  if (aValue && FParent && !HasState(csReading)) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent || !FFont || !FParent->FFont) return;
  FSettingParentFont = true;
  AssignFont(FFont.get(), FParent->FFont.get());
  FSettingParentFont = false;
}

void TControl::SetCursor(TCursor aValue) {
  if (FCursor == aValue) return;
  FCursor = aValue;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool aValue) {
  FShowHint = aValue;
  FParentShowHint = false;
}

void TControl::SetPopupMenu(TPopupMenu* aValue) {
  if (FPopupMenu == aValue) return;
  // The notification lets the menu tell this control when it is destroyed, so that Notification
  // clears the pointer. The old menu is unregistered before it is replaced.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = aValue;
  if (aValue) aValue->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::DoContextPopup(const TPoint& aMousePos, bool& aHandled) {
  if (FOnContextPopup) FOnContextPopup(this, aMousePos, aHandled);
  if (aHandled) return;
  // The nearest menu up the parent chain that allows automatic opening is used, so a panel's menu
  // serves the controls on it. The popup component is the control that was clicked, not the one
  // owning the menu. Without such a menu aHandled stays false.
  for (TControl* c = this; c; c = c->FParent) {
    TPopupMenu* menu = c->FPopupMenu;
    if (!menu || !menu->AutoPopup()) continue;
    menu->SetPopupComponent(this);
    TPoint p = ClientToScreen(aMousePos);
    menu->Popup(p.X, p.Y);
    aHandled = true;
    return;
  }
}

void TControl::SetParentShowHint(bool aValue) {
  FParentShowHint = aValue;
  if (aValue && FParent) FShowHint = FParent->FShowHint;
}

void TControl::SetText(const TKytString& aValue) {
  if (GetText() == aValue) return;
  SetTextBuf(aValue);
  Perform(CM_TEXTCHANGED, 0, 0);
}

LRESULT TControl::Perform(UINT aMsg, WPARAM aWParam, LPARAM aLParam) {
  TMessage m{aMsg, aWParam, aLParam, 0};
  return Perform(m);
}

LRESULT TControl::Perform(TMessage& aMessage) {
  if (FWindowProc) FWindowProc(aMessage);
  return aMessage.Result;
}

void TControl::Invalidate() {
  // A control without a window is a part of its parent's window, so a rectangle of that window is
  // marked. The background is erased as well unless the control is opaque and covers it itself.
  if (!FParent || !FParent->HandleAllocated() || !FVisible) return;
  TRect r = BoundsRect();
  ::kyt::InvalidateRect(FParent->FHandle, &r, !(FControlStyle & csOpaque));
}

void TControl::InvalidateRect(const TRect& aR) {
  HWND h = PaintWindowHandle();
  if (!h || !FVisible) return;
  TRect r = aR;
  // The offset turns control coordinates into those of the window painted on: the control's
  // position for one drawn on its parent, zero for one with its own window.
  TPoint o = PaintWindowOffset();
  OffsetRect(r, o.X, o.Y);
  ::kyt::InvalidateRect(h, &r, true);
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  if (std::find(list.begin(), list.end(), this) != list.end()) {
    // The end of the list is the front: PaintControls draws in list order, so the last control
    // covers the others, and ControlAtPos searches from the back.
    std::erase(list, this);
    list.push_back(this);
  }
  Invalidate();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  if (std::find(list.begin(), list.end(), this) != list.end()) {
    std::erase(list, this);
    list.insert(list.begin(), this);
  }
  Invalidate();
}

TPoint TControl::ClientToScreen(const TPoint& aP) const {
  TPoint o = ClientOrigin();
  return {aP.X + o.X, aP.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& aP) const {
  TPoint o = ClientOrigin();
  return {aP.X - o.X, aP.Y - o.Y};
}

TPoint TControl::ClientToParent(const TPoint& aP, TWinControl* aParent) const {
  TPoint r = aP;
  const TControl* c = this;
  while (c && c != aParent) {
    r.X += c->FLeft;
    r.Y += c->FTop;
    c = c->FParent;
    // With no target given, the loop ends after one step and the result is in the coordinates of
    // the direct parent; otherwise it climbs until it reaches aParent.
    if (!aParent && c) break;
  }
  return r;
}

TPoint TControl::ParentToClient(const TPoint& aP, TWinControl* aParent) const {
  // Maps the control's origin up and subtracts it, so it stays the exact inverse of ClientToParent
  // for the same aParent.
  TPoint zero = ClientToParent(TPoint{}, aParent);
  return {aP.X - zero.X, aP.Y - zero.Y};
}

bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

HWND TControl::PaintWindowHandle() const { return FParent && FParent->HandleAllocated() ? FParent->FHandle : 0; }

TPoint TControl::PaintWindowOffset() const { return {FLeft, FTop}; }

void TControl::Loaded() {
  TComponent::Loaded();
  // Constraints read after the bounds apply now.
  SetBounds(FLeft, FTop, FWidth, FHeight);
  if (FParent) {
    if (FParentColor) ParentColorChanged();
    if (FParentFont) ParentFontChanged();
    if (FParentShowHint) FShowHint = FParent->FShowHint;
  }
}

void TControl::Click() {
  // A handler of the control's own comes before its action.
  if (FOnClick) FOnClick(this);
  else if (FActionLink) FActionLink->Execute(this);
}

void TControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

TMouseActivate TControl::MouseActivate(TMouseButton aButton, TShiftState aShift, Integer aX, Integer aY,
                                       Integer aHitTest) {
  TMouseActivate result = maDefault;
  if (FOnMouseActivate) FOnMouseActivate(this, aButton, aShift, aX, aY, aHitTest, result);
  return result;
}

void TControl::MouseDown(TMouseButton aButton, TShiftState aShift, Integer aX, Integer aY) {
  if (FOnMouseDown) FOnMouseDown(this, aButton, aShift, aX, aY);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton aButton, TShiftState aShift, Integer aX, Integer aY) {
  if (FOnMouseUp) FOnMouseUp(this, aButton, aShift, aX, aY);
}

void TControl::MouseEnter() {
  if (FOnMouseEnter) FOnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (FOnMouseLeave) FOnMouseLeave(this);
}

void TControl::Resize() {
  if (FOnResize) FOnResize(this);
}

bool TControl::CanResize(Integer& aNewWidth, Integer& aNewHeight) {
  bool ok = true;
  if (FOnCanResize) FOnCanResize(this, aNewWidth, aNewHeight, ok);
  return ok;
}

void TControl::DefaultHandler(TMessage&) {}

// [SECTION] TControl messages

void TControl::HandleMouseMessage(TMessage& aMessage) {
  TPoint p = PointFromLParam(aMessage.LParam);
  TShiftState shift = KeysToShiftState(aMessage.WParam);
  auto down = [&](TMouseButton b, bool dbl) {
    const TMouseActivate activate = MouseActivate(b, shift, p.X, p.Y, 1);
    // When the answer eats the press, nothing of it remains: no capture, no click state and no
    // event.
    if (activate == maActivateAndEat || activate == maNoActivateAndEat) return;
    // With the mouse captured, the release arrives here even when the pointer has left the
    // control, and so the flags set below are cleared.
    if (b == mbLeft && (FControlStyle & csCaptureMouse)) SetCaptureControl(this);
    if (b == mbLeft && (FControlStyle & csClickEvents)) FControlState |= csClicked;
    if (b == mbLeft) FControlState |= csLButtonDown;
    // A double click comes in place of the second press. DblClick runs before MouseDown, and as
    // csClicked is set here too, the release that follows can raise Click again.
    if (dbl) {
      shift.Include(ssDouble);
      if (FControlStyle & csDoubleClicks) DblClick();
    }
    MouseDown(b, shift, p.X, p.Y);
  };
  auto up = [&](TMouseButton b) {
    if (b == mbLeft) {
      // Capture and flags are let go before Click runs, because its handler may open another
      // window or run for long. A click counts only when the press began here and the release is
      // inside, so dragging off the control cancels it.
      if (gCaptureControl == this) SetCaptureControl(nullptr);
      bool clicked = (FControlState & csClicked) && PtInRect(ClientRect(), p);
      FControlState &= ~static_cast<unsigned>(csClicked | csLButtonDown);
      if (clicked) Click();
    }
    MouseUp(b, shift, p.X, p.Y);
    if (b == mbRight) {
      // The context menu belongs to the release of the right button and comes after MouseUp.
      bool handled = false;
      DoContextPopup(p, handled);
    }
  };
  switch (aMessage.Msg) {
    case WM_MOUSEMOVE: MouseMove(shift, p.X, p.Y); break;
    case WM_LBUTTONDOWN: down(mbLeft, false); break;
    case WM_LBUTTONDBLCLK: down(mbLeft, true); break;
    case WM_RBUTTONDOWN: down(mbRight, false); break;
    case WM_RBUTTONDBLCLK: down(mbRight, true); break;
    case WM_MBUTTONDOWN: down(mbMiddle, false); break;
    case WM_MBUTTONDBLCLK: down(mbMiddle, true); break;
    case WM_LBUTTONUP: up(mbLeft); break;
    case WM_RBUTTONUP: up(mbRight); break;
    case WM_MBUTTONUP: up(mbMiddle); break;
    default: break;
  }
}

void TControl::WndProc(TMessage& Message) {
  UINT m = Message.Msg;
  // The wheel is left out because its message carries screen coordinates, while HandleMouseMessage
  // reads client ones.
  if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && m != WM_MOUSEWHEEL) {
    HandleMouseMessage(Message);
    return;
  }
  switch (m) {
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
      if (m == CM_COLORCHANGED) ColorChanged();
      Invalidate();
      return;
    case CM_PARENTCOLORCHANGED: ParentColorChanged(); return;
    case CM_PARENTFONTCHANGED: ParentFontChanged(); return;
    case CM_PARENTSHOWHINTCHANGED:
      if (FParentShowHint && FParent) FShowHint = FParent->FShowHint;
      return;
    case CM_MOUSEENTER:
      FControlState |= csMouseInside;
      MouseEnter();
      return;
    case CM_MOUSELEAVE:
      FControlState &= ~static_cast<unsigned>(csMouseInside);
      MouseLeave();
      return;
    // ControlAtPos passes over a control that answers 0, so a derived class can let the mouse
    // through parts of itself by answering this message.
    case CM_HITTEST: Message.Result = 1; return;
    case WM_CANCELMODE:
      if (gCaptureControl == this) SetCaptureControl(nullptr);
      return;
    default: DefaultHandler(Message);
  }
}

// [SECTION] TWinControl: children, alignment

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // Freed here and not with the window: CreateWnd reuses it when the window is made again, and the
  // last messages of a window still go through it.
  if (FObjectInstance) FreeObjectInstance(FObjectInstance);
}

void TWinControl::DestroyContents() {
  // The window goes first, so that WM_DESTROY reaches WindowProc (and the
  // components hooked into it) while everything is whole.
  DestroyHandle();
  DestroyOwnedComponents();
  // Children owned by others go with their parent.
  while (!FControls.empty() || !FWinControls.empty()) {
    // Freeing a child makes it leave this parent through RemoveControl, which shortens the lists
    // and so ends the loop. Windowed children go before the others, from the last one back.
    TControl* c = !FWinControls.empty() ? static_cast<TControl*>(FWinControls.back()) : FControls.back();
    c->Free();
  }
}

TControl* TWinControl::Controls(Integer aIndex) const {
  // Indexes run through the controls without a window first and the windowed ones after them: with
  // three of the former, index 3 is the first windowed child.
  size_t i = static_cast<size_t>(aIndex);
  if (aIndex < 0 || i >= FControls.size() + FWinControls.size())
    throw EListError(Format(u"List index out of bounds (%d)", {Int64(aIndex)}));
  return i < FControls.size() ? FControls[i] : FWinControls[i - FControls.size()];
}

void TWinControl::InsertControl(TControl* aControl) {
  if (!aControl || aControl->FParent == this) return;
  if (auto* w = dynamic_cast<TWinControl*>(aControl)) {
    // Checked before a list is touched. A loop of parents would make the climbs through Parent,
    // such as GetParentForm, run forever.
    if (w->ContainsControl(this)) throw EInvalidOperation(u"A control cannot be a parent of its parent");
    FWinControls.push_back(w);
    FTabList.push_back(w);
  } else {
    FControls.push_back(aControl);
  }
  aControl->FParent = this;
  // While the control is being read its properties are still to come, so taking over the parent's
  // color, font and hint setting is left to Loaded.
  if (!aControl->HasState(csReading)) {
    aControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    aControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    aControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  }
  if (auto* w = dynamic_cast<TWinControl*>(aControl)) {
    // Under a parent that has a window, the child gets its own at once; otherwise the parent's
    // CreateHandle makes it later.
    if (FHandle) w->HandleNeeded();
  }
  if (aControl->FAlign != alNone) Realign();
  aControl->Invalidate();
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(aControl), 1);
}

void TWinControl::RemoveControl(TControl* aControl) {
  if (!aControl || aControl->FParent != this) return;
  // Sent while the control is still in the lists and linked to its parent, so a handler can look
  // at it in place. The repaint of its area needs that link too.
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(aControl), 0);
  aControl->Invalidate();
  if (auto* w = dynamic_cast<TWinControl*>(aControl)) {
    if (TCustomForm* f = GetParentForm(this)) {
      // The form must not keep a pointer into a branch that leaves it, whether to the removed
      // control or to one nested in it.
      if (f->FActiveControl && (f->FActiveControl == w || w->ContainsControl(f->FActiveControl)))
        f->FActiveControl = nullptr;
    }
    w->DestroyHandle();
    std::erase(FWinControls, w);
    std::erase(FTabList, w);
  } else {
    std::erase(FControls, aControl);
  }
  aControl->FParent = nullptr;
  if (aControl->FAlign != alNone) Realign();
}

bool TWinControl::ContainsControl(const TControl* aControl) const {
  for (const TControl* c = aControl; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& aPos, bool aAllowDisabled, bool aAllowWinControls) const {
  // The message is sent last, after the tests of flags and bounds, and in the child's own
  // coordinates. A disabled child that is not allowed counts as absent, so a control behind it can
  // be found.
  auto hit = [&](TControl* c) {
    return c->Visible() && (aAllowDisabled || c->Enabled()) && PtInRect(c->BoundsRect(), aPos) &&
           c->Perform(CM_HITTEST, 0, PointToLParam(Point(aPos.X - c->Left(), aPos.Y - c->Top()))) != 0;
  };
  if (aAllowWinControls) {
    // Top-most windows (popups) lie above the others.
    for (bool topMost : {true, false})
      for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
        if (((*it)->FHandle && IsTopMostWindow((*it)->FHandle)) == topMost && hit(*it)) return *it;
  }
  // Controls without a window are drawn on this one's surface, below the windowed children, so
  // they come second.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hit(*it)) return *it;
  return nullptr;
}

void TWinControl::Broadcast(TMessage& aMessage) {
  for (Integer i = 0; i < ControlCount(); ++i) {
    Controls(i)->Perform(aMessage);
    // The first child that answers with a non-zero result ends the round; the message must
    // therefore start with a result of 0 to reach more than one child.
    if (aMessage.Result != 0) return;
  }
}

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  // Calls nest: after two DisableAlign it takes two EnableAlign. Requests made in between collapse
  // into one alignment at the last, and a surplus call is ignored.
  if (FAlignLevel > 0 && --FAlignLevel == 0 && (FControlState & csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() {
  TRect r = ClientRect();
  AlignControls(nullptr, r);
}

void TWinControl::AdjustClientRect(TRect&) {}

void TWinControl::DoAlign(TAlign aAlign, TRect& aR) {
  std::vector<TControl*> list;
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->FAlign == aAlign && (c->FVisible || c->HasState(csDesigning))) list.push_back(c);
  }
  // A smaller key is placed first, nearer the edge. Bottom and right edges are negated for that:
  // bottoms of 300 and 280 give -300 and -280, so the lower control stays lowest. Equal keys keep
  // the order of the children.
  auto key = [aAlign](TControl* c) {
    switch (aAlign) {
      case alTop: return c->FTop;
      case alBottom: return -(c->FTop + c->FHeight);
      case alLeft: return c->FLeft;
      case alRight: return -(c->FLeft + c->FWidth);
      default: return 0;
    }
  };
  std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) { return key(a) < key(b); });
  for (TControl* c : list) {
    switch (aAlign) {
      case alTop:
        c->SetBounds(aR.Left, aR.Top, aR.Width(), c->FHeight);
        // The height is read after SetBounds, because constraints or a resize handler may have
        // changed it. A 30 pixel bar at the top of an area starting at 0 leaves the next control
        // to start at 30.
        aR.Top += c->FHeight;
        break;
      case alBottom:
        c->SetBounds(aR.Left, aR.Bottom - c->FHeight, aR.Width(), c->FHeight);
        aR.Bottom -= c->FHeight;
        break;
      case alLeft:
        c->SetBounds(aR.Left, aR.Top, c->FWidth, aR.Height());
        aR.Left += c->FWidth;
        break;
      case alRight:
        c->SetBounds(aR.Right - c->FWidth, aR.Top, c->FWidth, aR.Height());
        aR.Right -= c->FWidth;
        break;
      // The remaining area is not reduced, so several controls aligned this way lie over each
      // other.
      case alClient: c->SetBounds(aR.Left, aR.Top, aR.Width(), aR.Height()); break;
      default: break;
    }
  }
}

void TWinControl::AlignControls(TControl*, TRect& Rect) {
  // A request that cannot run now is remembered in csAlignmentNeeded, which EnableAlign and
  // CreateHandle look at. The test of csAligning stops the recursion that resizing the children
  // would otherwise start.
  if (FAlignLevel > 0 || HasState(csLoading) || (FControlState & csAligning)) {
    FControlState |= csAlignmentNeeded;
    return;
  }
  FControlState &= ~static_cast<unsigned>(csAlignmentNeeded);
  FControlState |= csAligning;
  try {
    AdjustClientRect(Rect);
    // The order decides the corners: top and bottom take the full width, left and right share the
    // height between them, and the client controls get the rest.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) DoAlign(a, Rect);
  } catch (...) {
    FControlState &= ~static_cast<unsigned>(csAligning);
    throw;
  }
  FControlState &= ~static_cast<unsigned>(csAligning);
}

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TWinControl::BoundsChanged(bool aMoved, bool aResized) {
  // The window moves first, then the children are placed in it, and the inherited method raises
  // OnResize last, so its handler sees the new layout.
  if (FHandle) SetWindowBounds(FHandle, BoundsRect());
  if (aResized) Realign();
  TControl::BoundsChanged(aMoved, aResized);
}

void TWinControl::SetParent(TWinControl* aParent) { TControl::SetParent(aParent); }

void TWinControl::Loaded() {
  TControl::Loaded();
  Realign();
}

void TWinControl::Notification(TComponent* AComponent, TOperation Operation) {
  TControl::Notification(AComponent, Operation);
}

void TWinControl::SetDoubleBuffered(bool aValue) {
  if (FDoubleBuffered == aValue) return;
  FDoubleBuffered = aValue;
  FParentDoubleBuffered = false;
  Perform(CM_DOUBLEBUFFEREDCHANGED, 0, 0);
}

// [SECTION] TWinControl: handles and messages

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  // Creating the parent's window creates those of its children as well, so this control may
  // already have its handle afterwards; hence the second test.
  if (Parent()) Parent()->HandleNeeded();
  if (!FHandle) CreateHandle();
}

void TWinControl::CreateParams(TCreateWindowParams& aParams) {
  aParams.Proc = FObjectInstance;
  aParams.Parent = Parent() ? Parent()->FHandle : 0;
  aParams.Bounds = BoundsRect();
  aParams.Visible = Visible();
  aParams.Enabled = Enabled();
  aParams.Text = GetText();
  // FindControl reads this pointer back from the window.
  aParams.UserData = reinterpret_cast<LONG_PTR>(this);
}

void TWinControl::CreateWindowHandle(const TCreateWindowParams& aParams) {
  FHandle = ::kyt::CreateWindowHandle(aParams);
}

void TWinControl::CreateWnd() {
  if (!FObjectInstance) FObjectInstance = MakeObjectInstance([this](TMessage& m) { MainWndProc(m); });
  TCreateWindowParams p;
  CreateParams(p);
  // HandleNeeded creates the parent's window beforehand; this catches a direct CreateHandle under
  // a parent that has none.
  if (Parent() && !Parent()->FHandle) throw EInvalidOperation(u"Control has no parent window");
  CreateWindowHandle(p);
  if (!FHandle) throw EOSError(Format(u"Cannot create the window of %s", {Name()}));
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  FControlState |= csCreating;
  try {
    CreateWnd();
  } catch (...) {
    FControlState &= ~static_cast<unsigned>(csCreating);
    throw;
  }
  FControlState &= ~static_cast<unsigned>(csCreating);
  // Iterates over a copy, since creating a window can run handlers that add or remove children. An
  // alignment held back until now follows once the windows exist.
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) c->HandleNeeded();
  if (FControlState & csAlignmentNeeded) Realign();
}

void TWinControl::DestroyWnd() {
  if (FHandle) DestroyWindow(FHandle);
  FHandle = 0;
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  FControlState |= csDestroyingHandle;
  // Children go first and clear their own handles, since the system would destroy their windows
  // along with this one.
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) c->DestroyHandle();
  DestroyWnd();
  FControlState &= ~static_cast<unsigned>(csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
  if (FHandle) Perform(CM_RECREATEWND, 0, 0);
}

void TWinControl::MainWndProc(TMessage& aMessage) {
  // An exception must not travel through the window system that called this procedure, so it ends
  // here and goes to the application.
  try {
    Perform(aMessage);
  } catch (...) {
    Application->HandleException(this);
  }
  // The last message a window receives. Clearing the handle here also covers a window destroyed by
  // something other than DestroyWnd.
  if (aMessage.Msg == WM_NCDESTROY) FHandle = 0;
}

void TWinControl::DefaultHandler(TMessage& aMessage) {
  if (FHandle) aMessage.Result = DefWindowProcW(FHandle, aMessage.Msg, aMessage.WParam, aMessage.LParam);
}

bool TWinControl::IsControlMouseMsg(TMessage& aMessage) {
  TControl* target = nullptr;
  TPoint p = PointFromLParam(aMessage.LParam);
  if (gCaptureControl) {
    // A captured child without a window gets the message wherever the pointer is. If this window
    // holds the capture itself, the children are not searched and it handles the message on its
    // own.
    if (gCaptureControl->FParent == this && !dynamic_cast<TWinControl*>(gCaptureControl)) target = gCaptureControl;
    else if (gCaptureControl == this) return false;
  }
  if (!target && (!gCaptureControl || gCaptureControl == this)) target = ControlAtPos(p, false);
  if (!target) return false;
  // The child gets a copy with its own coordinates, so the caller's message keeps the original
  // position and takes over just the result.
  TMessage m = aMessage;
  m.LParam = PointToLParam(Point(p.X - target->FLeft, p.Y - target->FTop));
  target->Perform(m);
  aMessage.Result = m.Result;
  return true;
}

void TWinControl::WndProc(TMessage& Message) {
  UINT m = Message.Msg;
  if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && m != WM_MOUSEWHEEL) {
    if (IsControlMouseMsg(Message)) return;
    // Focus moves before the press is handled, so a mouse handler already finds this control
    // focused. It needs a tab stop or a wish for keys; forms are left out.
    if ((m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) && !dynamic_cast<TCustomForm*>(this) && CanFocus() &&
        (FTabStop || GetDialogCode() != 0) && !Focused())
      SetFocus();
    TControl::WndProc(Message);
    return;
  }
  switch (m) {
    case WM_PAINT: PaintHandler(Message); return;
    case WM_ERASEBKGND:
      if (Message.WParam) EraseBackground(reinterpret_cast<HDC>(Message.WParam));
      // Tells the system that the background is done, even when no device context came with the
      // message.
      Message.Result = 1;
      return;
    case WM_PRINTCLIENT:
      if (Message.WParam && (Message.LParam & PRF_CLIENT)) {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        // The flag marks painting into a foreign context. Windowed children are not drawn here;
        // PaintTo adds them.
        FControlState |= csPrintClient;
        if (Message.LParam & PRF_ERASEBKGND) EraseBackground(dc);
        PaintWindow(dc);
        PaintControls(dc, nullptr);
        FControlState &= ~static_cast<unsigned>(csPrintClient);
      }
      return;
    case WM_SETFOCUS:
      if (TCustomForm* f = GetParentForm(this)) {
        // Recorded here too, because the focus can arrive from the system without a call of
        // SetFocus.
        if (f != this) f->FActiveControl = this;
        // Buttons that act on Enter follow the focus.
        f->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(this));
      }
      DoEnter();
      Invalidate();
      return;
    case WM_KILLFOCUS:
      DoExit();
      Invalidate();
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // Shortcuts of the form come before the focused control.
      if (TCustomForm* f = GetParentForm(this);
          f && f->IsShortCut(static_cast<Word>(Message.WParam), KeyboardShiftState())) {
        Message.Result = 1;
        return;
      }
      // True means a handler set the key to 0 and nothing more happens. Otherwise the key is read
      // again below, as a handler may have replaced it.
      if (DoKeyDown(Message)) return;
      Word key = static_cast<Word>(Message.WParam);
      // The menu key and Shift+F10 open the control's menu at its top-left
      // corner, as a right click would.
      if (TShiftState s = KeyboardShiftState();
          key == VK_APPS || (key == VK_F10 && s.Contains(ssShift) && !s.Contains(ssCtrl) && !s.Contains(ssAlt))) {
        bool handled = false;
        DoContextPopup(Point(0, 0), handled);
        if (handled) {
          Message.Result = 1;
          return;
        }
      }
      UINT code = GetDialogCode();
      // Tab, Enter, Esc and the arrows go to the form unless the control claims them. One that
      // answers DLGC_WANTARROWS keeps the arrows but still lets Tab move the focus.
      bool dialogKey = !(code & DLGC_WANTALLKEYS) &&
                       ((key == VK_TAB && !(code & DLGC_WANTTAB)) || key == VK_RETURN || key == VK_ESCAPE ||
                        ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) &&
                         !(code & DLGC_WANTARROWS)));
      if (dialogKey)
        if (TCustomForm* f = GetParentForm(this)) Message.Result = f->Perform(CM_DIALOGKEY, key, Message.LParam);
      return;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: DoKeyUp(Message); return;
    case WM_CHAR:
    case WM_SYSCHAR: {
      // Alt+letter (seen only by a previewing form), and a letter that the
      // focused control does not take, go to the control whose caption has
      // that mnemonic.
      TCustomForm* f = GetParentForm(this);
      if (m == WM_CHAR && DoKeyPress(Message)) return;
      if (m == WM_SYSCHAR && f && f->KeyPreview() && static_cast<TWinControl*>(f)->DoKeyPress(Message)) return;
      if (f && (m == WM_SYSCHAR || !(GetDialogCode() & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))))
        Message.Result = f->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam);
      return;
    }
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
      // A hidden or disabled control does not pass these on, so mnemonics and dialog keys reach
      // nothing inside it.
      if (Visible() && Enabled()) Broadcast(Message);
      return;
    case CM_FOCUSCHANGED: {
      // Every control hears of it (nobody answers).
      for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->Perform(Message);
      Message.Result = 0;
      return;
    }
    case CM_RECREATEWND:
      if (FHandle) {
        FControlState |= csRecreating;
        // CreateParams reads the bounds, text and flags again for the new window, so changes that
        // need a fresh window take effect and the rest carries over.
        DestroyHandle();
        HandleNeeded();
        FControlState &= ~static_cast<unsigned>(csRecreating);
      }
      return;
    case CM_VISIBLECHANGED:
      // Shown without being activated, so making a control visible does not take the focus.
      if (FHandle) ShowWindow(FHandle, Visible() ? SW_SHOWNA : SW_HIDE);
      Invalidate();
      return;
    case CM_ENABLEDCHANGED:
      if (FHandle) EnableWindow(FHandle, Enabled());
      Invalidate();
      return;
    case CM_TEXTCHANGED:
      if (FHandle) SetWindowTextW(FHandle, GetText());
      Invalidate();
      return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED: {
      // This control settles first. A child that follows it then changes and informs its own
      // children the same way, so the change runs down the tree and stops at those that do not
      // follow.
      TControl::WndProc(Message);
      // Children that follow this control's color or font follow it now.
      TMessage child{m == CM_COLORCHANGED ? UINT(CM_PARENTCOLORCHANGED) : UINT(CM_PARENTFONTCHANGED), 0, 0, 0};
      for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->Perform(child);
      return;
    }
    case CM_PARENTSHOWHINTCHANGED:
    case CM_SHOWHINTCHANGED: {
      TControl::WndProc(Message);
      for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
      return;
    }
    case WM_GETDLGCODE: Message.Result = GetDialogCode(); return;
    case WM_SIZE:
    case WM_MOVE:
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_SHOWWINDOW:
    case WM_ENABLE: return;
    default: TControl::WndProc(Message);
  }
}

void TWinControl::Invalidate() {
  if (FHandle) ::kyt::InvalidateRect(FHandle, nullptr, true);
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

bool TWinControl::Showing() const { return Visible() && FHandle && IsWindowVisible(FHandle); }

HWND TWinControl::PaintWindowHandle() const { return FHandle; }

TPoint TWinControl::PaintWindowOffset() const { return {0, 0}; }

void TWinControl::FontChanged() { TControl::FontChanged(); }

void TWinControl::ColorChanged() { TControl::ColorChanged(); }

void TWinControl::UpdateShowing() {}

// [SECTION] TWinControl: focus and keys

bool TWinControl::CanFocus() const {
  TCustomForm* f = GetParentForm(this);
  if (!f) return false;
  // One hidden or disabled parent is enough to refuse the focus. A control that is on no form
  // cannot take it either.
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

void TWinControl::SetFocus() {
  TCustomForm* f = GetParentForm(this);
  if (f && f != this) f->FActiveControl = this;
  if (!CanFocus()) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
  ::kyt::SetFocus(Handle());
}

void TWinControl::SetTabStop(bool aValue) {
  if (FTabStop == aValue) return;
  FTabStop = aValue;
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

Integer TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  auto& l = Parent()->FTabList;
  auto it = std::find(l.begin(), l.end(), this);
  return it == l.end() ? -1 : static_cast<Integer>(it - l.begin());
}

void TWinControl::SetTabOrder(Integer aValue) {
  if (!Parent()) return;
  auto& l = Parent()->FTabList;
  auto it = std::find(l.begin(), l.end(), this);
  if (it == l.end()) return;
  l.erase(it);
  // Clamped after the removal, so the size no longer counts this control. In the order A, B, C,
  // moving A to 5 leaves two entries, clamps to 2 and gives B, C, A.
  if (aValue < 0) aValue = 0;
  if (aValue > static_cast<Integer>(l.size())) aValue = static_cast<Integer>(l.size());
  l.insert(l.begin() + aValue, this);
}

TWinControl* TWinControl::FindNextControl(TWinControl* aCurControl, bool aGoForward, bool aCheckTabStop,
                                          bool aCheckParent) const {
  // Depth-first list of windowed descendants in tab order.
  std::vector<TWinControl*> all;
  // Lists the descendants with each parent ahead of its children, so tabbing goes through the
  // contents of a panel before moving on to the control after it.
  std::function<void(const TWinControl*)> walk = [&](const TWinControl* w) {
    for (TWinControl* c : w->FTabList) {
      all.push_back(c);
      walk(c);
    }
  };
  walk(this);
  if (all.empty()) return nullptr;
  Integer n = static_cast<Integer>(all.size());
  Integer start = -1;
  for (Integer i = 0; i < n; ++i)
    if (all[static_cast<size_t>(i)] == aCurControl) start = i;
  for (Integer step = 1; step <= n; ++step) {
    // Wraps at both ends; the added n keeps the remainder from being negative. With four controls,
    // one step back from 0 gives (-1 + 4) % 4 = 3. When the current control is not in the list,
    // the search starts at the first or the last.
    Integer i = start < 0 ? (aGoForward ? step - 1 : n - step) : ((start + (aGoForward ? step : -step)) % n + n) % n;
    TWinControl* c = all[static_cast<size_t>(i)];
    // The last step returns to the starting control, which is not a result; with no other
    // candidate the answer is nullptr.
    if (c == aCurControl) continue;
    if (aCheckTabStop && !c->FTabStop) continue;
    if (aCheckParent && c->Parent() != this) continue;
    if (c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* aCurControl, bool aGoForward, bool aCheckTabStop) {
  if (TWinControl* c = FindNextControl(aCurControl, aGoForward, aCheckTabStop, false)) c->SetFocus();
}

bool TWinControl::DoKeyDown(TMessage& aMessage) {
  TCustomForm* f = GetParentForm(this);
  // A form with KeyPreview sees the key first and can use it up. The test against this keeps the
  // form from calling itself.
  if (f && f != this && f->KeyPreview() && static_cast<TWinControl*>(f)->DoKeyDown(aMessage)) return true;
  Word key = static_cast<Word>(aMessage.WParam);
  TShiftState shift = KeyboardShiftState();
  KeyDown(key, shift);
  // The handler works on a copy, so a changed key is written back for WndProc to go on with; 0
  // means it was used.
  aMessage.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& aMessage) {
  TCustomForm* f = GetParentForm(this);
  if (f && f != this && f->KeyPreview() && static_cast<TWinControl*>(f)->DoKeyUp(aMessage)) return true;
  Word key = static_cast<Word>(aMessage.WParam);
  KeyUp(key, KeyboardShiftState());
  aMessage.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& aMessage) {
  TCustomForm* f = GetParentForm(this);
  if (f && f != this && f->KeyPreview() && static_cast<TWinControl*>(f)->DoKeyPress(aMessage)) return true;
  char16_t ch = static_cast<char16_t>(aMessage.WParam);
  KeyPress(ch);
  // As with keys, a handler may replace the character, and 0 swallows it.
  aMessage.WParam = ch;
  return ch == 0;
}

void TWinControl::KeyDown(Word& aKey, TShiftState aShift) {
  if (FOnKeyDown) FOnKeyDown(this, aKey, aShift);
}

void TWinControl::KeyUp(Word& aKey, TShiftState aShift) {
  if (FOnKeyUp) FOnKeyUp(this, aKey, aShift);
}

void TWinControl::KeyPress(char16_t& aKey) {
  if (FOnKeyPress) FOnKeyPress(this, aKey);
}

void TWinControl::DoEnter() {
  if (FOnEnter) FOnEnter(this);
}

void TWinControl::DoExit() {
  if (FOnExit) FOnExit(this);
}

// [SECTION] TWinControl: painting

void TWinControl::PaintHandler(TMessage& aMessage) {
  // A context in the message means painting into it as it is. BeginPaint and EndPaint belong to
  // the window's own update region and are left out.
  if (aMessage.WParam) {
    HDC dc = reinterpret_cast<HDC>(aMessage.WParam);
    PaintWindow(dc);
    PaintControls(dc, nullptr);
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(FHandle, ps);
  if (dc) {
    try {
      PaintWindow(dc);
      PaintControls(dc, nullptr);
    } catch (...) {
      // BeginPaint must be matched by EndPaint even when a painter throws; the exception then goes
      // on to MainWndProc.
      EndPaint(FHandle, ps);
      throw;
    }
  }
  EndPaint(FHandle, ps);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC aDC, TControl* aFirst) {
  auto it = FControls.begin();
  if (aFirst) it = std::find(FControls.begin(), FControls.end(), aFirst);
  for (; it != FControls.end(); ++it) {
    TControl* c = *it;
    if (!c->Visible() && !c->HasState(csDesigning)) continue;
    TRect r = c->BoundsRect();
    // Controls outside the clip region are skipped, which keeps a small update from painting the
    // rest.
    if (!RectVisible(aDC, &r)) continue;
    Integer saved = SaveDC(aDC);
    // The origin moves before the clip is set, because the clip rectangle is given in logical
    // coordinates: after the shift, 0, 0 is the control's corner. RestoreDC undoes both and
    // whatever the control selected.
    OffsetViewportOrgEx(aDC, c->Left(), c->Top(), nullptr);
    IntersectClipRect(aDC, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(aDC), 0);
    RestoreDC(aDC, saved);
  }
}

void TWinControl::EraseBackground(HDC aDC) {
  TRect r = ClientRect();
  FillSolid(aDC, r, Color());
}

void TWinControl::PaintTo(HDC aDC, Integer aX, Integer aY) {
  Integer saved = SaveDC(aDC);
  OffsetViewportOrgEx(aDC, aX, aY, nullptr);
  IntersectClipRect(aDC, 0, 0, Width(), Height());
  // Draws this control and its children without windows. The windowed children follow recursively,
  // with origin and clip nested in this one's, so they are cut off at its edges.
  Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(aDC), PRF_CLIENT | PRF_ERASEBKGND);
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls))
    if (c->Visible()) c->PaintTo(aDC, c->Left(), c->Top());
  RestoreDC(aDC, saved);
}

// [SECTION] TGraphicControl, TCustomControl

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) { FCanvas = CreateControlCanvas(); }

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    // The context comes from PaintControls, already shifted and clipped to this control. Without
    // one there is no surface to paint on and the message just ends.
    if (Message.WParam && FCanvas) {
      CanvasBeginPaint(FCanvas.get(), reinterpret_cast<HDC>(Message.WParam), Font());
      try {
        Paint();
      } catch (...) {
        // The canvas must let go of the context before the exception leaves, since the caller goes
        // on to restore or release it.
        CanvasEndPaint(FCanvas.get());
        throw;
      }
      CanvasEndPaint(FCanvas.get());
    }
    return;
  }
  TControl::WndProc(Message);
}

void TGraphicControl::Paint() {}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) { FCanvas = CreateControlCanvas(); }

TCustomControl::~TCustomControl() = default;

void TCustomControl::Paint() {}

// Serves both WM_PAINT and WM_PRINTCLIENT, so Paint must draw on the canvas and not assume that it
// draws on the window.
void TCustomControl::PaintWindow(HDC aDC) {
  if (!FCanvas) return;
  CanvasBeginPaint(FCanvas.get(), aDC, Font());
  try {
    Paint();
  } catch (...) {
    CanvasEndPaint(FCanvas.get());
    throw;
  }
  CanvasEndPaint(FCanvas.get());
}

// [SECTION] Focus given back

namespace {
// True while a TFocusReturn scope created with true is open; read through FocusIsReturning.
bool gFocusReturning = false;
}  // namespace

bool FocusIsReturning() { return gFocusReturning; }
// Scopes nest: an inner one with false does not end an outer one with true. Each puts back the
// value it found, so they must end in reverse order, as local variables do.
TFocusReturn::TFocusReturn(bool aReturning) : FWas(gFocusReturning) { gFocusReturning = FWas || aReturning; }
TFocusReturn::~TFocusReturn() { gFocusReturning = FWas; }

}  // namespace kyt
