// Key tips: Alt pressed and released shows the tips of the tabs, the
// application button and the quick access toolbar; typing a tip (one or two
// letters) selects a tab and shows the tips of its items, or runs an item;
// Esc steps back one level; a click or the loss of focus hides them.
#include <algorithm>

#include "platform/gdi/canvas.h"
#include "platform/ribbon/ribbon.h"
#include "platform/ribbon/ribbon_layout.h"
#include "platform/vcl/forms.h"

namespace kyt {

namespace {

TKytString Upper(const TKytString& s) {
  TKytString r = s;
  for (char16_t& c : r)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return r;
}

bool StartsWith(const TKytString& s, const TKytString& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

struct TKeyTipTarget {
  TKytString Text;
  TRect Box;
  TRibbonHit Hit;
};

}  // namespace

// Tips for the targets that have none: a letter of the caption (the first
// that is free), else its first letter and another, else that letter and a
// digit; never one that equals another tip of the level, starts it or is
// started by it, so that every tip can be typed.
static void GenerateKeyTips(std::vector<TKytString>& aTips, const std::vector<TKytString>& aCaptions) {
  auto clashes = [&](const TKytString& tip) {
    for (const TKytString& t : aTips)
      if (!t.empty() && (StartsWith(t, tip) || StartsWith(tip, t))) return true;
    return false;
  };
  for (size_t i = 0; i < aTips.size(); ++i) {
    if (!aTips[i].empty()) continue;
    TKytString letters;
    for (char16_t c : Upper(StripHotkey(aCaptions[i])))
      if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) letters += c;
    if (letters.empty()) letters = u"Z";
    std::vector<TKytString> candidates;
    for (char16_t c : letters) candidates.push_back(TKytString(1, c));
    for (size_t k = 1; k < letters.size(); ++k) candidates.push_back(TKytString{letters[0], letters[k]});
    for (char16_t d = u'1'; d <= u'9'; ++d) candidates.push_back(letters.substr(0, 1) + d);
    for (char16_t a = u'Y'; a <= u'Z'; ++a)
      for (char16_t d = u'1'; d <= u'9'; ++d) candidates.push_back(TKytString{a, d});
    for (const TKytString& c : candidates)
      if (!clashes(c)) {
        aTips[i] = c;
        break;
      }
  }
}

static void GenerateKeyTips(std::vector<TKeyTipTarget>& aTargets, const std::vector<TKytString>& aCaptions) {
  std::vector<TKytString> tips;
  for (const TKeyTipTarget& t : aTargets) tips.push_back(t.Text);
  GenerateKeyTips(tips, aCaptions);
  for (size_t i = 0; i < aTargets.size(); ++i) aTargets[i].Text = tips[i];
}

std::vector<TKytString> TRibbonPopup::RowKeyTips() const {
  // The rows that take tips: not headers; of the application menu, the
  // commands and option buttons (the right pane's rows are a level below).
  TRibbonApplicationMenuBar* m = FKind == pkApplicationMenu ? FRibbon->ApplicationMenu() : nullptr;
  std::vector<TKytString> tips, captions;
  for (const TRow& r : FRows) {
    const bool takes = r.Item->CommandStyle() != TRibbonCommandStyle::csSeparator &&
                       (!m || r.Item->Collection() == m->Items() || r.Item->Collection() == m->OptionItems());
    tips.push_back(takes ? Upper(r.Item->KeyTip()) : TKytString());
    captions.push_back(r.Item->Caption());
  }
  std::vector<TKytString> generated = tips;
  // Rows that take no tip keep none: mark them so that generation passes
  // them over, then clear the marks.
  for (size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i].Item->CommandStyle() == TRibbonCommandStyle::csSeparator ||
        (m && FRows[i].Item->Collection() != m->Items() && FRows[i].Item->Collection() != m->OptionItems()))
      generated[i] = TKytString(1, u'\0');
  GenerateKeyTips(generated, captions);
  for (TKytString& t : generated)
    if (t.size() == 1 && t[0] == u'\0') t.clear();
  return generated;
}

// The tips of the current level, all of them (not filtered by what was
// typed). Tips stand where they cover no caption: below the application
// button and the quick access buttons, at the foot of a tab, centred below
// a large item's text, over a small item's picture at its left.
static std::vector<TKeyTipTarget> KeyTipTargets(TRibbon* R, TRibbonKeyTipLevel Level, TCanvas* C,
                                                const std::vector<TRibbonItem*>& PageItems) {
  std::vector<TKeyTipTarget> out;
  std::vector<TKytString> captions;  // what a generated tip is made from
  auto box = [&](const TKytString& text, Integer cx, Integer top) {
    const Integer w = std::max<Integer>(C->TextWidth(text.empty() ? TKytString(u"WW") : text) + 8, kKeyTipHeight);
    return TRect{cx - w / 2, top, cx - w / 2 + w, top + kKeyTipHeight};
  };
  auto add = [&](const TKytString& tip, const TKytString& caption, Integer cx, Integer top, const TRibbonHit& h) {
    out.push_back({Upper(tip), box(tip, cx, top), h});
    captions.push_back(caption);
  };
  if (Level == klTabs) {
    if (R->ApplicationMenu() && !R->ApplicationMenu()->KeyTip().empty()) {
      const TRect a = R->AppButtonRect();
      TRibbonHit h;
      h.Kind = rhAppButton;
      add(R->ApplicationMenu()->KeyTip(), TKytString(), (a.Left + a.Right) / 2, a.Bottom - 8, h);
    }
    if (R->QuickAccessToolbar()) {
      TRibbonCollection* items = R->QuickAccessToolbar()->Items();
      for (Integer i = 0; i < items->Count(); ++i) {
        auto* I = static_cast<TRibbonItem*>(items->Items(i));
        const TKytString tip =
            I->KeyTip().empty() ? TKytString(1, static_cast<char16_t>(u'1' + std::min<Integer>(i, 8))) : I->KeyTip();
        TRibbonHit h;
        h.Kind = rhQuickAccess;
        h.Item = I;
        // Below the button, clear of the tab captions.
        add(tip, I->Caption(), (I->Bounds().Left + I->Bounds().Right) / 2, I->Bounds().Bottom - 9, h);
      }
    }
    for (Integer i = 0; i < R->Tabs()->Count(); ++i) {
      TRibbonTabItem* t = R->Tab(i);
      TRibbonHit h;
      h.Kind = rhTab;
      h.Index = i;
      add(t->KeyTip(), t->Caption(), (t->Bounds().Left + t->Bounds().Right) / 2, t->Bounds().Bottom - 5, h);
    }
  } else if (Level == klItems || Level == klMenu) {
    // The page's items, or those of the collapsed group open in a popup.
    TRibbonPopup* popup = R->OpenMenu();
    TRibbonGroup* only = popup && popup->Kind() == TRibbonPopup::pkGroup ? popup->Group() : nullptr;
    if (Level == klMenu && !only) return out;
    for (TRibbonItem* I : PageItems) {
      auto* G = dynamic_cast<TRibbonGroup*>(I->ContentOwner());
      if (only ? G != only : (G && G->Stage() == gsCollapsed)) continue;
      const TRect& r = I->Bounds();
      TRibbonHit h;
      h.Kind = rhItem;
      h.Item = I;
      h.Group = G;
      if (I->ShownLarge())
        add(I->KeyTip(), I->Caption(), (r.Left + r.Right) / 2, r.Bottom - 3, h);
      else {
        // Ending where the caption starts.
        const Integer w = box(I->KeyTip(), 0, 0).Width();
        add(I->KeyTip(), I->Caption(), std::min<Integer>(r.Left + 11, r.Left + 20 - w / 2 - w % 2), r.Bottom - 9, h);
      }
    }
    if (TRibbonPage* page = R->ActivePage()) {
      for (Integer g = 0; g < page->Groups()->Count(); ++g) {
        TRibbonGroup* G = page->Group(g);
        if (only && G != only) continue;
        TRibbonHit h;
        h.Group = G;
        if (!only && G->Stage() == gsCollapsed) {
          h.Kind = rhCollapsedGroup;
          const TRect& b = G->Bounds();
          add(G->KeyTip(), G->Caption(), (b.Left + b.Right) / 2, b.Bottom - 12, h);
          continue;
        }
        if (!G->HasDialogLauncher() || G->DialogKeyTip().empty()) continue;
        h.Kind = rhLauncher;
        const TRect& l = G->LauncherRect();
        out.push_back({Upper(G->DialogKeyTip()),
                       box(G->DialogKeyTip(), (l.Left + l.Right) / 2, l.Top - kKeyTipHeight + 4), h});
        captions.push_back(G->Caption());
      }
    }
  }
  GenerateKeyTips(out, captions);
  return out;
}

std::vector<TRibbonItem*> TRibbon::KeyTipItems() {
  std::vector<TRibbonItem*> out;
  if (!FShownPage) return out;
  for (Integer g = 0; g < FShownPage->Groups()->Count(); ++g) {
    TRibbonCollection* items = FShownPage->Group(g)->Items();
    for (Integer i = 0; i < items->Count(); ++i) {
      auto* I = static_cast<TRibbonItem*>(items->Items(i));
      if (I->Visible() && I->CommandStyle() != TRibbonCommandStyle::csSeparator &&
          I->CommandStyle() != TRibbonCommandStyle::csText)
        out.push_back(I);
    }
  }
  return out;
}

std::vector<TRibbon::TKeyTipInfo> TRibbon::VisibleKeyTips() {
  UpdateLayout();
  TCanvas* C = FBuffer->Canvas();
  C->SetFont(*Font());
  std::vector<TKeyTipInfo> out;
  for (const TKeyTipTarget& t : KeyTipTargets(this, FKeyTipLevel, C, KeyTipItems()))
    if (StartsWith(t.Text, FKeyTipTyped)) out.push_back({t.Text, t.Box});
  return out;
}

void TRibbon::ShowKeyTips() {
  FKeyTipLevel = klTabs;
  FKeyTipTyped.clear();
  // The tips take the keyboard, wherever the focus was.
  if (CanFocus() && !Focused()) SetFocus();
  InvalidateBand();
}

void TRibbon::HideKeyTips() {
  if (FKeyTipLevel == klNone) return;
  FKeyTipLevel = klNone;
  FKeyTipTyped.clear();
  InvalidateBand();
  InvalidateMenus();
}

void TRibbon::KeyTipEscape() {
  FKeyTipTyped.clear();
  switch (FKeyTipLevel) {
    case klMenu: {
      // A menu stacked on a collapsed group's popup goes back to the group's
      // tips; on a minimized page's popup, to the page's.
      const bool appMenu = FPopup && FPopup->Kind() == TRibbonPopup::pkApplicationMenu;
      TRibbonPopup* host = FPopup ? FPopup->Under() : nullptr;
      CloseTopMenu();
      FKeyTipLevel = appMenu ? klTabs : host && host->Kind() == TRibbonPopup::pkGroup ? klMenu : klItems;
      break;
    }
    case klItems:
      if (PagePopupOpen()) CloseMenu();
      FKeyTipLevel = klTabs;
      break;
    case klTabs:
      FKeyTipLevel = klNone;
      break;
    case klNone:
      break;
  }
  InvalidateBand();
}

bool TRibbon::KeyTipChar(char16_t Ch) {
  if (FKeyTipLevel == klNone) return false;
  const TKytString typed = FKeyTipTyped + Upper(TKytString(1, Ch));
  if (FKeyTipLevel == klMenu && !(FPopup && FPopup->Kind() == TRibbonPopup::pkGroup)) {
    if (!FPopup) return false;
    std::vector<TRibbonItem*> candidates;
    const std::vector<TKytString> tips = FPopup->RowKeyTips();
    for (size_t i = 0; i < tips.size(); ++i) {
      const TRibbonPopup::TRow& r = FPopup->Rows()[i];
      const TKytString& tip = tips[i];
      if (tip.empty() || !StartsWith(tip, typed)) continue;
      if (tip == typed) {
        TRibbonItem* item = r.Item;
        if (!item->Enabled()) return true;
        HideKeyTips();
        CloseMenu();
        ExecuteItem(item);
        return true;
      }
      candidates.push_back(r.Item);
    }
    if (candidates.empty()) return false;
    FKeyTipTyped = typed;
    FPopup->Invalidate();
    return true;
  }
  TCanvas* C = FBuffer->Canvas();
  C->SetFont(*Font());
  bool prefix = false;
  for (const TKeyTipTarget& t : KeyTipTargets(this, FKeyTipLevel, C, KeyTipItems())) {
    if (t.Text == typed) {
      FKeyTipTyped.clear();
      switch (t.Hit.Kind) {
        case rhTab:
          // A minimized ribbon opens the tab's page over the form.
          if (FMinimized)
            ShowPagePopup(t.Hit.Index);
          else
            SelectTab(t.Hit.Index);
          FKeyTipLevel = klItems;
          if (FPopup) FPopup->Invalidate();
          break;
        case rhAppButton:
          FKeyTipLevel = klMenu;
          ShowApplicationMenu();
          break;
        case rhLauncher:
          HideKeyTips();
          CloseMenu();
          t.Hit.Group->LaunchDialog();
          break;
        case rhCollapsedGroup:
          // The group opens; its items' tips show in the popup.
          ShowGroupPopup(t.Hit.Group);
          FKeyTipLevel = klMenu;
          if (FPopup) FPopup->Invalidate();
          break;
        default: {
          TRibbonItem* I = t.Hit.Item;
          // A disabled item neither runs nor opens: the tips stay.
          if (!I->Enabled()) return true;
          if (I->HasSubItems() &&
              (I->ButtonType() != btNormal || I->CommandStyle() == TRibbonCommandStyle::csGallery)) {
            ShowItemMenu(I);
            FKeyTipLevel = klMenu;
          } else {
            HideKeyTips();
            ExecuteItem(I);
          }
          break;
        }
      }
      InvalidateBand();
      return true;
    }
    if (StartsWith(t.Text, typed)) prefix = true;
  }
  if (!prefix) return false;
  FKeyTipTyped = typed;
  InvalidateBand();
  return true;
}

// [SECTION] Keys from the form
// Alt alone or F10: the tab tips, or, while tips or the arrows are at work,
// back to none.
void TRibbon::ToggleKeyTips() {
  if (FKeyTipLevel == klNone && FKeyFocus == kfNone) {
    ShowKeyTips();
    return;
  }
  HideKeyTips();
  EndKeyNavigation();
}

bool TRibbon::FormKeyMessage(TMessage& Message) {
  const Word key = static_cast<Word>(Message.WParam);
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (key == VK_MENU) {
        if (!FAltDown) FAltUsed = false;
        FAltDown = true;
        return false;
      }
      if (FAltDown) FAltUsed = true;
      if ((FKeyTipLevel != klNone || FKeyFocus != kfNone) && NavigationKey(key)) return true;
      // F10 alone shows or hides the key tips, as Alt does.
      if (key == VK_F10 && !KeyboardShiftState().Contains(ssCtrl) && !KeyboardShiftState().Contains(ssShift) &&
          !KeyboardShiftState().Contains(ssAlt)) {
        ToggleKeyTips();
        return true;
      }
      if (FKeyFocus != kfNone) return true;  // other keys are navigation's while it lasts
      if (FKeyTipLevel != klNone) {
        if (key == VK_ESCAPE) KeyTipEscape();
        // Letters arrive as characters; every other key is the tips' too.
        return true;
      }
      // Ctrl+F1 minimizes the ribbon or restores it.
      if (key == VK_F1 && KeyboardShiftState().Contains(ssCtrl) && !KeyboardShiftState().Contains(ssAlt) &&
          !KeyboardShiftState().Contains(ssShift)) {
        SetMinimized(!FMinimized);
        return true;
      }
      // Shortcuts with Ctrl or Alt of items without an action.
      if (KeyboardShiftState().Contains(ssCtrl) || KeyboardShiftState().Contains(ssAlt) ||
          (key >= VK_F1 && key <= VK_F12) || key == VK_DELETE)
        return ExecuteShortCut(ShortCut(key, KeyboardShiftState()));
      return false;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (key == VK_MENU && FAltDown) {
        FAltDown = false;
        if (!FAltUsed) {
          ToggleKeyTips();
          return true;
        }
        return false;
      }
      return FKeyTipLevel != klNone || FKeyFocus != kfNone;
    case CM_DIALOGCHAR:
      // Alt and a letter while a control has the keyboard: the form hears
      // of it as a dialog character.
      if (!KeyboardShiftState().Contains(ssAlt) && FKeyTipLevel == klNone) return false;
      [[fallthrough]];
    case WM_CHAR:
    case WM_SYSCHAR: {
      const char16_t ch = static_cast<char16_t>(Message.WParam);
      if (FKeyFocus != kfNone) return true;  // navigation takes no characters
      if (ch == 27) return FKeyTipLevel != klNone || Message.Msg == WM_SYSCHAR;
      if (Message.Msg != WM_CHAR && FKeyTipLevel == klNone) {
        // Alt and a letter together: the tab tips, then the letter.
        FAltUsed = true;
        ShowKeyTips();
      }
      if (FKeyTipLevel == klNone) return false;
      KeyTipChar(ch);
      Message.Result = 1;
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (FKeyTipLevel != klNone) HideKeyTips();
      EndKeyNavigation();
      return false;
    case WM_ACTIVATE:
      if (Message.WParam == 0 && FKeyTipLevel != klNone) HideKeyTips();
      if (Message.WParam == 0) EndKeyNavigation();
      return false;
    default:
      return false;
  }
}

void TRibbon::HookForm() {
  TCustomForm* form = GetParentForm(this);
  if (form == FHookedForm) return;
  UnhookForm();
  if (!form) return;
  FHookedForm = form;
  // The hook stays in the form's chain when the ribbon goes (others may have
  // chained in front of it since); it then only passes messages on.
  auto state = std::make_shared<TFormHook>();
  state->Ribbon = this;
  state->Previous = form->WindowProc();
  FFormHook = state;
  form->SetWindowProc([state](TMessage& m) {
    if (state->Ribbon && state->Ribbon->FormKeyMessage(m)) return;
    state->Previous(m);
  });
}

void TRibbon::UnhookForm() {
  if (FFormHook) FFormHook->Ribbon = nullptr;
  FFormHook.reset();
  FHookedForm = nullptr;
}

void TRibbon::KeyDown(Word& Key, TShiftState Shift) { TCustomControl::KeyDown(Key, Shift); }
void TRibbon::KeyPress(char16_t& Key) { TCustomControl::KeyPress(Key); }

}  // namespace kyt
