// The image handle table: pictures loaded from files and off-screen images,
// all kept as canvas surfaces.
#include <climits>
#include <new>
#include <unordered_map>
#include <utility>

#include "platform/backend.h"
#include "platform/canvas_hooks.h"
#include "platform/driver.h"
#include "platform/platform.h"

namespace platform {

namespace {

// Off-screen images larger than this are refused.
constexpr int MaxImageSide = 16384;  // pixels

// Handles are never reused, so a handle kept after its image was deleted
// stays bad instead of reaching a later image.
struct ImageTable {
  std::unordered_map<ImageHandle, canvas::Surface> images;
  ImageHandle next = 0;
};

ImageTable table;

ImageHandle store(canvas::Surface&& surface) {
  if (table.next == INT_MAX) return -1;
  const ImageHandle handle = table.next++;
  table.images.emplace(handle, std::move(surface));
  return handle;
}

canvas::Surface* find(ImageHandle image) {
  const auto found = table.images.find(image);
  return found == table.images.end() ? nullptr : &found->second;
}

}  // namespace

namespace canvas {
const Surface* findImage(ImageHandle image) { return find(image); }
}  // namespace canvas

void deleteAllImages() {
  table.images.clear();
  canvas::forgetTurnedPictures(-1);
}

namespace {

ImageHandle loadImageFile(const char* path) {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
  if (!canvas::loadPictureFile(path, width, height, argb)) return -1;
  canvas::Surface surface(width, height);
  // Images are drawn without alpha: a picture that has alpha is laid over
  // black, so its see-through parts become the black that transparent
  // drawing skips.
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const std::uint32_t p = argb[i];
    const std::uint32_t a = p >> 24;
    if (a == 255) {
      surface.pixels[i] = p & 0x00FFFFFFu;
      continue;
    }
    const std::uint32_t r = ((p >> 16) & 255u) * a / 255u;
    const std::uint32_t g = ((p >> 8) & 255u) * a / 255u;
    const std::uint32_t b = (p & 255u) * a / 255u;
    surface.pixels[i] = (r << 16) | (g << 8) | b;
  }
  return store(std::move(surface));
}

}  // namespace

ImageHandle loadImage(const char* path) {
  // No memory for a picture leaves it out, like a missing file.
  try {
    return loadImageFile(path);
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

ImageHandle makeScreenImage(int width, int height) {
  if (width <= 0 || height <= 0 || width > MaxImageSide || height > MaxImageSide) return -1;
  try {
    return store(canvas::Surface(width, height));
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int captureDrawScreen(int x1, int y1, int x2, int y2, ImageHandle image) {
  canvas::Surface* target = find(image);
  if (target == nullptr) return -1;
  canvas::copyRect(canvas::screen(), x1, y1, x2, y2, *target);
  canvas::forgetTurnedPictures(image);
  return 0;
}

void deleteImage(ImageHandle image) {
  table.images.erase(image);
  canvas::forgetTurnedPictures(image);
}

bool imageSize(ImageHandle image, int& width, int& height) {
  const canvas::Surface* surface = find(image);
  if (surface == nullptr) return false;
  width = surface->width;
  height = surface->height;
  return true;
}

namespace driver {

bool saveScreenPng(const char* path) {
  canvas::Surface& screen = canvas::screen();
  return savePixelsPng(path, screen.pixels.data(), screen.width, screen.height);
}

bool savePixelsPng(const char* path, const std::uint32_t* pixels, int width, int height) {
  if (path == nullptr || pixels == nullptr || width <= 0 || height <= 0) return false;
  return internal::writePng(path, pixels, width, height);
}

}  // namespace driver

}  // namespace platform
