/*
 * Checks the life cycle that ties a theme controller to the single gradient renderer. The first
 * controller created at run time creates, registers and activates the renderer, a second one is
 * refused, and the renderer stays when its controller is freed. Both are reached through globals,
 * so the fixture finalizes the renderer before and after each test. One test loads a form from
 * text to follow an event handler from the stored description through the controller to the
 * renderer's drawing.
 */
#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/units.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/published.h"
#include "draw_test_support.h"
#include "theme_test_support.h"
#include "themes/gradient_controller.h"

namespace kyt {

// A form whose stored description places a controller with an arrow handler.
class TGradientTestForm : public TForm {
  KYT_PUBLISHED(TGradientTestForm, TForm)

 public:
  using TForm::TForm;
  // Records the call and asks the renderer to skip its own drawing, so one call proves both that
  // the event arrived and that its exit flag is honored.
  void ArrowHandler(TObject* Sender, HDC, const TRect&, TKytDirection ADir, bool, bool, bool& aExitPainter) {
    Senders.push_back(Sender);
    Directions.push_back(ADir);
    aExitPainter = true;
  }
  std::vector<TObject*> Senders;
  std::vector<TKytDirection> Directions;
};

KYT_DEFINE_CLASS(TGradientTestForm)
void TGradientTestForm::DefinePublished(TClassBuilder<TGradientTestForm>& B) {
  // The form reader finds the handler by this string, so it must match the value of OnDrawArrow in
  // the form text.
  B.Method(u"ArrowHandler", &TGradientTestForm::ArrowHandler);
}

namespace test {
namespace {

constexpr const char16_t* kRendererName = u"Kyt Gradient Themes Renderer";

class GradientControllerTest : public ThemeTest {
 protected:
  void SetUp() override {
    ThemeTest::SetUp();
    // Removes a renderer left by an earlier test, since the first controller creates one only if
    // none exists. Calling this with no renderer is allowed.
    FinalizeGradientRenderer();
  }
  void TearDown() override {
    // Runs before the base class tears down, so the renderer leaves the registry first.
    FinalizeGradientRenderer();
    ThemeTest::TearDown();
  }
  // The name matters: the error for a second controller quotes the name of the first one's owner.
  static TComponentPtr<TComponent> Owner(const TKytString& Name) {
    TComponentPtr<TComponent> owner = MakeComponent<TComponent>();
    owner->SetName(Name);
    return owner;
  }
};

TEST_F(GradientControllerTest, FirstControllerCreatesRegistersAndActivatesTheOneRenderer) {
  auto owner = Owner(u"frmRibbonDemo");
  auto* c = TComponent::Create<TKytThemesGradientThemeController>(owner.get());
  ASSERT_NE(KytGradientThemeRenderer, nullptr);
  EXPECT_EQ(KytGradientThemeController, c);
  EXPECT_EQ(c->GetThemeRenderer(), KytGradientThemeRenderer);
  EXPECT_EQ(KytGradientThemeRenderer->Controller(), c);
  EXPECT_EQ(KytGradientThemeRenderer->GetThemeRendererName(), kRendererName);
  const TStringList& renderers = KytThemeServices()->AvailableRenderers();
  // Stops the test here if the list is empty, before entry 0 is read.
  ASSERT_EQ(renderers.Count(), 1);
  EXPECT_EQ(renderers[0], kRendererName);
  EXPECT_EQ(KytThemeServices()->CurrentRenderer(), KytGradientThemeRenderer);
  EXPECT_TRUE(KytGradientThemeRenderer->GetEnabled());
  // Nothing in the test picks a theme: Office2007 with Blue is what activation falls back on.
  EXPECT_EQ(KytGradientThemeRenderer->GetActiveThemeName(), u"Office2007");
  EXPECT_EQ(KytGradientThemeRenderer->GetActiveColorSchemeName(), u"Blue");
  EXPECT_TRUE(c->Enabled());
}

TEST_F(GradientControllerTest, SecondControllerFailsNamingTheFirstOnesOwner) {
  auto demo = Owner(u"frmRibbonDemo");
  auto other = Owner(u"frmOther");
  auto* first = TComponent::Create<TKytThemesGradientThemeController>(demo.get());
  TKytGradientThemeRenderer* renderer = KytGradientThemeRenderer;
  // Tries the first controller's own owner and then a different one. The message names
  // frmRibbonDemo both times, so it reports the existing controller's owner, not the new one's.
  for (TComponent* o : {demo.get(), other.get()}) {
    try {
      TComponent::Create<TKytThemesGradientThemeController>(o);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(),
                u"An instance of TKytThemesGradientThemeController already exists (owner: frmRibbonDemo)");
    }
  }
  EXPECT_EQ(KytGradientThemeController, first);
  EXPECT_EQ(KytGradientThemeRenderer, renderer);
  // The constructor failed after an owner was passed in. The counts show that the failed instance
  // is not left in either owner's component list.
  EXPECT_EQ(demo->ComponentCount(), 1);
  EXPECT_EQ(other->ComponentCount(), 0);
}

TEST_F(GradientControllerTest, RendererOutlivesItsControllerAndServesTheNextOne) {
  auto owner = Owner(u"frmRibbonDemo");
  auto* first = TComponent::Create<TKytThemesGradientThemeController>(owner.get());
  TKytGradientThemeRenderer* renderer = KytGradientThemeRenderer;
  first->Free();
  EXPECT_EQ(KytGradientThemeController, nullptr);
  EXPECT_EQ(KytGradientThemeRenderer, renderer);
  EXPECT_EQ(KytThemeServices()->CurrentRenderer(), renderer);
  // The link back to the controller must be cleared when the controller is freed, or the renderer
  // would keep a dangling pointer.
  EXPECT_EQ(renderer->Controller(), nullptr);

  auto* second = TComponent::Create<TKytThemesGradientThemeController>(owner.get());
  EXPECT_EQ(KytGradientThemeController, second);
  EXPECT_EQ(KytGradientThemeRenderer, renderer);
  // The second controller takes over the existing renderer and does not register it again.
  EXPECT_EQ(KytThemeServices()->AvailableRenderers().Count(), 1);
}

TEST_F(GradientControllerTest, ControllerInDesignModeCreatesNoRenderer) {
  auto owner = Owner(u"frmRibbonDemo");
  // Must be set before the controller is created, because the renderer would otherwise be created
  // together with it.
  owner->SetDesigning(true);
  auto* c = TComponent::Create<TKytThemesGradientThemeController>(owner.get());
  EXPECT_EQ(KytGradientThemeController, c);
  EXPECT_EQ(KytGradientThemeRenderer, nullptr);
  EXPECT_EQ(c->GetThemeRenderer(), nullptr);
  // Missing theme services count as zero renderers, so the check holds whether or not they exist.
  EXPECT_EQ(KytThemeServicesIfExists() ? KytThemeServices()->AvailableRenderers().Count() : 0, 0);
}

TEST_F(GradientControllerTest, StoredEventsReachTheRendererWhenTheFormIsLoaded) {
  // The reader looks up the class by the name in the text, so it must be registered before the
  // form is read.
  RegisterClass(TKytThemesGradientThemeController::StaticClassInfo());
  // The form has no owner, so the test frees it itself at the end.
  auto* form = TComponent::Create<TGradientTestForm>(nullptr);
  ReadComponentFromText(form,
                        u"object frmRibbonDemo: TGradientTestForm\n"
                        u"  object KytThemesGradientThemeController1: TKytThemesGradientThemeController\n"
                        u"    Enabled = True\n"
                        u"    OnDrawArrow = ArrowHandler\n"
                        u"  end\n"
                        u"end\n",
                        u"test.kfm");
  ASSERT_NE(KytGradientThemeRenderer, nullptr);
  ASSERT_NE(KytGradientThemeController, nullptr);
  EXPECT_EQ(KytGradientThemeController->Owner(), form);
  const TKytThemesOnDrawArrowEvent& handed = KytGradientThemeRenderer->OnDrawArrow();
  ASSERT_TRUE(handed);
  EXPECT_FALSE(KytGradientThemeRenderer->OnDrawElement());  // empty ones are handed over empty

  bool exit = false;
  // The handler does not look at the device context or the rectangle, so a null handle and an
  // empty rectangle will do.
  handed(KytGradientThemeRenderer, nullptr, TRect{}, tdUp, true, true, exit);
  EXPECT_TRUE(exit);
  ASSERT_EQ(form->Directions.size(), 1u);
  EXPECT_EQ(form->Directions[0], tdUp);
  EXPECT_EQ(form->Senders[0], KytGradientThemeRenderer);

  // The renderer's own arrow drawing raises it; the handler takes over.
  TTestSurface surface(10, 10);
  KytGradientThemeRenderer->DrawArrow(surface.DC(), TRect{0, 0, 9, 9}, tdDown, false, true);
  ASSERT_EQ(form->Directions.size(), 2u);
  EXPECT_EQ(form->Directions[1], tdDown);
  EXPECT_TRUE(surface.Differing(0xFFFFFF).empty());
  // Back to one entry, so that a size of 2 after the next call proves that the form's handler ran
  // again.
  form->Directions.pop_back();

  // Assigned after loading: the renderer keeps the handler it was given.
  bool later = false;
  // This changes the controller's own property only. Handlers are handed to the renderer at
  // loading, so one assigned later is not called from there.
  KytGradientThemeController->SetOnDrawArrow(
      [&](TObject*, HDC, const TRect&, TKytDirection, bool, bool, bool&) { later = true; });
  exit = false;
  KytGradientThemeRenderer->OnDrawArrow()(KytGradientThemeRenderer, nullptr, TRect{}, tdDown, false, true, exit);
  EXPECT_FALSE(later);
  EXPECT_EQ(form->Directions.size(), 2u);

  // The published events are found by name.
  EXPECT_NE(GetPropInfo(KytGradientThemeController, u"OnDrawScrollThumbGripper"), nullptr);
  EXPECT_NE(GetPropInfo(KytGradientThemeController, u"OnDrawCross"), nullptr);
  form->Free();
  // The controller belongs to the form and goes with it, which also clears the global.
  EXPECT_EQ(KytGradientThemeController, nullptr);
}

TEST_F(GradientControllerTest, StartingTheUnitsMakesTheControllerClassKnown) {
  InitializeUnits();
  EXPECT_TRUE(UnitInitialized(u"KytGradientRenderer"));
  // Compares addresses: the registry must hold the class's one static description.
  EXPECT_EQ(GetClass(u"TKytThemesGradientThemeController"), &TKytThemesGradientThemeController::StaticClassInfo());
  EXPECT_EQ(KytGradientThemeRenderer, nullptr);  // created by the first controller, not by the unit
}

TEST_F(GradientControllerTest, FinalizationFreesTheRendererAndLeavesTheRegistry) {
  // Creates and registers the renderer directly, with no controller involved.
  RegisterRenderer();
  TKytGradientThemeRenderer* renderer = KytGradientThemeRenderer;
  ASSERT_NE(renderer, nullptr);
  RegisterRenderer();  // once only
  EXPECT_EQ(KytGradientThemeRenderer, renderer);
  EXPECT_EQ(KytThemeServices()->AvailableRenderers().Count(), 1);
  FinalizeGradientRenderer();
  EXPECT_EQ(KytGradientThemeRenderer, nullptr);
  EXPECT_EQ(KytThemeServices()->CurrentRenderer(), nullptr);
  EXPECT_EQ(KytThemeServices()->AvailableRenderers().Count(), 0);
  FinalizeGradientRenderer();  // nothing left to free
}

}  // namespace
}  // namespace test
}  // namespace kyt
