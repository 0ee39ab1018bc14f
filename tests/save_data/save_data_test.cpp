/*
 * Checks the save record's defaults, its 180-byte little-endian file layout, how loading treats
 * empty, short, long and missing files, the sixty-frame gate on writes kept in the shared
 * lastSaveTime value, and that failed or cut-short writes leave the old file and no temporary file
 * behind. The SaveFileTest fixture sets lastSaveTime to 0 before and after each test, so every
 * gate case starts from a known value. sampleRecord gives every field a value unlike its default,
 * expectSameRecord compares two records field by field, and wordAt and wordBytes read and build
 * raw 4-byte words so offsets can be checked in the file itself.
 */
#include "play/save_data.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace {

// Little-endian 32-bit word at an offset of a byte string.
std::int32_t wordAt(const std::string& bytes, std::size_t at) {
  std::uint32_t bits = 0;
  // Each byte goes through unsigned char before the shift so a byte such as 0xFF is not
  // sign-extended into the high bits; bytes 01 00 00 80 give 0x80000001.
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

// The inverse of wordAt, lowest byte first: 99 becomes the bytes 63 00 00 00.
std::string wordBytes(std::int32_t value) {
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

// Every field different from its default and from the others.
SaveData sampleRecord() {
  SaveData s;
  s.playTime = 21599999;
  s.savedCellX = 123;
  s.savedCellY = 456;
  s.dashCapacity = 7;
  s.hasMap = 1;
  s.hasGps = 2;
  s.hasAfterJump = 3;
  // 255 shows a flag keeps a full byte, since the file stores the four flags as single bytes at
  // offsets 16 to 19.
  s.hasGravityDown = 255;
  for (int k = 0; k < DashItemSlots; ++k) {
    s.dashItemX[k] = 600 + k;
    // Large negative values set all four bytes, sign included, so a dropped or reordered byte
    // would show.
    s.dashItemY[k] = -1000000 - k;
  }
  return s;
}

void expectSameRecord(const SaveData& a, const SaveData& b) {
  EXPECT_EQ(a.playTime, b.playTime);
  EXPECT_EQ(a.savedCellX, b.savedCellX);
  EXPECT_EQ(a.savedCellY, b.savedCellY);
  EXPECT_EQ(a.dashCapacity, b.dashCapacity);
  EXPECT_EQ(a.hasMap, b.hasMap);
  EXPECT_EQ(a.hasGps, b.hasGps);
  EXPECT_EQ(a.hasAfterJump, b.hasAfterJump);
  EXPECT_EQ(a.hasGravityDown, b.hasGravityDown);
  for (int k = 0; k < DashItemSlots; ++k) {
    EXPECT_EQ(a.dashItemX[k], b.dashItemX[k]) << "slot " << k;
    EXPECT_EQ(a.dashItemY[k], b.dashItemY[k]) << "slot " << k;
  }
}

bool anyTemporaryFileLeft() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    // rfind with position 0 is a starts-with test, so a temporary file counts whatever suffix
    // follows its prefix.
    if (entry.path().filename().string().rfind("save.dat.tmp", 0) == 0) return true;
  }
  return false;
}

class SaveFileTest : public test::HeadlessTest {
 protected:
  void SetUp() override {
    test::HeadlessTest::SetUp();
    // lastSaveTime outlives a test; without the reset one test's save could block the next test's
    // writes.
    lastSaveTime = 0;
  }
  void TearDown() override {
    lastSaveTime = 0;
    test::HeadlessTest::TearDown();
  }
};

TEST(SaveDataTest, DefaultsHaveNoPositionNoItemsAndEveryDashSlotFree) {
  SaveData s;
  EXPECT_EQ(s.playTime, 0);
  EXPECT_EQ(s.savedCellX, -1);
  EXPECT_EQ(s.savedCellY, -1);
  EXPECT_EQ(s.dashCapacity, 0);
  EXPECT_EQ(s.hasMap | s.hasGps | s.hasAfterJump | s.hasGravityDown, 0);
  for (int k = 0; k < DashItemSlots; ++k) {
    EXPECT_EQ(s.dashItemX[k], -1);
    EXPECT_EQ(s.dashItemY[k], -1);
  }
}

TEST_F(SaveFileTest, WritesExactly180BytesWithEachFieldAtItsOffsetAndReadsThemBack) {
  SaveData written = sampleRecord();
  ASSERT_TRUE(writeSaveFile(written));

  std::string bytes = test::readFile("save.dat");
  // The Y words start at 100, so the X block from 20 holds 20 words, and 20 + 80 + 80 makes the
  // 180 bytes.
  ASSERT_EQ(bytes.size(), 180u);
  EXPECT_EQ(wordAt(bytes, 0), 21599999);
  EXPECT_EQ(wordAt(bytes, 4), 123);
  EXPECT_EQ(wordAt(bytes, 8), 456);
  EXPECT_EQ(wordAt(bytes, 12), 7);
  EXPECT_EQ(bytes.substr(16, 4), std::string("\x01\x02\x03\xFF", 4));
  for (int k = 0; k < DashItemSlots; ++k) {
    EXPECT_EQ(wordAt(bytes, 20 + 4 * k), 600 + k);
    EXPECT_EQ(wordAt(bytes, 100 + 4 * k), -1000000 - k);
  }
  EXPECT_FALSE(anyTemporaryFileLeft());

  SaveData read;
  loadSaveFile(read);
  expectSameRecord(read, written);
}

TEST_F(SaveFileTest, ShortOrLongFilesReplaceTheRecordFromItsFirstByteOn) {
  const SaveData full = sampleRecord();
  // encodeSaveData fills a buffer of exactly the file's bytes, which the cases below cut to
  // length.
  std::uint8_t encoded[SaveDataSize];
  encodeSaveData(full, encoded);
  const std::string fullBytes(reinterpret_cast<const char*>(encoded), SaveDataSize);

  struct Case {
    const char* name;
    std::string file;
    SaveData expected;
  };
  SaveData eightBytes;  // play time and column only: the saved cell stays unset
  eightBytes.playTime = 21599999;
  eightBytes.savedCellX = 123;
  SaveData sixBytes;    // half a column: its two high bytes keep the default's
  sixBytes.playTime = 21599999;
  // Six bytes bring playTime and the two low bytes of savedCellX (123 = 0x007B); the two high
  // bytes stay 0xFFFF from the default -1, giving 0xFFFF007B.
  sixBytes.savedCellX = static_cast<std::int32_t>(0xFFFF0000u | 123u);
  const Case cases[] = {
      {"empty", "", SaveData()},
      {"8 bytes", fullBytes.substr(0, 8), eightBytes},
      {"6 bytes", fullBytes.substr(0, 6), sixBytes},
      {"180 bytes", fullBytes, full},
      {"bytes past 180 are never read", fullBytes + wordBytes(99) + std::string(100, '\x7F'), full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(test::writeFile("save.dat", c.file));
    SaveData read;
    loadSaveFile(read);
    expectSameRecord(read, c.expected);
  }
}

TEST_F(SaveFileTest, MissingFileKeepsTheRecord) {
  SaveData read;
  read.playTime = 42;
  loadSaveFile(read);
  EXPECT_EQ(read.playTime, 42);
  EXPECT_EQ(read.savedCellY, -1);
}

TEST_F(SaveFileTest, WritesOnlyWhenSixtyFramesHavePassedSinceTheLastSave) {
  struct Case {
    std::int32_t lastSave;
    std::int32_t playTime;
    bool written;
  };
  // A write goes ahead when playTime is at least lastSaveTime + 60 or below lastSaveTime: 1059 is
  // one frame short of 1060, and the last case's gap is wider than an int32 can hold.
  const Case cases[] = {
      {1000, 1059, false},
      {1000, 1060, true},
      {0, 0, false},  // a fresh process: the first second of play never saves
      {0, 59, false},
      {0, 60, true},
      {5000, 0, true},  // a new game after a save: below the last save never blocks
      {5000, 4999, true},
      {21599999, 100, true},
      {-2147483647 - 1, 2147483647, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "last " << c.lastSave << " now " << c.playTime);
    std::filesystem::remove("save.dat");
    lastSaveTime = c.lastSave;
    SaveData record;
    record.playTime = c.playTime;

    EXPECT_EQ(writeSaveFile(record), c.written);
    EXPECT_EQ(std::filesystem::exists("save.dat"), c.written);
    // A written record moves lastSaveTime to its playTime; a refused one leaves it as it was.
    EXPECT_EQ(lastSaveTime, c.written ? c.playTime : c.lastSave);
  }
}

TEST_F(SaveFileTest, AFileThatCannotBeCreatedIsReportedAndChangesNothing) {
  struct Case {
    const char* name;
    void (*blockTheFile)();
  };
  const Case cases[] = {
      {"a folder named save.dat", [] {
         // A non-empty folder holds the name, so the new file cannot be put in its place.
         std::filesystem::create_directory("save.dat");
         test::writeFile("save.dat/keep", "x");
       }},
      {"the working folder is gone", [] { std::filesystem::remove_all(std::filesystem::current_path()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, so the check that a failed write leaves 0 does not rest on the case
    // before.
    lastSaveTime = 0;
    c.blockTheFile();
    SaveData record = sampleRecord();
    EXPECT_FALSE(writeSaveFile(record));
    EXPECT_EQ(lastSaveTime, 0);
  }
  std::filesystem::create_directories(workDir());  // for the clean-up
  // The second case removed the working folder, so it is entered again once recreated.
  std::filesystem::current_path(workDir());
}

// A write that stops after any number of bytes (the file-size limit makes the
// system refuse the rest, like a full disk) leaves the old file whole, and no
// temporary file behind; with room for all of it the new file is there whole.
TEST_F(SaveFileTest, AWriteCutShortAtAnyPointLeavesTheOldFileWhole) {
  SaveData old;
  old.playTime = 100;
  old.savedCellX = 1;
  old.savedCellY = 2;
  ASSERT_TRUE(writeSaveFile(old));
  const std::string oldBytes = test::readFile("save.dat");
  SaveData replacement = sampleRecord();

  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With the file-size limit reached the system sends SIGXFSZ, which by default ends the process;
  // ignoring it turns the cut into a failed write that writeSaveFile must report.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  // The cuts fall before the first byte, inside the first word, mid-record and one byte short of
  // 180.
  for (rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{4}, rlim_t{90}, rlim_t{179}}) {
    SCOPED_TRACE(testing::Message() << "cut after " << limit << " bytes");
    struct rlimit cut = saved;
    cut.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cut), 0);
    bool written = writeSaveFile(replacement);
    // The limit goes back at once so the test's own reads and output are not cut as well.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

    EXPECT_FALSE(written);
    // 100 is the old save's playTime; sampleRecord's clock is far past the sixty-frame gate, so
    // only the failed write keeps it there.
    EXPECT_EQ(lastSaveTime, 100);
    EXPECT_EQ(test::readFile("save.dat"), oldBytes);
    EXPECT_FALSE(anyTemporaryFileLeft());
  }
  struct rlimit room = saved;
  // Exactly one record's bytes are allowed, so the writer must need no more than that.
  room.rlim_cur = SaveDataSize;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &room), 0);
  bool written = writeSaveFile(replacement);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_TRUE(written);
  SaveData read;
  loadSaveFile(read);
  expectSameRecord(read, replacement);
  EXPECT_FALSE(anyTemporaryFileLeft());
}

}  // namespace
