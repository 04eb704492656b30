// Start-up and shutdown of the demo: the pack's units in their order, then
// the main form read with the controller and the adapter, their loaded
// notifications, the first skin load and the create handler; at exit the
// form goes first and the units are finalised in reverse.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ribbon_demo_form.h"
#include "archive/cabinet.h"
#include "platform/backend/backend.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"
#include "platform/vcl/application.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/published.h"
#include "ribbon/ribbon_adapter.h"
#include "ribbon/ribbon_style.h"
#include "themes/gradient_controller.h"
#include "themes/theme_services.h"
#include "xml/xmldom.h"

namespace kyt {

extern const char* const kRibbonDemoFormText;

namespace {

std::vector<std::string> gEvents;

// The demo form with its start-up steps written down: the form's own
// loaded notification (the form is the first component to get it), the
// skin loads and the create handler.
class TTracedRibbonDemo : public TfrmRibbonDemo {
  KYT_PUBLISHED(TTracedRibbonDemo, TfrmRibbonDemo)

 public:
  explicit TTracedRibbonDemo(TComponent* AOwner) : TfrmRibbonDemo(AOwner) {}
  void TracedCreate(TObject* Sender) {
    gEvents.push_back("create");
    FormCreate(Sender);
  }
  void TracedBeforeLoadSkin(TObject* Sender) {
    gEvents.push_back("before load skin");
    KytThemesRibbonAdapterBeforeLoadSkin(Sender);
  }

 protected:
  void Loaded() override {
    gEvents.push_back(std::string("form loaded: renderer ") + (KytGradientThemeRenderer ? "yes" : "no") +
                      ", controller " + (KytGradientThemeController == KytThemesGradientThemeController ? "yes" : "no") +
                      ", adapter " + (KytRibbonStyleAdapter == KytThemesRibbonAdapter ? "yes" : "no"));
    TfrmRibbonDemo::Loaded();
  }
};

KYT_DEFINE_CLASS(TTracedRibbonDemo)
void TTracedRibbonDemo::DefinePublished(TClassBuilder<TTracedRibbonDemo>& B) {
  B.Method(u"TracedCreate", &TTracedRibbonDemo::TracedCreate)
      .Method(u"TracedBeforeLoadSkin", &TTracedRibbonDemo::TracedBeforeLoadSkin);
}

void RegisterTracedForm() {
  RegisterRibbonDemoForm();
  if (HasFormDescription(u"TTracedRibbonDemo")) return;
  TKytString text = Utf8ToKyt(kRibbonDemoFormText);
  auto replace = [&](const TKytString& from, const TKytString& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, TKytString::npos) << KytToUtf8(from);
    text.replace(at, from.size(), to);
  };
  replace(u"object frmRibbonDemo: TfrmRibbonDemo", u"object frmRibbonDemo: TTracedRibbonDemo");
  replace(u"OnCreate = FormCreate", u"OnCreate = TracedCreate");
  replace(u"OnBeforeLoadSkin = KytThemesRibbonAdapterBeforeLoadSkin", u"OnBeforeLoadSkin = TracedBeforeLoadSkin");
  RegisterFormDescription(u"TTracedRibbonDemo", text, u"traced.kfm");
}

// Bracket the pack's units: "AFirstProbe" needs nothing and comes first by
// name, so it is finalised last; "ZLastProbe" needs the ribbon style, so it
// is finalised first. Their finalisers write what is still alive.
void Alive(const char* Who) {
  std::fprintf(stderr, "[%s: forms %d, style %d, renderer %d, services %d, xml %d, cabinet %d]\n", Who,
               ExistingApplication() ? static_cast<int>(Screen->FormCount()) : -1, KytRibbonStyle != nullptr,
               KytGradientThemeRenderer != nullptr, KytThemeServicesIfExists() != nullptr,
               DefaultNameTableImpl != nullptr, hCabinetDll != 0);
}
void FinalizeLastProbe() { Alive("first finalised"); }
void FinalizeFirstProbe() { Alive("last finalised"); }

TEST(DemoStartup, UnitsThenTheFormInCreationOrder) {
  ASSERT_TRUE(InstallBackend(u"headless"));
  // ctest runs every test in a process of its own; run with the others, the
  // renderer of an earlier test is still there.
  const bool fresh = InitializedUnits().empty();
  Application->Initialize();
  // Only the pack's units, in dependency order; units that do not need each
  // other in name order.
  EXPECT_EQ(InitializedUnits(),
            (std::vector<TKytString>{u"KytApplication", u"KytCabinet", u"KytThemeServices", u"KytXmlNameTable",
                                     u"KytGradientRenderer", u"RibbonStockStyles", u"KytRibbonStyle"}));
  if (fresh) {
    EXPECT_EQ(KytGradientThemeRenderer, nullptr);
  }
  EXPECT_EQ(KytGradientThemeController, nullptr);
  EXPECT_EQ(KytRibbonStyleAdapter, nullptr);
  ASSERT_NE(KytRibbonStyle, nullptr);
  EXPECT_EQ(FindActnBarStyle(u"Ribbon - Kyt"), KytRibbonStyle);
  EXPECT_NE(DefaultNameTableImpl, nullptr);

  gEvents.clear();
  RegisterTracedForm();
  TTracedRibbonDemo* form = nullptr;
  Application->CreateForm(form);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"form loaded: renderer yes, controller yes, adapter yes",
                                               "before load skin", "create"}));
  EXPECT_EQ(KytGradientThemeRenderer->GetActiveColorSchemeName(), u"Blue");
  EXPECT_EQ(KytGradientThemeRenderer->Controller(), form->KytThemesGradientThemeController);
  FreeApplication();
}

TEST(DemoStartup, ShutdownFreesTheFormThenTheUnitsInReverse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RegisterUnit({u"AFirstProbe", {}, nullptr, &FinalizeFirstProbe});
        RegisterUnit({u"ZLastProbe", {u"KytRibbonStyle"}, nullptr, &FinalizeLastProbe});
        InstallBackend(u"headless");
        Application->Initialize();
        RegisterRibbonDemoForm();
        TfrmRibbonDemo* form = nullptr;
        Application->CreateForm(form);
        form->Show();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "first finalised: forms (0|-1), style 1, renderer 1, services 1, xml 1, cabinet 1\\]"
      "(.|\n)*last finalised: forms (0|-1), style 0, renderer 0, services 0, xml 0, cabinet 0\\]");
}

}  // namespace
}  // namespace kyt
