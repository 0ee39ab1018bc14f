/*
 * Gives each fuzz target the same process-wide setup. It makes a fresh temporary folder, enters it
 * with a data subfolder inside, and starts the headless platform. At exit it shuts the platform
 * down and removes the folder. writeFile then places the fuzz bytes where the game's relative
 * paths look.
 */
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace fuzz {

void startOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  std::string folder = (std::filesystem::temp_directory_path() / "zanvelt-fuzz-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so folder holds the real name afterwards; without the
  // folder or the chdir the game's files would land elsewhere, so the run stops.
  if (::mkdtemp(folder.data()) == nullptr || ::chdir(folder.c_str()) != 0) std::abort();
  std::filesystem::create_directory("data");
  if (platform::initialise(platform::Backend::Headless) != 0) std::abort();
  // The folder goes with the process; a crash leaves it for the report.
  static const std::string made = folder;
  // std::atexit takes no capturing lambda, so the folder name is reached through the static above.
  std::atexit([] {
    platform::shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  });
}

bool writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  // fclose runs even after a short write, and a failed close also counts as failure.
  return std::fclose(file) == 0 && ok;
}

}  // namespace fuzz
