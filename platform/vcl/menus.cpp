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

TMenuActionLink::TMenuActionLink(TMenuItem* aClient) : TActionLink(aClient), FItem(aClient) {}

// A property is linked while the item still shows the action's value.
bool TMenuActionLink::IsCaptionLinked() const {
  // The base test runs first, so CustomAction() is dereferenced only after that test has passed.
  // The other linked tests keep the same order.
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
void TMenuActionLink::SetCaption(const TKytString& aValue) {
  // The test compares the item with the action's current value, so the action must still hold its
  // old caption when this runs. With the action going from "Open" to "Load", an item showing
  // "Open" follows, while one renamed "Open file" keeps its own text. The setters below work the
  // same way.
  if (IsCaptionLinked()) FItem->SetCaption(aValue);
}
void TMenuActionLink::SetChecked(bool aValue) {
  if (IsCheckedLinked()) FItem->SetChecked(aValue);
}
void TMenuActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FItem->SetEnabled(Value);
}
void TMenuActionLink::SetGroupIndex(Integer aValue) {
  // The item keeps its group in a Byte, so only 0 to 255 arrive unchanged; 257 would be stored as
  // 1.
  if (IsGroupIndexLinked()) FItem->SetGroupIndex(static_cast<Byte>(aValue));
}
void TMenuActionLink::SetHint(const TKytString& aValue) {
  if (IsHintLinked()) FItem->SetHint(aValue);
}
void TMenuActionLink::SetImageIndex(Integer aValue) {
  if (IsImageIndexLinked()) FItem->SetImageIndex(aValue);
}
void TMenuActionLink::SetShortCut(TShortCut aValue) {
  if (IsShortCutLinked()) FItem->SetShortCut(aValue);
}
void TMenuActionLink::SetVisible(bool aValue) {
  if (IsVisibleLinked()) FItem->SetVisible(aValue);
}
void TMenuActionLink::SetAutoCheck(bool aValue) {
  // There is no separate linked test for AutoCheck here, so the null check and the comparison are
  // made in place.
  if (CustomAction() && FItem->AutoCheck() == CustomAction()->AutoCheck()) FItem->SetAutoCheck(aValue);
}

// [SECTION] TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

void TMenuItem::SetAction(TBasicAction* aValue) {
  // Dropping the link stops later updates, but the values already copied from the action stay in
  // the item.
  if (!aValue) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink = std::make_unique<TMenuActionLink>(this);
  FActionLink->SetAction(aValue);
  // While a form loads, the action fills only properties still at their defaults, so stored values
  // win whether they are read before or after Action.
  ActionChange(aValue, HasState(csLoading));
}

void TMenuItem::ActionChange(TObject* aSender, bool aCheckDefaults) {
  // An action that is not a TCustomAction has none of these properties to give, so the item stays
  // as it is.
  auto* a = dynamic_cast<TCustomAction*>(aSender);
  if (!a) return;
  // Each line tests for the default its field starts with. While loading, a stored caption "Save
  // now" survives an action captioned "Save", and a stored Enabled = False survives an enabled
  // action; an empty caption or an image index of -1 is filled in.
  if (!aCheckDefaults || FCaption.empty()) FCaption = a->Caption();
  if (!aCheckDefaults || !FChecked) FChecked = a->Checked();
  if (!aCheckDefaults || FEnabled) FEnabled = a->Enabled();
  if (!aCheckDefaults || FHint.empty()) FHint = a->Hint();
  if (!aCheckDefaults || FImageIndex < 0) FImageIndex = a->ImageIndex();
  if (!aCheckDefaults || FShortCut == scNone) FShortCut = a->ShortCut();
  if (!aCheckDefaults || FVisible) FVisible = a->Visible();
  if (!aCheckDefaults || !FAutoCheck) FAutoCheck = a->AutoCheck();
  if (!aCheckDefaults || FGroupIndex == 0) FGroupIndex = static_cast<Byte>(a->GroupIndex());
}

// Searches depth first and stops at the first item clicked. A hidden or disabled item also shuts
// off everything below it, as the search returns before reaching its sub-items.
bool TMenuItem::IsShortCut(TShortCut aShortCut) {
  if (aShortCut == scNone || !FVisible || !FEnabled) return false;
  // Updating may change the shortcut or the enabled state through the link, which is why FEnabled
  // is tested again below. FParent is required so that a menu's root item is never clicked itself.
  if (FActionLink) FActionLink->Update();
  if (FShortCut == aShortCut && FParent && FEnabled) {
    Click();
    return true;
  }
  // The loop walks a copy, because code run by an update or a click may add or remove sub-items
  // and so invalidate iterators into FItems.
  for (TMenuItem* c : std::vector<TMenuItem*>(FItems))
    if (c->IsShortCut(aShortCut)) return true;
  return false;
}

void TMenuItem::BeforeDestruction() {
  // An open menu never shows a freed item.
  if (TPopupMenu* menu = GetParentMenu()) menu->CloseMenu();
  TComponent::BeforeDestruction();
  // Sub-items are not owned, so they are detached and not freed. With FParent cleared, none of
  // them calls back into this item when its own turn comes.
  for (TMenuItem* c : FItems) c->FParent = nullptr;
  FItems.clear();
  if (FParent) FParent->Remove(this);
}

void TMenuItem::SetChecked(bool aValue) {
  FChecked = aValue;
  // The siblings' fields are written directly, so the loop does not call itself again. Unchecking
  // a radio item touches no other item and can leave its group with none checked.
  if (aValue && FRadioItem && FParent)
    for (TMenuItem* c : FParent->FItems)
      if (c != this && c->FRadioItem && c->FGroupIndex == FGroupIndex) c->FChecked = false;
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(Integer aIndex, TMenuItem* Item) {
  if (!Item || Item == this) return;
  // Walks from this item up to the root and throws before anything is changed. Keeping the tree
  // free of cycles is what lets GetParentMenu's upward loop end.
  for (TMenuItem* p = this; p; p = p->FParent)
    if (p == Item) throw EInvalidOperation(u"A menu item cannot hold one of its parents");
  // An item has one parent at a time, so it leaves the old one first. When that is this same item,
  // aIndex counts positions after the removal: moving A in A, B, C to index 2 gives B, C, A.
  if (Item->FParent) Item->FParent->Remove(Item);
  // The clamp also covers Add of an item already in this list: Count() was 3 when Add passed it,
  // the removal leaves 2, and the index becomes 2.
  aIndex = std::clamp(aIndex, 0, Count());
  FItems.insert(FItems.begin() + aIndex, Item);
  Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* aItem) {
  // An item that belongs to another parent is left alone, so a mistaken call cannot detach it from
  // there.
  if (!aItem || aItem->FParent != this) return;
  std::erase(FItems, aItem);
  aItem->FParent = nullptr;
}

Integer TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

// Only the root item of a popup menu has FMenu set, so the walk goes to the top first. An item in
// a tree without a menu gives nullptr.
TPopupMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* i = this;
  while (i->FParent) i = i->FParent;
  return i->FMenu;
}

void TMenuItem::Click() {
  // An action checks itself (and the item through the link).
  if (FAutoCheck && !Action()) SetChecked(FRadioItem ? true : !FChecked);
  // An OnClick handler replaces the action's execution; the two never both run from one click.
  if (FOnClick) FOnClick(this);
  else if (FActionLink) FActionLink->Execute(this);
}

void TMenuItem::SetParentComponent(TComponent* aValue) {
  // Under another item this one becomes a sub-item, and directly under a menu it joins the root
  // item's list. A parent of another type is ignored.
  if (auto* item = dynamic_cast<TMenuItem*>(aValue)) item->Add(this);
  else if (auto* menu = dynamic_cast<TPopupMenu*>(aValue)) menu->Items()->Add(this);
}

// [SECTION] TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {
  // The root is a component owned by the menu, and its back pointer is what GetParentMenu finds
  // from each item below it.
  FItems = TComponent::Create<TMenuItem>(this);
  FItems->FMenu = this;
}

void TPopupMenu::SetImages(TCustomImageList* aValue) {
  // The link is made with the first list and kept for later ones, as AttachImageList needs it
  // whenever a list is attached. The handler reads FWindow when it runs, so it also works for a
  // window created later or already gone.
  if (aValue && !FImageChangeLink) {
    FImageChangeLink = std::make_unique<TChangeLink>();
    FImageChangeLink->OnChange = [this](TObject*) {
      if (FWindow) FWindow->Invalidate();
    };
  }
  AttachImageList(this, FImages, aValue, FImageChangeLink.get());
}

bool TPopupMenu::IsShortCut(Word aKey, TShiftState aShift) {
  return FItems && FItems->IsShortCut(ShortCut(aKey, aShift));
}

void TPopupMenu::BeforeDestruction() {
  // The list is detached while FImageChangeLink still exists, so no change of the list can reach a
  // menu that is going away.
  SetImages(nullptr);
  CloseMenu();
  // With the back pointer cleared, the root item's own BeforeDestruction finds no menu and does
  // not call CloseMenu on this one again.
  if (FItems) FItems->FMenu = nullptr;
  TComponent::BeforeDestruction();
  // The windows and the root item go while the menu is whole.
  DestroyOwnedComponents();
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Each of these components can be freed before the menu, whether owned or not, so every pointer
  // to it is dropped here. The tests are not exclusive, as one component may fill more than one
  // role.
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FItems) FItems = nullptr;
  if (AComponent == FWindow) FWindow = nullptr;
  if (AComponent == FPopupComponent) FPopupComponent = nullptr;
  if (AComponent == FImages) FImages = nullptr;
}

void TPopupMenu::SetPopupComponent(TComponent* aValue) {
  if (FPopupComponent == aValue) return;
  // The free notification moves with the reference, so that Notification clears FPopupComponent if
  // the component is freed first.
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = aValue;
  if (aValue) aValue->FreeNotification(this);
}

void TPopupMenu::Popup(Integer aX, Integer aY) {
  // The handler runs before the visible items are looked for and measured, so it can still add,
  // hide or rename items for this opening.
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
  // The window is created at the first opening and reused afterwards. ShowItems works in client
  // coordinates of the form, hence the conversion from the screen point.
  if (!FWindow) FWindow = TComponent::Create<TMenuWindow>(this, this);
  FWindow->ShowItems(FItems, form, form->ScreenToClient(Point(aX, aY)), nullptr);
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

COLORREF RGBOf(TColor aC) { return static_cast<COLORREF>(ColorToRGB(aC)); }

// The font of the default item: the menu's font in bold.
struct TBoldFont {
  TFont Font;
  explicit TBoldFont(TControl* aMenu) {
    if (aMenu->Font()) Font.Assign(*aMenu->Font());
    // The style is copied, extended and set back, so other styles of the menu's font, such as
    // italic, remain.
    TFontStyles style = Font.Style();
    style.Include(fsBold);
    Font.SetStyle(style);
  }
};

// A 7 x 7 check mark with its top-left corner at (aX, aY).
void DrawCheck(HDC aDC, Integer aX, Integer aY, TColor aC) {
  // The top row of each column, every column being 3 pixels high: column 2 fills rows 4 to 6, the
  // lowest point, and column 6 rows 0 to 2.
  static constexpr Integer kTops[] = {2, 3, 4, 3, 2, 1, 0};
  for (Integer i = 0; i < 7; ++i) FillSolid(aDC, Rect(aX + i, aY + kTops[i], aX + i + 1, aY + kTops[i] + 3), aC);
}

// A 6 x 6 dot.
void DrawDot(HDC aDC, Integer aX, Integer aY, TColor aC) {
  // The pixels left out at both ends of each row: row 0 fills columns 2 and 3, rows 2 and 3 fill
  // all six.
  static constexpr Integer kInsets[] = {2, 1, 0, 0, 1, 2};
  for (Integer i = 0; i < 6; ++i) FillSolid(aDC, Rect(aX + kInsets[i], aY + i, aX + 6 - kInsets[i], aY + i + 1), aC);
}

// A right-pointing arrow, 4 wide and 7 high.
void DrawArrow(HDC aDC, Integer aX, Integer aY, TColor aC) {
  // Each column loses one pixel at the top and one at the bottom, giving heights 7, 5, 3 and 1.
  for (Integer i = 0; i < 4; ++i) FillSolid(aDC, Rect(aX + i, aY + i, aX + i + 1, aY + 7 - i), aC);
}
}  // namespace

TMenuWindow::TMenuWindow(TComponent* AOwner, TPopupMenu* aMenu) : TPopupWindow(AOwner), FMenu(aMenu) {}

// FSub stays in place after its window closes, to be used again, so its existence alone does not
// mean a sub-menu is showing.
TMenuWindow* TMenuWindow::SubMenu() const { return FSub && FSub->IsOpen() ? FSub : nullptr; }

void TMenuWindow::Measure(TSize& aSize) {
  // FLayout gets one entry for every sub-item, hidden ones included with height 0, so its indexes
  // stay equal to those of FItem.
  FLayout.clear();
  // Text is measured in a memory DC, so the size is known before the window is placed.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ControlFontHandle(this));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  // At least 18 pixels leave room for a 16-pixel image and the one-pixel frame Paint draws round
  // it when checked. A font height of 13 gives 19, one of 11 gives 18.
  Integer itemHeight = std::max(tm.tmHeight + 6, 18);
  Integer textW = 0, shortW = 0, top = kBorder + kPadding;
  for (Integer i = 0; i < FItem->Count(); ++i) {
    TMenuItem* it = FItem->Items(i);
    Integer h = !it->Visible() ? 0 : it->IsLine() ? kLineHeight : itemHeight;
    // With 19-pixel items, item, separator, item start at 3, 22 and 29 and end at 48, which makes
    // the window 48 + 2 + 1 = 51 high.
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
    // DT_CALCRECT draws nothing and only sizes the rectangle. The "&" of a mnemonic is not counted
    // in the width.
    DrawTextW(dc, cap.data(), static_cast<Integer>(cap.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    // The menu's font is selected again before the bold one is destroyed at the end of this pass,
    // so the DC is never left with a font that is gone.
    SelectObject(dc, ControlFontHandle(this));
    textW = std::max(textW, r.Width());
    TKytString sc = ShortCutToText(it->ShortCut());
    if (!sc.empty()) {
      TSize sz;
      GetTextExtentPoint32W(dc, sc.data(), static_cast<Integer>(sc.size()), &sz);
      // The gap is counted only with a shortcut, so a menu without any shortcut gets no empty
      // column.
      shortW = std::max(shortW, sz.cx + kShortCutGap);
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  FTextWidth = textW;
  // With captions up to 80 wide and no shortcuts the width is 2 + 22 + 6 + 80 + 0 + 16 = 126.
  aSize.cx = 2 * kBorder + kGutter + kTextGap + textW + shortW + kArrowWidth;
  aSize.cy = top + kPadding + kBorder;
}

TRect TMenuWindow::ItemRect(Integer aIndex) {
  // Before the first Measure, or for an index out of range, the rectangle is empty. A hidden item
  // gives one of zero height, which no mouse point falls into.
  if (aIndex < 0 || aIndex >= static_cast<Integer>(FLayout.size())) return TRect();
  const TLayout& l = FLayout[static_cast<size_t>(aIndex)];
  return Rect(kBorder + 1, l.Top, Width() - kBorder - 1, l.Top + l.Height);
}

void TMenuWindow::ShowItems(TMenuItem* aItem, TCustomForm* aForm, const TPoint& aPos, TMenuWindow* aParentWindow) {
  // Measure reads FItem, so it is set first. The selection is reset because its index belonged to
  // the item shown before.
  FItem = aItem;
  FSelected = -1;
  TSize size;
  Measure(size);
  TRect r = Bounds(aPos.X, aPos.Y, size.cx, size.cy);
  // A sub-menu that does not fit at the right of its menu opens at its left.
  if (aParentWindow && r.Right > aForm->ClientWidth())
    r = Bounds(aParentWindow->Left() - size.cx + 3, aPos.Y, size.cx, size.cy);
  // A menu that does not fit below the point opens above it.
  if (!aParentWindow && r.Bottom > aForm->ClientHeight() && aPos.Y - size.cy >= 0)
    r = Bounds(aPos.X, aPos.Y - size.cy, size.cx, size.cy);
  Popup(aForm, r, aParentWindow);
}

// Disabled items count as selectable, so they can be highlighted; Choose and OpenSubMenu test
// Enabled themselves before acting.
bool TMenuWindow::Selectable(Integer aIndex) const {
  if (!FItem || aIndex < 0 || aIndex >= FItem->Count()) return false;
  TMenuItem* it = FItem->Items(aIndex);
  return it->Visible() && !it->IsLine();
}

void TMenuWindow::Select(Integer aIndex) {
  // A separator, a hidden item or a bad index clears the selection. The comparison after it avoids
  // a repaint for each mouse move within one item.
  if (!Selectable(aIndex)) aIndex = -1;
  if (aIndex == FSelected) return;
  FSelected = aIndex;
  Invalidate();
}

void TMenuWindow::Paint() {
  HDC dc = CanvasHandle(Canvas());
  if (!dc || !FItem) return;
  TRect all = ClientRect();
  // The whole area is filled with the frame color and then all but a one-pixel border with the
  // menu color, which leaves the frame.
  FillSolid(dc, all, clBtnShadow);
  InflateRect(all, -kBorder, -kBorder);
  FillSolid(dc, all, clMenu);
  HGDIOBJ oldFont = SelectObject(dc, ControlFontHandle(this));
  SetBkMode(dc, TRANSPARENT);
  TCustomImageList* images = FMenu ? FMenu->Images() : nullptr;
  // Both limits are needed because items may have been added or removed since the last Measure; an
  // item without a layout entry is not drawn.
  for (Integer i = 0; i < FItem->Count() && i < static_cast<Integer>(FLayout.size()); ++i) {
    TMenuItem* it = FItem->Items(i);
    if (!it->Visible()) continue;
    TRect r = ItemRect(i);
    if (it->IsLine()) {
      // In the 7-pixel row the dark line lies on row 2 and the light one on row 3, which looks
      // engraved.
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
    // An index outside the list counts as no image, so a checked item then shows its check or
    // radio mark.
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
    // The text starts at window column 1 + 22 + 6 = 29, matching the widths Measure adds up, and
    // ends before the arrow column.
    TRect tr = Rect(r.Left + kGutter + kTextGap - 1, r.Top, r.Right - kArrowWidth, r.Bottom);
    TKytString cap = it->Caption();
    TKytString sc = ShortCutToText(it->ShortCut());
    auto drawTexts = [&](Integer dx, TColor c) {
      // The image list may have changed the background mode.
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGBOf(c));
      // Each pass shifts its own copy of the rectangle, so the second pass starts from the
      // unshifted one. Caption and shortcut share it, one at the left and one at the right.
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
    // The light copy goes one pixel down and right and must come first, so that the gray text lies
    // on top of it.
    if (!enabled && !selected) drawTexts(1, clBtnHighlight);
    drawTexts(0, text);
    SelectObject(dc, ControlFontHandle(this));
    if (it->Count() > 0) DrawArrow(dc, r.Right - 10, r.Top + (r.Height() - 7) / 2, text);
  }
  SelectObject(dc, oldFont);
}

// [SECTION] TMenuWindow: mouse and keys

Integer TMenuWindow::ItemAt(const TPoint& aPt) {
  if (!PtInRect(ClientRect(), aPt)) return -1;
  for (Integer i = 0; i < static_cast<Integer>(FLayout.size()); ++i)
    if (PtInRect(ItemRect(i), aPt)) return i;
  return -1;
}

void TMenuWindow::OpenSubMenu(bool aSelectFirst) {
  if (!Selectable(FSelected)) return;
  TMenuItem* it = FItem->Items(FSelected);
  bool any = false;
  for (Integer i = 0; i < it->Count(); ++i) any = any || it->Items(i)->Visible();
  // An item whose sub-items are all hidden, or that is disabled, opens nothing.
  if (!any || !it->Enabled()) return;
  // When this item's sub-menu is already open it is left alone, so mouse moves over the item do
  // not reset its selection. Coming from the keyboard, the first item is selected if none is.
  if (SubMenu() && FSub->Item() == it) {
    if (aSelectFirst && FSub->Selected() < 0) FSub->MoveSelection(1);
    return;
  }
  // One window serves all sub-menus of this level in turn. It belongs to the menu component, not
  // to this window, and Notification clears FSub when it is freed.
  if (!FSub) FSub = TComponent::Create<TMenuWindow>(FMenu ? static_cast<TComponent*>(FMenu) : Owner(), FMenu);
  TRect r = ItemRect(FSelected);
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  // Moving up by border and padding lines up the first sub-item with its parent row: for a row at
  // 22 in a window at 100 the sub-menu opens at 119 and its first item lies at 122. The two
  // windows overlap by 3 pixels.
  FSub->ShowItems(it, form, Point(Left() + Width() - 3, Top() + r.Top - kBorder - kPadding), this);
  if (aSelectFirst) FSub->MoveSelection(1);
}

void TMenuWindow::MoveSelection(Integer aStep) {
  Integer n = FItem ? FItem->Count() : 0;
  if (n == 0) return;
  Integer i = FSelected;
  // At most n steps are tried, so a menu with nothing selectable ends the loop and keeps its
  // selection.
  for (Integer k = 0; k < n; ++k) {
    // Without a selection the search starts at the first or last item, depending on direction. The
    // double remainder wraps below zero too: with four items, step -1 from 0 gives (-1 + 4) % 4 =
    // 3.
    i = i < 0 ? (aStep > 0 ? 0 : n - 1) : ((i + aStep) % n + n) % n;
    if (Selectable(i)) {
      Select(i);
      return;
    }
  }
}

void TMenuWindow::Choose(Integer aIndex) {
  if (!Selectable(aIndex)) return;
  Select(aIndex);
  TMenuItem* it = FItem->Items(aIndex);
  // A disabled item is selected, but the menu stays open.
  if (!it->Enabled()) return;
  if (it->Count() > 0) {
    OpenSubMenu(true);
    return;
  }
  // The menu goes away before the item acts.
  CloseAllPopups();
  // Repainting now removes the menu from the screen even when the item's handler takes long.
  RedrawInvalidWindows();
  // The item was fetched before the windows closed. Its click comes last because a handler may
  // free the menu and this window with it, so no member may be used afterwards.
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
  // Moving onto an item without sub-items, or onto a separator, closes the sub-menu left open by
  // another item.
  if (Selectable(i) && FItem->Items(i)->Count() > 0) OpenSubMenu(false);
  else if (FSub) FSub->ClosePopup();
}

void TMenuWindow::MouseUp(TMouseButton aButton, TShiftState aShift, Integer aX, Integer aY) {
  TPopupWindow::MouseUp(aButton, aShift, aX, aY);
  Integer i = ItemAt(Point(aX, aY));
  // The button is not tested, so releasing the right one chooses as well. A separator is ignored
  // by Choose.
  if (i >= 0) Choose(i);
}

bool TMenuWindow::PopupKey(Word Key, TShiftState) {
  switch (Key) {
    case VK_UP: MoveSelection(-1); break;
    case VK_DOWN: MoveSelection(1); break;
    case VK_HOME:
      // Clearing the selection makes MoveSelection start from the end of the list its direction
      // implies, past separators and hidden items.
      Select(-1);
      MoveSelection(1);
      break;
    case VK_END:
      Select(-1);
      MoveSelection(-1);
      break;
    case VK_RIGHT: OpenSubMenu(true); break;
    case VK_LEFT:
      // At the top level Left does nothing; only a sub-menu has a parent to return to.
      if (ParentPopup()) ClosePopup();
      break;
    case VK_RETURN:
    // Without a selection the index is -1, which Choose ignores.
    case VK_SPACE: Choose(FSelected); break;
    case VK_ESCAPE: ClosePopup(); break;
    case VK_MENU:
    case VK_F10: CloseAllPopups(); break;
    default: break;
  }
  // An open menu keeps every key.
  return true;
}

bool TMenuWindow::PopupChar(char16_t aCh) {
  // Control characters, such as the one Enter produces, are swallowed here because PopupKey has
  // handled their keys.
  if (!FItem || aCh < u' ') return true;
  for (Integer i = 0; i < FItem->Count(); ++i)
    if (Selectable(i) && IsAccel(aCh, FItem->Items(i)->Caption())) {
      // The first matching item wins when several share a mnemonic. The loop ends right after
      // Choose, since the item's handler may have changed or freed the menu.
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
  // Stored forms refer to these properties by name, so renaming one here means existing forms no
  // longer match.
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
  // Only settings are published; the window and PopupComponent are run-time state and stay out of
  // the form.
  B.Prop(u"AutoPopup", &C::AutoPopup, &C::SetAutoPopup)
      .Prop(u"Images", &C::Images, &C::SetImages)
      .Prop(u"OnPopup", &C::OnPopup, &C::SetOnPopup);
}

// Nothing is published for this class, as its windows are created at run time by Popup and
// OpenSubMenu.
KYT_DEFINE_CLASS(TMenuWindow)
void TMenuWindow::DefinePublished(TClassBuilder<TMenuWindow>&) {}

}  // namespace kyt
