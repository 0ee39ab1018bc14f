// The decoders behind loadPictureFile, one per format the game reads. Each
// works on the file's bytes in memory, checks the picture's declared size
// against the limits before it allocates the pixels, and reports failure
// instead of throwing or ending the process. Only picture_file.cpp calls them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::picture {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // 0xAARRGGBB, row by row
};

enum class Decoded {
  Ok,
  TooLarge,  // the header declares more pixels than the limits allow
  Damaged,   // not a picture the decoder can read to the end
  Unsupported,  // a kind of the format the game does not read (CMYK JPEG)
  NoMemory,
};

// True when a picture of this size may be decoded.
bool sizeAllowed(std::int64_t width, std::int64_t height);

// Makes room for the pixels; NoMemory when there is none.
Decoded allocate(Pixels& out, int width, int height);

Decoded decodeBmp(const std::uint8_t* data, std::size_t size, Pixels& out);
Decoded decodePng(const std::uint8_t* data, std::size_t size, Pixels& out);
Decoded decodeJpeg(const std::uint8_t* data, std::size_t size, Pixels& out);

}  // namespace platform::picture
