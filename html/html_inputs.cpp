// Input items (check boxes, radio buttons) and control items (embedded
// platform controls created by class name).
#include <mutex>

#include "html/html_items.h"
#include "html/html_render.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdctrls.h"

namespace kyt {

namespace {

// Integer attribute: false when empty, raises nothing; Ok false when the
// text is not a number.
bool ReadIntAttr(const TStringList& List, std::u16string_view Name, Integer& Value, bool& Ok) {
  // A missing or empty attribute returns false and leaves Ok as the caller set it, so callers
  // start with Ok true. Quotes go before the blanks: a width written as " 40 " in quotes gives 40,
  // while 12px returns true with Ok false.
  TKytString s = RemoveQuotes(HTMLAttrValue(List, Name));
  if (s.empty()) return false;
  Ok = TryStrToInt(Trim(s), Value);
  return true;
}

Word ToWord(Integer Value) { return static_cast<Word>(Value); }

}  // namespace

// [SECTION] Input items

TKytHTMLInputItem::TKytHTMLInputItem(TKytHTMLData* AOwner) : TKytHTMLItem(AOwner) { FItemType = hitInput; }

TKytHTMLInputItem::~TKytHTMLInputItem() = default;

// Copies the checked state straight into the field, so neither the group's other buttons nor the
// render's checked event are touched.
void TKytHTMLInputItem::Assign(const TKytHTMLItem* Source) {
  TKytHTMLItem::Assign(Source);
  auto* input = dynamic_cast<const TKytHTMLInputItem*>(Source);
  if (!input) return;
  FName = input->FName;
  FChecked = input->FChecked;
  // The name has to be in place by now, because joining a radio group looks it up.
  SetInputType(input->FInputType);
  FValue = input->FValue;
}

void TKytHTMLInputItem::SetInputType(TKytHTMLInputType Value) {
  // The test for a painter lets the first call through even when the type is already the default
  // check box, since a new item has no painter yet.
  if (Value == FInputType && FControlPainter) return;
  FInputType = Value;
  FControlPainter = std::make_unique<TKytHTMLCheckBoxPainter>(this);
  if (Value == itRadioButton && !FName.empty() && FOwner) {
    TStringList& radios = *FOwner->FRadioList;
    Integer index = radios.IndexOf(FName);
    if (index < 0) index = radios.Add(FName);
    // The group number is the name's position plus one, so that 0 can mean no group. A name added
    // to a list that already holds one other name gets index 1 and tag 2.
    FTag = index + 1;
  }
}

void TKytHTMLInputItem::SetChecked(bool AValue) {
  if (AValue == FChecked) return;
  if (AValue && FInputType == itRadioButton && FTag > 0 && FOwner) {
    TKytList& controls = *FOwner->FControlsArray;
    TKytBufferNode node;
    for (controls.FirstNode(node); !controls.EOFBuffer(node); controls.NextNode(node)) {
      auto* item = static_cast<TKytHTMLItem*>(controls.GetItem(node));
      // The list also holds links, so the item type is tested before the cast. The other buttons
      // are cleared through the field and not through SetChecked, so the event is raised once, for
      // this item.
      if (item != this && item->FItemType == hitInput && item->FTag == FTag)
        static_cast<TKytHTMLInputItem*>(item)->FChecked = false;
    }
  }
  // The new state is stored before the event, so a handler that reads Checked sees it.
  FChecked = AValue;
  if (FOwner && FOwner->FRender) FOwner->FRender->TriggerInputItemChecked(this);
}

void TKytHTMLInputItem::ProcessAtributes(const TStringList& AList) {
  TKytString checked = RemoveQuotes(HTMLAttrValue(AList, u"checked"));
  // An unreadable value raises here, before value, width and height are read. The field is set
  // directly, without the event and without unchecking the group.
  if (!checked.empty()) FChecked = StrToBool(checked);
  TKytString value = HTMLAttrValue(AList, u"value");
  // The test comes before the quotes are removed: a quoted empty value clears FValue, while a
  // missing attribute keeps the old one.
  if (!value.empty()) FValue = RemoveQuotes(value);
  Integer n = 0;
  bool ok = true;
  if (ReadIntAttr(AList, u"width", n, ok)) {
    // A width that is not a number ends the reading, so the height keeps its old value too.
    if (!ok) return;
    FWidth = ToWord(n);
  }
  if (ReadIntAttr(AList, u"height", n, ok) && ok) FHeight = ToWord(n);
}

void TKytHTMLInputItem::Click() {
  SetChecked(!FChecked);
  if (FOwner && FOwner->FRender) FOwner->FRender->Change();
}

void TKytHTMLInputItem::KeyDownTransfer(Word& Key, TShiftState) {
  if (Key != VK_SPACE) return;
  if (FInputType == itCheckBox) SetChecked(!FChecked);
  else SetChecked(true);
}

TKytString TKytHTMLInputItem::GenerateHTML() {
  TKytString s = u"<input type=";
  s += FInputType == itRadioButton ? u"radio" : u"checkbox";
  if (!FName.empty()) s += u" name=\"" + FName + u"\"";
  // Written in a form that ProcessAtributes reads back through StrToBool; an unchecked item simply
  // lacks the attribute.
  if (FChecked) s += u" checked=\"True\"";
  if (!FValue.empty()) s += u" value=\"" + FValue + u"\"";
  s += u">";
  return s;
}

// [SECTION] Control items

// Clears the item's control when its owner frees it first.
class TKytHTMLControlItem::TFreeWatch : public TComponent {
 public:
  TFreeWatch(TComponent* AOwner, TKytHTMLControlItem* AItem) : TComponent(AOwner), FItem(AItem) {}

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // Notifications can concern other components, so only the removal of the item's own control
    // counts. The hook lets go of the control before the pointer is cleared.
    if (Operation == TOperation::opRemove && FItem->FControl == AComponent) {
      FItem->FControlHook->SetActive(false);
      FItem->FControlHook->SetControl(nullptr);
      FItem->FControl = nullptr;
    }
  }

 private:
  TKytHTMLControlItem* FItem;
};

TKytHTMLControlItem::TKytHTMLControlItem(TKytHTMLData* AOwner)
    : TKytHTMLItem(AOwner),
      FControlHook(MakeComponent<TKytHookComponent>()),
      FControlPropList(std::make_unique<TStringList>()) {
  FItemType = hitControl;
  FControlHook->SetOnBeforeProcess([](TObject*, TMessage&, bool&) {});
  FWatch = MakeComponent<TFreeWatch>(this);
}

TKytHTMLControlItem::~TKytHTMLControlItem() {
  // The hook is detached while the control still exists. FWatch goes last because FreeControl
  // needs it to withdraw the free notification.
  FControlHook->SetActive(false);
  FControlHook->SetControl(nullptr);
  FControlHook.reset();
  // A hidden control or one with a parent is freed with the item; a visible control without a
  // parent is left to its owner.
  if (FControl && (!FControl->Visible() || FControl->Parent())) FreeControl();
  FControl = nullptr;
  FWatch.reset();
}

// The pointer is cleared and the notification withdrawn before Free, so the control's destruction
// does not come back through the watch. Callers detach the hook first.
void TKytHTMLControlItem::FreeControl() {
  TControl* control = FControl;
  FControl = nullptr;
  if (!control) return;
  control->RemoveFreeNotification(FWatch.get());
  control->Free();
}

void TKytHTMLControlItem::ProcessAtributes(const TStringList& AList) {
  TKytString className = RemoveQuotes(HTMLAttrValue(AList, u"vclclass"));
  // Without a class name nothing is applied, not even width and height.
  if (className.empty()) return;
  // The same name keeps the existing control and only applies the attributes again. The comparison
  // is exact, so a change of case alone replaces the control.
  if (className != FControlClass) {
    if (FControl) {
      FControlHook->SetActive(false);
      FControlHook->SetControl(nullptr);
      FreeControl();
    }
    FControlClass = className;
    TKytHTMLRender* render = FOwner ? FOwner->FRender : nullptr;
    TControl* host = render ? render->Control() : nullptr;
    const TClassInfo* info = GetClass(className);
    if (host && info && info->CanCreate()) {
      TComponent* made = info->CreateComponent(host);
      FControl = dynamic_cast<TControl*>(made);
      // A registered class need not be a control; such a component is freed at once and the item
      // stays without one.
      if (!FControl) {
        if (made) made->Free();
      } else {
        FControl->FreeNotification(FWatch.get());
        FControl->SetVisible(false);
        // The new control's own size is the item's size until width or height below replaces it.
        FWidth = ToWord(FControl->Width());
        FHeight = ToWord(FControl->Height());
        if (auto* win = dynamic_cast<TWinControl*>(FControl)) win->SetTabStop(false);
        FControlHook->SetControl(FControl);
        FControlHook->SetActive(true);
      }
    }
  }
  // The whole list is kept before the sizes are read, so it is stored even when a bad number ends
  // the method early. GenerateHTML takes its property names from it.
  FControlPropList->Assign(AList);
  Integer n = 0;
  bool ok = true;
  if (ReadIntAttr(AList, u"width", n, ok)) {
    if (!ok) return;
    FWidth = ToWord(n);
    if (FControl) FControl->SetWidth(n);
  }
  if (ReadIntAttr(AList, u"height", n, ok)) {
    if (!ok) return;
    FHeight = ToWord(n);
    if (FControl) FControl->SetHeight(n);
  }
  if (!FControl) return;
  for (Integer i = 0; i < AList.Count(); ++i) {
    const TKytString& entry = AList.Get(i);
    // The split is at the first equals sign, so Caption=a=b sets Caption to a=b.
    size_t eq = entry.find(u'=');
    if (eq == TKytString::npos) continue;
    const TPropInfo* prop = GetPropInfo(FControl, RemoveQuotes(entry.substr(0, eq)));
    // Object references and event handlers are never set from markup.
    if (!prop || prop->Kind == TTypeKind::tkClass || prop->Kind == TTypeKind::tkMethod || !prop->Writable())
      continue;
    // A value that a property refuses is skipped, and the remaining attributes are still applied.
    try {
      SetPropText(FControl, *prop, RemoveQuotes(entry.substr(eq + 1)));
    } catch (const EPropertyError&) {
    } catch (const EConvertError&) {
    }
  }
}

// Names and their order come from the stored attributes, but the values are read from the control
// as it is now, so changes made by the user or by code show up in the markup. Entries that name no
// property of the control are left out.
TKytString TKytHTMLControlItem::GenerateHTML() {
  if (!FControl) return {};
  TKytString s = u"<control vclclass=\"" + FControl->ClassName() + u"\"";
  for (Integer i = 0; i < FControlPropList->Count(); ++i) {
    const TKytString& entry = FControlPropList->Get(i);
    size_t eq = entry.find(u'=');
    if (eq == TKytString::npos) continue;
    TKytString name = RemoveQuotes(entry.substr(0, eq));
    const TPropInfo* prop = GetPropInfo(FControl, name);
    if (!prop || !prop->Readable() || prop->Kind == TTypeKind::tkMethod) continue;
    s += u" " + name + u"=\"" + GetPropText(FControl, *prop) + u"\"";
  }
  s += u">";
  return s;
}

void RegisterHTMLControlClasses() {
  // Threads that arrive during the first registration wait for it to finish.
  static std::once_flag once;
  std::call_once(once, [] { RegisterClasses<TEdit, TButton, TCheckBox, TRadioButton>(); });
}

}  // namespace kyt
