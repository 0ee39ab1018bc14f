/*
 * Writes a byte string as the whole binary file, truncating old content; the final stream state
 * reports any failure.
 */
#include "common/bytes.h"

#include <fstream>

namespace toolkit {

bool writeFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace toolkit
