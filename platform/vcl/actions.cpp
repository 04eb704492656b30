// [SECTION] Links
// [SECTION] TBasicAction
// [SECTION] TContainedAction
// [SECTION] TCustomAction
// [SECTION] Action lists
// [SECTION] Dispatch
// [SECTION] Controls as clients
// [SECTION] Published properties
#include "platform/vcl/actions.h"

#include <algorithm>

#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdctrls.h"

namespace kyt {

// [SECTION] Links

TBasicActionLink::TBasicActionLink(TObject* aClient) : FClient(aClient) {}

// The action keeps a raw pointer to this link in FClients, so the link must take itself out before
// it goes.
TBasicActionLink::~TBasicActionLink() {
  if (FAction) FAction->UnRegisterChanges(this);
}

// FAction is not written here: UnRegisterChanges clears it and RegisterChanges sets it, so both
// ends of the connection change together. Null just disconnects.
void TBasicActionLink::SetAction(TBasicAction* aValue) {
  if (aValue == FAction) return;
  if (FAction) FAction->UnRegisterChanges(this);
  if (aValue) aValue->RegisterChanges(this);
}

// The action sees aComponent as its ActionComponent only while it runs; both the normal and the
// throwing path clear it again.
bool TBasicActionLink::Execute(TComponent* aComponent) {
  if (!FAction) return false;
  FAction->SetActionComponent(aComponent);
  bool done = false;
  try {
    done = FAction->Execute();
  } catch (...) {
    // FAction is tested again because the handler may have destroyed the action, whose
    // BeforeDestruction sets this link's FAction to null.
    if (FAction) FAction->SetActionComponent(nullptr);
    throw;
  }
  if (FAction) FAction->SetActionComponent(nullptr);
  return done;
}

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

void TBasicActionLink::Change() {
  if (OnChange) OnChange(FAction);
}

// Null both without an action and for an action that is not a TCustomAction. The tests below build
// on this, so the links of such a plain action count as unlinked for every property.
TCustomAction* TActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(FAction); }
bool TActionLink::IsCaptionLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsGroupIndexLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsHintLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsShortCutLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() const { return CustomAction() != nullptr; }

namespace {
// The checked state of a control that has one (check boxes, radio buttons).
bool ControlChecked(const TControl* aC, bool& aChecked) {
  // Returns false and leaves aChecked unset for any other control, so callers must test the result
  // before they read it.
  if (auto* cb = dynamic_cast<const TCustomCheckBox*>(aC)) aChecked = cb->Checked();
  else if (auto* rb = dynamic_cast<const TRadioButton*>(aC)) aChecked = rb->Checked();
  else return false;
  return true;
}

// Sets it without the click that a user's change raises.
void SetControlChecked(TControl* aC, bool aChecked) {
  auto* b = dynamic_cast<TButtonControl*>(aC);
  if (!b) return;
  // The old setting is put back rather than false, so a caller that had already disabled clicks
  // keeps them disabled, also when SetChecked throws.
  bool old = b->ClicksDisabled();
  b->SetClicksDisabled(true);
  try {
    if (auto* cb = dynamic_cast<TCustomCheckBox*>(aC)) cb->SetChecked(aChecked);
    else if (auto* rb = dynamic_cast<TRadioButton*>(aC)) rb->SetChecked(aChecked);
  } catch (...) {
    b->SetClicksDisabled(old);
    throw;
  }
  b->SetClicksDisabled(old);
}
}  // namespace

TControlActionLink::TControlActionLink(TControl* aClient) : TActionLink(aClient), FControl(aClient) {}

// A property follows the action only while the control still shows the action's value. If the
// action says "Save" and the control was changed to "Store", a later caption change of the action
// leaves "Store" alone. The other tests of this class work the same way.
bool TControlActionLink::IsCaptionLinked() const {
  return TActionLink::IsCaptionLinked() && FControl->Caption() == CustomAction()->Caption();
}
bool TControlActionLink::IsCheckedLinked() const {
  bool checked;
  // The order of the operands matters: checked has a value only once ControlChecked has returned
  // true, and CustomAction() is non-null only after the base test.
  return TActionLink::IsCheckedLinked() && ControlChecked(FControl, checked) && checked == CustomAction()->Checked();
}
bool TControlActionLink::IsEnabledLinked() const {
  return TActionLink::IsEnabledLinked() && FControl->Enabled() == CustomAction()->Enabled();
}
bool TControlActionLink::IsHintLinked() const {
  return TActionLink::IsHintLinked() && FControl->Hint() == CustomAction()->Hint();
}
bool TControlActionLink::IsVisibleLinked() const {
  return TActionLink::IsVisibleLinked() && FControl->Visible() == CustomAction()->Visible();
}
// Must be called while the action still holds its old caption: with the new one stored first,
// IsCaptionLinked would find a difference and the control would not follow.
void TControlActionLink::SetCaption(const TKytString& aValue) {
  if (IsCaptionLinked()) FControl->SetCaption(aValue);
}
void TControlActionLink::SetChecked(bool aValue) {
  if (IsCheckedLinked()) SetControlChecked(FControl, aValue);
}
void TControlActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FControl->SetEnabled(Value);
}
void TControlActionLink::SetHint(const TKytString& aValue) {
  if (IsHintLinked()) FControl->SetHint(aValue);
}
void TControlActionLink::SetVisible(bool aValue) {
  if (IsVisibleLinked()) FControl->SetVisible(aValue);
}

// [SECTION] TBasicAction

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
  // After BeforeDestruction the list is already empty. If that did not run, this keeps the links
  // from pointing to a destroyed action.
  for (TBasicActionLink* l : FClients) l->FAction = nullptr;
}

void TBasicAction::BeforeDestruction() {
  TComponent::BeforeDestruction();
  // Clients keep their links, which no longer reach the action.
  for (TBasicActionLink* l : FClients) l->FAction = nullptr;
  FClients.clear();
  // Also withdraws the free notification asked of the component, which would otherwise still name
  // this action.
  SetActionComponent(nullptr);
}

// The result says whether a handler is assigned, not what it did; TContainedAction::Execute stops
// its search on true.
bool TBasicAction::Execute() {
  if (!FOnExecute) return false;
  FOnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!FOnUpdate) return false;
  FOnUpdate(this);
  return true;
}

// By default no target is accepted, so OfferTo passes over every control and form and does not
// reach the two empty methods below.
bool TBasicAction::HandlesTarget(TObject*) { return false; }
void TBasicAction::UpdateTarget(TObject*) {}
void TBasicAction::ExecuteTarget(TObject*) {}

// The free notification moves along with the pointer, so that Notification can clear
// FActionComponent when the component is destroyed first.
void TBasicAction::SetActionComponent(TComponent* aValue) {
  if (aValue == FActionComponent) return;
  if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
  FActionComponent = aValue;
  if (aValue) aValue->FreeNotification(this);
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FActionComponent) FActionComponent = nullptr;
}

// Keeps two rules: a link appears at most once in FClients, and it belongs to one action at a
// time, so it is first taken off any other action.
void TBasicAction::RegisterChanges(TBasicActionLink* aValue) {
  if (!aValue || std::find(FClients.begin(), FClients.end(), aValue) != FClients.end()) return;
  if (aValue->FAction && aValue->FAction != this) aValue->FAction->UnRegisterChanges(aValue);
  aValue->FAction = this;
  FClients.push_back(aValue);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* aValue) {
  if (!aValue) return;
  std::erase(FClients, aValue);
  // Cleared only when it still names this action; a link that belongs to another action keeps its
  // connection.
  if (aValue->FAction == this) aValue->FAction = nullptr;
}

void TBasicAction::Change() {
  if (OnChange) OnChange(this);
  // Walks a copy because a link's OnChange may connect or disconnect links. With links 1 and 2, if
  // the handler of 1 destroys 2, then 2 is still in the copy but no longer in FClients and is
  // skipped. Links added meanwhile are not told in this pass.
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(FClients))
    if (std::find(FClients.begin(), FClients.end(), l) != FClients.end()) l->Change();
}

// [SECTION] TContainedAction

TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

void TContainedAction::BeforeDestruction() {
  TBasicAction::BeforeDestruction();
  // Leaves the list after the links are detached; the list's OnChange handler then finds the
  // action without clients.
  SetActionList(nullptr);
}

// Moves the action between lists. AddAction does not take it off an earlier list, so the removal
// has to come first; both calls update FActionList themselves.
void TContainedAction::SetActionList(TCustomActionList* aValue) {
  if (aValue == FActionList) return;
  if (FActionList) FActionList->RemoveAction(this);
  if (aValue) aValue->AddAction(this);
}

void TContainedAction::SetParentComponent(TComponent* aValue) {
  // A parent of another kind, or null, is ignored and the action stays in its present list.
  if (auto* list = dynamic_cast<TCustomActionList*>(aValue)) SetActionList(list);
}

void TContainedAction::SetCategory(const TKytString& aValue) {
  if (aValue == FCategory) return;
  FCategory = aValue;
  // Only the list is told: the category is not passed on to the links.
  if (FActionList) FActionList->Change();
}

Integer TContainedAction::Index() const { return FActionList ? FActionList->IndexOf(this) : -1; }

// Tries three places in order and stops at the first that handles the action: the list's
// OnExecute, the action's own OnExecute, then the active and main forms with their controls.
bool TContainedAction::Execute() {
  if (FActionList && FActionList->ExecuteAction(this)) return true;
  if (TBasicAction::Execute()) return true;
  return DispatchActionToForms(this, true);
}

// Same order as Execute. A false result means that nobody took charge of the action's state, which
// TCustomAction::Update uses to disable it.
bool TContainedAction::Update() {
  if (FActionList && FActionList->UpdateAction(this)) return true;
  if (TBasicAction::Update()) return true;
  return DispatchActionToForms(this, false);
}

// [SECTION] TCustomAction

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

// With the flag off, Update leaves Enabled as it was set even when no OnExecute handler is
// assigned.
TAction::TAction(TComponent* AOwner) : TCustomAction(AOwner) { SetDisableIfNoHandler(false); }

namespace {
// Tells every TActionLink among Clients; the action stores the value
// afterwards, so links compare their client with the old one.
template <typename F>
void ForLinks(TBasicAction* aAction, F&& aTell) {
  for (Integer i = 0; i < aAction->ClientCount(); ++i)
    if (auto* l = dynamic_cast<TActionLink*>(aAction->Clients(i))) aTell(l);
}
}  // namespace

// The setters below share this order: leave when nothing changes, tell the links, store the value,
// then call Change. Leaving early also ends the loop when a handler sets the same value again.
void TCustomAction::SetCaption(const TKytString& aValue) {
  if (aValue == FCaption) return;
  ForLinks(this, [&](TActionLink* l) { l->SetCaption(aValue); });
  FCaption = aValue;
  Change();
}

void TCustomAction::SetChecked(bool aValue) {
  // FChecking makes a call from inside a link or change handler of this same action do nothing, so
  // a control that reports back cannot flip the state midway.
  if (aValue == FChecked || FChecking) return;
  FChecking = true;
  try {
    ForLinks(this, [&](TActionLink* l) { l->SetChecked(aValue); });
    FChecked = aValue;
    // Radio behaviour: one checked action per group of the list.
    if (FGroupIndex > 0 && FChecked && ActionList()) {
      TCustomActionList* list = ActionList();
      for (Integer i = 0; i < list->ActionCount(); ++i) {
        auto* other = dynamic_cast<TCustomAction*>(list->Actions(i));
        // With A checked in group 1, checking B stores B first and then unchecks A. A's call has
        // FChecked false, so it does not walk the group in turn. A's Change therefore comes before
        // B's. Group 0 means no group and is not walked.
        if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
      }
    }
    Change();
  } catch (...) {
    FChecking = false;
    throw;
  }
  FChecking = false;
}

void TCustomAction::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  ForLinks(this, [&](TActionLink* l) { l->SetEnabled(Value); });
  FEnabled = Value;
  Change();
}

void TCustomAction::SetGroupIndex(Integer aValue) {
  if (aValue == FGroupIndex) return;
  ForLinks(this, [&](TActionLink* l) { l->SetGroupIndex(aValue); });
  FGroupIndex = aValue;
  // Joining a group with a checked member of its own: the others give way.
  if (FChecked && FGroupIndex > 0 && ActionList()) {
    // Cleared first because SetChecked(true) would otherwise return at its equality test and leave
    // the other members checked.
    FChecked = false;
    SetChecked(true);
  }
  Change();
}

void TCustomAction::SetHint(const TKytString& aValue) {
  if (aValue == FHint) return;
  ForLinks(this, [&](TActionLink* l) { l->SetHint(aValue); });
  FHint = aValue;
  Change();
}

void TCustomAction::SetImageIndex(Integer aValue) {
  if (aValue == FImageIndex) return;
  ForLinks(this, [&](TActionLink* l) { l->SetImageIndex(aValue); });
  FImageIndex = aValue;
  Change();
}

void TCustomAction::SetShortCut(TShortCut aValue) {
  if (aValue == FShortCut) return;
  ForLinks(this, [&](TActionLink* l) { l->SetShortCut(aValue); });
  FShortCut = aValue;
  Change();
}

void TCustomAction::SetVisible(bool aValue) {
  if (aValue == FVisible) return;
  ForLinks(this, [&](TActionLink* l) { l->SetVisible(aValue); });
  FVisible = aValue;
  Change();
}

void TCustomAction::SetAutoCheck(bool aValue) {
  if (aValue == FAutoCheck) return;
  ForLinks(this, [&](TActionLink* l) { l->SetAutoCheck(aValue); });
  FAutoCheck = aValue;
  Change();
}

bool TCustomAction::Execute() {
  // Brings Enabled up to date first, since an update handler or a missing OnExecute may disable
  // the action just before it would run.
  Update();
  if (!FEnabled) return false;
  // A checked member of a group stays checked: a radio item is not unset
  // by choosing it again.
  if (FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
  return TContainedAction::Execute();
}

bool TCustomAction::Update() {
  bool handled = TContainedAction::Update();
  // An action without OnExecute stays enabled when a list handler, its own OnUpdate or an
  // accepting target handled the update; the fallback applies only when none did.
  if (!handled && FDisableIfNoHandler) SetEnabled(static_cast<bool>(OnExecute()));
  return handled;
}

// [SECTION] Action lists

TCustomActionList::TCustomActionList(TComponent* AOwner)
    : TComponent(AOwner), FImageChangeLink(std::make_unique<TChangeLink>()) {
  // The callback holds a plain this; the list owns the link through FImageChangeLink.
  FImageChangeLink->OnChange = [this](TObject* Sender) { ImageListChange(Sender); };
}

TCustomActionList::~TCustomActionList() {
  for (TContainedAction* a : FActions) a->FActionList = nullptr;
}

void TCustomActionList::BeforeDestruction() {
  TComponent::BeforeDestruction();
  // The actions stay with their owner, without a list.
  for (TContainedAction* a : FActions) a->FActionList = nullptr;
  FActions.clear();
  // Comes after FActions is emptied. A change reported from here does not reach OnChange while
  // csDestroying is set.
  SetImages(nullptr);
}

// Compares addresses only and does not read the action, so it can be asked about a pointer whose
// action may be gone, as UpdateActions does.
Integer TCustomActionList::IndexOf(const TContainedAction* aAction) const {
  auto it = std::find(FActions.begin(), FActions.end(), aAction);
  return it == FActions.end() ? -1 : static_cast<Integer>(it - FActions.begin());
}

TContainedAction* TCustomActionList::FindAction(const TKytString& aName) const {
  // The comparison ignores case, and the first match in list order wins.
  for (TContainedAction* a : FActions)
    if (SameText(a->Name(), aName)) return a;
  return nullptr;
}

void TCustomActionList::AddAction(TContainedAction* aAction) {
  if (aAction->FActionList == this) return;
  FActions.push_back(aAction);
  aAction->FActionList = this;
  // Has the list told through Notification when the action is destroyed, so that FActions keeps no
  // dead pointer.
  aAction->FreeNotification(this);
  Change();
}

void TCustomActionList::RemoveAction(TContainedAction* aAction) {
  if (aAction->FActionList != this) return;
  std::erase(FActions, aAction);
  // Cleared before Change, so an OnChange handler already sees the action with Index -1.
  aAction->FActionList = nullptr;
  aAction->RemoveFreeNotification(this);
  Change();
}

void TCustomActionList::SetImages(TCustomImageList* aValue) {
  if (AttachImageList(this, FImages, aValue, FImageChangeLink.get())) ImageListChange(FImages);
}

void TCustomActionList::ImageListChange(TObject*) { Change(); }

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FImages) {
    // The image list is going away, so the pointer is simply dropped instead of being detached
    // through SetImages.
    FImages = nullptr;
    ImageListChange(nullptr);
  }
  // Either this or TContainedAction::BeforeDestruction may take the action off first; the other
  // then finds FActionList no longer set and does nothing.
  if (auto* a = dynamic_cast<TContainedAction*>(AComponent); a && a->FActionList == this) RemoveAction(a);
}

void TCustomActionList::Change() {
  if (OnChange && !HasState(csDestroying)) OnChange(this);
}

bool TCustomActionList::ExecuteAction(TBasicAction* aAction) {
  // A handler has to set handled to true to stop the search; left at false, the action's own
  // OnExecute and the forms still get their turn.
  bool handled = false;
  if (FOnExecute) FOnExecute(aAction, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* aAction) {
  bool handled = false;
  if (FOnUpdate) FOnUpdate(aAction, handled);
  return handled;
}

bool TCustomActionList::IsShortCut(Word aKey, TShiftState aShift) {
  TShortCut sc = ShortCut(aKey, aShift);
  // The low byte holds the key. Without this test a code of 0 would match an action whose ShortCut
  // is 0.
  if ((sc & 0xFF) == 0) return false;
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) {
    auto* ca = dynamic_cast<TCustomAction*>(a);
    // The first action with the shortcut decides. If it is disabled, Execute gives false and later
    // actions of this list with the same shortcut are not tried.
    if (ca && ca->ShortCut() == sc) return ca->Execute();
  }
  return false;
}

void TCustomActionList::UpdateActions() {
  // An update handler may remove or destroy actions, so the walk uses a copy and checks with
  // IndexOf that each one is still in the list before calling it.
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions))
    if (IndexOf(a) >= 0) a->Update();
}

// [SECTION] Dispatch

namespace {
// True means that the target accepted the action; it ends the search whatever ExecuteTarget or
// UpdateTarget then does.
bool OfferTo(TComponent* aTarget, TBasicAction* aAction, bool aExecute) {
  if (!aTarget || !aAction->HandlesTarget(aTarget)) return false;
  if (aExecute) aAction->ExecuteTarget(aTarget);
  else aAction->UpdateTarget(aTarget);
  return true;
}

// Walks depth first in control order, offering a control before its children. The container itself
// is left to the caller.
bool OfferToControls(TWinControl* aContainer, TBasicAction* aAction, bool aExecute) {
  for (Integer i = 0; i < aContainer->ControlCount(); ++i) {
    TControl* c = aContainer->Controls(i);
    // Skips the whole subtree: visible children of a hidden panel are not offered the action
    // either.
    if (!c->Visible()) continue;
    if (OfferTo(c, aAction, aExecute)) return true;
    if (auto* w = dynamic_cast<TWinControl*>(c); w && OfferToControls(w, aAction, aExecute)) return true;
  }
  return false;
}

void ActionListsOf(TComponent* aOwner, std::vector<TCustomActionList*>& aLists) {
  // Finds only lists that aOwner owns directly; lists owned by one of its components are not
  // searched.
  for (Integer i = 0; i < aOwner->ComponentCount(); ++i)
    if (auto* l = dynamic_cast<TCustomActionList*>(aOwner->Components(i))) aLists.push_back(l);
}
}  // namespace

bool DispatchActionToForm(TCustomForm* aForm, TBasicAction* aAction, bool aExecute) {
  if (!aForm || !aAction) return false;
  // The focused control has first say, then the form, then every visible control. An active
  // control that refused may be asked again during the walk.
  return OfferTo(aForm->ActiveControl(), aAction, aExecute) || OfferTo(aForm, aAction, aExecute) ||
         OfferToControls(aForm, aAction, aExecute);
}

bool DispatchActionToForms(TBasicAction* aAction, bool aExecute) {
  UINT msg = aExecute ? CM_ACTIONEXECUTE : CM_ACTIONUPDATE;
  LPARAM lp = reinterpret_cast<LPARAM>(aAction);
  TScreen* screen = ExistingScreen();
  TCustomForm* active = screen ? screen->ActiveForm() : nullptr;
  // The action travels as a pointer in the message's LPARAM, and a result of 1 means handled.
  if (active && active->Perform(msg, 0, lp) == 1) return true;
  TApplication* app = ExistingApplication();
  TCustomForm* main = app ? app->MainForm() : nullptr;
  // The main form is the fallback when the active form did not handle the action; when both are
  // the same form it is not asked twice.
  return main && main != active && main->Perform(msg, 0, lp) == 1;
}

bool FormActionListsShortCut(TCustomForm* aForm, Word aKey, TShiftState aShift) {
  if (!aForm) return false;
  std::vector<TCustomActionList*> lists;
  ActionListsOf(aForm, lists);
  // A list that returns false, also because its matching action is disabled, lets the next list of
  // the form try.
  for (TCustomActionList* l : lists)
    if (l->IsShortCut(aKey, aShift)) return true;
  return false;
}

void UpdateFormActions() {
  TScreen* screen = ExistingScreen();
  if (!screen) return;
  std::vector<TCustomActionList*> lists;
  // Covers all forms of the screen, not just the active one, and gathers their lists before any
  // update handler runs.
  for (Integer i = 0; i < screen->FormCount(); ++i) ActionListsOf(screen->Forms(i), lists);
  for (TCustomActionList* l : lists) l->UpdateActions();
}

// [SECTION] Controls as clients

TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

// Null drops the link but leaves the control's caption, state and hint as the action last set
// them. Setting the same action again copies its values once more.
void TControl::SetAction(TBasicAction* aValue) {
  if (!aValue) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink = CreateActionLink();
  FActionLink->SetAction(aValue);
  // Runs after the link is connected. During loading, defaults are checked so that values already
  // read for the control are not overwritten.
  ActionChange(aValue, HasState(csLoading));
}

std::shared_ptr<TControlActionLink> TControl::CreateActionLink() {
  return std::make_shared<TControlActionLink>(this);
}

void TControl::ActionChange(TObject* aSender, bool aCheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(aSender);
  if (!a) return;
  // With aCheckDefaults, only values that look untouched are replaced. A control named "Button1"
  // with caption "Button1" takes the action's caption, while one with caption "Go" keeps it.
  // Likewise a control already disabled, hidden or checked stays so.
  if (!aCheckDefaults || Caption().empty() || Caption() == Name()) SetCaption(a->Caption());
  if (!aCheckDefaults || Enabled()) SetEnabled(a->Enabled());
  if (!aCheckDefaults || Hint().empty()) SetHint(a->Hint());
  if (!aCheckDefaults || Visible()) SetVisible(a->Visible());
  bool checked;
  if (ControlChecked(this, checked) && (!aCheckDefaults || !checked)) SetControlChecked(this, a->Checked());
}

// [SECTION] Published properties

KYT_DEFINE_CLASS(TBasicAction)
void TBasicAction::DefinePublished(TClassBuilder<TBasicAction>& B) {
  B.Prop(u"OnExecute", &TBasicAction::OnExecute, &TBasicAction::SetOnExecute)
      .Prop(u"OnUpdate", &TBasicAction::OnUpdate, &TBasicAction::SetOnUpdate);
}

KYT_DEFINE_CLASS(TContainedAction)
void TContainedAction::DefinePublished(TClassBuilder<TContainedAction>& B) {
  B.Prop(u"Category", &TContainedAction::Category, &TContainedAction::SetCategory);
}

KYT_DEFINE_CLASS(TCustomAction)
void TCustomAction::DefinePublished(TClassBuilder<TCustomAction>& B) {
  using C = TCustomAction;
  // Checked and GroupIndex may be set in either order: whichever comes second runs the group pass,
  // provided the action is already in a list.
  B.Prop(u"AutoCheck", &C::AutoCheck, &C::SetAutoCheck)
      .Prop(u"Caption", &C::Caption, &C::SetCaption)
      .Prop(u"Checked", &C::Checked, &C::SetChecked)
      .Prop(u"Enabled", &C::Enabled, &C::SetEnabled)
      .Prop(u"GroupIndex", &C::GroupIndex, &C::SetGroupIndex)
      .Prop(u"HelpContext", &C::HelpContext, &C::SetHelpContext)
      .Prop(u"Hint", &C::Hint, &C::SetHint)
      .Prop(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex)
      .Prop(u"ShortCut", &C::ShortCut, &C::SetShortCut)
      .Prop(u"Visible", &C::Visible, &C::SetVisible);
}

// Adds no property of its own to those of TCustomAction.
KYT_DEFINE_CLASS(TAction)
void TAction::DefinePublished(TClassBuilder<TAction>&) {}

KYT_DEFINE_CLASS(TCustomActionList)
void TCustomActionList::DefinePublished(TClassBuilder<TCustomActionList>& B) {
  using C = TCustomActionList;
  // Images is written through SetImages, which also hands over the change link, so later changes
  // of the images can reach the list.
  B.Prop(u"Images", &C::Images, &C::SetImages)
      .Prop(u"OnExecute", &C::OnExecute, &C::SetOnExecute)
      .Prop(u"OnUpdate", &C::OnUpdate, &C::SetOnUpdate);
}

KYT_DEFINE_CLASS(TActionList)
void TActionList::DefinePublished(TClassBuilder<TActionList>&) {}

}  // namespace kyt
