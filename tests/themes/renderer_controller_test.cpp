/*
 * Checks the base theme renderer and the base themes controller through their public calls. A
 * plain base renderer must raise an error from its abstract slots, while a recording renderer
 * gives working behavior to compare against. Small controller subclasses at namespace scope count
 * registrations or leave the base behavior in place. The controller tests then follow a value from
 * a controller property to its renderer and on to the theme services, which pick the current
 * renderer. Order matters there: renderers are registered with the services before a controller
 * switches them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/exceptions.h"
#include "platform/vcl/published.h"
#include "theme_test_support.h"
#include "themes/controller_base.h"

namespace kyt::test {
namespace {

// [SECTION] Renderer base

TEST(ThemeRendererTest, AbstractSlotsRaiseTheAbstractError) {
  TKytThemeRenderer r;
  TRect rect;
  TSize size;
  LOGFONTW font;
  const std::vector<std::function<void()>> calls = {
      [&] { r.GetEnabled(); },
      [&] { r.SetEnabled(true); },
      [&] { r.GetActiveThemeName(); },
      [&] { r.GetActiveColorSchemeName(); },
      [&] { r.ActivateColorScheme(u"Blue", true); },
      [&] { r.ActivateTheme(u"f", u"Blue"); },
      [&] { r.ActivateDefaultTheme(u"", true); },
      [&] { r.DeactivateTheme(); },
      [&] { r.NewInstance(); },
      [&] { r.ContentRect(nullptr, {}, rect); },
      [&] { r.GetThemeBackgroundExtent(nullptr, teButton, 1, 1, rect, nullptr); },
      [&] { r.GetThemeColor(teButton, 1, 1, 3803); },
      [&] { r.GetThemeFont(nullptr, teButton, 1, 1, 0, &font); },
      [&] { r.GetThemePartSize(nullptr, teButton, 1, 1, size); },
      [&] { r.GetThemeSysColor(teButton, 1); },
      [&] { r.GetThemeSysSize(teComboBox, 2); },
      [&] { r.GetThemeTextExtent(nullptr, teButton, 1, 1, u"a", 1, 0, nullptr, nullptr); },
      [&] { r.GetCurrentThemeHandle(); },  // asks GetEnabled
      [&] { r.DrawElement(nullptr, tbPushButtonNormal, rect); },
      [&] { r.DrawElement(nullptr, tbPushButtonNormal, rect, nullptr); },
      [&] { r.DrawElement(nullptr, ttTabItemNormal, rect); },
      [&] { r.DrawElement(nullptr, twSmallCloseButtonNormal, rect, &rect); },
      [&] { r.DrawElement(nullptr, tttStandardNormal, rect); },
      [&] { r.DrawElement(nullptr, TThemedElementDetails{teButton, 1, 1}, rect, nullptr); },
      [&] { r.DrawThemeParentBackground(0, nullptr, nullptr); },
      [&] { r.DrawThemeEdge(nullptr, teButton, 1, 1, &rect, 0, 0, nullptr); },
      [&] { r.DrawThemeText(nullptr, teButton, 1, 1, u"a", 1, 0, 0, rect); },
  };
  // The try block sits inside the loop, so one raising call does not hide the calls after it. The
  // index in the failure text is the zero-based position in the list: call 0 is GetEnabled.
  for (size_t i = 0; i < calls.size(); ++i) {
    try {
      calls[i]();
      ADD_FAILURE() << "call " << i << " did not raise";
    } catch (const EAbstractError& e) {
      EXPECT_EQ(e.Message(), u"Abstract Error") << "call " << i;
    }
  }
}

// On the base class the two form-provider setters have no visible effect: the values set here
// still read back as empty and false. Registering and unregistering a provider must merely return
// without an error.
TEST(ThemeRendererTest, DefaultsAndClassLevelErrors) {
  TKytThemeRenderer r;
  EXPECT_TRUE(r.GetFormThemeProviderOptions().Empty());
  EXPECT_FALSE(r.GetFormThemeProvidersEnabled());
  r.SetFormThemeProviderOptions({ftpShowSysButton});
  r.SetFormThemeProvidersEnabled(true);
  EXPECT_TRUE(r.FormThemeProviderOptions().Empty());
  EXPECT_FALSE(r.FormThemeProvidersEnabled());
  r.RegisterFormThemeProvider(&r);
  r.UnregisterFormThemeProvider(&r);
  EXPECT_EQ(r.GetThemeRendererName(), u"");
  // Controller and Init raise a plain error with a fixed text instead of the abstract error, so
  // the catch takes the general exception type and the message identifies the case.
  try {
    r.Controller();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"TKytThemesRenderer.Controller method is not implemented!");
  }
  try {
    r.Init();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"TKytThemesRenderer.Init method is not implemented!");
  }
}

// The base handle is derived from the enabled state: 1 while the renderer is enabled and 0 once it
// is disabled.
TEST(ThemeRendererTest, ThemeHandleFollowsEnabled) {
  TRecordingRenderer r(u"R", true);
  EXPECT_EQ(r.GetCurrentThemeHandle(), 1u);
  r.SetEnabled(false);
  EXPECT_EQ(r.GetCurrentThemeHandle(), 0u);
  EXPECT_FALSE(r.Enabled());
}

// [SECTION] Controller base

struct TControllerCounts {
  Integer Registered = 0, Unregistered = 0;
};

// Replaces the raising base operations with counters. The counts can live outside the object,
// which lets a test read them after the controller has been freed.
class TCountingController : public TKytThemesControllerBase {
 public:
  // Without a Counts argument the pointer falls back to the object's own member, so the two
  // overrides never have to test it for null.
  TCountingController(TComponent* AOwner, TKytThemeRenderer* Renderer = nullptr, TControllerCounts* Counts = nullptr)
      : TKytThemesControllerBase(AOwner), FRenderer(Renderer), FCounts(Counts ? Counts : &FOwnCounts) {}
  void RegisterController() override { ++FCounts->Registered; }
  void UnregisterController() override { ++FCounts->Unregistered; }
  TKytThemeRenderer* GetThemeRenderer() const override { return FRenderer; }

 private:
  TKytThemeRenderer* FRenderer;
  TControllerCounts FOwnCounts;
  TControllerCounts* FCounts;
};

// Inherits the constructors and overrides nothing, so the errors come from the base code while the
// runtime class is a different one.
class TBareController : public TKytThemesControllerBase {
 public:
  using TKytThemesControllerBase::TKytThemesControllerBase;
};

class ControllerTest : public ThemeTest {};

TEST_F(ControllerTest, BaseOperationsRaiseNamedErrors) {
  auto base = MakeComponent<TKytThemesControllerBase>();
  auto bare = MakeComponent<TBareController>();
  auto message = [](const std::function<void()>& f) -> TKytString {
    try {
      f();
    } catch (const Exception& e) {
      return e.Message();
    }
    // A call that raises nothing yields this marker, so the comparison fails with a readable text.
    return u"<no error>";
  };
  EXPECT_EQ(message([&] { base->RegisterController(); }), u"TKytThemesControllerBase.RegisterController method undefined!");
  EXPECT_EQ(message([&] { base->UnregisterController(); }),
            u"TKytThemesControllerBase.UnregisterController method undefined!");
  // The register error carries the runtime class name, whereas the GetThemeRenderer error below
  // names the base class even when called on the subclass.
  EXPECT_EQ(message([&] { bare->RegisterController(); }), u"TBareController.RegisterController method undefined!");
  EXPECT_EQ(message([&] { bare->ThemeRenderer(); }),
            u"TKytThemesControllerBase.GetThemeRenderer method is not implemented!");
  // Entering an owner registers, which the base cannot do: the component is
  // not created.
  TComponentPtr<TComponent> owner = MakeComponent<TComponent>();
  EXPECT_EQ(message([&] { TComponent::Create<TBareController>(owner.get()); }),
            u"TBareController.RegisterController method undefined!");
  EXPECT_EQ(owner->ComponentCount(), 0);
}

TEST_F(ControllerTest, InsertionsRegisterAndItsOwnRemovalUnregisters) {
  TComponentPtr<TComponent> owner = MakeComponent<TComponent>();
  TControllerCounts counts;
  auto* c = TComponent::Create<TCountingController>(owner.get(), nullptr, &counts);
  EXPECT_EQ(counts.Registered, 1);  // its own insertion
  TComponent* other = TComponent::Create<TComponent>(owner.get());
  EXPECT_EQ(counts.Registered, 2);  // any insertion into the owner
  // Removing a sibling component must not unregister the controller; only its own removal does.
  other->Free();
  EXPECT_EQ(counts.Unregistered, 0);
  EXPECT_TRUE(c->Enabled());
  EXPECT_FALSE(c->FormThemeProvidersEnabled());
  EXPECT_TRUE(c->FormThemeProviderOptions().Empty());
  // The controller is freed by hand because counts is declared after owner and so is destroyed
  // before it.
  c->Free();
  EXPECT_EQ(counts.Unregistered, 1);
  EXPECT_EQ(counts.Registered, 2);
}

TEST_F(ControllerTest, EnablingSelectsTheRendererAgainOutsideDesignMode) {
  TRecordingRenderer first(u"First"), renderer(u"Gradient");
  KytThemeServices()->RegisterThemeRenderer(&first);
  KytThemeServices()->RegisterThemeRenderer(&renderer);
  auto c = MakeComponent<TCountingController>(&renderer, nullptr);

  // Disabling passes through to the renderer, and the services then fall back to the other
  // registered renderer.
  c->SetEnabled(false);
  EXPECT_FALSE(renderer.GetEnabled());
  EXPECT_EQ(KytThemeServices()->CurrentRenderer(), &first);

  c->SetEnabled(true);
  EXPECT_TRUE(renderer.GetEnabled());
  EXPECT_EQ(KytThemeServices()->CurrentRenderer(), &renderer);
  // Exactly one activation so far: neither registering the renderer nor disabling it activated
  // anything.
  ASSERT_EQ(renderer.Activations.size(), 1u);

  // Enabled again (as when the stored value is read): the default theme and
  // scheme are activated once more.
  c->SetEnabled(true);
  EXPECT_EQ(renderer.Activations.size(), 2u);

  // In design mode the setter leaves the selection alone. "First" is selected beforehand so that a
  // wrong reselection would show, and the activation count stays at 2.
  c->SetDesigning(true);
  KytThemeServices()->SelectThemeRenderer(u"First");
  c->SetEnabled(true);
  EXPECT_EQ(KytThemeServices()->CurrentRenderer(), &first);
  EXPECT_EQ(renderer.Activations.size(), 2u);
}

TEST_F(ControllerTest, PublishedPropertiesByName) {
  TRecordingRenderer renderer(u"Gradient");
  auto c = MakeComponent<TCountingController>(&renderer, nullptr);
  // The lookup must succeed before the pointer is dereferenced below, hence the fatal assertion.
  const TPropInfo* options = GetPropInfo(c.get(), u"FormThemeProviderOptions");
  ASSERT_NE(options, nullptr);
  SetPropText(c.get(), *options, u"[ftpThemedNCArea]");
  EXPECT_EQ(c->FormThemeProviderOptions(), TKytFormThemeProviderOptions{ftpThemedNCArea});
  SetPropText(c.get(), *GetPropInfo(c.get(), u"FormThemeProvidersEnabled"), u"True");
  EXPECT_TRUE(c->FormThemeProvidersEnabled());
  // Writing by name has to go through the setter, not just the stored value: the renderer behind
  // the controller is disabled too.
  SetPropText(c.get(), *GetPropInfo(c.get(), u"Enabled"), u"False");
  EXPECT_FALSE(c->Enabled());
  EXPECT_FALSE(renderer.GetEnabled());
  SetPropText(c.get(), *GetPropInfo(c.get(), u"About"), u"info");
  EXPECT_EQ(c->About(), u"info");
}

}  // namespace
}  // namespace kyt::test
