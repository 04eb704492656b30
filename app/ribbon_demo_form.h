// Unit d_KytRibbonDemoMainForm: the demo's main form, read from its stored
// description (ribbon_demo_form.kfm, compiled into the program).
//
// A ribbon in the style "Ribbon - Kyt", whose skin the ribbon adapter
// redraws from the gradient theme, and below it an HTML label with four
// links. The form keeps three modifier flags; the links set or clear them,
// and every skin load recolors chosen skin descriptors according to them.
// The three large buttons of the "Styles" tab switch the theme's color
// scheme.
#pragma once

#include "html/html_label.h"
#include "platform/ribbon/ribbon.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/actnman.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/imglist.h"

namespace kyt {

class TKytThemesGradientThemeController;
class TKytThemesRibbonAdapter;

class TfrmRibbonDemo : public TForm {
  KYT_PUBLISHED(TfrmRibbonDemo, TForm)

 public:
  explicit TfrmRibbonDemo(TComponent* AOwner);
  ~TfrmRibbonDemo() override;

  // Stored event handlers.
  void FormCreate(TObject* Sender);
  void KytHTMLLabel1LinkClick(TObject* Sender, const TKytString& HRef);
  void KytThemesRibbonAdapterBeforeLoadSkin(TObject* Sender);
  void LunaStyleActnExecute(TObject* Sender);
  void ObsidianStyleActnExecute(TObject* Sender);
  void SilverStyleActnExecute(TObject* Sender);
  // The "Font" group's dialog launcher runs the font dialog action.
  void FontDialogLaunch(TObject* Sender);

  bool ModifyButton() const { return fmodifybutton; }
  bool ModifyGroup() const { return fmodifygroup; }
  bool ModifyPage() const { return fmodifypage; }

  TKytHTMLLabel* KytHTMLLabel1 = nullptr;
  TRibbon* Ribbon1 = nullptr;
  TRibbonPage* RibbonPage1 = nullptr;
  TRibbonPage* RibbonPage2 = nullptr;
  TRibbonPage* RibbonPage3 = nullptr;
  TRibbonApplicationMenuBar* RibbonApplicationMenuBar1 = nullptr;
  TRibbonQuickAccessToolbar* RibbonQuickAccessToolbar1 = nullptr;
  TActionManager* ActionManager1 = nullptr;
  TAction* LunaStyleActn = nullptr;
  TAction* ObsidianStyleActn = nullptr;
  TAction* SilverStyleActn = nullptr;
  TAction* FontEdit1 = nullptr;
  TImageList* ilGFX16 = nullptr;
  TImageList* ilGFX16_d = nullptr;
  TImageList* ilGFX32 = nullptr;
  TImageList* ilGFX32_d = nullptr;
  TImageList* ilBulletNumberGallery = nullptr;
  TActionList* alBulletNumberGallery = nullptr;
  TKytThemesGradientThemeController* KytThemesGradientThemeController = nullptr;
  TKytThemesRibbonAdapter* KytThemesRibbonAdapter = nullptr;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool fmodifybutton = false;
  bool fmodifygroup = false;
  bool fmodifypage = false;
};

// Makes the stored description of TfrmRibbonDemo and every class it names
// known to the form reader (once).
void RegisterRibbonDemoForm();

}  // namespace kyt
