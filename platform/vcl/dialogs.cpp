/*
 * Runs the font dialog through a handler installed from outside, which shows the actual chooser
 * and edits the font it is given.
 */
#include "platform/vcl/dialogs.h"

#include "platform/vcl/published.h"

namespace kyt {

namespace {
// Created on first use, so a handler can be set even during static initialization.
TFontDialogHandler& Handler() {
  static TFontDialogHandler h;
  return h;
}
}  // namespace

void SetFontDialogHandler(TFontDialogHandler Value) { Handler() = std::move(Value); }

KYT_DEFINE_CLASS(TFontDialog)
void TFontDialog::DefinePublished(TClassBuilder<TFontDialog>& B) {
  B.Prop(u"Font", &TFontDialog::Font, nullptr)
      .Prop(u"OnShow", &TFontDialog::OnShow, &TFontDialog::SetOnShow)
      .Prop(u"OnClose", &TFontDialog::OnClose, &TFontDialog::SetOnClose);
}

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
  if (FOnShow) FOnShow(this);
  bool ok = false;
  if (Handler()) {
    // The chooser works on a copy: a cancelled dialog leaves Font alone.
    TFont chosen;
    chosen.Assign(*FFont);
    ok = Handler()(chosen);
    if (ok) FFont->Assign(chosen);
  }
  // Also called after a cancel, or when no handler is set and Execute answers false.
  if (FOnClose) FOnClose(this);
  return ok;
}

}  // namespace kyt
