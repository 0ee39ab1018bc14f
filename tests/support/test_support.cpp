/*
 * Defines the helpers the support header declares. HeadlessTest::SetUp starts the headless
 * platform once per process, resets the platform and the game's shared state, then moves into a
 * new temporary folder. TearDown moves back out and deletes that folder. The other functions build
 * paths from build-time directories and read or write whole files.
 */
#include "support/test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/bytes.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "shell/game_folders.h"
#include "shell/option_data.h"
#include "shell/player_files.h"

namespace test {

namespace {

bool platformStarted = false;

// The platform is started once, so it is shut down only at process exit through atexit, not after
// each test.
void startPlatformOnce() {
  if (platformStarted) return;
  // On failure ASSERT returns from this function early, so platformStarted stays false and the
  // next test tries again.
  ASSERT_EQ(platform::initialise(platform::Backend::Headless), 0);
  platformStarted = true;
  std::atexit([] { platform::shutdown(); });
}

}  // namespace

void HeadlessTest::SetUp() {
  startPlatformOnce();
  platform::deleteAllImages();
  platform::deleteAllSounds();
  platform::deleteAllPixelImages();
  platform::setDrawBrightness(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::None, 255);
  platform::setFontSize(16);
  platform::setFontType(0);
  platform::setSoundLoadMode(platform::SoundLoadMode::Memory);
  platform::clearScreen();
  platform::driver::releaseAllKeys();
  platform::setWindowedMode(true);  // F11 in an earlier test switched it
  platform::driver::setPad(0);
  platform::driver::clearSoundEvents();
  platform::driver::seedRandom(1);
  platform::driver::forgetReportedFiles();
  // The game-side settings, folders and reported write failures are reset too, because tests
  // change them through applyOptions, setGameFolders and failed writes.
  resetModuleSettings();
  setGameFolders(GameFolders{});
  forgetReportedWriteFailures();

  previousDir_ = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "zanvelt-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  workDir_ = pattern;
  std::filesystem::current_path(workDir_);
}

void HeadlessTest::TearDown() {
  // If SetUp stopped before the folder was made, there is nothing to leave or remove.
  if (workDir_.empty()) return;
  std::filesystem::current_path(previousDir_);
  std::error_code ignored;
  // This overload reports errors through the code instead of throwing, so a failed removal cannot
  // throw out of TearDown.
  std::filesystem::remove_all(workDir_, ignored);
}

std::string fixture(const std::string& name) { return std::string(ZANVELT_FIXTURE_DIR) + "/" + name; }

std::string generatedDataDir() { return std::string(ZANVELT_BUILD_DIR) + "/data"; }

void linkGeneratedData() {
  // create_directory_symlink throws if data already exists in the current folder.
  std::filesystem::create_directory_symlink(generatedDataDir(), "data");
}

bool writeFile(const std::string& path, const std::string& bytes) { return toolkit::writeFileBytes(path, bytes); }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty string, the same as an empty file.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace test
