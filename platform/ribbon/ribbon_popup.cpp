// Menus of the ribbon: the drop-down of a split or drop-down item, the grid
// of a gallery item and the application menu. A menu is a top-most child of
// the form that holds the mouse capture while it is open: a press outside
// closes it, Esc closes it, a click on a row runs the row's item.
//
// The popups of a collapsed group and of a minimized ribbon's page take
// menus on top of them: a drop-down, a gallery or the context menu opened
// inside stacks on its popup (and a collapsed group on the page's popup) in
// the popup layer's chain. Esc closes the top one and goes back to the one
// under it; a command or a press outside the chain closes them all.
#include <algorithm>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawtext.h"
#include "platform/ribbon/ribbon.h"
#include "platform/ribbon/ribbon_layout.h"
#include "platform/ribbon/ribbon_slots.h"
#include "platform/vcl/forms.h"

namespace kyt {

namespace {

constexpr Integer kMenuRow = 22;
constexpr Integer kMenuHeader = 20;
constexpr Integer kMenuGutter = 26;
constexpr Integer kGalleryCell = 40;
constexpr Integer kGalleryColumns = 4;
constexpr Integer kAppMenuRow = 38;
constexpr Integer kAppMenuLeft = 180;
constexpr Integer kAppMenuRight = 170;
constexpr Integer kAppMenuBorder = 8;
constexpr Integer kAppMenuOptions = 30;

bool In(const TRect& r, const TPoint& p) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }

bool IsHeader(TRibbonItem* I) { return I->CommandStyle() == TRibbonCommandStyle::csSeparator; }

}  // namespace

TRibbonPopup::TRibbonPopup(TComponent* AOwner, TRibbon* Ribbon, TKind Kind, TRibbonItem* Item)
    : TPopupWindow(AOwner), FRibbon(Ribbon), FKind(Kind), FItem(Item), FBuffer(std::make_unique<TBitmap>()) {
  FBuffer->SetPixelFormat(pf32bit);
}

void TRibbonPopup::LayoutColumn(TRibbonCollection* Items, Integer X, Integer Y, Integer W, bool Option) {
  for (Integer i = 0; i < Items->Count(); ++i) {
    auto* I = static_cast<TRibbonItem*>(Items->Items(i));
    if (!I->Visible()) continue;
    const Integer h = IsHeader(I) ? (I->Caption().empty() ? 6 : kMenuHeader) : kAppMenuRow;
    FRows.push_back({I, {X, Y, X + W, Y + h}, Option});
    Y += h;
  }
}

void TRibbonPopup::Layout() {
  FRows.clear();
  TCanvas* C = FBuffer->Canvas();
  C->SetFont(*FRibbon->Font());
  if (FKind == pkApplicationMenu) {
    TRibbonApplicationMenuBar* m = FRibbon->ApplicationMenu();
    const Integer top = kAppMenuBorder + 1;
    LayoutColumn(m->Items(), kAppMenuBorder + 1, top, kAppMenuLeft, false);
    Integer bottom = top;
    for (const TRow& r : FRows) bottom = std::max(bottom, r.Bounds.Bottom);
    // The right pane, under its header: the sub-items of the split item
    // under the mouse, else the recent items.
    const Integer paneLeft = kAppMenuBorder + 1 + kAppMenuLeft + 1;
    const size_t first = FRows.size();
    if (FSubOwner)
      LayoutColumn(FSubOwner->Items(), paneLeft, top + kMenuHeader, kAppMenuRight, false);
    else
      for (Integer i = 0; i < m->RecentItems()->Count(); ++i) {
        auto* I = static_cast<TRibbonItem*>(m->RecentItems()->Items(i));
        if (!I->Visible()) continue;
        const Integer y = top + kMenuHeader + 2 + static_cast<Integer>(FRows.size() - first) * kMenuRow;
        FRows.push_back({I, {paneLeft + 2, y, paneLeft + kAppMenuRight - 2, y + kMenuRow}, false});
      }
    for (size_t i = first; i < FRows.size(); ++i) bottom = std::max(bottom, FRows[i].Bounds.Bottom);
    const Integer minBottom = top + 6 * kAppMenuRow;
    bottom = std::max(bottom, minBottom);
    FRightPane = {paneLeft, top, paneLeft + kAppMenuRight, bottom};
    const Integer width = 2 * (kAppMenuBorder + 1) + kAppMenuLeft + 1 + kAppMenuRight;
    // Option buttons at the bottom, right-aligned.
    Integer x = width - kAppMenuBorder;
    TRibbonCollection* options = m->OptionItems();
    for (Integer i = options->Count() - 1; i >= 0; --i) {
      auto* I = static_cast<TRibbonItem*>(options->Items(i));
      if (!I->Visible()) continue;
      const Integer w = C->TextWidth(StripHotkey(I->Caption())) + 40;
      FRows.push_back({I, {x - w, bottom + kAppMenuBorder + 1, x, bottom + kAppMenuBorder + 1 + kSmallHeight}, true});
      x -= w + 4;
    }
    SetBounds(Left(), Top(), width, bottom + kAppMenuBorder + kAppMenuOptions);
    return;
  }
  if (FKind == pkPage) {
    // The page below the tab row, as wide as the ribbon.
    SetBounds(Left(), Top(), FRibbon->Width(), FRibbon->PageHeight() - kPageTop);
    return;
  }
  if (FKind == pkGroup) {
    // The items take popup coordinates; the group keeps its collapsed
    // button on the ribbon.
    const Integer height = kRibbonHeight - kGroupBottomGap - kGroupTop;
    const TRect onRibbon = FGroup->FBounds;
    FRibbon->LayoutGroup(C, FGroup, 2, 2, 2 + height, gsFull);
    FGroupRect = FGroup->FBounds;
    FGroup->FBounds = onRibbon;
    FGroup->FStage = gsCollapsed;
    SetBounds(Left(), Top(), FGroupRect.Right + 2, height + 4);
    return;
  }
  TRibbonCollection* items = FItem->Items();
  if (FKind == pkGallery) {
    Integer y = 1, col = 0;
    const Integer width = kGalleryColumns * kGalleryCell + 2;
    for (Integer i = 0; i < items->Count(); ++i) {
      auto* I = static_cast<TRibbonItem*>(items->Items(i));
      if (!I->Visible()) continue;
      if (IsHeader(I)) {
        if (col) y += kGalleryCell, col = 0;
        FRows.push_back({I, {1, y, width - 1, y + kMenuHeader}, false});
        y += kMenuHeader;
        continue;
      }
      FRows.push_back({I, {1 + col * kGalleryCell, y, 1 + (col + 1) * kGalleryCell, y + kGalleryCell}, false});
      if (++col == kGalleryColumns) y += kGalleryCell, col = 0;
    }
    if (col) y += kGalleryCell;
    SetBounds(Left(), Top(), width, y + 1);
    return;
  }
  Integer w = 120;
  for (Integer i = 0; i < items->Count(); ++i)
    w = std::max(w,
                 C->TextWidth(StripHotkey(static_cast<TRibbonItem*>(items->Items(i))->Caption())) + kMenuGutter + 40);
  Integer y = 1;
  for (Integer i = 0; i < items->Count(); ++i) {
    auto* I = static_cast<TRibbonItem*>(items->Items(i));
    if (!I->Visible()) continue;
    const Integer h = IsHeader(I) ? (I->Caption().empty() ? 6 : kMenuHeader) : kMenuRow;
    FRows.push_back({I, {1, y, w - 1, y + h}, false});
    y += h;
  }
  SetBounds(Left(), Top(), w, y + 1);
}

void TRibbonPopup::WndProc(TMessage& Message) {
  // The page popup of a minimized ribbon leaves the tab row to the ribbon:
  // a press on a tab switches the page or (the same tab) closes it, a
  // double click restores the ribbon.
  if (FKind == pkPage && (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK)) {
    TCustomForm* form = GetParentForm(FRibbon);
    const TPoint p = form ? FRibbon->ParentToClient(ClientToParent(PointFromLParam(Message.LParam), form), form)
                          : TPoint{-1, -1};
    const TRibbonHit h = FRibbon->HitTest(p);
    if (h.Kind == rhTab) {
      TRibbon* ribbon = FRibbon;
      if (Message.Msg == WM_LBUTTONDBLCLK) {
        ribbon->SetMinimized(false);  // closes this popup
        ribbon->SelectTab(h.Index);
      } else if (h.Index == ribbon->TabIndex()) {
        ribbon->CloseMenu();
      } else {
        ribbon->ShowPagePopup(h.Index);
      }
      return;
    }
  }
  TPopupWindow::WndProc(Message);
}

void TRibbonPopup::HotFirstRow() {
  for (const TRow& r : FRows)
    if (!IsHeader(r.Item) && r.Item->Enabled()) {
      FHotItem = r.Item;
      Invalidate();
      return;
    }
}

TRibbonItem* TRibbonPopup::RowAt(const TPoint& P) const {
  for (const TRow& r : FRows)
    if (In(r.Bounds, P) && !IsHeader(r.Item) && r.Item->Enabled()) return r.Item;
  return nullptr;
}

void TRibbonPopup::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TPopupWindow::MouseMove(Shift, X, Y);
  if (FKind == pkGroup || FKind == pkPage) {
    // The group or page works here as on the ribbon.
    TRibbonHit h = HostHitTest({X, Y});
    if (h.Item && !h.Item->Enabled()) h.Kind = rhGroup, h.Item = nullptr;
    if (!(h == FRibbon->FHot)) {
      FRibbon->FHot = h;
      Invalidate();
    }
    return;
  }
  TRibbonItem* hot = RowAt({X, Y});
  if (FOpenedAt.X != X || FOpenedAt.Y != Y) FArmed = true;
  if (hot == FHotItem) return;
  FHotItem = hot;
  // A command of the left column shows its sub-items on the right, or the
  // recent items when it has none.
  if (FKind == pkApplicationMenu && hot && hot->Collection() == FRibbon->ApplicationMenu()->Items()) {
    TRibbonItem* owner = hot->HasSubItems() ? hot : nullptr;
    if (owner != FSubOwner) {
      FSubOwner = owner;
      Layout();
    }
  }
  Invalidate();
}

TRibbonHit TRibbonPopup::HostHitTest(const TPoint& aPoint) const {
  return FKind == pkGroup ? FRibbon->GroupHitTest(FGroup, aPoint, true)
                          : FRibbon->HitTest({aPoint.X, aPoint.Y + kPageTop});
}

void TRibbonPopup::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TPopupWindow::MouseUp(Button, Shift, X, Y);
  if ((FKind == pkGroup || FKind == pkPage) && Button == mbRight) {
    // The ribbon's context menu, for what lies under the mouse here, on top
    // of this popup.
    TCustomForm* form = GetParentForm(this);
    if (form) FRibbon->ShowContextMenu(HostHitTest({X, Y}), ClientToParent({X, Y}, form), this);
    return;
  }
  if (Button != mbLeft) return;
  if (FKind == pkGroup || FKind == pkPage) {
    Invalidate();
    FRibbon->ReleaseHit(HostHitTest({X, Y}));  // may free this popup
    return;
  }
  TRibbonItem* item = RowAt({X, Y});
  // The release of the press that opened the menu runs nothing unless the
  // mouse moved to a row in between.
  if (!item || !FArmed) return;
  // A split item of the application menu runs itself; its sub-items show
  // on the right as the mouse passes over it.
  TRibbon* ribbon = FRibbon;
  ribbon->HideKeyTips();
  ribbon->CloseMenu();  // frees this menu
  ribbon->ExecuteItem(item);
}

void TRibbonPopup::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TPopupWindow::MouseDown(Button, Shift, X, Y);
  FArmed = true;
  if (FKind != pkGroup && FKind != pkPage) return;
  // A press here closes the popups stacked on this one; a press on what
  // opened the one right above (a drop-down item, a collapsed group) only
  // closes them.
  TRibbonPopup* menu = nullptr;
  for (TRibbonPopup* p = FRibbon->FPopup; p && p != this; p = p->Under())
    if (p->Under() == this) menu = p;
  const TRibbonItem* menuItem = menu ? menu->Item() : nullptr;
  const TRibbonGroup* menuGroup = menu && menu->Kind() == pkGroup ? menu->Group() : nullptr;
  if (menu) {
    FRibbon->CloseStackedMenu(this);
    Invalidate();
  }
  const TRibbonHit hit = HostHitTest({X, Y});
  if (menu) {
    const bool opener = menuGroup ? hit.Kind == rhCollapsedGroup && hit.Group == menuGroup
                                  : hit.Item && hit.Item == menuItem &&
                                        (hit.Kind != rhItem || hit.Item->ButtonType() != btSplit);
    if (opener) return;
  }
  if (Button != mbLeft) return;
  Invalidate();
  FRibbon->PressHit(hit);  // may free this popup
}

TKytString TRibbonPopup::RightPaneCaption() const {
  if (FSubOwner) return StripHotkey(FSubOwner->Caption());
  TRibbonApplicationMenuBar* m = FRibbon->ApplicationMenu();
  return m ? m->RecentCaption() : TKytString();
}

bool TRibbonPopup::PopupKey(Word Key, TShiftState) {
  // The page of a minimized ribbon is navigated as the ribbon's is.
  if ((FKind == pkPage || FKind == pkGroup) && FRibbon->KeyFocus() != kfNone) {
    TRibbon* ribbon = FRibbon;
    if (!ribbon->NavigationKey(Key) && Key == VK_ESCAPE) ribbon->CloseMenu();  // may free this popup
    return true;
  }
  if (Key == VK_ESCAPE) {
    // With key tips shown, one level back; otherwise the menu closes (back
    // to the popup it stacks on, if any).
    TRibbon* ribbon = FRibbon;
    const TRibbonHit back = FReturnFocus;
    if (ribbon->KeyTipLevel() != klNone)
      ribbon->KeyTipEscape();
    else
      ribbon->CloseTopMenu();
    // A drop-down opened by the arrows gives the focus back to its item.
    if (back.Kind != rhNone && ribbon->HostMenu() && ribbon->OpenMenu() == ribbon->HostMenu())
      ribbon->SetKeyFocus(kfItems, back);
    return true;
  }
  if (Key == VK_MENU || Key == VK_F10) {
    FRibbon->HideKeyTips();
    FRibbon->CloseMenu();
    return true;
  }
  // A gallery's grid: Left and Right step through the cells, Up and Down
  // go a row up or down; a menu's rows: Up and Down.
  const bool grid = FKind == pkGallery;
  if (Key == VK_DOWN || Key == VK_UP || (grid && (Key == VK_LEFT || Key == VK_RIGHT))) {
    std::vector<TRibbonItem*> items;
    for (const TRow& r : FRows)
      if (!IsHeader(r.Item) && r.Item->Enabled()) items.push_back(r.Item);
    if (items.empty()) return true;
    auto it = std::find(items.begin(), items.end(), FHotItem);
    Integer i = it == items.end() ? -1 : static_cast<Integer>(it - items.begin());
    const Integer n = static_cast<Integer>(items.size());
    const Integer step = grid && (Key == VK_DOWN || Key == VK_UP) ? std::min<Integer>(kGalleryColumns, n) : 1;
    const bool forward = Key == VK_DOWN || Key == VK_RIGHT;
    if (i < 0)
      i = forward ? 0 : n - 1;
    else if (step > 1)
      i = std::clamp<Integer>(i + (forward ? step : -step), 0, n - 1);
    else
      i = forward ? (i + 1) % n : (i <= 0 ? n - 1 : i - 1);
    FHotItem = items[static_cast<size_t>(i)];
    Invalidate();
    return true;
  }
  if (Key == VK_SPACE && grid && FHotItem) Key = VK_RETURN;
  if (Key == VK_RETURN && FHotItem) {
    TRibbonItem* item = FHotItem;
    TRibbon* ribbon = FRibbon;
    ribbon->HideKeyTips();
    ribbon->CloseMenu();
    ribbon->ExecuteItem(item);
  }
  // An open menu keeps every key.
  return true;
}

bool TRibbonPopup::PopupChar(char16_t Ch) {
  if (Ch >= u' ' && FRibbon->KeyTipLevel() != klNone) FRibbon->KeyTipChar(Ch);
  return true;
}

void TRibbonPopup::PopupClosed() { FRibbon->MenuClosed(this); }

void TRibbonPopup::PaintWindow(HDC DC) {
  if (FBuffer->Width() != Width() || FBuffer->Height() != Height()) FBuffer->SetSize(Width(), Height());
  if (FKind == pkGroup) {
    FRibbon->PaintGroupPopup(FGroup, *FBuffer);
    BitBlt(DC, 0, 0, Width(), Height(), FBuffer->Canvas()->Handle(), 0, 0, SRCCOPY);
    return;
  }
  if (FKind == pkPage) {
    if (!FPageBuffer) {
      FPageBuffer = std::make_unique<TBitmap>();
      FPageBuffer->SetPixelFormat(pf32bit);
    }
    FPageBuffer->SetSize(std::max<Integer>(Width(), 1), Height() + kPageTop);
    FRibbon->PaintPagePopup(*FPageBuffer);
    BitBlt(DC, 0, 0, Width(), Height(), FPageBuffer->Canvas()->Handle(), 0, kPageTop, SRCCOPY);
    return;
  }
  const TBitmap& skin = *FRibbon->Skin()->Bitmap();
  TCustomRibbonColorMap* cm = FRibbon->ColorMap();
  TBitmap& b = *FBuffer;
  const TRect all{0, 0, Width(), Height()};
  TCanvas* C = b.Canvas();
  C->SetFont(*FRibbon->Font());
  C->Brush()->SetStyle(bsClear);
  auto text = [&](const TKytString& s, TRect r, TColor color, UINT format) {
    C->Font()->SetColor(color);
    C->RequireState();
    DrawTextW(C->Handle(), s.c_str(), static_cast<Integer>(s.size()), &r,
              format | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
  };
  FillOpaque(b, all, cm->ControlFrameColor);
  if (FKind == pkApplicationMenu) {
    PaintRibbonSlot(b, skin, rsAppMenuBack, all, all);
    // The right pane: a lighter page of its own beside the commands, with
    // a divider and a header band.
    const TRect& p = FRightPane;
    FillOpaque(b, {p.Left - 1, p.Top, p.Left, p.Bottom}, cm->ControlFrameColor);
    PaintRibbonSlot(b, skin, rsMenuBack, p, all);
    const TRect header{p.Left, p.Top, p.Right, p.Top + kMenuHeader};
    const TRect& g = RibbonSlot(rsMenuGutter).Rect;
    BlendScaled(b, skin, {g.Left, g.Top, g.Right - 2, g.Bottom}, header, all);
    FillOpaque(b, {header.Left, header.Bottom - 1, header.Right, header.Bottom}, cm->ControlFrameColor);
    C->Font()->SetStyle({fsBold});
    text(RightPaneCaption(), {header.Left + 6, header.Top, header.Right - 4, header.Bottom}, cm->FontColor(),
         DT_LEFT | DT_END_ELLIPSIS);
    C->Font()->SetStyle({});
  } else {
    FillOpaque(b, {1, 1, Width() - 1, Height() - 1}, clWhite);
    if (FKind == pkMenu) {
      PaintRibbonSlot(b, skin, rsMenuGutter, {1, 1, 1 + kMenuGutter, Height() - 1}, all);
      PaintRibbonSlot(b, skin, rsMenuBack, {1 + kMenuGutter, 1, Width() - 1, Height() - 1}, all);
    }
  }
  for (const TRow& r : FRows) {
    TRibbonItem* I = r.Item;
    const TKytString caption = StripHotkey(I->Caption());
    const TColor font = I->Enabled() ? cm->FontColor() : cm->DisabledFontColor;
    if (IsHeader(I)) {
      if (caption.empty()) {
        const Integer y = (r.Bounds.Top + r.Bounds.Bottom) / 2 - 1;
        PaintRibbonSlot(b, skin, rsMenuSeparator, {r.Bounds.Left + kMenuGutter + 4, y, r.Bounds.Right - 2, y + 2}, all);
      } else {
        // A header row: the gutter's color without its edge lines.
        const TRect& g = RibbonSlot(rsMenuGutter).Rect;
        BlendScaled(b, skin, {g.Left, g.Top, g.Right - 2, g.Bottom}, r.Bounds, all);
        text(caption, {r.Bounds.Left + 6, r.Bounds.Top, r.Bounds.Right, r.Bounds.Bottom}, cm->FontColor(), DT_LEFT);
      }
      continue;
    }
    const bool hot = I == FHotItem || (FKind == pkApplicationMenu && I == FSubOwner);
    if (r.Option) {
      PaintRibbonSlot(b, skin, hot ? rsMenuItemHover : rsAppMenuOption, r.Bounds, all);
      text(caption, r.Bounds, font, DT_CENTER);
      continue;
    }
    if (FKind == pkGallery) {
      // A cell: its picture (from its action's list), the chosen one
      // framed as selected, the one under the mouse lit.
      if (I->Checked()) PaintRibbonSlot(b, skin, hot ? rsSmallHoverSelected : rsSmallSelected, r.Bounds, all);
      else if (hot) PaintRibbonSlot(b, skin, rsGalleryItemHover, r.Bounds, all);
      TCustomImageList* list = FRibbon->ItemImages(I, true);
      if (list && I->ImageIndex() >= 0 && I->ImageIndex() < list->Count())
        list->Draw(C, r.Bounds.Left + (r.Bounds.Width() - list->Width()) / 2,
                   r.Bounds.Top + (r.Bounds.Height() - list->Height()) / 2, I->ImageIndex(), I->Enabled());
      else
        text(caption, {r.Bounds.Left + 2, r.Bounds.Top, r.Bounds.Right - 2, r.Bounds.Bottom}, font,
             DT_CENTER | DT_END_ELLIPSIS);
      continue;
    }
    if (hot) PaintRibbonSlot(b, skin, rsMenuItemHover, r.Bounds, all);
    const bool large = FKind == pkApplicationMenu;
    TCustomImageList* list = large ? FRibbon->LargeImageList() : FRibbon->SmallImageList();
    const Integer isz = large ? 32 : 16;
    if (list && I->ImageIndex() >= 0 && I->ImageIndex() < list->Count())
      list->Draw(C, r.Bounds.Left + 3, r.Bounds.Top + (r.Bounds.Height() - isz) / 2, I->ImageIndex(), I->Enabled());
    else if (I->Checked())
      PaintRibbonSlot(b, skin, I->GroupIndex() ? rsRadioChecked : rsCheckBoxChecked,
                      {r.Bounds.Left + 6, r.Bounds.Top + 4, r.Bounds.Left + 19, r.Bounds.Top + 17}, all);
    const Integer tx = r.Bounds.Left + (large ? isz + 10 : kMenuGutter + 6);
    text(caption, {tx, r.Bounds.Top, r.Bounds.Right - 4, r.Bounds.Bottom}, font, DT_LEFT);
    if (large && I->HasSubItems())
      PaintRibbonSlot(b, skin, rsArrowDown,
                      {r.Bounds.Right - 12, r.Bounds.Top + 17, r.Bounds.Right - 5, r.Bounds.Top + 21}, all);
  }
  // Key tips of the rows while the tips are shown.
  if (FRibbon->KeyTipLevel() == klMenu) {
    const std::vector<TKytString> tips = RowKeyTips();
    for (size_t i = 0; i < FRows.size(); ++i) {
      const TRow& r = FRows[i];
      const TKytString& tip = tips[i];
      if (tip.empty()) continue;
      const Integer w = std::max<Integer>(C->TextWidth(tip) + 8, kKeyTipHeight);
      // Over the row's picture; an option button's at its left edge, clear
      // of its centred caption.
      // A gallery cell's at its bottom right, over its picture.
      const Integer x = FKind == pkGallery ? r.Bounds.Right - w : r.Bounds.Left + (r.Option ? 2 : 8);
      const TRect box{x, r.Bounds.Bottom - kKeyTipHeight + 2, x + w, r.Bounds.Bottom + 2};
      PaintRibbonSlot(b, skin, rsKeyTip, box, all);
      text(tip, box, cm->FontColor(), DT_CENTER);
    }
  }
  BitBlt(DC, 0, 0, Width(), Height(), C->Handle(), 0, 0, SRCCOPY);
}

// [SECTION] Opening and closing
void TRibbon::FreeClosedMenus() { FClosedPopups.clear(); }

void TRibbon::OpenMenu(TRibbonPopup* Popup, const TPoint& FormPos, TRibbonPopup* aHost) {
  FPopup = Popup;
  FPopup->FreeNotification(this);
  FPopup->SetBounds(FormPos.X, FormPos.Y, 10, 10);
  FPopup->Layout();
  FPopup->Popup(GetParentForm(this), FPopup->BoundsRect(), aHost);
  TPoint cursor;
  if (GetCursorPos(cursor)) FPopup->FOpenedAt = FPopup->ScreenToClient(cursor);
  InvalidateBand();
  if (aHost) aHost->Invalidate();  // the item that opened the menu shows it
}

TRibbonPopup* TRibbon::HostMenu() const {
  for (TRibbonPopup* p = FPopup; p; p = p->Under())
    if (p->Kind() == TRibbonPopup::pkGroup || p->Kind() == TRibbonPopup::pkPage) return p;
  return nullptr;
}

TRibbonPopup* TRibbon::GroupPopup() const {
  for (TRibbonPopup* p = FPopup; p; p = p->Under())
    if (p->Kind() == TRibbonPopup::pkGroup) return p;
  return nullptr;
}

TRibbonPopup* TRibbon::PagePopup() const {
  for (TRibbonPopup* p = FPopup; p; p = p->Under())
    if (p->Kind() == TRibbonPopup::pkPage) return p;
  return nullptr;
}

void TRibbon::CloseStackedMenu(TRibbonPopup* aPopup) {
  TRibbonPopup* under = aPopup ? aPopup : HostMenu();
  if (!under) return;
  // The one right above it closes those above itself first.
  TRibbonPopup* above = nullptr;
  for (TRibbonPopup* p = FPopup; p && p != under; p = p->Under())
    if (p->Under() == under) above = p;
  if (above) above->ClosePopup();
}

void TRibbon::InvalidateMenus() {
  for (TRibbonPopup* p = FPopup; p; p = p->Under()) p->Invalidate();
}

void TRibbon::ShowItemMenu(TRibbonItem* Item) {
  TCustomForm* form = GetParentForm(this);
  if (!form || !Item || !Item->HasSubItems() || !Item->Enabled()) return;
  // Under the item (a small split item's drop part included). An item in
  // the popup of a collapsed group or of a minimized page opens its menu on
  // top of that popup, which stays open under it.
  TRibbonPopup* host = HostMenu();
  TPoint at;
  if (host && host->Kind() == TRibbonPopup::pkGroup)
    at = host->ClientToParent({Item->Bounds().Left, Item->Bounds().Bottom}, form);
  else if (host)
    at = host->ClientToParent({Item->Bounds().Left, Item->Bounds().Bottom - kPageTop}, form);
  else {
    UpdateLayout();
    at = ClientToParent({Item->Bounds().Left, Item->Bounds().Bottom}, form);
  }
  if (host)
    CloseStackedMenu();
  else
    CloseMenu();
  FreeClosedMenus();
  auto kind = Item->CommandStyle() == TRibbonCommandStyle::csGallery ? TRibbonPopup::pkGallery : TRibbonPopup::pkMenu;
  OpenMenu(TComponent::Create<TRibbonPopup>(nullptr, this, kind, Item), at, host);
}

void TRibbon::ShowGroupPopup(TRibbonGroup* aGroup) {
  // A collapsed group of a minimized ribbon's page opens on top of the
  // page's popup, which stays open under it.
  TRibbonPopup* page = PagePopup();
  if (page)
    CloseStackedMenu(page);
  else
    CloseMenu();
  FreeClosedMenus();
  TCustomForm* form = GetParentForm(this);
  if (!form || !aGroup) return;
  UpdateLayout();
  const TPoint at = page ? page->ClientToParent({aGroup->Bounds().Left, aGroup->Bounds().Bottom - kPageTop}, form)
                         : ClientToParent({aGroup->Bounds().Left, aGroup->Bounds().Bottom}, form);
  auto* popup = TComponent::Create<TRibbonPopup>(nullptr, this, TRibbonPopup::pkGroup, nullptr);
  popup->FGroup = aGroup;
  OpenMenu(popup, at, page);
  // Its hosted controls move into the popup.
  PlaceControls();
}

void TRibbon::ShowApplicationMenu() {
  CloseMenu();
  FreeClosedMenus();
  TCustomForm* form = GetParentForm(this);
  if (!form || !FApplicationMenu) return;
  UpdateLayout();
  OpenMenu(TComponent::Create<TRibbonPopup>(nullptr, this, TRibbonPopup::pkApplicationMenu, nullptr),
           ClientToParent({FAppButtonRect.Left, FAppButtonRect.Bottom - 6}, form));
}

void TRibbon::CloseMenu() {
  // The popup at the bottom closes the ones stacked on it first.
  TRibbonPopup* root = FPopup;
  while (root && root->Under()) root = root->Under();
  if (root) root->ClosePopup();
}

void TRibbon::CloseTopMenu() {
  if (FPopup) FPopup->ClosePopup();
}

void TRibbon::MenuClosed(TRibbonPopup* Popup) {
  if (FPopup != Popup) return;
  // The menu may be closing from inside its own message handling: it is
  // hidden now and freed later.
  FClosedPopups.emplace_back(Popup);
  if (TRibbonPopup* host = Popup->Under()) {
    // Back to the popup it was opened from, whose tips (if shown) come back.
    FPopup = host;
    if (FKeyTipLevel == klMenu && host->Kind() == TRibbonPopup::pkPage) FKeyTipLevel = klItems;
    FKeyTipTyped.clear();
    if (Popup->Kind() == TRibbonPopup::pkGroup) {
      // A collapsed group opened from a minimized page: its items and
      // controls go back to their collapsed places.
      FHot = FPressed = TRibbonHit();
      Changed();
      UpdateLayout();
    }
    host->Invalidate();
    InvalidateBand();
    return;
  }
  FPopup = nullptr;
  if (FKeyTipLevel == klMenu || (FKeyTipLevel == klItems && Popup->Kind() == TRibbonPopup::pkPage))
    FKeyTipLevel = klNone;
  if (Popup->Kind() == TRibbonPopup::pkGroup || Popup->Kind() == TRibbonPopup::pkPage) {
    // The group's items and controls go back to their collapsed places.
    FHot = FPressed = TRibbonHit();
    Changed();
    UpdateLayout();
    return;
  }
  InvalidateBand();
}

}  // namespace kyt
