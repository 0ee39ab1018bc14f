// The browser reads BMP pictures only: there is no PNG or JPEG library in
// the page, so those are refused like any other kind the game does not read.
#include "platform/picture_decoders.h"

namespace platform::picture {

Decoded decodePng(const std::uint8_t*, std::size_t, Pixels& out) {
  out = Pixels();
  return Decoded::Unsupported;
}

Decoded decodeJpeg(const std::uint8_t*, std::size_t, Pixels& out) {
  out = Pixels();
  return Decoded::Unsupported;
}

}  // namespace platform::picture
