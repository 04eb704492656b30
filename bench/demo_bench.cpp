// The demo form (774 x 531) on the headless backend.
//
// Theme switch: a style button's handler (ActivateColorScheme with the
// change applied, which broadcasts it: the adapter rebuilds its descriptors,
// raises the before-load-skin event and redraws the skin; the ribbon
// repaints) with the whole form marked for painting first, so that the
// handler's release of the window lock paints the full form into its back
// buffer once; alternating "Blue" and "Black", so that every iteration is a
// real switch.
// BM_SwitchSteps times the steps of the same path one after the other and
// reports each one's share in percent: the renderer's descriptor rebuild
// (ActivateColorScheme without applying), the broadcast (ApplyThemeChange),
// within it the adapter's rebuild (ResetDescriptors) and the skin redraw
// (LoadSkin) measured on their own, and the full repaint. As a floor, one
// FillRect over the whole back buffer; "ratio" is switch + repaint / floor.
//
// Screenshot: the PNG encoding of the painted form beside libpng's own
// one-call encoder on the same pixels.
//
// Start-up: the pack's units started, the form read from its description
// (controller, adapter, first skin load), shown and painted once; then
// everything freed again. "read %" is the share of reading the form.
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "app/ribbon_demo_form.h"
#include "platform/backend/backend.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/units.h"
#include "platform/vcl/application.h"
#include "ribbon/ribbon_adapter.h"
#include "ribbon/ribbon_style.h"
#include "themes/gradient_controller.h"
#include "themes/theme_services.h"

namespace {

using namespace kyt;
using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point a, TClock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

TfrmRibbonDemo* StartDemo() {
  InstallBackend(u"headless");
  Application->Initialize();
  RegisterRibbonDemoForm();
  TfrmRibbonDemo* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  Application->ProcessMessages();
  return form;
}

// The form the painting rows share, started on first use and again after
// a row that needs the application to itself has let it go.
TfrmRibbonDemo* gSharedForm = nullptr;

TfrmRibbonDemo* Form() {
  if (!gSharedForm) gSharedForm = StartDemo();
  return gSharedForm;
}

// Frees the shared form with its application, so that the next row using
// it starts a fresh one instead of reaching freed memory.
void ReleaseSharedForm() {
  if (gSharedForm) FreeApplication();
  FinalizeUnits();
  gSharedForm = nullptr;
}

// Everything on the form painted again into its back buffer.
void FullRepaint(TfrmRibbonDemo* F) {
  F->Ribbon1->InvalidateBand();
  F->KytHTMLLabel1->Invalidate();
  F->Invalidate();
  Application->ProcessMessages();
}

void InvalidateAll(TfrmRibbonDemo* F);

const char16_t* NextScheme() {
  static bool black = false;
  black = !black;
  return black ? u"Black" : u"Blue";
}

void Switch(TfrmRibbonDemo* F, const char16_t* Scheme) {
  if (Scheme[1] == u'l') F->LunaStyleActnExecute(F);  // "Blue"
  else F->ObsidianStyleActnExecute(F);
}

// Everything on the form marked for painting; the handler's release of the
// window lock then paints it all once.
void InvalidateAll(TfrmRibbonDemo* F) {
  F->Ribbon1->InvalidateBand();
  F->KytHTMLLabel1->Invalidate();
  F->Invalidate();
}

void BM_ThemeSwitchAndRepaint(benchmark::State& state) {
  TfrmRibbonDemo* f = Form();
  for (auto _ : state) {
    InvalidateAll(f);
    Switch(f, NextScheme());
    Application->ProcessMessages();  // nothing is left to paint
    benchmark::DoNotOptimize(f->BackBuffer()->Surface().Bits.data());
  }
}
BENCHMARK(BM_ThemeSwitchAndRepaint)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
  TfrmRibbonDemo* f = Form();
  for (auto _ : state) {
    FullRepaint(f);
    benchmark::DoNotOptimize(f->BackBuffer()->Surface().Bits.data());
  }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_FillRectFloor(benchmark::State& state) {
  TfrmRibbonDemo* f = Form();
  HBRUSH brush = CreateSolidBrush(0xE0C0A0);
  const TRect all = Rect(0, 0, f->ClientWidth(), f->ClientHeight());
  for (auto _ : state) {
    FillRect(f->BackBuffer()->Canvas()->Handle(), &all, brush);
    benchmark::DoNotOptimize(f->BackBuffer()->Surface().Bits.data());
  }
  DeleteObject(brush);
  FullRepaint(f);
}
BENCHMARK(BM_FillRectFloor)->Unit(benchmark::kMicrosecond);

void BM_SwitchSteps(benchmark::State& state) {
  TfrmRibbonDemo* f = Form();
  TKytThemesRibbonAdapter* adapter = f->KytThemesRibbonAdapter;
  TCustomRibbonSkin* skin = KytRibbonStyle->Skin();
  HBRUSH brush = CreateSolidBrush(0xE0C0A0);
  const TRect all = Rect(0, 0, f->ClientWidth(), f->ClientHeight());
  double activate = 0, broadcast = 0, rebuild = 0, redraw = 0, repaint = 0, floor = 0;
  for (auto _ : state) {
    const auto t0 = TClock::now();
    KytGradientThemeRenderer->ActivateColorScheme(NextScheme(), false);
    const auto t1 = TClock::now();
    KytThemeServices()->ApplyThemeChange();
    const auto t2 = TClock::now();
    FullRepaint(f);
    const auto t3 = TClock::now();
    adapter->ResetDescriptors();
    const auto t4 = TClock::now();
    skin->LoadSkin();
    const auto t5 = TClock::now();
    FillRect(f->BackBuffer()->Canvas()->Handle(), &all, brush);
    const auto t6 = TClock::now();
    activate += Seconds(t0, t1);
    broadcast += Seconds(t1, t2);
    repaint += Seconds(t2, t3);
    rebuild += Seconds(t3, t4);
    redraw += Seconds(t4, t5);
    floor += Seconds(t5, t6);
  }
  DeleteObject(brush);
  // The adapter's tables and the skin are those of the scheme again.
  KytThemeServices()->ApplyThemeChange();
  FullRepaint(f);
  const double total = activate + broadcast + repaint;
  const double n = static_cast<double>(state.iterations());
  state.counters["switch+repaint us"] = total / n * 1e6;
  state.counters["activate %"] = 100 * activate / total;
  state.counters["broadcast %"] = 100 * broadcast / total;
  state.counters["  adapter rebuild %"] = 100 * rebuild / total;
  state.counters["  skin redraw %"] = 100 * redraw / total;
  state.counters["repaint %"] = 100 * repaint / total;
  state.counters["ratio"] = floor > 0 ? total / floor : 0;
}
BENCHMARK(BM_SwitchSteps)->Unit(benchmark::kMicrosecond);

// The screenshot's PNG encoding of the painted form (SavePngToFile's
// stream part, into memory), and as its peer libpng's own single
// png_image_write_to_memory of the same pixels, given in the layout it
// takes (BGR rows, or BGRA when the frame has alpha) and into a buffer
// sized once up front. "bytes" is the size of the file.
const TBitmap& PaintedFrame() {
  TfrmRibbonDemo* f = Form();
  FullRepaint(f);
  return *f->BackBuffer();
}

void BM_ScreenshotPng(benchmark::State& state) {
  const TBitmap& frame = PaintedFrame();
  Int64 bytes = 0;
  for (auto _ : state) {
    TMemoryStream m;
    SavePngToStream(frame, m);
    bytes = m.Size();
    benchmark::DoNotOptimize(m.Memory());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);

void BM_ScreenshotPngLibpng(benchmark::State& state) {
  const TBitmap& frame = PaintedFrame();
  const TSurfaceData& s = frame.Surface();
  const bool alpha = frame.PixelFormat() == pf32bit && frame.AlphaFormat() != afIgnored;
  const Integer channels = alpha ? 4 : 3;
  std::vector<Byte> pixels(static_cast<size_t>(s.Width) * s.Height * channels);
  for (Integer y = 0; y < s.Height; ++y)
    for (Integer x = 0; x < s.Width; ++x) {
      Byte* p = pixels.data() + (static_cast<size_t>(y) * s.Width + x) * channels;
      const COLORREF c = s.GetColor(x, y);
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
      if (alpha) p[3] = s.GetAlpha(x, y);
    }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(s.Width);
  image.height = static_cast<png_uint_32>(s.Height);
  image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  std::vector<Byte> out(PNG_IMAGE_PNG_SIZE_MAX(image));
  png_alloc_size_t size = 0;
  for (auto _ : state) {
    size = out.size();
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
      state.SkipWithError("png_image_write_to_memory failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  png_image_free(&image);
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ScreenshotPngLibpng)->Unit(benchmark::kMillisecond);

// Start-up runs last: it frees the form the benchmarks above share.
void BM_StartupToFirstFrame(benchmark::State& state) {
  ReleaseSharedForm();
  double read = 0, total = 0;
  for (auto _ : state) {
    const auto t0 = TClock::now();
    InstallBackend(u"headless");
    Application->Initialize();
    RegisterRibbonDemoForm();
    TfrmRibbonDemo* form = nullptr;
    Application->CreateForm(form);
    const auto t1 = TClock::now();
    form->Show();
    Application->ProcessMessages();
    benchmark::DoNotOptimize(form->BackBuffer()->Surface().Bits.data());
    const auto t2 = TClock::now();
    read += Seconds(t0, t1);
    total += Seconds(t0, t2);
    state.PauseTiming();
    FreeApplication();
    FinalizeUnits();
    state.ResumeTiming();
  }
  state.counters["read %"] = 100 * read / total;
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
