// Draws the themed push button of the gradient theme in each of its states
// and in each color scheme of the built-in theme "Office2007", with its
// caption, into one PNG: the smallest program that paints with the theme.
//
//   build/examples/themed_button [out.png]     (themed_button.png by default)
//
// The element details (tbPushButtonNormal ...) are in
// platform/vcl/themedelements.h; the renderer's drawing calls in
// themes/gradient_renderer.h.
#include <cstdio>
#include <exception>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/drawtext.h"
#include "platform/gdi/png.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "themes/gradient_controller.h"

using namespace kyt;

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "themed_button.png";
  try {
    Application->Initialize();  // starts the pack's units
    RegisterRenderer();         // creates KytGradientThemeRenderer (nil until then)
    const TThemedButton states[] = {tbPushButtonNormal, tbPushButtonHot, tbPushButtonPressed, tbPushButtonDisabled,
                                    tbPushButtonDefaulted};
    const char16_t* schemes[] = {u"Blue", u"Metallic", u"Black"};
    const Integer w = 90, h = 26, gap = 6;
    TBitmap bmp(gap + 5 * (w + gap), gap + 3 * (h + gap), pf24bit);
    TCanvas* canvas = bmp.Canvas();
    canvas->Brush()->SetColor(0xFFFFFF);
    canvas->FillRect({0, 0, bmp.Width(), bmp.Height()});
    canvas->Font()->SetName(u"Tahoma");
    canvas->Font()->SetHeight(-11);
    HDC dc = canvas->Handle();  // the drawing context of the bitmap's canvas
    for (Integer row = 0; row < 3; ++row) {
      KytGradientThemeRenderer->ActivateColorScheme(schemes[row], false);
      for (Integer col = 0; col < 5; ++col) {
        const TRect r{gap + col * (w + gap), gap + row * (h + gap), gap + col * (w + gap) + w, gap + row * (h + gap) + h};
        KytGradientThemeRenderer->DrawElement(dc, states[col], r);
        // Part id 1 is the push button, state ids 1-5 follow the details' order;
        // state 4 (disabled) takes the theme's disabled text color.
        KytGradientThemeRenderer->DrawThemeText(dc, teButton, 1, col + 1, schemes[row], -1,
                                                DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, r);
      }
    }
    SavePngToFile(bmp, Utf8ToKyt(out));
    std::printf("%s\n", out);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "themed_button: %s\n", e.what());
    return 1;
  }
}
