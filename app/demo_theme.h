// The demo with a theme file of its author's: loads it into the gradient
// renderer (kyt_demo --theme FILE [--scheme NAME]) and, with --watch,
// loads it again whenever the file changes, keeping the active scheme. A
// file that does not load leaves the renderer with the last good theme.
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/types.h"
#include "platform/vcl/timers.h"

namespace kyt {

// Loads the scheme aScheme of the theme file aFile (its first scheme when
// aScheme is empty) into KytGradientThemeRenderer and applies it. The file
// is tried on a renderer of its own first, so a failure (answered with the
// loader's reason in aReason) leaves the active theme as it was.
bool LoadDemoTheme(const TKytString& aFile, const TKytString& aScheme, std::string& aReason);

// Watches a theme file: Poll loads it again when its time or size changed
// since the last look, in the scheme active then. A timer polls twice a
// second while the message loop runs.
class TDemoThemeWatcher {
 public:
  explicit TDemoThemeWatcher(TKytString aFile);
  ~TDemoThemeWatcher();
  TDemoThemeWatcher(const TDemoThemeWatcher&) = delete;
  TDemoThemeWatcher& operator=(const TDemoThemeWatcher&) = delete;

  enum TResult { wrUnchanged, wrReloaded, wrFailed };
  // Reports what it did on stdout (reloaded) or stderr (why not).
  TResult Poll();
  const std::string& LastReason() const { return FLastReason; }
  // Starts the timer that calls Poll.
  void Start();

 private:
  struct TStamp {
    Int64 Nanoseconds = -1;
    Int64 Size = -1;
    bool operator==(const TStamp&) const = default;
  };
  static TStamp StampOf(const TKytString& aFile);

  TKytString FFile;
  TStamp FSeen;
  std::string FLastReason;
  TComponentPtr<TTimer> FTimer;
};

}  // namespace kyt
