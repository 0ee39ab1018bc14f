// Pictures as the general picture library reads them: how the desktop read
// every picture before the game had decoders of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// 0xAARRGGBB pixels of the file, row by row; empty when the library refuses it.
std::vector<std::uint32_t> referencePixels(const std::string& path, int& width, int& height);

}  // namespace test
