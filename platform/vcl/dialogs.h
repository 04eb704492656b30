// Common dialogs: the message boxes (MessageDlg, ShowMessage) and
// TFontDialog, a component that lets the user choose a font. They are
// forms built from the platform's own controls in the classic dialog look.
#pragma once

#include <functional>
#include <memory>

#include "platform/gdi/canvas.h"
#include "platform/gdi/fonts.h"
#include "platform/rtl/sets.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/dialogs_modal.h"
#include "platform/vcl/forms.h"

namespace kyt {

// [SECTION] Message boxes
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
inline const TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The modal result a message box button gives.
TModalResult MsgDlgButtonResult(TMsgDlgBtn Button);
// A message box form (the caller frees it): the type's icon, drawn by the
// pack, the message wrapped beside it and the buttons in a centred row, in
// the order of TMsgDlgBtn. The default button is OK or Yes (else the first);
// Esc clicks Cancel, else No, else the only button. Its caption is the
// type's ("Warning", "Error", "Information", "Confirm"), or the
// application's title for mtCustom.
TForm* CreateMessageDialog(const TKytString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// Shows a message box modally; answers the clicked button's modal result
// (mrCancel when it was closed another way).
TModalResult MessageDlg(const TKytString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx = 0);
// A message box with the application's title and an OK button.
void ShowMessage(const TKytString& Msg);

// [SECTION] TFontDialog
enum TFontDialogOption {
  fdAnsiOnly,
  fdTrueTypeOnly,
  fdEffects,
  fdFixedPitchOnly,
  fdForceFontExist,
  fdNoFaceSel,
  fdNoOEMFonts,
  fdNoSimulations,
  fdNoSizeSel,
  fdNoStyleSel,
  fdNoVectorFonts,
  fdShowHelp,
  fdWysiwyg,
  fdLimitSize,
  fdScalableOnly,
  fdApplyButton,
};
using TFontDialogOptions = TSet<TFontDialogOption>;

// A modal dialog to choose a font: the installed families (sorted; typing
// into the name field selects the first family that starts with it),
// the styles, the sizes, with fdEffects strike-out, underline and color,
// and a sample of the choice. Execute shows it and answers whether the
// user chose OK; only then does Font take the choice.
class TFontDialog : public TModalDialog {
  KYT_PUBLISHED(TFontDialog, TModalDialog)

 public:
  explicit TFontDialog(TComponent* AOwner);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(*Value); }
  TFontDialogOptions Options() const { return FOptions; }
  void SetOptions(TFontDialogOptions v) { FOptions = v; }
  // With fdLimitSize, the sizes offered and accepted (points; 0: no limit).
  Integer MinFontSize() const { return FMinFontSize; }
  void SetMinFontSize(Integer v) { FMinFontSize = v; }
  Integer MaxFontSize() const { return FMaxFontSize; }
  void SetMaxFontSize(Integer v) { FMaxFontSize = v; }
  // The families listed; empty (the default) lists the installed ones.
  void SetFamilies(std::vector<TFontFamilyInfo> Value) { FFamilies = std::move(Value); }
  // Shows the dialog; true when the user chose a font (OnShow before,
  // OnClose after).
  bool Execute();
  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent v) { FOnShow = std::move(v); }
  const TNotifyEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TNotifyEvent v) { FOnClose = std::move(v); }

 private:
  std::unique_ptr<TFont> FFont;
  TFontDialogOptions FOptions{fdEffects};
  Integer FMinFontSize = 0, FMaxFontSize = 0;
  std::vector<TFontFamilyInfo> FFamilies;
  TNotifyEvent FOnShow, FOnClose;
};

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TFontDialogOption, "fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly",
                  "fdForceFontExist", "fdNoFaceSel", "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel", "fdNoStyleSel",
                  "fdNoVectorFonts", "fdShowHelp", "fdWysiwyg", "fdLimitSize", "fdScalableOnly", "fdApplyButton")
KYT_ENUM_TYPEINFO(kyt::TMsgDlgType, "mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom")
