// The placeholder form as a program, for the real-window test: opens the
// form in a window (or, without a display, writes a screenshot of it).
//
//   placeholder_program [--screenshot PATH]
#include <cstdio>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "tests/backend/placeholder_form.h"

int main(int argc, char** argv) {
  using namespace kyt;
  TKytString shotPath = GetTempPath() + u"kyt_placeholder.png";
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) shotPath = Utf8ToKyt(argv[++i]);
  try {
    TKytString backend = InstallBackend();
    Application->Initialize();
    Application->SetTitle(u"Kyt Themes");
    RegisterPlaceholderForm();
    TPlaceholderForm* form = nullptr;
    Application->CreateForm(form);
    if (backend == u"headless") {
      form->Show();
      if (!SaveScreenshot(form, shotPath)) return 1;
      std::printf("%s\n", KytToUtf8(shotPath).c_str());
      return 0;
    }
    Application->Run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
