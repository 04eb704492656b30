// A theme switch of the sample ribbon in the style "Ribbon - Kyt", as the
// demo's style buttons do it: the renderer activates the scheme and
// broadcasts the theme change, the ribbon adapter rebuilds its descriptors,
// the skin is reloaded and redrawn from them, and the ribbon repaints its
// band. Alternates between "Blue" and "Black" so that every switch loads
// another stock skin. BM_ThemeSwitch is the whole; the Step benchmarks time
// each step alone, and BM_ThemeSwitchShares reports each step's share of
// the whole in the same iterations.
#include <benchmark/benchmark.h>

#include <chrono>

#include "examples/ribbon_sample.h"
#include "platform/backend/backend.h"
#include "platform/vcl/application.h"
#include "ribbon/ribbon_adapter.h"
#include "ribbon/ribbon_style.h"
#include "themes/gradient_controller.h"

namespace {

using namespace kyt;

struct TKytFixture {
  TRibbonSampleForm* Form = nullptr;
  TKytThemesRibbonAdapter* Adapter = nullptr;
  TKytFixture() {
    InstallBackend(u"headless");
    RegisterRenderer();
    InitializeKytRibbonStyle();
    // The program's other benchmarks may have made the sample form already.
    for (Integer i = 0; i < Application->ComponentCount() && !Form; ++i)
      Form = dynamic_cast<TRibbonSampleForm*>(Application->Components(i));
    if (!Form) {
      RegisterRibbonSampleForm();
      Application->CreateForm(Form);
    }
    Adapter = TComponent::Create<TKytThemesRibbonAdapter>(Form);
    Adapter->Loaded();
    Form->Ribbon1->SetStyleName(u"Ribbon - Kyt");
    Form->Show();
    Application->ProcessMessages();
  }
};

TKytFixture& KytFixture() {
  static TKytFixture f;
  return f;
}

const char16_t* NextScheme() {
  static bool black = false;
  black = !black;
  return black ? u"Black" : u"Blue";
}

void RepaintBand(TRibbon* r) {
  r->InvalidateBand();
  r->PaintBand();
}

void BM_ThemeSwitch(benchmark::State& state) {
  TKytFixture& f = KytFixture();
  for (auto _ : state) {
    KytGradientThemeRenderer->ActivateColorScheme(NextScheme(), true);
    RepaintBand(f.Form->Ribbon1);
    benchmark::DoNotOptimize(f.Form->Ribbon1->BackBuffer()->Surface().Bits.data());
  }
}
BENCHMARK(BM_ThemeSwitch)->Unit(benchmark::kMicrosecond);

void BM_ThemeSwitchStepActivate(benchmark::State& state) {
  KytFixture();
  for (auto _ : state) KytGradientThemeRenderer->ActivateColorScheme(NextScheme(), false);
}
BENCHMARK(BM_ThemeSwitchStepActivate)->Unit(benchmark::kMicrosecond);

void BM_ThemeSwitchStepAdapterRebuild(benchmark::State& state) {
  TKytFixture& f = KytFixture();
  for (auto _ : state) f.Adapter->ResetDescriptors();
}
BENCHMARK(BM_ThemeSwitchStepAdapterRebuild)->Unit(benchmark::kMicrosecond);

void BM_ThemeSwitchStepSkinRedraw(benchmark::State& state) {
  KytFixture();
  // Read as the ribbon reads it after a switch, a slot at a time: the whole
  // bitmap (Bitmap()) would also copy in the stock pixels nobody reads.
  const TRect page = RibbonSlot(rsPage).Rect;
  for (auto _ : state) {
    KytRibbonStyle->Skin()->LoadSkin();
    benchmark::DoNotOptimize(KytRibbonStyle->Skin()->SlotPixels(page).Surface().Bits.data());
  }
}
BENCHMARK(BM_ThemeSwitchStepSkinRedraw)->Unit(benchmark::kMicrosecond);
// The same with a fixed count, for instruction counts that do not depend on
// how many iterations the timing chose (an even count: as many "Blue" as
// "Black" loads):
//   valgrind --tool=callgrind --toggle-collect='kyt::TKytRibbonSkin::LoadSkin()'
//     bench/ribbon_bench --benchmark_filter=BM_SkinRedrawCounted
// (the loop's share: the calls from this benchmark, not the fixture's).
BENCHMARK(BM_ThemeSwitchStepSkinRedraw)->Name("BM_SkinRedrawCounted")->Iterations(20);

void BM_ThemeSwitchStepRepaint(benchmark::State& state) {
  TKytFixture& f = KytFixture();
  for (auto _ : state) {
    RepaintBand(f.Form->Ribbon1);
    benchmark::DoNotOptimize(f.Form->Ribbon1->BackBuffer()->Surface().Bits.data());
  }
}
BENCHMARK(BM_ThemeSwitchStepRepaint)->Unit(benchmark::kMicrosecond);

// The steps one after another, as the theme change runs them, each timed.
void BM_ThemeSwitchShares(benchmark::State& state) {
  TKytFixture& f = KytFixture();
  using clock = std::chrono::steady_clock;
  double activate = 0, rebuild = 0, skin = 0, repaint = 0;
  for (auto _ : state) {
    const auto t0 = clock::now();
    KytGradientThemeRenderer->ActivateColorScheme(NextScheme(), false);
    const auto t1 = clock::now();
    f.Adapter->ResetDescriptors();
    const auto t2 = clock::now();
    KytRibbonStyle->Skin()->LoadSkin();
    const auto t3 = clock::now();
    RepaintBand(f.Form->Ribbon1);
    const auto t4 = clock::now();
    activate += std::chrono::duration<double>(t1 - t0).count();
    rebuild += std::chrono::duration<double>(t2 - t1).count();
    skin += std::chrono::duration<double>(t3 - t2).count();
    repaint += std::chrono::duration<double>(t4 - t3).count();
  }
  const double all = activate + rebuild + skin + repaint;
  if (all > 0) {
    state.counters["activate_%"] = 100 * activate / all;
    state.counters["rebuild_%"] = 100 * rebuild / all;
    state.counters["skin_%"] = 100 * skin / all;
    state.counters["repaint_%"] = 100 * repaint / all;
  }
}
BENCHMARK(BM_ThemeSwitchShares)->Unit(benchmark::kMicrosecond);

}  // namespace
