// zanvelt-glyphs OUT.cpp: renders the glyphs the game draws through the
// desktop's text and writes them as a C++ source for the browser build.
#include <cstdio>
#include <fstream>

#include "glyphs/glyphs.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: zanvelt-glyphs OUT.cpp\n", stderr);
    return 2;
  }
  if (platform::initialise(platform::Backend::Headless) != 0) {
    std::fprintf(stderr, "zanvelt-glyphs: the platform cannot start: %s\n", platform::initialiseFailure());
    return 1;
  }
  const platform::GlyphAtlas atlas = glyphs::makeGlyphAtlas();
  platform::shutdown();
  if (atlas.glyphs.empty()) {
    std::fputs("zanvelt-glyphs: the game's face cannot be opened\n", stderr);
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << glyphs::atlasSource(platform::encodeGlyphAtlas(atlas));
  out.close();
  if (!out) {
    std::fprintf(stderr, "zanvelt-glyphs: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
