// The world text: legend, compile (text to picture), dump (picture to text),
// the faults a hand-written world can have, and the tint pixels of column 0.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mapc/map_text.h"
#include "support/test_support.h"

namespace {

using mapc::compileWorld;
using mapc::Diagnostic;
using mapc::dumpWorld;
using toolkit::rgb;

// A walled room: 15 rows of 20 cells, its top-left cell as given.
std::vector<std::string> walledRows(char topLeft = '#') {
  // Every row starts as a wall cell, 18 empty cells and a wall cell, 20 in all; the first and last
  // rows are then made solid wall.
  std::vector<std::string> rows(15, "#..................#");
  rows.front() = std::string(20, '#');
  rows.back() = std::string(20, '#');
  // The top-left is set after the solid top row is built. For a room in room column 0 this cell is
  // also the tint pixel (0, 15 ry) of its room row, and several error and tint cases turn on it.
  rows.front()[0] = topLeft;
  return rows;
}

std::string block(int rx, int ry, const std::vector<std::string>& rows) {
  std::string out = "room " + std::to_string(rx) + " " + std::to_string(ry) + "\n";
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

std::string block(int rx, int ry, char topLeft = '#') { return block(rx, ry, walledRows(topLeft)); }

// A walled room with one cell changed.
std::string blockWith(int rx, int ry, int row, int column, char symbol) {
  std::vector<std::string> rows = walledRows();
  rows[row][column] = symbol;
  return block(rx, ry, rows);
}

// Renders each diagnostic as line number, severity and message, one per line, for the failure
// output of the assertions below.
std::string describe(const std::vector<Diagnostic>& diagnostics) {
  std::string out;
  for (const Diagnostic& d : diagnostics) {
    out += std::to_string(d.line) + (d.severity == Diagnostic::Severity::Error ? " error: " : " warning: ") +
           d.message + "\n";
  }
  return out;
}

// True when some diagnostic has exactly this severity and line and its message contains the
// fragment anywhere; any other diagnostics in the list are ignored.
bool hasDiagnostic(const std::vector<Diagnostic>& diagnostics, Diagnostic::Severity severity, int line,
                   const std::string& fragment) {
  for (const Diagnostic& d : diagnostics) {
    if (d.severity == severity && d.line == line && d.message.find(fragment) != std::string::npos) return true;
  }
  return false;
}

// Symbols must be printable ASCII other than space, never ';', and each used once. Every code of
// the colour table needs an entry, Empty is written '.', and the legend holds exactly one entry
// more than the table.
TEST(MapLegend, NamesEveryTileOfTheColourTableOnceWithADistinctPrintableCharacter) {
  std::set<char> symbols;
  for (const mapc::LegendEntry& entry : mapc::Legend) {
    EXPECT_TRUE(entry.symbol > ' ' && entry.symbol < 0x7F) << entry.name;
    EXPECT_NE(entry.symbol, ';') << "the comment character";
    EXPECT_TRUE(symbols.insert(entry.symbol).second) << "twice: " << entry.symbol;
  }
  for (const TileColour& colour : TileColours) {
    EXPECT_NE(mapc::findLegend(colour.code), nullptr) << static_cast<int>(colour.code);
  }
  EXPECT_EQ(mapc::findLegend(TileCode::Empty)->symbol, '.');
  EXPECT_EQ(std::size(mapc::Legend), std::size(TileColours) + 1);
}

TEST(MapText, TextToPictureToTextIsIdentical) {
  // The dump begins with the legend header, so the fixture needs it in front for the text to come
  // back byte for byte. The size check stops an empty fixture from passing trivially.
  const std::string text = mapc::legendHeader() + test::readFile(test::fixture("mapc/every_tile.txt"));
  ASSERT_GT(text.size(), mapc::legendHeader().size());
  const mapc::CompileResult compiled = compileWorld(text);
  ASSERT_FALSE(compiled.failed()) << describe(compiled.diagnostics);

  // A few cells worked out by hand: room (rx, ry) row r column c is pixel (20rx + c, 15ry + r).
  const toolkit::Picture& p = compiled.picture;
  EXPECT_EQ(p.at(3, 25), rgb(128, 128, 128));    // 'S' in room (0, 1), row 10
  EXPECT_EQ(p.at(7, 26), rgb(0, 255, 0));        // 'X' in room (0, 1), row 11
  // Room (5, 1) row 2 column 3 traces to x = 20 * 5 + 3 = 103 and y = 15 * 1 + 2 = 17. The world
  // is 32 by 32 rooms of 20 by 15 cells, so its last cell is (639, 479).
  EXPECT_EQ(p.at(100 + 3, 17), rgb(128, 64, 0));  // '^' in room (5, 1), row 2
  EXPECT_EQ(p.at(100 + 15, 19), rgb(111, 159, 63));  // '}' in room (5, 1), row 4
  EXPECT_EQ(p.at(639, 479), rgb(255, 255, 255));  // '#' in the last cell of room (31, 31)
  // Tints: given, a tile colour shown as that tile, white over a wall, near-white elsewhere.
  EXPECT_EQ(p.at(0, 15), rgb(200, 220, 255));
  // Column-0 pixels at y = 15 ry are the tints of room rows 1 to 7 in turn; (0, 0) is the tint of
  // room row 0.
  EXPECT_EQ(p.at(0, 30), rgb(191, 159, 127));
  EXPECT_EQ(p.at(0, 60), rgb(255, 255, 255));
  EXPECT_EQ(p.at(0, 75), rgb(255, 255, 255));
  EXPECT_EQ(p.at(0, 90), rgb(10, 20, 30));
  EXPECT_EQ(p.at(0, 105), rgb(254, 254, 254));
  EXPECT_EQ(p.at(0, 0), rgb(254, 254, 254));
  EXPECT_EQ(p.at(1, 0), 0u);

  // Dumping the compiled picture must drop no pixel and give back the whole input text, header
  // included.
  const mapc::DumpResult dumped = dumpWorld(compiled.picture);
  EXPECT_EQ(dumped.droppedPixels, 0);
  EXPECT_EQ(dumped.text, text);
}

TEST(MapText, PictureToTextToPictureIsIdenticalForEveryColourOfTheTable) {
  // Everything starts at 0, so every pixel not set below is expected to come back as 0.
  toolkit::Picture picture(640, 480, 0);
  toolkit::Picture expected;
  int k = 0;
  for (const TileColour& entry : TileColours) {
    const std::uint32_t colour = rgb(entry.r, entry.g, entry.b);
    // Each colour as a cell in room (2, 3) and in column 0 below a tint pixel...
    picture.at(41 + k % 18, 46 + k / 18) = colour;
    // k % 18 keeps the cells in x 41 to 58, within room column 2 (x 40 to 59). In column 0 the k /
    // 14 term skips each multiple of 15: k = 13 gives y 149 and k = 14 gives 151, leaving 150 to
    // the tint of room row 10.
    picture.at(0, 136 + k + k / 14) = colour;
    // ...and as the tint of room row k + 1, half of them in a room written for it.
    const int ry = k + 1;
    picture.at(0, 15 * ry) = colour;
    // For even k, a white cell in room (0, ry) makes that room written, so tints are tested both
    // over a written room and where none is.
    if (k % 2 == 0) picture.at(5, 15 * ry + 5) = rgb(255, 255, 255);
    ++k;
  }
  // Tints no tile has, and the corner cell of the world.
  picture.at(0, 15 * 25) = rgb(12, 34, 56);
  // Rows 26 and 27 get the default near-white, and row 27 also has a written room holding a blue
  // cell. The corner pixel shows that the last cell reads back too.
  picture.at(0, 15 * 26) = rgb(254, 254, 254);
  picture.at(0, 15 * 27) = rgb(254, 254, 254);
  picture.at(3, 15 * 27 + 3) = rgb(0, 0, 255);
  picture.at(639, 479) = rgb(159, 111, 63);
  // The expected picture is copied before the unlisted colours go in, since those four pixels must
  // come back as 0.
  expected = picture;
  // Colours that name no cell (one unit off a table colour among them) become Empty.
  const std::uint32_t unlisted[] = {rgb(1, 2, 3), rgb(254, 255, 255), rgb(0, 254, 0), rgb(254, 254, 254)};
  // All four sit at y = 200, away from column 0, so each is a cell with no tile and is counted as
  // dropped: 4 in all.
  for (int i = 0; i < 4; ++i) picture.at(300 + i, 200) = unlisted[i];

  const mapc::DumpResult dumped = dumpWorld(picture);
  EXPECT_EQ(dumped.droppedPixels, 4);
  EXPECT_NE(dumped.text.find("; 4 pixels of colours that name no cell are empty cells here."), std::string::npos);
  const mapc::CompileResult compiled = compileWorld(dumped.text);
  ASSERT_FALSE(compiled.failed()) << describe(compiled.diagnostics);
  // ASSERT stops at the first differing pixel instead of reporting up to 307200 of them.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(compiled.picture.at(x, y), expected.at(x, y)) << "pixel (" << x << ", " << y << ")";
    }
  }
}

TEST(MapText, DumpNotesAPictureOfAnotherSizeAndReadsOnlyTheWorldPart) {
  // A 30 by 20 picture covers only room columns 0 to 1 and room rows 0 to 1; the pixel (25, 3) is
  // room (1, 0), row 3, column 5.
  toolkit::Picture small(30, 20, 0);
  small.at(25, 3) = rgb(255, 255, 255);  // room (1, 0)
  const mapc::DumpResult dumped = dumpWorld(small, 30, 20);
  EXPECT_NE(dumped.text.find("; The picture is 30 x 20, not 640 x 480: the cells it lacks are empty here."),
            std::string::npos);
  const mapc::CompileResult compiled = compileWorld(dumped.text);
  ASSERT_FALSE(compiled.failed()) << describe(compiled.diagnostics);
  EXPECT_EQ(compiled.picture.at(25, 3), rgb(255, 255, 255));
  EXPECT_EQ(compiled.picture.at(0, 0), 0u);  // the tint pixel it had: black
  EXPECT_EQ(compiled.picture.at(0, 30), rgb(254, 254, 254));  // rows it lacks: the default

  // The size passed to dumpWorld is what the note reports: a 640 by 480 picture passed as 800 by
  // 600 is read only in its top-left world part.
  EXPECT_NE(dumpWorld(toolkit::Picture(640, 480), 800, 600).text.find("only its top-left 640 x 480 pixels"),
            std::string::npos);
}

TEST(MapText, CommentsLineEndsAndSeparatorsDoNotChangeTheWorld) {
  // The same world is written twice: plainly, and with three leading bytes, CRLF line ends,
  // indentation, commas between numbers, trailing and whole-line comments, extra blank lines and
  // no final newline.
  const std::string plain = "tint 2 1 2 3\n" + block(4, 2) + "\n" + blockWith(5, 6, 3, 3, 'S');
  std::vector<std::string> rows = walledRows();
  std::string decorated = "\xEF\xBB\xBF; a world\r\n  tint 2, 1, 2, 3   ; dark\r\nroom 4, 2\r\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Row 4 carries a trailing comment and a comment line follows row 7, so comments may sit
    // inside a room without counting as rows.
    decorated += rows[r] + (r == 4 ? "   ; a note beside a row\r\n" : "\r\n");
    if (r == 7) decorated += "   ; a comment line inside a room\r\n";
  }
  decorated += "\n\n" + blockWith(5, 6, 3, 3, 'S');
  decorated.pop_back();  // no newline at the end

  const mapc::CompileResult a = compileWorld(plain);
  const mapc::CompileResult b = compileWorld(decorated);
  ASSERT_FALSE(a.failed()) << describe(a.diagnostics);
  ASSERT_FALSE(b.failed()) << describe(b.diagnostics);
  EXPECT_EQ(a.picture.pixels, b.picture.pixels);
  // (80, 30) is the top-left of room (4, 2), that is 20 * 4 and 15 * 2; (0, 30) is the tint pixel
  // of room row 2.
  EXPECT_EQ(b.picture.at(80, 30), rgb(255, 255, 255));
  EXPECT_EQ(b.picture.at(0, 30), rgb(1, 2, 3));
}

// One compile that must fail, with its expected 1-based line and a piece of the error message.
struct ErrorCase {
  const char* name;
  std::string text;
  int line;
  const char* fragment;
};

std::vector<ErrorCase> errorCases() {
  // short14 drops the bottom wall row and long16 repeats it, giving 14 and 16 rows.
  std::vector<std::string> short14 = walledRows();
  short14.pop_back();
  std::vector<std::string> long16 = walledRows();
  long16.push_back(long16.back());
  // In block(1, 1) the header takes 9 characters and each row 21 with its newline. So substr(30)
  // starts at the second row, find('\n') + 4 skips three cells of the first row, find('\n') + 22
  // skips that whole row, and 9 + 21 * 3 + 19 is the last cell of row 3.
  const std::string room = block(1, 1);
  return {
      {"bad character", blockWith(1, 1, 2, 4, 'Q'), 4, "bad character 'Q' at column 5"},
      {"space", blockWith(1, 1, 5, 1, ' '), 7, "bad character a space (empty cells are '.') at column 2"},
      {"tab", blockWith(1, 1, 5, 0, '\t'), 7, "a tab"},
      {"non-ASCII", "room 1 1\n#.あ" + room.substr(room.find('\n') + 4), 2, "bad character 'あ' at column 3"},
      {"short row", "room 1 1\n###################\n" + room.substr(room.find('\n') + 22), 2, "a row of 19 cells"},
      {"long row", blockWith(1, 1, 3, 19, '#').insert(9 + 21 * 3 + 19, "#"), 5, "a row of 21 cells"},
      {"too few rows", block(1, 1, short14), 1, "room (1, 1) has 14 rows"},
      {"too many rows", block(1, 1, long16), 17, "room (1, 1) has more than 15 rows"},
      {"blank line inside a room", "room 1 1\n" + std::string(20, '#') + "\n\n" + room.substr(30), 1,
       "room (1, 1) has 1 row;"},
      {"rows outside a room", "room 1 1\n" + std::string(20, '#') + "\n\n" + room.substr(30), 4,
       "cells outside a room"},
      {"room column 32", block(32, 0), 1, "room (32, 0) is outside the world"},
      {"room row -1", block(3, -1), 1, "room (3, -1) is outside the world"},
      {"duplicate room", block(2, 2) + "\n" + block(2, 2), 18, "room (2, 2) is written twice (first at line 1)"},
      {"room without numbers", "room 1\n", 1, "'room' takes two numbers"},
      {"room with a word", "room one 1\n", 1, "'one' is not a number"},
      {"tint row 32", "tint 32 1 1 1\n", 1, "room rows go from 0 to 31"},
      {"tint value 256", "tint 1 1 256 1\n", 1, "tint colour value 256 is outside 0-255"},
      {"tint with three numbers", "tint 1 2 3\n", 1, "'tint' takes four numbers"},
      {"duplicate tint", "tint 3 1 1 1\n; again\ntint 3 2 2 2\n", 3, "room row 3 already has a tint (line 1)"},
      {"unknown line", "Room 1 2\n", 1, "'Room' is not a 'room RX RY' line"},
      {"tint clash", "tint 1 0 255 0\n" + block(0, 1, '#'), 1,
       "the tint (0, 255, 0) of room row 1 is also cell (0, 15), the top-left cell of room (0, 1), where it makes "
       "'X' but the room shows '#'"},
      {"tint clash over an empty cell", "tint 4 255 255 255\n" + block(0, 4, '.'), 1, "makes '#' but the room shows '.'"},
      {"no tint line over another tile", block(0, 1, 'S'), 1,
       "room (0, 1) begins with 'S', but its top-left cell (0, 15) is also the tint of room row 1: make that cell "
       "'#' or '.', or add 'tint 1 128 128 128'"},
  };
}

// Every case must fail and carry its own error; other diagnostics may come with it.
TEST(MapText, FaultsAreErrorsWithTheirLine) {
  for (const ErrorCase& c : errorCases()) {
    SCOPED_TRACE(c.name);
    const mapc::CompileResult result = compileWorld(c.text);
    EXPECT_TRUE(result.failed());
    EXPECT_TRUE(hasDiagnostic(result.diagnostics, Diagnostic::Severity::Error, c.line, c.fragment))
        << describe(result.diagnostics);
  }
}

TEST(MapText, ErrorsAreAllReportedInLineOrder) {
  const std::string text = block(1, 40) + "\n" + blockWith(2, 2, 3, 3, '?') + "\ntint 99 0 0 0\n";
  const mapc::CompileResult result = compileWorld(text);
  // There are at least three diagnostics: compiling goes on past the first error, and only the
  // order of the first three is checked.
  ASSERT_GE(result.diagnostics.size(), 3u) << describe(result.diagnostics);
  EXPECT_EQ(result.diagnostics[0].line, 1);
  EXPECT_EQ(result.diagnostics[1].line, 17 + 1 + 3 + 1);
  EXPECT_EQ(result.diagnostics[2].line, 35);
}

// A compile that must succeed, and what it puts at the tint pixel of room row ry.
struct TintCase {
  const char* name;
  std::string text;
  int ry;
  std::uint32_t pixel;  // the picture's pixel (0, 15 ry)
  const char* warning;  // expected on the tint line, or nullptr for no warning at all
};

TEST(MapText, TintPixelAgreesWithTheCellItIs) {
  const std::string start = blockWith(3, 5, 3, 3, 'S') + "\n";  // keeps the start warning away
  const TintCase cases[] = {
      {"no tint line over a wall: white", start + block(0, 1, '#'), 1, rgb(255, 255, 255), nullptr},
      {"no tint line over an empty cell: white that is no tile", start + block(0, 1, '.'), 1, rgb(254, 254, 254),
       nullptr},
      {"no room there and no tint line", start, 2, rgb(254, 254, 254), nullptr},
      {"a colour no tile has over an empty cell", start + "tint 1 200 100 50\n" + block(0, 1, '.'), 1,
       rgb(200, 100, 50), nullptr},
      {"white given over a wall", start + "tint 1 255 255 255\n" + block(0, 1, '#'), 1, rgb(255, 255, 255), nullptr},
      {"a tile colour over that tile", start + "tint 1 0 255 0\n" + block(0, 1, 'X'), 1, rgb(0, 255, 0), nullptr},
      {"a tile colour where no room is written", "tint 1 255 255 255\n" + start + block(1, 1), 1,
       rgb(255, 255, 255), "also puts '#' at cell (0, 15), in room (0, 1), which is not written; 'tint 1 254 254 254'"},
      {"black over a row with rooms", "tint 1 0 0 0\n" + start + block(1, 1), 1, 0, "is too dark"},
      {"nearly black over a row with rooms", "tint 1 15 15 15\n" + start + block(1, 1), 1, rgb(15, 15, 15),
       "is too dark"},
      {"dark but visible", "tint 1 16 0 0\n" + start + block(1, 1), 1, rgb(16, 0, 0), nullptr},
      {"black over a row without rooms", "tint 1 0 0 0\n" + start, 1, 0, nullptr},
  };
  // When no warning is expected there must be no diagnostics at all. A failed ASSERT here stops
  // the remaining cases.
  for (const TintCase& c : cases) {
    SCOPED_TRACE(c.name);
    const mapc::CompileResult result = compileWorld(c.text);
    ASSERT_FALSE(result.failed()) << describe(result.diagnostics);
    EXPECT_EQ(result.picture.at(0, 15 * c.ry), c.pixel);
    if (c.warning) {
      EXPECT_TRUE(hasDiagnostic(result.diagnostics, Diagnostic::Severity::Warning, 1, c.warning))
          << describe(result.diagnostics);
    } else {
      EXPECT_TRUE(result.diagnostics.empty()) << describe(result.diagnostics);
    }
  }
}

struct WarningCase {
  const char* name;
  std::string text;
  int line;  // 0: about the whole text
  const char* fragment;
};

TEST(MapText, DoubtfulWorldsCompileWithAWarning) {
  // A room of only '*' and '$' cells on empty ground, with no walls.
  std::vector<std::string> itemsOnly(15, std::string(20, '.'));
  itemsOnly[4][4] = '*';
  itemsOnly[4][5] = '$';
  // In the two-start case the first 'S' written is at (20 + 5, 15 + 5) = (25, 20) and the second
  // at (47, 18). So the one the message calls last is not the last one in the text.
  const WarningCase cases[] = {
      {"no start", block(1, 1), 0, "no start cell 'S'"},
      {"two starts", blockWith(1, 1, 5, 5, 'S') + "\n" + blockWith(2, 1, 3, 7, 'S'), 0,
       "2 start cells 'S': a new game begins at the last, cell (25, 20)"},
      {"a room in the goal row", blockWith(4, 0, 3, 3, 'S'), 1, "room (4, 0) is in room row 0"},
      {"a room the pause map leaves out", blockWith(1, 1, 3, 3, 'S') + "\n" + block(2, 1, itemsOnly), 18,
       "room (2, 1) will not show on the pause map: only S # 7 L F J A V { } mark a room"},
      {"an empty room", blockWith(1, 1, 3, 3, 'S') + "\n" + block(2, 1, std::vector<std::string>(15, "....................")),
       18, "room (2, 1) holds only empty cells"},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.name);
    const mapc::CompileResult result = compileWorld(c.text);
    EXPECT_FALSE(result.failed()) << describe(result.diagnostics);
    EXPECT_TRUE(hasDiagnostic(result.diagnostics, Diagnostic::Severity::Warning, c.line, c.fragment))
        << describe(result.diagnostics);
  }
}

TEST(MapText, TheShippedWorldCompilesCleanly) {
  std::vector<std::string> texts;
  // ZANVELT_WORLD_TEXTS is a comma-separated list of file names, and each file must read back
  // non-empty.
  std::istringstream names(ZANVELT_WORLD_TEXTS);
  for (std::string name; std::getline(names, name, ',');) {
    texts.push_back(test::readFile(name));
    ASSERT_FALSE(texts.back().empty()) << name;
  }
  std::vector<mapc::SourceText> sources;
  for (const std::string& text : texts) sources.push_back({"", text});
  // All files compile as one list of sources, each text paired with an empty string. The shipped
  // world must give no diagnostic, warnings included.
  const mapc::CompileResult result = compileWorld(sources);
  EXPECT_TRUE(result.diagnostics.empty()) << describe(result.diagnostics);
}

}  // namespace
