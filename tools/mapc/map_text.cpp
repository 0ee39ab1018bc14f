/*
 * Compiles world text into the map picture and dumps a picture back into text. compileWorld feeds
 * every source through one line-by-line Parser, which collects room blocks, tint lines and errors.
 * It then paints each stored room's tiles into a GridColumns x GridRows picture and settles each
 * room row's tint pixel at column 0 against the room drawn there. It warns about rooms and start
 * cells and sorts the diagnostics by source and line. dumpWorld works the other way: it maps
 * pixels to tiles, writes tint lines only where a compile would not already give that pixel, and
 * writes every room that holds something.
 */
#include "mapc/map_text.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <utility>

namespace mapc {

namespace {

constexpr int TintDarkness = 16;   // a tint with every channel below this shows nothing
constexpr int MaxNumberDigits = 9;  // keeps parsed numbers far from overflow

// Room blocks by (row, column), so that walking the map visits them in reading order.
using RoomKey = std::pair<int, int>;

// Where something was written: which text, which line.
struct Place {
  int source = 0;
  int line = 0;
};

struct Room {
  Place place;  // its 'room' header
  std::vector<std::string> rows;
};

struct TintLine {
  Colour colour = 0;
  Place place;
};

std::string roomName(int rx, int ry) {
  return "room (" + std::to_string(rx) + ", " + std::to_string(ry) + ")";
}

// Shows a colour's channels as "(R, G, B)" in decimal; numbersText gives the same channels as
// 'tint' line arguments.
std::string colourText(Colour colour) {
  return "(" + std::to_string((colour >> 16) & 255) + ", " + std::to_string((colour >> 8) & 255) + ", " +
         std::to_string(colour & 255) + ")";
}

std::string numbersText(Colour colour) {
  return std::to_string((colour >> 16) & 255) + " " + std::to_string((colour >> 8) & 255) + " " +
         std::to_string(colour & 255);
}

// Quotes a tile's symbol for messages, with '?' for a code without a legend entry, whereas
// symbolOf falls back to '.' for dumped rows.
std::string symbolText(TileCode code) {
  const LegendEntry* entry = findLegend(code);
  return std::string("'") + (entry ? entry->symbol : '?') + "'";
}

char symbolOf(TileCode code) {
  const LegendEntry* entry = findLegend(code);
  return entry ? entry->symbol : '.';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view trimLeft(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  return s;
}

// The arguments of a 'room' or 'tint' line, separated by blanks or commas.
std::vector<std::string_view> splitArguments(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  // Runs of blanks and commas count as one separator, so "3, 10,20 30" yields four arguments and
  // never an empty one.
  while (i < s.size()) {
    while (i < s.size() && (isBlank(s[i]) || s[i] == ',')) ++i;
    std::size_t start = i;
    while (i < s.size() && !isBlank(s[i]) && s[i] != ',') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// Accepts an optional leading '-' and one to nine digits; '-' alone, '+', a blank or any other
// character gives nullopt. Nine digits stay below 10^9, within int.
std::optional<int> parseNumber(std::string_view token) {
  bool negative = !token.empty() && token.front() == '-';
  if (negative) token.remove_prefix(1);
  if (token.empty() || token.size() > MaxNumberDigits) return std::nullopt;
  int value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// Printable words are quoted; anything else is named by its bytes.
std::string quoteWord(std::string_view word) {
  constexpr std::size_t MaxShown = 16;
  std::string shown;
  for (char c : word.substr(0, MaxShown)) {
    unsigned char u = static_cast<unsigned char>(c);
    // A control byte among the first 16 characters leaves the word unnamed, so raw control bytes
    // never reach a message.
    if (u < 0x20 || u == 0x7F) return "that line";
    shown += c;
  }
  if (word.size() > MaxShown) shown += "...";
  return "'" + shown + "'";
}

// How a character that names no cell is shown in an error.
std::string describeCharacter(std::string_view utf8) {
  unsigned char first = static_cast<unsigned char>(utf8.front());
  if (first == ' ') return "a space (empty cells are '.')";
  if (first == '\t') return "a tab (empty cells are '.')";
  // A lone byte of 0x80 or more is a stray UTF-8 byte, so it is named in hex, e.g. "byte 0x9c",
  // rather than printed.
  if (first < 0x20 || first == 0x7F || (first >= 0x80 && utf8.size() == 1)) {
    static const char Hex[] = "0123456789abcdef";
    return std::string("byte 0x") + Hex[first >> 4] + Hex[first & 15];
  }
  return "'" + std::string(utf8) + "'";
}

// The bytes of the UTF-8 character that starts at s[i] (1 for a stray byte).
std::size_t characterLength(std::string_view s, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte sets the length: below 0x80 one, 0xF0-0xF7 four, any other byte from 0xE0 three,
  // 0xC0 and up two, and anything else one.
  std::size_t length = c < 0x80 ? 1 : c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  // A sequence cut short by the end of the line, or whose next bytes are not all 10xxxxxx
  // continuation bytes, counts as one stray byte.
  if (i + length > s.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// A line made only of legend symbols looks like a room row, which lets parseLine tell stray rows
// from unknown words.
bool onlyCellCharacters(std::string_view s) {
  for (char c : s) {
    if (!findLegend(c)) return false;
  }
  return true;
}

// Reads the lines of a world text into room blocks and tint lines.
class Parser {
 public:
  // Rooms whose header and every row were sound, keyed by (row, column).
  std::map<RoomKey, Room> rooms;
  // At most one tint line per room row; a later one for the same row is an error and the first one
  // stays.
  std::optional<TintLine> tints[RoomsDown];
  // Errors only; compileWorld adds warnings afterwards.
  std::vector<Diagnostic> diagnostics;

  explicit Parser(const std::vector<SourceText>& sources) : sources_(sources) {}

  // Called once per source. Rooms, tints and the record of headers carry over between calls, so a
  // room written in two texts is reported as a duplicate.
  void parse(std::string_view text, int source) {
    source_ = source;
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) text.remove_prefix(ByteOrderMark.size());
    int line = 0;
    while (!text.empty()) {
      std::size_t end = text.find('\n');
      std::string_view raw = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      // A trailing carriage return is removed, so CRLF texts read like LF ones.
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      parseLine(raw, ++line);
    }
    // A room still open at the end of a text is closed here, so a missing final blank line loses
    // nothing and a room never spans two texts.
    closeBlock();
  }

 private:
  // The room whose rows are being read.
  struct Block {
    bool open = false;
    bool keep = false;  // its header was sound: the room is stored if its rows are
    // Set by any bad row; the room is then reported but never stored.
    bool rowsBad = false;
    // Limits a room with many extra rows to one error.
    bool overflowReported = false;
    // line is the header's line, where a short room is reported.
    int rx = 0, ry = 0, line = 0;
    std::vector<std::string> rows;
  };

  const std::vector<SourceText>& sources_;
  int source_ = 0;  // the text being read
  Block block_;
  std::map<RoomKey, Place> headerLines_;  // every room header seen, for duplicates
  bool strayRowReported_ = false;        // one error for a run of rows outside a room

  void error(int line, std::string message) {
    diagnostics.push_back({Diagnostic::Severity::Error, line, std::move(message), source_});
  }

  // An earlier place, as a message names it: the line alone within the same text.
  std::string placeName(const Place& earlier) const {
    if (earlier.source == source_) return "line " + std::to_string(earlier.line);
    // A place in another text is named as "name:line" after that source.
    return sources_[earlier.source].name + ":" + std::to_string(earlier.line);
  }

  // A room whose header failed has no valid coordinates, so its messages call it "this room".
  std::string blockName() const { return block_.keep ? roomName(block_.rx, block_.ry) : "this room"; }

  void parseLine(std::string_view raw, int line) {
    // Everything after ';' is a comment, whether it follows a row or fills the line.
    std::size_t comment = raw.find(';');
    std::string_view content = trimRight(raw.substr(0, comment));
    std::string_view trimmed = trimLeft(content);
    if (trimmed.empty()) {
      // A comment line keeps a room open; a blank line ends it.
      if (comment == std::string_view::npos) closeBlock();
      // Any blank or comment line also ends a run of stray rows, so the next run is reported
      // again.
      strayRowReported_ = false;
      return;
    }
    // The first word ends at the first space or tab; find gives npos when there is none, so min
    // picks whichever comes first, or the whole line.
    std::string_view word = trimmed.substr(0, std::min(trimmed.find(' '), trimmed.find('\t')));
    std::string_view rest = trimmed.substr(word.size());
    // 'room' and 'tint' are recognised even inside an open room, and they close it first.
    if (word == "room") {
      closeBlock();
      openRoom(splitArguments(rest), line);
    } else if (word == "tint") {
      closeBlock();
      readTint(splitArguments(rest), line);
    } else if (block_.open) {
      addRow(content, line);
    } else if (onlyCellCharacters(content)) {
      if (!strayRowReported_) {
        error(line, "cells outside a room: a room's 15 rows follow its 'room RX RY' line, with no blank line");
      }
      strayRowReported_ = true;
      // Returns before the reset below so that the rest of this run stays silent.
      return;
    } else {
      error(line, quoteWord(word) + " is not a 'room RX RY' line, a 'tint RY R G B' line or a comment");
    }
    strayRowReported_ = false;
  }

  void openRoom(const std::vector<std::string_view>& args, int line) {
    // The block opens even when the header is bad, so its rows are taken as rows rather than
    // reported as stray; keep stays false, so the room is never stored.
    block_ = Block{};
    block_.open = true;
    block_.line = line;
    if (args.size() != 2) {
      error(line, "'room' takes two numbers, the room's column and row: 'room RX RY'");
      return;
    }
    std::optional<int> rx = parseNumber(args[0]);
    std::optional<int> ry = parseNumber(args[1]);
    if (!rx || !ry) {
      error(line, quoteWord(!rx ? args[0] : args[1]) + " is not a number");
      return;
    }
    if (*rx < 0 || *rx >= RoomsAcross || *ry < 0 || *ry >= RoomsDown) {
      error(line, roomName(*rx, *ry) + " is outside the world: room columns and rows go from 0 to 31");
      return;
    }
    // Keyed (row, column) like rooms; emplace keeps the first place, so a duplicate message names
    // where the room was first written.
    auto [seen, isNew] = headerLines_.emplace(RoomKey{*ry, *rx}, Place{source_, line});
    if (!isNew) {
      error(line, roomName(*rx, *ry) + " is written twice (first at " + placeName(seen->second) + ")");
      return;
    }
    block_.keep = true;
    block_.rx = *rx;
    block_.ry = *ry;
  }

  void addRow(std::string_view content, int line) {
    // Extra rows are not stored, so rows.size() never exceeds RoomRows.
    if (block_.rows.size() == static_cast<std::size_t>(RoomRows)) {
      if (!block_.overflowReported) error(line, blockName() + " has more than 15 rows");
      block_.overflowReported = true;
      block_.rowsBad = true;
      return;
    }
    // The row is stored before it is checked, so a bad row still counts toward the row total and
    // does not also trigger the "too few rows" error.
    block_.rows.emplace_back(content);
    // Columns count characters, not bytes: a three-byte character moves one column.
    int column = 1;
    for (std::size_t i = 0; i < content.size(); ++column) {
      std::size_t length = characterLength(content, i);
      // Only single-byte characters can be legend symbols; the first bad one ends the check of
      // that row with one error.
      if (length != 1 || !findLegend(content[i])) {
        error(line, "bad character " + describeCharacter(content.substr(i, length)) + " at column " +
                        std::to_string(column));
        block_.rowsBad = true;
        return;
      }
      i += length;
    }
    // Reached only when every byte is a legend symbol, so content.size() is the cell count.
    if (content.size() != static_cast<std::size_t>(RoomColumns)) {
      error(line, "a row of " + std::to_string(content.size()) + " cells; a room row has 20");
      block_.rowsBad = true;
    }
  }

  void closeBlock() {
    if (!block_.open) return;
    block_.open = false;
    std::size_t count = block_.rows.size();
    // A short room is reported at its header line and dropped, even if every row it has is sound.
    if (count < static_cast<std::size_t>(RoomRows)) {
      error(block_.line, blockName() + " has " + (count == 0 ? std::string("no rows") : std::to_string(count) + (count == 1 ? " row" : " rows")) +
                             "; a room has 15 rows of 20 cells");
      return;
    }
    if (block_.keep && !block_.rowsBad) {
      // A room stored here has exactly RoomRows rows of RoomColumns legend symbols, which
      // compileWorld relies on when it indexes the rows without checks.
      rooms[RoomKey{block_.ry, block_.rx}] = Room{Place{source_, block_.line}, std::move(block_.rows)};
    }
  }

  void readTint(const std::vector<std::string_view>& args, int line) {
    if (args.size() != 4) {
      error(line, "'tint' takes four numbers, the room row and its colour: 'tint RY R G B'");
      return;
    }
    int values[4];
    for (int k = 0; k < 4; ++k) {
      std::optional<int> value = parseNumber(args[k]);
      if (!value) {
        error(line, quoteWord(args[k]) + " is not a number");
        return;
      }
      values[k] = *value;
    }
    int ry = values[0];
    // Arguments are checked in order, the row first and then each channel, and only the first
    // failure is reported for the line.
    if (ry < 0 || ry >= RoomsDown) {
      error(line, "a tint for room row " + std::to_string(ry) + ": room rows go from 0 to 31");
      return;
    }
    for (int k = 1; k < 4; ++k) {
      if (values[k] < 0 || values[k] > 255) {
        error(line, "tint colour value " + std::to_string(values[k]) + " is outside 0-255");
        return;
      }
    }
    if (tints[ry]) {
      error(line, "room row " + std::to_string(ry) + " already has a tint (" + placeName(tints[ry]->place) + ")");
      return;
    }
    tints[ry] = TintLine{toolkit::rgb(values[1], values[2], values[3]), Place{source_, line}};
  }
};

// The tint a row without a tint line gets, for the cell its tint pixel shows.
std::optional<Colour> defaultTint(TileCode shown) {
  // A '#' cell gets WallTint and an empty cell OpenTint. Any other tile gets no default, because
  // the tint pixel is also that cell's pixel and a plain colour would replace the tile.
  if (shown == TileCode::Wall) return WallTint;
  if (shown == TileCode::Empty) return OpenTint;
  return std::nullopt;
}

// A pixel that marks its room on the pause map: no colour channel is zero.
bool marksRoom(Colour colour) { return (colour >> 16 & 255) && (colour >> 8 & 255) && (colour & 255); }

// Lists, space-separated, the symbol of each tile colour that marks a room, for the warning about
// rooms missing from the pause map.
std::string markingSymbols() {
  std::string out;
  for (const TileColour& entry : TileColours) {
    if (!marksRoom(toolkit::rgb(entry.r, entry.g, entry.b))) continue;
    if (!out.empty()) out += ' ';
    out += symbolOf(entry.code);
  }
  return out;
}

// Only column 0 of the first line of each room row holds a tint: y = 0, RoomRows, 2 * RoomRows and
// so on.
bool isTintPixel(int x, int y) { return x == 0 && y % RoomRows == 0; }

// Checks and warns about what a room holds once the picture is complete.
void checkRoom(const toolkit::Picture& picture, int rx, int ry, Place place, std::vector<Diagnostic>& out) {
  // content ignores the tint pixel, whose colour is the row's tint rather than a written cell;
  // marked ignores the whole of picture column 0.
  bool content = false;
  bool marked = false;
  for (int y = ry * RoomRows; y < (ry + 1) * RoomRows; ++y) {
    for (int x = rx * RoomColumns; x < (rx + 1) * RoomColumns; ++x) {
      Colour colour = picture.at(x, y);
      if (tileOfColour(colour) != TileCode::Empty && !isTintPixel(x, y)) content = true;
      // x is a picture column, so only rooms in room column 0 lose a column to this test.
      if (x != 0 && marksRoom(colour)) marked = true;
    }
  }
  auto warn = [&](std::string message) {
    out.push_back({Diagnostic::Severity::Warning, place.line, std::move(message), place.source});
  };
  if (ry == 0) {
    warn(roomName(rx, ry) + " is in room row 0, which ends the game when it is reached: it is never shown");
  }
  if (!content) {
    warn(roomName(rx, ry) + " holds only empty cells" + (rx == 0 ? " besides its tint cell" : ""));
  } else if (!marked) {
    warn(roomName(rx, ry) + " will not show on the pause map: only " + markingSymbols() +
         " mark a room, and not in column 0");
  }
}

}  // namespace

// A colour with no entry in the table reads as Empty; dumpWorld counts such colours as dropped
// pixels.
TileCode tileOfColour(Colour colour) {
  const TileColour* entry = findTileColour((colour >> 16) & 255, (colour >> 8) & 255, colour & 255);
  return entry ? entry->code : TileCode::Empty;
}

// A code without a colour entry gives 0.
Colour colourOfTile(TileCode code) {
  const TileColour* entry = findTileColour(code);
  return entry ? toolkit::rgb(entry->r, entry->g, entry->b) : 0;
}

// Warnings alone never fail a compile; any single error does.
bool CompileResult::failed() const {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& d) { return d.severity == Diagnostic::Severity::Error; });
}

CompileResult compileWorld(const std::vector<SourceText>& sources) {
  Parser parser(sources);
  for (std::size_t k = 0; k < sources.size(); ++k) parser.parse(sources[k].text, static_cast<int>(k));
  CompileResult result;
  result.diagnostics = std::move(parser.diagnostics);
  auto report = [&](Diagnostic::Severity severity, Place place, std::string message) {
    result.diagnostics.push_back({severity, place.line, std::move(message), place.source});
  };
  toolkit::Picture& picture = result.picture;
  // The picture starts all 0, and unwritten rooms keep that colour.
  picture = toolkit::Picture(GridColumns, GridRows, 0);

  for (const auto& [key, room] : parser.rooms) {
    // Keys are (row, column), so the pair unpacks as ry and then rx.
    auto [ry, rx] = key;
    for (int row = 0; row < RoomRows; ++row) {
      for (int column = 0; column < RoomColumns; ++column) {
        // Every stored row passed addRow's legend check and has RoomColumns characters, so
        // findLegend finds an entry and the index is in range.
        TileCode code = findLegend(room.rows[row][column])->code;
        picture.at(rx * RoomColumns + column, ry * RoomRows + row) = colourOfTile(code);
      }
    }
  }

  // The tint of each room row is the pixel at column 0 of its first row,
  // which is also the top-left cell of the row's room at column 0.
  for (int ry = 0; ry < RoomsDown; ++ry) {
    const int y = ry * RoomRows;
    // Only room (0, ry) shares the tint pixel, so only its top-left cell is compared with the
    // tint.
    auto roomAtLeft = parser.rooms.find(RoomKey{ry, 0});
    const bool written = roomAtLeft != parser.rooms.end();
    // With no room at the left the cell counts as Empty, so a row without a tint line gets
    // OpenTint.
    const TileCode shown = written ? tileOfColour(picture.at(0, y)) : TileCode::Empty;
    const std::string cellName = "cell (0, " + std::to_string(y) + ")";
    const std::string rowName = "room row " + std::to_string(ry);
    if (const std::optional<TintLine>& tint = parser.tints[ry]) {
      const TileCode made = tileOfColour(tint->colour);
      // A tint whose tile differs from the one the room's top-left cell shows would change the
      // room, so it is an error; for example, a tint in the wall colour over a room whose top-left
      // cell is '.'.
      if (written && made != shown) {
        report(Diagnostic::Severity::Error, tint->place,
               "the tint " + colourText(tint->colour) + " of " + rowName + " is also " + cellName +
                   ", the top-left cell of " + roomName(0, ry) + ", where it makes " + symbolText(made) +
                   " but the room shows " + symbolText(shown));
      } else if (!written && made != TileCode::Empty) {
        report(Diagnostic::Severity::Warning, tint->place,
               "the tint " + colourText(tint->colour) + " of " + rowName + " also puts " + symbolText(made) + " at " +
                   cellName + ", in " + roomName(0, ry) + ", which is not written" +
                   (made == TileCode::Wall ? "; 'tint " + std::to_string(ry) + " 254 254 254' is white without it"
                                           : std::string()));
      }
      // Rooms are ordered by (row, column), so row ry holds a room exactly when the lower bounds
      // of (ry, 0) and (ry + 1, 0) differ.
      const bool rowUsed = parser.rooms.lower_bound(RoomKey{ry, 0}) != parser.rooms.lower_bound(RoomKey{ry + 1, 0});
      const Colour c = tint->colour;
      // Too dark means all three channels below TintDarkness: (10, 20, 5) passes, because 20 is
      // not below 16.
      if (rowUsed && (c >> 16 & 255) < TintDarkness && (c >> 8 & 255) < TintDarkness && (c & 255) < TintDarkness) {
        report(Diagnostic::Severity::Warning, tint->place,
               "the tint " + colourText(c) + " of " + rowName + " is too dark: nothing in that row can be seen");
      }
      // The tint replaces the room's top-left pixel; the check above made sure that when a room is
      // written there, the new colour is the same tile.
      picture.at(0, y) = tint->colour;
    } else if (std::optional<Colour> fallback = defaultTint(shown)) {
      picture.at(0, y) = *fallback;
    } else {
      // Only reached when room (0, ry) exists, because an absent room counts as Empty and gets
      // OpenTint, so roomAtLeft is valid here.
      report(Diagnostic::Severity::Error, roomAtLeft->second.place,
             roomName(0, ry) + " begins with " + symbolText(shown) + ", but its top-left " + cellName +
                 " is also the tint of " + rowName + ": make that cell '#' or '.', or add 'tint " +
                 std::to_string(ry) + " " + numbersText(colourOfTile(shown)) + "'");
    }
  }

  for (const auto& [key, room] : parser.rooms) {
    checkRoom(picture, key.second, key.first, room.place, result.diagnostics);
  }

  // The scan is row-major, so the last start found is the lowest one, rightmost within its row.
  int starts = 0;
  int lastX = 0, lastY = 0;
  for (int y = 0; y < GridRows; ++y) {
    for (int x = 0; x < GridColumns; ++x) {
      if (tileOfColour(picture.at(x, y)) != TileCode::Start) continue;
      ++starts;
      lastX = x;
      lastY = y;
    }
  }
  if (starts == 0) {
    report(Diagnostic::Severity::Warning, Place{}, "no start cell 'S': a new game has nowhere to begin");
  } else if (starts > 1) {
    report(Diagnostic::Severity::Warning, Place{},
           std::to_string(starts) + " start cells 'S': a new game begins at the last, cell (" + std::to_string(lastX) +
               ", " + std::to_string(lastY) + ")");
  }

  std::stable_sort(result.diagnostics.begin(), result.diagnostics.end(), [](const Diagnostic& a, const Diagnostic& b) {
    auto order = [](const Diagnostic& d) { return d.line == 0 ? std::pair(INT_MAX, 0) : std::pair(d.source, d.line); };
    return order(a) < order(b);
  });
  return result;
}

std::string legendHeader() {
  std::string out =
      "; ザンベルト -Zanvelt- world map: zanvelt-mapc compiles it into the map picture.\n"
      ";\n"
      "; The world is 32 x 32 rooms of 20 x 15 cells. Room (0, 0) is the top-left\n"
      "; one; reaching room row 0 ends the game.\n"
      ";   room RX RY      heads a room: its 15 rows of 20 cells follow, one\n"
      ";                   character a cell; rooms not written are empty\n"
      ";   tint RY R G B   the tint of room row RY, each value 0-255\n"
      ";   ; text          a comment, on a line of its own or after a row\n"
      "; The tint of room row RY is also the top-left cell of room (0, RY): a tint\n"
      "; of a tile colour puts that tile there, and the room must show it. A row\n"
      "; without a tint line is white: (255, 255, 255) when that cell is '#', and\n"
      "; (254, 254, 254), which is no tile colour, when it is '.'.\n"
      ";\n"
      "; Legend:\n";
  // Pads each name to 19 characters so the descriptions line up; an entry with an empty
  // description gets no padding.
  constexpr std::size_t NameWidth = 19;
  for (const LegendEntry& entry : Legend) {
    std::string line = std::string(";   ") + entry.symbol + "  " + entry.name;
    if (*entry.description) {
      line.append(NameWidth - std::string_view(entry.name).size(), ' ');
      line += entry.description;
    }
    out += line + "\n";
  }
  return out;
}

// fileWidth and fileHeight are the picture file's own size and feed only the note about size. Grid
// cells outside the picture stay Empty.
DumpResult dumpWorld(const toolkit::Picture& picture, int fileWidth, int fileHeight) {
  DumpResult result;
  auto inside = [&](int x, int y) { return x < picture.width && y < picture.height; };
  std::vector<TileCode> cells(static_cast<std::size_t>(GridColumns) * GridRows, TileCode::Empty);
  auto cell = [&](int x, int y) -> TileCode& { return cells[static_cast<std::size_t>(y) * GridColumns + x]; };
  for (int y = 0; y < GridRows; ++y) {
    for (int x = 0; x < GridColumns; ++x) {
      if (!inside(x, y)) continue;
      // Bits above the 24 colour bits are masked off before the lookup.
      Colour colour = picture.at(x, y) & 0xFFFFFF;
      cell(x, y) = tileOfColour(colour);
      // Counts non-black pixels whose colour names no tile, except tint pixels, whose colour is a
      // tint rather than a cell.
      if (cell(x, y) == TileCode::Empty && colour != 0 && !isTintPixel(x, y)) ++result.droppedPixels;
    }
  }
  // A room is kept when it holds anything besides its tint pixel.
  auto kept = [&](int rx, int ry) {
    for (int y = ry * RoomRows; y < (ry + 1) * RoomRows; ++y) {
      for (int x = rx * RoomColumns; x < (rx + 1) * RoomColumns; ++x) {
        if (cell(x, y) != TileCode::Empty && !isTintPixel(x, y)) return true;
      }
    }
    return false;
  };

  std::string& out = result.text;
  out = legendHeader();
  if (result.droppedPixels > 0) {
    out += "; " + std::to_string(result.droppedPixels) + " pixel" + (result.droppedPixels == 1 ? "" : "s") +
           " of colours that name no cell are empty cells here.\n";
  }
  if (fileWidth != GridColumns || fileHeight != GridRows) {
    out += "; The picture is " + std::to_string(fileWidth) + " x " + std::to_string(fileHeight) +
           ", not 640 x 480: ";
    // A picture can be both: at 700 x 400 its missing rows become empty and its extra columns are
    // ignored.
    bool smaller = fileWidth < GridColumns || fileHeight < GridRows;
    bool larger = fileWidth > GridColumns || fileHeight > GridRows;
    if (smaller) out += "the cells it lacks are empty here";
    if (smaller && larger) out += ", and ";
    if (larger) out += "only its top-left 640 x 480 pixels are the world";
    out += ".\n";
  }

  std::string tintLines;
  for (int ry = 0; ry < RoomsDown; ++ry) {
    const int y = ry * RoomRows;
    if (!inside(0, y)) continue;
    const Colour tint = picture.at(0, y) & 0xFFFFFF;
    // Compares the pixel with the default compileWorld would choose from the same cell, so a tint
    // line is written only when the default would not recreate the pixel.
    const bool written = kept(0, ry);
    const std::optional<Colour> fallback = defaultTint(written ? cell(0, y) : TileCode::Empty);
    // An optional with no default never equals a colour, so a row whose top-left cell has no
    // default tint always gets a tint line.
    if (fallback == tint) continue;
    const TileCode made = tileOfColour(tint);
    // When room (0, ry) is not dumped, a comment notes that the tint also places a tile there, as
    // compileWorld's warning does.
    if (!written && made != TileCode::Empty) {
      tintLines += "; the tint of room row " + std::to_string(ry) + " is also " + symbolText(made) + " at cell (0, " +
                   std::to_string(y) + ")\n";
    }
    tintLines += "tint " + std::to_string(ry) + " " + numbersText(tint) + "\n";
  }
  // All tint lines go in one block, after a blank line and ahead of every room.
  if (!tintLines.empty()) out += "\n" + tintLines;

  for (int ry = 0; ry < RoomsDown; ++ry) {
    for (int rx = 0; rx < RoomsAcross; ++rx) {
      // Rooms holding nothing besides a tint pixel are left out; compiling treats unwritten rooms
      // as empty.
      if (!kept(rx, ry)) continue;
      out += "\nroom " + std::to_string(rx) + " " + std::to_string(ry) + "\n";
      for (int y = ry * RoomRows; y < (ry + 1) * RoomRows; ++y) {
        // Each cell becomes its legend symbol, or '.' for a code without one.
        for (int x = rx * RoomColumns; x < (rx + 1) * RoomColumns; ++x) out += symbolOf(cell(x, y));
        out += '\n';
      }
    }
  }
  return result;
}

}  // namespace mapc
