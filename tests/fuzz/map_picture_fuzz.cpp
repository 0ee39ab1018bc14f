// The map picture: loaded by the game's pixel-image and image loaders from
// "data/map.dat", its pixels read as the world decoder reads them.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::startOnce();
  if (!fuzz::writeFile("data/map.dat", data, size)) return 0;
  platform::deleteAllPixelImages();
  platform::deleteAllImages();
  const platform::PixelImageHandle map = platform::loadPixelImage("data/map.dat");
  const platform::ImageHandle image = platform::loadImage("data/map.dat");
  if ((map == -1) != (image == -1)) __builtin_trap();  // the two loaders agree
  if (map == -1) return 0;
  unsigned sum = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; x += 7) {
      int r = 0, g = 0, b = 0, a = 0;
      if (platform::readPixel(map, x, y, r, g, b, a) == 0) sum += static_cast<unsigned>(r + g + b + a);
    }
  }
  platform::drawImage(0, 0, image, true);
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
