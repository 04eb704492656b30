// Fill engine throughput: a 512 x 512 anti-aliased rounded rectangle and a
// plain rectangle filled with a solid, a vertical, a line, an elliptic and a
// composite filler, into 24-bit and 32-bit bitmaps, in pixels per second of
// the shape's pixels. Two peers run in the same run, on one core: pixman
// filling the plain rectangle with its linear gradient, and cairo filling
// the same anti-aliased rounded rectangle path with the same linear
// gradient into an RGB24 and an ARGB32 image surface (the like-for-like
// peer of "rounded vertical"). The table after the run gives every case's
// speed in Mpix/s and as ratios to the peers of the same depth.
//
// Further cases: a diagonal line filler and a turned elliptic filler (set by
// hand, not positioned on the figure) in the plain rectangle, and a circle
// of radius 256 and a 64 pixel wide diagonal line across the bitmap with a
// vertical and an elliptic filler; these count the pixels of the figure's
// include rectangle. A round filler in the plain rectangle has cairo's
// radial gradient as its peer (the last column).
//
//   fill_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/console_output.h"
#include "fill/figures.h"
#include "fill/fillers.h"

namespace {

using namespace kyt;

constexpr Integer kSize = 512;
constexpr double kPixels = double{kSize} * kSize;
// The corner cut of the rounded rectangle: 15 % of its side.
constexpr Integer kCut = kSize * 15 / 100;

enum TShape { shRounded, shPlain, shCircle, shLine };
enum TKind { fkSolid, fkVertical, fkLine, fkElliptic, fkComposite, fkDiagonalLine, fkTurnedElliptic, fkRound };

const char* const kShapeNames[] = {"rounded", "plain", "circle", "line"};
const char* const kKindNames[] = {"solid", "vertical", "line", "elliptic", "composite", "diagonal line",
                                  "turned elliptic", "round"};

std::unique_ptr<TKytFiller> MakeFiller(TKind kind) {
  auto colorize = [](TKytFiller* f, Integer a, Integer b) {
    f->SetFixedColors(0, a);
    f->SetFixedColors(f->ColorCount() - 1, b);
    f->SetFixedAlpha(0, 255);
    f->SetFixedAlpha(f->ColorCount() - 1, 200);
  };
  switch (kind) {
    case fkSolid: {
      auto f = std::make_unique<TKytSolidFiller>();
      f->SetColor(0x3366CC);
      return f;
    }
    case fkVertical: {
      auto f = std::make_unique<TKytVerticalGradient>();
      colorize(f.get(), 0xF0E0D0, 0x402010);
      return f;
    }
    case fkLine: {
      auto f = std::make_unique<TKytLineFiller>();
      colorize(f.get(), 0x00FF00, 0xFF0000);
      return f;
    }
    case fkElliptic: {
      auto f = std::make_unique<TKytEllipseFiller>();
      colorize(f.get(), 0xFFFFFF, 0x0000FF);
      return f;
    }
    case fkDiagonalLine: {
      auto f = std::make_unique<TKytLineFiller>();
      colorize(f.get(), 0x00FF00, 0xFF0000);
      f->SetBasePoint({kSize / 2, kSize / 2});
      f->SetVectorN({150, 100});
      return f;
    }
    case fkTurnedElliptic: {
      auto f = std::make_unique<TKytEllipseFiller>();
      colorize(f.get(), 0xFFFFFF, 0x0000FF);
      f->SetBasePoint({kSize / 2, kSize / 2});
      f->SetAxis1(240);
      f->SetAxis2(120);
      f->SetFirstAxisDirection({3, 1});
      return f;
    }
    case fkRound: {
      // Positioned on the rectangle: the circle inscribed in it.
      auto f = std::make_unique<TKytRoundFiller>();
      colorize(f.get(), 0xFFFFFF, 0x0000FF);
      return f;
    }
    case fkComposite: {
      // Two bands of vertical gradients, as the theme's buttons use.
      auto f = std::make_unique<TKytCompositeFiller>();
      for (int i = 0; i < 2; ++i) {
        auto* v = new TKytVerticalGradient;
        colorize(v, i ? 0xC0A080 : 0xFFF0E0, i ? 0x806040 : 0xE0D0C0);
        f->Add(v);
      }
      f->SetFillerRect(0, {0, 0, kSize + 2, kSize / 2});
      f->SetFillerRect(1, {0, kSize / 2 + 1, kSize + 2, kSize + 2});
      return f;
    }
  }
  return nullptr;
}

void BM_Fill(benchmark::State& state) {
  const auto shape = static_cast<TShape>(state.range(0));
  const auto kind = static_cast<TKind>(state.range(1));
  const TPixelFormat pf = state.range(2) == 24 ? pf24bit : pf32bit;
  TBitmap bmp;
  bmp.SetPixelFormat(pf);
  bmp.SetSize(kSize + 4, kSize + 4);
  auto filler = MakeFiller(kind);
  std::unique_ptr<TKytFigure> figure;
  double pixels = kPixels;
  if (shape == shCircle) {
    auto c = std::make_unique<TKytCircle>();
    c->SetCenter({kSize / 2 + 1, kSize / 2 + 1});
    c->SetRadius(kSize / 2);
    figure = std::move(c);
  } else if (shape == shLine) {
    auto l = std::make_unique<TKytLine>();
    l->SetPointFrom({40, 40});
    l->SetPointTo({kSize - 40, kSize - 40});
    l->SetWidth(64);
    figure = std::move(l);
  } else {
    std::unique_ptr<TKytRectangle> r;
    if (shape == shRounded) {
      auto c = std::make_unique<TKytCustomCutRectangle>();
      c->SetCutX(kCut);
      c->SetCutY(kCut);
      for (auto corner : {rcTopLeft, rcTopRight, rcBottomLeft, rcBottomRight}) c->SetCornerCut(corner, ctRound);
      r = std::move(c);
    } else {
      r = std::make_unique<TKytRectangle>();
    }
    r->Rectangle(1, 1, kSize, kSize);  // 512 x 512 pixels, both edges inclusive
    figure = std::move(r);
  }
  figure->SetAntiAliasing(true);
  if (kind == fkDiagonalLine || kind == fkTurnedElliptic) figure->SetAutoBoundFill(false);
  figure->SetFiller(filler.get());
  if (shape == shCircle || shape == shLine) {
    const TRect R = figure->IncludeRect();
    pixels = (R.Right - R.Left + 1.0) * (R.Bottom - R.Top + 1.0);
  }
  for (auto _ : state) {
    figure->Draw(&bmp, pf, true);
    benchmark::DoNotOptimize(bmp.ScanLine(kSize / 2));
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(std::string(kShapeNames[shape]) + " " + kKindNames[kind] + " " + std::to_string(state.range(2)) + "-bit");
}

// The peer: pixman's linear gradient over the same 512 x 512 rectangle.
void BM_PixmanLinear(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const pixman_format_code_t fmt = bits == 24 ? PIXMAN_r8g8b8 : PIXMAN_a8r8g8b8;
  const int stride = ((kSize * (bits / 8)) + 3) & ~3;
  std::vector<uint32_t> pixels(static_cast<size_t>(stride) * kSize / 4 + 1);
  pixman_image_t* dst = pixman_image_create_bits(fmt, kSize, kSize, pixels.data(), stride);
  pixman_gradient_stop_t stops[2] = {
      {pixman_int_to_fixed(0), {0xF0F0, 0xE0E0, 0xD0D0, 0xFFFF}},
      {pixman_int_to_fixed(1), {0x4040, 0x2020, 0x1010, 0xC8C8}},
  };
  pixman_point_fixed_t p1 = {0, 0}, p2 = {0, pixman_int_to_fixed(kSize)};
  pixman_image_t* src = pixman_image_create_linear_gradient(&p1, &p2, stops, 2);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kSize, kSize);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  state.counters["pixels"] = benchmark::Counter(kPixels, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel("pixman linear " + std::to_string(bits) + "-bit");
}

// Times cairo filling the path that addPath adds with the gradient (owned
// from here on) into an RGB24 or ARGB32 image surface, as "cairo <name>".
template <typename Path>
void CairoFill(benchmark::State& state, const char* name, cairo_pattern_t* gradient, Path addPath) {
  const int bits = static_cast<int>(state.range(0));
  cairo_surface_t* surface =
      cairo_image_surface_create(bits == 24 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, kSize + 4, kSize + 4);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  for (auto _ : state) {
    cairo_new_path(cr);
    addPath(cr);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    benchmark::ClobberMemory();
  }
  cairo_pattern_destroy(gradient);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["pixels"] = benchmark::Counter(kPixels, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(std::string("cairo ") + name + " " + std::to_string(bits) + "-bit");
}

// The like-for-like peer: cairo filling the rounded rectangle of BM_Fill
// (512 x 512 at (1, 1), quarter-circle corners of the same cut) with the
// vertical filler's gradient (the same colors and alphas, top to bottom),
// anti-aliased, composed over an RGB24 or ARGB32 image surface.
void BM_CairoRounded(benchmark::State& state) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 1, 0, 1 + kSize);
  // 0xF0E0D0 and 0x402010 are blue, green, red from the high byte down.
  cairo_pattern_add_color_stop_rgba(gradient, 0, 0xD0 / 255.0, 0xE0 / 255.0, 0xF0 / 255.0, 1.0);
  cairo_pattern_add_color_stop_rgba(gradient, 1, 0x10 / 255.0, 0x20 / 255.0, 0x40 / 255.0, 200 / 255.0);
  CairoFill(state, "rounded", gradient, [](cairo_t* cr) {
    const double x = 1, y = 1, w = kSize, h = kSize, r = kCut;
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
  });
}

// The radial peer of the round filler: cairo's radial gradient from the
// centre of the 512 x 512 rectangle to its inscribed circle, with the
// round filler's colors and alphas, filling the rectangle.
void BM_CairoRadial(benchmark::State& state) {
  const double c = 1 + kSize / 2.0;
  cairo_pattern_t* gradient = cairo_pattern_create_radial(c, c, 0, c, c, kSize / 2.0);
  cairo_pattern_add_color_stop_rgba(gradient, 0, 1.0, 1.0, 1.0, 1.0);
  cairo_pattern_add_color_stop_rgba(gradient, 1, 1.0, 0.0, 0.0, 200 / 255.0);
  cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
  CairoFill(state, "radial", gradient, [](cairo_t* cr) { cairo_rectangle(cr, 1, 1, kSize, kSize); });
}

void FillArgs(benchmark::internal::Benchmark* b) {
  for (int bits : {24, 32}) {
    for (int shape : {shRounded, shPlain})
      for (int kind = fkSolid; kind <= fkComposite; ++kind) b->Args({shape, kind, bits});
    for (int kind : {fkDiagonalLine, fkTurnedElliptic, fkRound}) b->Args({shPlain, kind, bits});
    for (int shape : {shCircle, shLine})
      for (int kind : {fkVertical, fkElliptic}) b->Args({shape, kind, bits});
  }
}

BENCHMARK(BM_Fill)->Apply(FillArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanLinear)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoRounded)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoRadial)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);

// Collects each run's label and speed for the ratio table.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  TRatioReporter() : ConsoleReporter(kyt::bench::ConsoleOptions()) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.aggregate_name != "" && r.aggregate_name != "median") continue;  // medians of repetitions
      auto it = r.counters.find("pixels");
      if (it != r.counters.end()) FResults.push_back({r.report_label, it->second.value / 1e6});
    }
  }
  void PrintRatios() const {
    std::map<std::string, double> pixman, cairo, radial;
    auto depth = [](const std::string& label) { return label.size() >= 6 ? label.substr(label.size() - 6) : ""; };
    for (const auto& [label, speed] : FResults) {
      if (label.rfind("pixman", 0) == 0) pixman[depth(label)] = speed;
      if (label.rfind("cairo radial", 0) == 0)
        radial[depth(label)] = speed;
      else if (label.rfind("cairo", 0) == 0)
        cairo[depth(label)] = speed;
    }
    auto ratio = [&](const std::map<std::string, double>& peer, const std::string& label, double speed) {
      auto p = peer.find(depth(label));
      char buf[32];
      if (p == peer.end() || p->second <= 0) return std::string("-");
      std::snprintf(buf, sizeof buf, "%.2fx", speed / p->second);
      return std::string(buf);
    };
    // In label order, also when the runs were interleaved.
    auto rows = FResults;
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::printf("\n%-34s %10s %10s %10s %12s\n", "case", "Mpix/s", "vs pixman", "vs cairo", "vs c.radial");
    for (const auto& [label, speed] : rows)
      std::printf("%-34s %10.1f %10s %10s %12s\n", label.c_str(), speed, ratio(pixman, label, speed).c_str(),
                  ratio(cairo, label, speed).c_str(), ratio(radial, label, speed).c_str());
  }

 private:
  std::vector<std::pair<std::string, double>> FResults;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
