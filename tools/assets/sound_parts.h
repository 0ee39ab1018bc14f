// Pieces of the sound set made in their own files.
#pragma once

#include "assets/assetgen.h"

namespace assetgen {

// The background music: a whole number of bars that loops without a seam.
Sound makeMusic();

}  // namespace assetgen
