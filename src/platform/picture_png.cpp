// PNG through libpng, with its limits set: the picture's size, the memory of
// each ancillary chunk and their number. A stream that ends early is an
// error, not an endless read. The pixels come out as SDL_image gave them
// before: no gamma change, 16-bit samples cut to their high byte, palettes,
// grey and transparency expanded to 32-bit colour with alpha.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/load_limits.h"
#include "platform/picture_decoders.h"

namespace platform::picture {

namespace {

struct PngSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->size - source->at) png_error(png, "unexpected end of file");
  std::memcpy(out, source->data + source->at, count);
  source->at += count;
}

// No message: a damaged map is reported once, by the caller.
void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

// libpng leaves by longjmp on any error, so the steps that call it hold no
// object with a destructor.
bool readHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  width = png_get_image_width(png, info);
  height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  png_set_strip_16(png);
  png_set_packing(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
  }
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  // Bytes B, G, R, A: one 0xAARRGGBB word in memory on a little-endian machine.
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<png_size_t>(width) * 4;
}

bool readRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

}  // namespace

Decoded decodePng(const std::uint8_t* data, std::size_t size, Pixels& out) {
  // The size stands in the first chunk; a picture too large is named as such.
  constexpr std::size_t SizeAt = 16;
  if (size >= SizeAt + 8 && std::memcmp(data + SizeAt - 4, "IHDR", 4) == 0) {
    const auto be32 = [](const std::uint8_t* p) {
      return (std::int64_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    };
    const std::int64_t width = be32(data + SizeAt);
    const std::int64_t height = be32(data + SizeAt + 4);
    if (width > 0 && height > 0 && !sizeAllowed(width, height)) return Decoded::TooLarge;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  if (png == nullptr) return Decoded::NoMemory;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Decoded::NoMemory;
  }
  png_set_user_limits(png, static_cast<png_uint_32>(limits::MaxPictureSide),
                      static_cast<png_uint_32>(limits::MaxPictureSide));
  png_set_chunk_cache_max(png, limits::MaxPngAncillaryChunks);
  png_set_chunk_malloc_max(png, limits::MaxPngChunkBytes);
  PngSource source{data, size, 0};
  png_set_read_fn(png, &source, readFromMemory);

  png_uint_32 width = 0;
  png_uint_32 height = 0;
  Decoded result = Decoded::Damaged;
  if (readHeader(png, info, width, height)) result = allocate(out, static_cast<int>(width), static_cast<int>(height));
  if (result == Decoded::Ok) {
    std::vector<png_bytep> rows;
    try {
      rows.resize(height);
    } catch (const std::bad_alloc&) {
      result = Decoded::NoMemory;
    }
    if (result == Decoded::Ok) {
      for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(out.argb.data() + y * width);
      if (!readRows(png, rows.data())) result = Decoded::Damaged;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  for (std::uint32_t& p : out.argb) p = __builtin_bswap32(p);
#endif
  if (result != Decoded::Ok) out = Pixels();
  return result;
}

}  // namespace platform::picture
