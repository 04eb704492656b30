// Cairo peers of two element drawings of theme_bench, drawn as a program
// with cairo would draw such an element: an anti-aliased rounded rectangle
// filled with two linear gradients, each clipped to its half, and two
// stroked 1-pixel rounded borders (outer and inner), into an RGB24 image of
// the same size as the renderer's target, at the same rectangle.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>

namespace {

constexpr int kTargetW = 420, kTargetH = 96;

void RoundedPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void CairoElement(benchmark::State& state, int w, int h) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTargetW, kTargetH);
  cairo_t* cr = cairo_create(surface);
  const double x = 4, y = 4, half = y + h / 2.0;
  cairo_pattern_t* top = cairo_pattern_create_linear(0, y, 0, half);
  cairo_pattern_add_color_stop_rgb(top, 0, 0xFF / 255.0, 0xFD / 255.0, 0xF6 / 255.0);
  cairo_pattern_add_color_stop_rgb(top, 1, 0xFF / 255.0, 0xEB / 255.0, 0xB4 / 255.0);
  cairo_pattern_t* bottom = cairo_pattern_create_linear(0, half, 0, y + h);
  cairo_pattern_add_color_stop_rgb(bottom, 0, 0xFF / 255.0, 0xD6 / 255.0, 0x6B / 255.0);
  cairo_pattern_add_color_stop_rgb(bottom, 1, 0xFF / 255.0, 0xE3 / 255.0, 0x8F / 255.0);
  for (auto _ : state) {
    cairo_save(cr);
    RoundedPath(cr, x, y, w, h, 3);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, h / 2.0);
    cairo_set_source(cr, top);
    cairo_fill(cr);
    cairo_rectangle(cr, x, half, w, h / 2.0);
    cairo_set_source(cr, bottom);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 1);
    RoundedPath(cr, x + 0.5, y + 0.5, w - 1, h - 1, 3);
    cairo_set_source_rgb(cr, 0xDB / 255.0, 0xCE / 255.0, 0x99 / 255.0);
    cairo_stroke(cr);
    RoundedPath(cr, x + 1.5, y + 1.5, w - 3, h - 3, 2);
    cairo_set_source_rgb(cr, 1, 0xF9 / 255.0, 0xE3 / 255.0);
    cairo_stroke(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_pattern_destroy(top);
  cairo_pattern_destroy(bottom);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("Cairo/push button 60x22 Normal", [](benchmark::State& s) { CairoElement(s, 60, 22); })
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Cairo/tab item 72x22 rendered", [](benchmark::State& s) { CairoElement(s, 72, 22); })
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
