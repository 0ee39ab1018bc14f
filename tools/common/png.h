// Writes pictures as PNG files (8-bit RGBA), the form desktop icons take.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/bmp.h"

namespace toolkit {

// The bytes of a PNG file of the picture. alpha: one byte per pixel, row by
// row (0 clear, 255 opaque); empty for an opaque picture. Deterministic: the
// same picture always gives the same bytes.
std::string encodePng(const Picture& picture, const std::vector<std::uint8_t>& alpha = {});

}  // namespace toolkit
