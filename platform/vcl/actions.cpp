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

TBasicActionLink::TBasicActionLink(TObject* AClient) : FClient(AClient) {}

TBasicActionLink::~TBasicActionLink() {
  if (FAction) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (Value == FAction) return;
  if (FAction) FAction->UnRegisterChanges(this);
  if (Value) Value->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
  if (!FAction) return false;
  FAction->SetActionComponent(AComponent);
  bool done = false;
  try {
    done = FAction->Execute();
  } catch (...) {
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
bool ControlChecked(const TControl* c, bool& Checked) {
  if (auto* cb = dynamic_cast<const TCustomCheckBox*>(c)) Checked = cb->Checked();
  else if (auto* rb = dynamic_cast<const TRadioButton*>(c)) Checked = rb->Checked();
  else return false;
  return true;
}

// Sets it without the click that a user's change raises.
void SetControlChecked(TControl* c, bool Checked) {
  auto* b = dynamic_cast<TButtonControl*>(c);
  if (!b) return;
  bool old = b->ClicksDisabled();
  b->SetClicksDisabled(true);
  try {
    if (auto* cb = dynamic_cast<TCustomCheckBox*>(c)) cb->SetChecked(Checked);
    else if (auto* rb = dynamic_cast<TRadioButton*>(c)) rb->SetChecked(Checked);
  } catch (...) {
    b->SetClicksDisabled(old);
    throw;
  }
  b->SetClicksDisabled(old);
}
}  // namespace

TControlActionLink::TControlActionLink(TControl* AClient) : TActionLink(AClient), FControl(AClient) {}

bool TControlActionLink::IsCaptionLinked() const {
  return TActionLink::IsCaptionLinked() && FControl->Caption() == CustomAction()->Caption();
}
bool TControlActionLink::IsCheckedLinked() const {
  bool checked;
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
void TControlActionLink::SetCaption(const TKytString& Value) {
  if (IsCaptionLinked()) FControl->SetCaption(Value);
}
void TControlActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) SetControlChecked(FControl, Value);
}
void TControlActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FControl->SetEnabled(Value);
}
void TControlActionLink::SetHint(const TKytString& Value) {
  if (IsHintLinked()) FControl->SetHint(Value);
}
void TControlActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FControl->SetVisible(Value);
}

// [SECTION] TBasicAction

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
  for (TBasicActionLink* l : FClients) l->FAction = nullptr;
}

void TBasicAction::BeforeDestruction() {
  TComponent::BeforeDestruction();
  // Clients keep their links, which no longer reach the action.
  for (TBasicActionLink* l : FClients) l->FAction = nullptr;
  FClients.clear();
  SetActionComponent(nullptr);
}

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

bool TBasicAction::HandlesTarget(TObject*) { return false; }
void TBasicAction::UpdateTarget(TObject*) {}
void TBasicAction::ExecuteTarget(TObject*) {}

void TBasicAction::SetActionComponent(TComponent* Value) {
  if (Value == FActionComponent) return;
  if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
  FActionComponent = Value;
  if (Value) Value->FreeNotification(this);
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FActionComponent) FActionComponent = nullptr;
}

void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
  if (!Value || std::find(FClients.begin(), FClients.end(), Value) != FClients.end()) return;
  if (Value->FAction && Value->FAction != this) Value->FAction->UnRegisterChanges(Value);
  Value->FAction = this;
  FClients.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
  if (!Value) return;
  std::erase(FClients, Value);
  if (Value->FAction == this) Value->FAction = nullptr;
}

void TBasicAction::Change() {
  if (OnChange) OnChange(this);
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(FClients))
    if (std::find(FClients.begin(), FClients.end(), l) != FClients.end()) l->Change();
}

// [SECTION] TContainedAction

TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

void TContainedAction::BeforeDestruction() {
  TBasicAction::BeforeDestruction();
  SetActionList(nullptr);
}

void TContainedAction::SetActionList(TCustomActionList* Value) {
  if (Value == FActionList) return;
  if (FActionList) FActionList->RemoveAction(this);
  if (Value) Value->AddAction(this);
}

void TContainedAction::SetParentComponent(TComponent* Value) {
  if (auto* list = dynamic_cast<TCustomActionList*>(Value)) SetActionList(list);
}

void TContainedAction::SetCategory(const TKytString& Value) {
  if (Value == FCategory) return;
  FCategory = Value;
  if (FActionList) FActionList->Change();
}

Integer TContainedAction::Index() const { return FActionList ? FActionList->IndexOf(this) : -1; }

bool TContainedAction::Execute() {
  if (FActionList && FActionList->ExecuteAction(this)) return true;
  if (TBasicAction::Execute()) return true;
  return DispatchActionToForms(this, true);
}

bool TContainedAction::Update() {
  if (FActionList && FActionList->UpdateAction(this)) return true;
  if (TBasicAction::Update()) return true;
  return DispatchActionToForms(this, false);
}

// [SECTION] TCustomAction

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

TAction::TAction(TComponent* AOwner) : TCustomAction(AOwner) { SetDisableIfNoHandler(false); }

namespace {
// Tells every TActionLink among Clients; the action stores the value
// afterwards, so links compare their client with the old one.
template <typename F>
void ForLinks(TBasicAction* Action, F&& Tell) {
  for (Integer i = 0; i < Action->ClientCount(); ++i)
    if (auto* l = dynamic_cast<TActionLink*>(Action->Clients(i))) Tell(l);
}
}  // namespace

void TCustomAction::SetCaption(const TKytString& Value) {
  if (Value == FCaption) return;
  ForLinks(this, [&](TActionLink* l) { l->SetCaption(Value); });
  FCaption = Value;
  Change();
}

void TCustomAction::SetChecked(bool Value) {
  if (Value == FChecked || FChecking) return;
  FChecking = true;
  try {
    ForLinks(this, [&](TActionLink* l) { l->SetChecked(Value); });
    FChecked = Value;
    // Radio behaviour: one checked action per group of the list.
    if (FGroupIndex > 0 && FChecked && ActionList()) {
      TCustomActionList* list = ActionList();
      for (Integer i = 0; i < list->ActionCount(); ++i) {
        auto* other = dynamic_cast<TCustomAction*>(list->Actions(i));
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

void TCustomAction::SetGroupIndex(Integer Value) {
  if (Value == FGroupIndex) return;
  ForLinks(this, [&](TActionLink* l) { l->SetGroupIndex(Value); });
  FGroupIndex = Value;
  // Joining a group with a checked member of its own: the others give way.
  if (FChecked && FGroupIndex > 0 && ActionList()) {
    FChecked = false;
    SetChecked(true);
  }
  Change();
}

void TCustomAction::SetHint(const TKytString& Value) {
  if (Value == FHint) return;
  ForLinks(this, [&](TActionLink* l) { l->SetHint(Value); });
  FHint = Value;
  Change();
}

void TCustomAction::SetImageIndex(Integer Value) {
  if (Value == FImageIndex) return;
  ForLinks(this, [&](TActionLink* l) { l->SetImageIndex(Value); });
  FImageIndex = Value;
  Change();
}

void TCustomAction::SetShortCut(TShortCut Value) {
  if (Value == FShortCut) return;
  ForLinks(this, [&](TActionLink* l) { l->SetShortCut(Value); });
  FShortCut = Value;
  Change();
}

void TCustomAction::SetVisible(bool Value) {
  if (Value == FVisible) return;
  ForLinks(this, [&](TActionLink* l) { l->SetVisible(Value); });
  FVisible = Value;
  Change();
}

void TCustomAction::SetAutoCheck(bool Value) {
  if (Value == FAutoCheck) return;
  ForLinks(this, [&](TActionLink* l) { l->SetAutoCheck(Value); });
  FAutoCheck = Value;
  Change();
}

bool TCustomAction::Execute() {
  Update();
  if (!FEnabled) return false;
  // A checked member of a group stays checked: a radio item is not unset
  // by choosing it again.
  if (FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
  return TContainedAction::Execute();
}

bool TCustomAction::Update() {
  bool handled = TContainedAction::Update();
  if (!handled && FDisableIfNoHandler) SetEnabled(static_cast<bool>(OnExecute()));
  return handled;
}

// [SECTION] Action lists

TCustomActionList::TCustomActionList(TComponent* AOwner)
    : TComponent(AOwner), FImageChangeLink(std::make_unique<TChangeLink>()) {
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
  SetImages(nullptr);
}

Integer TCustomActionList::IndexOf(const TContainedAction* Action) const {
  auto it = std::find(FActions.begin(), FActions.end(), Action);
  return it == FActions.end() ? -1 : static_cast<Integer>(it - FActions.begin());
}

TContainedAction* TCustomActionList::FindAction(const TKytString& Name) const {
  for (TContainedAction* a : FActions)
    if (SameText(a->Name(), Name)) return a;
  return nullptr;
}

void TCustomActionList::AddAction(TContainedAction* Action) {
  if (Action->FActionList == this) return;
  FActions.push_back(Action);
  Action->FActionList = this;
  Action->FreeNotification(this);
  Change();
}

void TCustomActionList::RemoveAction(TContainedAction* Action) {
  if (Action->FActionList != this) return;
  std::erase(FActions, Action);
  Action->FActionList = nullptr;
  Action->RemoveFreeNotification(this);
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
    FImages = nullptr;
    ImageListChange(nullptr);
  }
  if (auto* a = dynamic_cast<TContainedAction*>(AComponent); a && a->FActionList == this) RemoveAction(a);
}

void TCustomActionList::Change() {
  if (OnChange && !HasState(csDestroying)) OnChange(this);
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
  bool handled = false;
  if (FOnExecute) FOnExecute(Action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  if (FOnUpdate) FOnUpdate(Action, handled);
  return handled;
}

bool TCustomActionList::IsShortCut(Word Key, TShiftState Shift) {
  TShortCut sc = ShortCut(Key, Shift);
  if ((sc & 0xFF) == 0) return false;
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) {
    auto* ca = dynamic_cast<TCustomAction*>(a);
    if (ca && ca->ShortCut() == sc) return ca->Execute();
  }
  return false;
}

void TCustomActionList::UpdateActions() {
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions))
    if (IndexOf(a) >= 0) a->Update();
}

// [SECTION] Dispatch

namespace {
bool OfferTo(TComponent* Target, TBasicAction* Action, bool Execute) {
  if (!Target || !Action->HandlesTarget(Target)) return false;
  if (Execute) Action->ExecuteTarget(Target);
  else Action->UpdateTarget(Target);
  return true;
}

bool OfferToControls(TWinControl* Container, TBasicAction* Action, bool Execute) {
  for (Integer i = 0; i < Container->ControlCount(); ++i) {
    TControl* c = Container->Controls(i);
    if (!c->Visible()) continue;
    if (OfferTo(c, Action, Execute)) return true;
    if (auto* w = dynamic_cast<TWinControl*>(c); w && OfferToControls(w, Action, Execute)) return true;
  }
  return false;
}

void ActionListsOf(TComponent* Owner, std::vector<TCustomActionList*>& Lists) {
  for (Integer i = 0; i < Owner->ComponentCount(); ++i)
    if (auto* l = dynamic_cast<TCustomActionList*>(Owner->Components(i))) Lists.push_back(l);
}
}  // namespace

bool DispatchActionToForm(TCustomForm* Form, TBasicAction* Action, bool Execute) {
  if (!Form || !Action) return false;
  return OfferTo(Form->ActiveControl(), Action, Execute) || OfferTo(Form, Action, Execute) ||
         OfferToControls(Form, Action, Execute);
}

bool DispatchActionToForms(TBasicAction* Action, bool Execute) {
  UINT msg = Execute ? CM_ACTIONEXECUTE : CM_ACTIONUPDATE;
  LPARAM lp = reinterpret_cast<LPARAM>(Action);
  TScreen* screen = ExistingScreen();
  TCustomForm* active = screen ? screen->ActiveForm() : nullptr;
  if (active && active->Perform(msg, 0, lp) == 1) return true;
  TApplication* app = ExistingApplication();
  TCustomForm* main = app ? app->MainForm() : nullptr;
  return main && main != active && main->Perform(msg, 0, lp) == 1;
}

bool FormActionListsShortCut(TCustomForm* Form, Word Key, TShiftState Shift) {
  if (!Form) return false;
  std::vector<TCustomActionList*> lists;
  ActionListsOf(Form, lists);
  for (TCustomActionList* l : lists)
    if (l->IsShortCut(Key, Shift)) return true;
  return false;
}

void UpdateFormActions() {
  TScreen* screen = ExistingScreen();
  if (!screen) return;
  std::vector<TCustomActionList*> lists;
  for (Integer i = 0; i < screen->FormCount(); ++i) ActionListsOf(screen->Forms(i), lists);
  for (TCustomActionList* l : lists) l->UpdateActions();
}

// [SECTION] Controls as clients

TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TControl::SetAction(TBasicAction* Value) {
  if (!Value) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink = CreateActionLink();
  FActionLink->SetAction(Value);
  ActionChange(Value, HasState(csLoading));
}

std::shared_ptr<TControlActionLink> TControl::CreateActionLink() {
  return std::make_shared<TControlActionLink>(this);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || Caption().empty() || Caption() == Name()) SetCaption(a->Caption());
  if (!CheckDefaults || Enabled()) SetEnabled(a->Enabled());
  if (!CheckDefaults || Hint().empty()) SetHint(a->Hint());
  if (!CheckDefaults || Visible()) SetVisible(a->Visible());
  bool checked;
  if (ControlChecked(this, checked) && (!CheckDefaults || !checked)) SetControlChecked(this, a->Checked());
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

KYT_DEFINE_CLASS(TAction)
void TAction::DefinePublished(TClassBuilder<TAction>&) {}

KYT_DEFINE_CLASS(TCustomActionList)
void TCustomActionList::DefinePublished(TClassBuilder<TCustomActionList>& B) {
  using C = TCustomActionList;
  B.Prop(u"Images", &C::Images, &C::SetImages)
      .Prop(u"OnExecute", &C::OnExecute, &C::SetOnExecute)
      .Prop(u"OnUpdate", &C::OnUpdate, &C::SetOnUpdate);
}

KYT_DEFINE_CLASS(TActionList)
void TActionList::DefinePublished(TClassBuilder<TActionList>&) {}

}  // namespace kyt
