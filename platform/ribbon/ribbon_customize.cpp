// What the user changes on the ribbon: the context menu (add to or remove
// from the quick access toolbar, the toolbar above or below the ribbon,
// minimizing), the toolbar's customize menu, and the settings document that
// saves and restores those changes.
//
// The settings document is text, one "Name=Value" per line:
//
//   Minimized=1
//   QuickAccessBelow=0
//   QuickAccess=EditUndo1,FileSave1
//
// The toolbar is stored by the names of its items' actions, not by
// positions, so that it survives items being added to or removed from the
// form; a load passes over names (and lines) it does not know.
#include <algorithm>
#include <functional>

#include "platform/ribbon/ribbon.h"
#include "platform/ribbon/ribbon_layout.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/forms.h"

namespace kyt {

namespace {

TRibbonItem* AddMenuItem(TRibbonItem* Root, const TKytString& aCaption, bool aChecked, TNotifyEvent aExecute) {
  auto* I = static_cast<TRibbonItem*>(Root->Items()->Add());
  I->SetCaption(aCaption);
  I->SetChecked(aChecked);
  I->SetOnExecute(std::move(aExecute));
  return I;
}

void AddMenuSeparator(TRibbonItem* Root, const TKytString& aCaption = {}) {
  auto* I = static_cast<TRibbonItem*>(Root->Items()->Add());
  I->SetCaption(aCaption);
  I->SetCommandStyle(TRibbonCommandStyle::csSeparator);
}

}  // namespace

// [SECTION] Quick access toolbar
TRibbonItem* TRibbon::QuickAccessItemFor(TRibbonItem* aItem) const {
  if (!FQuickAccessToolbar || !aItem) return nullptr;
  TRibbonCollection* items = FQuickAccessToolbar->Items();
  for (Integer i = 0; i < items->Count(); ++i) {
    auto* q = static_cast<TRibbonItem*>(items->Items(i));
    if (q == aItem || (aItem->Action() ? q->Action() == aItem->Action() : q->FQuickAccessSource == aItem)) return q;
  }
  return nullptr;
}

bool TRibbon::AddToQuickAccess(TRibbonItem* aItem) {
  if (!FQuickAccessToolbar || !aItem || QuickAccessItemFor(aItem)) return false;
  auto* q = static_cast<TRibbonItem*>(FQuickAccessToolbar->Items()->Add());
  if (aItem->Action()) {
    q->SetAction(aItem->Action());
  } else {
    q->SetCaption(aItem->Caption());
    q->SetImageIndex(aItem->ImageIndex());
    q->SetOnExecute(aItem->OnExecute());
    q->FQuickAccessSource = aItem;
  }
  q->SetHint(aItem->Hint());
  Changed();
  return true;
}

bool TRibbon::RemoveFromQuickAccess(TRibbonItem* aItem) {
  TRibbonItem* q = QuickAccessItemFor(aItem);
  if (!q) return false;
  if (FHot.Item == q) FHot = TRibbonHit();
  if (FPressed.Item == q) FPressed = TRibbonHit();
  q->Collection()->Delete(q->Index());
  Changed();
  return true;
}

void TRibbon::SetQuickAccessBelow(bool aValue) {
  if (aValue == FQuickAccessBelow) return;
  CloseMenu();
  FQuickAccessBelow = aValue;
  // The band grows or shrinks by the toolbar's row.
  SetBounds(Left(), Top(), Width(), Height() + (aValue ? kQuickAccessRowHeight : -kQuickAccessRowHeight));
  if (FMinimized) FRestoredHeight += aValue ? kQuickAccessRowHeight : -kQuickAccessRowHeight;
  Changed();
}

// [SECTION] Menus
TRibbonItem* TRibbon::MenuRoot(Integer aIndex) {
  if (!FMenuRoots) FMenuRoots = std::make_unique<TRibbonCollection>(this, TCollection::FactoryOf<TRibbonItem>());
  while (FMenuRoots->Count() <= aIndex) FMenuRoots->Add();
  auto* root = static_cast<TRibbonItem*>(FMenuRoots->Items(aIndex));
  root->Items()->Clear();
  return root;
}

void TRibbon::ShowContextMenu(const TPoint& aAt) {
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  ShowContextMenu(HitTest(aAt), ClientToParent(aAt, form), nullptr);
}

void TRibbon::ShowContextMenu(const TRibbonHit& aHit, const TPoint& aFormPos, TRibbonPopup* aHost) {
  // In the popup of a collapsed group or a minimized page, the menu stacks
  // on that popup; elsewhere it replaces whatever menu is open.
  const TRibbonHit hit = aHit;  // aHit may be a field that changes below
  if (aHost)
    CloseStackedMenu();
  else
    CloseMenu();
  FreeClosedMenus();
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  TRibbonItem* root = MenuRoot(0);
  TRibbonItem* item = hit.Item;
  if (item && FQuickAccessToolbar) {
    if (QuickAccessItemFor(item))
      AddMenuItem(root, u"&Remove from Quick Access Toolbar", false, [this, item](TObject*) { RemoveFromQuickAccess(item); });
    else if (!item->HostsControl())
      AddMenuItem(root, u"&Add to Quick Access Toolbar", false, [this, item](TObject*) { AddToQuickAccess(item); });
    AddMenuSeparator(root);
  }
  if (FQuickAccessToolbar)
    AddMenuItem(root,
                FQuickAccessBelow ? u"&Show Quick Access Toolbar Above the Ribbon"
                                  : u"&Show Quick Access Toolbar Below the Ribbon",
                false, [this](TObject*) { SetQuickAccessBelow(!FQuickAccessBelow); });
  AddMenuItem(root, u"Mi&nimize the Ribbon", FMinimized, [this](TObject*) { SetMinimized(!FMinimized); });
  OpenMenu(TComponent::Create<TRibbonPopup>(nullptr, this, TRibbonPopup::pkMenu, root), aFormPos, aHost);
}

void TRibbon::ShowQuickAccessMenu() {
  CloseMenu();
  FreeClosedMenus();
  TCustomForm* form = GetParentForm(this);
  if (!form || !FQuickAccessToolbar) return;
  UpdateLayout();
  TRibbonItem* root = MenuRoot(1);
  AddMenuSeparator(root, u"Customize Quick Access Toolbar");
  // Its items, checked: a click takes one off the toolbar.
  TRibbonCollection* items = FQuickAccessToolbar->Items();
  for (Integer i = 0; i < items->Count(); ++i) {
    auto* q = static_cast<TRibbonItem*>(items->Items(i));
    AddMenuItem(root, q->Caption(), true, [this, q](TObject*) { RemoveFromQuickAccess(q); });
  }
  AddMenuSeparator(root);
  AddMenuItem(root, FQuickAccessBelow ? u"&Show Above the Ribbon" : u"&Show Below the Ribbon", false,
              [this](TObject*) { SetQuickAccessBelow(!FQuickAccessBelow); });
  AddMenuItem(root, u"Mi&nimize the Ribbon", FMinimized, [this](TObject*) { SetMinimized(!FMinimized); });
  OpenMenu(TComponent::Create<TRibbonPopup>(nullptr, this, TRibbonPopup::pkMenu, root),
           ClientToParent({FQuickAccessMoreRect.Left, FQuickAccessMoreRect.Bottom}, form));
}

// [SECTION] Settings
namespace {

// The actions of the items on the ribbon's pages, the application menu and
// the toolbar, by name.
void CollectNamedActions(TRibbonCollection* aItems, std::vector<std::pair<TKytString, TBasicAction*>>& aOut) {
  for (Integer i = 0; i < aItems->Count(); ++i) {
    auto* I = static_cast<TRibbonItem*>(aItems->Items(i));
    if (I->Action() && !I->Action()->Name().empty()) aOut.emplace_back(I->Action()->Name(), I->Action());
    CollectNamedActions(I->Items(), aOut);
  }
}

}  // namespace

TKytString TRibbon::SaveSettings() const {
  TKytString names;
  if (FQuickAccessToolbar) {
    TRibbonCollection* items = FQuickAccessToolbar->Items();
    for (Integer i = 0; i < items->Count(); ++i) {
      auto* q = static_cast<TRibbonItem*>(items->Items(i));
      if (!q->Action() || q->Action()->Name().empty()) continue;
      if (!names.empty()) names += u',';
      names += q->Action()->Name();
    }
  }
  return TKytString(u"Minimized=") + (FMinimized ? u"1" : u"0") + u"\n" + u"QuickAccessBelow=" +
         (FQuickAccessBelow ? u"1" : u"0") + u"\n" + u"QuickAccess=" + names + u"\n";
}

void TRibbon::LoadSettings(const TKytString& aText) {
  std::vector<std::pair<TKytString, TBasicAction*>> named;
  for (Integer t = 0; t < FTabs->Count(); ++t)
    if (TRibbonPage* page = Tab(t)->FPage)
      for (Integer g = 0; g < page->Groups()->Count(); ++g) CollectNamedActions(page->Group(g)->Items(), named);
  if (FApplicationMenu) CollectNamedActions(FApplicationMenu->Items(), named);
  if (FQuickAccessToolbar) CollectNamedActions(FQuickAccessToolbar->Items(), named);
  size_t start = 0;
  while (start < aText.size()) {
    size_t end = aText.find(u'\n', start);
    if (end == TKytString::npos) end = aText.size();
    const TKytString line = Trim(aText.substr(start, end - start));
    start = end + 1;
    const size_t eq = line.find(u'=');
    if (eq == TKytString::npos) continue;
    const TKytString key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    if (SameText(key, u"Minimized")) {
      SetMinimized(value == u"1");
    } else if (SameText(key, u"QuickAccessBelow")) {
      SetQuickAccessBelow(value == u"1");
    } else if (SameText(key, u"QuickAccess") && FQuickAccessToolbar) {
      // The named actions' items, in the stored order; toolbar items without
      // an action stay, after them.
      std::vector<TBasicAction*> actions;
      size_t s = 0;
      while (s <= value.size()) {
        size_t comma = value.find(u',', s);
        if (comma == TKytString::npos) comma = value.size();
        const TKytString name = Trim(value.substr(s, comma - s));
        s = comma + 1;
        auto it = std::find_if(named.begin(), named.end(), [&](const auto& n) { return SameText(n.first, name); });
        if (!name.empty() && it != named.end() && std::find(actions.begin(), actions.end(), it->second) == actions.end())
          actions.push_back(it->second);
      }
      TRibbonCollection* items = FQuickAccessToolbar->Items();
      FHot = FPressed = TRibbonHit();
      for (Integer i = items->Count() - 1; i >= 0; --i) {
        auto* q = static_cast<TRibbonItem*>(items->Items(i));
        if (q->Action()) items->Delete(i);
      }
      for (size_t i = 0; i < actions.size(); ++i) {
        auto* q = static_cast<TRibbonItem*>(items->Insert(static_cast<Integer>(i)));
        q->SetAction(actions[i]);
      }
      Changed();
    }
  }
}

}  // namespace kyt
