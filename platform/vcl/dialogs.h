// Common dialogs: the message boxes (MessageDlg, ShowMessage) and
// TFontDialog, a component that lets the user choose a font.
//
// The font dialog is shown by the window system's font chooser when the
// application installs one (SetFontDialogHandler); without one Execute
// answers false and the font stays as it is.
#pragma once

#include <functional>
#include <memory>

#include "platform/gdi/canvas.h"
#include "platform/rtl/sets.h"
#include "platform/vcl/classes.h"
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

// Shows a font chooser starting from Font; true (and Font changed) when the
// user confirmed.
using TFontDialogHandler = std::function<bool(TFont& Font)>;
void SetFontDialogHandler(TFontDialogHandler Handler);

class TFontDialog : public TComponent {
  KYT_PUBLISHED(TFontDialog, TComponent)

 public:
  explicit TFontDialog(TComponent* AOwner);
  ~TFontDialog() override;
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(*Value); }
  // Shows the dialog; true when the user chose a font (OnShow before,
  // OnClose after).
  bool Execute();
  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent v) { FOnShow = std::move(v); }
  const TNotifyEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TNotifyEvent v) { FOnClose = std::move(v); }

 private:
  std::unique_ptr<TFont> FFont;
  TNotifyEvent FOnShow, FOnClose;
};

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TMsgDlgType, "mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom")
