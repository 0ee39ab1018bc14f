// Damaged and crafted files met through the game's real loading paths: each
// is refused at once and treated as missing, with one line on standard error
// naming it; nothing blocks, crashes or takes gigabytes. Values in a damaged
// "save.dat" play without overflow.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/driver.h"
#include "platform/platform.h"
#include "play/main_game.h"
#include "play/player.h"
#include "play/save_data.h"
#include "scenes/scene_fixture.h"
#include "shell/assets.h"
#include "shell/file_io.h"
#include "shell/option_data.h"
#include "shell/scene_factory.h"
#include "shell/startup.h"
#include "world/world_grid.h"

namespace {

using test::SceneTest;

// Writes the low byte first, for any count up to 8 bytes.
std::string le(std::uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}
// Big-endian, as PNG lengths and sizes are stored.
std::string be(std::uint32_t value) {
  std::string out;
  for (int i = 3; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// A BMP header (no pixels) declaring the size, bit depth and compression.
std::string bmpHeader(std::int32_t width, std::int32_t height, int bits, int compression) {
  // The 54-byte pixel offset is the 14-byte file header plus the 40-byte info header. The 20 zero
  // bytes fill the info header after the compression field.
  return "BM" + le(0, 4) + le(0, 4) + le(54, 4) + le(40, 4) + le(static_cast<std::uint32_t>(width), 4) +
         le(static_cast<std::uint32_t>(height), 4) + le(1, 2) + le(bits, 2) + le(compression, 4) + std::string(20, '\0');
}

// A PNG chunk is its length, type, body and checksum.
std::string pngChunk(const std::string& type, const std::string& body) {
  // The checksum is left wrong: every case here fails before it matters.
  return be(static_cast<std::uint32_t>(body.size())) + type + body + be(0);
}
const std::string PngSignature = "\x89PNG\r\n\x1a\n";

std::string pngHeader(std::uint32_t width, std::uint32_t height) {
  // The IHDR body: width, height, bit depth 8, colour type 2, then zero for compression, filter
  // and interlace.
  return PngSignature + pngChunk("IHDR", be(width) + be(height) + std::string("\x08\x02\x00\x00\x00", 5));
}

// A real picture with one byte changed: the length of an ancillary chunk
// put in front of its pixels now claims about 10 MB.
std::string pngWithLongChunk() {
  const std::string real = test::readFile(test::fixture("pictures/png_rgb8.png"));
  // 8 bytes of signature plus the 25-byte IHDR chunk (length, type, 13-byte body, checksum).
  const std::size_t afterHeader = 8 + 25;
  std::string text = pngChunk("tEXt", std::string("Comment\0hello", 13));
  // This changes the length's second byte, so the length becomes 0x00A0000D, which is 10,485,773
  // bytes.
  text[1] = static_cast<char>(0xA0);
  return real.substr(0, afterHeader) + text + real.substr(afterHeader);
}

// A real JPEG whose frame header claims size x size pixels.
std::string jpegClaiming(std::uint16_t size) {
  std::string jpeg = test::readFile(test::fixture("pictures/jpg_444.jpg"));
  // In the SOF0 segment, bytes 5-6 after the marker hold the height and bytes 7-8 the width, both
  // big-endian. Without the marker, the JPEG is returned unchanged.
  const std::size_t frame = jpeg.find("\xFF\xC0");
  if (frame == std::string::npos) return jpeg;
  jpeg[frame + 5] = static_cast<char>(size >> 8);
  jpeg[frame + 6] = static_cast<char>(size & 0xFF);
  jpeg[frame + 7] = static_cast<char>(size >> 8);
  jpeg[frame + 8] = static_cast<char>(size & 0xFF);
  return jpeg;
}

// A file of that length that takes no room on the disk.
bool sparseFile(const char* path, off_t length) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  // ftruncate extends the file with a hole. The descriptor is closed even if ftruncate failed, and
  // both results decide success.
  const bool ok = ::ftruncate(fd, length) == 0;
  return ::close(fd) == 0 && ok;
}

enum class Make { Bytes, Fifo, Folder, Sparse };

struct Case {
  const char* name;
  Make make;
  // Only the field for the case's kind is read; the others are ignored.
  std::string bytes;  // Bytes
  off_t length;       // Sparse
  const char* why;    // the reason the message gives
};

// Makes the file of a case under path.
void make(const Case& c, const char* path) {
  switch (c.make) {
    // A failing ASSERT in this void helper returns only from make. The calling test goes on, with
    // the failure recorded.
    case Make::Bytes: ASSERT_TRUE(test::writeFile(path, c.bytes)); break;
    case Make::Fifo: ASSERT_EQ(::mkfifo(path, 0644), 0); break;
    case Make::Folder: ASSERT_TRUE(std::filesystem::create_directory(path)); break;
    case Make::Sparse: ASSERT_TRUE(sparseFile(path, c.length)); break;
  }
}

std::string refusal(const char* path, const char* why) {
  // The exact single line that each refusal must write to standard error.
  return std::string("zanvelt: ") + path + ": " + why + "; treated as missing\n";
}

class CraftedFiles : public SceneTest {
 protected:
  // Plays a few frames of a scene with nothing held.
  static void play(GameLoop& scene, int frames) {
    // Stops early once the scene reports done.
    for (int i = 0; i < frames && !scene.done; ++i) frame(scene);
  }
};

TEST_F(CraftedFiles, MapPicturesThatCannotBeReadAreRefusedAndTheOtherOneIsUsed) {
  const char* const NotAPicture = "not a BMP, PNG or JPEG picture";
  const char* const TooLarge = "the picture is too large";
  const char* const Damaged = "a damaged picture";
  const std::string gif = "GIF89a" + le(1, 2) + le(1, 2) + "\xF7\x00\x00" + std::string(40, '\xFF');
  const std::string fullPng = test::readFile(test::fixture("pictures/png_rgb8.png"));
  const Case cases[] = {
      {"mutated GIF", Make::Bytes, gif, 0, NotAPicture},
      {"SVG", Make::Bytes, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"480\"/>", 0, NotAPicture},
      {"PNM 30000 square", Make::Bytes, "P6\n30000 30000\n255\n", 0, NotAPicture},
      {"GIF 30000 square", Make::Bytes, "GIF89a" + le(30000, 2) + le(30000, 2) + std::string(20, '\0'), 0, NotAPicture},
      {"empty file", Make::Bytes, "", 0, NotAPicture},
      {"BMP 30000 square", Make::Bytes, bmpHeader(30000, 30000, 24, 0), 0, TooLarge},
      {"RLE8 BMP 100000 square", Make::Bytes, bmpHeader(100000, 100000, 8, 1), 0, TooLarge},
      {"top-down BMP 30000 square", Make::Bytes, bmpHeader(30000, -30000, 32, 0), 0, TooLarge},
      {"BMP lowest height", Make::Bytes, bmpHeader(640, INT32_MIN, 24, 0), 0, TooLarge},
      {"PNG 30000 square", Make::Bytes, pngHeader(30000, 30000), 0, TooLarge},
      {"PNG 100000 square", Make::Bytes, pngHeader(100000, 100000), 0, TooLarge},
      {"JPEG 30000 square", Make::Bytes, jpegClaiming(30000), 0, TooLarge},
      {"PNG with a chunk claiming 10 MB", Make::Bytes, pngWithLongChunk(), 0, Damaged},
      {"PNG cut short", Make::Bytes, fullPng.substr(0, fullPng.size() / 2), 0, Damaged},
      {"BMP header only", Make::Bytes, bmpHeader(640, 480, 24, 0), 0, Damaged},
      {"named pipe", Make::Fifo, "", 0, "not a regular file"},
      {"folder", Make::Folder, "", 0, "not a regular file"},
      {"65 MB", Make::Sparse, "", off_t{65} << 20, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case replaces data/map.dat with its crafted file. The standard data/map.bmp stays, so
    // the game must fall back to it with the usual start cell.
    make(c, "data/map.dat");
    testing::internal::CaptureStderr();
    std::unique_ptr<GameLoop> game = makeMainGame(false);
    // Making a second game must add nothing to standard error.
    std::unique_ptr<GameLoop> again = makeMainGame(false);  // told once, not at every start
    EXPECT_EQ(testing::internal::GetCapturedStderr(), refusal("data/map.dat", c.why));
    ASSERT_NE(game, nullptr);
    // "data/map.bmp" stands in, as when "data/map.dat" is missing.
    const auto& grid = *static_cast<MainGame&>(*game).grid;
    EXPECT_EQ(grid.startCellX, StartCellX);
    EXPECT_EQ(grid.startCellY, StartCellY);
    play(*game, 3);
    // remove_all also takes away the folder case.
    std::filesystem::remove_all("data/map.dat");
    // Clears the record of files already reported, so the next case's refusal is written again.
    platform::driver::forgetReportedFiles();
  }
}

TEST_F(CraftedFiles, WithNeitherMapPictureTheWorldIsEmptyAndPlayable) {
  // Both map pictures are unusable: map.dat is refused by its content and map.bmp is a pipe. The
  // refusals come in that order, and the world is built from neither.
  ASSERT_TRUE(test::writeFile("data/map.dat", "GIF89a"));
  ASSERT_TRUE(std::filesystem::remove("data/map.bmp"));
  ASSERT_EQ(::mkfifo("data/map.bmp", 0644), 0);
  testing::internal::CaptureStderr();
  std::unique_ptr<GameLoop> game = makeMainGame(false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), refusal("data/map.dat", "not a BMP, PNG or JPEG picture") +
                                                        refusal("data/map.bmp", "not a regular file"));
  ASSERT_NE(game, nullptr);
  const WorldGrid& grid = *static_cast<MainGame&>(*game).grid;
  // Samples every 37th column of the top row.
  for (int x = 0; x < GridColumns; x += 37) EXPECT_EQ(grid.cell(x, 0), TileCode::Empty);
  play(*game, 5);
}

TEST_F(CraftedFiles, SoundsThatCannotBeReadAreRefused) {
  const char* const NotWav = "not a WAV sound the game can play";
  const std::string fmt16 = le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2);
  // The RIFF size covers the body plus the 4 bytes of "WAVE".
  auto riff = [](const std::string& body) { return "RIFF" + le(body.size() + 4, 4) + "WAVE" + body; };
  std::string manyChunks;
  // 3000 empty 8-byte chunks (24000 bytes) come before an otherwise valid fmt and data, and the
  // file is still refused.
  for (int i = 0; i < 3000; ++i) manyChunks += "junk" + le(0, 4);
  const Case cases[] = {
      {"no channels", Make::Bytes, riff("fmt " + le(16, 4) + le(1, 2) + le(0, 2) + fmt16.substr(4) + "data" + le(0, 4)), 0, NotWav},
      {"format chunk too large", Make::Bytes, riff("fmt " + le(0xFFFFFFF0u, 4) + fmt16), 0, NotWav},
      {"RIFF header only", Make::Bytes, "RIFF" + le(4, 4) + "WAVE", 0, NotWav},
      {"thousands of empty chunks", Make::Bytes, riff(manyChunks + "fmt " + le(16, 4) + fmt16 + "data" + le(2, 4) + "xx"), 0, NotWav},
      {"not a WAV at all", Make::Bytes, "ID3\x04", 0, NotWav},
      {"named pipe", Make::Fifo, "", 0, "not a regular file"},
      {"folder", Make::Folder, "", 0, "not a regular file"},
      {"2 GB", Make::Sparse, "", off_t{2} << 30, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make(c, "odd.wav");
    // Each file is tried in Memory and in Stream mode, yet standard error must hold only one line,
    // because a file is reported once.
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::loadSound("odd.wav", 1), -1);
    platform::setSoundLoadMode(platform::SoundLoadMode::Stream);
    EXPECT_EQ(platform::loadSound("odd.wav", 10), -1);
    platform::setSoundLoadMode(platform::SoundLoadMode::Memory);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), refusal("odd.wav", c.why));
    std::filesystem::remove_all("odd.wav");
    platform::driver::forgetReportedFiles();
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::loadSound("missing.wav", 1), -1);
  // A missing file still returns -1, but without a message.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // missing is not worth a word
}

TEST_F(CraftedFiles, StoredFilesThatAreNotRegularFilesCountAsMissing) {
  for (Make kind : {Make::Fifo, Make::Folder}) {
    SCOPED_TRACE(kind == Make::Fifo ? "named pipe" : "folder");
    const Case c{"", kind, "", 0, ""};
    // Both the settings file and the save are made as the same kind of non-file.
    make(c, OptionFileName);
    make(c, SaveFileName);
    testing::internal::CaptureStderr();
    OptionData options;
    options.bgmVolume = 7;
    readOptionFile(options);  // would wait for a writer if it opened the pipe plainly
    EXPECT_EQ(options.bgmVolume, OptionData{}.bgmVolume);
    std::unique_ptr<GameLoop> game = makeMainGame(true);
    ASSERT_NE(game, nullptr);
    // A refused save means the game starts as a new one, with its clock at 0.
    EXPECT_EQ(static_cast<MainGame&>(*game).clock, 0);  // as a new game
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              refusal(OptionFileName, "not a regular file") + refusal(SaveFileName, "not a regular file"));
    std::filesystem::remove_all(OptionFileName);
    std::filesystem::remove_all(SaveFileName);
    platform::driver::forgetReportedFiles();
  }
  // 31 bytes is one short of the 32 the settings need. The file is refused with its own reason,
  // and the key codes stay at their defaults.
  ASSERT_TRUE(test::writeFile(OptionFileName, std::string(31, '\x01')));
  testing::internal::CaptureStderr();
  OptionData options;
  readOptionFile(options);
  EXPECT_EQ(options.keyCodeA, OptionData{}.keyCodeA);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            refusal(OptionFileName, "shorter than the 32 bytes of the settings"));
}

TEST_F(CraftedFiles, ExtremeDashCountsFromASavePlayWithoutOverflow) {
  // Below the start cell: the item, then a floor (or a booster that throws
  // the body on to the right).
  struct OverflowCase {
    const char* name;
    std::int32_t capacity;
    std::uint32_t item;
    std::uint32_t under;
    std::int32_t capacityAfter;
  };
  const OverflowCase cases[] = {
      {"largest capacity, then a dash item", INT32_MAX, toolkit::rgb(0, 0, 255), test::MapWall, INT32_MAX},
      {"lowest capacity, then a dash-down orb and a booster", INT32_MIN, toolkit::rgb(128, 0, 0),
       toolkit::rgb(111, 159, 63), 0},
  };
  for (const OverflowCase& c : cases) {
    SCOPED_TRACE(c.name);
    toolkit::Picture map = standardMap();
    // The item goes in the cell below the start, and the floor or booster in the cell below that.
    map.at(StartCellX, StartCellY + 1) = c.item;
    map.at(StartCellX, StartCellY + 2) = c.under;
    writeMap(map);
    SaveData save;
    // The save holds the extreme capacity, which the game reads in with the rest.
    save.dashCapacity = c.capacity;
    writeSave(save);
    std::unique_ptr<GameLoop> scene = makeMainGame(true);
    ASSERT_NE(scene, nullptr);
    auto& game = static_cast<MainGame&>(*scene);
    // Frames alternate between holding "RB" and holding nothing, 20 frames in all.
    for (int i = 0; i < 20; ++i) frame(game, i % 2 ? test::keys("RB") : test::Keys{});
    frame(game, test::keys("C"));  // the pause menu shows the capacity
    // The largest capacity survives a dash item without wrapping. The lowest ends at 0.
    EXPECT_EQ(game.player->dashCapacity, c.capacityAfter);
    EXPECT_GE(game.player->dashesUsed, 0);
    // The dashes used must stay within 0 and the capacity.
    EXPECT_LE(game.player->dashesUsed, game.player->dashCapacity);
  }
}

TEST_F(CraftedFiles, AnInterruptedSaveLeavesOneTemporaryFileThatTheNextStartRemoves) {
  const std::string save(SaveDataSize, '\x02');
  ASSERT_TRUE(test::writeFile(SaveFileName, save));
  // What a save killed between writing and renaming leaves.
  ASSERT_TRUE(test::writeFile(std::string(SaveFileName) + ".tmp", "half"));
  ASSERT_TRUE(test::writeFile(std::string(OptionFileName) + ".tmp", "half"));
  // Starting up deletes both temporary files and leaves the finished save as it was.
  loadSettingsAndAssets();
  EXPECT_FALSE(std::filesystem::exists(std::string(SaveFileName) + ".tmp"));
  EXPECT_FALSE(std::filesystem::exists(std::string(OptionFileName) + ".tmp"));
  EXPECT_EQ(test::readFile(SaveFileName), save);

  // A link left under the temporary name is replaced, never written through.
  ASSERT_TRUE(test::writeFile("elsewhere", "keep"));
  // The temporary name is a link to another file. Saving must replace the link itself, not write
  // to where it points.
  std::filesystem::create_symlink("elsewhere", std::string(SaveFileName) + ".tmp");
  SaveData progress;
  progress.playTime = 600;
  ASSERT_TRUE(writeSaveFile(progress));
  EXPECT_EQ(test::readFile("elsewhere"), "keep");
  EXPECT_EQ(test::readFile(SaveFileName).size(), SaveDataSize);
  EXPECT_FALSE(std::filesystem::exists(std::string(SaveFileName) + ".tmp"));

  // A folder under the temporary name is the player's: the save fails, the
  // old file and the folder stay.
  std::filesystem::create_directory(std::string(SaveFileName) + ".tmp");
  progress.playTime = 1200;
  EXPECT_FALSE(writeSaveFile(progress));
  removeInterruptedWrites();
  EXPECT_TRUE(std::filesystem::is_directory(std::string(SaveFileName) + ".tmp"));
  std::uint8_t bytes[SaveDataSize];
  ASSERT_EQ(readFileBytes(SaveFileName, bytes, SaveDataSize), static_cast<long>(SaveDataSize));
  SaveData stored;
  // The stored save still holds the playTime of 600 from the earlier save.
  decodeSaveData(bytes, SaveDataSize, stored);
  EXPECT_EQ(stored.playTime, 600);
}

TEST_F(CraftedFiles, TheHeadlessSoundLogKeepsOnlyTheLatestEvents) {
  // A long headless run (the soak, a replayed route) plays sounds for ever.
  ASSERT_GE(seSelect, 0);
  // 100000 volume events, then one play.
  for (int i = 0; i < 100000; ++i) platform::setSoundVolume(i % 256, seSelect);
  platform::playSound(seSelect, platform::PlayType::Once, true);
  const auto& events = platform::driver::soundEvents();
  // The log is kept between 2048 and 4096 entries, newest last.
  EXPECT_LE(events.size(), 4096u);
  EXPECT_GE(events.size(), 2048u);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, platform::driver::SoundEvent::Kind::Play);
  // The play is last, and the entry before it is the final volume, 99999 % 256, which is 159.
  EXPECT_EQ(events[events.size() - 2].volume, 99999 % 256);
}

}  // namespace
