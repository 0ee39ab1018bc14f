// What every fuzz target shares: the headless platform and a private working
// folder, set up once per process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Starts the headless platform and moves into a new empty folder, where the
// game's relative file names land: paths given to the fuzzer must be absolute.
void startOnce();
// Replaces the file with the bytes; false when it cannot be written.
bool writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
