// The route helper's measure of slack: how far each press may move. On a
// small world with a known geometry, and on the shipped world with the main
// route, which must leave a player room for error and no booster loop that
// holds a player with no dash left.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/bmp.h"
#include "play/save_data.h"
#include "route/route_script.h"
#include "route/route_slack.h"
#include "shell/startup.h"
#include "support/test_support.h"
#include "world/world_grid.h"

namespace {

constexpr std::uint32_t Wall = toolkit::rgb(255, 255, 255);
constexpr std::uint32_t StartCell = toolkit::rgb(128, 128, 128);
constexpr std::uint32_t DashItemCell = toolkit::rgb(0, 0, 255);

std::uint32_t colourOf(TileCode code) {
  const TileColour* entry = findTileColour(code);
  return toolkit::rgb(entry->r, entry->g, entry->b);
}

// Rooms (1, 1) and (2, 1) share a floor in row 27. The player starts on it
// in column 25; a jump straight up takes the dash item in (25, 25) and tops
// out in row 23. A wall in column 27 (rows 22 to 26) has a window in row 24
// that a dash to the right passes only while the whole body is in that row,
// into room (2, 1). A dash that meets the wall instead drops onto the
// up-booster in (26, 26), whose throw stops under the wall cell (26, 21) and
// falls back onto it, round and round. The up-booster in (30, 26) throws
// through an up-gate in (30, 23) that a fall lands on.
void writeWindowWorld() {
  toolkit::Picture map(640, 480);
  for (int y = 0; y < 480; ++y) map.at(0, y) = Wall;  // room-row tints
  for (int x = 20; x < 60; ++x) map.at(x, 27) = Wall;
  map.at(25, 26) = StartCell;
  map.at(25, 25) = DashItemCell;
  for (int y = 22; y <= 26; ++y) map.at(27, y) = y == 24 ? 0 : Wall;
  map.at(26, 26) = colourOf(TileCode::BoosterUp);
  map.at(26, 21) = Wall;
  map.at(30, 26) = colourOf(TileCode::BoosterUp);
  map.at(30, 23) = colourOf(TileCode::DashGateUp);
  map.at(30, 21) = Wall;
  for (int y = 22; y <= 26; ++y) map.at(45, y) = Wall;
  std::filesystem::create_directory("data");
  ASSERT_TRUE(toolkit::writeBmp("data/map.bmp", map));
}

std::vector<route::Segment> scriptOf(const std::vector<std::pair<int, const char*>>& steps) {
  std::vector<route::Segment> script;
  int line = 0;
  for (const auto& [count, keys] : steps) {
    route::Segment segment;
    segment.count = count;
    segment.line = ++line;
    EXPECT_TRUE(route::parseKeys(keys, segment.held)) << keys;
    script.push_back(segment);
  }
  return script;
}

class SlackTest : public test::HeadlessTest {};

TEST_F(SlackTest, MeasuresTheWindowOfEachPressAndTheTrapsNextToIt) {
  writeWindowWorld();
  loadSettingsAndAssets();
  // Title, "はじめから", ten frames of play, the jump, and the dash 15
  // frames into it. The body lands in the third frame of play and sinks
  // 0.2 and 0.6 px in the two after each landing, so the jump leaves from
  // 0.6 px below rest (the top at y = 839.6); t frames later the top is at
  // 839.6 - 6t + 0.1t(t + 1), wholly in row 24 (768 to 775) for t = 15 to 17.
  const route::SlackReport report = route::measureSlack(
      scriptOf({{1, "A"}, {1, "-"}, {1, "A"}, {10, "-"}, {1, "A"}, {14, "-"}, {1, "RB"}, {60, "-"}}),
      route::SlackOptions());
  ASSERT_TRUE(report.error.empty()) << report.error;
  ASSERT_FALSE(report.visits.empty());
  EXPECT_EQ(report.visits[0].roomX, 1);
  EXPECT_EQ(report.visits[0].roomY, 1);
  EXPECT_EQ(report.visits[0].nextX, 2);
  EXPECT_EQ(report.visits[0].nextY, 1);
  ASSERT_EQ(report.presses.size(), 2u);

  // The jump from standing: any phase of the rest cycle takes off alike, so
  // lateness is free; sooner it still works, or does nothing before the
  // landing (and the player presses again), back to the start of play.
  const route::PressSlack& jump = report.presses[0];
  EXPECT_EQ(jump.earliest, -10);
  EXPECT_EQ(jump.earlyBound, route::EarlyBound::PlayStart);
  EXPECT_TRUE(jump.lateOpen);
  EXPECT_EQ(jump.restPhases, 3);
  EXPECT_EQ(jump.restPasses, 3);
  EXPECT_TRUE(jump.trapShifts.empty());

  // The dash: three frames, and the wall next to them sends it to the loop.
  const route::PressSlack& dash = report.presses[1];
  EXPECT_EQ(dash.earliest, 0);
  EXPECT_EQ(dash.latest, 2);
  EXPECT_EQ(dash.width(), 3);
  EXPECT_EQ(dash.earlyBound, route::EarlyBound::None);
  EXPECT_FALSE(dash.lateOpen);
  EXPECT_EQ(dash.restPhases, 0);
  EXPECT_EQ(dash.trapShifts, (std::vector<int>{-2, -1, 3}));

  const std::vector<std::string> faults =
      route::slackFaults(report, route::SlackRules{4, 2, true}, [](const route::RoomVisit&) { return true; });
  EXPECT_EQ(faults.size(), 2u) << "the dash's window and its traps";
}

TEST_F(SlackTest, FindsTheBoosterLoopsThatHoldAPlayerWithNoDashLeft) {
  writeWindowWorld();
  const auto world = std::make_unique<WorldGrid>();
  world->decode(SaveData(), nullptr);
  route::RoomAbilities abilities;
  abilities[{1, 1}] = {route::Abilities{}};
  const std::vector<route::BoosterTrap> traps = route::findBoosterTraps(*world, abilities);
  ASSERT_EQ(traps.size(), 1u) << "the booster under the bare ceiling, not the one under the gate";
  EXPECT_EQ(traps[0].cellX, 26);
  EXPECT_EQ(traps[0].cellY, 26);
  EXPECT_GT(traps[0].loopFrames, 0);
}

// The main route, the way a careful player climbs: every press has a window
// of at least four frames unless the press before it in the same room bounds
// it, no press two frames off either side ends in a trap, and no take-off
// from standing works in only some phases of the rest cycle.
class ShippedWorldSlack : public test::HeadlessTest {
 protected:
  static std::vector<route::Segment> route(const char* name) {
    std::vector<route::Segment> script;
    std::string error;
    EXPECT_TRUE(route::readScript(std::string(ZANVELT_SOURCE_DIR) + "/levels/" + name, script, error)) << error;
    return script;
  }
};

TEST_F(ShippedWorldSlack, TheMainRouteLeavesRoomForErrorEverywhere) {
  test::linkGeneratedData();
  loadSettingsAndAssets();
  // Four frames either side tell whether a window reaches four frames.
  route::SlackOptions options;
  options.maxShift = 4;
  const route::SlackReport report = route::measureSlack(route("route.txt"), options);
  ASSERT_TRUE(report.error.empty()) << report.error;
  EXPECT_GT(report.presses.size(), 500u);
  for (const std::string& fault :
       route::slackFaults(report, route::SlackRules{4, 2, true}, [](const route::RoomVisit&) { return true; })) {
    ADD_FAILURE() << fault;
  }
}

TEST_F(ShippedWorldSlack, NoBoosterLoopHoldsAPlayerWithNoDashLeft) {
  test::linkGeneratedData();
  loadSettingsAndAssets();
  const route::SlackReport main = route::followRoute(route("route.txt"));
  const route::SlackReport full = route::followRoute(route("route-full.txt"));
  ASSERT_TRUE(main.error.empty() && full.error.empty()) << main.error << full.error;
  const route::RoomAbilities abilities = route::abilitiesOnRoutes({&main, &full}, route::TowerBands);
  EXPECT_GT(abilities.size(), 150u) << "every room the routes enter is tried";
  const auto world = std::make_unique<WorldGrid>();
  world->decode(SaveData(), nullptr);
  for (const route::BoosterTrap& trap : route::findBoosterTraps(*world, abilities)) {
    ADD_FAILURE() << "a loop of " << trap.loopFrames << " frames from the booster in cell (" << trap.cellX << ", "
                  << trap.cellY << ")" << (trap.abilities.gravity ? " with the gravity item" : "");
  }
}

}  // namespace
