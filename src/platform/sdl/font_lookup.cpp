#include "platform/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <memory>

namespace platform::internal {

namespace {

// The family name of the Japanese face of GNU Unifont: its kana and kanji
// are drawn as Japanese readers expect, where the plain face uses Chinese forms.
constexpr const char* UnifontJapaneseFamily = "Unifont-JP";
constexpr const char* UnifontJapaneseFile = "/usr/share/fonts/opentype/unifont/unifont_jp.otf";

struct ConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;
using ObjectSet = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;

// A configuration of its own, never fontconfig's shared current one, so a
// look-up on a thread touches nothing another part of the process uses.
Config loadConfig(const FontSources& sources) {
  if (sources.fontconfigFile.empty()) return Config(FcInitLoadConfigAndFonts());
  Config config(FcConfigCreate());
  if (!config) return nullptr;
  const auto* file = reinterpret_cast<const FcChar8*>(sources.fontconfigFile.c_str());
  if (!FcConfigParseAndLoad(config.get(), file, FcTrue) || !FcConfigBuildFonts(config.get())) return nullptr;
  return config;
}

bool isFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A face the text renderer can draw at every size the game asks for: an
// outline face in a file that is still there (a font cache can outlive it).
bool usable(FcPattern* font, FontFace& face) {
  FcBool scalable = FcFalse;
  FcChar8* file = nullptr;
  if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) return false;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return false;
  if (!isFile(reinterpret_cast<const char*>(file))) return false;
  int index = 0;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  face.path = reinterpret_cast<const char*>(file);
  face.index = index;
  return true;
}

bool coversJapanese(FcPattern* font) {
  FcLangSet* langs = nullptr;
  return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
         FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

// Fixed width as CJK faces are: Latin glyphs of one width, kana and kanji of
// twice that (dual), or every glyph of one width.
bool fixedWidth(FcPattern* font) {
  int spacing = FC_PROPORTIONAL;
  return FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_DUAL;
}

FontFace unifontJapanese(FcConfig* config) {
  Pattern wanted(FcPatternCreate());
  ObjectSet fields(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_SCALABLE, nullptr));
  if (!wanted || !fields) return {};
  FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(UnifontJapaneseFamily));
  FontSet found(FcFontList(config, wanted.get(), fields.get()));
  FontFace face;
  for (int k = 0; found && k < found->nfont; ++k) {
    if (usable(found->fonts[k], face)) return face;
  }
  return {};
}

// The fixed-width Japanese face the configuration likes best: the fonts in
// its order of preference for a monospace Japanese face, the first that fits.
FontFace anyJapaneseFixedWidth(FcConfig* config) {
  Pattern wanted(FcPatternCreate());
  if (!wanted) return {};
  FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
  FcPatternAddString(wanted.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(wanted.get(), FC_SPACING, FC_MONO);
  FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  FontSet sorted(FcFontSort(config, wanted.get(), FcFalse, nullptr, &result));
  FontFace face;
  for (int k = 0; sorted && k < sorted->nfont; ++k) {
    FcPattern* font = sorted->fonts[k];
    if (coversJapanese(font) && fixedWidth(font) && usable(font, face)) return face;
  }
  return {};
}

}  // namespace

FontSources defaultFontSources() { return FontSources{"", UnifontJapaneseFile}; }

FontFace findFontFace(const FontSources& sources) {
  if (Config config = loadConfig(sources)) {
    FontFace face = unifontJapanese(config.get());
    if (face.path.empty()) face = anyJapaneseFixedWidth(config.get());
    if (!face.path.empty()) return face;
  }
  // Without fontconfig (or with nothing it knows), the usual place of the face.
  if (isFile(sources.fallbackPath)) return FontFace{sources.fallbackPath, 0};
  return {};
}

}  // namespace platform::internal
