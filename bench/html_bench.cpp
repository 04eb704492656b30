// Parsing, laying out and painting HTML captions: the pack's HTML engine
// against Pango markup, the choice of a user of this platform for rich
// labels. Two captions:
//   demo  - the demo's explanatory label (bold and italic runs, a bulleted
//           and a numbered list, four links), wrapped at the demo's 762
//           pixels;
//   100KB - the demo caption repeated to 100 KB of markup, same width;
//   1MB   - the same to 1 MB (engine only): its time per byte against the
//           100 KB row shows whether layout stays linear.
// Two hostile captions check the same for the parser alone, at two sizes
// ten times apart (engine only; equal bytes per second mean linear time):
//   Amps        - N ampersands, none of them a reference;
//   NestedLinks - N links opened inside one another, one word, N closings.
// Pango gets the same text with the same runs (links as blue underlined
// spans), list items as lines starting with a bullet or a number, the same
// face and height, the same wrap width and the same lines (the empty line
// after a list or a line break included). "layout" parses and lays out;
// "paint" also draws into a bitmap (Pango through pangocairo) of the wrap
// width and the engine's text height (at most 32000 pixels). Both sides
// reuse their engine object (fonts stay cached) and parse from scratch in
// every iteration.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "examples/html_demo_caption.h"
#include "html/html_render.h"
#include "platform/rtl/strings.h"

namespace {

using namespace kyt;

constexpr Integer kWrapWidth = kKytDemoLabelWidth - 12;
constexpr size_t k100KB = 100 * 1024;
// Cairo's image surfaces end at 32767 pixels; both sides paint at most this
// much of the 100 KB caption.
constexpr Integer kMaxSurfaceHeight = 32000;

TKytString CaptionOfSize(size_t Size) {
  TKytString s;
  while (s.size() < Size) s += KytDemoCaption() + u"\r\n";
  return s;
}

TKytString Caption100KB() { return CaptionOfSize(k100KB); }

TKytString Repeated(std::u16string_view Part, int64_t N) {
  TKytString s;
  s.reserve(Part.size() * static_cast<size_t>(N));
  for (int64_t i = 0; i < N; ++i) s += Part;
  return s;
}

TKytString NestedLinks(int64_t N) { return Repeated(u"<a href=1>", N) + u"link" + Repeated(u"</a>", N); }

// [SECTION] The same caption as Pango markup

// The tag name at s[i] == '<' (lower case, with a leading '/'), and the
// position after its '>'.
std::string TagAt(const std::string& s, size_t i, size_t& end, std::string& attrs) {
  end = s.find('>', i);
  if (end == std::string::npos) end = s.size();
  std::string body = s.substr(i + 1, end - i - 1);
  ++end;
  const size_t sp = body.find(' ');
  attrs = sp == std::string::npos ? std::string() : body.substr(sp + 1);
  std::string name = body.substr(0, sp);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::string ToPangoMarkup(const TKytString& Caption) {
  const std::string s = KytToUtf8(Caption);
  std::string out;
  int listDepth = 0;
  int number[8] = {};
  bool ordered[8] = {};
  auto newline = [&out] {
    if (!out.empty() && out.back() != '\n') out += '\n';
  };
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '<') {
      if (c == '&')
        out += "&amp;";
      else if (c == '\'')
        out += "&apos;";
      else
        out += c;
      ++i;
      continue;
    }
    size_t end = 0;
    std::string attrs;
    const std::string tag = TagAt(s, i, end, attrs);
    i = end;
    if (tag == "p" || tag == "br") {
      // Every paragraph and line break starts a line; the engine shows the
      // one between a closed list or a break and the next paragraph empty.
      if (!out.empty()) out += '\n';
    } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "u" || tag == "/u") {
      out += "<" + tag + ">";
    } else if (tag == "ul" || tag == "ol") {
      if (listDepth < 7) ++listDepth;
      ordered[listDepth] = tag == "ol";
      number[listDepth] = 0;
    } else if (tag == "/ul" || tag == "/ol") {
      if (listDepth > 0) --listDepth;
      out += '\n';
    } else if (tag == "li") {
      newline();
      out += std::string(static_cast<size_t>(4 * listDepth), ' ');
      out += ordered[listDepth] ? std::to_string(++number[listDepth]) + ". " : "\xE2\x80\xA2 ";
    } else if (tag == "a") {
      out += "<span foreground=\"blue\" underline=\"single\">";
    } else if (tag == "/a") {
      out += "</span>";
    }
  }
  return "<span foreground=\"navy\">" + out + "</span>";
}

// [SECTION] The pack's engine

struct TKytSide {
  TKytHTMLRender Render;
  TKytString Text;
  std::unique_ptr<TBitmap> Surface;

  explicit TKytSide(TKytString T) : Text(std::move(T)) {
    TKytHTMLData* d = Render.Data();
    d->SetDefaultFont(u"Tahoma");
    d->SetDefaultHeight(kKytDemoFontHeight);
    d->SetDefaultColor(clNavy);
    Render.PrepareText(Text, kWrapWidth, true);
    const TSize size = Render.GetTextSize();
    Surface = std::make_unique<TBitmap>(kWrapWidth, std::clamp<Integer>(size.cy, 1, kMaxSurfaceHeight), pf32bit);
    Paint();  // sizes the render's paint buffer once, as a label's first paint does
  }
  void Layout() { Render.PrepareText(Text, kWrapWidth, true); }
  void Paint() {
    Surface->Canvas()->Brush()->SetColor(clWhite);
    Render.DrawText(Surface->Canvas(), {0, 0}, {0, 0, Surface->Width(), Surface->Height()}, clNone);
  }
};

// Lines with something on them (a list's opening line is empty).
int LineCount(TKytHTMLData& Data) {
  int lines = 0;
  for (Integer i = 0; i < Data.Count(); ++i) {
    TKytHTMLItem* item = Data.Item(i);
    if (item->IsBreak() && item->FHeight > 0) ++lines;
  }
  return lines;
}

void RunKyt(benchmark::State& state, const TKytString& Text, bool Paint) {
  TKytSide side(Text);
  for (auto _ : state) {
    side.Layout();
    if (Paint) side.Paint();
    benchmark::DoNotOptimize(side.Render.GetTextSize());
  }
  const TSize size = side.Render.GetTextSize();
  state.counters["width"] = size.cx;
  state.counters["height"] = size.cy;
  state.counters["lines"] = LineCount(*side.Render.Data());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Text.size()));
}

// [SECTION] Pango

struct TPangoSide {
  std::string Markup;
  cairo_surface_t* Surface = nullptr;
  cairo_t* Cr = nullptr;
  PangoLayout* Layout = nullptr;

  // Draws into a surface of Height pixels (the engine's text height), so
  // that both sides fill the same area.
  TPangoSide(const TKytString& Text, int Height) : Markup(ToPangoMarkup(Text)) {
    Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWrapWidth, 1);
    Cr = cairo_create(Surface);
    Layout = pango_cairo_create_layout(Cr);
    PangoFontDescription* font = pango_font_description_from_string("Tahoma");
    pango_font_description_set_absolute_size(font, 13 * PANGO_SCALE);
    pango_layout_set_font_description(Layout, font);
    pango_font_description_free(font);
    pango_layout_set_width(Layout, kWrapWidth * PANGO_SCALE);
    pango_layout_set_wrap(Layout, PANGO_WRAP_WORD_CHAR);
    cairo_destroy(Cr);
    cairo_surface_destroy(Surface);
    Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWrapWidth, std::max(Height, 1));
    Cr = cairo_create(Surface);
    pango_cairo_update_layout(Cr, Layout);
    Relayout();
    Paint();  // the same warm-up as the engine's side
  }
  ~TPangoSide() {
    g_object_unref(Layout);
    cairo_destroy(Cr);
    cairo_surface_destroy(Surface);
  }
  void Relayout() {
    pango_layout_set_markup(Layout, Markup.data(), static_cast<int>(Markup.size()));
    int w = 0, h = 0;
    pango_layout_get_pixel_size(Layout, &w, &h);  // forces the line layout
    benchmark::DoNotOptimize(w + h);
  }
  void Paint() {
    cairo_set_source_rgb(Cr, 1, 1, 1);
    cairo_paint(Cr);
    cairo_move_to(Cr, 0, 0);
    pango_cairo_show_layout(Cr, Layout);
    cairo_surface_flush(Surface);
  }
};

void RunPango(benchmark::State& state, const TKytString& Text, bool Paint) {
  const int height = TKytSide(Text).Surface->Height();
  TPangoSide side(Text, height);
  for (auto _ : state) {
    side.Relayout();
    if (Paint) side.Paint();
  }
  int w = 0, h = 0;
  pango_layout_get_pixel_size(side.Layout, &w, &h);
  state.counters["width"] = w;
  state.counters["height"] = h;
  state.counters["lines"] = pango_layout_get_line_count(side.Layout);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Text.size()));
}

// [SECTION] Cases

void BM_Demo_Layout_Kyt(benchmark::State& s) { RunKyt(s, KytDemoCaption(), false); }
void BM_Demo_Layout_Pango(benchmark::State& s) { RunPango(s, KytDemoCaption(), false); }
void BM_Demo_Paint_Kyt(benchmark::State& s) { RunKyt(s, KytDemoCaption(), true); }
void BM_Demo_Paint_Pango(benchmark::State& s) { RunPango(s, KytDemoCaption(), true); }
void BM_100KB_Layout_Kyt(benchmark::State& s) { RunKyt(s, Caption100KB(), false); }
void BM_100KB_Layout_Pango(benchmark::State& s) { RunPango(s, Caption100KB(), false); }
void BM_100KB_Paint_Kyt(benchmark::State& s) { RunKyt(s, Caption100KB(), true); }
void BM_100KB_Paint_Pango(benchmark::State& s) { RunPango(s, Caption100KB(), true); }

void BM_1MB_Layout_Kyt(benchmark::State& s) { RunKyt(s, CaptionOfSize(10 * k100KB), false); }
void BM_Amps_Layout_Kyt(benchmark::State& s) { RunKyt(s, Repeated(u"&", s.range(0)), false); }
void BM_NestedLinks_Layout_Kyt(benchmark::State& s) { RunKyt(s, NestedLinks(s.range(0)), false); }

BENCHMARK(BM_Demo_Layout_Kyt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Demo_Layout_Pango)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Demo_Paint_Kyt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Demo_Paint_Pango)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_100KB_Layout_Kyt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_100KB_Layout_Pango)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_100KB_Paint_Kyt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_100KB_Paint_Pango)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_1MB_Layout_Kyt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Amps_Layout_Kyt)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedLinks_Layout_Kyt)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
