// Shared by every test binary: a headless platform, a fresh working folder
// for each test, and the paths of fixtures and of the generated game data.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test {

// Base for tests that use the platform. The headless platform is started once
// per process; before each test the shared state (images, sounds, pixel
// images, draw state, keys, pad, display mode, recorded sounds, random seed
// 1, module-wide settings, the game's folders) is reset and the test runs in
// a new empty working folder, removed afterwards.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The test's working folder (the current one during the test).
  const std::string& workDir() const { return workDir_; }

 private:
  std::string previousDir_;
  std::string workDir_;
};

// Absolute path of a file under tests/fixtures/.
std::string fixture(const std::string& name);
// The data folder the build generates (pictures, sounds, map).
std::string generatedDataDir();
// Makes data/ in the current working folder point at the generated data.
void linkGeneratedData();
// Writes bytes to a file; false on failure.
bool writeFile(const std::string& path, const std::string& bytes);
// A whole file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace test
