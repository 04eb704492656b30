// Element drawing of the gradient renderer, built-in theme "Office2007",
// scheme "Blue", into a 24-bit bitmap's device context: one push button
// (60 x 22, Normal and Hot), one top tab item (72 x 22, rendered, and taken
// from the tab cache), one toolbar (400 x 26), one scroll bar arrow button
// (17 x 17) and the full gallery (every detail of every supported family at
// its typical size, as examples/theme_gallery draws them). Times are
// microseconds per call.
//
// The floor of each case is pixman filling the same rectangles with one
// linear gradient into a 24-bit image of the same size, measured in the same
// run (Floor/<case>, run before the case); each case reports its time as a
// multiple of its floor in the counter "x_floor".
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "themes/theme_gallery.h"
#include "platform/gdi/canvas.h"
#include "themes/gradient_controller.h"

namespace {

using namespace kyt;

constexpr Integer kTargetW = 420, kTargetH = 96;

struct TDrawCase {
  const char* Name;
  TThemedElement Element;
  Integer Detail;
  TRect Rect;
  bool UseCache;
};

const std::vector<TDrawCase>& DrawCases() {
  static const std::vector<TDrawCase> cases = {
      {"push button 60x22 Normal", teButton, tbPushButtonNormal, {4, 4, 64, 26}, false},
      {"push button 60x22 Hot", teButton, tbPushButtonHot, {4, 4, 64, 26}, false},
      {"tab item 72x22 rendered", teTab, ttTopTabItemHot, {4, 4, 76, 26}, false},
      {"tab item 72x22 cached", teTab, ttTopTabItemHot, {4, 4, 76, 26}, true},
      {"toolbar 400x26", teToolBar, ttbToolBarRoot, {4, 4, 404, 30}, false},
      {"scroll arrow button 17x17", teScrollBar, tsArrowBtnUpNormal, {4, 4, 21, 21}, false},
  };
  return cases;
}

// The rectangles of the full gallery, each at (4, 4).
std::vector<std::pair<TThemedElement, Integer>> GalleryDetails() {
  std::vector<std::pair<TThemedElement, Integer>> out;
  for (const auto& f : gallery::Families())
    for (Integer d = f.Details->MinValue; d <= f.Details->MaxValue; ++d) out.push_back({f.Element, d});
  return out;
}

TRect GalleryRect(TThemedElement e, Integer d) {
  const TSize s = gallery::DetailSize(e, d);
  return {4, 4, 4 + s.cx, 4 + s.cy};
}

// Nanoseconds per iteration of the floor of each case, filled as the floors run.
std::map<std::string, double>& FloorTimes() {
  static std::map<std::string, double> times;
  return times;
}

class TTimer {
 public:
  TTimer() : FStart(std::chrono::steady_clock::now()) {}
  double Nanoseconds() const {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - FStart).count();
  }

 private:
  std::chrono::steady_clock::time_point FStart;
};

void Floor(benchmark::State& state, const std::string& name, const std::vector<TRect>& rects) {
  std::vector<uint32_t> pixels(static_cast<size_t>(kTargetW + 4) * kTargetH);
  const int stride = (kTargetW * 3 + 3) / 4 * 4;
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_r8g8b8, kTargetW, kTargetH, pixels.data(), stride);
  pixman_gradient_stop_t stops[2] = {{pixman_int_to_fixed(0), {0xF8F8, 0xE0E0, 0xCECE, 0xFFFF}},
                                     {pixman_int_to_fixed(1), {0xF7F7, 0xE4E4, 0xD5D5, 0xFFFF}}};
  std::vector<pixman_image_t*> sources;
  for (const TRect& r : rects) {
    pixman_point_fixed_t p1 = {0, pixman_int_to_fixed(r.Top)}, p2 = {0, pixman_int_to_fixed(r.Bottom)};
    sources.push_back(pixman_image_create_linear_gradient(&p1, &p2, stops, 2));
  }
  const TTimer timer;
  for (auto _ : state) {
    for (size_t i = 0; i < rects.size(); ++i) {
      const TRect& r = rects[i];
      pixman_image_composite32(PIXMAN_OP_SRC, sources[i], nullptr, dst, r.Left, r.Top, 0, 0, r.Left, r.Top,
                               r.Right - r.Left, r.Bottom - r.Top);
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  FloorTimes()[name] = timer.Nanoseconds() / static_cast<double>(state.iterations());
  for (pixman_image_t* s : sources) pixman_image_unref(s);
  pixman_image_unref(dst);
  state.SetLabel("pixman linear, " + name);
}

// A renderer with the built-in theme, drawing into a 24-bit bitmap.
struct TDrawSetup {
  TDrawSetup() : Target(kTargetW, kTargetH, pf24bit) {
    Renderer.ActivateDefaultTheme(u"Blue", false);
    Target.Canvas()->Brush()->SetColor(clWhite);
    Target.Canvas()->FillRect({0, 0, kTargetW, kTargetH});
  }
  TKytGradientThemeRenderer Renderer;
  TBitmap Target;
};

void Report(benchmark::State& state, const std::string& name, double ns) {
  auto it = FloorTimes().find(name);
  if (it != FloorTimes().end() && it->second > 0) state.counters["x_floor"] = ns / it->second;
  state.SetLabel(name);
}

void Draw(benchmark::State& state, const TDrawCase& c) {
  TDrawSetup setup;
  setup.Renderer.SetUseCache(c.UseCache);
  HDC dc = setup.Target.Canvas()->Handle();
  const TTimer timer;
  for (auto _ : state) gallery::DrawDetail(setup.Renderer, dc, c.Element, c.Detail, c.Rect);
  Report(state, c.Name, timer.Nanoseconds() / static_cast<double>(state.iterations()));
}

void DrawGallery(benchmark::State& state) {
  TDrawSetup setup;
  HDC dc = setup.Target.Canvas()->Handle();
  const auto details = GalleryDetails();
  const TTimer timer;
  for (auto _ : state)
    for (const auto& [e, d] : details) gallery::DrawDetail(setup.Renderer, dc, e, d, GalleryRect(e, d));
  Report(state, "gallery", timer.Nanoseconds() / static_cast<double>(state.iterations()));
  state.counters["details"] = static_cast<double>(details.size());
}

// Each floor is registered right before its case.
const bool kRegistered = [] {
  for (const TDrawCase& c : DrawCases()) {
    const std::string name = c.Name;
    benchmark::RegisterBenchmark(("Floor/" + name).c_str(), [name, r = c.Rect](benchmark::State& s) {
      Floor(s, name, {r});
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Draw/" + name).c_str(), [&c](benchmark::State& s) { Draw(s, c); })
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("Floor/gallery", [](benchmark::State& s) {
    std::vector<TRect> rects;
    for (const auto& [e, d] : GalleryDetails()) rects.push_back(GalleryRect(e, d));
    Floor(s, "gallery", rects);
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Draw/gallery", DrawGallery)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
