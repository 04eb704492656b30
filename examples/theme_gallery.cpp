// The theme author's sheet: every detail of every element family the
// gradient renderer draws, at a size typical of its control, labelled with
// the detail's name, one PNG per color scheme of the built-in theme
// "Office2007". Small details are shown a second time, three times
// enlarged. A detail that draws nothing in a scheme keeps its label in light
// gray.
//
//   build/examples/theme_gallery [output directory]   (theme_gallery by default)
//
// writes (creating the directory when needed) theme_gallery_Blue.png,
// theme_gallery_Metallic.png, theme_gallery_Black.png,
// theme_gallery_Homestead.png and theme_gallery_VistaBasic.png there and
// prints their paths. The sheet itself is drawn by the themes library
// (themes/theme_gallery.h), which `kyt-theme render` uses too.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/rtl/strings.h"
#include "themes/gradient_controller.h"
#include "themes/theme_gallery.h"

using namespace kyt;

int main(int argc, char** argv) {
  // A folder of its own by default, beside nothing else's output.
  std::string dir = argc > 1 ? argv[1] : "theme_gallery";
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  TKytGradientThemeRenderer renderer;
  for (const char16_t* scheme : {u"Blue", u"Metallic", u"Black", u"Homestead", u"VistaBasic"})
  {
    renderer.ActivateColorScheme(scheme, false);
    const std::string path = dir + "theme_gallery_" + KytToUtf8(scheme) + ".png";
    KytSaveThemeGallery(renderer, Utf8ToKyt(path));
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
