// The route helper's search: the moves it finds do in the play scene what the
// search saw them do.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/bmp.h"
#include "play/main_game.h"
#include "play/player.h"
#include "route/route_search.h"
#include "support/test_support.h"
#include "world/world_grid.h"

namespace {

class RouteSearchTest : public test::HeadlessTest {};

TEST_F(RouteSearchTest, TheMovesFoundTakeThePlaySceneToTheTarget) {
  // Room (0, 1): a floor, the start on it, a dash item ahead (the search
  // must put back the cells it empties) and a step two cells high.
  constexpr std::uint32_t Wall = toolkit::rgb(255, 255, 255);
  toolkit::Picture map(640, 480);
  for (int y = 0; y < 480; ++y) map.at(0, y) = Wall;  // room-row tints
  for (int x = 1; x < 20; ++x) map.at(x, 26) = Wall;
  for (int x = 12; x < 20; ++x) map.at(x, 24) = map.at(x, 25) = Wall;
  map.at(3, 25) = toolkit::rgb(128, 128, 128);  // start
  map.at(6, 25) = toolkit::rgb(0, 0, 255);      // dash item
  std::filesystem::create_directory("data");
  ASSERT_TRUE(toolkit::writeBmp("data/map.bmp", map));

  MainGame game(false);
  ASSERT_TRUE(game.complete());
  game.update();

  route::Target target;
  target.useCells = true;
  target.cellX1 = 12;
  target.cellX2 = 19;
  target.cellY1 = target.cellY2 = 23;
  target.standing = true;
  // A few moves keep the search small: jumps to the right and waits.
  route::SearchOptions options;
  options.presses = {"RA"};
  options.waits = {4, 16, 64};
  options.maxFrames = 400;
  const route::SearchResult result = route::search(game, game.input, target, options);
  ASSERT_TRUE(result.found);
  EXPECT_GT(result.frames, 0);

  int frames = 0;
  for (const route::Segment& segment : result.segments) {
    for (int i = 0; i < segment.count; ++i) {
      route::countFrame(game.input, segment.held);
      game.update();
      ++frames;
    }
  }
  EXPECT_EQ(frames, result.frames);
  EXPECT_TRUE(route::meets(*game.player, *game.grid, target))
      << "player at " << game.player->x << ", " << game.player->y;
}

}  // namespace
