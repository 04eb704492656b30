// Theme files and color-scheme XML of the gradient renderer. Reading and
// writing them is not available yet: every operation answers false and
// leaves the renderer as it is, so ActivateTheme with a file name keeps the
// current descriptors and reports failure.
#include "themes/gradient_renderer.h"

namespace kyt {

bool TKytBaseGradientThemeRenderer::SaveColorSchemeToXML(const IKytXmlDocumentPtr&, const TKytString&) {
  return false;
}

bool TKytBaseGradientThemeRenderer::SaveColorSchemeToStream(TStream&, const TKytString&) { return false; }

bool TKytBaseGradientThemeRenderer::LoadColorSchemeFromXML(const IKytXmlDocumentPtr&, const TKytString&, bool) {
  return false;
}

bool TKytBaseGradientThemeRenderer::LoadThemeFromStream(TStream&, const TKytString&, bool) { return false; }

bool TKytBaseGradientThemeRenderer::LoadThemeFromFile(const TKytString&, const TKytString&, bool) { return false; }

}  // namespace kyt
