// Reads BMP pictures: uncompressed 1, 4 and 8-bit palette pictures, 24-bit
// pictures and 32-bit ones (plain or with channel masks), bottom-up or
// top-down. The map tools read map pictures with it when the platform is
// not running.
#pragma once

#include <string>
#include <string_view>

#include "common/bmp.h"

namespace mapc {

// Largest picture side accepted, in pixels: far beyond any map picture, small
// enough that a hostile header cannot ask for gigabytes.
constexpr int MaxBmpSide = 16384;

// Decodes the bytes of a BMP file into picture (0x00RRGGBB, alpha dropped).
// false, with a one-line reason in error and picture untouched, for anything
// that is not a BMP this reader knows or is cut short.
bool decodeBmp(std::string_view bytes, toolkit::Picture& picture, std::string& error);

}  // namespace mapc
