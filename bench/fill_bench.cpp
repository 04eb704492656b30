// Fill engine throughput: a 512 x 512 anti-aliased rounded rectangle and a
// plain rectangle filled with a solid, a vertical, a line, an elliptic and a
// composite filler, into 24-bit and 32-bit bitmaps, in megapixels per second
// of the shape's pixels. The peer is pixman filling the same rectangle with
// its linear gradient (one core, same run); the table after the run gives
// every case's speed as a ratio to the peer of the same depth.
//
// Further cases: a diagonal line filler and a turned elliptic filler (set by
// hand, not positioned on the figure) in the plain rectangle, and a circle
// of radius 256 and a 64 pixel wide diagonal line across the bitmap with a
// vertical and an elliptic filler; these count the pixels of the figure's
// include rectangle.
//
//   fill_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fill/figures.h"
#include "fill/fillers.h"

namespace {

using namespace kyt;

constexpr Integer kSize = 512;
constexpr double kMpix = kSize * kSize / 1e6;

enum TShape { shRounded, shPlain, shCircle, shLine };
enum TKind { fkSolid, fkVertical, fkLine, fkElliptic, fkComposite, fkDiagonalLine, fkTurnedElliptic };

const char* const kShapeNames[] = {"rounded", "plain", "circle", "line"};
const char* const kKindNames[] = {"solid", "vertical", "line", "elliptic", "composite", "diagonal line",
                                  "turned elliptic"};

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
  double mpix = kMpix;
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
      c->SetCutX(kSize * 15 / 100);
      c->SetCutY(kSize * 15 / 100);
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
    mpix = (R.Right - R.Left + 1.0) * (R.Bottom - R.Top + 1.0) / 1e6;
  }
  for (auto _ : state) {
    figure->Draw(&bmp, pf, true);
    benchmark::DoNotOptimize(bmp.ScanLine(kSize / 2));
    benchmark::ClobberMemory();
  }
  state.counters["Mpix/s"] = benchmark::Counter(mpix, benchmark::Counter::kIsIterationInvariantRate);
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
  state.counters["Mpix/s"] = benchmark::Counter(kMpix, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel("pixman linear " + std::to_string(bits) + "-bit");
}

void FillArgs(benchmark::internal::Benchmark* b) {
  for (int bits : {24, 32}) {
    for (int shape : {shRounded, shPlain})
      for (int kind = fkSolid; kind <= fkComposite; ++kind) b->Args({shape, kind, bits});
    for (int kind : {fkDiagonalLine, fkTurnedElliptic}) b->Args({shPlain, kind, bits});
    for (int shape : {shCircle, shLine})
      for (int kind : {fkVertical, fkElliptic}) b->Args({shape, kind, bits});
  }
}

BENCHMARK(BM_Fill)->Apply(FillArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanLinear)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);

// Collects each run's label and speed for the ratio table.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      auto it = r.counters.find("Mpix/s");
      if (it != r.counters.end()) FResults.push_back({r.report_label, it->second.value});
    }
  }
  void PrintRatios() const {
    std::map<std::string, double> peer;
    for (const auto& [label, speed] : FResults)
      if (label.rfind("pixman", 0) == 0) peer[label.substr(label.size() - 6)] = speed;
    std::printf("\n%-34s %10s %14s\n", "case", "Mpix/s", "vs pixman");
    for (const auto& [label, speed] : FResults) {
      auto p = peer.find(label.size() >= 6 ? label.substr(label.size() - 6) : "");
      if (p != peer.end() && p->second > 0)
        std::printf("%-34s %10.1f %13.2fx\n", label.c_str(), speed, speed / p->second);
      else
        std::printf("%-34s %10.1f %14s\n", label.c_str(), speed, "-");
    }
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
