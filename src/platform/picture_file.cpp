// Reading picture files: the file gate, the format gate and the decoders.
//
// Only BMP, PNG and JPEG are read, recognised by their first bytes whatever
// the file's name. Any other format is refused before a decoder sees it: the
// general picture library knows many more, and not all of them meet a
// damaged file calmly.
#include <cstring>
#include <new>
#include <utility>

#include "platform/canvas_hooks.h"
#include "platform/file_gate.h"
#include "platform/load_limits.h"
#include "platform/picture_decoders.h"

namespace platform {

namespace picture {

bool sizeAllowed(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= limits::MaxPictureSide && height <= limits::MaxPictureSide &&
         width * height <= limits::MaxPicturePixels;
}

Decoded allocate(Pixels& out, int width, int height) {
  if (!sizeAllowed(width, height)) return Decoded::TooLarge;
  try {
    out.argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return Decoded::NoMemory;
  }
  out.width = width;
  out.height = height;
  return Decoded::Ok;
}

}  // namespace picture

namespace canvas {

namespace {

enum class Format { Bmp, Png, Jpeg, Other };

Format formatOf(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return Format::Bmp;
  if (size >= 8 && std::memcmp(data, PngSignature, 8) == 0) return Format::Png;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
  return Format::Other;
}

const char* describe(picture::Decoded result) {
  switch (result) {
    case picture::Decoded::Ok: return "read";
    case picture::Decoded::TooLarge: return "the picture is too large";
    case picture::Decoded::Damaged: return "a damaged picture";
    case picture::Decoded::Unsupported: return "a kind of picture the game does not read";
    case picture::Decoded::NoMemory: return "not enough memory for the picture";
  }
  return "cannot be read";
}

}  // namespace

bool loadPictureFile(const char* path, int& width, int& height, std::vector<std::uint32_t>& argb) {
  std::vector<std::uint8_t> bytes;
  const FileStatus status = readWholeFile(path, limits::MaxPictureFileBytes, bytes);
  if (status == FileStatus::Missing) return false;
  if (status != FileStatus::Read) {
    reportUnreadableFile(path, describeFileStatus(status));
    return false;
  }

  picture::Pixels pixels;
  picture::Decoded result = picture::Decoded::Damaged;
  switch (formatOf(bytes.data(), bytes.size())) {
    case Format::Bmp: result = picture::decodeBmp(bytes.data(), bytes.size(), pixels); break;
    case Format::Png: result = picture::decodePng(bytes.data(), bytes.size(), pixels); break;
    case Format::Jpeg: result = picture::decodeJpeg(bytes.data(), bytes.size(), pixels); break;
    case Format::Other:
      reportUnreadableFile(path, "not a BMP, PNG or JPEG picture");
      return false;
  }
  if (result != picture::Decoded::Ok) {
    reportUnreadableFile(path, describe(result));
    return false;
  }
  width = pixels.width;
  height = pixels.height;
  argb = std::move(pixels.argb);
  return true;
}

}  // namespace canvas

}  // namespace platform
