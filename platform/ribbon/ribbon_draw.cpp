// TRibbon painting: the whole band into the back buffer, from the skin's
// slots and the color map's colors only.
#include <algorithm>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawtext.h"
#include "platform/ribbon/ribbon.h"
#include "platform/ribbon/ribbon_layout.h"
#include "platform/ribbon/ribbon_slots.h"

namespace kyt {

// Each slot painted through here is first put on FTrace, if one is set, with its rectangle in the
// target's coordinates. The clip is the whole target, so a Dest that reaches past an edge is cut
// there.
void TRibbon::DrawSlot(TRibbonSlotId Id, const TRect& Dest) {
  if (FTrace) FTrace->push_back({Id, Dest});
  TBitmap& target = Target();
  PaintRibbonSlot(target, Skin()->SlotPixels(RibbonSlot(Id).Rect), Id, Dest, {0, 0, target.Width(), target.Height()});
}

// Asks the question of the same pixels that DrawSlot would paint at Dest. Callers use it to leave
// out a background fill of Area that the slot would cover completely.
bool TRibbon::SlotHides(TRibbonSlotId Id, const TRect& Dest, const TRect& Area) const {
  return RibbonSlotHides(Skin()->SlotPixels(RibbonSlot(Id).Rect), Id, Dest, Area);
}

// DT_NOPREFIX makes an ampersand print as a character, so captions that carry a hotkey mark go
// through StripHotkey first. Font and brush are set before RequireState because DrawTextW works on
// the raw handle, and the clear brush keeps the text from painting a box behind itself. DrawTextW
// takes a writable rectangle, hence the copy of R.
void TRibbon::DrawText(const TKytString& Text, const TRect& R, TColor Color, UINT Format) {
  if (Text.empty()) return;
  TCanvas* C = Target().Canvas();
  C->Font()->SetColor(Color);
  C->Brush()->SetStyle(bsClear);
  C->RequireState();
  TRect r = R;
  DrawTextW(C->Handle(), Text.c_str(), static_cast<Integer>(Text.size()), &r, Format | DT_NOPREFIX);
}

// Enabled and disabled looks are separate entries, so a change of state needs no redraw of either.
// The bitmap returned stays owned by the cache, and a later call that finds the stamp changed
// replaces it, so use it at once and do not keep it. Index is not checked here; DrawImage does
// that before calling.
const TBitmap* TRibbon::CachedImage(const TCustomImageList* List, Integer Index, bool Enabled) {
  TCachedImage& entry = FImageCache[{List, Index, Enabled}];
  if (!entry.Image || entry.Stamp != List->Stamp()) {
    // The list draws the image over transparent black: the result is the
    // image with premultiplied alpha, as the list would compose it.
    auto img = std::make_unique<TBitmap>();
    // The alpha channel exists only with 32 bits per pixel, so the format is set before the list
    // draws.
    img->SetPixelFormat(pf32bit);
    img->SetSize(List->Width(), List->Height());
    img->SetAlphaFormat(afPremultiplied);
    List->Draw(img->Canvas(), 0, 0, Index, Enabled);
    entry = {List->Stamp(), std::move(img)};
  }
  return entry.Image.get();
}

// X and Y are the top left corner, and the image keeps its own size. With no list, or an index
// below zero or past the end, nothing is drawn and the button face stays as it is.
void TRibbon::DrawImage(TRibbonItem* I, Integer X, Integer Y, bool Large) {
  TCustomImageList* list = Large ? LargeImageList() : SmallImageList();
  if (!list || I->ImageIndex() < 0 || I->ImageIndex() >= list->Count()) return;
  // Any list (the ribbon's own or the action manager's) is drawn from its
  // cached composition, made again when the list's stamp has moved on.
  const TBitmap* img = CachedImage(list, I->ImageIndex(), I->Enabled());
  const TRect all{0, 0, img->Width(), img->Height()};
  TBitmap& target = Target();
  // The destination is as large as the source, so the blend does not scale; it is used here for
  // its alpha.
  BlendScaled(target, *img, all, {X, Y, X + img->Width(), Y + img->Height()}, {0, 0, target.Width(), target.Height()});
}

void TRibbon::DrawArrow(const TRect& aRect, bool aEnabled) {
  if (aEnabled) {
    DrawSlot(rsArrowDown, aRect);
    return;
  }
  // A disabled item's arrow: the same triangle in the disabled text color.
  const TColor color = ColorMap()->DisabledFontColor;
  const Integer w = aRect.Width();
  // Each row loses a pixel on both sides. In a rectangle 7 wide and 4 high the rows are 7, 5, 3
  // and 1 pixels wide; in a taller one the width test ends the loop before a row would be empty.
  for (Integer row = 0; row < aRect.Height() && w - 2 * row > 0; ++row)
    FillOpaque(Target(), {aRect.Left + row, aRect.Top + row, aRect.Left + w - row, aRect.Top + row + 1}, color);
}

// Pressed outranks checked, and checked outranks plain hover. With all three states false the
// result is still the hover slot, so a caller must first decide that the button needs a face at
// all.
TRibbonSlotId TRibbon::ButtonSlot(bool Large, bool Hover, bool Pressed, bool Checked) const {
  if (Pressed) return Large ? rsLargePressed : rsSmallPressed;
  if (Checked && Hover) return Large ? rsLargeHoverSelected : rsSmallHoverSelected;
  if (Checked) return Large ? rsLargeSelected : rsSmallSelected;
  return Large ? rsLargeHover : rsSmallHover;
}

// The setting belongs to the window handle, so it follows the inherited call that creates the
// handle and is applied again whenever the window is recreated.
void TRibbon::CreateWnd() {
  TCustomControl::CreateWnd();
  SetWindowPaintsOpaque(Handle(), true);
}

// The band is finished in the buffer and reaches the window in one copy, so no half-painted state
// shows. The source handle is fetched after PaintBand, which may resize the buffer.
void TRibbon::PaintWindow(HDC DC) {
  FreeClosedMenus();
  PaintBand();
  HDC src = FBuffer->Canvas()->Handle();
  BitBlt(DC, 0, 0, Width(), Height(), src, 0, 0, SRCCOPY);
}

// The layout is brought up to date first because the painting below reads the rectangles it sets.
// A buffer that is still valid is then reused as it is.
void TRibbon::PaintBand() {
  UpdateLayout();
  if (FBuffer->Width() != Width() || FBuffer->Height() != Height()) {
    // A bitmap of at least one pixel is kept even when the control has no width or height. The
    // sizes then still differ on the next call, so such a band is repainted every time.
    FBuffer->SetSize(std::max<Integer>(Width(), 1), std::max<Integer>(Height(), 1));
    FBufferValid = false;
  }
  // A skin loaded again (a theme change redraws it in place) shows at once.
  if (Skin()->LoadCount() != FPaintedSkinLoads) FBufferValid = false;
  // A trace needs the slot calls themselves, so it forces a full repaint even when the buffer is
  // valid.
  if (FBufferValid && !FTrace) return;
  FPaintedSkinLoads = Skin()->LoadCount();
  FBuffer->Canvas()->SetFont(*Font());
  // The order is back to front. A toolbar above the ribbon is painted with the caption bar, before
  // the application button that PaintTabs adds. A toolbar below must follow PaintPage, whose
  // minimized branch fills the bottom three pixel rows of the band, inside the toolbar's row. Key
  // tips come last so that nothing covers them.
  PaintCaptionBar();
  PaintPage();
  PaintTabs();
  if (FQuickAccessBelow) PaintQuickAccess();
  if (FKeyTipLevel != klNone) PaintKeyTips();
  FBufferValid = true;
}

// The header is tested only down to kTabTop, because the rows below are the tab row's to cover. If
// either test fails, one fill serves both areas. A Color() of clWindow is painted as clBtnFace,
// here and in the band's other background fills.
void TRibbon::PaintCaptionBar() {
  TCustomRibbonColorMap* cm = ColorMap();
  const TRect header{0, 0, Width(), kCaptionHeight}, tabRow{0, kTabTop, Width(), kTabTop + kTabHeight};
  // The color shows only where the two slots leave something of it.
  if (!SlotHides(rsHeader, header, {0, 0, Width(), kTabTop}) || !SlotHides(rsTabRow, tabRow, tabRow))
    FillOpaque(*FBuffer, {0, 0, Width(), kTabTop + kTabHeight}, Color() == clWindow ? clBtnFace : Color());
  DrawSlot(rsHeader, header);
  DrawSlot(rsTabRow, tabRow);
  if (!FQuickAccessBelow) PaintQuickAccess();
  DrawText(Caption(), FCaptionRect, cm->CaptionFontColor, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
}

void TRibbon::PaintQuickAccess() {
  // This is the only test before FQuickAccessToolbar is used below, so the layout must leave the
  // rectangle empty when there is no toolbar.
  if (FQuickAccessRect.IsEmpty()) return;
  if (FQuickAccessBelow) {
    // Its own row under the page.
    const TRect row{0, Height() - kQuickAccessRowHeight, Width(), Height()};
    FillOpaque(Target(), row, Color() == clWindow ? clBtnFace : Color());
    DrawSlot(rsTabRow, row);
  }
  DrawSlot(rsQuickAccess, FQuickAccessRect);
  TRibbonCollection* items = FQuickAccessToolbar->Items();
  for (Integer i = 0; i < items->Count(); ++i) {
    auto* I = static_cast<TRibbonItem*>(items->Items(i));
    const bool hot = FHot.Kind == rhQuickAccess && FHot.Item == I;
    // A button looks pressed only while the mouse is still on it; moving off with the button held
    // shows it released.
    const bool down = FPressed.Kind == rhQuickAccess && FPressed.Item == I && hot;
    if (hot || down) DrawSlot(ButtonSlot(false, hot, down, false), I->FBounds);
    DrawImage(I, I->FBounds.Left + 3, I->FBounds.Top + 3, false);
  }
  // The customize arrow.
  const TRect& m = FQuickAccessMoreRect;
  // Menu root 1 is the one ShowQuickAccessMenu fills, while root 0 belongs to the context menu.
  // Roots are created on demand, so the count is checked before root 1 is read.
  const bool open = FPopup && FMenuRoots && FMenuRoots->Count() > 1 && FPopup->Item() == FMenuRoots->Items(1);
  if (FHot.Kind == rhQuickAccessMenu || open) DrawSlot(ButtonSlot(false, true, open, false), m);
  const Integer cx = (m.Left + m.Right) / 2, cy = (m.Top + m.Bottom) / 2;
  // The arrow is 7 by 4 around the center. With m from 100 to 113, cx is 106 and the arrow runs
  // from 103 to 110, three pixels from either side.
  DrawArrow({cx - 3, cy - 1, cx + 4, cy + 3}, true);
}

void TRibbon::PaintTabs() {
  TCustomRibbonColorMap* cm = ColorMap();
  for (Integer i = 0; i < FTabs->Count(); ++i) {
    TRibbonTabItem* t = Tab(i);
    // A minimized ribbon shows a tab selected while its page is open.
    const bool selected = i == FTabIndex && (!FMinimized || PagePopupOpen());
    const bool hot = FHot.Kind == rhTab && FHot.Index == i;
    const TRect& r = t->FBounds;
    // Selection outranks hover, so the selected tab does not change under the mouse.
    if (selected)
      DrawSlot(rsTabSelected, r);
    else if (hot)
      DrawSlot(rsTabHover, {r.Left, r.Top + 1, r.Right, r.Bottom});
    else
      DrawSlot(rsTabNormal, r);
    DrawText(StripHotkey(t->FCaption), r, selected ? cm->ActiveTabFontColor : cm->InactiveTabFontColor,
             DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    if (selected && FKeyFocus == kfTabs) Target().Canvas()->DrawFocusRect({r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 2});
  }
  // The application button lies over the caption bar and the tab row.
  if (FApplicationMenu) {
    // The pressed look lasts as long as the application menu is open, wherever the mouse is.
    const bool open = FPopup && FPopup->Kind() == TRibbonPopup::pkApplicationMenu;
    DrawSlot(open ? rsAppButtonPressed : FHot.Kind == rhAppButton ? rsAppButtonHover : rsAppButton, FAppButtonRect);
  }
}

void TRibbon::PaintPage() {
  const TRect below{0, kTabTop + kTabHeight, Width(), PageHeight()};
  // FTarget is set while a popup paints. PaintPagePopup therefore gets the full page from this
  // same method although the ribbon is minimized, and the band gets the short form.
  const bool minimized = FMinimized && !FTarget;
  if (minimized || !SlotHides(rsPage, FPageRect, below))
    FillOpaque(Target(), below, Color() == clWindow ? clBtnFace : Color());
  if (minimized) {
    // Only the page's top edge under the tab row.
    DrawSlot(rsPage, {0, kPageTop, Width(), kPageTop + 8});
    // Painted after the slot, so whatever part of it reaches the last three pixel rows is hidden.
    FillOpaque(Target(), {0, Height() - 3, Width(), Height()}, Color() == clWindow ? clBtnFace : Color());
    return;
  }
  DrawSlot(rsPage, FPageRect);
  if (!FShownPage) return;
  for (Integer g = 0; g < FShownPage->Groups()->Count(); ++g) PaintGroup(FShownPage->Group(g), false);
}

// A collapsed group is painted as one large drop-down button. It counts as hot for any hit within
// the group, and as pressed while its popup is open.
void TRibbon::PaintCollapsedGroup(TRibbonGroup* G) {
  TCustomRibbonColorMap* cm = ColorMap();
  const TRect& b = G->FBounds;
  const bool open = GroupPopup() && GroupPopup()->Group() == G;
  const bool hot = FHot.Group == G;
  DrawSlot(hot || open ? rsGroupBackgroundHover : rsGroupBackground, b);
  const TRect face{b.Left + 2, b.Top + 2, b.Right - 2, b.Bottom - 2};
  if (open)
    DrawSlot(rsLargePressed, face);
  else if (hot)
    DrawSlot(rsLargeHover, face);
  // The picture: the group's first large image, else its first small one in
  // a little group frame.
  const Integer cx = (b.Left + b.Right) / 2, iy = b.Top + 8;
  TRibbonItem* large = nullptr;
  TRibbonItem* small = nullptr;
  // Hidden items and items without an image are passed over. If the group holds a small item with
  // an image, a large one without and a large one with, the third supplies the picture.
  for (Integer i = 0; i < G->Items()->Count(); ++i) {
    auto* I = static_cast<TRibbonItem*>(G->Items()->Items(i));
    if (!I->Visible() || I->ImageIndex() < 0) continue;
    if (!large && I->ButtonSize() == bsLarge) large = I;
    if (!small && I->ButtonSize() == bsSmall) small = I;
  }
  if (large) {
    DrawImage(large, cx - 16, iy, true);
  } else {
    // The frame is 32 pixels square, so an offset of 8 on both axes centers a 16-pixel image in
    // it.
    DrawSlot(rsGroupBackground, {cx - 16, iy, cx + 16, iy + 32});
    if (small) DrawImage(small, cx - 8, iy + 8, false);
  }
  // The caption is a button's (on the button face), not the caption band's.
  const TColor font = cm->FontColor();
  const TLargeCaption lines = LargeCaptionLines(Target().Canvas(), StripHotkey(G->Caption()));
  const Integer ty = b.Top + 44;
  DrawText(lines.Line1, {b.Left + 1, ty, b.Right - 1, ty + 14}, font, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  // With a caption of one line, the arrow takes the second line's place.
  if (lines.Line2.empty()) {
    DrawArrow({cx - 4, ty + 18, cx + 3, ty + 22}, true);
    return;
  }
  const Integer w2 = Target().Canvas()->TextWidth(lines.Line2);
  // The 10 is a gap of 3 and an arrow of 7, so text and arrow are centered as one block. With cx
  // 50 and w2 30, x2 is 30, the text starts there and the arrow runs from 63 to 70, making a block
  // from 30 to 70.
  const Integer x2 = cx - (w2 + 10) / 2;
  DrawText(lines.Line2, {x2, ty + 13, x2 + w2 + 1, ty + 27}, font, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  DrawArrow({x2 + w2 + 3, ty + 18, x2 + w2 + 10, ty + 22}, true);
}

// Setting FTarget sends the shared drawing methods to the popup's bitmap. It must be cleared on
// every way out, or the next paint of the band would be treated as a popup's; an early return
// added here has to do the same.
void TRibbon::PaintGroupPopup(TRibbonGroup* G, TBitmap& aInto) {
  FTarget = &aInto;
  aInto.Canvas()->SetFont(*Font());
  const TRect all{0, 0, aInto.Width(), aInto.Height()};
  // The whole bitmap takes the frame color and the page slot is inset by one pixel, which leaves a
  // border one pixel wide.
  FillOpaque(aInto, all, ColorMap()->ControlFrameColor);
  DrawSlot(rsPage, {1, 1, all.Right - 1, all.Bottom - 1});
  // The group's frame in the popup stands in for its button on the ribbon
  // while it paints.
  const TRect onRibbon = G->FBounds;
  // Only the group's own rectangle is exchanged. Its items and launcher are painted at the bounds
  // they already have, which must therefore be the popup's. The ribbon rectangle is put back
  // afterwards, since the band paints the collapsed button from it.
  G->FBounds = GroupPopup() ? GroupPopup()->FGroupRect : onRibbon;
  PaintGroup(G, true);
  G->FBounds = onRibbon;
  if (FKeyTipLevel == klMenu) PaintKeyTips();
  FTarget = nullptr;
}

// Layout is not updated here as it is in PaintBand, so the page is painted with the rectangles as
// they stand.
void TRibbon::PaintPagePopup(TBitmap& aInto) {
  FTarget = &aInto;
  aInto.Canvas()->SetFont(*Font());
  PaintPage();
  if (FKeyTipLevel == klItems) PaintKeyTips();
  FTarget = nullptr;
}

void TRibbon::PaintGroup(TRibbonGroup* G, bool InPopup) {
  // In its popup the group is still at the collapsed stage; without InPopup the popup would show
  // the collapsed button again instead of the items.
  if (G->FStage == gsCollapsed && !InPopup) {
    PaintCollapsedGroup(G);
    return;
  }
  TCustomRibbonColorMap* cm = ColorMap();
  const bool hot = FHot.Group == G;
  const TRect& b = G->FBounds;
  DrawSlot(hot ? rsGroupBackgroundHover : rsGroupBackground, b);
  const TRect caption{b.Left + 2, b.Bottom - kGroupCaptionHeight - 1, b.Right - 2, b.Bottom - 1};
  DrawSlot(hot ? rsGroupCaptionHover : rsGroupCaption, caption);
  TRect text = caption;
  // The caption is centered in what the launcher leaves free, not across the whole band, so the
  // two do not overlap.
  if (G->HasDialogLauncher()) text.Right = G->FLauncherRect.Left;
  DrawText(StripHotkey(G->Caption()), text, cm->GroupFontColor, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  if (G->HasDialogLauncher()) {
    const bool lhot = FHot.Kind == rhLauncher && FHot.Group == G;
    const bool ldown = FPressed.Kind == rhLauncher && FPressed.Group == G && lhot;
    DrawSlot(ldown ? rsDialogLauncherPressed : lhot ? rsDialogLauncherHover : rsDialogLauncher, G->FLauncherRect);
  }
  const bool rows = [&] {
    for (Integer i = 0; i < G->Items()->Count(); ++i)
      if (static_cast<TRibbonItem*>(G->Items()->Items(i))->NewRow()) return true;
    return false;
  }();
  for (Integer i = 0; i < G->Items()->Count(); ++i) {
    auto* I = static_cast<TRibbonItem*>(G->Items()->Items(i));
    if (I->Visible()) PaintItem(I, rows);
  }
}

// An enabled item that is neither hot, open nor checked gets no face, and the group's background
// shows through. Checked() counts for csButton alone; check boxes and radio buttons show it in
// their box.
void TRibbon::PaintButtonFace(TRibbonItem* I, const TRect& R, bool Large) {
  // A disabled item never lights up; a checked one still shows its state.
  if (!I->Enabled()) {
    if (I->Checked() && I->CommandStyle() == TRibbonCommandStyle::csButton) DrawSlot(ButtonSlot(Large, false, false, true), R);
    return;
  }
  const bool hot = FHot.Item == I && (FHot.Kind == rhItem || FHot.Kind == rhItemDrop);
  // The press must have begun on the same part. Pressing the main part and moving to the drop-down
  // part ends the pressed look.
  const bool held = FPressed.Item == I && hot && FPressed.Kind == FHot.Kind;
  const bool open = FPopup && FPopup->Item() == I;
  const bool checked = I->Checked() && I->CommandStyle() == TRibbonCommandStyle::csButton;
  if (!I->FDropRect.IsEmpty() && (hot || open)) {
    // A split button: the part under the mouse lights up, the other shows
    // that the two belong together.
    TRect main = R, drop = I->FDropRect;
    // The drop-down part lies at the bottom of a large button and at the right of a small one, so
    // the main part is cut short on that side.
    if (Large)
      main.Bottom = drop.Top;
    else
      main.Right = drop.Left;
    const bool onDrop = FHot.Kind == rhItemDrop || open;
    // The shared face goes over the whole button first, then the lit part on top of it. An open
    // menu counts as the drop-down part, and the checked look is given to the main part only.
    DrawSlot(Large ? rsLargeSplitActive : rsSmallSplitActive, R);
    if (onDrop)
      DrawSlot(ButtonSlot(Large, true, held || open, false), drop);
    else
      DrawSlot(ButtonSlot(Large, true, held, checked), main);
    return;
  }
  if (hot || held || open)
    DrawSlot(ButtonSlot(Large, true, held || open, checked), R);
  else if (checked)
    DrawSlot(ButtonSlot(Large, false, false, true), R);
}

void TRibbon::PaintItem(TRibbonItem* I, bool InRows) {
  TCustomRibbonColorMap* cm = ColorMap();
  const TRect& r = I->FBounds;
  const TColor font = !I->Enabled()                 ? cm->DisabledFontColor
                      : I->FontColor() != clDefault ? I->FontColor()
                                                    : cm->FontColor();
  // When the caption is not to be shown, the text is empty and the DrawText calls below draw
  // nothing.
  const TKytString text = I->FShownCaption ? StripHotkey(I->Caption()) : TKytString();
  // Decides whether an arrow is drawn and room is kept for it. A gallery has one whatever its
  // button type.
  const bool drop = I->ButtonType() != btNormal || I->CommandStyle() == TRibbonCommandStyle::csGallery;
  switch (I->CommandStyle()) {
    case TRibbonCommandStyle::csSeparator:
      DrawSlot(rsSeparator, r);
      (void)InRows;
      return;
    case TRibbonCommandStyle::csText:
      DrawText(text, {r.Left + 4, r.Top, r.Right, r.Bottom}, font, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      return;
    case TRibbonCommandStyle::csControl:
    case TRibbonCommandStyle::csComboBox:
    case TRibbonCommandStyle::csCustom: {
      // The caption beside the control's first row.
      const Integer label = I->Control() ? r.Width() - I->Control()->Width() : r.Width();
      // The control leaves the width in label: an item 150 wide with a control of 100 has its text
      // between 4 and 50. Without a control the caption may use the full width.
      DrawText(text, {r.Left + 4, r.Top, r.Left + label, r.Top + kSmallHeight}, font, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      return;
    }
    case TRibbonCommandStyle::csCheckBox:
    case TRibbonCommandStyle::csRadioButton: {
      PaintButtonFace(I, r, false);
      const bool radio = I->CommandStyle() == TRibbonCommandStyle::csRadioButton;
      // The box is 13 by 13 and ends 16 pixels in, so the text at 20 follows after a gap of 4.
      const TRect box{r.Left + 3, r.Top + 4, r.Left + 16, r.Top + 17};
      DrawSlot(radio ? (I->Checked() ? rsRadioChecked : rsRadio) : (I->Checked() ? rsCheckBoxChecked : rsCheckBox),
               box);
      DrawText(text, {r.Left + 20, r.Top, r.Right, r.Bottom}, font, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      return;
    }
    case TRibbonCommandStyle::csButton:
    case TRibbonCommandStyle::csMenu:
    case TRibbonCommandStyle::csGallery:
      break;
  }
  const bool large = I->FShownLarge;
  // A gallery shows its cells on the ribbon only at the large size; when shown small it is painted
  // below like any drop-down button.
  if (large && I->IsInRibbonGallery()) {
    PaintInRibbonGallery(I);
    return;
  }
  PaintButtonFace(I, r, large);
  if (large) {
    DrawImage(I, (r.Left + r.Right) / 2 - 16, r.Top + 3, true);
    const TLargeCaption lines = LargeCaptionLines(Target().Canvas(), text);
    DrawText(lines.Line1, {r.Left + 1, r.Top + 36, r.Right - 1, r.Top + 50}, font, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    const Integer cx = (r.Left + r.Right) / 2;
    if (lines.Line2.empty()) {
      if (drop) DrawArrow({cx - 4, r.Top + 53, cx + 3, r.Top + 57}, I->Enabled());
      return;
    }
    // The second line, and a drop-down's arrow right after it.
    const Integer w2 = Target().Canvas()->TextWidth(lines.Line2), arrow = drop ? 10 : 0;
    // Centers the line together with its arrow. For an item from 0 to 60 and a w2 of 20 with an
    // arrow, x2 is 30 - 15 = 15, the text starts at 15 and the arrow ends at 45. Without an arrow
    // the text starts at 20.
    const Integer x2 = cx - (w2 + arrow) / 2;
    DrawText(lines.Line2, {x2, r.Top + 49, x2 + w2 + 1, r.Top + 63}, font, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (drop) DrawArrow({x2 + w2 + 3, r.Top + 54, x2 + w2 + 10, r.Top + 58}, I->Enabled());
    return;
  }
  DrawImage(I, r.Left + 3, r.Top + 3, false);
  // The text stops where the arrow's part begins, so a long caption is cut off there and does not
  // run under the arrow.
  Integer right = r.Right - (drop ? kSplitWidth : 0);
  DrawText(text, {r.Left + 23, r.Top, right, r.Bottom}, font, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (drop) DrawArrow({r.Right - kSplitWidth + 2, r.Top + 9, r.Right - 3, r.Top + 13}, I->Enabled());
}

void TRibbon::PaintInRibbonGallery(TRibbonItem* aGallery) {
  const TRect& r = aGallery->FBounds;
  // The strip is centered and stands two pixels out above and below the cells. If the height were
  // 66 and kInRibbonCell 48, it would run from 7 to 59.
  DrawSlot(rsGallery, {r.Left, r.Top + (r.Height() - kInRibbonCell) / 2 - 2, r.Right - kInRibbonArrows,
                       r.Top + (r.Height() + kInRibbonCell) / 2 + 2});
  TCustomImageList* list = nullptr;
  for (const auto& [cell, b] : GalleryCells(aGallery)) {
    const bool hot = FHot.Item == cell && FHot.Kind == rhItem;
    if (cell->Checked())
      DrawSlot(hot ? rsSmallHoverSelected : rsSmallSelected, b);
    else if (hot)
      DrawSlot(rsGalleryItemHover, b);
    // The list is asked for per cell and may be null. These images are centered in the cell and
    // drawn by the list directly, without CachedImage.
    list = ItemImages(cell, true);
    if (list && cell->ImageIndex() >= 0 && cell->ImageIndex() < list->Count())
      list->Draw(Target().Canvas(), b.Left + (b.Width() - list->Width()) / 2, b.Top + (b.Height() - list->Height()) / 2,
                 cell->ImageIndex(), cell->Enabled());
  }
  // The arrows: up, down, and the drop-down that opens the whole gallery.
  const Integer x = r.Right - kInRibbonArrows, third = r.Height() / 3;
  // The order matches the boxes from top to bottom, so k picks both the hit kind and the position.
  const TRibbonHitKind parts[] = {rhGalleryUp, rhGalleryDown, rhItemDrop};
  for (Integer k = 0; k < 3; ++k) {
    // The last box runs to the bottom edge and takes what the division leaves over. A height of 65
    // gives a third of 21 and boxes of 21, 21 and 23.
    const TRect box{x, r.Top + k * third, r.Right, k == 2 ? r.Bottom : r.Top + (k + 1) * third};
    const bool hot = FHot.Item == aGallery && FHot.Kind == parts[k];
    DrawSlot(hot ? rsSmallHover : rsGallery, box);
    const Integer cx = (box.Left + box.Right) / 2, cy = (box.Top + box.Bottom) / 2;
    if (k == 0) {
      // Up: the down arrow's rows in reverse, in the color of its glyph.
      const TRect& glyph = RibbonSlot(rsArrowDown).Rect;
      // The color is read at the middle of the glyph's top row, the widest row of a down arrow,
      // where the pixel belongs to the arrow itself.
      const COLORREF ink = Skin()->SlotPixels(glyph).Surface().GetColor(glyph.Left + glyph.Width() / 2, glyph.Top);
      // The rows are 1, 3, 5 and 7 pixels wide, growing downward from the tip at cx.
      for (Integer row = 0; row < 4; ++row)
        FillOpaque(Target(), {cx - row, cy - 2 + row, cx + row + 1, cy - 1 + row}, static_cast<TColor>(ink));
    } else {
      DrawArrow({cx - 3, cy - 1, cx + 4, cy + 3}, aGallery->Enabled());
    }
  }
}

void TRibbon::PaintKeyTips() {
  // The tips of an open collapsed group, or of a minimized ribbon's page,
  // show in their popup.
  if (GroupPopup() && FKeyTipLevel == klMenu && !FTarget) return;
  // PaintBand arrives here without FTarget and leaves; PaintPagePopup arrives with it set and
  // draws the tips. The test above divides the tips of a collapsed group's popup in the same way.
  if (FMinimized && FKeyTipLevel == klItems && !FTarget) return;
  TCustomRibbonColorMap* cm = ColorMap();
  for (const TKeyTipInfo& k : VisibleKeyTips()) {
    DrawSlot(rsKeyTip, k.Box);
    DrawText(k.Text, k.Box, cm->FontColor(), DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
}

}  // namespace kyt
