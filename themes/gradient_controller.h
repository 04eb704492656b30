// The registered gradient renderer, its process-wide instance, and the
// controller component a form carries to switch the gradient theme on and to
// override the drawing of single elements and glyphs through eight events
// (TKytGradientThemeDrawEventHolder, shared with the renderer).
//
// The first controller created outside design mode creates the renderer and
// registers it with theme services, which make it current and activate its
// built-in theme. The renderer lives until the unit "KytGradientRenderer" is
// finalised; the controller is owned by its form, and at most one exists at
// a time.
#pragma once

#include <memory>

#include "platform/vcl/classes.h"
#include "themes/controller_base.h"
#include "themes/gradient_renderer.h"

namespace kyt {

class TKytThemesGradientThemeController;

class TKytGradientThemeRenderer : public TKytBaseGradientThemeRenderer {
 public:
  // KytGradientThemeController (may be nil).
  TKytThemesControllerBase* Controller() const override;
  // RegisterRenderer.
  void Init() const override;
  // "Kyt Gradient Themes Renderer".
  TKytString GetThemeRendererName() const override;
  std::unique_ptr<TKytThemeRenderer> NewInstance() const override;
};

// The one gradient renderer, nil until a controller (or RegisterRenderer)
// creates it; owned by this unit.
extern TKytGradientThemeRenderer* KytGradientThemeRenderer;
// The one controller, or nil; a reference only (its form owns it).
extern TKytThemesGradientThemeController* KytGradientThemeController;

// Creates the renderer and registers it with theme services, once.
void RegisterRenderer();
// The unit "KytGradientRenderer": its start makes the controller class known
// to the form reader; its end frees the renderer (nothing when none exists).
void InitializeGradientRenderer();
void FinalizeGradientRenderer();

class TKytThemesGradientThemeController : public TKytThemesControllerBase, public TKytGradientThemeDrawEventHolder {
  KYT_PUBLISHED(TKytThemesGradientThemeController, TKytThemesControllerBase)

 public:
  // Raises "An instance of <class> already exists (owner: <owner name>)"
  // when a controller exists; creates the renderer outside design mode.
  explicit TKytThemesGradientThemeController(TComponent* AOwner);

  void RegisterController() override;
  // Unconditional: the one controller reference becomes nil.
  void UnregisterController() override;
  TKytThemeRenderer* GetThemeRenderer() const override;

 protected:
  // Hands the eight events, assigned or empty, to the renderer.
  void Loaded() override;
};

}  // namespace kyt
