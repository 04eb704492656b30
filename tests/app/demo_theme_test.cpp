// The demo started with a theme file: the scheme asked for is loaded, and
// the watcher loads the file again when it changes, keeping the active
// scheme, or keeps the last good theme when the new file does not load.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/demo_theme.h"
#include "platform/backend/backend.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "themes/gradient_controller.h"
#include "themes/gradient_renderer.h"
#include "xml/xmldom.h"

namespace kyt {
namespace {

namespace fs = std::filesystem;

class DemoTheme : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallBackend(u"headless"));
    Application->Initialize();
    FFolder = fs::temp_directory_path() / ("kyt_demo_theme_" + std::to_string(::getpid()));
    fs::create_directories(FFolder);
    FFile = FFolder / "mine.xml";
  }
  void TearDown() override {
    FreeApplication();
    fs::remove_all(FFolder);
  }

  // A theme file with Black and Blue, Blue's enabled text in aBlueText.
  void WriteTheme(TColor aBlueText) {
    IKytXmlDocumentPtr doc = KytCreateXmlDocument(u"Theme", u"1.0", {}, nullptr, false);
    doc->DocumentElement()->SetAttr(u"Name", u"Mine");
    TKytBaseGradientThemeRenderer source;
    source.ActivateDefaultTheme(u"Black", false);
    ASSERT_TRUE(source.SaveColorSchemeToXML(doc, u"Black"));
    source.ActivateDefaultTheme(u"Blue", false);
    source.SetEnabledTextColor(aBlueText);
    ASSERT_TRUE(source.SaveColorSchemeToXML(doc, u"Blue"));
    doc->Save(Utf8ToKyt(FFile.string()));
    Touch();
  }
  void WriteText(const std::string& aText) {
    std::ofstream(FFile, std::ios::binary) << aText;
    Touch();
  }
  // Each write gets a later time, however fast the writes follow.
  void Touch() {
    static auto next = fs::file_time_type::clock::now();
    next += std::chrono::seconds(1);
    fs::last_write_time(FFile, next);
  }
  TKytString File() const { return Utf8ToKyt(FFile.string()); }

  fs::path FFolder, FFile;
};

TEST_F(DemoTheme, WatcherReloadsInTheActiveSchemeAndKeepsTheLastGoodTheme) {
  WriteTheme(0x000011);
  std::string reason;
  ASSERT_TRUE(LoadDemoTheme(File(), u"blue", reason)) << reason;  // names match without case
  EXPECT_EQ(KytGradientThemeRenderer->GetActiveColorSchemeName(), u"Blue");
  EXPECT_EQ(KytGradientThemeRenderer->EnabledTextColor(), 0x000011);

  TDemoThemeWatcher watcher(File());
  EXPECT_EQ(watcher.Poll(), TDemoThemeWatcher::wrUnchanged);
  WriteTheme(0x000022);
  EXPECT_EQ(watcher.Poll(), TDemoThemeWatcher::wrReloaded) << watcher.LastReason();
  EXPECT_EQ(KytGradientThemeRenderer->GetActiveColorSchemeName(), u"Blue");
  EXPECT_EQ(KytGradientThemeRenderer->EnabledTextColor(), 0x000022);
  EXPECT_EQ(watcher.Poll(), TDemoThemeWatcher::wrUnchanged);

  // Files that do not load leave the last good theme in place.
  const struct {
    std::string Text;
    std::string Reason;
  } bad[] = {{"<Theme><ColorScheme", "Theme file ["},
             {"<Theme Name=\"Mine\"><ColorScheme Name=\"Black\"/></Theme>", "has no color scheme Blue"}};
  for (const auto& b : bad) {
    WriteText(b.Text);
    EXPECT_EQ(watcher.Poll(), TDemoThemeWatcher::wrFailed) << b.Text;
    EXPECT_NE(watcher.LastReason().find(b.Reason), std::string::npos) << watcher.LastReason();
    EXPECT_EQ(KytGradientThemeRenderer->GetActiveColorSchemeName(), u"Blue");
    EXPECT_EQ(KytGradientThemeRenderer->EnabledTextColor(), 0x000022);
  }
  // Once repaired, the file loads again.
  WriteTheme(0x000033);
  EXPECT_EQ(watcher.Poll(), TDemoThemeWatcher::wrReloaded) << watcher.LastReason();
  EXPECT_EQ(KytGradientThemeRenderer->EnabledTextColor(), 0x000033);
}

}  // namespace
}  // namespace kyt
