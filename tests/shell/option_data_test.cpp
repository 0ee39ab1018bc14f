/*
 * Tests the option file: writeOptionFile stores eight 32-bit little-endian fields, and
 * readOptionFile fills OptionData from option.dat or gives defaults when the file is missing or
 * short. applyOptions copies the fields into the module-wide settings that expectModuleSettings
 * checks. Each test starts in a fresh working folder with no option.dat.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/driver.h"
#include "shell/game_loop.h"
#include "shell/option_data.h"
#include "support/test_support.h"

namespace {

class OptionFileTest : public test::HeadlessTest {};

// Writes each value low byte first: 300 (0x12C) becomes 2C 01 00 00. A negative value keeps its
// two's-complement bits through the unsigned cast.
std::string littleEndian(std::initializer_list<std::int32_t> values) {
  std::string bytes;
  for (std::int32_t v : values) {
    auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((u >> shift) & 255));
  }
  return bytes;
}

void expectModuleSettings(std::int32_t bgm, std::int32_t se, std::int32_t a, std::int32_t b, std::int32_t c,
                          std::int32_t maskA, std::int32_t maskB, std::int32_t maskC) {
  EXPECT_EQ(bgmVolume, bgm);
  EXPECT_EQ(seVolume, se);
  EXPECT_EQ(keyCodeA, a);
  EXPECT_EQ(keyCodeB, b);
  EXPECT_EQ(keyCodeC, c);
  EXPECT_EQ(padMaskA, maskA);
  EXPECT_EQ(padMaskB, maskB);
  EXPECT_EQ(padMaskC, maskC);
}

// The 7 set beforehand does not survive, so a missing file replaces the fields with defaults
// rather than leaving them.
TEST_F(OptionFileTest, NoFileGivesTheDefaults) {
  OptionData options;
  options.bgmVolume = 7;
  readOptionFile(options);
  applyOptions(options);
  expectModuleSettings(128, 128, 44, 45, 1, 16, 32, 64);
}

TEST_F(OptionFileTest, WrittenFileIsThe32LittleEndianBytesAndReadsBack) {
  // The field order is two volumes, three key codes, then three pad masks. 0x01020304 has four
  // distinct bytes, so it exposes any byte-order mistake.
  OptionData options{300, -2, 57, 0x01020304, 1, 16, 32, 64};
  ASSERT_TRUE(writeOptionFile(options));
  EXPECT_EQ(test::readFile("option.dat"), littleEndian({300, -2, 57, 0x01020304, 1, 16, 32, 64}));

  OptionData back;
  readOptionFile(back);
  std::uint8_t a[OptionDataSize], b[OptionDataSize];
  encodeOptionData(options, a);
  encodeOptionData(back, b);
  EXPECT_EQ(std::string(a, a + OptionDataSize), std::string(b, b + OptionDataSize));
}

TEST_F(OptionFileTest, VolumesOf256OrMoreAreNotAppliedButTheBindingsAre) {
  ASSERT_TRUE(test::writeFile("option.dat", littleEndian({256, 1000, 57, 46, 2, 1, 2, 4})));
  OptionData options;
  readOptionFile(options);
  applyOptions(options);
  // The volumes keep their process-start value 0; a negative one would pass.
  expectModuleSettings(0, 0, 57, 46, 2, 1, 2, 4);

  // 255 is the largest volume that is applied.
  ASSERT_TRUE(test::writeFile("option.dat", littleEndian({-5, 255, 44, 45, 1, 16, 32, 64})));
  readOptionFile(options);
  applyOptions(options);
  EXPECT_EQ(bgmVolume, -5);
  EXPECT_EQ(seVolume, 255);
}

// Eight bytes instead of 32 give the same defaults as no file.
TEST_F(OptionFileTest, AShortFileCountsAsMissing) {
  ASSERT_TRUE(test::writeFile("option.dat", littleEndian({20, 30})));
  OptionData options;
  readOptionFile(options);
  applyOptions(options);
  expectModuleSettings(128, 128, 44, 45, 1, 16, 32, 64);
}

TEST_F(OptionFileTest, AFailedWriteReportsFalseAndLeavesNothingBehind) {
  // A folder in the way of the file makes the write fail even for root.
  std::filesystem::create_directory("option.dat");
  EXPECT_FALSE(writeOptionFile(OptionData{}));
  EXPECT_TRUE(std::filesystem::is_directory("option.dat"));
  // The working folder is fresh, so any entry other than option.dat was made by the failed write.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) entries += entry.path().filename() != "option.dat";
  EXPECT_EQ(entries, 0) << "a temporary file was left behind";
}

}  // namespace
