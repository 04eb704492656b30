// The demo's main form as the app tests start it: the headless backend, the
// pack's units, the form read from its description and shown.
#pragma once

#include "app/ribbon_demo_form.h"
#include "platform/backend/backend.h"
#include "platform/vcl/application.h"

namespace kyt {

// nullptr when the headless backend cannot be installed.
inline TfrmRibbonDemo* ShowDemoForm() {
  if (!InstallBackend(u"headless")) return nullptr;
  Application->Initialize();
  RegisterRibbonDemoForm();
  TfrmRibbonDemo* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  Application->ProcessMessages();
  return form;
}

}  // namespace kyt
