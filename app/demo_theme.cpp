/*
 * Tries a theme file and scheme on a temporary renderer and only then activates them in the shared
 * gradient renderer and repaints the forms. The watcher takes the same path from a timer whenever
 * the file's stamp differs from the last one seen. Failure reasons are read from the last debug
 * output line, so that output is cleared before the file and again before the scheme is tried.
 */
#include "app/demo_theme.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/rtl/debug.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"
#include "themes/gradient_controller.h"
#include "themes/gradient_renderer.h"
#include "xml/xmlintf.h"

namespace kyt {

namespace {

std::string LastDebugLine() {
  const auto& lines = DebugOutputLines();
  return lines.empty() ? std::string("not loaded") : KytToUtf8(lines.back());
}

void RepaintForms() {
  for (Integer i = 0; i < Screen->FormCount(); ++i) Screen->Forms(i)->Invalidate();
}

}  // namespace

bool LoadDemoTheme(const TKytString& aFile, const TKytString& aScheme, std::string& aReason) {
  const std::string file = KytToUtf8(aFile);
  ClearDebugOutput();
  TKytBaseGradientThemeRenderer probe;
  probe.LoadThemeFromFile(aFile, {}, false);
  IKytXmlElementPtr root = probe.XmlDoc() ? probe.XmlDoc()->DocumentElement() : IKytXmlElementPtr();
  // A parsed root is not enough, as the loader may still have refused the file.
  if (!root || KytThemeFileRefused()) {
    aReason = file + ": " + LastDebugLine();
    return false;
  }
  // The scheme as the file spells it, matched without case; the first one
  // when none is asked for.
  TKytString scheme;
  std::string names;
  IKytXmlNodeListPtr children = root->ChildNodes();
  for (Integer i = 0; i < children->Count(); ++i) {
    IKytXmlElementPtr e = children->Item(i)->AsElement();
    if (!e || !SameText(e->NodeName(), u"ColorScheme")) continue;
    const TKytString name = e->GetAttr(u"Name");
    names += (names.empty() ? "" : ", ") + KytToUtf8(name);
    // The first match stays, since scheme is then no longer empty. names still collects every
    // scheme for the error message.
    if (scheme.empty() && (aScheme.empty() || SameText(name, aScheme))) scheme = name;
  }
  if (scheme.empty()) {
    aReason = file + " has no color scheme " + (aScheme.empty() ? std::string() : KytToUtf8(aScheme) + "; its schemes: ") +
              (names.empty() ? "none" : names);
    return false;
  }
  ClearDebugOutput();
  if (!probe.LoadColorSchemeFromXML(probe.XmlDoc(), scheme, false)) {
    aReason = file + ": " + LastDebugLine();
    return false;
  }
  RegisterRenderer();
  if (!KytGradientThemeRenderer->ActivateTheme(aFile, scheme)) {
    aReason = file + ": " + LastDebugLine();
    return false;
  }
  RepaintForms();
  return true;
}

// The content present now counts as seen, so only a later change triggers a load. FFile is
// declared before FSeen and is therefore set when StampOf reads it.
TDemoThemeWatcher::TDemoThemeWatcher(TKytString aFile) : FFile(std::move(aFile)), FSeen(StampOf(FFile)) {}

TDemoThemeWatcher::~TDemoThemeWatcher() = default;

TDemoThemeWatcher::TStamp TDemoThemeWatcher::StampOf(const TKytString& aFile) {
  struct stat st {};
  // A missing file has the stamp -1, -1, so both its removal and its return count as changes.
  if (stat(KytToUtf8(aFile).c_str(), &st) != 0) return {};
  return {static_cast<Int64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, static_cast<Int64>(st.st_size)};
}

TDemoThemeWatcher::TResult TDemoThemeWatcher::Poll() {
  const TStamp now = StampOf(FFile);
  if (now == FSeen) return wrUnchanged;
  // Stored before loading, so a broken file is reported once and not at every poll.
  FSeen = now;
  const TKytString scheme = KytGradientThemeRenderer ? KytGradientThemeRenderer->GetActiveColorSchemeName() : TKytString();
  if (!LoadDemoTheme(FFile, scheme, FLastReason)) {
    std::fprintf(stderr, "kyt_demo: %s; keeping the last good theme\n", FLastReason.c_str());
    return wrFailed;
  }
  FLastReason.clear();
  std::printf("Reloaded %s (color scheme %s)\n", KytToUtf8(FFile).c_str(),
              KytToUtf8(KytGradientThemeRenderer->GetActiveColorSchemeName()).c_str());
  std::fflush(stdout);
  return wrReloaded;
}

void TDemoThemeWatcher::Start() {
  FTimer = MakeComponent<TTimer>();
  FTimer->SetInterval(500);
  // The callback keeps this pointer, so the watcher must stay in place while the timer runs.
  FTimer->SetOnTimer([this](TObject*) { Poll(); });
  FTimer->SetEnabled(true);
}

}  // namespace kyt
