// JPEG through libjpeg-turbo, with its limits set: the picture's size, the
// memory the decoder may take and the number of progressive scans. A stream
// that ends early is finished with grey, as the library does; it cannot make
// the read go on. Grey and colour JPEGs come out as 32-bit colour, opaque.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <csetjmp>

#include "platform/load_limits.h"
#include "platform/picture_decoders.h"

namespace platform::picture {

namespace {

struct QuietErrors {
  jpeg_error_mgr base;  // first, so the library's pointer is ours too
  std::jmp_buf leave;
};

void leaveOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<QuietErrors*>(info->err)->leave, 1); }
// No message: a damaged map is reported once, by the caller.
void noMessage(j_common_ptr) {}

void limitScans(j_common_ptr info) {
  if (!info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > limits::MaxJpegScans) leaveOnError(info);
}

// libjpeg leaves by longjmp on any error, so the steps that call it hold no
// object with a destructor.
bool readHeader(jpeg_decompress_struct& info, QuietErrors& errors, const std::uint8_t* data, std::size_t size) {
  if (setjmp(errors.leave)) return false;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  return true;
}

bool readImage(jpeg_decompress_struct& info, QuietErrors& errors, std::uint32_t* pixels) {
  if (setjmp(errors.leave)) return false;
  // One 0xAARRGGBB word per pixel, in memory order.
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  info.out_color_space = JCS_EXT_ARGB;
#else
  info.out_color_space = JCS_EXT_BGRA;
#endif
  jpeg_start_decompress(&info);
  if (info.output_width != info.image_width || info.output_height != info.image_height ||
      info.output_components != 4) {
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + static_cast<std::size_t>(info.output_scanline) * info.output_width);
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
  }
  return true;
}

}  // namespace

Decoded decodeJpeg(const std::uint8_t* data, std::size_t size, Pixels& out) {
  jpeg_decompress_struct info{};
  QuietErrors errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = leaveOnError;
  errors.base.output_message = noMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = limitScans;

  Decoded result = Decoded::Damaged;
  if (setjmp(errors.leave)) {
    // jpeg_create_decompress itself failed: nothing to release.
    return Decoded::NoMemory;
  }
  jpeg_create_decompress(&info);
  info.progress = &progress;
  info.mem->max_memory_to_use = limits::MaxDecoderWorkBytes;

  if (readHeader(info, errors, data, size)) {
    const bool colours = (info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1) ||
                         ((info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB) &&
                          info.num_components == 3);
    if (!colours) {
      result = Decoded::Unsupported;
    } else {
      result = allocate(out, static_cast<int>(info.image_width), static_cast<int>(info.image_height));
      if (result == Decoded::Ok && !readImage(info, errors, out.argb.data())) result = Decoded::Damaged;
    }
  }
  jpeg_destroy_decompress(&info);
  if (result != Decoded::Ok) out = Pixels();
  return result;
}

}  // namespace platform::picture
