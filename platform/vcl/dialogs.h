// Common dialogs: TFontDialog, a component that lets the user choose a font.
//
// The dialog is shown by the window system's font chooser when the
// application installs one (SetFontDialogHandler); without one Execute
// answers false and the font stays as it is.
#pragma once

#include <functional>
#include <memory>

#include "platform/gdi/canvas.h"
#include "platform/vcl/classes.h"

namespace kyt {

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
