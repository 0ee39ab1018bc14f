/*
 * Builds the glyph atlas from printable ASCII and every character of the game's fixed texts, at
 * each game font size, through platform::canvas text rendering. It also formats encoded atlas
 * bytes as a C++ source. A character's advance is measured by rendering it followed by 'x' and
 * subtracting the width of 'x' alone.
 */
#include "glyphs/glyphs.h"

#include <cstdio>
#include <set>

#include "platform/canvas_hooks.h"

namespace glyphs {

const std::vector<std::string>& gameTexts() {
  static const std::vector<std::string> texts = {
      // Title and options.
      "PRESS Z KEY", "はじめから", "つづきから", "オプション", "おわる", "BGM音量", "SE音量", "初期設定に戻す", "戻る",
      // Pause menu.
      "続ける", "セーブした所からやりなおす", "タイトルに戻る",
      // Message line.
      "方向キーとＺキーを押せばジャンプできそうだ。", "セーブできたようだ。",
      "これがあれば方向キーとＸキーでダッシュができるはずだ。", "ダッシュ回数が増えた。",
      "これはマップのようだ。ポーズメニュー(Escキー)で確認できるはずだ。",
      "ポーズメニュー(Escキー)で現在位置がわかるようになった。", "体が軽くなった気がする。",
      "今ならダッシュした後にジャンプだってできそうだ。",
      // Clear screen.
      "Congratulation!", "Clear Time",
  };
  return texts;
}

const std::vector<int>& gameFontSizes() {
  static const std::vector<int> sizes = {16, 18, 48};
  return sizes;
}

namespace {

// Encodes one code point as UTF-8 for renderText; for example, 0x3042 is below 0x10000 and takes
// the three-byte branch, giving E3 81 82.
std::string utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace

platform::GlyphAtlas makeGlyphAtlas() {
  std::set<char32_t> characters;
  // The set keeps each character once, in code point order, whichever texts it came from.
  for (char32_t cp = 0x20; cp < 0x7F; ++cp) characters.insert(cp);
  for (const std::string& text : gameTexts()) {
    std::vector<char32_t> cps;
    if (platform::decodeUtf8(text.c_str(), cps)) characters.insert(cps.begin(), cps.end());
  }
  platform::GlyphAtlas atlas;
  for (int size : gameFontSizes()) {
    // The pen's step of a character: how much wider it makes a text.
    platform::canvas::TextMask reference;
    // If even the reference 'x' cannot be drawn, the whole atlas is dropped and an empty one
    // returned, which main reports as an unopenable face.
    if (!platform::canvas::renderText("x", size, reference)) return {};
    atlas.lineHeights[size] = reference.height;
    for (char32_t cp : characters) {
      const std::string one = utf8Of(cp);
      platform::Glyph glyph;
      platform::canvas::TextMask followed;
      // A character that cannot be drawn at this size is skipped, so it is absent from the atlas
      // without failing the rest.
      if (!platform::canvas::renderText(one.c_str(), size, glyph.mask) ||
          !platform::canvas::renderText((one + "x").c_str(), size, followed))
        continue;
      glyph.advance = followed.width - reference.width;
      atlas.glyphs[{size, cp}] = std::move(glyph);
    }
  }
  return atlas;
}

std::string atlasSource(const std::vector<std::uint8_t>& bytes) {
  std::string out =
      "// Made by zanvelt-glyphs from the desktop's text: the glyphs the browser draws.\n"
      "extern const unsigned char zanveltGlyphAtlas[];\n"
      "extern const unsigned long zanveltGlyphAtlasSize;\n"
      "const unsigned char zanveltGlyphAtlas[] = {";
  char number[8];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Starts a new indented line every 24 bytes; each byte is written as " N," in decimal, and C++
    // accepts the final trailing comma.
    if (i % 24 == 0) out += "\n ";
    std::snprintf(number, sizeof number, " %u,", static_cast<unsigned>(bytes[i]));
    out += number;
  }
  out += "\n};\nconst unsigned long zanveltGlyphAtlasSize = " + std::to_string(bytes.size()) + ";\n";
  return out;
}

}  // namespace glyphs
