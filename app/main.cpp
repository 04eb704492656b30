// Program pKytThemesRibbonAdapter: "Kyt Themes Ribbon Adapter Demo".
//
// Starts the pack's units, reads the main form from its stored description
// and runs it in a real window. Without a display (or with a script) it runs
// the script on the headless backend, writes screenshots and exits:
//
//   kyt_demo [--click CAPTION] [--click-link TARGET] [--screenshot PATH] ...
//            [--version] [--help]
//
// Script steps run in the order given: --click presses the ribbon item or
// tab of that caption ('&' ignored), --click-link the label's link of that
// target ("1" to "4"), --screenshot writes a PNG of the form as it is then;
// --size, --keys, --dblclick, --rclick, --hover and --wheel are input steps
// (app/demo_script.h).
// Without a display and without --screenshot, one screenshot is written to
// kyt_demo.png beside the program (the build folder), or to the temporary
// folder when that cannot be written.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/demo_script.h"
#include "app/ribbon_demo_form.h"
#include "platform/backend/backend.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/version.h"
#include "platform/vcl/application.h"

namespace {

const char* const kUsage =
    "Usage: kyt_demo [--click CAPTION] [--click-link TARGET] [--screenshot PATH] [--size WxH]\n"
    "                [--keys SEQ] [--dblclick CAPTION] [--rclick CAPTION] [--hover CAPTION]\n"
    "                [--wheel N] ... [--version] [--help]\n"
    "Opens the demo window. Script steps run in order on the form, without a\n"
    "window: --click presses a ribbon item or tab by caption, --click-link a\n"
    "link of the label by target (1-4), --screenshot writes a PNG, --size\n"
    "resizes the form, --keys presses comma-separated keys and chords (Alt,\n"
    "F10, H, Ctrl+F1, Left, Down, Enter, Escape), --dblclick, --rclick and\n"
    "--hover act on a caption, --wheel turns the wheel N notches over the tabs\n"
    "(positive: away from the user). Menus opened stay open. Without a\n"
    "display the demo writes a screenshot and prints its path.\n";

// The input steps: --size WxH, --keys SEQ, --dblclick, --rclick and --hover
// CAPTION, --wheel N.
bool InputStepKind(const char* Option, kyt::TDemoStepKind& Kind) {
  const struct {
    const char* Option;
    kyt::TDemoStepKind Kind;
  } kSteps[] = {{"--size", kyt::dsSize},       {"--keys", kyt::dsKeys},   {"--dblclick", kyt::dsDblClick},
                {"--rclick", kyt::dsRClick}, {"--wheel", kyt::dsWheel}, {"--hover", kyt::dsHover}};
  for (const auto& s : kSteps)
    if (std::strcmp(Option, s.Option) == 0) {
      Kind = s.Kind;
      return true;
    }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kyt;
  std::vector<TDemoStep> script;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--version") == 0) {
      std::printf("kyt_demo (Kyt Themes) %s\n", KYT_VERSION_STRING);
      return 0;
    }
    if (std::strcmp(a, "--help") == 0) {
      std::printf("%s", kUsage);
      return 0;
    }
    TDemoStepKind kind;
    if (std::strcmp(a, "--click") == 0) kind = dsClick;
    else if (std::strcmp(a, "--click-link") == 0) kind = dsClickLink;
    else if (std::strcmp(a, "--screenshot") == 0) kind = dsScreenshot;
    else if (!InputStepKind(a, kind)) {
      std::fprintf(stderr, "kyt_demo: unknown option %s\n%s", a, kUsage);
      return 2;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "kyt_demo: %s needs a value\n", a);
      return 2;
    }
    script.push_back({kind, Utf8ToKyt(argv[++i])});
  }
  try {
    const TKytString backend = InstallBackend();
    Application->Initialize();  // the pack's units start here
    Application->SetMainFormOnTaskBar(true);
    Application->SetTitle(u"Kyt Themes Ribbon Adapter Demo");
    RegisterRibbonDemoForm();
    TfrmRibbonDemo* form = nullptr;
    Application->CreateForm(form);
    if (script.empty() && backend != u"headless") {
      Application->Run();
      return 0;
    }
    if (!HasScreenshot(script)) {
      if (backend == u"headless") std::printf("No display: the demo runs on the headless backend.\n");
      script.push_back({dsScreenshot, DefaultScreenshotPath()});
    }
    form->Show();
    return RunDemoScript(form, script, stdout, stderr) ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
