// Scheme switching of the gradient renderer: ActivateColorScheme for each
// built-in scheme (it frees every filler and builds the theme anew), in
// microseconds per call. The peer is copying the same theme: cloning every
// descriptor of an active renderer into tables of the same shape and freeing
// them again, the cost of making as many fillers without building them.
//
//   theme_bench --benchmark_filter=Scheme
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/rtl/strings.h"
#include "themes/gradient_renderer.h"

namespace {

using namespace kyt;

const char16_t* const kSchemes[] = {u"Blue", u"Metallic", u"Black", u"Homestead", u"VistaBasic"};

void BM_SchemeActivate(benchmark::State& state) {
  const char16_t* scheme = kSchemes[state.range(0)];
  TKytBaseGradientThemeRenderer r;
  r.ActivateColorScheme(scheme, false);
  for (auto _ : state) {
    r.ActivateColorScheme(scheme, false);
    benchmark::ClobberMemory();
  }
  state.SetLabel(KytToUtf8(scheme));
}
BENCHMARK(BM_SchemeActivate)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_SchemeCloneAllDescriptors(benchmark::State& state) {
  TKytBaseGradientThemeRenderer r;
  r.ActivateColorScheme(u"Blue", false);
  struct TTable {
    std::vector<TKytGradientThemeFillDescriptor> Fill;
    std::vector<TKytGradientThemeFrameDescriptor> Frame;
  };
  std::vector<TTable> copies(TThemedElementCount);
  for (auto _ : state) {
    for (Integer e = 0; e < TThemedElementCount; ++e) {
      const TKytThemeDetailMetaData md = r.GetMetaData(static_cast<TThemedElement>(e));
      TTable& t = copies[e];
      t.Fill.resize(md.FillData ? md.DetailCount() : 0);
      t.Frame.resize(md.FrameData ? md.DetailCount() : 0);
      for (size_t d = 0; d < t.Fill.size(); ++d) TKytBaseGradientThemeRenderer::CloneDescriptor(t.Fill[d], md.FillData[d]);
      for (size_t d = 0; d < t.Frame.size(); ++d)
        TKytBaseGradientThemeRenderer::CloneDescriptor(t.Frame[d], md.FrameData[d]);
    }
    for (TTable& t : copies) {
      for (auto& d : t.Fill) TKytBaseGradientThemeRenderer::ClearDescriptorFillers(d);
      for (auto& d : t.Frame) TKytBaseGradientThemeRenderer::ClearDescriptorFillers(d);
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel("peer: clone and free the Blue theme");
}
BENCHMARK(BM_SchemeCloneAllDescriptors)->Unit(benchmark::kMicrosecond);

}  // namespace
