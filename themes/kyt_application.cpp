#include "themes/kyt_application.h"

#include "platform/rtl/units.h"
#include "platform/vcl/themeservices.h"
#include "themes/theme_types.h"

namespace kyt {

TKytApplication* GetKytApplication() {
  static TKytApplication application;
  return &application;
}

namespace {
void InitializeKytApplication() { GetKytApplication(); }
// The first of the pack's units: theme services broadcast through it.
const TUnitRegistration kKytApplicationUnit(u"KytApplication", {}, &InitializeKytApplication, nullptr);
}  // namespace

bool TKytApplication::UseXPThemes() const {
  return FUseXPThemes && ThemeServices()->ThemesAvailable() && ThemeServices()->ThemesEnabled();
}

namespace {
// Windowed descendants depth-first in child order; every child is walked,
// but only those with a window hear the message.
void SendThemeChangedToDescendants(TWinControl* Parent) {
  for (Integer i = 0; i < Parent->WinControlCount(); ++i) {
    TWinControl* child = Parent->WinControls(i);
    if (child->HandleAllocated()) SendMessageW(child->Handle(), WM_THEMECHANGED, 0, 0);
    // A receiver may have removed children meanwhile.
    if (i < Parent->WinControlCount() && Parent->WinControls(i) == child) SendThemeChangedToDescendants(child);
  }
}

bool IsScreenForm(const TCustomForm* Form) {
  for (Integer i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i) == Form) return true;
  return false;
}
}  // namespace

void TKytApplication::DoThemeChange() {
  Integer i = 0;
  while (i < Screen->FormCount()) {
    TCustomForm* form = Screen->Forms(i);
    form->Perform(CM_KYTTHEMECHANGED, 0, 0);
    // A receiver may have freed the form: it gets nothing more, and the form
    // that took its index is next.
    if (i >= Screen->FormCount() || Screen->Forms(i) != form) {
      if (!IsScreenForm(form)) continue;
    } else if (form->Visible()) {
      TMessage message;
      message.Msg = CM_KYTTHEMECHANGED;
      form->Broadcast(message);
      SendThemeChangedToDescendants(form);
      if (!FUseXPThemesKytOnly) form->Perform(WM_THEMECHANGED, 0, 0);
    }
    ++i;
  }
}

}  // namespace kyt
