// zanvelt-route: a helper for writing the world's route. It plays an input
// script from the title (logic only, nothing drawn) and either tells where the
// player is after each line, or searches for the moves that bring the player
// from the script's end to a target.
//
//   zanvelt-route trace  --dir DIR --input FILE
//   zanvelt-route search --dir DIR --input FILE (--cells X1,Y1,X2,Y2 | --goal)
//                        [--standing] [--dashes N] [--nodes N] [--max-frames N]
//                        [--presses A,RA,UB,...] [--waits 1,2,4,...]
//   zanvelt-route map    --dir DIR --input ROUTE [--full ROUTE] --out FILE.png
//   zanvelt-route sheet  --dir DIR --input ROUTE [--full ROUTE] --rows FIRST,LAST --out FILE.png
//   zanvelt-route slack  --dir DIR --input ROUTE [--main ROUTE] [--max-shift N] [--table] [--watch LINE]
//   zanvelt-route traps  --dir DIR --input ROUTE --full ROUTE
// map draws the whole world small with the route (and the full route under
// it, in another colour) traced over it; sheet draws the rooms of room rows
// FIRST to LAST at full size with the routes over them. slack measures how
// far each press of the route may move and still work, and prints every
// press (unless --table), a table by band and the presses that break the
// rules; with --main, the room visits the main route does not make the same
// way are the detours, held to the looser rules of detours; --watch prints
// every frame of the shifted plays of the press on that line of the script.
// traps looks for loops of boosters that can hold a player with no dash
// left, in every room the routes enter, with the items a player may hold
// there. slack and traps exit with 1 when they find something.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/driver.h"
#include "play/main_game.h"
#include "play/message_line.h"
#include "play/player.h"
#include "play/save_data.h"
#include "route/route_script.h"
#include "route/route_search.h"
#include "route/route_slack.h"
#include "route/world_pictures.h"
#include "shell/option_data.h"
#include "shell/scene_factory.h"
#include "shell/startup.h"
#include "world/world_grid.h"

namespace {

std::vector<int> numbers(const char* text) {
  std::vector<int> values;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, ',')) values.push_back(std::atoi(part.c_str()));
  return values;
}

std::vector<std::string> words(const char* text) {
  std::vector<std::string> values;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, ',')) values.push_back(part);
  return values;
}

const char* sceneName(const GameLoop* scene) {
  if (!scene) return "none";
  if (dynamic_cast<const MainGame*>(scene)) return "play";
  return "other";
}

void describe(const GameLoop* scene, long frame, int line) {
  const auto* game = dynamic_cast<const MainGame*>(scene);
  if (!game) {
    std::printf("line %4d  frame %6ld  %s\n", line, frame, sceneName(scene));
    return;
  }
  const Player& p = *game->player;
  std::printf("line %4d  frame %6ld  x %8.3f y %8.3f  cell %3d,%3d  room %2d,%2d  vx %5.2f vy %6.2f  g%d  dash %d/%d%s%s%s\n",
              line, frame, p.x, p.y, cellIndex(p.x + 12), cellIndex(p.y + 12), game->grid->cameraCellX / RoomColumns,
              game->grid->cameraCellY / RoomRows, p.vx, p.vy, p.grounded, p.dashCapacity - p.dashesUsed, p.dashCapacity,
              p.noRecharge ? "  norecharge" : "", p.pendingDirection != Direction::None ? "  pending" : "",
              game->goalReached ? "  GOAL" : "");
}

// Rules a route's presses are held to: the main way's, and the looser ones of
// the detours that only the full route takes.
constexpr route::SlackRules MainRules{4, 2, true};
constexpr route::SlackRules DetourRules{2, 2, false};

int slack(const std::vector<route::Segment>& segments, const std::vector<route::Segment>& mainSegments,
          const route::SlackOptions& options, bool tableOnly) {
  // The room visits of the main route, when given: a visit that does not
  // take the same way through the same room is a detour.
  std::set<std::tuple<int, int, int, int, std::uint64_t>> mainWay;
  if (!mainSegments.empty()) {
    const route::SlackReport main = route::followRoute(mainSegments);
    for (const route::RoomVisit& v : main.visits) mainWay.insert({v.roomX, v.roomY, v.nextX, v.nextY, v.input});
  }
  const route::SlackReport report = route::measureSlack(segments, options);
  if (!report.error.empty()) {
    std::fprintf(stderr, "zanvelt-route: %s\n", report.error.c_str());
    return 2;
  }
  const auto all = [](const route::RoomVisit&) { return true; };
  const auto detour = [&mainWay](const route::RoomVisit& v) {
    return mainWay.count({v.roomX, v.roomY, v.nextX, v.nextY, v.input}) == 0;
  };
  if (!tableOnly) route::writeSlackPresses(stdout, report, all);
  std::printf("\n%zu presses in %zu room visits, %ld frames\n", report.presses.size(), report.visits.size(),
              report.frames);
  route::writeSlackTable(stdout, report, route::TowerBands, all);
  std::vector<std::string> faults;
  if (mainWay.empty()) {
    faults = route::slackFaults(report, MainRules, all);
  } else {
    std::printf("\nthe detours (room visits that the main route does not make the same way):\n");
    route::writeSlackTable(stdout, report, route::TowerBands, detour);
    faults = route::slackFaults(report, DetourRules, detour);
  }
  std::printf("\n%zu presses break the rules%s\n", faults.size(), faults.empty() ? "" : ":");
  for (const std::string& fault : faults) std::printf("  %s\n", fault.c_str());
  return faults.empty() ? 0 : 1;
}

// The items a player may hold in each room, from both routes.
route::RoomAbilities routeAbilities(const std::vector<route::Segment>& main, const std::vector<route::Segment>& full) {
  const route::SlackReport mainReport = route::followRoute(main);
  const route::SlackReport fullReport = route::followRoute(full);
  return route::abilitiesOnRoutes({&mainReport, &fullReport}, route::TowerBands);
}

int traps(const std::vector<route::Segment>& main, const std::vector<route::Segment>& full) {
  const route::RoomAbilities abilities = routeAbilities(main, full);
  auto world = std::make_unique<WorldGrid>();
  world->decode(SaveData(), nullptr);
  const std::vector<route::BoosterTrap> found = route::findBoosterTraps(*world, abilities);
  std::map<std::pair<int, int>, std::string> rooms;
  for (const route::BoosterTrap& trap : found) {
    std::string& text = rooms[{trap.cellX / RoomColumns, trap.cellY / RoomRows}];
    char one[96];
    std::snprintf(one, sizeof one, " (%d, %d)%s%s %d", trap.cellX, trap.cellY,
                  trap.abilities.gravity ? " gravity" : "", trap.abilities.afterJump ? " after-jump" : "",
                  trap.loopFrames);
    text += one;
  }
  for (const auto& [room, text] : rooms) {
    std::printf("room (%d, %d): boosters, items, loop frames:%s\n", room.first, room.second, text.c_str());
  }
  std::printf("%zu traps in %zu rooms (%zu rooms tried)\n", found.size(), rooms.size(), abilities.size());
  return found.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zanvelt-route trace|search|map|sheet|slack|traps --dir DIR --input FILE [options]\n");
    return 2;
  }
  const std::string mode = argv[1];
  const bool picture = mode == "map" || mode == "sheet";
  if (mode != "trace" && mode != "search" && mode != "slack" && mode != "traps" && !picture) {
    std::fprintf(stderr, "zanvelt-route: the first argument must be trace, search, map, sheet, slack or traps\n");
    return 2;
  }
  std::string dir = ".";
  std::string input, fullInput, mainInput, out;
  route::SlackOptions slackOptions;
  bool tableOnly = false;
  std::vector<int> rows;
  route::Target target;
  route::SearchOptions options;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto takes = [&](const char* name) { return arg == name && value && ++i; };
    if (takes("--dir")) {
      dir = value;
    } else if (takes("--input")) {
      input = value;
    } else if (takes("--full")) {
      fullInput = value;
    } else if (takes("--main")) {
      mainInput = value;
    } else if (takes("--max-shift")) {
      slackOptions.maxShift = std::max(1, std::atoi(value));
    } else if (takes("--watch")) {
      slackOptions.watchLine = std::atoi(value);
      slackOptions.watch = [](int shift, long frame, const Player& p) {
        std::printf("    shift %+d  frame %4ld  x %8.3f y %8.3f  cell %3d,%3d  vx %5.2f vy %6.2f  g%d  dash %d/%d%s\n",
                    shift, frame, p.x, p.y, cellIndex(p.x + 12), cellIndex(p.y + 12), p.vx, p.vy, p.grounded,
                    p.dashCapacity - p.dashesUsed, p.dashCapacity,
                    p.pendingDirection != Direction::None ? "  pending" : "");
      };
    } else if (arg == "--table") {
      tableOnly = true;
    } else if (takes("--out")) {
      out = std::filesystem::absolute(value).string();
    } else if (takes("--rows")) {
      rows = numbers(value);
    } else if (takes("--cells")) {
      const std::vector<int> v = numbers(value);
      if (v.size() != 4) return 2;
      target.useCells = true;
      target.cellX1 = v[0];
      target.cellY1 = v[1];
      target.cellX2 = v[2];
      target.cellY2 = v[3];
    } else if (arg == "--goal") {
      target.goal = true;
    } else if (arg == "--standing") {
      target.standing = true;
    } else if (takes("--dashes")) {
      target.minDashesLeft = std::atoi(value);
    } else if (takes("--nodes")) {
      options.maxNodes = std::atol(value);
    } else if (takes("--max-frames")) {
      options.maxFrames = std::atoi(value);
    } else if (takes("--presses")) {
      options.presses = words(value);
    } else if (takes("--waits")) {
      options.waits = numbers(value);
    } else {
      std::fprintf(stderr, "zanvelt-route: unknown option '%s'\n", arg.c_str());
      return 2;
    }
  }

  if (picture && (input.empty() || out.empty() || (mode == "sheet" && rows.size() != 2))) {
    std::fprintf(stderr, "zanvelt-route: %s needs --input and --out%s\n", mode.c_str(),
                 mode == "sheet" ? " and --rows FIRST,LAST" : "");
    return 2;
  }
  if (mode == "traps" && (input.empty() || fullInput.empty())) {
    std::fprintf(stderr, "zanvelt-route: traps needs --input and --full\n");
    return 2;
  }
  if ((mode == "slack" || mode == "trace" || mode == "search") && input.empty()) {
    std::fprintf(stderr, "zanvelt-route: %s needs --input\n", mode.c_str());
    return 2;
  }
  std::vector<route::Segment> segments, fullSegments, mainSegments;
  std::string error;
  if ((!input.empty() && !route::readScript(input, segments, error)) ||
      (!fullInput.empty() && !route::readScript(fullInput, fullSegments, error)) ||
      (!mainInput.empty() && !route::readScript(mainInput, mainSegments, error))) {
    std::fprintf(stderr, "zanvelt-route: %s\n", error.c_str());
    return 2;
  }
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "zanvelt-route: cannot enter %s\n", dir.c_str());
    return 2;
  }
  if (startUp(platform::Backend::Headless) != 0) return 2;
  platform::driver::seedRandom(1);

  if (mode == "slack" || mode == "traps") {
    const int status = mode == "slack" ? slack(segments, mainSegments, slackOptions, tableOnly)
                                       : traps(segments, fullSegments);
    shutDown();
    return status;
  }

  if (picture) {
    const route::Path path = route::followScript(segments);
    std::printf("route: %ld frames, %s\n", path.frames, path.cleared ? "cleared" : "not cleared");
    route::Path fullPath;
    std::vector<route::TracedPath> traced;
    if (!fullInput.empty()) {
      fullPath = route::followScript(fullSegments);
      std::printf("full route: %ld frames, %s\n", fullPath.frames, fullPath.cleared ? "cleared" : "not cleared");
      traced.push_back({&fullPath, {0, 200, 255}});
    }
    traced.push_back({&path, {255, 140, 0}});
    const bool written = mode == "map" ? route::writeWorldMap(traced, out)
                                       : route::writeBandSheet(rows[0], rows[1], traced, out);
    if (!written) std::fprintf(stderr, "zanvelt-route: cannot write %s\n", out.c_str());
    shutDown();
    return written ? 0 : 1;
  }

  route::ScriptRun run;
  char lastText[128] = {};
  int lastRoomX = -1, lastRoomY = -1;
  for (const route::Segment& segment : segments) {
    for (int i = 0; i < segment.count && run.step(segment.held); ++i) {
      const MainGame* game = run.game();
      if (mode != "trace" || !game) continue;
      if (game->message->framesLeft > 0 && std::strcmp(game->message->text, lastText) != 0) {
        std::printf("    frame %6ld  message: %s\n", run.frame(), game->message->text);
        std::memcpy(lastText, game->message->text, sizeof lastText);
      }
      const int roomX = game->grid->cameraCellX / RoomColumns;
      const int roomY = game->grid->cameraCellY / RoomRows;
      if (roomX != lastRoomX || roomY != lastRoomY) {
        std::printf("    frame %6ld  room %d,%d\n", run.frame(), roomX, roomY);
        lastRoomX = roomX;
        lastRoomY = roomY;
      }
    }
    if (mode == "trace") describe(run.scene(), run.frame(), segment.line);
  }

  if (mode == "search") {
    const MainGame* game = run.game();
    if (!game) {
      std::fprintf(stderr, "zanvelt-route: the script does not end in play\n");
      shutDown();
      return 2;
    }
    describe(game, run.frame(), 0);
    const route::SearchResult result = route::search(*game, game->input, target, options);
    std::printf("# %s after %ld states, %d frames\n", result.found ? "found" : "not found", result.nodes,
                result.frames);
    for (const route::Segment& s : result.segments) std::printf("%d %s\n", s.count, route::keysText(s.held).c_str());
  }
  shutDown();
  return 0;
}
