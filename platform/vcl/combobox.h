// TComboBox: a drop-down list in the classic look, a field showing the
// chosen item with a drop-down button, and the list opening below it (above
// when there is no room) in the popup layer.
//
// Closed, Up/Down (and Left/Right), PgUp/PgDn and Home/End change the choice,
// a typed letter chooses the next item starting with it, the wheel steps the
// choice, and F4 or Alt+Down opens the list. Open, the same keys move the
// highlight, Enter (or F4, Alt+Up, Alt+Down) chooses the highlighted item and
// closes, Esc closes keeping the choice; the mouse highlights the item under
// it and a release on an item chooses it. OnChange follows a choice of the
// user, not SetItemIndex.
#pragma once

#include <functional>
#include <memory>

#include "platform/rtl/sets.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/dropdown.h"
#include "platform/vcl/popups.h"

namespace kyt {

class TComboListPopup;

// The items of a combo box: a string list that a stored form fills as
//   Items.Strings = (
//     'Blue'
//     'Black')
class TComboBoxItems : public TPersistent, public TStringList {
  KYT_PUBLISHED(TComboBoxItems, TPersistent)

 public:
  TComboBoxItems() = default;
  void DefineProperties(TFiler* aFiler) override;
};

enum TComboBoxStyle { csDropDownList, csOwnerDrawFixed };
enum TOwnerDrawStateItem { odSelected, odDisabled, odFocused, odComboBoxEdit };
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

class TComboBox : public TDropDownControl {
  KYT_PUBLISHED(TComboBox, TDropDownControl)

 public:
  // Draws item aIndex into aRect of aDC: background and text color are set
  // for aState already (odComboBoxEdit: the field, else a row of the list).
  using TDrawItemEvent =
      std::function<void(TComboBox* Sender, HDC aDC, Integer aIndex, const TRect& aRect, TOwnerDrawState aState)>;

  explicit TComboBox(TComponent* AOwner);
  void BeforeDestruction() override;

  // The texts of the items. Changing them keeps ItemIndex as a number; an
  // index past the end reads as -1 (so a stored ItemIndex may come before
  // the items).
  TComboBoxItems* Items() const { return FItems.get(); }
  Integer ItemIndex() const;
  void SetItemIndex(Integer aValue);
  // The chosen item's text (empty with none).
  TKytString Text() const;
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle aValue);
  // The rows the open list shows at most before it scrolls.
  Integer DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(Integer aValue) { FDropDownCount = std::max<Integer>(aValue, 1); }
  Integer ItemHeight() const;

  void DropDown() override;
  // The list window (nullptr before the first drop-down).
  TComboListPopup* List() const;

  const TDrawItemEvent& OnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(TDrawItemEvent aValue) { FOnDrawItem = std::move(aValue); }

  void WndProc(TMessage& Message) override;

 protected:
  void PaintWindow(HDC DC) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  friend class TComboListPopup;
  // A choice of the user: sets the index and raises OnChange when it changed.
  void Choose(Integer aIndex);
  // Item aIndex drawn into aRect, as the field or a row of the list shows it.
  void DrawItem(HDC aDC, Integer aIndex, const TRect& aRect, TOwnerDrawState aState);
  std::unique_ptr<TComboBoxItems> FItems;
  Integer FItemIndex = -1;
  Integer FDropDownCount = 8;
  TComboBoxStyle FStyle = csDropDownList;
  TDrawItemEvent FOnDrawItem;
};

// The next item after aFrom (wrapping, aFrom itself last) whose text starts
// with aLetter, compared without case; -1 when none.
Integer FindItemByLetter(const TStringList& aItems, char16_t aLetter, Integer aFrom);

// The open list of a combo box.
class TComboListPopup : public TPopupWindow {
  KYT_PUBLISHED(TComboListPopup, TPopupWindow)

 public:
  TComboListPopup(TComponent* AOwner, TComboBox* aCombo);
  // The item under the keyboard or the mouse, shown highlighted.
  Integer HotIndex() const { return FHot; }
  void SetHotIndex(Integer aValue);
  Integer TopIndex() const { return FTop; }
  void SetTopIndex(Integer aValue);
  Integer VisibleRows() const;
  // Client coordinates of a row shown (empty when scrolled away) and of the
  // scroll bar (empty when every item shows).
  TRect RowRect(Integer aIndex) const;
  TRect BarRect() const;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool PopupKey(Word Key, TShiftState Shift) override;
  bool PopupChar(char16_t Ch) override;
  void PopupClosed() override;

 private:
  friend class TComboBox;
  Integer Count() const;
  Integer RowAt(const TPoint& aPoint) const;
  void ChooseHot();
  TComboBox* FCombo;  // not owned; cleared when the combo box goes
  Integer FHot = -1;
  Integer FTop = 0;
  Integer FDragOffset = -1;  // thumb drag: the grip inside the thumb
};

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TComboBoxStyle, "csDropDownList", "csOwnerDrawFixed")
