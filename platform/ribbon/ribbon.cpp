// TRibbon: style and color map, layout, hit testing, mouse, tabs and items.
// Painting is in ribbon_draw.cpp, key tips in ribbon_keytips.cpp, menus in
// ribbon_popup.cpp.
#include "platform/ribbon/ribbon.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/ribbon/ribbon_layout.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/actnman.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/hints.h"
#include "platform/vcl/published.h"

namespace kyt {

KYT_DEFINE_CLASS(TRibbon)
void TRibbon::DefinePublished(TClassBuilder<TRibbon>& B) {
  using C = TRibbon;
  B.Prop(u"Caption", &C::Caption, &C::SetCaption)
      .Prop(u"StyleName", &C::StyleName, &C::SetStyleName)
      .Prop(u"TabIndex", &C::TabIndex, &C::SetTabIndex)
      .Prop(u"Tabs", &C::Tabs, nullptr)
      .Prop(u"ApplicationMenu", &C::ApplicationMenu, &C::SetApplicationMenu)
      .Prop(u"QuickAccessToolbar", &C::QuickAccessToolbar, &C::SetQuickAccessToolbar)
      .Prop(u"ActionManager", &C::ActionManager, &C::SetActionManager)
      .Prop(u"SmallImages", &C::SmallImages, &C::SetSmallImages)
      .Prop(u"LargeImages", &C::LargeImages, &C::SetLargeImages)
      .Prop(u"Minimized", &C::Minimized, &C::SetMinimized)
      .Prop(u"OnTabChange", &C::OnTabChange, &C::SetOnTabChange);
}

TRibbon::TRibbon(TComponent* AOwner)
    : TCustomControl(AOwner),
      FTabs(std::make_unique<TRibbonCollection>(this, TCollection::FactoryOf<TRibbonTabItem>())),
      FBuffer(std::make_unique<TBitmap>()) {
  FBuffer->SetPixelFormat(pf32bit);
  // A changed picture affects neither sizes nor positions, so the links drop the cached images and
  // the painted band but leave the layout valid.
  for (TChangeLink* link : {&FSmallImagesLink, &FLargeImagesLink})
    link->OnChange = [this](TObject*) {
      FImageCache.clear();
      InvalidateBand();
    };
  SetBounds(0, 0, 774, kRibbonHeight);
  SetAlign(alTop);
  SetControlStyle(ControlStyle() | csAcceptsControls | csOpaque);
  SetDoubleBuffered(true);
}

TRibbon::~TRibbon() = default;

// Takes this ribbon out of the objects that point back to it: the shown page's list of ribbons,
// the application menu and the quick access toolbar. Menus are closed and freed first, while the
// objects they refer to are still attached.
void TRibbon::BeforeDestruction() {
  CloseMenu();
  FreeClosedMenus();
  UnhookForm();
  if (FShownPage) {
    auto& r = FShownPage->FRibbons;
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    FShownPage = nullptr;
  }
  if (FApplicationMenu) FApplicationMenu->FRibbon = nullptr;
  if (FQuickAccessToolbar) FQuickAccessToolbar->FRibbon = nullptr;
  TCustomControl::BeforeDestruction();
}

// [SECTION] Properties
void TRibbon::SetStyleName(const TKytString& v) {
  FStyleName = v;
  // ColorMap() builds the map for the new style when it is next asked.
  FColorMap.reset();
  Changed();
}

// Accepts an index outside the tabs; ActivePage() then answers null and no page is shown.
// SelectTab is the range-checked way in. OnTabChange runs after the layout has been marked stale,
// and stays silent while the component is loading.
void TRibbon::SetTabIndex(Integer v) {
  if (v == FTabIndex) return;
  FTabIndex = v;
  Changed();
  if (!HasState(csLoading) && FOnTabChange) FOnTabChange(this);
}

// The old menu bar loses its back pointer before the new one gets it, so setting the same object
// again also ends up linked. FreeNotification makes Notification clear the field when the menu bar
// is destroyed.
void TRibbon::SetApplicationMenu(TRibbonApplicationMenuBar* v) {
  if (FApplicationMenu) FApplicationMenu->FRibbon = nullptr;
  FApplicationMenu = v;
  if (v) {
    v->FRibbon = this;
    v->FreeNotification(this);
  }
  Changed();
}

void TRibbon::SetQuickAccessToolbar(TRibbonQuickAccessToolbar* v) {
  if (FQuickAccessToolbar) FQuickAccessToolbar->FRibbon = nullptr;
  FQuickAccessToolbar = v;
  if (v) {
    v->FRibbon = this;
    v->FreeNotification(this);
  }
  Changed();
}

void TRibbon::SetActionManager(TActionManager* v) {
  // The manager's image lists are the fallback for item pictures, so pictures cached under the old
  // manager may no longer apply.
  FImageCache.clear();
  FActionManager = v;
  if (v) v->FreeNotification(this);
  Changed();
}

TCustomImageList* TRibbon::SmallImageList() const {
  return FSmallImages ? FSmallImages : FActionManager ? FActionManager->Images() : nullptr;
}

TCustomImageList* TRibbon::LargeImageList() const {
  return FLargeImages ? FLargeImages : FActionManager ? FActionManager->LargeImages() : nullptr;
}

// An action's own list comes first and serves both sizes. Without one, the ribbon's large or small
// list is used, which in turn falls back to the action manager's and may be null.
TCustomImageList* TRibbon::ItemImages(TRibbonItem* aItem, bool aLarge) const {
  if (auto* a = aItem ? dynamic_cast<TContainedAction*>(aItem->Action()) : nullptr)
    if (a->ActionList() && a->ActionList()->Images()) return a->ActionList()->Images();
  return aLarge ? LargeImageList() : SmallImageList();
}

void TRibbon::SetSmallImages(TCustomImageList* v) {
  FImageCache.clear();
  // The link is taken off the old list before the field changes; otherwise that list would go on
  // clearing this ribbon's cache.
  if (FSmallImages) FSmallImages->UnRegisterChanges(&FSmallImagesLink);
  FSmallImages = v;
  if (v) {
    v->FreeNotification(this);
    v->RegisterChanges(&FSmallImagesLink);
  }
  Changed();
}

void TRibbon::SetLargeImages(TCustomImageList* v) {
  FImageCache.clear();
  if (FLargeImages) FLargeImages->UnRegisterChanges(&FLargeImagesLink);
  FLargeImages = v;
  if (v) {
    v->FreeNotification(this);
    v->RegisterChanges(&FLargeImagesLink);
  }
  Changed();
}

// Drops the references to a component that is being destroyed. The tabs' page pointers are cleared
// before the search for hosted controls, so that search does not walk into a page that is itself
// going away.
void TRibbon::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FApplicationMenu) {
    // Closed while the field is still set, since the open menu may be showing this menu bar's
    // items.
    CloseMenu();
    FApplicationMenu = nullptr;
  }
  if (AComponent == FQuickAccessToolbar) FQuickAccessToolbar = nullptr;
  if (AComponent == FActionManager) FActionManager = nullptr;
  if (AComponent == FSmallImages) FSmallImages = nullptr;
  if (AComponent == FLargeImages) FLargeImages = nullptr;
  // Covers lists held in no field here as well: ItemImages can take pictures from the list of an
  // action's own action list.
  if (dynamic_cast<TCustomImageList*>(AComponent)) FImageCache.clear();
  if (AComponent == FShownPage) FShownPage = nullptr;
  for (Integer i = 0; i < FTabs->Count(); ++i)
    if (Tab(i)->FPage == AComponent) Tab(i)->FPage = nullptr;
  if (FPopup == AComponent) FPopup = nullptr;
  // A hosted control that goes away leaves its item.
  if (auto* control = dynamic_cast<TControl*>(AComponent)) {
    for (Integer t = 0; t < FTabs->Count(); ++t) {
      TRibbonPage* page = Tab(t)->FPage;
      if (!page) continue;
      for (Integer g = 0; g < page->Groups()->Count(); ++g) {
        TRibbonCollection* items = page->Group(g)->Items();
        for (Integer i = 0; i < items->Count(); ++i) {
          auto* item = static_cast<TRibbonItem*>(items->Items(i));
          if (item->FControl == control) item->FControl = nullptr;
        }
      }
    }
  }
  Changed();
}

void TRibbon::Loaded() {
  TCustomControl::Loaded();
  HookForm();
  Changed();
}

// The form hook belongs to the form the ribbon sits on, so it is released before the parent
// changes and taken again afterwards. During loading it is left to Loaded().
void TRibbon::SetParent(TWinControl* AParent) {
  UnhookForm();
  TCustomControl::SetParent(AParent);
  if (!HasState(csLoading)) HookForm();
}

void TRibbon::BoundsChanged(bool Moved, bool Resized) {
  TCustomControl::BoundsChanged(Moved, Resized);
  // The layout depends on the size only: a move, or a size it was made for,
  // keeps it.
  if (Resized && (Width() != FLayoutWidth || Height() != FLayoutHeight)) {
    // A collapsed group's popup belongs to the width it opened at.
    if (GroupPopup()) CloseMenu();
    Changed();
  }
}

void TRibbon::FontChanged() {
  TCustomControl::FontChanged();
  Changed();
}

// Tries the ribbon's own style name, then the action manager's. A name that is empty, unknown or
// not a ribbon style is passed over, so a misspelt StyleName still gives the manager's style or,
// failing that, the default one.
TRibbonStyleActionBars* TRibbon::Style() const {
  for (const TKytString* name : {&FStyleName, FActionManager ? &FActionManager->StyleName() : nullptr})
    if (name && !name->empty())
      if (auto* s = dynamic_cast<TRibbonStyleActionBars*>(FindActnBarStyle(*name))) return s;
  return DefaultRibbonStyle();
}

TCustomRibbonSkin* TRibbon::Skin() const { return Style()->Skin(); }

TCustomRibbonColorMap* TRibbon::ColorMap() {
  TRibbonStyleActionBars* style = Style();
  // The map is kept together with the style it was made for. This catches a style that changed
  // through the action manager, where no setter of the ribbon has reset the map.
  if (!FColorMap || FColorMapStyle != style) {
    FColorMap = style->GetColorMapClass(this)();
    FColorMap->UpdateColors();
    FColorMapStyle = style;
  }
  return FColorMap.get();
}

void TRibbon::UpdateColors() {
  ColorMap()->UpdateColors();
  InvalidateBand();
}

void TRibbon::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_THEMECHANGED:
      UpdateColors();
      break;
    case WM_MOUSEWHEEL: {
      // Over the tab row or the page, the wheel moves between the tabs:
      // away from the user to the left, towards the user to the right,
      // stopping at the ends.
      const TPoint p = ScreenToClient(PointFromLParam(Message.LParam));
      // The wheel distance is a signed 16-bit value in the high word. Without the cast a turn of
      // -120 would read as 65416 and move the wrong way.
      const SmallInt delta = static_cast<SmallInt>(Message.WParamHi());
      if (p.Y >= kTabTop && delta != 0 && FTabs->Count() > 0 && !FPopup) {
        // One tab per message, whatever the distance. With four tabs, index 3 and a negative delta
        // give clamp(4, 0, 3) = 3, so nothing is selected anew.
        const Integer next = std::clamp<Integer>(FTabIndex + (delta > 0 ? -1 : 1), 0, FTabs->Count() - 1);
        if (next != FTabIndex) SelectTab(next);
      }
      Message.Result = 1;
      return;
    }
    case WM_KILLFOCUS:
      // Opening a popup can take the focus from the ribbon, so key tips and key navigation end
      // only when no popup is open.
      if (FKeyTipLevel != klNone && !FPopup) HideKeyTips();
      if (!FPopup) EndKeyNavigation();
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
      // A key that FormKeyMessage takes does not reach the inherited handler.
      if (FormKeyMessage(Message)) return;
      break;
    default:
      break;
  }
  TCustomControl::WndProc(Message);
}

void TRibbon::RibbonContentChanged() { Changed(); }

// Marks the layout and the painted band stale without computing anything; UpdateLayout does the
// work when a hit test, a rectangle query or a tab selection next needs it. Use InvalidateBand
// instead when only colors, pictures or the hot item changed.
void TRibbon::Changed() {
  FLayoutValid = false;
  InvalidateBand();
}

void TRibbon::InvalidateBand() {
  // The flag is cleared even while loading or destroying; just the request to repaint is held back
  // then.
  FBufferValid = false;
  if (!HasState(csLoading) && !HasState(csDestroying)) TCustomControl::Invalidate();
}

void TRibbon::Invalidate() {
  FBufferValid = false;
  TCustomControl::Invalidate();
}

void TRibbon::Repaint() {
  FBufferValid = false;
  TCustomControl::Repaint();
}

// [SECTION] Minimizing
Integer TRibbon::PageHeight() const {
  // The quick access row below the ribbon is part of the control's height but not of the page's.
  // When minimized, the page keeps its restored height, because it is still laid out in full for
  // the popup that shows it.
  const Integer row = FQuickAccessBelow ? kQuickAccessRowHeight : 0;
  return (FMinimized ? std::max<Integer>(FRestoredHeight, kRibbonHeight + row) : Height()) - row;
}

bool TRibbon::PagePopupOpen() const { return PagePopup() != nullptr; }

void TRibbon::SetMinimized(bool aValue) {
  if (aValue == FMinimized) return;
  // Closed before FMinimized changes, so that no page popup outlives the state it was opened in.
  CloseMenu();
  FMinimized = aValue;
  // Read before SetBounds shrinks the control. PageHeight and the later restore both depend on it.
  if (aValue) FRestoredHeight = Height();
  // The height follows (and with it, through the alignment, the client
  // area of the form below the ribbon).
  const Integer row = FQuickAccessBelow ? kQuickAccessRowHeight : 0;
  // When restoring, the height is at least one pixel more than the minimized height, even if no
  // greater height was remembered.
  SetBounds(Left(), Top(), Width(),
            aValue ? kMinimizedHeight + row : std::max<Integer>(FRestoredHeight, kMinimizedHeight + row + 1));
  Changed();
}

// Shows a minimized ribbon's page over the form. An open menu is closed first, even when the index
// turns out to be invalid or there is no form.
void TRibbon::ShowPagePopup(Integer aIndex) {
  CloseMenu();
  FreeClosedMenus();
  TCustomForm* form = GetParentForm(this);
  if (!form || aIndex < 0 || aIndex >= FTabs->Count()) return;
  SetTabIndex(aIndex);
  // The page must have its bounds before the popup that displays it is made.
  UpdateLayout();
  auto* popup = TComponent::Create<TRibbonPopup>(nullptr, this, TRibbonPopup::pkPage, nullptr);
  OpenMenu(popup, ClientToParent({0, kPageTop}, form));
  // UpdateLayout ran before this popup existed and hid the page's hosted controls. Now that it is
  // open they can move into it and be shown.
  PlaceControls();
}

TRibbonPage* TRibbon::ActivePage() const {
  if (FTabIndex < 0 || FTabIndex >= FTabs->Count()) return nullptr;
  return Tab(FTabIndex)->FPage;
}

// [SECTION] Layout
namespace {

// A single item with NewRow switches the whole group from columns to rows.
bool InRowFlow(TRibbonGroup* G) {
  for (Integer i = 0; i < G->Items()->Count(); ++i)
    if (static_cast<TRibbonItem*>(G->Items()->Items(i))->NewRow()) return true;
  return false;
}

// An in-ribbon gallery counts as large whatever its ButtonSize; a csMenu item does not count even
// with bsLarge.
bool IsLarge(TRibbonItem* I) {
  return I->IsInRibbonGallery() ||
         (I->ButtonSize() == bsLarge &&
          (I->CommandStyle() == TRibbonCommandStyle::csButton || I->CommandStyle() == TRibbonCommandStyle::csGallery));
}

bool HasDrop(TRibbonItem* I) {
  return I->ButtonType() != btNormal || I->CommandStyle() == TRibbonCommandStyle::csGallery;
}

}  // namespace

// Tries a break at each space and keeps the one whose wider line is narrowest; on a tie the
// earlier break stays. If "Paste Special Now" measures 30 and 70 when broken at the first space,
// and 72 and 24 at the second, the first wins with width 70. A long caption without spaces remains
// on one line, wider than kLargeWrapWidth.
TLargeCaption LargeCaptionLines(TCanvas* Canvas, const TKytString& Text) {
  TLargeCaption best;
  best.Line1 = Text;
  best.Width = Text.empty() ? 0 : Canvas->TextWidth(Text);
  if (best.Width <= kLargeWrapWidth) return best;
  for (size_t i = Text.find(u' '); i != TKytString::npos; i = Text.find(u' ', i + 1)) {
    TLargeCaption c{Text.substr(0, i), Text.substr(i + 1), 0};
    c.Width = std::max(Canvas->TextWidth(c.Line1), Canvas->TextWidth(c.Line2));
    if (best.Line2.empty() || c.Width < best.Width) best = c;
  }
  return best;
}

// Two rows stand at fixed offsets with space around them; other row counts are stacked without
// gaps, so row 2 of three starts at 2 * kSmallHeight.
Integer RibbonRowTop(Integer Rows, Integer Row) {
  if (Rows == 2) return Row == 0 ? 7 : 37;
  return Row * kSmallHeight;
}

// Needs FShownLarge and FShownCaption as LayoutGroup sets them for the stage being tried; the same
// item has other widths at other stages. An explicit Width of the item replaces the computed one,
// except for separators, which return early.
Integer TRibbon::ItemWidth(TCanvas* C, TRibbonItem* I, bool InRows) {
  const TKytString text = I->FShownCaption ? StripHotkey(I->Caption()) : TKytString();
  const Integer tw = text.empty() ? 0 : C->TextWidth(text);
  Integer w = 0;
  switch (I->CommandStyle()) {
    case TRibbonCommandStyle::csSeparator:
      return InRows ? 6 : kSeparatorWidth;
    case TRibbonCommandStyle::csText:
      w = tw + 8;
      break;
    case TRibbonCommandStyle::csComboBox:
    case TRibbonCommandStyle::csCustom:
    case TRibbonCommandStyle::csCheckBox:
    case TRibbonCommandStyle::csRadioButton:
      w = 3 + 13 + 4 + tw + 5;
      break;
    case TRibbonCommandStyle::csControl: {
      // A set LabelWidth wins over the measured text. With a text of 40 pixels and no LabelWidth,
      // a control 100 wide gives 48 + 100 = 148; an item whose control is not there counts 60 in
      // its place.
      const Integer label = I->LabelWidth() ? I->LabelWidth() : (tw ? tw + 8 : 0);
      w = label + (I->Control() ? I->Control()->Width() : 60);
      break;
    }
    case TRibbonCommandStyle::csButton:
    case TRibbonCommandStyle::csMenu:
    case TRibbonCommandStyle::csGallery:
      if (I->FShownLarge && I->IsInRibbonGallery()) {
        w = I->InRibbonColumns() * kInRibbonCell + kInRibbonArrows + 4;
      } else if (I->FShownLarge) {
        const TLargeCaption lines = LargeCaptionLines(C, text);
        // A drop-down's arrow follows the second line.
        const Integer arrow = HasDrop(I) && !lines.Line2.empty() ? 10 : 0;
        // A two-line caption 50 wide on a drop-down gives 50 + 10 + 10 = 70; a one-line caption of
        // 20 gives 30 and is raised to 42.
        w = std::max<Integer>(lines.Width + arrow + 10, 42);
      } else {
        // A caption of 40 pixels makes a plain button 3 + 16 + 44 + 3 = 66 wide. Hidden, it leaves
        // 22, which is what the caption-less stage gains.
        w = 3 + 16 + (tw ? 4 + tw : 0) + 3 + (HasDrop(I) ? kSplitWidth : 0);
      }
      break;
  }
  return I->Width() ? I->Width() : w;
}

namespace {

// A small button with a picture can do without its caption; check and radio
// items, text and hosted controls cannot.
bool CanHideCaption(TRibbonItem* I) {
  return I->ImageIndex() >= 0 &&
         (I->CommandStyle() == TRibbonCommandStyle::csButton || I->CommandStyle() == TRibbonCommandStyle::csMenu ||
          I->CommandStyle() == TRibbonCommandStyle::csGallery);
}

}  // namespace

// The width of a collapsed group's button: its caption in one or two lines
// with the drop-down arrow, as a large drop-down button is.
static Integer CollapsedWidth(TCanvas* C, TRibbonGroup* G) {
  const TLargeCaption lines = LargeCaptionLines(C, StripHotkey(G->Caption()));
  return std::max<Integer>(lines.Width + (lines.Line2.empty() ? 0 : 10) + 10, 42) + 2 * kGroupPadding;
}

// Lays out one group at X for the given stage and leaves the result in the group and its items.
// LayoutPage also calls it for trial measurements, so the bounds and FStage are those of the
// latest call, not necessarily of the stage finally chosen.
void TRibbon::LayoutGroup(TCanvas* C, TRibbonGroup* G, Integer X, Integer Top, Integer Bottom,
                          TRibbonGroupStage Stage) {
  G->FStage = Stage;
  for (Integer i = 0; i < G->Items()->Count(); ++i) {
    auto* I = static_cast<TRibbonItem*>(G->Items()->Items(i));
    // These flags come first because ItemWidth reads them.
    I->FShownLarge = IsLarge(I) && Stage == gsFull;
    I->FShownCaption = I->ShowCaption() && !(Stage >= gsNoCaptions && !I->FShownLarge && CanHideCaption(I));
    // A collapsed group shows none of its items on the ribbon. Empty rectangles keep old positions
    // from being hit or painted; an open popup assigns new ones.
    if (Stage == gsCollapsed) I->FBounds = I->FDropRect = {};
  }
  G->FLauncherRect = {};
  if (Stage == gsCollapsed) {
    G->FBounds = {X, Top, X + CollapsedWidth(C, G), Bottom};
    return;
  }
  const Integer top = Top + kGroupContentTop;
  const Integer rows = G->Rows();
  Integer x = X + kGroupPadding;
  // The rightmost edge placed so far. The group's width comes from it rather than from x, which
  // may include a trailing gap or have gone back to the left in a new row.
  Integer right = x;
  auto place = [&](TRibbonItem* I, const TRect& R) {
    I->FBounds = R;
    I->FDropRect = {};
    if (I->ButtonType() == btSplit ||
        (I->CommandStyle() == TRibbonCommandStyle::csGallery && I->ButtonType() == btSplit)) {
      // The drop part of a large split button is its lower portion; that of a small one is a strip
      // at the right.
      if (I->FShownLarge)
        I->FDropRect = {R.Left, R.Top + kLargeSplitTop, R.Right, R.Bottom};
      else
        I->FDropRect = {R.Right - kSplitWidth, R.Top, R.Right, R.Bottom};
    }
    right = std::max(right, R.Right);
  };
  if (InRowFlow(G)) {
    Integer row = 0;
    for (Integer i = 0; i < G->Items()->Count(); ++i) {
      auto* I = static_cast<TRibbonItem*>(G->Items()->Items(i));
      if (!I->Visible()) {
        I->FBounds = {};
        continue;
      }
      // NewRow on the first item has no effect, so the group starts in row 0.
      if (I->NewRow() && i > 0) {
        row = std::min(row + 1, rows - 1);
        x = X + kGroupPadding;
      }
      const Integer w = ItemWidth(C, I, true);
      const Integer y = top + RibbonRowTop(rows, row);
      if (I->CommandStyle() == TRibbonCommandStyle::csSeparator)
        place(I, {x + 2, y + 2, x + 3, y + kSmallHeight - 2});
      else
        place(I, {x, y, x + w, y + kSmallHeight});
      x += w;
    }
  } else {
    Integer row = 0, colWidth = 0;
    // An empty column adds no gap, so this may be called before a large item or a separator
    // without checking whether small items came before it.
    auto endColumn = [&] {
      if (colWidth) x += colWidth + kItemGap;
      row = 0;
      colWidth = 0;
    };
    for (Integer i = 0; i < G->Items()->Count(); ++i) {
      auto* I = static_cast<TRibbonItem*>(G->Items()->Items(i));
      if (!I->Visible()) {
        I->FBounds = {};
        continue;
      }
      const Integer w = ItemWidth(C, I, false);
      if (I->FShownLarge) {
        // A large item takes the full height, so the column of small items before it must be
        // finished first, even if it still has free rows.
        endColumn();
        place(I, {x, top, x + w, top + kLargeHeight});
        x += w + kItemGap;
      } else if (I->CommandStyle() == TRibbonCommandStyle::csSeparator) {
        endColumn();
        place(I, {x + 1, top, x + 3, top + kLargeHeight});
        x += kSeparatorWidth;
      } else {
        // A hosted control taller than a row (a tree view) spans rows.
        Integer span = 1;
        // Rounds the control's height, with the 2 pixels PlaceControls takes off again, to the
        // nearest number of rows. If a row were 22 pixels, a control 60 high would give (60 + 2 +
        // 11) / 22 = 3 rows.
        if (I->HostsControl() && I->Control())
          span = std::clamp<Integer>((I->Control()->Height() + 2 + kSmallHeight / 2) / kSmallHeight, 1, rows);
        // An item that spans more rows than the column has left starts a new one instead of being
        // split.
        if (row + span > rows) endColumn();
        const Integer y = top + RibbonRowTop(rows, row);
        place(I, {x, y, x + w, top + RibbonRowTop(rows, row + span - 1) + kSmallHeight});
        colWidth = std::max(colWidth, w);
        row += span;
        if (row >= rows) endColumn();
      }
    }
    endColumn();
  }
  const Integer captionW =
      C->TextWidth(StripHotkey(G->Caption())) + 12 + (G->HasDialogLauncher() ? kLauncherSize + 2 : 0);
  // The group is as wide as the largest of its items with padding, its caption with room for the
  // launcher, and 44. The caption can therefore stop a reduced stage from making the group
  // narrower.
  const Integer width = std::max<Integer>({right + kGroupPadding - X, captionW, 44});
  G->FBounds = {X, Top, X + width, Bottom};
  if (G->HasDialogLauncher()) {
    const Integer cy = G->FBounds.Bottom - kGroupCaptionHeight / 2 - 1;
    G->FLauncherRect = {G->FBounds.Right - kLauncherSize - 2, cy - kLauncherSize / 2, G->FBounds.Right - 2,
                        cy - kLauncherSize / 2 + kLauncherSize};
  }
}

// Chooses a stage for each group so that the page fits the ribbon's width, then lays the groups
// out from left to right.
void TRibbon::LayoutPage(TCanvas* C, TRibbonPage* Page) {
  const Integer n = Page->Groups()->Count();
  const Integer top = kGroupTop, bottom = std::max<Integer>(PageHeight() - kGroupBottomGap, top);
  // Every group's width at every stage.
  std::vector<std::array<Integer, gsCollapsed + 1>> widths(static_cast<size_t>(n));
  // Measured by real layouts at position 0, which leave every group collapsed. The positions are
  // provisional until the last loop of this method.
  for (Integer g = 0; g < n; ++g)
    for (Integer st = gsFull; st <= gsCollapsed; ++st) {
      LayoutGroup(C, Page->Group(g), 0, top, bottom, static_cast<TRibbonGroupStage>(st));
      widths[static_cast<size_t>(g)][static_cast<size_t>(st)] = Page->Group(g)->FBounds.Width();
    }
  // Reduce step by step, each step first for the rightmost group, until the
  // groups fit between the margins; a step that makes a group no narrower
  // is passed over.
  std::vector<Integer> stage(static_cast<size_t>(n), gsFull);
  Integer total = kGroupLeft + std::max<Integer>(n - 1, 0) * kGroupGap;
  for (const auto& w : widths) total += w[gsFull];
  const Integer room = Width() - kGroupLeft;
  // Suppose the total is 410, the room 300, and both groups are 200 wide, 150 at the first reduced
  // level and 120 at the next. The right group goes to 150 (360), the left to 150 (310), then the
  // right to 120 (280), and the loops stop. If even the collapsed groups are too wide, the last
  // ones run past the edge.
  for (Integer level = gsSmallItems; level <= gsCollapsed && total > room; ++level)
    for (Integer g = n - 1; g >= 0 && total > room; --g) {
      const auto& w = widths[static_cast<size_t>(g)];
      Integer& st = stage[static_cast<size_t>(g)];
      // Compared with the stage the group has now, not the full one, so a passed-over level does
      // not disturb a later, narrower one.
      if (w[static_cast<size_t>(level)] >= w[static_cast<size_t>(st)]) continue;
      total -= w[static_cast<size_t>(st)] - w[static_cast<size_t>(level)];
      st = level;
    }
  Integer x = kGroupLeft;
  for (Integer g = 0; g < n; ++g) {
    TRibbonGroup* G = Page->Group(g);
    // Replaces the bounds and stage the trial layouts left behind.
    LayoutGroup(C, G, x, top, bottom, static_cast<TRibbonGroupStage>(stage[static_cast<size_t>(g)]));
    x = G->FBounds.Right + kGroupGap;
  }
  // An open collapsed group keeps its items where its popup shows them.
  if (TRibbonPopup* popup = GroupPopup(); popup && popup->Group()->FStage == gsCollapsed) popup->Layout();
}

void TRibbon::LayoutTabs(TCanvas* C) {
  // Tabs that do not fit the width come closer to their captions.
  Integer texts = 0;
  for (Integer i = 0; i < FTabs->Count(); ++i) texts += C->TextWidth(StripHotkey(Tab(i)->FCaption)) + 1;
  const Integer n = std::max<Integer>(FTabs->Count(), 1);
  // Shares the free width between both sides of the tabs: 60 pixels left over for 5 tabs give 60 /
  // 10 = 6 a side. A negative remainder yields the minimum of 4, and the tabs may then run past
  // the edge. Counting at least one tab avoids a division by zero.
  const Integer padding = std::clamp<Integer>((Width() - kTabLeft - 4 - texts) / (2 * n), 4, kTabPadding);
  Integer x = kTabLeft;
  for (Integer i = 0; i < FTabs->Count(); ++i) {
    TRibbonTabItem* t = Tab(i);
    // The minimum of 40 applies only while the padding is unreduced; squeezed tabs may be
    // narrower.
    const Integer w = std::max<Integer>(C->TextWidth(StripHotkey(t->FCaption)) + 2 * padding,
                                        padding == kTabPadding ? 40 : 0);
    t->FBounds = {x, kTabTop, x + w, kTabTop + kTabHeight};
    x += w + 1;
  }
}

TRect CaptionBarTitleRect(Integer aTextWidth, Integer aLeftEnd, Integer aWidth) {
  const Integer left = aLeftEnd + 8, right = std::max(aWidth - 8, left);
  // Centred on the band while it fits beside the toolbar, else centred in
  // the room left, else as much as fits (painted with an ellipsis).
  if (aTextWidth >= right - left) return {left, 0, right, kCaptionHeight};
  // For a width of 800 and a text of 100, x starts at 350. With the left end at 200 the room is
  // 208 to 792 and 350 stays. With it at 400 the room begins at 408, so x becomes 408 + (384 -
  // 100) / 2 = 550.
  Integer x = (aWidth - aTextWidth) / 2;
  if (x < left || x + aTextWidth > right) x = left + (right - left - aTextWidth) / 2;
  return {x, 0, x + aTextWidth, kCaptionHeight};
}

// Brings the rectangles up to date if something has marked them stale; otherwise it costs nothing.
// The order matters: the caption needs the ends of the button and toolbar, and the hosted controls
// need the finished page.
void TRibbon::UpdateLayout() {
  if (FLayoutValid) return;
  // Set before the work, so that a nested call returns at once, and a Changed() arriving meanwhile
  // leaves the layout stale for the next call.
  FLayoutValid = true;
  ++FLayoutCount;
  // BoundsChanged compares against this size to tell whether a resize needs a new layout.
  FLayoutWidth = Width();
  FLayoutHeight = Height();
  FBufferValid = false;
  // Text is measured on the buffer's canvas, with the ribbon's font set first because the widths
  // depend on it.
  TCanvas* C = FBuffer->Canvas();
  C->SetFont(*Font());
  FAppButtonRect = FApplicationMenu ? TRect{2, 1, 2 + kAppButtonSize, 1 + kAppButtonSize} : TRect{};
  // The quick access toolbar: beside the application button.
  // (or in a row of its own below the ribbon), its customize arrow last.
  FQuickAccessRect = FQuickAccessMoreRect = {};
  if (FQuickAccessToolbar) {
    const Integer y = FQuickAccessBelow ? Height() - kQuickAccessRowHeight + 2 : 2;
    // The toolbar's frame begins 6 pixels before its first button. Without an application menu x
    // is 4 + 6 + 6 = 16 and the frame starts at 10; below the ribbon they are 8 and 2.
    Integer x = FQuickAccessBelow ? 8 : (FApplicationMenu ? FAppButtonRect.Right : 4) + 6 + 6;
    const Integer left = x - 6;
    TRibbonCollection* items = FQuickAccessToolbar->Items();
    for (Integer i = 0; i < items->Count(); ++i) {
      auto* I = static_cast<TRibbonItem*>(items->Items(i));
      I->FBounds = {x, y, x + kSmallHeight, y + kSmallHeight};
      I->FDropRect = {};
      x += kSmallHeight;
    }
    FQuickAccessMoreRect = {x, y, x + kQuickAccessMoreWidth, y + kSmallHeight};
    x += kQuickAccessMoreWidth;
    FQuickAccessRect = {left, y, x + 6, y + kSmallHeight};
  }
  FCaptionRect = CaptionBarTitleRect(C->TextWidth(Caption()),
                                     std::max(FQuickAccessBelow ? 0 : FQuickAccessRect.Right, FAppButtonRect.Right), Width());
  LayoutTabs(C);
  FPageRect = {0, kPageTop, Width(), PageHeight()};
  // Only the selected tab's page is laid out; the ribbon follows it for changes.
  TRibbonPage* page = ActivePage();
  // The page keeps a list of the ribbons showing it. This ribbon leaves the old page's list before
  // joining the new one, so it is not entered twice and no longer hears from a page it does not
  // show.
  if (FShownPage != page) {
    if (FShownPage) {
      auto& r = FShownPage->FRibbons;
      r.erase(std::remove(r.begin(), r.end(), this), r.end());
    }
    FShownPage = page;
    if (page) {
      page->FRibbons.push_back(this);
      page->FreeNotification(this);
    }
  }
  if (page) LayoutPage(C, page);
  PlaceControls();
}

// Gives the hosted controls their parent, position and visibility. It walks the pages of all tabs,
// not just the shown one, because controls of a page just left must be hidden. Safe to repeat: the
// parent is set only when it differs.
void TRibbon::PlaceControls() {
  for (Integer t = 0; t < FTabs->Count(); ++t) {
    TRibbonPage* page = Tab(t)->FPage;
    if (!page) continue;
    const bool shown = page == FShownPage && t == FTabIndex;
    for (Integer g = 0; g < page->Groups()->Count(); ++g) {
      TRibbonGroup* G = page->Group(g);
      // A collapsed group's controls live in its popup while it is open.
      TWinControl* parent = this;
      bool groupShown = shown;
      Integer dy = 0;
      if (shown && G->FStage == gsCollapsed) {
        groupShown = GroupPopup() && GroupPopup()->Group() == G;
        if (groupShown) parent = GroupPopup();
      } else if (shown && FMinimized) {
        // A minimized ribbon's page lives in its popup while it is open.
        groupShown = PagePopupOpen();
        // The popup starts where the page does, at kPageTop in the ribbon, so the page's positions
        // move up by that amount. A collapsed group needs no shift, as its popup lays the items
        // out in its own coordinates.
        if (groupShown) parent = PagePopup(), dy = -kPageTop;
      }
      TRibbonCollection* items = G->Items();
      for (Integer i = 0; i < items->Count(); ++i) {
        auto* I = static_cast<TRibbonItem*>(items->Items(i));
        TControl* c = I->Control();
        if (!c || !I->HostsControl()) continue;
        // The parent comes before the bounds, which are relative to it. Controls that are not
        // shown have the ribbon as parent here, and so leave a popup that no longer hosts them.
        if (c->Parent() != parent) c->SetParent(parent);
        if (!groupShown || !I->Visible()) {
          c->SetVisible(false);
          continue;
        }
        const TRect& r = I->FBounds;
        // The control sits at the right of its item and the label gets the rest: a control of 100
        // in an item of 150 starts 50 pixels in. One wider than the item starts at the left and is
        // cut to the item's width.
        const Integer label = r.Width() - c->Width();
        c->SetBounds(r.Left + std::max<Integer>(label, 0), r.Top + 1 + dy, std::min(c->Width(), r.Width()),
                     r.Height() - 2);
        c->SetVisible(true);
      }
    }
  }
}

// [SECTION] Hit testing and the mouse
TRibbonHit TRibbon::HitTest(const TPoint& P) {
  // The rectangles must be current before they are compared. The first match wins, in the order
  // application button, quick access toolbar, tabs, page, which settles places where they might
  // overlap.
  UpdateLayout();
  TRibbonHit h;
  auto in = [&](const TRect& r) { return P.X >= r.Left && P.X < r.Right && P.Y >= r.Top && P.Y < r.Bottom; };
  if (FApplicationMenu) {
    // The round button: the distance from its centre.
    const Integer cx = (FAppButtonRect.Left + FAppButtonRect.Right) / 2,
                  cy = (FAppButtonRect.Top + FAppButtonRect.Bottom) / 2;
    const Integer r = kAppButtonSize / 2;
    // Compares squared distances, so no root is needed; the corners of the button's square fall
    // through to what lies there.
    if ((P.X - cx) * (P.X - cx) + (P.Y - cy) * (P.Y - cy) <= r * r) {
      h.Kind = rhAppButton;
      return h;
    }
  }
  if (FQuickAccessToolbar) {
    TRibbonCollection* items = FQuickAccessToolbar->Items();
    for (Integer i = 0; i < items->Count(); ++i) {
      auto* I = static_cast<TRibbonItem*>(items->Items(i));
      if (in(I->FBounds)) {
        h.Kind = rhQuickAccess;
        h.Item = I;
        return h;
      }
    }
    if (in(FQuickAccessMoreRect)) {
      h.Kind = rhQuickAccessMenu;
      return h;
    }
  }
  for (Integer i = 0; i < FTabs->Count(); ++i)
    if (in(Tab(i)->FBounds)) {
      h.Kind = rhTab;
      h.Index = i;
      return h;
    }
  TRibbonPage* page = FShownPage;
  // The groups of a minimized ribbon keep their bounds although they are not on view, so they must
  // not be hit unless their popup is open.
  if (!page || (FMinimized && !PagePopupOpen())) return h;
  for (Integer g = 0; g < page->Groups()->Count(); ++g) {
    TRibbonGroup* G = page->Group(g);
    if (in(G->FBounds)) return GroupHitTest(G, P);
  }
  return h;
}

// Finds what lies at a point inside a group, falling back to the group itself. With aInPopup the
// items of a collapsed group are searched too, as its popup shows them; on the ribbon the same
// group counts as one button.
TRibbonHit TRibbon::GroupHitTest(TRibbonGroup* aGroup, const TPoint& aPoint, bool aInPopup) {
  TRibbonGroup* G = aGroup;
  auto in = [&](const TRect& r) {
    return aPoint.X >= r.Left && aPoint.X < r.Right && aPoint.Y >= r.Top && aPoint.Y < r.Bottom;
  };
  TRibbonHit h;
  h.Kind = rhGroup;
  h.Group = G;
  if (G->FStage == gsCollapsed && !aInPopup) {
    h.Kind = rhCollapsedGroup;
    return h;
  }
  if (G->HasDialogLauncher() && in(G->FLauncherRect)) {
    h.Kind = rhLauncher;
    return h;
  }
  for (Integer i = 0; i < G->Items()->Count(); ++i) {
    auto* I = static_cast<TRibbonItem*>(G->Items()->Items(i));
    if (!I->Visible() || !in(I->FBounds)) continue;
    // Separators, texts and hosted controls do not react as items, so the point counts as the
    // group's.
    if (I->CommandStyle() == TRibbonCommandStyle::csSeparator || I->CommandStyle() == TRibbonCommandStyle::csText ||
        I->HostsControl())
      break;
    if (I->IsInRibbonGallery() && I->FShownLarge) {
      // Its cells run themselves; its arrows scroll, the last opens it.
      const TRect& b = I->FBounds;
      if (aPoint.X >= b.Right - kInRibbonArrows) {
        const Integer third = b.Height() / 3;
        h.Item = I;
        // The arrow strip is divided in three by height. At 66 pixels, the first 22 scroll up, the
        // next 22 scroll down and the rest opens the gallery.
        h.Kind = aPoint.Y < b.Top + third ? rhGalleryUp : aPoint.Y < b.Top + 2 * third ? rhGalleryDown : rhItemDrop;
        return h;
      }
      for (const auto& [cell, r] : GalleryCells(I))
        if (in(r)) {
          h.Item = cell;
          h.Kind = rhItem;
          return h;
        }
      return h;
    }
    h.Item = I;
    h.Kind = !I->FDropRect.IsEmpty() && in(I->FDropRect) ? rhItemDrop : rhItem;
    return h;
  }
  return h;
}

void TRibbon::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  TRibbonHit h = HitTest({X, Y});
  // A disabled item is treated as plain group area, so it neither lights up nor shows a hint.
  if (h.Item && !h.Item->Enabled()) h.Kind = rhGroup, h.Item = nullptr;
  // The mouse sends many moves within one item; the band is repainted only when the target
  // changes. FHot must be set before ItemHintChanged, which reads the hint from it.
  if (!(h == FHot)) {
    const bool otherItem = h.Item != FHot.Item;
    FHot = h;
    InvalidateBand();
    if (otherItem) ItemHintChanged();
  }
}

void TRibbon::ItemHintChanged() {
  // The hints of the window layer belong to controls: the ribbon shows its
  // hot item's hint as its own and tells the layer that the mouse came to
  // it anew.
  SetHint(FHot.Item ? FHot.Item->HintText() : TKytString());
  HintMouseMove(nullptr);
  if (FHot.Item) HintMouseMove(this);
}

void TRibbon::MouseLeave() {
  TCustomControl::MouseLeave();
  // The popup of a collapsed group or a minimized page keeps the hot item
  // it shows.
  if (HostMenu()) return;
  if (!(FHot == TRibbonHit())) {
    FHot = TRibbonHit();
    InvalidateBand();
    SetHint(TKytString());
  }
}

void TRibbon::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (FKeyTipLevel != klNone) HideKeyTips();
  if (Button != mbLeft) return;
  if (Shift.Contains(ssDouble) && HitTest({X, Y}).Kind == rhTab) {
    // A double click on a tab minimizes the ribbon or restores it.
    const Integer tab = HitTest({X, Y}).Index;
    SetMinimized(!FMinimized);
    // SetMinimized has marked the layout stale; selecting the tab lays the page out for the new
    // height.
    SelectTab(tab);
    return;
  }
  PressHit(HitTest({X, Y}));
}

// Handles a press. Tabs, gallery arrows and most menus act at once; plain items, launchers and
// quick access items wait for ReleaseHit, which compares its target with FPressed.
void TRibbon::PressHit(const TRibbonHit& aHit) {
  const TRibbonHit h = aHit;  // aHit may be a field that changes below
  FHot = h;
  if (h.Kind == rhTab && FMinimized) {
    // A minimized ribbon's tab opens its page over the form, or closes it.
    if (PagePopupOpen() && h.Index == FTabIndex)
      CloseMenu();
    else
      ShowPagePopup(h.Index);
    return;
  }
  if (h.Kind == rhTab) {
    // Tabs are chosen as the button goes down.
    SelectTab(h.Index);
    return;
  }
  // A disabled item leaves FPressed alone, so the press starts no command.
  if (h.Item && !h.Item->Enabled()) return;
  FPressed = h;
  if (h.Kind == rhGalleryUp || h.Kind == rhGalleryDown) {
    // FPressed stays on the arrow, but its release does nothing: Activate has no case for the
    // arrows.
    ScrollGallery(h.Item, h.Kind == rhGalleryUp ? -1 : 1);
    return;
  }
  if (h.Kind == rhAppButton || h.Kind == rhCollapsedGroup || h.Kind == rhQuickAccessMenu) {
    // Forgotten before the menu opens, so that releasing the button does not activate the same
    // target a second time.
    FPressed = TRibbonHit();
    if (h.Kind == rhAppButton)
      ShowApplicationMenu();
    else if (h.Kind == rhQuickAccessMenu)
      ShowQuickAccessMenu();
    else
      ShowGroupPopup(h.Group);
    return;
  }
  if (h.Kind == rhItemDrop || (h.Kind == rhItem && h.Item->ButtonType() == btDropDown) ||
      (h.Kind == rhItem && h.Item->CommandStyle() == TRibbonCommandStyle::csGallery &&
       h.Item->ButtonType() != btSplit)) {
    // Drop-downs open as the button goes down.
    FPressed = TRibbonHit();
    ShowItemMenu(h.Item);
    return;
  }
  InvalidateBand();
}

void TRibbon::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button == mbRight) {
    ShowContextMenu({X, Y});
    return;
  }
  if (Button != mbLeft) return;
  ReleaseHit(HitTest({X, Y}));
}

// Runs the target only if the button went down on the same one, so a press can be cancelled by
// moving away before letting go.
void TRibbon::ReleaseHit(const TRibbonHit& aHit) {
  const TRibbonHit h = aHit;
  TRibbonHit pressed = FPressed;
  // Cleared before Activate, because a command may open a window and bring further mouse messages
  // while it runs.
  FPressed = TRibbonHit();
  FHot = h;
  InvalidateBand();
  if (pressed.Kind != rhNone && pressed == h) Activate(h);
}

void TRibbon::Activate(const TRibbonHit& Hit) {
  switch (Hit.Kind) {
    case rhTab:
      SelectTab(Hit.Index);
      break;
    case rhAppButton:
      ShowApplicationMenu();
      break;
    case rhLauncher:
      // An open popup is closed first, so it does not remain above the dialog.
      CloseMenu();
      Hit.Group->LaunchDialog();
      break;
    case rhCollapsedGroup:
      ShowGroupPopup(Hit.Group);
      break;
    case rhItemDrop:
      ShowItemMenu(Hit.Item);
      break;
    case rhQuickAccess:
    case rhItem:
      // Quick access drop-downs arrive here on release, since PressHit opens menus at once only
      // for items of the page. A split gallery runs its main part as a command.
      if (Hit.Item->ButtonType() == btDropDown ||
          (Hit.Item->CommandStyle() == TRibbonCommandStyle::csGallery && Hit.Item->ButtonType() != btSplit))
        ShowItemMenu(Hit.Item);
      else
        ExecuteItem(Hit.Item);
      break;
    default:
      break;
  }
}

void TRibbon::ExecuteItem(TRibbonItem* Item) {
  if (!Item || !Item->Enabled()) return;
  // A command closes the popup of a collapsed group or minimized page it was
  // run from.
  if (HostMenu() && !Item->HostsControl()) CloseMenu();
  // A hosted control takes the focus instead.
  if (Item->HostsControl()) {
    if (auto* c = dynamic_cast<TWinControl*>(Item->Control()); c && c->CanFocus()) c->SetFocus();
    return;
  }
  Item->Execute();
  InvalidateBand();
}

// Runs the first enabled, visible item with this shortcut and reports whether there was one. The
// pages of all tabs are searched in order, then the quick access toolbar, then the application
// menu, with sub-items following their parent.
bool TRibbon::ExecuteShortCut(TShortCut Key) {
  if (Key == scNone) return false;
  // Items without an action: the action lists dispatch the others.
  TRibbonItem* found = nullptr;
  // A std::function because the lambda calls itself for sub-items, which a plain auto variable
  // could not do.
  std::function<void(TRibbonCollection*)> search = [&](TRibbonCollection* items) {
    for (Integer i = 0; i < items->Count() && !found; ++i) {
      auto* I = static_cast<TRibbonItem*>(items->Items(i));
      if (!I->Action() && I->ShortCut() == Key && I->Enabled() && I->Visible())
        found = I;
      else
        search(I->Items());
    }
  };
  for (Integer t = 0; t < FTabs->Count() && !found; ++t)
    if (TRibbonPage* page = Tab(t)->FPage)
      for (Integer g = 0; g < page->Groups()->Count() && !found; ++g) search(page->Group(g)->Items());
  if (!found && FQuickAccessToolbar) search(FQuickAccessToolbar->Items());
  if (!found && FApplicationMenu) search(FApplicationMenu->Items());
  if (!found) return false;
  ExecuteItem(found);
  return true;
}

// Ignores an index out of range. The layout is renewed at once rather than at the next paint, so
// that the page's hosted controls are in place on return.
void TRibbon::SelectTab(Integer Index) {
  if (Index < 0 || Index >= FTabs->Count()) return;
  SetTabIndex(Index);
  UpdateLayout();
}

// [SECTION] In-ribbon galleries
std::vector<std::pair<TRibbonItem*, TRect>> TRibbon::GalleryCells(TRibbonItem* aGallery) const {
  std::vector<std::pair<TRibbonItem*, TRect>> out;
  const Integer cols = aGallery->InRibbonColumns();
  if (cols <= 0 || aGallery->FBounds.IsEmpty()) return out;
  std::vector<TRibbonItem*> cells;
  for (Integer i = 0; i < aGallery->Items()->Count(); ++i) {
    auto* c = static_cast<TRibbonItem*>(aGallery->Items()->Items(i));
    // ScrollGallery counts cells by the same test; the two must agree, or scrolling would stop at
    // the wrong row.
    if (c->Visible() && c->CommandStyle() != TRibbonCommandStyle::csSeparator) cells.push_back(c);
  }
  const TRect& b = aGallery->FBounds;
  const Integer top = b.Top + (b.Height() - kInRibbonCell) / 2;
  // Only one row is on view. With 4 columns and FGalleryRow 2 the cells are 8 to 11; with 10 cells
  // in all, just 8 and 9 are returned.
  const size_t first = static_cast<size_t>(aGallery->FGalleryRow * cols);
  for (size_t k = first; k < cells.size() && k < first + static_cast<size_t>(cols); ++k) {
    const Integer x = b.Left + 2 + static_cast<Integer>(k - first) * kInRibbonCell;
    out.push_back({cells[k], {x, top, x + kInRibbonCell, top + kInRibbonCell}});
  }
  return out;
}

void TRibbon::ScrollGallery(TRibbonItem* aGallery, Integer aRows) {
  const Integer cols = std::max<Integer>(aGallery->InRibbonColumns(), 1);
  Integer cells = 0;
  for (Integer i = 0; i < aGallery->Items()->Count(); ++i) {
    auto* c = static_cast<TRibbonItem*>(aGallery->Items()->Items(i));
    if (c->Visible() && c->CommandStyle() != TRibbonCommandStyle::csSeparator) ++cells;
  }
  // Rounded up so that a partly filled last row can be reached: 10 cells in 4 columns give 13 / 4
  // = 3 rows, and FGalleryRow stays within 0 to 2. An empty gallery counts as one row, which keeps
  // the upper limit from going negative.
  const Integer rows = std::max<Integer>((cells + cols - 1) / cols, 1);
  aGallery->FGalleryRow = std::clamp<Integer>(aGallery->FGalleryRow + aRows, 0, rows - 1);
  InvalidateBand();
}

// [SECTION] Test hooks
Integer BestCaptionMatch(const std::vector<TKytString>& aCaptions, const TKytString& aWanted) {
  // An exact match wins even over an earlier one that differs in case: "Save" in {"SAVE", "Save"}
  // gives 1, while "save" gives 0, the first caseless match. The result is -1 when neither exists.
  const TKytString want = StripHotkey(aWanted);
  Integer caseless = -1;
  for (size_t i = 0; i < aCaptions.size(); ++i) {
    const TKytString caption = StripHotkey(aCaptions[i]);
    if (caption == want) return static_cast<Integer>(i);
    if (caseless < 0 && SameText(caption, want)) caseless = static_cast<Integer>(i);
  }
  return caseless;
}

TRect TRibbon::TabRect(const TKytString& Caption) {
  // The bounds are current only after this. A caption that matches no tab gives an empty
  // rectangle.
  UpdateLayout();
  std::vector<TKytString> captions;
  for (Integer i = 0; i < FTabs->Count(); ++i) captions.push_back(Tab(i)->FCaption);
  const Integer i = BestCaptionMatch(captions, Caption);
  return i < 0 ? TRect{} : Tab(i)->FBounds;
}

TRect TRibbon::GroupRect(const TKytString& Caption) {
  UpdateLayout();
  // Groups are looked up on the shown page alone; those of other tabs have no current layout.
  if (!FShownPage) return {};
  std::vector<TKytString> captions;
  for (Integer g = 0; g < FShownPage->Groups()->Count(); ++g) captions.push_back(FShownPage->Group(g)->Caption());
  const Integer g = BestCaptionMatch(captions, Caption);
  return g < 0 ? TRect{} : FShownPage->Group(g)->FBounds;
}

// Gathers the items of the shown page, the quick access toolbar and an open popup into one list
// before matching. An exact caption in the popup therefore beats a caseless one on the page, while
// equal matches go to the earlier place.
TRibbonItem* TRibbon::FindItem(const TKytString& Caption) {
  UpdateLayout();
  // Where a caption is looked for, in order.
  std::vector<TRibbonItem*> items;
  auto add = [&](TRibbonCollection* aItems) {
    for (Integer i = 0; i < aItems->Count(); ++i) items.push_back(static_cast<TRibbonItem*>(aItems->Items(i)));
  };
  if (FShownPage)
    for (Integer g = 0; g < FShownPage->Groups()->Count(); ++g) add(FShownPage->Group(g)->Items());
  if (FQuickAccessToolbar) add(FQuickAccessToolbar->Items());
  if (FPopup)
    for (const TRibbonPopup::TRow& r : FPopup->Rows()) items.push_back(r.Item);
  std::vector<TKytString> captions;
  for (TRibbonItem* I : items) captions.push_back(I->Caption());
  const Integer i = BestCaptionMatch(captions, Caption);
  return i < 0 ? nullptr : items[static_cast<size_t>(i)];
}

TRect TRibbon::ItemRect(const TKytString& Caption) {
  TRibbonItem* I = FindItem(Caption);
  if (!I) return {};
  // Menu rows and the items of an open collapsed group: in ribbon
  // coordinates through the form.
  auto moved = [&](TRibbonPopup* aPopup, TRect b) {
    // The popup's origin is converted to the form's coordinates and from there to the ribbon's,
    // since the two controls do not share a coordinate system.
    const TPoint o = ParentToClient(aPopup->ClientToParent({0, 0}, GetParentForm(this)), GetParentForm(this));
    b.Left += o.X, b.Right += o.X, b.Top += o.Y, b.Bottom += o.Y;
    return b;
  };
  if (FPopup)
    for (const TRibbonPopup::TRow& r : FPopup->Rows())
      if (r.Item == I) return moved(FPopup, r.Bounds);
  // The bounds of a collapsed group's items are relative to its open popup and need the shift;
  // those of other items already are in ribbon coordinates.
  if (TRibbonPopup* group = GroupPopup(); group && I->ContentOwner() == group->Group()) return moved(group, I->FBounds);
  return I->FBounds;
}

}  // namespace kyt
