// The player's picture: the outline, the inner box leaning to the held
// direction and the number of dashes left, relative to the room on screen.
#include <algorithm>
#include <vector>

#include "platform/driver.h"
#include "player_fixture.h"

namespace playertest {
namespace {

using D = Direction;
constexpr std::uint32_t WhitePixel = 0xFFFFFF;

std::vector<std::uint32_t> screen() {
  const std::uint32_t* pixels = platform::driver::screenPixels();
  return std::vector<std::uint32_t>(pixels, pixels + platform::ScreenWidth * platform::ScreenHeight);
}

// The one-pixel rim of the rectangle covering columns x1 to x2 - 1 and rows y1 to y2 - 1.
void addRim(std::vector<std::uint32_t>& picture, int x1, int y1, int x2, int y2) {
  for (int x = x1; x < x2; ++x) {
    picture[y1 * platform::ScreenWidth + x] = WhitePixel;
    picture[(y2 - 1) * platform::ScreenWidth + x] = WhitePixel;
  }
  for (int y = y1; y < y2; ++y) {
    picture[y * platform::ScreenWidth + x1] = WhitePixel;
    picture[y * platform::ScreenWidth + x2 - 1] = WhitePixel;
  }
}

class PlayerDrawTest : public PlayerTest {};

TEST_F(PlayerDrawTest, OutlineLeaningBoxAndDashesLeft) {
  struct Case {
    D direction;
    int capacity, used;
    int innerX, innerY;  // offset of the inner box in the outline
    int textX;           // offset of the number from the inner box
    const char* shown;
  };
  const Case cases[] = {
      {D::None, 3, 0, 2, 2, 6, "3"},   {D::Up, 2, 2, 2, 0, 6, "0"},     {D::Down, 12, 3, 2, 4, 6, "9"},
      {D::Left, 10, 0, 0, 2, 2, "10"}, {D::Right, 25, 0, 4, 2, 2, "25"},
  };
  // The camera on room (1, 1): the body at world (700.7, 500.2) is at screen (60, 20).
  grid->cameraCellX = 20;
  grid->cameraCellY = 15;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << static_cast<int>(c.direction) << ", " << c.shown);
    Player player = createAt(3, 3);
    player.x = 700.7;
    player.y = 500.2;
    player.direction = c.direction;
    player.dashCapacity = c.capacity;
    player.dashesUsed = c.used;

    platform::clearScreen();
    platform::drawText(60 + c.innerX + c.textX, 20 + c.innerY + 2, c.shown, WhitePixel);
    std::vector<std::uint32_t> expected = screen();
    ASSERT_NE(std::count(expected.begin(), expected.end(), WhitePixel), 0) << "no text drawn";
    addRim(expected, 60, 20, 84, 44);
    addRim(expected, 60 + c.innerX, 20 + c.innerY, 80 + c.innerX, 40 + c.innerY);

    platform::clearScreen();
    player.draw();
    EXPECT_TRUE(screen() == expected);
  }
}

}  // namespace
}  // namespace playertest
