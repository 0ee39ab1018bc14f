// How much room for error a route leaves a player. Every press of the route
// (a frame of jump or dash) is moved earlier and later, frame by frame: the
// wait before it shorter or longer, the rest of its room's presses moving with
// it. The room is played again from a copy of the game as it was before the
// moved press, and the shift passes when the player still leaves into the same
// next room, with no fewer dashes left, no smaller capacity and no fewer items,
// within the room's own frames plus a margin.
//
// A shift can also reach a trap: the player with no ground, no dash left and
// no jump, going round a loop of boosters that no key can leave.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "route/route_script.h"

struct Player;
struct WorldGrid;

namespace route {

// A band of the tower: its name and room rows.
struct BandRows {
  const char* name;
  int firstRow, lastRow;
};

// The bands of the shipped tower, bottom up.
extern const std::vector<BandRows> TowerBands;

struct SlackOptions {
  int maxShift = 30;       // frames tried on each side; a window that reaches it is cut there
  int nearShift = 2;       // shifts always tried on each side, to find the traps next to a press
  int marginFrames = 180;  // frames a shifted room may take beyond its own
  int trapFrames = 1200;   // frames a failed shift is followed to tell a trap
  // A later press of the room that does nothing where a shift puts it (a
  // jump before the landing) is pressed again the next frame, as a player
  // does, for at most this many frames in all.
  int pressAgainFrames = 60;
  // Shown every frame of the shifted plays of the press on this script line
  // (0: none), for finding out why a shift fails.
  int watchLine = 0;
  std::function<void(int shift, long frame, const Player& player)> watch;
};

// What ends a window on its early side when no shift there fails.
enum class EarlyBound {
  None,        // a shift fails
  RoomPress,   // the press before it in the same room: a chain of quick presses
  OtherPress,  // the press before it, in an earlier room
  PlayStart,   // the first frame of play
  Cut,         // maxShift
};

struct PressSlack {
  int line = 0;    // line of the script
  long frame = 0;  // frame of the script, from its first (1-based)
  replay::HeldControls held = 0;
  int visit = 0;     // index into the visits
  bool acts = true;  // the press does something where the script makes it; else it is not measured
  // The earliest shift (<= 0) from which every shift up to 0 passes; a press
  // so soon that it does nothing passes, since the player presses again.
  int earliest = 0;
  int latest = 0;  // the latest shift (>= 0) up to which every shift passes
  EarlyBound earlyBound = EarlyBound::None;
  bool lateOpen = false;  // taken off from standing, every phase passes: lateness is free
  bool lateCut = false;   // the window reached maxShift
  // A take-off from standing: the frames of the rest cycle (0: not from
  // standing) and how many of its phases pass.
  int restPhases = 0;
  int restPasses = 0;
  std::vector<int> trapShifts;      // tried shifts that end in a trap
  std::string earlyMiss, lateMiss;  // what the first failing shift on each side did

  // The frames of the window; an open one counts as OpenWidth.
  int width() const { return lateOpen ? OpenWidth : latest - earliest + 1; }
  bool luck() const { return restPasses > 0 && restPasses < restPhases; }
  static constexpr int OpenWidth = 1000;
};

struct RoomVisit {
  int roomX = 0, roomY = 0;
  long firstFrame = 0, lastFrame = 0;       // frames of the script; the last one leaves
  int nextX = 0, nextY = 0;                 // the room entered on leaving; nextY 0 is the goal
  bool gravity = false, afterJump = false;  // items held on entering
  std::uint64_t input = 0;          // a digest of the controls held in the visit, to tell the same way taken twice
  int firstPress = 0, presses = 0;  // into the presses
};

struct SlackReport {
  std::string error;  // set when the route could not be measured
  long frames = 0;    // frames of the script played
  std::vector<RoomVisit> visits;
  std::vector<PressSlack> presses;
};

// Plays the script from the title (the headless platform, settings and assets
// up, the working folder holding data/) and measures every press made in
// play. The game's save file may be written as the script plays.
SlackReport measureSlack(const std::vector<Segment>& script, const SlackOptions& options);

// The room visits and presses of the script alone, nothing measured.
SlackReport followRoute(const std::vector<Segment>& script);

// What a route must leave a player.
struct SlackRules {
  int minWidth = 4;       // frames, unless the press before it in the same room bounds it
  int trapFreeShift = 2;  // no shift this near reaches a trap
  bool noLuck = true;     // no take-off from standing that works in some phases only
};

// The presses of the chosen visits that break the rules, one line each.
std::vector<std::string> slackFaults(const SlackReport& report, const SlackRules& rules,
                                     const std::function<bool(const RoomVisit&)>& chosen);

// The narrowness of the chosen visits band by band, then every press, room
// visit by room visit.
void writeSlackTable(std::FILE* out, const SlackReport& report, const std::vector<BandRows>& bands,
                     const std::function<bool(const RoomVisit&)>& chosen);
void writeSlackPresses(std::FILE* out, const SlackReport& report, const std::function<bool(const RoomVisit&)>& chosen);

// The items that change how the player moves.
struct Abilities {
  bool gravity = false, afterJump = false;
  bool operator<(const Abilities& other) const {
    return gravity != other.gravity ? gravity < other.gravity : afterJump < other.afterJump;
  }
};
using RoomAbilities = std::map<std::pair<int, int>, std::set<Abilities>>;

// What a player may hold in each room the routes enter: the items held when
// a route first enters it, and also those plus every item a route takes in
// the same band (a player may come back down to a room of the band).
RoomAbilities abilitiesOnRoutes(const std::vector<const SlackReport*>& routes, const std::vector<BandRows>& bands);

// A player with no dash left caught on boosters with no ground: a loop of
// throws that no key can leave. Each booster of each room is tried as the
// player meets it (held inside, thrown next frame) with each set of items
// the player may hold there.
struct BoosterTrap {
  int cellX = 0, cellY = 0;  // the booster first met
  Abilities abilities;
  int loopFrames = 0;  // frames of the loop
};
std::vector<BoosterTrap> findBoosterTraps(const WorldGrid& world, const RoomAbilities& abilities,
                                          int trapFrames = 3000);

}  // namespace route
