// The builder of the built-in theme "Office2007": creates every filler of
// every descriptor of a renderer for one color scheme. The renderer has
// already reset its descriptors to fill render mode 4 and the default frame.
#pragma once

#include "themes/gradient_renderer.h"

namespace kyt {

// The default frame every descriptor starts from.
TKytGradientThemeFrameDescriptor KytDefaultGradientFrame();

class TKytOffice2007Builder {
 public:
  TKytOffice2007Builder(TKytBaseGradientThemeRenderer& aRenderer, TKytColorScheme aScheme)
      : R(aRenderer), FScheme(aScheme) {}

  void Build();

 private:
  TKytBaseGradientThemeRenderer& R;
  TKytColorScheme FScheme;
};

}  // namespace kyt
