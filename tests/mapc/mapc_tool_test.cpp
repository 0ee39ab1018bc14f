// The zanvelt-mapc command line over real files: compile and dump, and what
// it leaves behind when something is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "mapc/bmp_reader.h"
#include "mapc/map_text.h"
#include "mapc/mapc_tool.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs the tool in-process with its message stream captured in err, and lists the working folder
// to show what a run left behind.
class MapcTool : public test::HeadlessTest {
 protected:
  std::string err;

  // platformStarted false: the tool's own BMP reader instead of the platform's.
  int run(const std::vector<std::string>& args, bool platformStarted = true) {
    std::ostringstream stream;
    // The status is returned, while the messages are kept in err for the checks and the failure
    // output.
    const int status = mapc::runTool(args, stream, platformStarted);
    err = stream.str();
    return status;
  }

  // The names in the working folder, to see that nothing else was left there.
  static std::vector<std::string> files() {
    std::vector<std::string> names;
    // The names are sorted, so the lists the tests compare need no fixed directory order.
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The legend header plus the fixture, so that dumping the compiled picture returns exactly this
// text.
std::string everyTileText() { return mapc::legendHeader() + test::readFile(test::fixture("mapc/every_tile.txt")); }

TEST_F(MapcTool, CompileThenDumpGivesTheSameTextThroughFiles) {
  const std::string text = everyTileText();
  ASSERT_TRUE(test::writeFile("world.txt", text));

  ASSERT_EQ(run({"compile", "world.txt", "map.bmp"}), mapc::ToolDone) << err;
  toolkit::Picture written;
  std::string error;
  // The written BMP, read back by the tool's decoder, must hold the same pixels as compiling the
  // text in memory.
  ASSERT_TRUE(mapc::decodeBmp(test::readFile("map.bmp"), written, error)) << error;
  EXPECT_EQ(written.pixels, mapc::compileWorld(text).picture.pixels);

  ASSERT_EQ(run({"dump", "map.bmp", "back.txt"}), mapc::ToolDone) << err;
  EXPECT_EQ(test::readFile("back.txt"), text);
  // Dumping through both readers, the platform's and the tool's own, must give the input text. The
  // folder then holds only the input and the three outputs, with no leftover files.
  ASSERT_EQ(run({"dump", "map.bmp", "own.txt"}, false), mapc::ToolDone) << err;
  EXPECT_EQ(test::readFile("own.txt"), text);
  EXPECT_EQ(files(), (std::vector<std::string>{"back.txt", "map.bmp", "own.txt", "world.txt"}));
}

TEST_F(MapcTool, DumpReadsAPngByItsContentWhateverItsName) {
  // Every colour of the table drawn on the screen as cells and as tints, saved as PNG.
  toolkit::Picture expected(640, 480, 0);
  auto put = [&](int x, int y, std::uint32_t colour) {
    // The packed 0xRRGGBB colour is split into channels for the screen, and the same value goes
    // into the expected picture.
    platform::drawPixel(x, y, platform::colourFromRgb(colour >> 16 & 255, colour >> 8 & 255, colour & 255));
    expected.at(x, y) = colour;
  };
  platform::clearScreen();
  int k = 0;
  for (const TileColour& entry : TileColours) {
    const std::uint32_t colour = toolkit::rgb(entry.r, entry.g, entry.b);
    put(300 + k, 200, colour);
    put(0, 15 * (k + 1), colour);
    ++k;
  }
  put(0, 15 * 30, toolkit::rgb(100, 150, 200));
  // The file gets a name with no picture ending. Bytes 1 to 3 of a PNG are the letters PNG, which
  // shows it really is one, so the dump has to go by content.
  ASSERT_TRUE(platform::driver::saveScreenPng("map.dat"));
  ASSERT_EQ(test::readFile("map.dat").substr(1, 3), "PNG");

  ASSERT_EQ(run({"dump", "map.dat", "map.txt"}), mapc::ToolDone) << err;
  const mapc::CompileResult compiled = mapc::compileWorld(test::readFile("map.txt"));
  ASSERT_FALSE(compiled.failed());
  // The dump, compiled again, must equal exactly what was drawn, colours in cells and in tints
  // alike.
  EXPECT_EQ(compiled.picture.pixels, expected.pixels);
}

TEST_F(MapcTool, DumpSaysWhatItDroppedAndTheSizeItFound) {
  // At 700 wide the picture is wider than the world, so only its top-left 640 by 480 is read. The
  // pixel (31, 40) has a colour no tile has and is the one dropped.
  toolkit::Picture picture(700, 480, 0);
  picture.at(30, 40) = toolkit::rgb(255, 255, 255);
  picture.at(31, 40) = toolkit::rgb(1, 1, 1);
  ASSERT_TRUE(toolkit::writeBmp("odd.bmp", picture));
  ASSERT_EQ(run({"dump", "odd.bmp", "odd.txt"}), mapc::ToolDone) << err;
  EXPECT_NE(err.find("odd.bmp: warning: dropped 1 pixel of colours that name no cell (empty cells in odd.txt)"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("the picture is 700 x 480"), std::string::npos) << err;
  const std::string text = test::readFile("odd.txt");
  // (30, 40) lies in room (1, 2), since 30 / 20 = 1 and 40 / 15 = 2.
  EXPECT_NE(text.find("room 1 2\n"), std::string::npos);
  EXPECT_NE(text.find("only its top-left 640 x 480 pixels are the world"), std::string::npos);
}

// A world kept in one file per part compiles as the files joined; what two
// files both give is an error that names where it was given first.
TEST_F(MapcTool, SeveralFilesCompileAsOneWorld) {
  std::string rows;
  // Fourteen empty rows and a bottom wall row, shared by both parts.
  for (int k = 0; k < 15; ++k) rows += std::string(20, k == 14 ? '#' : '.') + "\n";
  const std::string upper = "tint 3 200 220 255\nroom 2 3\n" + rows;
  const std::string lower = "; the lower part\nroom 2 4\n" + rows;
  ASSERT_TRUE(test::writeFile("upper.txt", upper));
  ASSERT_TRUE(test::writeFile("lower.txt", lower));
  ASSERT_EQ(run({"compile", "upper.txt", "lower.txt", "map.bmp"}), mapc::ToolDone) << err;
  toolkit::Picture joined;
  std::string error;
  ASSERT_TRUE(mapc::decodeBmp(test::readFile("map.bmp"), joined, error)) << error;
  // Two files compile like their texts joined with a newline between them.
  EXPECT_EQ(joined.pixels, mapc::compileWorld(upper + "\n" + lower).picture.pixels);

  ASSERT_TRUE(test::writeFile("again.txt", "\ntint 3 1 2 3\n\nroom 2 4\n" + rows));
  EXPECT_EQ(run({"compile", "upper.txt", "lower.txt", "again.txt", "out.bmp"}), mapc::ToolFailed);
  EXPECT_NE(err.find("again.txt:2: error: room row 3 already has a tint (upper.txt:1)"), std::string::npos) << err;
  EXPECT_NE(err.find("again.txt:4: error: room (2, 4) is written twice (first at lower.txt:2)"), std::string::npos)
      << err;
  // A failed compile creates no output file.
  EXPECT_FALSE(fs::exists("out.bmp"));
}

TEST_F(MapcTool, AFaultyWorldLeavesTheOldOutputAsItWas) {
  // The 4-cell row is an error itself and also leaves room (1, 1) with only 1 row.
  ASSERT_TRUE(test::writeFile("world.txt", "room 1 1\n####\n"));
  ASSERT_TRUE(test::writeFile("map.bmp", "the old map"));
  EXPECT_EQ(run({"compile", "world.txt", "map.bmp"}), mapc::ToolFailed);
  EXPECT_NE(err.find("world.txt:2: error: a row of 4 cells; a room row has 20\n"), std::string::npos) << err;
  EXPECT_NE(err.find("world.txt:1: error: room (1, 1) has 1 row;"), std::string::npos) << err;
  EXPECT_NE(err.find("map.bmp not written"), std::string::npos) << err;
  // The old output stays byte for byte, and no temporary file remains beside it.
  EXPECT_EQ(test::readFile("map.bmp"), "the old map");
  EXPECT_EQ(files(), (std::vector<std::string>{"map.bmp", "world.txt"}));
}

TEST_F(MapcTool, LongListsOfErrorsAreCutShort) {
  std::string text;
  // Every line names room row 40, outside 0 to 31, so the errors outnumber what is printed, and
  // the rest are summed up as a count.
  for (int k = 0; k < 100; ++k) text += "tint 40 0 0 0\n";
  ASSERT_TRUE(test::writeFile("world.txt", text));
  EXPECT_EQ(run({"compile", "world.txt", "map.bmp"}), mapc::ToolFailed);
  EXPECT_NE(err.find("world.txt: 61 more messages not shown"), std::string::npos) << err;
}

// A command line that must fail or show usage, with its status and a piece of its message.
struct FailCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* fragment;
};

TEST_F(MapcTool, BadCommandLinesAndFilesFailWithAMessageAndWriteNothing) {
  ASSERT_TRUE(test::writeFile("world.txt", "; nothing yet\n"));
  ASSERT_TRUE(test::writeFile("notes.txt", "not a picture"));
  fs::create_directory("folder");
  // ./world.txt is caught as the input even though it is spelled differently, and a missing input
  // reports the system's error text.
  const FailCase cases[] = {
      {"no command", {}, mapc::ToolUsage, "usage: zanvelt-mapc compile"},
      {"unknown command", {"build", "world.txt", "map.bmp"}, mapc::ToolUsage, "usage:"},
      {"missing output", {"compile", "world.txt"}, mapc::ToolUsage, "usage:"},
      {"output is the input", {"compile", "world.txt", "./world.txt"}, mapc::ToolFailed,
       "the output ./world.txt is the input file"},
      {"dump onto its picture", {"dump", "notes.txt", "notes.txt"}, mapc::ToolFailed, "is the input file"},
      {"missing input", {"compile", "nowhere.txt", "map.bmp"}, mapc::ToolFailed,
       "cannot read nowhere.txt: No such file or directory"},
      {"input is a folder", {"compile", "folder", "map.bmp"}, mapc::ToolFailed, "cannot read folder: it is a folder"},
      {"output folder missing", {"compile", "world.txt", "no/such/map.bmp"}, mapc::ToolFailed,
       "cannot write no/such/map.bmp"},
      {"not a picture", {"dump", "notes.txt", "out.txt"}, mapc::ToolFailed, "cannot read notes.txt: not a picture"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.args), c.status);
    EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
    // After each case the folder holds only what setup made, so nothing was written, not even
    // partly.
    EXPECT_EQ(files(), (std::vector<std::string>{"folder", "notes.txt", "world.txt"}));
  }
  EXPECT_EQ(test::readFile("world.txt"), "; nothing yet\n");
  EXPECT_EQ(test::readFile("notes.txt"), "not a picture");
  // --help alone succeeds, unlike a missing command.
  EXPECT_EQ(run({"--help"}), mapc::ToolDone);
}

}  // namespace
