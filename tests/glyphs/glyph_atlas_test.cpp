// The browser's text: drawn from the glyph atlas, every text the game draws
// is the very mask the desktop's font gives it; the atlas survives its trip
// through bytes; and no text of the game is left out of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "glyphs/glyphs.h"
#include "platform/canvas_hooks.h"
#include "platform/glyph_atlas.h"
#include "support/test_support.h"

namespace {

class GlyphAtlasTest : public test::HeadlessTest {
 protected:
  static const platform::GlyphAtlas& atlas() {
    static const platform::GlyphAtlas made = glyphs::makeGlyphAtlas();
    return made;
  }
};

// The fixed texts and the formatted ones as the game makes them.
std::vector<std::string> everyText() {
  std::vector<std::string> texts = glyphs::gameTexts();
  char text[64];
  for (int percent = 0; percent <= 100; ++percent) {
    std::snprintf(text, sizeof text, "%d%%", percent);
    texts.push_back(text);
  }
  for (int n = -9; n <= 99; ++n) texts.push_back(std::to_string(n));
  for (const char* time : {"00:00 :00", "01:23 :45", "99:59 :59", "12:34 :56", "07:08 :09"}) texts.push_back(time);
  for (char rank : std::string("SABCDE")) texts.push_back(std::string("Rank:") + rank);
  return texts;
}

TEST_F(GlyphAtlasTest, EveryTextOfTheGameDrawsAsTheFontDrawsIt) {
  ASSERT_FALSE(atlas().glyphs.empty()) << "is the font installed?";
  for (int size : glyphs::gameFontSizes()) {
    for (const std::string& text : everyText()) {
      SCOPED_TRACE(std::to_string(size) + " " + text);
      platform::canvas::TextMask font;
      platform::canvas::TextMask drawn;
      ASSERT_TRUE(platform::canvas::renderText(text.c_str(), size, font));
      ASSERT_TRUE(atlas().render(text.c_str(), size, drawn));
      EXPECT_EQ(drawn.width, font.width);
      EXPECT_EQ(drawn.height, font.height);
      EXPECT_TRUE(drawn.ink == font.ink);
    }
  }
}

TEST_F(GlyphAtlasTest, TheAtlasSurvivesItsBytesAndRefusesDamagedOnes) {
  const std::vector<std::uint8_t> bytes = platform::encodeGlyphAtlas(atlas());
  platform::GlyphAtlas back;
  ASSERT_TRUE(platform::decodeGlyphAtlas(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.lineHeights, atlas().lineHeights);
  ASSERT_EQ(back.glyphs.size(), atlas().glyphs.size());
  for (const auto& [key, glyph] : atlas().glyphs) {
    const platform::Glyph& other = back.glyphs.at(key);
    EXPECT_EQ(other.advance, glyph.advance);
    EXPECT_EQ(other.mask.width, glyph.mask.width);
    EXPECT_TRUE(other.mask.ink == glyph.mask.ink);
  }
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> wrongMagic = bytes;
  wrongMagic[0] = 'X';
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back(0);
  const Case cases[] = {
      {"empty", {}},
      {"cut in a glyph", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size()) - 3)},
      {"cut after the sizes", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8)},
      {"not an atlas", wrongMagic},
      {"bytes after the end", longer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::GlyphAtlas decoded;
    EXPECT_FALSE(platform::decodeGlyphAtlas(c.bytes.data(), c.bytes.size(), decoded));
    EXPECT_TRUE(decoded.glyphs.empty());
  }
}

TEST_F(GlyphAtlasTest, TextsThatCannotBeDrawnGiveNothing) {
  platform::canvas::TextMask out;
  for (const char* text : {"", "\xE3\x81", "\xFF"}) EXPECT_FALSE(atlas().render(text, 16, out)) << text;
  EXPECT_FALSE(atlas().render(nullptr, 16, out));
  EXPECT_FALSE(atlas().render("A", 17, out));  // a size the game never uses
  EXPECT_TRUE(out.ink.empty());
}

// The string literals of a line of code, as written (escapes kept).
std::vector<std::string> literalsOf(const std::string& code) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '\'' && i + 2 < code.size()) {
      i += code[i + 1] == '\\' ? 3 : 2;  // a character literal such as '"'
      continue;
    }
    if (code[i] != '"') continue;
    std::string text;
    for (++i; i < code.size() && code[i] != '"'; ++i) {
      if (code[i] == '\\' && i + 1 < code.size()) text += code[i++];
      text += code[i];
    }
    out.push_back(text);
  }
  return out;
}

// A text of the game that is not in the list would be missing in the
// browser: every string with characters beyond ASCII in the code of the
// scenes (the shell draws nothing; its texts go to the window's title and
// the console) must be one of the texts. Comments are not code.
TEST_F(GlyphAtlasTest, EveryJapaneseTextInTheScenesIsInTheAtlas) {
  const std::set<std::string> known(glyphs::gameTexts().begin(), glyphs::gameTexts().end());
  int found = 0;
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"scenes", "play", "world", "effects"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZANVELT_SOURCE_DIR) + "/src/" + folder))
      if (entry.path().extension() == ".cpp") files.push_back(entry.path());
  }
  for (const std::filesystem::path& file : files) {
    const std::string path = file.string();
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t comment = line.find("//");
      const std::string code = line.substr(0, comment);
      for (const std::string& text : literalsOf(code)) {
        bool wide = false;
        for (char c : text) wide = wide || static_cast<unsigned char>(c) >= 0x80;
        if (!wide) continue;
        ++found;
        EXPECT_TRUE(known.count(text)) << path << ": " << text;
      }
    }
  }
  EXPECT_GE(found, static_cast<int>(known.size()) - 4);  // the English ones are ASCII
}

}  // namespace
