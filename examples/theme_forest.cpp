// Builds the sample theme "Forest" in code and writes it as a theme file:
// the built-in "Blue" scheme with every bluish color turned green (blue and
// green channels exchanged; warm colors such as the orange of pressed
// buttons stay), tab text in dark green, and rounder push buttons. It shows
// what a theme file can carry: every filler color, every frame parameter
// and the glyph colors.
//
//   build/examples/theme_forest examples/themes/forest.xml
#include <cstdio>
#include <exception>

#include "fill/fillers.h"
#include "platform/rtl/strings.h"
#include "themes/gradient_renderer.h"
#include "xml/xmldom.h"

using namespace kyt;

namespace {

// Bluish colors (more blue than red) become greenish.
TColor Forest(TColor c) {
  if (c & 0xFF000000) return c;  // system colors and "no color" stay
  const Byte r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  if (b <= r) return c;
  return static_cast<TColor>(r | (b << 8) | (g << 16));
}

void Recolor(TKytFiller* f) {
  if (!f) return;
  if (auto* c = dynamic_cast<TKytContainerFiller*>(f)) {
    for (Integer i = 0; i < c->Count(); ++i) Recolor(c->Item(i));
    return;
  }
  for (Integer i = 0; i < f->ColorCount(); ++i) f->SetFixedColors(i, static_cast<Integer>(Forest(f->FixedColors(i))));
}

class TForestBuilder : public TKytBaseGradientThemeRenderer {
 public:
  void Build() {
    ActivateDefaultTheme(u"Blue", false);
    ForEachDescriptorTable([](TKytGradientThemeFillDescriptor* fill, TKytGradientThemeFrameDescriptor* frame) {
      if (fill)
        for (TKytFiller* f : fill->Fillers) Recolor(f);
      if (frame)
        for (TKytFiller* f : frame->Fillers) Recolor(f);
    });
    for (auto* marks : {&FCheckMarkFill, &FRadioBtnCheckMarkFill, &FMixedMarkFill})
      for (auto& d : *marks)
        for (TKytFiller* f : d.Fillers) Recolor(f);
    for (auto& byState : FGradientArrowFiller)
      for (TKytFiller* f : byState) Recolor(f);
    for (TColor& c : FSimpleArrowColors) c = Forest(c);
    for (TColor& c : FSimpleArrowShadowColors) c = Forest(c);
    for (auto& t : FTabText) t.Color = Forest(t.Color);
    // Rounder push buttons: larger outer and inner corner cuts.
    for (TThemedButton b : {tbPushButtonNormal, tbPushButtonHot, tbPushButtonPressed, tbPushButtonDisabled,
                            tbPushButtonDefaulted}) {
      auto& p = FButtonFrame[b].Params;
      if (p[gfrpOuterBorderOuterCutX]) p[gfrpOuterBorderOuterCutX] = p[gfrpOuterBorderOuterCutY] = 5;
      if (p[gfrpInnerBorderOuterCutX]) p[gfrpInnerBorderOuterCutX] = p[gfrpInnerBorderOuterCutY] = 4;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: theme_forest OUT.xml\n");
    return 2;
  }
  try {
    TForestBuilder r;
    r.Build();
    IKytXmlDocumentPtr doc = KytCreateXmlDocument(u"Theme", u"1.0", {}, nullptr, false);
    doc->DocumentElement()->SetAttr(u"Name", u"Forest");
    if (!r.SaveColorSchemeToXML(doc, u"Forest")) return 1;
    doc->Save(Utf8ToKyt(argv[1]));
    std::printf("wrote the theme Forest to %s\n", argv[1]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "theme_forest: %s\n", e.what());
    return 1;
  }
}
