// Program pKytThemesRibbonAdapter: "Kyt Themes Ribbon Adapter Demo".
//
// Starts the pack's units, reads the main form from its stored description
// and runs it in a real window. Without a display (or with a script) it runs
// the script on the headless backend, writes screenshots and exits:
//
//   kyt_demo [--theme FILE [--scheme NAME] [--watch]]
//            [--click CAPTION] [--click-link TARGET] [--launcher GROUP]
//            [--type TEXT] [--screenshot PATH] ... [--version] [--help]
//
// Script steps run in the order given: --click presses the ribbon item or
// tab of that caption ('&' ignored), --click-link the label's link of that
// target ("1" to "4"), --launcher the dialog launcher of a ribbon group,
// --screenshot writes a PNG of the form as it is then (with the dialogs
// open over it). A dialog a step opens stays open: the next --click steps
// press its buttons, --type types into its focused control, and a dialog
// still open at the end is closed as Cancel. --size, --keys, --dblclick,
// --rclick, --hover and --wheel are input steps (app/demo_script.h).
// Without a display and without --screenshot, one screenshot is written to
// kyt_demo.png beside the program (the build folder), or to the temporary
// folder when that cannot be written. --theme starts with a theme file (its
// first scheme, or --scheme NAME); --watch loads it again when it changes.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "app/demo_script.h"
#include "app/demo_theme.h"
#include "app/ribbon_demo_form.h"
#include "platform/backend/backend.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/version.h"
#include "platform/vcl/application.h"

namespace {

const char* const kUsage =
    "Usage: kyt_demo [--theme FILE [--scheme NAME] [--watch]]\n"
    "                [--click CAPTION] [--click-link TARGET] [--launcher GROUP] [--type TEXT]\n"
    "                [--screenshot PATH] [--size WxH] [--keys SEQ] [--dblclick CAPTION]\n"
    "                [--rclick CAPTION] [--hover CAPTION] [--wheel N] ... [--version] [-h|--help]\n"
    "Opens the demo window. Script steps run in order on the form, without a\n"
    "window: --click presses a ribbon item or tab by caption, --click-link a\n"
    "link of the label by target (1-4), --launcher the dialog launcher of a\n"
    "ribbon group, --screenshot writes a PNG, --size resizes the form, --keys\n"
    "presses comma-separated keys and chords (Alt, F10, H, Ctrl+F1, Left, Down,\n"
    "Enter, Escape), --dblclick, --rclick and --hover act on a caption, --wheel\n"
    "turns the wheel N notches over the tabs (positive: away from the user).\n"
    "Menus opened stay open. While a dialog is open, --click presses its buttons\n"
    "and --type types into its focused control; a dialog still open at the end\n"
    "is cancelled. Without a display the demo writes a screenshot and prints its path.\n"
    "--theme starts with a theme file (.xml or .cab) in its first color scheme or\n"
    "the one --scheme names; --watch loads the file again whenever it changes,\n"
    "keeping the active scheme (a file that fails keeps the last good theme).\n";

bool StepKind(const char* anOption, kyt::TDemoStepKind& aKind) {
  if (std::strcmp(anOption, "--click") == 0) aKind = kyt::dsClick;
  else if (std::strcmp(anOption, "--click-link") == 0) aKind = kyt::dsClickLink;
  else if (std::strcmp(anOption, "--screenshot") == 0) aKind = kyt::dsScreenshot;
  else if (std::strcmp(anOption, "--type") == 0) aKind = kyt::dsType;
  else if (std::strcmp(anOption, "--launcher") == 0) aKind = kyt::dsLauncher;
  else return false;
  return true;
}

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
  TKytString themeFile, themeScheme;
  bool watch = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--version") == 0) {
      std::printf("kyt_demo (Kyt Themes) %s\n", KYT_VERSION_STRING);
      return 0;
    }
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      std::printf("%s", kUsage);
      return 0;
    }
    if (a[0] != '-') {
      std::fprintf(stderr, "kyt_demo: unexpected argument %s\n%s", a, kUsage);
      return 2;
    }
    if (std::strcmp(a, "--watch") == 0) {
      watch = true;
      continue;
    }
    // An option with a value: a setting of the theme, or a script step.
    TKytString* setting = std::strcmp(a, "--theme") == 0    ? &themeFile
                          : std::strcmp(a, "--scheme") == 0 ? &themeScheme
                                                            : nullptr;
    TDemoStepKind kind = dsClick;
    if (!setting && !StepKind(a, kind) && !InputStepKind(a, kind)) {
      std::fprintf(stderr, "kyt_demo: unknown option %s\n%s", a, kUsage);
      return 2;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "kyt_demo: %s needs a value\n", a);
      return 2;
    }
    const TKytString value = Utf8ToKyt(argv[++i]);
    if (setting)
      *setting = value;
    else
      script.push_back({kind, value});
  }
  if ((watch || !themeScheme.empty()) && themeFile.empty()) {
    std::fprintf(stderr, "kyt_demo: %s needs --theme FILE\n", watch ? "--watch" : "--scheme");
    return 2;
  }
  try {
    const TKytString backend = InstallBackend();
    Application->Initialize();  // the pack's units start here
    Application->SetMainFormOnTaskBar(true);
    Application->SetTitle(u"Kyt Themes Ribbon Adapter Demo");
    RegisterRibbonDemoForm();
    TfrmRibbonDemo* form = nullptr;
    Application->CreateForm(form);
    std::unique_ptr<TDemoThemeWatcher> watcher;
    if (!themeFile.empty()) {
      std::string reason;
      if (!LoadDemoTheme(themeFile, themeScheme, reason)) {
        std::fprintf(stderr, "kyt_demo: %s\n", reason.c_str());
        return 1;
      }
      if (watch) (watcher = std::make_unique<TDemoThemeWatcher>(themeFile))->Start();
    }
    if (script.empty() && backend != u"headless") {
      Application->Run();
      return 0;
    }
    if (!HasScreenshot(script)) {
      // Only the automatic choice falls back for want of a display.
      const char* asked = std::getenv("KYT_BACKEND");
      if (backend == u"headless" && !(asked && *asked))
        std::printf("No display: the demo runs on the headless backend.\n");
      script.push_back({dsScreenshot, DefaultScreenshotPath()});
    }
    form->Show();
    return RunDemoScript(form, script, stdout, stderr) ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
