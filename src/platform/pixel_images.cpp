// Pictures kept in memory for reading their pixels (the map picture).
#include <climits>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/canvas_hooks.h"
#include "platform/platform.h"

namespace platform {

namespace {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // 0xAARRGGBB, row by row
};

// Handles are never reused (see images.cpp).
struct PixelImageTable {
  std::unordered_map<PixelImageHandle, PixelImage> images;
  PixelImageHandle next = 0;
};

PixelImageTable table;

}  // namespace

void deleteAllPixelImages() { table.images.clear(); }

PixelImageHandle loadPixelImage(const char* path) {
  // No memory for a picture leaves it out, like a missing file.
  try {
    PixelImage picture;
    if (!canvas::loadPictureFile(path, picture.width, picture.height, picture.argb)) return -1;
    if (table.next == INT_MAX) return -1;
    const PixelImageHandle handle = table.next++;
    table.images.emplace(handle, std::move(picture));
    return handle;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int readPixel(PixelImageHandle image, int x, int y, int& r, int& g, int& b, int& a) {
  const auto found = table.images.find(image);
  if (found == table.images.end()) return -1;
  const PixelImage& picture = found->second;
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return -1;
  const std::uint32_t p = picture.argb[static_cast<std::size_t>(y) * picture.width + x];
  r = static_cast<int>((p >> 16) & 255u);
  g = static_cast<int>((p >> 8) & 255u);
  b = static_cast<int>(p & 255u);
  a = static_cast<int>(p >> 24);
  return 0;
}

const std::uint32_t* pixelImagePixels(PixelImageHandle image, int& width, int& height) {
  const auto found = table.images.find(image);
  if (found == table.images.end()) return nullptr;
  width = found->second.width;
  height = found->second.height;
  return found->second.argb.data();
}

}  // namespace platform
