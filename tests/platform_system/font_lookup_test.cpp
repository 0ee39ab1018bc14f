// Which face the texts are drawn in: fontconfig's Japanese face of Unifont
// first, then any fixed-width face that covers Japanese, then the fallback
// file; nothing when none of them is there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/font_lookup.h"

namespace {

namespace fs = std::filesystem;
using platform::internal::findFontFace;
using platform::internal::FontFace;
using platform::internal::FontSources;

const std::string UnifontFolder = "/usr/share/fonts/opentype/unifont/";
const std::string DejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

class FontLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zanvelt-fonts-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // A fontconfig configuration that knows only the given font files (linked
  // into a folder of their own) and keeps its caches in the test's folder.
  std::string configWith(const std::string& name, const std::vector<std::string>& fonts) {
    const fs::path folder = root_ / name;
    fs::create_directories(folder);
    for (const std::string& font : fonts) {
      if (!fs::exists(font)) {
        missing_ = font;
        continue;
      }
      fs::create_symlink(font, folder / fs::path(font).filename());
    }
    const fs::path config = root_ / (name + ".conf");
    std::ofstream out(config);
    out << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << folder.string() << "</dir>\n  <cachedir>"
        << (root_ / "cache").string() << "</cachedir>\n</fontconfig>\n";
    return config.string();
  }

  fs::path root_;
  std::string missing_;  // a system font a case needs and this machine lacks
};

TEST_F(FontLookup, PrefersUnifontsJapaneseFaceThenAnyJapaneseFixedWidthFaceThenTheFallback) {
  const std::string unifontJp = UnifontFolder + "unifont_jp.otf";
  const std::string unifont = UnifontFolder + "unifont.otf";  // covers Japanese, double-width kanji
  const std::string mono = DejaVuFolder + "DejaVuSansMono.ttf";  // fixed width, no Japanese
  const std::string sans = DejaVuFolder + "DejaVuSans.ttf";
  const std::string fallback = mono;  // any file that is there
  struct Case {
    const char* name;
    std::vector<std::string> fonts;
    std::string fallbackPath;
    std::string expected;  // file name; empty: none
  };
  const Case cases[] = {
      {"unifont-jp-among-others", {mono, unifont, unifontJp}, fallback, "unifont_jp.otf"},
      {"japanese-fixed-width", {sans, mono, unifont}, fallback, "unifont.otf"},
      {"no-japanese-face", {sans, mono}, fallback, "DejaVuSansMono.ttf"},
      {"no-japanese-face-no-fallback", {sans, mono}, (root_ / "absent.otf").string(), ""},
      {"no-fonts-at-all", {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string config = configWith(c.name, c.fonts);
    if (!missing_.empty()) GTEST_SKIP() << missing_ << " is not installed";
    const FontFace face = findFontFace(FontSources{config, c.fallbackPath});
    EXPECT_EQ(face.path.empty() ? "" : fs::path(face.path).filename().string(), c.expected);
    EXPECT_EQ(face.index, 0);
  }
}

TEST_F(FontLookup, AnUnreadableConfigurationLeavesTheFallback) {
  const std::string fallback = UnifontFolder + "unifont_jp.otf";
  const FontFace face = findFontFace(FontSources{(root_ / "absent.conf").string(), fallback});
  EXPECT_EQ(face.path, fallback);
}

TEST_F(FontLookup, TheSystemsConfigurationFindsUnifontsJapaneseFace) {
  // scripts/setup-deps.sh installs fonts-unifont.
  const FontFace face = findFontFace(platform::internal::defaultFontSources());
  EXPECT_EQ(fs::path(face.path).filename(), "unifont_jp.otf");
}

}  // namespace
