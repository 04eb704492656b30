// A sample form with a ribbon of the demo's size and content (three tabs,
// the groups and items of a word processor of that era, an application menu
// and a quick access toolbar), read from its form description. The examples,
// the ribbon benchmark and the ribbon tests use it.
#pragma once

#include "platform/ribbon/ribbon.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace kyt {

class TRibbonSampleForm : public TForm {
  KYT_PUBLISHED(TRibbonSampleForm, TForm)

 public:
  explicit TRibbonSampleForm(TComponent* AOwner);
  ~TRibbonSampleForm() override;

  // Every item's OnExecute: counts and remembers the item.
  void ItemExecute(TObject* Sender);
  // The style actions' OnExecute: counts and remembers the action.
  void ActionExecute(TObject* Sender);
  void ExitExecute(TObject* Sender);
  void FontDialogLaunch(TObject* Sender);

  TRibbon* Ribbon1 = nullptr;
  TRibbonPage* HomePage = nullptr;
  TRibbonPage* ControlsPage = nullptr;
  TRibbonPage* StylesPage = nullptr;
  TSpinEdit* SpinLeft = nullptr;
  TLabel* StatusLabel = nullptr;
  TAction* LunaStyleActn = nullptr;
  TAction* ObsidianStyleActn = nullptr;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 public:
  TKytString LastExecuted;
  Integer Executions = 0;
  Integer DialogLaunches = 0;

 private:
  TImageList* FSmall = nullptr;  // owned by the form
  TImageList* FLarge = nullptr;
};

// Registers the form's description and the classes it needs (once).
void RegisterRibbonSampleForm();
// Draws a set of simple pictures into the two lists (16 and 32 pixels).
void MakeRibbonSampleImages(TCustomImageList& Small, TCustomImageList& Large);

}  // namespace kyt
