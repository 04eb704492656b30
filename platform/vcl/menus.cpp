// [SECTION] TMenuActionLink
// [SECTION] TMenuItem
// [SECTION] TPopupMenu
// [SECTION] TMenuWindow: layout and painting
// [SECTION] TMenuWindow: mouse and keys
// [SECTION] Registration
#include "platform/vcl/menus.h"

#include <algorithm>
#include <memory>

#include "platform/gdi/dc.h"
#include "platform/gdi/drawtext.h"
#include "platform/gdi/edges.h"
#include "platform/vcl/imglist.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/published.h"

namespace kyt {

// [SECTION] TMenuActionLink

TMenuActionLink::TMenuActionLink(TMenuItem* AClient) : TActionLink(AClient), FItem(AClient) {}

// A property is linked while the item still shows the action's value.
bool TMenuActionLink::IsCaptionLinked() const {
  return TActionLink::IsCaptionLinked() && FItem->Caption() == CustomAction()->Caption();
}
bool TMenuActionLink::IsCheckedLinked() const {
  return TActionLink::IsCheckedLinked() && FItem->Checked() == CustomAction()->Checked();
}
bool TMenuActionLink::IsEnabledLinked() const {
  return TActionLink::IsEnabledLinked() && FItem->Enabled() == CustomAction()->Enabled();
}
bool TMenuActionLink::IsGroupIndexLinked() const {
  return TActionLink::IsGroupIndexLinked() && FItem->GroupIndex() == CustomAction()->GroupIndex();
}
bool TMenuActionLink::IsHintLinked() const {
  return TActionLink::IsHintLinked() && FItem->Hint() == CustomAction()->Hint();
}
bool TMenuActionLink::IsImageIndexLinked() const {
  return TActionLink::IsImageIndexLinked() && FItem->ImageIndex() == CustomAction()->ImageIndex();
}
bool TMenuActionLink::IsShortCutLinked() const {
  return TActionLink::IsShortCutLinked() && FItem->ShortCut() == CustomAction()->ShortCut();
}
bool TMenuActionLink::IsVisibleLinked() const {
  return TActionLink::IsVisibleLinked() && FItem->Visible() == CustomAction()->Visible();
}
void TMenuActionLink::SetCaption(const TKytString& Value) {
  if (IsCaptionLinked()) FItem->SetCaption(Value);
}
void TMenuActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FItem->SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FItem->SetEnabled(Value);
}
void TMenuActionLink::SetGroupIndex(Integer Value) {
  if (IsGroupIndexLinked()) FItem->SetGroupIndex(static_cast<Byte>(Value));
}
void TMenuActionLink::SetHint(const TKytString& Value) {
  if (IsHintLinked()) FItem->SetHint(Value);
}
void TMenuActionLink::SetImageIndex(Integer Value) {
  if (IsImageIndexLinked()) FItem->SetImageIndex(Value);
}
void TMenuActionLink::SetShortCut(TShortCut Value) {
  if (IsShortCutLinked()) FItem->SetShortCut(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FItem->SetVisible(Value);
}
void TMenuActionLink::SetAutoCheck(bool Value) {
  if (CustomAction() && FItem->AutoCheck() == CustomAction()->AutoCheck()) FItem->SetAutoCheck(Value);
}

// [SECTION] TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

void TMenuItem::SetAction(TBasicAction* Value) {
  if (!Value) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink = std::make_unique<TMenuActionLink>(this);
  FActionLink->SetAction(Value);
  ActionChange(Value, HasState(csLoading));
}

void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || FCaption.empty()) FCaption = a->Caption();
  if (!CheckDefaults || !FChecked) FChecked = a->Checked();
  if (!CheckDefaults || FEnabled) FEnabled = a->Enabled();
  if (!CheckDefaults || FHint.empty()) FHint = a->Hint();
  if (!CheckDefaults || FImageIndex < 0) FImageIndex = a->ImageIndex();
  if (!CheckDefaults || FShortCut == scNone) FShortCut = a->ShortCut();
  if (!CheckDefaults || FVisible) FVisible = a->Visible();
  if (!CheckDefaults || !FAutoCheck) FAutoCheck = a->AutoCheck();
  if (!CheckDefaults || FGroupIndex == 0) FGroupIndex = static_cast<Byte>(a->GroupIndex());
}

bool TMenuItem::IsShortCut(TShortCut ShortCut) {
  if (ShortCut == scNone || !FVisible || !FEnabled) return false;
  if (FActionLink) FActionLink->Update();
  if (FShortCut == ShortCut && FParent && FEnabled) {
    Click();
    return true;
  }
  for (TMenuItem* c : std::vector<TMenuItem*>(FItems))
    if (c->IsShortCut(ShortCut)) return true;
  return false;
}

void TMenuItem::BeforeDestruction() {
  // An open menu never shows a freed item.
  if (TPopupMenu* menu = GetParentMenu()) menu->CloseMenu();
  TComponent::BeforeDestruction();
  for (TMenuItem* c : FItems) c->FParent = nullptr;
  FItems.clear();
  if (FParent) FParent->Remove(this);
}

void TMenuItem::SetChecked(bool v) {
  FChecked = v;
  if (v && FRadioItem && FParent)
    for (TMenuItem* c : FParent->FItems)
      if (c != this && c->FRadioItem && c->FGroupIndex == FGroupIndex) c->FChecked = false;
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(Integer Index, TMenuItem* Item) {
  if (!Item || Item == this) return;
  for (TMenuItem* p = this; p; p = p->FParent)
    if (p == Item) throw EInvalidOperation(u"A menu item cannot hold one of its parents");
  if (Item->FParent) Item->FParent->Remove(Item);
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
  if (!Item || Item->FParent != this) return;
  std::erase(FItems, Item);
  Item->FParent = nullptr;
}

Integer TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

TPopupMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* i = this;
  while (i->FParent) i = i->FParent;
  return i->FMenu;
}

void TMenuItem::Click() {
  // An action checks itself (and the item through the link).
  if (FAutoCheck && !Action()) SetChecked(FRadioItem ? true : !FChecked);
  if (FOnClick) FOnClick(this);
  else if (FActionLink) FActionLink->Execute(this);
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  if (auto* item = dynamic_cast<TMenuItem*>(Value)) item->Add(this);
  else if (auto* menu = dynamic_cast<TPopupMenu*>(Value)) menu->Items()->Add(this);
}

// [SECTION] TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {
  FItems = TComponent::Create<TMenuItem>(this);
  FItems->FMenu = this;
}

void TPopupMenu::SetImages(TCustomImageList* aValue) {
  if (aValue && !FImageChangeLink) {
    FImageChangeLink = std::make_unique<TChangeLink>();
    FImageChangeLink->OnChange = [this](TObject*) {
      if (FWindow) FWindow->Invalidate();
    };
  }
  AttachImageList(this, FImages, aValue, FImageChangeLink.get());
}

bool TPopupMenu::IsShortCut(Word Key, TShiftState Shift) {
  return FItems && FItems->IsShortCut(ShortCut(Key, Shift));
}

void TPopupMenu::BeforeDestruction() {
  SetImages(nullptr);
  CloseMenu();
  if (FItems) FItems->FMenu = nullptr;
  TComponent::BeforeDestruction();
  // The windows and the root item go while the menu is whole.
  DestroyOwnedComponents();
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FItems) FItems = nullptr;
  if (AComponent == FWindow) FWindow = nullptr;
  if (AComponent == FPopupComponent) FPopupComponent = nullptr;
  if (AComponent == FImages) FImages = nullptr;
}

void TPopupMenu::SetPopupComponent(TComponent* v) {
  if (FPopupComponent == v) return;
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = v;
  if (v) v->FreeNotification(this);
}

void TPopupMenu::Popup(Integer X, Integer Y) {
  if (FOnPopup) FOnPopup(this);
  TCustomForm* form = nullptr;
  if (auto* c = dynamic_cast<TControl*>(FPopupComponent)) form = GetParentForm(c);
  if (!form) form = Screen->ActiveForm();
  if (!form) form = Application->MainForm();
  if (!form || !FItems) return;
  // A menu without a visible item does not open.
  bool any = false;
  for (Integer i = 0; i < FItems->Count(); ++i) any = any || FItems->Items(i)->Visible();
  if (!any) return;
  if (!FWindow) FWindow = TComponent::Create<TMenuWindow>(this, this);
  FWindow->ShowItems(FItems, form, form->ScreenToClient(Point(X, Y)), nullptr);
}

void TPopupMenu::CloseMenu() {
  if (FWindow) FWindow->ClosePopup();
}

bool TPopupMenu::IsOpen() const { return FWindow && FWindow->IsOpen(); }

// [SECTION] TMenuWindow: layout and painting

namespace {
constexpr Integer kBorder = 1;       // frame
constexpr Integer kPadding = 2;      // inside the frame, above and below the items
constexpr Integer kGutter = 22;      // check marks and images
constexpr Integer kTextGap = 6;      // gutter to caption
constexpr Integer kShortCutGap = 20; // caption column to shortcut column
constexpr Integer kArrowWidth = 16;  // sub-menu arrow
constexpr Integer kLineHeight = 7;   // separators

COLORREF RGBOf(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }

// The font of the default item: the menu's font in bold.
struct TBoldFont {
  TFont Font;
  explicit TBoldFont(TControl* Menu) {
    if (Menu->Font()) Font.Assign(*Menu->Font());
    TFontStyles style = Font.Style();
    style.Include(fsBold);
    Font.SetStyle(style);
  }
};

// A 7 x 7 check mark with its top-left corner at (x, y).
void DrawCheck(HDC dc, Integer x, Integer y, TColor c) {
  static constexpr Integer kTops[] = {2, 3, 4, 3, 2, 1, 0};
  for (Integer i = 0; i < 7; ++i) FillSolid(dc, Rect(x + i, y + kTops[i], x + i + 1, y + kTops[i] + 3), c);
}

// A 6 x 6 dot.
void DrawDot(HDC dc, Integer x, Integer y, TColor c) {
  static constexpr Integer kInsets[] = {2, 1, 0, 0, 1, 2};
  for (Integer i = 0; i < 6; ++i) FillSolid(dc, Rect(x + kInsets[i], y + i, x + 6 - kInsets[i], y + i + 1), c);
}

// A right-pointing arrow, 4 wide and 7 high.
void DrawArrow(HDC dc, Integer x, Integer y, TColor c) {
  for (Integer i = 0; i < 4; ++i) FillSolid(dc, Rect(x + i, y + i, x + i + 1, y + 7 - i), c);
}
}  // namespace

TMenuWindow::TMenuWindow(TComponent* AOwner, TPopupMenu* Menu) : TPopupWindow(AOwner), FMenu(Menu) {}

TMenuWindow* TMenuWindow::SubMenu() const { return FSub && FSub->IsOpen() ? FSub : nullptr; }

void TMenuWindow::Measure(TSize& Size) {
  FLayout.clear();
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ControlFontHandle(this));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  Integer itemHeight = std::max(tm.tmHeight + 6, 18);
  Integer textW = 0, shortW = 0, top = kBorder + kPadding;
  for (Integer i = 0; i < FItem->Count(); ++i) {
    TMenuItem* it = FItem->Items(i);
    Integer h = !it->Visible() ? 0 : it->IsLine() ? kLineHeight : itemHeight;
    FLayout.push_back({top, h});
    top += h;
    if (!it->Visible() || it->IsLine()) continue;
    TRect r;
    const TKytString& cap = it->Caption();
    std::unique_ptr<TBoldFont> bold;
    if (it->Default()) {
      bold = std::make_unique<TBoldFont>(this);
      SelectObject(dc, bold->Font.Handle());
    }
    DrawTextW(dc, cap.data(), static_cast<Integer>(cap.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, ControlFontHandle(this));
    textW = std::max(textW, r.Width());
    TKytString sc = ShortCutToText(it->ShortCut());
    if (!sc.empty()) {
      TSize sz;
      GetTextExtentPoint32W(dc, sc.data(), static_cast<Integer>(sc.size()), &sz);
      shortW = std::max(shortW, sz.cx + kShortCutGap);
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  FTextWidth = textW;
  Size.cx = 2 * kBorder + kGutter + kTextGap + textW + shortW + kArrowWidth;
  Size.cy = top + kPadding + kBorder;
}

TRect TMenuWindow::ItemRect(Integer Index) {
  if (Index < 0 || Index >= static_cast<Integer>(FLayout.size())) return TRect();
  const TLayout& l = FLayout[static_cast<size_t>(Index)];
  return Rect(kBorder + 1, l.Top, Width() - kBorder - 1, l.Top + l.Height);
}

void TMenuWindow::ShowItems(TMenuItem* Item, TCustomForm* Form, const TPoint& Pos, TMenuWindow* ParentWindow) {
  FItem = Item;
  FSelected = -1;
  TSize size;
  Measure(size);
  TRect r = Bounds(Pos.X, Pos.Y, size.cx, size.cy);
  // A sub-menu that does not fit at the right of its menu opens at its left.
  if (ParentWindow && r.Right > Form->ClientWidth())
    r = Bounds(ParentWindow->Left() - size.cx + 3, Pos.Y, size.cx, size.cy);
  // A menu that does not fit below the point opens above it.
  if (!ParentWindow && r.Bottom > Form->ClientHeight() && Pos.Y - size.cy >= 0)
    r = Bounds(Pos.X, Pos.Y - size.cy, size.cx, size.cy);
  Popup(Form, r, ParentWindow);
}

bool TMenuWindow::Selectable(Integer Index) const {
  if (!FItem || Index < 0 || Index >= FItem->Count()) return false;
  TMenuItem* it = FItem->Items(Index);
  return it->Visible() && !it->IsLine();
}

void TMenuWindow::Select(Integer Index) {
  if (!Selectable(Index)) Index = -1;
  if (Index == FSelected) return;
  FSelected = Index;
  Invalidate();
}

void TMenuWindow::Paint() {
  HDC dc = CanvasHandle(Canvas());
  if (!dc || !FItem) return;
  TRect all = ClientRect();
  FillSolid(dc, all, clBtnShadow);
  InflateRect(all, -kBorder, -kBorder);
  FillSolid(dc, all, clMenu);
  HGDIOBJ oldFont = SelectObject(dc, ControlFontHandle(this));
  SetBkMode(dc, TRANSPARENT);
  TCustomImageList* images = FMenu ? FMenu->Images() : nullptr;
  for (Integer i = 0; i < FItem->Count() && i < static_cast<Integer>(FLayout.size()); ++i) {
    TMenuItem* it = FItem->Items(i);
    if (!it->Visible()) continue;
    TRect r = ItemRect(i);
    if (it->IsLine()) {
      Integer y = r.Top + kLineHeight / 2 - 1;
      FillSolid(dc, Rect(r.Left + 1, y, r.Right - 1, y + 1), clBtnShadow);
      FillSolid(dc, Rect(r.Left + 1, y + 1, r.Right - 1, y + 2), clBtnHighlight);
      continue;
    }
    bool selected = i == FSelected;
    bool enabled = it->Enabled();
    if (selected) FillSolid(dc, r, clHighlight);
    TColor text = selected ? (enabled ? clHighlightText : clGrayText) : (enabled ? clMenuText : clGrayText);
    // The gutter: the image, framed when checked, or the check or radio mark.
    Integer gx = r.Left + (kGutter - 16) / 2, gy = r.Top + (r.Height() - 16) / 2;
    if (images && it->ImageIndex() >= 0 && it->ImageIndex() < images->Count()) {
      if (it->Checked()) {
        TRect f = Rect(gx - 1, gy - 1, gx + 17, gy + 17);
        DrawEdge(dc, &f, BDR_SUNKENOUTER, BF_RECT);
      }
      images->Draw(Canvas(), gx, gy, it->ImageIndex(), enabled);
    } else if (it->Checked()) {
      if (it->RadioItem()) DrawDot(dc, gx + 5, gy + 5, text);
      else DrawCheck(dc, gx + 4, gy + 4, text);
    }
    TRect tr = Rect(r.Left + kGutter + kTextGap - 1, r.Top, r.Right - kArrowWidth, r.Bottom);
    TKytString cap = it->Caption();
    TKytString sc = ShortCutToText(it->ShortCut());
    auto drawTexts = [&](Integer dx, TColor c) {
      // The image list may have changed the background mode.
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGBOf(c));
      TRect a = tr;
      OffsetRect(a, dx, dx);
      DrawTextW(dc, cap.data(), static_cast<Integer>(cap.size()), &a, DT_SINGLELINE | DT_VCENTER);
      if (!sc.empty()) DrawTextW(dc, sc.data(), static_cast<Integer>(sc.size()), &a, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    };
    // Disabled items are embossed unless selected; the default item is bold.
    std::unique_ptr<TBoldFont> bold;
    if (it->Default()) {
      bold = std::make_unique<TBoldFont>(this);
      SelectObject(dc, bold->Font.Handle());
    }
    if (!enabled && !selected) drawTexts(1, clBtnHighlight);
    drawTexts(0, text);
    SelectObject(dc, ControlFontHandle(this));
    if (it->Count() > 0) DrawArrow(dc, r.Right - 10, r.Top + (r.Height() - 7) / 2, text);
  }
  SelectObject(dc, oldFont);
}

// [SECTION] TMenuWindow: mouse and keys

Integer TMenuWindow::ItemAt(const TPoint& Pt) {
  if (!PtInRect(ClientRect(), Pt)) return -1;
  for (Integer i = 0; i < static_cast<Integer>(FLayout.size()); ++i)
    if (PtInRect(ItemRect(i), Pt)) return i;
  return -1;
}

void TMenuWindow::OpenSubMenu(bool SelectFirst) {
  if (!Selectable(FSelected)) return;
  TMenuItem* it = FItem->Items(FSelected);
  bool any = false;
  for (Integer i = 0; i < it->Count(); ++i) any = any || it->Items(i)->Visible();
  if (!any || !it->Enabled()) return;
  if (SubMenu() && FSub->Item() == it) {
    if (SelectFirst && FSub->Selected() < 0) FSub->MoveSelection(1);
    return;
  }
  if (!FSub) FSub = TComponent::Create<TMenuWindow>(FMenu ? static_cast<TComponent*>(FMenu) : Owner(), FMenu);
  TRect r = ItemRect(FSelected);
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  FSub->ShowItems(it, form, Point(Left() + Width() - 3, Top() + r.Top - kBorder - kPadding), this);
  if (SelectFirst) FSub->MoveSelection(1);
}

void TMenuWindow::MoveSelection(Integer Step) {
  Integer n = FItem ? FItem->Count() : 0;
  if (n == 0) return;
  Integer i = FSelected;
  for (Integer k = 0; k < n; ++k) {
    i = i < 0 ? (Step > 0 ? 0 : n - 1) : ((i + Step) % n + n) % n;
    if (Selectable(i)) {
      Select(i);
      return;
    }
  }
}

void TMenuWindow::Choose(Integer Index) {
  if (!Selectable(Index)) return;
  Select(Index);
  TMenuItem* it = FItem->Items(Index);
  if (!it->Enabled()) return;
  if (it->Count() > 0) {
    OpenSubMenu(true);
    return;
  }
  // The menu goes away before the item acts.
  CloseAllPopups();
  RedrawInvalidWindows();
  it->Click();
}

void TMenuWindow::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TPopupWindow::MouseMove(Shift, X, Y);
  Integer i = ItemAt(Point(X, Y));
  if (i < 0) {
    // Outside, the selection stays on the item whose sub-menu is open.
    if (!SubMenu()) Select(-1);
    return;
  }
  Select(i);
  if (Selectable(i) && FItem->Items(i)->Count() > 0) OpenSubMenu(false);
  else if (FSub) FSub->ClosePopup();
}

void TMenuWindow::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TPopupWindow::MouseUp(Button, Shift, X, Y);
  Integer i = ItemAt(Point(X, Y));
  if (i >= 0) Choose(i);
}

bool TMenuWindow::PopupKey(Word Key, TShiftState) {
  switch (Key) {
    case VK_UP: MoveSelection(-1); break;
    case VK_DOWN: MoveSelection(1); break;
    case VK_HOME:
      Select(-1);
      MoveSelection(1);
      break;
    case VK_END:
      Select(-1);
      MoveSelection(-1);
      break;
    case VK_RIGHT: OpenSubMenu(true); break;
    case VK_LEFT:
      if (ParentPopup()) ClosePopup();
      break;
    case VK_RETURN:
    case VK_SPACE: Choose(FSelected); break;
    case VK_ESCAPE: ClosePopup(); break;
    case VK_MENU:
    case VK_F10: CloseAllPopups(); break;
    default: break;
  }
  // An open menu keeps every key.
  return true;
}

bool TMenuWindow::PopupChar(char16_t Ch) {
  if (!FItem || Ch < u' ') return true;
  for (Integer i = 0; i < FItem->Count(); ++i)
    if (Selectable(i) && IsAccel(Ch, FItem->Items(i)->Caption())) {
      Choose(i);
      break;
    }
  return true;
}

void TMenuWindow::Notification(TComponent* AComponent, TOperation Operation) {
  TPopupWindow::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FSub) FSub = nullptr;
}

void TMenuWindow::PopupClosed() {
  FSelected = -1;
  if (TMenuWindow* parent = dynamic_cast<TMenuWindow*>(ParentPopup())) parent->Invalidate();
}

// [SECTION] Registration

KYT_DEFINE_CLASS(TMenuItem)
void TMenuItem::DefinePublished(TClassBuilder<TMenuItem>& B) {
  using C = TMenuItem;
  B.Prop(u"Caption", &C::Caption, &C::SetCaption)
      .Prop(u"Checked", &C::Checked, &C::SetChecked)
      .Prop(u"Enabled", &C::Enabled, &C::SetEnabled)
      .Prop(u"Visible", &C::Visible, &C::SetVisible)
      .Prop(u"Default", &C::Default, &C::SetDefault)
      .Prop(u"RadioItem", &C::RadioItem, &C::SetRadioItem)
      .Prop(u"GroupIndex", &C::GroupIndex, &C::SetGroupIndex)
      .Prop(u"AutoCheck", &C::AutoCheck, &C::SetAutoCheck)
      .Prop(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex)
      .Prop(u"ShortCut", &C::ShortCut, &C::SetShortCut)
      .Prop(u"Hint", &C::Hint, &C::SetHint)
      .Prop(u"Action", &C::Action, &C::SetAction)
      .Prop(u"OnClick", &C::OnClick, &C::SetOnClick);
}

KYT_DEFINE_CLASS(TPopupMenu)
void TPopupMenu::DefinePublished(TClassBuilder<TPopupMenu>& B) {
  using C = TPopupMenu;
  B.Prop(u"AutoPopup", &C::AutoPopup, &C::SetAutoPopup)
      .Prop(u"Images", &C::Images, &C::SetImages)
      .Prop(u"OnPopup", &C::OnPopup, &C::SetOnPopup);
}

KYT_DEFINE_CLASS(TMenuWindow)
void TMenuWindow::DefinePublished(TClassBuilder<TMenuWindow>&) {}

}  // namespace kyt
