// Activation of the built-in theme "Office2007" and of its color schemes, and
// the release of every filler when a theme goes.
#include <iterator>

#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "themes/gradient_office2007_builder.h"
#include "themes/gradient_renderer.h"
#include "themes/theme_services.h"

namespace kyt {

namespace {

// The built-in schemes matched by name; "Custom" and "Unknown" never are.
constexpr TKytColorScheme kNamedSchemes[] = {csBlue, csMetallic, csBlack, csHomestead, csVistaBasic};

// The default frame: all sides, one-pixel borders, round corners with cuts of
// 2 (outer border) and 1 (inner space and inner border) along X.
TKytGradientThemeFrameDescriptor DefaultFrame() {
  TKytGradientThemeFrameDescriptor d;
  auto& p = d.Params;
  p[gfrpRenderMode] = cStandardFrameRenderMode;
  p[gfrpOuterBorderSides] = 15;
  p[gfrpInnerBorderSides] = 15;
  p[gfrpOuterBorderWidth] = 1;
  p[gfrpInnerBorderWidth] = 1;
  p[gfrpCutValueUsage] = cvuXOnly;
  for (TKytGradientThemeFrameParam cut : {gfrpOuterBorderInnerCutType, gfrpOuterBorderOuterCutType,
                                          gfrpInnerSpaceInnerCutType, gfrpInnerSpaceOuterCutType,
                                          gfrpInnerBorderOuterCutType, gfrpInnerBorderInnerCutType})
    p[cut] = 170;
  p[gfrpOuterBorderInnerCutX] = 2;
  p[gfrpOuterBorderOuterCutX] = 2;
  p[gfrpInnerSpaceInnerCutX] = 1;
  p[gfrpInnerSpaceOuterCutX] = 1;
  p[gfrpInnerBorderOuterCutX] = 1;
  p[gfrpInnerBorderInnerCutX] = 1;
  return d;
}

}  // namespace

TKytGradientThemeFrameDescriptor KytDefaultGradientFrame() { return DefaultFrame(); }

// A loaded XML document takes precedence over the built-in schemes, and its loader then decides
// the result. FModified is cleared before either path runs, whatever the outcome.
bool TKytBaseGradientThemeRenderer::ActivateColorScheme(const TKytString& AColorScheme, bool ADoApply) {
  FModified = false;
  if (FXmlDoc) return LoadColorSchemeFromXML(FXmlDoc, AColorScheme, ADoApply);
  return ActivateDefaultTheme(AColorScheme, ADoApply);
}

// The built-in name is compared first and without regard to case, so a file of that name is never
// looked up. Other names are tried as files; when neither matches, the result is false and nothing
// is released here.
bool TKytBaseGradientThemeRenderer::ActivateTheme(const TKytString& AFileName, const TKytString& AColorScheme) {
  bool result = false;
  if (SameText(AFileName, cGradientThemeNames[gtOffice2007])) {
    FTheme = gtOffice2007;
    result = ActivateDefaultTheme(AColorScheme, true);
  } else if (FileExists(AFileName)) {
    FTheme = gtCustom;
    result = LoadThemeFromFile(AFileName, AColorScheme, true);
  } else {
    FTheme = gtUnknown;
  }
  // A custom theme is left out because its name is not settled here; for the other two kinds the
  // name comes from the table.
  if (FTheme != gtCustom) FThemeName = cGradientThemeNames[FTheme];
  return result;
}

bool TKytBaseGradientThemeRenderer::ActivateDefaultTheme(const TKytString& AColorScheme, bool aDoApply) {
  // The old fillers must go first: the reset below overwrites the descriptors that point at them,
  // and the builder then fills the slots anew.
  DeactivateTheme();
  FColorScheme = csUnknown;
  FThemeName = cGradientThemeNames[gtOffice2007];
  const TKytString name = AColorScheme.empty() ? TKytString(CBuiltInColorSchemes[csBlue]) : AColorScheme;
  for (TKytColorScheme scheme : kNamedSchemes) {
    if (SameText(name, CBuiltInColorSchemes[scheme])) {
      FColorScheme = scheme;
      break;
    }
  }
  // A matched name is stored in the table's own spelling, while an unmatched one is kept as given
  // together with csUnknown. Activation still goes on and returns true.
  FColorSchemeName = FColorScheme == csUnknown ? name : TKytString(CBuiltInColorSchemes[FColorScheme]);

  const TKytGradientThemeFrameDescriptor frame = DefaultFrame();
  ForEachDescriptorTable([&](TKytGradientThemeFillDescriptor* fill, TKytGradientThemeFrameDescriptor* fr) {
    if (fill) *fill = TKytGradientThemeFillDescriptor{{cStandardFillRenderMode}, {}};
    if (fr) *fr = frame;
  });

  // The builder needs both the resolved scheme and the reset tables, since its sections rely on
  // the default frame for parameters they do not set.
  TKytOffice2007Builder(*this, FColorScheme).Build();

  FEnabled = true;
  if (aDoApply) KytThemeServices()->ApplyThemeChange();
  return true;
}

void TKytBaseGradientThemeRenderer::DeactivateTheme() {
  // The shared figures and frame parts may still point at fillers freed
  // below.
  ReleaseSharedFillerReferences();
  // Arrow fillers sit in a plain pointer array outside the descriptors, so they are deleted one by
  // one. Nulling each pointer makes a second call harmless, as deleting null does nothing.
  for (auto& direction : FGradientArrowFiller) {
    for (TKytFiller*& f : direction) {
      delete f;
      f = nullptr;
    }
  }
  for (auto* marks : {&FCheckMarkFill, &FRadioBtnCheckMarkFill, &FMixedMarkFill})
    for (TKytGradientThemeFillDescriptor& d : *marks) ClearDescriptorFillers(d);
  ForEachDescriptorTable([](TKytGradientThemeFillDescriptor* fill, TKytGradientThemeFrameDescriptor* frame) {
    if (fill) ClearDescriptorFillers(*fill);
    if (frame) ClearDescriptorFillers(*frame);
  });
  ClearCache();
  FEnabled = false;
}

}  // namespace kyt
