// The ribbon of the sample form (the demo's size, 774 x 145, and its tabs,
// groups and items; the "Home" page shown): a full repaint of the band into
// the ribbon's back buffer, a skin reload from the cached stock resource, and
// as a floor the same band painted with plain FillRects, one per element the
// repaint draws (the slot reads of one paint). "ratio" is repaint / floor,
// both timed in the same iterations. At 774 and 300 pixels wide: repaint,
// a fresh layout, and the floor of that band.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "examples/ribbon_sample.h"
#include "platform/backend/backend.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/vcl/application.h"

namespace {

using namespace kyt;

struct TFixture {
  TRibbonSampleForm* Form = nullptr;
  std::vector<TRibbonSlotRead> Elements;
  TFixture() {
    InstallBackend(u"headless");
    // The program's other benchmarks may have made the sample form already.
    for (Integer i = 0; i < Application->ComponentCount() && !Form; ++i)
      Form = dynamic_cast<TRibbonSampleForm*>(Application->Components(i));
    if (!Form) {
      RegisterRibbonSampleForm();
      Application->CreateForm(Form);
    }
    Form->Show();
    Application->ProcessMessages();
    Form->Ribbon1->SetSlotTrace(&Elements);
    Form->Ribbon1->PaintBand();
    Form->Ribbon1->SetSlotTrace(nullptr);
  }
};

TFixture& Fixture() {
  static TFixture f;
  return f;
}

// These benchmarks paint the stock blue look; the style the form had is put
// back afterwards for the program's other benchmarks.
class TStockLook {
 public:
  TStockLook() : FRibbon(Fixture().Form->Ribbon1), FSaved(FRibbon->StyleName()) {
    FRibbon->SetStyleName(u"Ribbon - Luna");
    FRibbon->SetTabIndex(0);
  }
  ~TStockLook() { FRibbon->SetStyleName(FSaved); }
  TStockLook(const TStockLook&) = delete;
  TStockLook& operator=(const TStockLook&) = delete;

 private:
  TRibbon* FRibbon;
  TKytString FSaved;
};

void Repaint(TRibbon* r) {
  r->InvalidateBand();
  r->PaintBand();
}

void FillRects(TRibbon* r, const std::vector<TRibbonSlotRead>& elements, HBRUSH brush) {
  HDC dc = r->BackBuffer()->Canvas()->Handle();
  for (const TRibbonSlotRead& e : elements) FillRect(dc, &e.Dest, brush);
}

void BM_RibbonRepaint(benchmark::State& state) {
  TStockLook look;
  TRibbon* r = Fixture().Form->Ribbon1;
  for (auto _ : state) {
    Repaint(r);
    benchmark::DoNotOptimize(r->BackBuffer()->Surface().Bits.data());
  }
  state.counters["elements"] = static_cast<double>(Fixture().Elements.size());
}
BENCHMARK(BM_RibbonRepaint)->Unit(benchmark::kMicrosecond);

void BM_FillRectFloor(benchmark::State& state) {
  TStockLook look;
  TRibbon* r = Fixture().Form->Ribbon1;
  HBRUSH brush = CreateSolidBrush(0xE0C0A0);
  for (auto _ : state) {
    FillRects(r, Fixture().Elements, brush);
    benchmark::DoNotOptimize(r->BackBuffer()->Surface().Bits.data());
  }
  DeleteObject(brush);
}
BENCHMARK(BM_FillRectFloor)->Unit(benchmark::kMicrosecond);

void BM_RepaintToFloorRatio(benchmark::State& state) {
  TStockLook look;
  TRibbon* r = Fixture().Form->Ribbon1;
  HBRUSH brush = CreateSolidBrush(0xE0C0A0);
  using clock = std::chrono::steady_clock;
  double repaint = 0, floor = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    Repaint(r);
    auto t1 = clock::now();
    FillRects(r, Fixture().Elements, brush);
    auto t2 = clock::now();
    repaint += std::chrono::duration<double>(t1 - t0).count();
    floor += std::chrono::duration<double>(t2 - t1).count();
  }
  DeleteObject(brush);
  state.counters["ratio"] = floor > 0 ? repaint / floor : 0;
}
BENCHMARK(BM_RepaintToFloorRatio)->Unit(benchmark::kMicrosecond);

void BM_SkinReload(benchmark::State& state) {
  TStockLook look;
  TCustomRibbonSkin* skin = Fixture().Form->Ribbon1->Skin();
  for (auto _ : state) {
    skin->LoadSkin();
    benchmark::DoNotOptimize(skin->Bitmap()->Surface().Bits.data());
  }
}
BENCHMARK(BM_SkinReload)->Unit(benchmark::kMicrosecond);

// [SECTION] At a width: 774 (every group in full) and 300 (groups reduced
// and collapsed). The form's client width is set, the band repainted, laid
// out anew, and the FillRect floor of the same band's elements at that width.
class TAtWidth {
 public:
  explicit TAtWidth(Integer aWidth) : FForm(Fixture().Form), FSaved(FForm->ClientWidth()) {
    FForm->SetClientSize(aWidth, FForm->ClientHeight());
    TRibbon* r = FForm->Ribbon1;
    r->SetSlotTrace(&FElements);
    Repaint(r);
    r->SetSlotTrace(nullptr);
  }
  ~TAtWidth() { FForm->SetClientSize(FSaved, FForm->ClientHeight()); }
  TAtWidth(const TAtWidth&) = delete;
  TAtWidth& operator=(const TAtWidth&) = delete;
  const std::vector<TRibbonSlotRead>& Elements() const { return FElements; }

 private:
  TRibbonSampleForm* FForm;
  Integer FSaved;
  std::vector<TRibbonSlotRead> FElements;
};

void BM_RibbonRepaintAtWidth(benchmark::State& state) {
  TStockLook look;
  TAtWidth width(static_cast<Integer>(state.range(0)));
  TRibbon* r = Fixture().Form->Ribbon1;
  for (auto _ : state) {
    Repaint(r);
    benchmark::DoNotOptimize(r->BackBuffer()->Surface().Bits.data());
  }
  state.counters["elements"] = static_cast<double>(width.Elements().size());
}
BENCHMARK(BM_RibbonRepaintAtWidth)->Arg(774)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_RibbonRelayoutAtWidth(benchmark::State& state) {
  TStockLook look;
  TAtWidth width(static_cast<Integer>(state.range(0)));
  TRibbon* r = Fixture().Form->Ribbon1;
  for (auto _ : state) {
    r->RibbonContentChanged();  // drops the kept layout
    r->UpdateLayout();
    benchmark::DoNotOptimize(r->LayoutCount());
  }
}
BENCHMARK(BM_RibbonRelayoutAtWidth)->Arg(774)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_FillRectFloorAtWidth(benchmark::State& state) {
  TStockLook look;
  TAtWidth width(static_cast<Integer>(state.range(0)));
  TRibbon* r = Fixture().Form->Ribbon1;
  HBRUSH brush = CreateSolidBrush(0xE0C0A0);
  for (auto _ : state) {
    FillRects(r, width.Elements(), brush);
    benchmark::DoNotOptimize(r->BackBuffer()->Surface().Bits.data());
  }
  DeleteObject(brush);
  state.counters["elements"] = static_cast<double>(width.Elements().size());
}
BENCHMARK(BM_FillRectFloorAtWidth)->Arg(774)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
