// BMP pictures through SDL's reader.
#include <SDL.h>

#include <cstring>

#include "platform/picture_decoders.h"

namespace platform::picture {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The size a BMP declares, read before SDL's reader allocates anything.
// Heights are negative for pictures stored top row first.
bool bmpDeclaredSize(const std::uint8_t* data, std::size_t size, std::int64_t& width, std::int64_t& height) {
  // The BMP file header is 14 bytes; the info header follows it.
  constexpr std::size_t InfoAt = 14;  // after the file header
  // The info header's size, width and height fields (4 bytes each) must all be present before any
  // is read.
  if (size < InfoAt + 12) return false;
  const std::uint32_t infoSize = le32(data + InfoAt);
  // The OS/2 header holds 16-bit width and height at offsets 4 and 6.
  if (infoSize == 12) {  // the oldest (OS/2) header: 16-bit sizes
    width = le16(data + InfoAt + 4);
    height = le16(data + InfoAt + 6);
    return true;
  }
  if (infoSize < 16) return false;
  // Read as signed 32-bit, so a top-down picture's stored height 0xFFFFFE20 gives -480, then 480.
  width = static_cast<std::int32_t>(le32(data + InfoAt + 4));
  height = static_cast<std::int32_t>(le32(data + InfoAt + 8));
  if (height < 0) height = -height;
  return true;
}

}  // namespace

Decoded decodeBmp(const std::uint8_t* data, std::size_t size, Pixels& out) {
  std::int64_t width = 0;
  std::int64_t height = 0;
  if (!bmpDeclaredSize(data, size, width, height)) return Decoded::Damaged;
  // Refused here, before SDL's reader allocates a surface of that size.
  if (!sizeAllowed(width, height)) return Decoded::TooLarge;

  SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (source == nullptr) return Decoded::NoMemory;
  // The 1 makes SDL close the memory source itself, whether the read succeeds or not.
  SDL_Surface* loaded = SDL_LoadBMP_RW(source, 1);
  if (loaded == nullptr) return Decoded::Damaged;
  // Converted so every pixel is 4 bytes in the layout out.argb holds.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (converted == nullptr) return Decoded::NoMemory;
  Decoded result = allocate(out, converted->w, converted->h);
  // Rows are copied one at a time because the surface's pitch can exceed width times 4; a surface
  // that will not lock counts as NoMemory.
  if (result == Decoded::Ok && SDL_LockSurface(converted) == 0) {
    const auto* bytes = static_cast<const std::uint8_t*>(converted->pixels);
    for (int y = 0; y < out.height; ++y) {
      std::memcpy(out.argb.data() + static_cast<std::size_t>(y) * out.width,
                  bytes + static_cast<std::size_t>(y) * converted->pitch, static_cast<std::size_t>(out.width) * 4);
    }
    SDL_UnlockSurface(converted);
  } else if (result == Decoded::Ok) {
    result = Decoded::NoMemory;
  }
  SDL_FreeSurface(converted);
  return result;
}

}  // namespace platform::picture
