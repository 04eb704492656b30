#include "themes/gradient_controller.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/units.h"
#include "platform/vcl/published.h"
#include "themes/theme_services.h"

namespace kyt {

// [SECTION] The renderer and the unit's globals

TKytGradientThemeRenderer* KytGradientThemeRenderer = nullptr;
TKytThemesGradientThemeController* KytGradientThemeController = nullptr;

TKytThemesControllerBase* TKytGradientThemeRenderer::Controller() const { return KytGradientThemeController; }

void TKytGradientThemeRenderer::Init() const { RegisterRenderer(); }

TKytString TKytGradientThemeRenderer::GetThemeRendererName() const { return u"Kyt Gradient Themes Renderer"; }

std::unique_ptr<TKytThemeRenderer> TKytGradientThemeRenderer::NewInstance() const {
  return std::make_unique<TKytGradientThemeRenderer>();
}

void RegisterRenderer() {
  if (KytGradientThemeRenderer) return;
  KytGradientThemeRenderer = new TKytGradientThemeRenderer();
  KytThemeServices()->RegisterThemeRenderer(KytGradientThemeRenderer);
}

void InitializeGradientRenderer() {
  // Both references start nil as statics; a renderer made before the units
  // started (a controller created early) is kept.
  RegisterClass(TKytThemesGradientThemeController::StaticClassInfo());
}

void FinalizeGradientRenderer() {
  TKytGradientThemeRenderer* renderer = KytGradientThemeRenderer;
  KytGradientThemeRenderer = nullptr;
  delete renderer;
}

namespace {
// The unit of the gradient renderer: the ribbon style unit requires it, so
// the renderer is freed after the style and its skin, and before theme
// services, the XML name table and the cabinet interface its theme files use.
const TUnitRegistration kGradientRendererUnit(u"KytGradientRenderer",
                                              {u"KytThemeServices", u"KytCabinet", u"KytXmlNameTable"},
                                              &InitializeGradientRenderer, &FinalizeGradientRenderer);
}  // namespace

// [SECTION] The controller

KYT_DEFINE_CLASS(TKytThemesGradientThemeController)
void TKytThemesGradientThemeController::DefinePublished(TClassBuilder<TKytThemesGradientThemeController>& B) {
  using C = TKytThemesGradientThemeController;
  B.Prop(u"OnDrawElement", &C::OnDrawElement, &C::SetOnDrawElement)
      .Prop(u"OnDrawCheckMark", &C::OnDrawCheckMark, &C::SetOnDrawCheckMark)
      .Prop(u"OnDrawScrollThumbGripper", &C::OnDrawScrollThumbGripper, &C::SetOnDrawScrollThumbGripper)
      .Prop(u"OnDrawArrow", &C::OnDrawArrow, &C::SetOnDrawArrow)
      .Prop(u"OnDrawGradientArrow", &C::OnDrawGradientArrow, &C::SetOnDrawGradientArrow)
      .Prop(u"OnDrawPlus", &C::OnDrawPlus, &C::SetOnDrawPlus)
      .Prop(u"OnDrawMinus", &C::OnDrawMinus, &C::SetOnDrawMinus)
      .Prop(u"OnDrawCross", &C::OnDrawCross, &C::SetOnDrawCross);
}

namespace {
// Runs before any part of the controller is built, so that a second
// controller leaves nothing behind.
TComponent* CheckSingleInstance(TComponent* AOwner) {
  if (KytGradientThemeController) {
    TComponent* owner = KytGradientThemeController->Owner();
    throw Exception(u"An instance of " + KytClassNameOf(typeid(TKytThemesGradientThemeController)) +
                    u" already exists (owner: " + (owner ? owner->Name() : TKytString()) + u")");
  }
  return AOwner;
}
}  // namespace

TKytThemesGradientThemeController::TKytThemesGradientThemeController(TComponent* AOwner)
    : TKytThemesControllerBase(CheckSingleInstance(AOwner)) {
  // A component takes its design state from its owner.
  const bool designing = HasState(csDesigning) || (AOwner && AOwner->HasState(csDesigning));
  // The renderer class's Init.
  if (!KytGradientThemeRenderer && !designing) RegisterRenderer();
}

void TKytThemesGradientThemeController::RegisterController() { KytGradientThemeController = this; }

void TKytThemesGradientThemeController::UnregisterController() { KytGradientThemeController = nullptr; }

TKytThemeRenderer* TKytThemesGradientThemeController::GetThemeRenderer() const { return KytGradientThemeRenderer; }

void TKytThemesGradientThemeController::Loaded() {
  inherited::Loaded();
  auto* renderer = dynamic_cast<TKytBaseGradientThemeRenderer*>(GetThemeRenderer());
  if (!renderer) return;
  renderer->SetDrawEvents(FDrawEvents);
}

}  // namespace kyt
