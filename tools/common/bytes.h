// Little-endian byte building and whole-file writes for the tools' file formats.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

inline void putLe16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 255));
  out.push_back(static_cast<char>((value >> 8) & 255));
}

inline void putLe32(std::string& out, std::uint32_t value) {
  putLe16(out, value & 0xFFFF);
  putLe16(out, value >> 16);
}

// Writes the bytes as the whole file; false on failure.
bool writeFileBytes(const std::string& path, const std::string& bytes);

}  // namespace toolkit
