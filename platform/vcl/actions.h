// Actions: commands with a caption, hint, image, shortcut and check state
// that any number of clients (buttons, check boxes, menu items, ribbon
// items) show and execute.
//
// A client keeps an action link (a TActionLink descendant) that the action
// tells of each change of a property before it takes the new value; the link
// passes the value on to its client when the client's property still shows
// the action's old value (IsCaptionLinked ...), so values a client set for
// itself stay. Writing a link for a new kind of client:
//
//   class TMenuActionLink : public TActionLink {
//    public:
//     explicit TMenuActionLink(TMenuItem* Client) : TActionLink(Client), FItem(Client) {}
//    protected:
//     bool IsCaptionLinked() const override {
//       return TActionLink::IsCaptionLinked() && FItem->Caption() == CustomAction()->Caption();
//     }
//     void SetCaption(const TKytString& Value) override {
//       if (IsCaptionLinked()) FItem->SetCaption(Value);
//     }
//     ... Checked, Enabled, Hint, ImageIndex, ShortCut, Visible alike
//    private:
//     TMenuItem* FItem;
//   };
//
// and in the client: FLink = std::make_unique<TMenuActionLink>(this);
// FLink->SetAction(Action); choosing the item calls FLink->Execute(this).
// OnChange of a link is raised after any change of the action (for clients
// that simply repaint).
//
// Executing (TContainedAction::Execute) offers the action to its list's
// OnExecute, then its own OnExecute, then, for actions that act on a target
// (standard actions), to the active form: the focused control first, then
// the form, then every control of the form (CM_ACTIONEXECUTE). Updating
// (Update, run for every action of a form's action lists when the
// application is idle) goes the same way with OnUpdate and CM_ACTIONUPDATE.
//
// In a stored form actions are nested in their list:
//
//   object ActionList1: TActionList
//     object EditPaste1: TEditPaste
//       Category = 'Edit'
//       ShortCut = 16470                 Ctrl+V
//     end
//   end
//   object Button1: TButton
//     Action = EditPaste1
//   end
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/shortcuts.h"

namespace kyt {

class TBasicAction;
class TContainedAction;
class TCustomAction;
class TCustomActionList;
class TCustomImageList;
class TChangeLink;

// [SECTION] Links
class TBasicActionLink : public TObject {
 public:
  explicit TBasicActionLink(TObject* aClient);
  ~TBasicActionLink() override;
  TBasicActionLink(const TBasicActionLink&) = delete;
  TBasicActionLink& operator=(const TBasicActionLink&) = delete;

  TObject* Client() const { return FClient; }
  // nullptr once the action is gone.
  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* aValue);
  // Executes the action for aComponent (which becomes its ActionComponent);
  // false when there is no action or nobody handled it.
  virtual bool Execute(TComponent* aComponent = nullptr);
  virtual bool Update();
  TNotifyEvent OnChange;  // Sender: the action

 protected:
  friend class TBasicAction;
  virtual void Change();
  TObject* FClient;                 // not owned
  TBasicAction* FAction = nullptr;  // not owned
};

// The link of a client that shows the properties of a TCustomAction. The
// base links nothing to a client; descendants pass values on.
class TActionLink : public TBasicActionLink {
 public:
  using TBasicActionLink::TBasicActionLink;
  // The action as a TCustomAction, or nullptr.
  TCustomAction* CustomAction() const;

  // True when the action is a TCustomAction; descendants add "and the
  // client still shows the action's value".
  virtual bool IsCaptionLinked() const;
  virtual bool IsCheckedLinked() const;
  virtual bool IsEnabledLinked() const;
  virtual bool IsGroupIndexLinked() const;
  virtual bool IsHintLinked() const;
  virtual bool IsImageIndexLinked() const;
  virtual bool IsShortCutLinked() const;
  virtual bool IsVisibleLinked() const;

  // Told by the action before it takes the new value.
  virtual void SetCaption(const TKytString&) {}
  virtual void SetChecked(bool) {}
  virtual void SetEnabled(bool) {}
  virtual void SetGroupIndex(Integer) {}
  virtual void SetHint(const TKytString&) {}
  virtual void SetImageIndex(Integer) {}
  virtual void SetShortCut(TShortCut) {}
  virtual void SetVisible(bool) {}
  virtual void SetAutoCheck(bool) {}
};

// The link of a control: caption, enabled state, hint and visibility; the
// checked state for check boxes and radio buttons.
class TControlActionLink : public TActionLink {
 public:
  explicit TControlActionLink(TControl* aClient);
  TControl* ControlClient() const { return FControl; }
  bool IsCaptionLinked() const override;
  bool IsCheckedLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsHintLinked() const override;
  bool IsVisibleLinked() const override;
  void SetCaption(const TKytString& aValue) override;
  void SetChecked(bool aValue) override;
  void SetEnabled(bool Value) override;
  void SetHint(const TKytString& aValue) override;
  void SetVisible(bool aValue) override;

 private:
  TControl* FControl;  // not owned
};

// [SECTION] Actions
class TBasicAction : public TComponent {
  KYT_PUBLISHED(TBasicAction, TComponent)

 public:
  explicit TBasicAction(TComponent* AOwner);
  ~TBasicAction() override;
  void BeforeDestruction() override;

  // Raises OnExecute; false when it is not assigned.
  virtual bool Execute();
  // Raises OnUpdate; false when it is not assigned.
  virtual bool Update();
  // Actions that act on a target (standard actions) answer whether they act
  // on aTarget, and update or act on it.
  virtual bool HandlesTarget(TObject* aTarget);
  virtual void UpdateTarget(TObject* aTarget);
  virtual void ExecuteTarget(TObject* aTarget);
  // The client component that executed the action last.
  TComponent* ActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* aValue);

  Integer ClientCount() const { return static_cast<Integer>(FClients.size()); }
  TBasicActionLink* Clients(Integer aIndex) const { return FClients.at(static_cast<size_t>(aIndex)); }
  void RegisterChanges(TBasicActionLink* aValue);
  void UnRegisterChanges(TBasicActionLink* aValue);

  const TNotifyEvent& OnExecute() const { return FOnExecute; }
  void SetOnExecute(TNotifyEvent aValue) { FOnExecute = std::move(aValue); }
  const TNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TNotifyEvent aValue) { FOnUpdate = std::move(aValue); }
  TNotifyEvent OnChange;

 protected:
  // Raises OnChange and the links' OnChange.
  virtual void Change();
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  std::vector<TBasicActionLink*> FClients;  // not owned
  TComponent* FActionComponent = nullptr;   // not owned
  TNotifyEvent FOnExecute, FOnUpdate;
};

// An action that belongs to an action list and has a category.
class TContainedAction : public TBasicAction {
  KYT_PUBLISHED(TContainedAction, TBasicAction)

 public:
  explicit TContainedAction(TComponent* AOwner);
  void BeforeDestruction() override;

  TCustomActionList* ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* aValue);
  const TKytString& Category() const { return FCategory; }
  void SetCategory(const TKytString& aValue);
  // The position in the action list, -1 without one.
  Integer Index() const;

  // The list's OnExecute, the action's OnExecute, then the active form
  // (CM_ACTIONEXECUTE); Update alike with OnUpdate and CM_ACTIONUPDATE.
  bool Execute() override;
  bool Update() override;

  bool HasParent() const override { return true; }
  void SetParentComponent(TComponent* aValue) override;

 private:
  friend class TCustomActionList;
  TCustomActionList* FActionList = nullptr;  // not owned
  TKytString FCategory;
};

class TCustomAction : public TContainedAction {
  KYT_PUBLISHED(TCustomAction, TContainedAction)

 public:
  explicit TCustomAction(TComponent* AOwner);

  const TKytString& Caption() const { return FCaption; }
  void SetCaption(const TKytString& aValue);
  bool Checked() const { return FChecked; }
  // Checking an action of a group (GroupIndex > 0) unchecks the other
  // actions of that group in the same action list.
  void SetChecked(bool aValue);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  Integer GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer aValue);
  const TKytString& Hint() const { return FHint; }
  void SetHint(const TKytString& aValue);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer aValue);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut aValue);
  bool Visible() const { return FVisible; }
  void SetVisible(bool aValue);
  // Executing toggles Checked (an action of a group only checks itself).
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool aValue);
  // An action that nobody updates or executes is disabled when it has no
  // OnExecute (standard actions).
  bool DisableIfNoHandler() const { return FDisableIfNoHandler; }
  void SetDisableIfNoHandler(bool aValue) { FDisableIfNoHandler = aValue; }
  Integer HelpContext() const { return FHelpContext; }
  void SetHelpContext(Integer aValue) { FHelpContext = aValue; }

  // Update first; a disabled action does nothing and answers false.
  bool Execute() override;
  bool Update() override;

 private:
  TKytString FCaption, FHint;
  bool FChecked = false, FEnabled = true, FVisible = true, FAutoCheck = false, FDisableIfNoHandler = true;
  bool FChecking = false;
  Integer FGroupIndex = 0, FImageIndex = -1, FHelpContext = 0;
  TShortCut FShortCut = scNone;
};

class TAction : public TCustomAction {
  KYT_PUBLISHED(TAction, TCustomAction)

 public:
  explicit TAction(TComponent* AOwner);
};

// [SECTION] Action lists
using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public TComponent {
  KYT_PUBLISHED(TCustomActionList, TComponent)

 public:
  explicit TCustomActionList(TComponent* AOwner);
  ~TCustomActionList() override;
  void BeforeDestruction() override;

  Integer ActionCount() const { return static_cast<Integer>(FActions.size()); }
  TContainedAction* Actions(Integer aIndex) const { return FActions.at(static_cast<size_t>(aIndex)); }
  Integer IndexOf(const TContainedAction* aAction) const;
  // The action of that name (without case), or nullptr.
  TContainedAction* FindAction(const TKytString& aName) const;

  // The images the actions' ImageIndex refers to (not owned).
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* aValue);

  // Offers OnExecute / OnUpdate the action first; true when it handled it.
  virtual bool ExecuteAction(TBasicAction* aAction);
  virtual bool UpdateAction(TBasicAction* aAction);
  // Executes the enabled action whose ShortCut is aKey with aShift; false
  // when there is none (or it is disabled), so that the key goes on.
  virtual bool IsShortCut(Word aKey, TShiftState aShift);
  // Updates every action (what the application does when idle).
  void UpdateActions();

  const TActionEvent& OnExecute() const { return FOnExecute; }
  void SetOnExecute(TActionEvent aValue) { FOnExecute = std::move(aValue); }
  const TActionEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TActionEvent aValue) { FOnUpdate = std::move(aValue); }
  TNotifyEvent OnChange;

 protected:
  friend class TContainedAction;
  void AddAction(TContainedAction* aAction);
  void RemoveAction(TContainedAction* aAction);
  virtual void Change();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Told when the image list changes or goes.
  virtual void ImageListChange(TObject* aSender);

 private:
  std::vector<TContainedAction*> FActions;  // not owned: actions belong to their owner
  TCustomImageList* FImages = nullptr;      // not owned
  std::unique_ptr<TChangeLink> FImageChangeLink;
  TActionEvent FOnExecute, FOnUpdate;
};

class TActionList : public TCustomActionList {
  KYT_PUBLISHED(TActionList, TCustomActionList)

 public:
  explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
};

// [SECTION] Dispatch
// Offers an action to the active form of the screen (then to the main form
// when that is another one): CM_ACTIONEXECUTE or CM_ACTIONUPDATE. True when a
// target handled it.
bool DispatchActionToForms(TBasicAction* aAction, bool aExecute);
// What a form does with CM_ACTIONEXECUTE / CM_ACTIONUPDATE: the focused
// control, the form itself, then every visible control of the form, until
// one is a target of the action.
bool DispatchActionToForm(TCustomForm* aForm, TBasicAction* aAction, bool aExecute);
// Whether a shortcut of aForm's action lists handles aKey with aShift (the form
// does this when a key goes down, before the focused control sees it).
bool FormActionListsShortCut(TCustomForm* aForm, Word aKey, TShiftState aShift);
// Updates the actions of every action list of every form of the screen.
void UpdateFormActions();

}  // namespace kyt
