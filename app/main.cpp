// The placeholder program: reads its main form from the stored description
// and runs it in a real window, or, without a display, writes a screenshot
// (by default kyt_demo.png beside the program, in the build folder) and
// prints where.
//
//   kyt_demo [--screenshot PATH] [--version] [--help]
#include <cstdio>
#include <cstring>

#include "app/placeholder_form.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/version.h"
#include "platform/vcl/application.h"

namespace {
// kyt_demo.png in the folder of the program (the build folder), or in the
// current folder when that cannot be told.
kyt::TKytString DefaultScreenshotPath() { return kyt::ExecutableDirectory() + u"kyt_demo.png"; }
}  // namespace

int main(int argc, char** argv) {
  using namespace kyt;
  TKytString shotPath;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("kyt_demo (Kyt Themes) %s\n", KYT_VERSION_STRING);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("Usage: kyt_demo [--screenshot PATH] [--version] [--help]\n"
                  "Opens the demo window; without a display, writes a screenshot.\n");
      return 0;
    }
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) shotPath = Utf8ToKyt(argv[++i]);
  }
  try {
    TKytString backend = InstallBackend();
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    Application->SetTitle(u"Kyt Themes");
    RegisterPlaceholderForm();
    TPlaceholderForm* form = nullptr;
    Application->CreateForm(form);
    if (backend == u"headless") {
      form->Show();
      if (shotPath.empty()) shotPath = DefaultScreenshotPath();
      if (!SaveScreenshot(form, shotPath)) {
        std::fprintf(stderr, "Cannot write %s\n", KytToUtf8(shotPath).c_str());
        return 1;
      }
      std::printf("No display: the headless backend wrote a screenshot of the main form to %s\n",
                  KytToUtf8(shotPath).c_str());
      return 0;
    }
    Application->Run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
