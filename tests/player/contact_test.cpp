// What touching each kind of cell does: the flags of both probes, the dash
// turned or caught, items, orbs, blocks and the save block.
#include <cstring>
#include <filesystem>
#include <string>

#include "player_fixture.h"

namespace playertest {
namespace {

using namespace ContactFlags;
using D = Direction;

// Outcome pairs the flags returned by touch with the player's pendingDirection afterwards, so a
// single comparison checks both.
struct Outcome {
  int flags;
  D pending;
};
bool operator==(const Outcome& a, const Outcome& b) { return a.flags == b.flags && a.pending == b.pending; }
// gtest uses this printer to show both fields of an outcome that did not match.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "{flags " << o.flags << ", pending " << static_cast<int>(o.pending) << "}";
}

// Broken is what a dash does to a break block (it is solid and also cleared), and Inside stops the
// player in the cell and turns it toward the given direction.
constexpr Outcome Open{0, D::None};
constexpr Outcome Wall{Solid, D::None};
constexpr Outcome Taken{ClearCell, D::None};
constexpr Outcome Broken{Solid | ClearCell, D::None};
constexpr Outcome Inside(D to) { return {StopInside, to}; }

// The walking column is expected when touch runs without dashing, and each other column when
// dashing in that direction.
struct ProbeCase {
  int code;
  Outcome walking, up, down, left, right;  // the dash probe by the dash's direction
};

// Every tile code against both probes and every dash direction.
const ProbeCase ProbeCases[] = {
    {0, Open, Open, Open, Open, Open},                                      // Empty
    {1, Open, Open, Open, Open, Open},                                      // Start
    {10, Wall, Wall, Wall, Wall, Wall},                                     // Wall
    {11, Wall, Broken, Broken, Broken, Broken},                             // BreakBlock
    {12, Wall, Wall, Wall, Wall, Wall},                                     // SaveBlock
    {13, Wall, Wall, Wall, Wall, Wall},                                     // NoRechargeWall
    {14, Wall, Wall, Inside(D::Right), Inside(D::Up), Wall},                // MirrorTopRight
    {15, Wall, Inside(D::Left), Wall, Wall, Inside(D::Down)},               // MirrorBottomLeft
    {16, Wall, Wall, Inside(D::Left), Wall, Inside(D::Up)},                 // MirrorTopLeft
    {17, Wall, Inside(D::Right), Wall, Inside(D::Down), Wall},              // MirrorBottomRight
    {18, Wall, Open, Wall, Wall, Wall},                                     // DashGateUp
    {19, Wall, Wall, Open, Wall, Wall},                                     // DashGateDown
    {20, Wall, Wall, Wall, Open, Wall},                                     // DashGateLeft
    {21, Wall, Wall, Wall, Wall, Open},                                     // DashGateRight
    {22, Inside(D::Up), Open, Inside(D::Up), Inside(D::Up), Inside(D::Up)}, // BoosterUp
    {23, Inside(D::Down), Inside(D::Down), Open, Inside(D::Down), Inside(D::Down)},
    {24, Inside(D::Left), Inside(D::Left), Inside(D::Left), Open, Inside(D::Left)},
    {25, Inside(D::Right), Inside(D::Right), Inside(D::Right), Inside(D::Right), Open},
    {30, Taken, Taken, Taken, Taken, Taken},  // DashItem
    {31, Taken, Taken, Taken, Taken, Taken},  // MapItem
    {32, Taken, Taken, Taken, Taken, Taken},  // GpsItem
    {33, Taken, Taken, Taken, Taken, Taken},  // DashUpOrb
    {34, Taken, Taken, Taken, Taken, Taken},  // DashDownOrb
    {35, Taken, Taken, Taken, Taken, Taken},  // GravityItem
    {36, Taken, Taken, Taken, Taken, Taken},  // AfterJumpItem
    // Codes the map never produces behave like Empty.
    {2, Open, Open, Open, Open, Open},
    {9, Open, Open, Open, Open, Open},
    {26, Open, Open, Open, Open, Open},
    {29, Open, Open, Open, Open, Open},
    {37, Open, Open, Open, Open, Open},
    {-1, Open, Open, Open, Open, Open},
};

class ContactTest : public PlayerTest {};

TEST_F(ContactTest, EveryCodeAgainstEveryProbe) {
  struct Probe {
    const char* name;
    bool dashing;
    D direction;
    // This pointer to member picks the column of ProbeCase that holds the expectation for this
    // probe.
    Outcome ProbeCase::*expected;
  };
  const Probe probes[] = {{"walking", false, D::None, &ProbeCase::walking},
                          {"dash up", true, D::Up, &ProbeCase::up},
                          {"dash down", true, D::Down, &ProbeCase::down},
                          {"dash left", true, D::Left, &ProbeCase::left},
                          {"dash right", true, D::Right, &ProbeCase::right}};
  for (const ProbeCase& tile : ProbeCases) {
    for (const Probe& probe : probes) {
      SCOPED_TRACE(testing::Message() << "code " << tile.code << ", " << probe.name);
      // The cell is rewritten and the player is created again for every probe, so a
      // pendingDirection or flag from an earlier probe cannot carry over.
      put(7, 8, static_cast<TileCode>(tile.code));
      Player player = createAt(3, 3);
      player.direction = probe.direction;
      // The direction is set before touch because dash results depend on it: mirror 14 turns a
      // down dash right but stops an up dash as a wall.
      const int flags = player.touch(7, 8, probe.dashing);
      EXPECT_EQ((Outcome{flags, player.pendingDirection}), tile.*probe.expected);
      // The rules report; only the caller empties a cell.
      EXPECT_EQ(at(7, 8), static_cast<TileCode>(tile.code));
    }
  }
}

TEST_F(ContactTest, OutsideTheWorldNothingHappens) {
  put(0, 0, TileCode::Wall);
  put(639, 479, TileCode::Wall);
  // The walls at both corners sit next to the out-of-range cells, so a lookup that clamped to the
  // edge would return Solid instead of 0.
  const int cells[][2] = {{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {640, 479}, {639, 480}, {-1000000, 5}};
  Player player = createAt(3, 3);
  player.direction = D::Up;
  for (const auto& cell : cells) {
    SCOPED_TRACE(testing::Message() << "(" << cell[0] << ", " << cell[1] << ")");
    EXPECT_EQ(player.touch(cell[0], cell[1], false), 0);
    EXPECT_EQ(player.touch(cell[0], cell[1], true), 0);
  }
  // The corner wall is seen from inside the world, which shows that the zeros above come from the
  // bounds check and not from an empty map.
  EXPECT_EQ(player.touch(639, 479, true), Solid);
  EXPECT_EQ(effectCount(), 0);
}

// Walking into the block makes no effect; the dash makes exactly one break at the cell's top-left
// corner, 6 * 32 = 192 and 9 * 32 = 288.
TEST_F(ContactTest, BreakBlockShattersOnlyUnderADash) {
  put(6, 9, TileCode::BreakBlock);
  Player player = createAt(3, 3);
  player.touch(6, 9, false);
  EXPECT_EQ(effectCount(), 0);

  player.direction = D::Left;
  player.touch(6, 9, true);
  const auto breaks = effectsOf<Effect_Break>();
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_EQ(breaks[0]->x, 192.0);
  EXPECT_EQ(breaks[0]->y, 288.0);
  EXPECT_EQ(effectCount(), 1);
}

// A fresh player is used each time, so a noRecharge of 1 on the dashing pass cannot have been left
// over from the walking pass.
TEST_F(ContactTest, NoRechargeWallMarksThePlayerOnEitherProbe) {
  put(6, 9, TileCode::NoRechargeWall);
  for (bool dashing : {false, true}) {
    Player player = createAt(3, 3);
    player.direction = D::Down;
    player.touch(6, 9, dashing);
    EXPECT_EQ(player.noRecharge, 1) << "dashing " << dashing;
  }
}

// Items ---------------------------------------------------------------------

struct ItemCase {
  TileCode code;
  const char* text;  // nullptr: no message
  // These are the SaveData and Player flags that the item sets, or nullptr when it sets none; the
  // orbs set no flag and show no message.
  std::uint8_t SaveData::*progressFlag;
  std::uint8_t Player::*playerFlag;
};

const ItemCase ItemCases[] = {
    {TileCode::MapItem, "これはマップのようだ。ポーズメニュー(Escキー)で確認できるはずだ。", &SaveData::hasMap,
     nullptr},
    {TileCode::GpsItem, "ポーズメニュー(Escキー)で現在位置がわかるようになった。", &SaveData::hasGps, nullptr},
    {TileCode::GravityItem, "体が軽くなった気がする。", &SaveData::hasGravityDown, &Player::hasGravityDown},
    {TileCode::AfterJumpItem, "今ならダッシュした後にジャンプだってできそうだ。", &SaveData::hasAfterJump,
     &Player::hasAfterJump},
    {TileCode::DashUpOrb, nullptr, nullptr, nullptr},
    {TileCode::DashDownOrb, nullptr, nullptr, nullptr},
};

TEST_F(ContactTest, ItemsSetTheirFlagsShowTheirTextAndTheRing) {
  for (const ItemCase& item : ItemCases) {
    for (bool dashing : {false, true}) {
      SCOPED_TRACE(testing::Message() << "code " << static_cast<int>(item.code) << ", dashing " << dashing);
      // Progress, the message and the effects are reset on every pass, so each item's flags, text
      // and ring are checked in isolation.
      progress = SaveData();
      message = MessageLine();
      clearEffects();
      put(12, 5, item.code);
      Player player = createAt(3, 3);
      player.direction = D::Right;

      EXPECT_EQ(player.touch(12, 5, dashing), ClearCell);

      if (item.text) {
        EXPECT_STREQ(message.text, item.text);
        // A message is shown for 180 frames; framesLeft stays 0 when there is no text.
        EXPECT_EQ(message.framesLeft, 180);
      } else {
        EXPECT_EQ(message.framesLeft, 0);
      }
      // Member pointers are compared so that only the item's own flag may be 1 and every other
      // flag must stay 0.
      for (auto flag : {&SaveData::hasMap, &SaveData::hasGps, &SaveData::hasGravityDown, &SaveData::hasAfterJump}) {
        EXPECT_EQ(progress.*flag, flag == item.progressFlag ? 1 : 0);
      }
      for (auto flag : {&Player::hasGravityDown, &Player::hasAfterJump}) {
        EXPECT_EQ(player.*flag, flag == item.playerFlag ? 1 : 0);
      }
      const auto rings = effectsOf<Effect_ItemGet>();
      ASSERT_EQ(rings.size(), 1u);
      // The ring is centred in the cell: (12 + 0.5) * 32 = 400 and (5 + 0.5) * 32 = 176.
      EXPECT_EQ(rings[0]->x, 12.5 * 32);
      EXPECT_EQ(rings[0]->y, 5.5 * 32);
      EXPECT_EQ(effectCount(), 1);
    }
  }
}

// The first dash item shows one text and later ones another; both raise the capacity on the player
// and in progress, and each stores its cell in the next free slot.
TEST_F(ContactTest, DashItemsRaiseTheCapacityAndAreRecorded) {
  const char* first = "これがあれば方向キーとＸキーでダッシュができるはずだ。";
  const char* more = "ダッシュ回数が増えた。";
  Player player = createAt(3, 3);
  put(10, 20, TileCode::DashItem);
  put(11, 21, TileCode::DashItem);

  player.touch(10, 20, false);
  EXPECT_STREQ(message.text, first);
  EXPECT_EQ(player.dashCapacity, 1);
  EXPECT_EQ(progress.dashCapacity, 1);
  EXPECT_EQ(progress.dashItemX[0], 10);
  EXPECT_EQ(progress.dashItemY[0], 20);

  player.direction = D::Up;
  player.touch(11, 21, true);
  EXPECT_STREQ(message.text, more);
  EXPECT_EQ(player.dashCapacity, 2);
  EXPECT_EQ(progress.dashCapacity, 2);
  EXPECT_EQ(progress.dashItemX[1], 11);
  EXPECT_EQ(progress.dashItemY[1], 21);
  // Slot 2 is still -1, which shows that unused slots in a fresh SaveData start at -1.
  EXPECT_EQ(progress.dashItemX[2], -1);
  EXPECT_EQ(effectsOf<Effect_ItemGet>().size(), 2u);
}

// With every slot filled and a capacity of 20, one more dash item still raises the capacity to 21
// but leaves both slot arrays byte for byte unchanged.
TEST_F(ContactTest, TwentyFirstDashItemRaisesTheCapacityButIsNotRecorded) {
  for (int slot = 0; slot < DashItemSlots; ++slot) {
    progress.dashItemX[slot] = slot;
    progress.dashItemY[slot] = 100;
  }
  progress.dashCapacity = 20;
  const SaveData before = progress;
  Player player = createAt(3, 3);
  put(30, 40, TileCode::DashItem);

  EXPECT_EQ(player.touch(30, 40, false), ClearCell);
  EXPECT_EQ(player.dashCapacity, 21);
  EXPECT_EQ(progress.dashCapacity, 21);
  EXPECT_STREQ(message.text, "ダッシュ回数が増えた。");
  EXPECT_EQ(std::memcmp(progress.dashItemX, before.dashItemX, sizeof before.dashItemX), 0);
  EXPECT_EQ(std::memcmp(progress.dashItemY, before.dashItemY, sizeof before.dashItemY), 0);
}

TEST_F(ContactTest, OrbsStopAtTheirLimits) {
  struct Case {
    TileCode orb;
    int capacity, usedBefore, usedAfter;
  };
  // The up orb lowers dashesUsed by one but not below 0, and the down orb raises it by one but not
  // above capacity: used 2 becomes 1 going up, and used 3 stays 3 at capacity 3.
  const Case cases[] = {
      {TileCode::DashUpOrb, 3, 2, 1},   {TileCode::DashUpOrb, 3, 0, 0},   {TileCode::DashUpOrb, 0, 0, 0},
      {TileCode::DashDownOrb, 3, 1, 2}, {TileCode::DashDownOrb, 3, 3, 3}, {TileCode::DashDownOrb, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orb " << static_cast<int>(c.orb) << ", capacity " << c.capacity
                                    << ", used " << c.usedBefore);
    clearEffects();
    put(4, 4, c.orb);
    Player player = createAt(3, 3);
    player.dashCapacity = c.capacity;
    player.dashesUsed = c.usedBefore;
    EXPECT_EQ(player.touch(4, 4, false), ClearCell);
    EXPECT_EQ(player.dashesUsed, c.usedAfter);
    EXPECT_EQ(player.dashCapacity, c.capacity);
    EXPECT_EQ(effectsOf<Effect_ItemGet>().size(), 1u);
  }
}

// The save block ----------------------------------------------------------------

constexpr const char* SavedText = "セーブできたようだ。";

TEST_F(ContactTest, SaveBlockSavesTheCellAboveItFromEverySide) {
  for (D side : {D::Up, D::Down, D::Left, D::Right}) {
    SCOPED_TRACE(testing::Message() << "dash " << static_cast<int>(side));
    // The file is removed and lastSaveTime zeroed for each side, so every pass makes a fresh
    // write.
    std::filesystem::remove("save.dat");
    lastSaveTime = 0;
    message = MessageLine();
    progress = SaveData();
    progress.playTime = 500;
    put(40, 30, TileCode::SaveBlock);
    Player player = createAt(3, 3);
    player.direction = side;

    EXPECT_EQ(player.touch(40, 30, true), Solid);
    EXPECT_EQ(progress.savedCellX, 40);
    // The block is at row 30, so the cell above it that gets saved is row 29.
    EXPECT_EQ(progress.savedCellY, 29);
    EXPECT_STREQ(message.text, SavedText);
    EXPECT_EQ(lastSaveTime, 500);
    const std::string bytes = test::readFile("save.dat");
    ASSERT_EQ(bytes.size(), SaveDataSize);
    // Bytes 4 to 11 hold two little-endian 32-bit integers, 40 and 29.
    EXPECT_EQ(bytes.substr(4, 8), std::string("\x28\0\0\0\x1d\0\0\0", 8));  // column 40, row 29
  }
}

TEST_F(ContactTest, WalkingIntoASaveBlockDoesNotSave) {
  progress.playTime = 500;
  put(40, 30, TileCode::SaveBlock);
  Player player = createAt(3, 3);
  EXPECT_EQ(player.touch(40, 30, false), Solid);
  // The saved cell keeps the -1 of a fresh SaveData, and no file or message appears.
  EXPECT_EQ(progress.savedCellX, -1);
  EXPECT_EQ(progress.savedCellY, -1);
  EXPECT_FALSE(std::filesystem::exists("save.dat"));
  EXPECT_EQ(message.framesLeft, 0);
}

TEST_F(ContactTest, SaveBlockShowsNoMessageWhenTheWriteFails) {
  struct Case {
    const char* name;
    int playTime;
    bool blockFile;  // a folder stands where "save.dat" would go
  };
  // A play time of 59 with lastSaveTime 0 falls inside the 60-frame gap, so nothing is written; a
  // folder named save.dat makes the write itself fail.
  const Case cases[] = {{"within 60 frames of the last save", 59, false},
                        {"file cannot be written", 500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all is used because the earlier case may have left a folder at this path.
    std::filesystem::remove_all("save.dat");
    if (c.blockFile) std::filesystem::create_directory("save.dat");
    lastSaveTime = 0;
    message = MessageLine();
    progress = SaveData();
    progress.playTime = c.playTime;
    put(40, 30, TileCode::SaveBlock);
    Player player = createAt(3, 3);
    player.direction = D::Down;

    EXPECT_EQ(player.touch(40, 30, true), Solid);
    // The cell is kept in the record all the same: the next save stores it.
    EXPECT_EQ(progress.savedCellX, 40);
    EXPECT_EQ(progress.savedCellY, 29);
    EXPECT_EQ(message.framesLeft, 0);
    EXPECT_EQ(lastSaveTime, 0);
    // is_regular_file is used instead of exists, since in the folder case the path exists but must
    // not have become a file.
    EXPECT_FALSE(std::filesystem::is_regular_file("save.dat"));
  }
}

}  // namespace
}  // namespace playertest
