// A program that measures text through the pack and lays out text through
// Pango in the same process, then returns from main. Both use the process's
// one fontconfig; the pack must leave it to whoever else still holds it, so
// the program ends with status 0 (not an assertion inside fontconfig).
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/text.h"
#include "platform/rtl/strings.h"

int main() {
  using namespace kyt;
  TBitmap bmp;
  bmp.SetSize(80, 20);
  LOGFONTW lf{};
  lf.lfHeight = -11;
  SetLogFontFaceName(lf, u"Tahoma");
  HFONT font = CreateFontIndirectW(&lf);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, bmp.Handle());
  HGDIOBJ old = SelectObject(dc, font);
  TSize packSize{};
  const TKytString text = u"Themed";
  GetTextExtentPoint32W(dc, text.data(), static_cast<Integer>(text.size()), &packSize);
  SelectObject(dc, old);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  DeleteObject(font);

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 20);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_from_string("Tahoma 8");
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, "Themed", -1);
  pango_cairo_show_layout(cr, layout);
  int pangoWidth = 0, pangoHeight = 0;
  pango_layout_get_pixel_size(layout, &pangoWidth, &pangoHeight);
  pango_font_description_free(desc);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);

  if (packSize.cx <= 0 || pangoWidth <= 0) {
    std::fprintf(stderr, "text not measured: pack %d, Pango %d\n", static_cast<int>(packSize.cx), pangoWidth);
    return 1;
  }
  return 0;
}
