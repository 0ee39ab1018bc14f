// The world as text, the form it is authored in: one character a cell, rooms
// as 20 x 15 blocks headed by their room coordinates, one tint per room row.
// compileWorld turns such a text into the 640 x 480 map picture the game
// reads; dumpWorld turns any map picture back into text. For a 640 x 480
// picture whose pixels are all black or tile colours (tint pixels may hold
// any colour), compileWorld(dumpWorld(p)) gives p back; for a text in the
// form dumpWorld writes, dumpWorld(compileWorld(t)) gives t back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/bmp.h"
#include "world/tile_code.h"
#include "world/world_grid.h"

namespace mapc {

// One character of the text and the cell it stands for.
struct LegendEntry {
  TileCode code;
  char symbol;
  const char* name;         // the TileCode's name
  const char* description;  // a few words for the legend; may be empty
};

// Every cell a map picture can hold, Empty first, then in code order.
constexpr LegendEntry Legend[] = {
    {TileCode::Empty, '.', "Empty", ""},
    {TileCode::Start, 'S', "Start", "where a new game begins"},
    {TileCode::Wall, '#', "Wall", ""},
    {TileCode::BreakBlock, 'X', "BreakBlock", "a dash breaks it; back when the room is left"},
    {TileCode::SaveBlock, '$', "SaveBlock", "a dash into it saves the game"},
    {TileCode::NoRechargeWall, '%', "NoRechargeWall", "a wall that stops the next landing refilling dashes"},
    {TileCode::MirrorTopRight, '7', "MirrorTopRight", "a mirror that turns dashes, faces up and right"},
    {TileCode::MirrorBottomLeft, 'L', "MirrorBottomLeft", "a mirror, faces down and left"},
    {TileCode::MirrorTopLeft, 'F', "MirrorTopLeft", "a mirror, faces up and left"},
    {TileCode::MirrorBottomRight, 'J', "MirrorBottomRight", "a mirror, faces down and right"},
    {TileCode::DashGateUp, '^', "DashGateUp", "a gate only upward dashes pass"},
    {TileCode::DashGateDown, 'v', "DashGateDown", "a gate only downward dashes pass"},
    {TileCode::DashGateLeft, '<', "DashGateLeft", "a gate only dashes to the left pass"},
    {TileCode::DashGateRight, '>', "DashGateRight", "a gate only dashes to the right pass"},
    {TileCode::BoosterUp, 'A', "BoosterUp", "throws whatever touches it upward"},
    {TileCode::BoosterDown, 'V', "BoosterDown", "throws downward"},
    {TileCode::BoosterLeft, '{', "BoosterLeft", "throws to the left"},
    {TileCode::BoosterRight, '}', "BoosterRight", "throws to the right"},
    {TileCode::DashItem, '*', "DashItem", "one more dash"},
    {TileCode::MapItem, 'M', "MapItem", "the room map in the pause menu"},
    {TileCode::GpsItem, 'G', "GpsItem", "the player's place on that map"},
    {TileCode::DashUpOrb, '+', "DashUpOrb", "gives one dash back"},
    {TileCode::DashDownOrb, '-', "DashDownOrb", "takes one dash"},
    {TileCode::GravityItem, '~', "GravityItem", "a lighter body"},
    {TileCode::AfterJumpItem, 'H', "AfterJumpItem", "a jump after every dash"},
};

// The entry of a character, or nullptr when it names no cell.
constexpr const LegendEntry* findLegend(char symbol) {
  for (const LegendEntry& entry : Legend) {
    if (entry.symbol == symbol) return &entry;
  }
  return nullptr;
}

// The entry of a code, or nullptr for codes a map never holds.
constexpr const LegendEntry* findLegend(TileCode code) {
  for (const LegendEntry& entry : Legend) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

// A colour of the picture, 0x00RRGGBB as in toolkit::Picture.
using Colour = std::uint32_t;

// Tints of room rows without a tint line: white, and where the tint pixel
// must stay an empty cell, a white that is no tile colour.
constexpr Colour WallTint = toolkit::rgb(255, 255, 255);
constexpr Colour OpenTint = toolkit::rgb(254, 254, 254);

// The cell a picture colour gives (alpha and the progress conditions aside).
TileCode tileOfColour(Colour colour);
// The picture colour of a cell; black for Empty.
Colour colourOfTile(TileCode code);

struct Diagnostic {
  enum class Severity { Warning, Error };
  Severity severity;
  int line;  // 1-based line of the text; 0 for the world as a whole
  std::string message;
  int source = 0;  // which of the compiled texts the line is in
};

// One text of a world given in several files, named for messages.
struct SourceText {
  std::string name;
  std::string_view text;
};

struct CompileResult {
  toolkit::Picture picture;  // 640 x 480; not to be written when failed()
  std::vector<Diagnostic> diagnostics;  // by text and line, whole-world ones last
  bool failed() const;
};

// Compiles a world given as one or more texts, joined as if they were one:
// a room or a tint given twice, in one text or across two, is an error.
// Every fault is reported (lines are 1-based, counted in '\n'); nothing is
// thrown.
CompileResult compileWorld(const std::vector<SourceText>& sources);
inline CompileResult compileWorld(std::string_view text) { return compileWorld({SourceText{"", text}}); }

struct DumpResult {
  std::string text;
  int droppedPixels = 0;  // pixels of colours that name no cell, now Empty
};

// The world of a map picture as text, in the canonical form: the legend
// header, a note of what could not be kept, the tint lines that differ from
// the default, then the rooms that hold anything, by room row and column.
// picture is what the game reads: at most 640 x 480, cells beyond it are
// Empty. fileWidth and fileHeight are the size of the picture file, noted in
// the header when it is not 640 x 480.
DumpResult dumpWorld(const toolkit::Picture& picture, int fileWidth, int fileHeight);
inline DumpResult dumpWorld(const toolkit::Picture& picture) {
  return dumpWorld(picture, picture.width, picture.height);
}

// The comment block that opens every world text: the format and the legend.
std::string legendHeader();

}  // namespace mapc
