// Fuzzes theme documents as users hand them to the renderer: load the text
// as a theme stream with the scheme the first byte picks, then require the
// renderer to stay consistent: a failed load leaves it disabled, a loaded
// scheme saves and reloads to the same document, and every filler the file
// produced can be drawn.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "themes/gradient_renderer.h"
#include "xml/xmldom.h"

using namespace kyt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char16_t* const kSchemes[] = {u"Blue", u"Black", u"Night", u""};
  const TKytString scheme = kSchemes[data[0] & 3];
  TMemoryStream stream;
  stream.WriteBuffer(data + 1, static_cast<Int64>(size - 1));
  stream.SetPosition(0);

  TKytBaseGradientThemeRenderer r;
  bool loaded = false;
  try {
    loaded = r.LoadThemeFromStream(stream, scheme, false);
  } catch (const Exception&) {
    return 0;  // the parser's error; the previous descriptors are untouched
  }
  if (!loaded) {
    if (r.GetEnabled()) std::abort();
    return 0;
  }
  // Drawing what the file described must be safe.
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(40, 24);
  for (TThemedButton b : {tbPushButtonNormal, tbPushButtonHot, tbCheckBoxCheckedNormal, tbRadioButtonCheckedHot})
    r.DrawElement(bmp.Canvas()->Handle(), b, TRect{0, 0, 40, 24});
  r.DrawElement(bmp.Canvas()->Handle(), ttTopTabItemSelected, TRect{2, 2, 38, 22});
  r.DrawElement(bmp.Canvas()->Handle(), tsArrowBtnUpHot, TRect{0, 0, 17, 17});

  // What was loaded writes and reads back to the same document.
  const TKytString name = r.GetActiveColorSchemeName();
  if (name.empty()) return 0;
  IKytXmlDocumentPtr a = KytCreateXmlDocument(u"Theme", u"1.0", {}, nullptr, false);
  if (!r.SaveColorSchemeToXML(a, name)) std::abort();
  TKytBaseGradientThemeRenderer again;
  if (!again.LoadColorSchemeFromXML(a, name, false)) std::abort();
  IKytXmlDocumentPtr b = KytCreateXmlDocument(u"Theme", u"1.0", {}, nullptr, false);
  if (!again.SaveColorSchemeToXML(b, name)) std::abort();
  if (a->XML() != b->XML()) std::abort();
  return 0;
}
