// The title logo: "ザンベルト -Zanvelt-" in our own stroke lettering.
#pragma once

#include "common/bmp.h"

namespace assetgen {

// At most 448 x 177 px: drawn at (192, 64) it stays right of the menu's
// lines and above the menu at y 256.
toolkit::Picture titlePicture();

}  // namespace assetgen
