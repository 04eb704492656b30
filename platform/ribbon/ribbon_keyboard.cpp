// Keyboard navigation: after Alt or F10, Left and Right move between the
// tabs (selecting each), Down enters the page, the arrows move between its
// items, Enter or Space runs the item or opens its menu, Esc steps
// back a level. The focused item shows as under the mouse.
//
// Moving is by place, not by order: Right goes to the nearest item to the
// right on the same row, Down to the nearest one below in the same column.
#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "platform/ribbon/ribbon.h"
#include "platform/ribbon/ribbon_layout.h"

namespace kyt {

namespace {

bool Navigable(TRibbonItem* I) {
  if (!I->Visible() || !I->Enabled() || I->Bounds().IsEmpty()) return false;
  switch (I->CommandStyle()) {
    case TRibbonCommandStyle::csSeparator:
    case TRibbonCommandStyle::csText:
      return false;
    default:
      return true;
  }
}

// The in-ribbon gallery aItem is a cell of, or nullptr.
TRibbonItem* CellGallery(TRibbonItem* aItem) {
  auto* g = aItem ? dynamic_cast<TRibbonItem*>(aItem->ContentOwner()) : nullptr;
  return g && g->IsInRibbonGallery() && g->ShownLarge() ? g : nullptr;
}

// The cells of an in-ribbon gallery that the arrows step through, in order.
std::vector<TRibbonItem*> FocusableCells(TRibbonItem* aGallery) {
  std::vector<TRibbonItem*> out;
  for (Integer i = 0; i < aGallery->Items()->Count(); ++i) {
    auto* c = static_cast<TRibbonItem*>(aGallery->Items()->Items(i));
    if (c->Visible() && c->CommandStyle() != TRibbonCommandStyle::csSeparator) out.push_back(c);
  }
  return out;
}

}  // namespace

TRect TRibbon::NavigationRect(const TRibbonHit& aHit) const {
  if (TRibbonItem* gallery = CellGallery(aHit.Item)) {
    for (const auto& [cell, r] : GalleryCells(gallery))
      if (cell == aHit.Item) return r;
    return {};
  }
  if (aHit.Kind == rhItemDrop && aHit.Item && aHit.Item->IsInRibbonGallery()) {
    // The drop-down arrow, the lowest of the gallery's three.
    const TRect& b = aHit.Item->Bounds();
    return {b.Right - kInRibbonArrows, b.Top + 2 * (b.Height() / 3), b.Right, b.Bottom};
  }
  if (aHit.Item) return aHit.Item->Bounds();
  if (aHit.Kind == rhLauncher) return aHit.Group->LauncherRect();
  return aHit.Group ? aHit.Group->Bounds() : TRect{};
}

std::vector<TRibbonHit> TRibbon::NavigationTargets() {
  UpdateLayout();
  std::vector<TRibbonHit> out;
  if (!FShownPage) return out;
  // An open collapsed group: its items, as its popup shows them.
  TRibbonGroup* only = GroupPopup() ? GroupPopup()->Group() : nullptr;
  for (Integer g = 0; g < FShownPage->Groups()->Count(); ++g) {
    TRibbonGroup* G = FShownPage->Group(g);
    if (only && G != only) continue;
    TRibbonHit h;
    h.Group = G;
    if (G->Stage() == gsCollapsed && !only) {
      h.Kind = rhCollapsedGroup;
      out.push_back(h);
      continue;
    }
    for (Integer i = 0; i < G->Items()->Count(); ++i) {
      auto* I = static_cast<TRibbonItem*>(G->Items()->Items(i));
      if (!Navigable(I)) continue;
      if (I->IsInRibbonGallery() && I->ShownLarge()) {
        // An in-ribbon gallery: the cells of its shown row, then its
        // drop-down arrow.
        h.Kind = rhItem;
        for (const auto& cell : GalleryCells(I))
          if (cell.first->Enabled()) {
            h.Item = cell.first;
            out.push_back(h);
          }
        h.Kind = rhItemDrop;
        h.Item = I;
        out.push_back(h);
        continue;
      }
      h.Kind = rhItem;
      h.Item = I;
      out.push_back(h);
    }
    if (G->HasDialogLauncher()) {
      h.Kind = rhLauncher;
      h.Item = nullptr;
      out.push_back(h);
    }
  }
  return out;
}

void TRibbon::SetKeyFocus(TRibbonKeyFocus aFocus, const TRibbonHit& aHit) {
  FKeyFocus = aFocus;
  FFocus = aFocus == kfItems ? aHit : TRibbonHit();
  FHot = FFocus;
  if (aFocus != kfNone && CanFocus() && !Focused()) SetFocus();
  InvalidateBand();
  InvalidateMenus();
}

void TRibbon::EndKeyNavigation() {
  if (FKeyFocus == kfNone) return;
  SetKeyFocus(kfNone, {});
}

// The target an arrow moves to from aFrom: the nearest one in that
// direction that shares rows (Left, Right) or columns (Up, Down) with it;
// Left and Right wrap around to the other end of the page, Up and Down stay
// (aFrom itself) when there is none.
TRibbonHit TRibbon::NextTarget(const std::vector<TRibbonHit>& aTargets, const TRibbonHit& aFrom, Word aKey) const {
  if (std::find(aTargets.begin(), aTargets.end(), aFrom) == aTargets.end()) return aTargets.front();
  const bool horizontal = aKey == VK_LEFT || aKey == VK_RIGHT;
  const bool forward = aKey == VK_RIGHT || aKey == VK_DOWN;
  const TRect from = NavigationRect(aFrom);
  const Integer cy = (from.Top + from.Bottom) / 2, cx = (from.Left + from.Right) / 2;
  const TRibbonHit* best = nullptr;
  Integer bestMain = 0, bestCross = 0;
  for (const TRibbonHit& t : aTargets) {
    if (t == aFrom) continue;
    const TRect r = NavigationRect(t);
    const Integer dx = (r.Left + r.Right) / 2 - cx, dy = (r.Top + r.Bottom) / 2 - cy;
    const Integer along = horizontal ? dx : dy, across = std::abs(horizontal ? dy : dx);
    if (forward ? along <= 0 : along >= 0) continue;
    const bool shares = horizontal ? r.Bottom > from.Top && r.Top < from.Bottom : r.Right > from.Left && r.Left < from.Right;
    if (!shares) continue;
    if (!best || std::abs(along) < bestMain || (std::abs(along) == bestMain && across < bestCross)) {
      best = &t;
      bestMain = std::abs(along);
      bestCross = across;
    }
  }
  if (best) return *best;
  if (!horizontal) return aFrom;
  return forward ? aTargets.front() : aTargets.back();
}

bool TRibbon::NavigationKey(Word aKey) {
  const bool arrow = aKey == VK_LEFT || aKey == VK_RIGHT || aKey == VK_UP || aKey == VK_DOWN;
  if (FKeyFocus == kfNone) {
    // From the key tips of the tabs or of the page, an arrow starts moving.
    if (!arrow || FKeyTipLevel == klNone || FKeyTipLevel == klMenu) return false;
    const bool onPage = FKeyTipLevel == klItems;
    HideKeyTips();
    SetKeyFocus(kfTabs, {});
    if (!onPage && aKey != VK_DOWN) return NavigationKey(aKey);
    return NavigationKey(VK_DOWN);
  }
  if (FKeyFocus == kfTabs) {
    switch (aKey) {
      case VK_LEFT:
      case VK_RIGHT:
        if (FTabs->Count() > 0) {
          const Integer n = FTabs->Count();
          SelectTab(((FTabIndex < 0 ? 0 : FTabIndex) + (aKey == VK_RIGHT ? 1 : n - 1)) % n);
        }
        InvalidateBand();
        return true;
      case VK_DOWN:
      case VK_RETURN:
      case VK_SPACE: {
        // A minimized ribbon opens the page over the form first.
        if (FMinimized && !PagePopupOpen()) ShowPagePopup(FTabIndex);
        const std::vector<TRibbonHit> targets = NavigationTargets();
        if (!targets.empty()) SetKeyFocus(kfItems, targets.front());
        return true;
      }
      case VK_ESCAPE:
        EndKeyNavigation();
        return true;
      default:
        return arrow;
    }
  }
  const std::vector<TRibbonHit> targets = NavigationTargets();
  if (targets.empty() || std::find(targets.begin(), targets.end(), FFocus) == targets.end()) {
    // The page changed under the focus.
    SetKeyFocus(kfTabs, {});
    return true;
  }
  switch (aKey) {
    case VK_ESCAPE: {
      // Out of an open collapsed group to its button; out of the page to the
      // tabs.
      if (TRibbonPopup* popup = GroupPopup()) {
        TRibbonHit group;
        group.Kind = rhCollapsedGroup;
        group.Group = popup->Group();
        if (TRibbonPopup* page = popup->Under())
          CloseStackedMenu(page);  // a minimized page's popup stays
        else
          CloseMenu();
        SetKeyFocus(kfItems, group);
        return true;
      }
      if (PagePopupOpen()) CloseMenu();
      SetKeyFocus(kfTabs, {});
      return true;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT: {
      if ((aKey == VK_LEFT || aKey == VK_RIGHT) && GalleryCellKey(aKey)) return true;
      const TRibbonHit next = NextTarget(targets, FFocus, aKey);
      if (aKey == VK_UP && next == FFocus) {
        if (GroupPopup()) return NavigationKey(VK_ESCAPE);
        if (PagePopupOpen()) CloseMenu();
        SetKeyFocus(kfTabs, {});
      } else
        SetKeyFocus(kfItems, next);
      return true;
    }
    case VK_RETURN:
    case VK_SPACE: {
      const TRibbonHit hit = FFocus;
      EndKeyNavigation();
      FHot = TRibbonHit();
      if (hit.Kind == rhItem && hit.Item->HasSubItems() &&
          (hit.Item->ButtonType() != btNormal || hit.Item->CommandStyle() == TRibbonCommandStyle::csGallery)) {
        // A split button runs its own command; the others open their menu
        // with the first row ready for the arrows.
        if (hit.Item->ButtonType() == btSplit && hit.Item->CommandStyle() != TRibbonCommandStyle::csGallery) {
          ExecuteItem(hit.Item);
          return true;
        }
        ShowItemMenu(hit.Item);
        if (FPopup && FPopup->Item() == hit.Item) {
          FPopup->HotFirstRow();
          // Esc goes back to the item in the popup the menu stacks on.
          if (FPopup->Under()) FPopup->FReturnFocus = hit;
        }
        return true;
      }
      Activate(hit);
      // A collapsed group opens with its first item focused.
      if (hit.Kind == rhCollapsedGroup && GroupPopup()) {
        const std::vector<TRibbonHit> inside = NavigationTargets();
        if (!inside.empty()) SetKeyFocus(kfItems, inside.front());
      }
      return true;
    }
    default:
      return false;
  }
}

// Left and Right on a cell of an in-ribbon gallery go to the cell before or
// after it, scrolling the gallery's row to show it; past the first or the
// last cell they leave the gallery as from any item.
bool TRibbon::GalleryCellKey(Word aKey) {
  TRibbonItem* gallery = CellGallery(FFocus.Item);
  if (!gallery) return false;
  std::vector<TRibbonItem*> cells = FocusableCells(gallery);
  std::erase_if(cells, [&](TRibbonItem* c) { return !c->Enabled() && c != FFocus.Item; });
  const auto at = std::find(cells.begin(), cells.end(), FFocus.Item);
  if (at == cells.end()) return false;
  const auto k = at - cells.begin() + (aKey == VK_RIGHT ? 1 : -1);
  if (k < 0 || k >= static_cast<std::ptrdiff_t>(cells.size())) return false;
  TRibbonItem* next = cells[static_cast<size_t>(k)];
  // The row that shows it, counted over every cell as the gallery lays out.
  const std::vector<TRibbonItem*> all = FocusableCells(gallery);
  const Integer index = static_cast<Integer>(std::find(all.begin(), all.end(), next) - all.begin());
  const Integer row = index / std::max<Integer>(gallery->InRibbonColumns(), 1);
  if (row != gallery->GalleryRow()) ScrollGallery(gallery, row - gallery->GalleryRow());
  TRibbonHit h = FFocus;
  h.Item = next;
  SetKeyFocus(kfItems, h);
  return true;
}

}  // namespace kyt
