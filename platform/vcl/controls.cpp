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
TControl* gCaptureControl = nullptr;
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

bool CursorToIdent(Integer Cursor, TKytString& Ident) {
  for (const auto& c : kCursorNames)
    if (c.Value == Cursor) {
      Ident = Utf8ToKyt(c.Name);
      return true;
    }
  return false;
}

bool IdentToCursor(const TKytString& Ident, Integer& Cursor) {
  for (const auto& c : kCursorNames)
    if (SameText(Utf8ToKyt(c.Name), Ident)) {
      Cursor = c.Value;
      return true;
    }
  return false;
}

const TIntIdentMap& CursorIdents() {
  static const TIntIdentMap m{"TCursor", &IdentToCursor, &CursorToIdent};
  return m;
}

TShiftState KeysToShiftState(WPARAM Keys) {
  TShiftState s;
  if (Keys & MK_SHIFT) s.Include(ssShift);
  if (Keys & MK_CONTROL) s.Include(ssCtrl);
  if (Keys & MK_LBUTTON) s.Include(ssLeft);
  if (Keys & MK_RBUTTON) s.Include(ssRight);
  if (Keys & MK_MBUTTON) s.Include(ssMiddle);
  if (gKeyboardShift.Contains(ssAlt)) s.Include(ssAlt);
  return s;
}

WPARAM ShiftStateToKeys(TShiftState Shift) {
  WPARAM k = 0;
  if (Shift.Contains(ssShift)) k |= MK_SHIFT;
  if (Shift.Contains(ssCtrl)) k |= MK_CONTROL;
  if (Shift.Contains(ssLeft)) k |= MK_LBUTTON;
  if (Shift.Contains(ssRight)) k |= MK_RBUTTON;
  if (Shift.Contains(ssMiddle)) k |= MK_MBUTTON;
  return k;
}

TShiftState KeyboardShiftState() { return gKeyboardShift; }
void SetKeyboardShiftState(TShiftState Shift) { gKeyboardShift = Shift; }

TShiftState KeyDataToShiftState(LPARAM KeyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if ((static_cast<NativeUInt>(KeyData) >> 16) & KF_ALTDOWN) s.Include(ssAlt);
  return s;
}

char16_t GetHotkey(const TKytString& Caption) {
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != u'&') continue;
    if (Caption[i + 1] != u'&') return Caption[i + 1];
    ++i;
  }
  return 0;
}

bool IsAccel(Word Key, const TKytString& Caption) {
  char16_t h = GetHotkey(Caption);
  if (!h || !Key) return false;
  return UpperCase(TKytString(1, h)) == UpperCase(TKytString(1, static_cast<char16_t>(Key)));
}

TKytString StripHotkey(const TKytString& Caption) {
  TKytString r;
  r.reserve(Caption.size());
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == u'&' && i + 1 < Caption.size()) ++i;
    else if (Caption[i] == u'&') continue;
    r += Caption[i];
  }
  return r;
}

TCustomForm* GetParentForm(const TControl* Control) {
  const TControl* c = Control;
  while (c && c->Parent()) c = c->Parent();
  return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(c));
}

TWinControl* FindControl(HWND Handle) {
  if (!Handle) return nullptr;
  return reinterpret_cast<TWinControl*>(GetWindowLongW(Handle, GWL_USERDATA));
}

TControl* GetCaptureControl() { return gCaptureControl; }

void SetCaptureControl(TControl* Control) {
  gCaptureControl = Control;
  if (!Control) {
    if (GetCapture()) ReleaseCapture();
    return;
  }
  HWND h = 0;
  if (auto* w = dynamic_cast<TWinControl*>(Control)) h = w->HandleAllocated() ? w->Handle() : 0;
  else if (Control->Parent() && Control->Parent()->HandleAllocated()) h = Control->Parent()->Handle();
  if (h) SetCapture(h);
}

TControl* FindDragTarget(const TPoint& ScreenPos, bool AllowDisabled) {
  for (Integer i = Screen->FormCount() - 1; i >= 0; --i) {
    TCustomForm* f = Screen->Forms(i);
    if (!f->HandleAllocated() || !IsWindowVisible(f->Handle())) continue;
    TPoint p = f->ScreenToClient(ScreenPos);
    if (!PtInRect(f->ClientRect(), p)) continue;
    TWinControl* w = f;
    while (true) {
      TControl* c = w->ControlAtPos(p, AllowDisabled, true);
      if (!c) return w;
      p = Point(p.X - c->Left(), p.Y - c->Top());
      auto* cw = dynamic_cast<TWinControl*>(c);
      if (!cw) return c;
      w = cw;
    }
  }
  return nullptr;
}

// [SECTION] TSizeConstraints

void TSizeConstraints::SetMaxHeight(Integer v) {
  FMaxHeight = std::max(v, 0);
  Changed();
}
void TSizeConstraints::SetMaxWidth(Integer v) {
  FMaxWidth = std::max(v, 0);
  Changed();
}
void TSizeConstraints::SetMinHeight(Integer v) {
  FMinHeight = std::max(v, 0);
  Changed();
}
void TSizeConstraints::SetMinWidth(Integer v) {
  FMinWidth = std::max(v, 0);
  Changed();
}

void TSizeConstraints::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
    FMaxHeight = s->FMaxHeight;
    FMaxWidth = s->FMaxWidth;
    FMinHeight = s->FMinHeight;
    FMinWidth = s->FMinWidth;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

void TSizeConstraints::Apply(Integer& Width, Integer& Height) const {
  if (FMinWidth > 0 && Width < FMinWidth) Width = FMinWidth;
  if (FMaxWidth > 0 && Width > FMaxWidth) Width = FMaxWidth;
  if (FMinHeight > 0 && Height < FMinHeight) Height = FMinHeight;
  if (FMaxHeight > 0 && Height > FMaxHeight) Height = FMaxHeight;
}

void TSizeConstraints::Changed() {
  if (FControl && !FControl->HasState(csLoading))
    FControl->SetBounds(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
}

// [SECTION] TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FWindowProc = [this](TMessage& m) { WndProc(m); };
  FConstraints = std::make_unique<TSizeConstraints>(this);
  FFont = CreateControlFont([this] { FontChanged(); });
}

TControl::~TControl() = default;

void TControl::BeforeDestruction() {
  if (FDestroyStarted) return;
  FDestroyStarted = true;
  TComponent::BeforeDestruction();
  if (gCaptureControl == this) SetCaptureControl(nullptr);
  ControlDestroying(this);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
  if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::SetName(const TKytString& NewName) {
  TKytString old = Name();
  bool changeText = (FControlStyle & csSetCaption) && !HasState(csLoading) && old == GetText() &&
                    !(Owner() && Owner()->HasState(csLoading));
  TComponent::SetName(NewName);
  if (changeText) SetText(NewName);
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  FConstraints->Apply(AWidth, AHeight);
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  if ((AWidth != FWidth || AHeight != FHeight) && !HasState(csLoading) && !CanResize(AWidth, AHeight)) {
    AWidth = FWidth;
    AHeight = FHeight;
    if (ALeft == FLeft && ATop == FTop) return;
  }
  bool moved = ALeft != FLeft || ATop != FTop;
  bool resized = AWidth != FWidth || AHeight != FHeight;
  Invalidate();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  BoundsChanged(moved, resized);
  Invalidate();
}

void TControl::BoundsChanged(bool, bool Resized) {
  if (FAlign != alNone && FParent && !(FParent->FControlState & csAligning)) RequestAlign();
  if (Resized && !HasState(csLoading)) Resize();
}

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

void TControl::SetClientSize(Integer W, Integer H) {
  TRect c = ClientRect();
  SetBounds(FLeft, FTop, FWidth - c.Width() + W, FHeight - c.Height() + H);
}

TPoint TControl::ClientOrigin() const {
  TPoint p{FLeft, FTop};
  if (FParent) {
    TPoint o = FParent->ClientOrigin();
    p.X += o.X;
    p.Y += o.Y;
  }
  return p;
}

void TControl::SetAlign(TAlign v) {
  if (FAlign == v) return;
  FAlign = v;
  RequestAlign();
}

void TControl::RequestAlign() {
  if (FParent) FParent->Realign();
}

void TControl::SetVisible(bool v) {
  if (FVisible == v) return;
  if (!v) Invalidate();
  FVisible = v;
  Perform(CM_VISIBLECHANGED, v ? 1 : 0, 0);
  if (v) Invalidate();
  if (FAlign != alNone) RequestAlign();
}

void TControl::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

bool TControl::IsEnabledInTree() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled) return false;
  return true;
}

void TControl::SetColor(TColor v) {
  if (FColor != v) {
    FColor = v;
    Perform(CM_COLORCHANGED, 0, 0);
  }
  FParentColor = false;
}

void TControl::SetParentColor(bool v) {
  if (FParentColor == v) return;
  FParentColor = v;
  if (v && FParent && !HasState(csReading)) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!FParentColor || !FParent) return;
  if (FColor != FParent->FColor) {
    FColor = FParent->FColor;
    Perform(CM_COLORCHANGED, 0, 0);
  }
}

void TControl::SetFont(TFont* v) {
  if (v && FFont) AssignFont(FFont.get(), v);
}

void TControl::FontChanged() {
  if (!FSettingParentFont) FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::ColorChanged() {}

void TControl::SetParentFont(bool v) {
  if (FParentFont == v) return;
  FParentFont = v;
  if (v && FParent && !HasState(csReading)) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent || !FFont || !FParent->FFont) return;
  FSettingParentFont = true;
  AssignFont(FFont.get(), FParent->FFont.get());
  FSettingParentFont = false;
}

void TControl::SetCursor(TCursor v) {
  if (FCursor == v) return;
  FCursor = v;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool v) {
  FShowHint = v;
  FParentShowHint = false;
}

void TControl::SetPopupMenu(TPopupMenu* v) {
  if (FPopupMenu == v) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = v;
  if (v) v->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::DoContextPopup(const TPoint& MousePos, bool& Handled) {
  if (FOnContextPopup) FOnContextPopup(this, MousePos, Handled);
  if (Handled) return;
  for (TControl* c = this; c; c = c->FParent) {
    TPopupMenu* menu = c->FPopupMenu;
    if (!menu || !menu->AutoPopup()) continue;
    menu->SetPopupComponent(this);
    TPoint p = ClientToScreen(MousePos);
    menu->Popup(p.X, p.Y);
    Handled = true;
    return;
  }
}

void TControl::SetParentShowHint(bool v) {
  FParentShowHint = v;
  if (v && FParent) FShowHint = FParent->FShowHint;
}

void TControl::SetText(const TKytString& v) {
  if (GetText() == v) return;
  SetTextBuf(v);
  Perform(CM_TEXTCHANGED, 0, 0);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  return Perform(m);
}

LRESULT TControl::Perform(TMessage& Message) {
  if (FWindowProc) FWindowProc(Message);
  return Message.Result;
}

void TControl::Invalidate() {
  if (!FParent || !FParent->HandleAllocated() || !FVisible) return;
  TRect r = BoundsRect();
  ::kyt::InvalidateRect(FParent->FHandle, &r, !(FControlStyle & csOpaque));
}

void TControl::InvalidateRect(const TRect& R) {
  HWND h = PaintWindowHandle();
  if (!h || !FVisible) return;
  TRect r = R;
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

TPoint TControl::ClientToScreen(const TPoint& P) const {
  TPoint o = ClientOrigin();
  return {P.X + o.X, P.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& P) const {
  TPoint o = ClientOrigin();
  return {P.X - o.X, P.Y - o.Y};
}

TPoint TControl::ClientToParent(const TPoint& P, TWinControl* AParent) const {
  TPoint r = P;
  const TControl* c = this;
  while (c && c != AParent) {
    r.X += c->FLeft;
    r.Y += c->FTop;
    c = c->FParent;
    if (!AParent && c) break;
  }
  return r;
}

TPoint TControl::ParentToClient(const TPoint& P, TWinControl* AParent) const {
  TPoint zero = ClientToParent(TPoint{}, AParent);
  return {P.X - zero.X, P.Y - zero.Y};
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

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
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

bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight) {
  bool ok = true;
  if (FOnCanResize) FOnCanResize(this, NewWidth, NewHeight, ok);
  return ok;
}

void TControl::DefaultHandler(TMessage&) {}

// [SECTION] TControl messages

void TControl::HandleMouseMessage(TMessage& Message) {
  TPoint p = PointFromLParam(Message.LParam);
  TShiftState shift = KeysToShiftState(Message.WParam);
  auto down = [&](TMouseButton b, bool dbl) {
    if (b == mbLeft && (FControlStyle & csCaptureMouse)) SetCaptureControl(this);
    if (b == mbLeft && (FControlStyle & csClickEvents)) FControlState |= csClicked;
    if (b == mbLeft) FControlState |= csLButtonDown;
    if (dbl) {
      shift.Include(ssDouble);
      if (FControlStyle & csDoubleClicks) DblClick();
    }
    MouseDown(b, shift, p.X, p.Y);
  };
  auto up = [&](TMouseButton b) {
    if (b == mbLeft) {
      if (gCaptureControl == this) SetCaptureControl(nullptr);
      bool clicked = (FControlState & csClicked) && PtInRect(ClientRect(), p);
      FControlState &= ~static_cast<unsigned>(csClicked | csLButtonDown);
      if (clicked) Click();
    }
    MouseUp(b, shift, p.X, p.Y);
    if (b == mbRight) {
      bool handled = false;
      DoContextPopup(p, handled);
    }
  };
  switch (Message.Msg) {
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
  if (FObjectInstance) FreeObjectInstance(FObjectInstance);
}

void TWinControl::BeforeDestruction() {
  if (FDestroyStarted) return;
  FDestroyStarted = true;
  TComponent::BeforeDestruction();
  if (gCaptureControl == this) SetCaptureControl(nullptr);
  ControlDestroying(this);
  // The window goes first, so that WM_DESTROY reaches WindowProc (and the
  // components hooked into it) while everything is whole.
  DestroyHandle();
  DestroyOwnedComponents();
  // Children owned by others go with their parent.
  while (!FControls.empty() || !FWinControls.empty()) {
    TControl* c = !FWinControls.empty() ? static_cast<TControl*>(FWinControls.back()) : FControls.back();
    c->Free();
  }
  if (Parent()) Parent()->RemoveControl(this);
}

TControl* TWinControl::Controls(Integer Index) const {
  size_t i = static_cast<size_t>(Index);
  if (Index < 0 || i >= FControls.size() + FWinControls.size())
    throw EListError(Format(u"List index out of bounds (%d)", {Int64(Index)}));
  return i < FControls.size() ? FControls[i] : FWinControls[i - FControls.size()];
}

void TWinControl::InsertControl(TControl* AControl) {
  if (!AControl || AControl->FParent == this) return;
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    if (w->ContainsControl(this)) throw EInvalidOperation(u"A control cannot be a parent of its parent");
    FWinControls.push_back(w);
    FTabList.push_back(w);
  } else {
    FControls.push_back(AControl);
  }
  AControl->FParent = this;
  if (!AControl->HasState(csReading)) {
    AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  }
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    if (FHandle) w->HandleNeeded();
  }
  if (AControl->FAlign != alNone) Realign();
  AControl->Invalidate();
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (!AControl || AControl->FParent != this) return;
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  AControl->Invalidate();
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    if (TCustomForm* f = GetParentForm(this)) {
      if (f->FActiveControl && (f->FActiveControl == w || w->ContainsControl(f->FActiveControl)))
        f->FActiveControl = nullptr;
    }
    w->DestroyHandle();
    std::erase(FWinControls, w);
    std::erase(FTabList, w);
  } else {
    std::erase(FControls, AControl);
  }
  AControl->FParent = nullptr;
  if (AControl->FAlign != alNone) Realign();
}

bool TWinControl::ContainsControl(const TControl* Control) const {
  for (const TControl* c = Control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) const {
  auto hit = [&](TControl* c) {
    return c->Visible() && (AllowDisabled || c->Enabled()) && PtInRect(c->BoundsRect(), Pos) &&
           c->Perform(CM_HITTEST, 0, PointToLParam(Point(Pos.X - c->Left(), Pos.Y - c->Top()))) != 0;
  };
  if (AllowWinControls) {
    // Top-most windows (popups) lie above the others.
    for (bool topMost : {true, false})
      for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
        if (((*it)->FHandle && IsTopMostWindow((*it)->FHandle)) == topMost && hit(*it)) return *it;
  }
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hit(*it)) return *it;
  return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
  for (Integer i = 0; i < ControlCount(); ++i) {
    Controls(i)->Perform(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0 && --FAlignLevel == 0 && (FControlState & csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() {
  TRect r = ClientRect();
  AlignControls(nullptr, r);
}

void TWinControl::AdjustClientRect(TRect&) {}

void TWinControl::DoAlign(TAlign AAlign, TRect& R) {
  std::vector<TControl*> list;
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->FAlign == AAlign && (c->FVisible || c->HasState(csDesigning))) list.push_back(c);
  }
  auto key = [AAlign](TControl* c) {
    switch (AAlign) {
      case alTop: return c->FTop;
      case alBottom: return -(c->FTop + c->FHeight);
      case alLeft: return c->FLeft;
      case alRight: return -(c->FLeft + c->FWidth);
      default: return 0;
    }
  };
  std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) { return key(a) < key(b); });
  for (TControl* c : list) {
    switch (AAlign) {
      case alTop:
        c->SetBounds(R.Left, R.Top, R.Width(), c->FHeight);
        R.Top += c->FHeight;
        break;
      case alBottom:
        c->SetBounds(R.Left, R.Bottom - c->FHeight, R.Width(), c->FHeight);
        R.Bottom -= c->FHeight;
        break;
      case alLeft:
        c->SetBounds(R.Left, R.Top, c->FWidth, R.Height());
        R.Left += c->FWidth;
        break;
      case alRight:
        c->SetBounds(R.Right - c->FWidth, R.Top, c->FWidth, R.Height());
        R.Right -= c->FWidth;
        break;
      case alClient: c->SetBounds(R.Left, R.Top, R.Width(), R.Height()); break;
      default: break;
    }
  }
}

void TWinControl::AlignControls(TControl*, TRect& Rect) {
  if (FAlignLevel > 0 || HasState(csLoading) || (FControlState & csAligning)) {
    FControlState |= csAlignmentNeeded;
    return;
  }
  FControlState &= ~static_cast<unsigned>(csAlignmentNeeded);
  FControlState |= csAligning;
  try {
    AdjustClientRect(Rect);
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

void TWinControl::BoundsChanged(bool Moved, bool Resized) {
  if (FHandle) SetWindowBounds(FHandle, BoundsRect());
  if (Resized) Realign();
  TControl::BoundsChanged(Moved, Resized);
}

void TWinControl::SetParent(TWinControl* AParent) { TControl::SetParent(AParent); }

void TWinControl::Loaded() {
  TControl::Loaded();
  Realign();
}

void TWinControl::Notification(TComponent* AComponent, TOperation Operation) {
  TControl::Notification(AComponent, Operation);
}

void TWinControl::SetDoubleBuffered(bool v) {
  if (FDoubleBuffered == v) return;
  FDoubleBuffered = v;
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
  if (Parent()) Parent()->HandleNeeded();
  if (!FHandle) CreateHandle();
}

void TWinControl::CreateParams(TCreateWindowParams& Params) {
  Params.Proc = FObjectInstance;
  Params.Parent = Parent() ? Parent()->FHandle : 0;
  Params.Bounds = BoundsRect();
  Params.Visible = Visible();
  Params.Enabled = Enabled();
  Params.Text = GetText();
  Params.UserData = reinterpret_cast<LONG_PTR>(this);
}

void TWinControl::CreateWindowHandle(const TCreateWindowParams& Params) {
  FHandle = ::kyt::CreateWindowHandle(Params);
}

void TWinControl::CreateWnd() {
  if (!FObjectInstance) FObjectInstance = MakeObjectInstance([this](TMessage& m) { MainWndProc(m); });
  TCreateWindowParams p;
  CreateParams(p);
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
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) c->DestroyHandle();
  DestroyWnd();
  FControlState &= ~static_cast<unsigned>(csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
  if (FHandle) Perform(CM_RECREATEWND, 0, 0);
}

void TWinControl::MainWndProc(TMessage& Message) {
  try {
    Perform(Message);
  } catch (...) {
    Application->HandleException(this);
  }
  if (Message.Msg == WM_NCDESTROY) FHandle = 0;
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (FHandle) Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
  TControl* target = nullptr;
  TPoint p = PointFromLParam(Message.LParam);
  if (gCaptureControl) {
    if (gCaptureControl->FParent == this && !dynamic_cast<TWinControl*>(gCaptureControl)) target = gCaptureControl;
    else if (gCaptureControl == this) return false;
  }
  if (!target && (!gCaptureControl || gCaptureControl == this)) target = ControlAtPos(p, false);
  if (!target) return false;
  TMessage m = Message;
  m.LParam = PointToLParam(Point(p.X - target->FLeft, p.Y - target->FTop));
  target->Perform(m);
  Message.Result = m.Result;
  return true;
}

void TWinControl::WndProc(TMessage& Message) {
  UINT m = Message.Msg;
  if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && m != WM_MOUSEWHEEL) {
    if (IsControlMouseMsg(Message)) return;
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
      Message.Result = 1;
      return;
    case WM_PRINTCLIENT:
      if (Message.WParam && (Message.LParam & PRF_CLIENT)) {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        FControlState |= csPrintClient;
        if (Message.LParam & PRF_ERASEBKGND) EraseBackground(dc);
        PaintWindow(dc);
        PaintControls(dc, nullptr);
        FControlState &= ~static_cast<unsigned>(csPrintClient);
      }
      return;
    case WM_SETFOCUS:
      if (TCustomForm* f = GetParentForm(this)) {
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
        DestroyHandle();
        HandleNeeded();
        FControlState &= ~static_cast<unsigned>(csRecreating);
      }
      return;
    case CM_VISIBLECHANGED:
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

void TWinControl::SetTabStop(bool v) {
  if (FTabStop == v) return;
  FTabStop = v;
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

Integer TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  auto& l = Parent()->FTabList;
  auto it = std::find(l.begin(), l.end(), this);
  return it == l.end() ? -1 : static_cast<Integer>(it - l.begin());
}

void TWinControl::SetTabOrder(Integer v) {
  if (!Parent()) return;
  auto& l = Parent()->FTabList;
  auto it = std::find(l.begin(), l.end(), this);
  if (it == l.end()) return;
  l.erase(it);
  if (v < 0) v = 0;
  if (v > static_cast<Integer>(l.size())) v = static_cast<Integer>(l.size());
  l.insert(l.begin() + v, this);
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
  // Depth-first list of windowed descendants in tab order.
  std::vector<TWinControl*> all;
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
    if (all[static_cast<size_t>(i)] == CurControl) start = i;
  for (Integer step = 1; step <= n; ++step) {
    Integer i = start < 0 ? (GoForward ? step - 1 : n - step) : ((start + (GoForward ? step : -step)) % n + n) % n;
    TWinControl* c = all[static_cast<size_t>(i)];
    if (c == CurControl) continue;
    if (CheckTabStop && !c->FTabStop) continue;
    if (CheckParent && c->Parent() != this) continue;
    if (c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, false)) c->SetFocus();
}

bool TWinControl::DoKeyDown(TMessage& Message) {
  TCustomForm* f = GetParentForm(this);
  if (f && f != this && f->KeyPreview() && static_cast<TWinControl*>(f)->DoKeyDown(Message)) return true;
  Word key = static_cast<Word>(Message.WParam);
  TShiftState shift = KeyboardShiftState();
  KeyDown(key, shift);
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  TCustomForm* f = GetParentForm(this);
  if (f && f != this && f->KeyPreview() && static_cast<TWinControl*>(f)->DoKeyUp(Message)) return true;
  Word key = static_cast<Word>(Message.WParam);
  KeyUp(key, KeyboardShiftState());
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  TCustomForm* f = GetParentForm(this);
  if (f && f != this && f->KeyPreview() && static_cast<TWinControl*>(f)->DoKeyPress(Message)) return true;
  char16_t ch = static_cast<char16_t>(Message.WParam);
  KeyPress(ch);
  Message.WParam = ch;
  return ch == 0;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (FOnKeyDown) FOnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (FOnKeyUp) FOnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char16_t& Key) {
  if (FOnKeyPress) FOnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
  if (FOnEnter) FOnEnter(this);
}

void TWinControl::DoExit() {
  if (FOnExit) FOnExit(this);
}

// [SECTION] TWinControl: painting

void TWinControl::PaintHandler(TMessage& Message) {
  if (Message.WParam) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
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
      EndPaint(FHandle, ps);
      throw;
    }
  }
  EndPaint(FHandle, ps);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  auto it = FControls.begin();
  if (First) it = std::find(FControls.begin(), FControls.end(), First);
  for (; it != FControls.end(); ++it) {
    TControl* c = *it;
    if (!c->Visible() && !c->HasState(csDesigning)) continue;
    TRect r = c->BoundsRect();
    if (!RectVisible(DC, &r)) continue;
    Integer saved = SaveDC(DC);
    OffsetViewportOrgEx(DC, c->Left(), c->Top(), nullptr);
    IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
  }
}

void TWinControl::EraseBackground(HDC DC) {
  TRect r = ClientRect();
  FillSolid(DC, r, Color());
}

void TWinControl::PaintTo(HDC DC, Integer X, Integer Y) {
  Integer saved = SaveDC(DC);
  OffsetViewportOrgEx(DC, X, Y, nullptr);
  IntersectClipRect(DC, 0, 0, Width(), Height());
  Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT | PRF_ERASEBKGND);
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls))
    if (c->Visible()) c->PaintTo(DC, c->Left(), c->Top());
  RestoreDC(DC, saved);
}

// [SECTION] TGraphicControl, TCustomControl

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) { FCanvas = CreateControlCanvas(); }

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    if (Message.WParam && FCanvas) {
      CanvasBeginPaint(FCanvas.get(), reinterpret_cast<HDC>(Message.WParam), Font());
      try {
        Paint();
      } catch (...) {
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

void TCustomControl::PaintWindow(HDC DC) {
  if (!FCanvas) return;
  CanvasBeginPaint(FCanvas.get(), DC, Font());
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
bool gFocusReturning = false;
}  // namespace

bool FocusIsReturning() { return gFocusReturning; }
TFocusReturn::TFocusReturn(bool aReturning) : FWas(gFocusReturning) { gFocusReturning = FWas || aReturning; }
TFocusReturn::~TFocusReturn() { gFocusReturning = FWas; }

}  // namespace kyt
