// Finding the face every text of the game is drawn in, through fontconfig:
// the Japanese face of GNU Unifont (Debian's fonts-unifont) first, then any
// fixed-width face that covers Japanese, then the file where Debian puts
// that face. Called by the text renderer before its first text.
#pragma once

#include <string>

namespace platform::internal {

struct FontSources {
  // A fontconfig configuration file read instead of the system's; empty:
  // the system's (which honours FONTCONFIG_FILE as usual).
  std::string fontconfigFile;
  // The file taken when fontconfig offers no fitting face; empty: none.
  std::string fallbackPath;
};

// The system's fontconfig and the unifont file's usual place.
FontSources defaultFontSources();

// A face: its file and its index in that file (a font collection holds
// several).
struct FontFace {
  std::string path;  // empty: none found
  int index = 0;
};

// The face to draw texts in. Reads the configuration and the font caches
// (tens of milliseconds), so the window starts it on a thread of its own;
// it shares nothing with other calls.
FontFace findFontFace(const FontSources& sources);

// Printed once on standard error when findFontFace finds nothing: the game
// runs on, with every text blank.
constexpr const char* FontMissingMessage =
    "zanvelt: no Japanese fixed-width font found, so texts stay blank; install the package fonts-unifont";

}  // namespace platform::internal
