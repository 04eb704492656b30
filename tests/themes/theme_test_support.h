// Shared pieces of the theme tests: a renderer that records what it is asked,
// a fixture that starts every test from fresh theme services and no forms,
// and a recorder of the messages a control receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/themeservices.h"
#include "themes/kyt_application.h"
#include "themes/theme_renderer.h"
#include "themes/theme_services.h"

namespace kyt::test {

struct TActivation {
  TKytString Scheme;
  bool Apply;
};

class TRecordingRenderer : public TKytThemeRenderer {
 public:
  explicit TRecordingRenderer(TKytString Name, bool Enabled = true) : FName(std::move(Name)), FEnabled(Enabled) {}

  bool GetEnabled() override { return FEnabled; }
  void SetEnabled(bool Value) override { FEnabled = Value; }
  TKytString GetThemeRendererName() const override { return FName; }
  bool ActivateDefaultTheme(const TKytString& AColorScheme, bool aDoApply) override {
    Activations.push_back({AColorScheme, aDoApply});
    return true;
  }

  using TKytThemeRenderer::DrawElement;
  void DrawElement(HDC, TThemedButton Detail, const TRect&, const TRect* ClipRect) override {
    Calls.push_back("button " + std::to_string(Detail) + (ClipRect ? " clip" : ""));
  }
  void DrawElement(HDC, TThemedWindow Detail, const TRect&, const TRect* ClipRect) override {
    Calls.push_back("window " + std::to_string(Detail) + (ClipRect ? " clip" : ""));
  }
  void DrawElement(HDC, const TThemedElementDetails& D, const TRect&, const TRect*) override {
    Calls.push_back("details " + std::to_string(D.Element) + "," + std::to_string(D.Part) + "," +
                    std::to_string(D.State));
  }
  bool DrawThemeText(HDC, TThemedElement E, Integer Part, Integer State, const TKytString&, Integer, Cardinal,
                     Cardinal, const TRect&) override {
    Calls.push_back("text " + std::to_string(E) + "," + std::to_string(Part) + "," + std::to_string(State));
    return true;
  }
  bool DrawThemeEdge(HDC, TThemedElement, Integer, Integer, const TRect*, UINT, UINT, TRect*) override {
    Calls.push_back("edge");
    return true;
  }
  TColor GetThemeSysColor(TThemedElement, Integer ColorID) override { return 0x010203 + ColorID; }
  bool GetThemePartSize(HDC, TThemedElement, Integer Part, Integer State, TSize& size) override {
    size = {Part, State};
    return true;
  }
  bool GetThemeTextExtent(HDC, TThemedElement, Integer, Integer, const TKytString&, Integer, Cardinal, const TRect*,
                          TRect* ExtentRect) override {
    if (ExtentRect) *ExtentRect = {1, 2, 3, 4};
    return true;
  }

  std::vector<TActivation> Activations;
  std::vector<std::string> Calls;

 private:
  TKytString FName;
  bool FEnabled;
};

// Every test starts with fresh theme services, no forms, themes available
// and used, and the application object's options at their defaults.
class ThemeTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    FreeApplication();
    FreeKytThemeServices();
    SetThemesAvailable(true);
    SetAppThemed(true);
    KytApplication->SetUseXPThemes(true);
    KytApplication->SetUseXPThemesKytOnly(false);
  }
};

// Records "<name>:<message>" for every message a control receives, then
// lets the control handle it.
inline void RecordMessages(TControl* Control, const std::string& Name, std::vector<std::string>& Log) {
  TWndMethod previous = Control->WindowProc();
  Control->SetWindowProc([Name, previous, &Log](TMessage& m) {
    if (m.Msg == CM_KYTTHEMECHANGED) Log.push_back(Name + ":kyt");
    else if (m.Msg == WM_THEMECHANGED) Log.push_back(Name + ":wm");
    previous(m);
  });
}

}  // namespace kyt::test
