// Reads arbitrary text as a form description with ribbon content (tabs,
// pages, groups, items, menus, hosted controls), then lays the ribbon out,
// paints it at several widths (so that its groups shrink and collapse, and a
// collapsed group opens), shows its key tips and opens its menus; every
// failure must be a reported read error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/ribbon/ribbon.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kyt;
  static bool registered = [] {
    InstallBackend(u"headless");
    RegisterStandardClasses();
    RegisterRibbonClasses();
    return true;
  }();
  (void)registered;
  TKytString text = Utf8ToKyt(std::string_view(reinterpret_cast<const char*>(data), size));
  TForm* form = TComponent::Create<TForm>(Application);
  try {
    ReadComponentFromText(form, text, u"fuzz.kfm");
  } catch (const Exception&) {
  }
  for (Integer i = 0; i < form->ComponentCount(); ++i) {
    auto* r = dynamic_cast<TRibbon*>(form->Components(i));
    if (!r) continue;
    r->PaintBand();
    r->ShowKeyTips();
    for (Integer t = 0; t < r->Tabs()->Count(); ++t) {
      r->SetTabIndex(t);
      for (Integer w : {774, 300, 120, 0}) {
        r->SetBounds(r->Left(), r->Top(), w, r->Height());
        r->PaintBand();
      }
      if (TRibbonPage* page = r->ActivePage())
        for (Integer g = 0; g < page->Groups()->Count(); ++g)
          if (page->Group(g)->Stage() == gsCollapsed) {
            r->ShowGroupPopup(page->Group(g));
            r->CloseMenu();
            break;
          }
      r->SetBounds(r->Left(), r->Top(), 774, r->Height());
    }
    r->KeyTipChar(u'A');
    r->HideKeyTips();
    r->ShowApplicationMenu();
    r->CloseMenu();
  }
  form->Free();
  return 0;
}
