// The generated pictures and sounds: the same bytes every run, and each
// file fit for the way the game uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "assets/assetgen.h"
#include "wav_reader.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

const std::set<std::string> ExpectedFiles = {
    "shock.bmp",      "block_oneway.bmp",   "block_dash.bmp", "block_save.bmp", "item_gps.bmp",
    "item_map.bmp",   "item_dashup.bmp",    "item_dashdown.bmp", "item_afterjump.bmp",
    "item_gravitydown.bmp", "title.bmp",    "icon.bmp",       "se_shock.wav",   "se_break.wav",
    "se_itemget.wav", "se_select.wav",      "bgm.wav"};

// A fresh folder under the system's temporary folder, removed with the object.
struct TempFolder {
  std::string path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "zanvelt-assetgen-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

std::map<std::string, std::string> filesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = test::readFile(entry.path().string());
  }
  return files;
}

std::string dataFile(const std::string& name) { return test::generatedDataDir() + "/" + name; }

TEST(AssetGenerator, WritesTheSameBytesOnEveryRun) {
  // Two runs here, into two folders, and the run the build made into its
  // data folder: every file the same, byte for byte.
  TempFolder first, second;
  ASSERT_TRUE(assetgen::writeAll(first.path));
  ASSERT_TRUE(assetgen::writeAll(second.path));
  const auto files = filesIn(first.path);
  const auto again = filesIn(second.path);

  std::set<std::string> names;
  for (const auto& [name, bytes] : files) names.insert(name);
  EXPECT_EQ(names, ExpectedFiles);
  for (const auto& [name, bytes] : files) {
    ASSERT_TRUE(again.count(name)) << name;
    EXPECT_TRUE(again.at(name) == bytes) << name << " differs between two runs";
    // The map picture beside them in the build's folder is not ours.
    EXPECT_TRUE(test::readFile(dataFile(name)) == bytes) << name << " differs from the build's copy";
  }
}

TEST(AssetGenerator, FailsOnAFolderItCannotWriteInto) {
  TempFolder folder;
  // A folder where a picture should go blocks that file.
  fs::create_directory(folder.path + "/shock.bmp");
  for (const std::string& target : {folder.path, folder.path + "/missing"}) {
    EXPECT_FALSE(assetgen::writeAll(target)) << target;
  }
}

// --- Pictures -------------------------------------------------------------

const toolkit::Picture& picture(const std::string& file) {
  static const std::vector<assetgen::PictureAsset> pictures = assetgen::makePictures();
  for (const auto& asset : pictures) {
    if (asset.file == file) return asset.picture;
  }
  static const toolkit::Picture none;
  ADD_FAILURE() << "no picture " << file;
  return none;
}

int red(std::uint32_t p) { return static_cast<int>((p >> 16) & 255); }
int green(std::uint32_t p) { return static_cast<int>((p >> 8) & 255); }
int blue(std::uint32_t p) { return static_cast<int>(p & 255); }

TEST(AssetPictures, AreBlackOrLightNeutralSoTintsNeverLoseThemOrFringeThem) {
  // The room tint multiplies every channel: a coloured line could vanish
  // under a tint of the opposite colour, and a dark pixel next to black
  // shows as a fringe.
  for (const auto& asset : assetgen::makePictures()) {
    int lit = 0;
    for (std::uint32_t p : asset.picture.pixels) {
      if (p == 0) continue;
      ++lit;
      ASSERT_TRUE(red(p) == green(p) && green(p) == blue(p)) << asset.file << " has a coloured pixel";
      ASSERT_GE(red(p), 128) << asset.file << " has a dark pixel";
    }
    EXPECT_GT(lit, 0) << asset.file << " is empty";
  }
}

bool columnBlack(const toolkit::Picture& p, int x) {
  for (int y = 0; y < p.height; ++y) {
    if (p.at(x, y)) return false;
  }
  return true;
}

bool rowBlack(const toolkit::Picture& p, int y) {
  for (int x = 0; x < p.width; ++x) {
    if (p.at(x, y)) return false;
  }
  return true;
}

TEST(AssetPictures, ItemsStayInTheirCellWhileBobbingAndApartInThePauseMenu) {
  // Items bob up to 3 px above their cell's top, so their top 3 rows stay
  // empty; in the pause menu they stand 32 px apart, so their outer columns
  // stay empty and neighbours never touch.
  for (const char* file : {"item_map.bmp", "item_gps.bmp", "item_dashup.bmp", "item_dashdown.bmp",
                           "item_afterjump.bmp", "item_gravitydown.bmp"}) {
    const toolkit::Picture& p = picture(file);
    ASSERT_EQ(p.width, 32) << file;
    ASSERT_EQ(p.height, 32) << file;
    for (int y = 0; y < 3; ++y) EXPECT_TRUE(rowBlack(p, y)) << file << " row " << y;
    EXPECT_TRUE(columnBlack(p, 0)) << file;
    EXPECT_TRUE(columnBlack(p, 31)) << file;
  }
}

TEST(AssetPictures, GateAndBoosterPointOneWayAndTurnTheSameInEveryDirection) {
  // The game turns these a quarter turn either way and mirrors them: a
  // picture symmetric about its middle row makes the up, down and left
  // forms exact turns of the right one, and one that is not symmetric about
  // its middle column points somewhere.
  for (const char* file : {"block_oneway.bmp", "block_dash.bmp"}) {
    const toolkit::Picture& p = picture(file);
    ASSERT_EQ(p.width, 32) << file;
    ASSERT_EQ(p.height, 32) << file;
    bool mirrorsTopToBottom = true, mirrorsLeftToRight = true;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        mirrorsTopToBottom = mirrorsTopToBottom && p.at(x, y) == p.at(x, 31 - y);
        mirrorsLeftToRight = mirrorsLeftToRight && p.at(x, y) == p.at(31 - x, y);
      }
    }
    EXPECT_TRUE(mirrorsTopToBottom) << file;
    EXPECT_FALSE(mirrorsLeftToRight) << file;
  }
}

TEST(AssetPictures, ShockBurstRisesFromTheMiddleOfItsBottomEdge) {
  // Its point (36, 48), the middle of the bottom edge, is placed on the
  // point of contact.
  const toolkit::Picture& p = picture("shock.bmp");
  ASSERT_EQ(p.width, 72);
  ASSERT_EQ(p.height, 48);
  int lowest = 0;
  for (int x = 0; x < 72; ++x) {
    if (!p.at(x, 47)) continue;
    ++lowest;
    EXPECT_LE(std::abs(2 * x + 1 - 72), 20) << "bottom-row pixel far from the middle at x " << x;
  }
  EXPECT_GT(lowest, 0);
}

TEST(AssetPictures, TitleFitsRightOfTheMenuLinesAndAboveTheMenu) {
  // Drawn at (192, 64): x 192-639, y 64-240.
  const toolkit::Picture& p = picture("title.bmp");
  EXPECT_LE(p.width, 448);
  EXPECT_LE(p.height, 177);
  EXPECT_TRUE(columnBlack(p, 0)) << "the logo would touch the line at x 192";
}

// --- Sounds ---------------------------------------------------------------

constexpr int PeakLimit = 29204;  // -1 dBFS of 32767

// The sounds as the build generated them (the first test shows they are
// what the generator makes).
test::WavFile sound(const std::string& file) { return test::parseWav(test::readFile(dataFile(file))); }

int peakOf(const test::WavFile& wav) {
  int peak = 0;
  for (std::int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(AssetSounds, EffectsAreShortCleanAndStartAndEndInSilence) {
  for (const char* file : {"se_shock.wav", "se_break.wav", "se_itemget.wav", "se_select.wav"}) {
    const test::WavFile wav = sound(file);
    ASSERT_TRUE(wav.valid) << file;
    EXPECT_EQ(wav.channels, 1) << file;
    EXPECT_EQ(wav.rate, 44100) << file;
    EXPECT_GE(wav.seconds(), 0.1) << file;
    EXPECT_LE(wav.seconds(), 0.6) << file;
    EXPECT_LT(peakOf(wav), PeakLimit) << file;
    EXPECT_GT(peakOf(wav), PeakLimit / 4) << file << " is too quiet";
    // No click: the first and last samples sit at (near) zero.
    EXPECT_LE(std::abs(wav.samples.front()), 64) << file;
    EXPECT_LE(std::abs(wav.samples.back()), 64) << file;
  }
}

double rms(const test::WavFile& wav, std::size_t firstFrame, std::size_t frames) {
  double sum = 0;
  for (std::size_t f = firstFrame; f < firstFrame + frames; ++f) {
    for (int c = 0; c < wav.channels; ++c) sum += static_cast<double>(wav.at(f, c)) * wav.at(f, c);
  }
  return std::sqrt(sum / static_cast<double>(frames * wav.channels));
}

TEST(AssetSounds, MusicIsLongAndLoopsWithoutAJumpOrAGap) {
  const test::WavFile wav = sound("bgm.wav");
  ASSERT_TRUE(wav.valid);
  ASSERT_GE(wav.seconds(), 90.0);
  EXPECT_LT(peakOf(wav), PeakLimit);

  const std::size_t n = wav.frames();
  const std::size_t around = 1024;  // frames each side of the loop point
  for (int c = 0; c < wav.channels; ++c) {
    // The step from the last sample to the first is no bigger than the
    // steps the music takes on either side of the loop point.
    int largestStep = 0;
    for (std::size_t f = n - around; f + 1 < n; ++f) largestStep = std::max(largestStep, std::abs(wav.at(f + 1, c) - wav.at(f, c)));
    for (std::size_t f = 0; f + 1 < around; ++f) largestStep = std::max(largestStep, std::abs(wav.at(f + 1, c) - wav.at(f, c)));
    EXPECT_LE(std::abs(wav.at(0, c) - wav.at(n - 1, c)), largestStep) << "channel " << c;
  }
  // Neither end falls silent: the music plays on through the loop point
  // (-40 dBFS is 328).
  const std::size_t half = static_cast<std::size_t>(wav.rate / 2);
  EXPECT_GT(rms(wav, 0, half), 328.0);
  EXPECT_GT(rms(wav, n - half, half), 328.0);
}

}  // namespace
