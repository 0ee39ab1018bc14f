// The contact rules: what each kind of cell does to the body that touches it.
#include <array>
#include <cstdint>
#include <memory>

#include "effects/effects.h"
#include "play/message_line.h"
#include "play/player.h"
#include "play/save_data.h"
#include "world/world_grid.h"

namespace {

using namespace ContactFlags;

// What one probe reports, and the forced dash it arms (None: nothing).
struct Reaction {
  int flags;
  Direction pending;
};

constexpr Reaction Pass{0, Direction::None};
constexpr Reaction Block{Solid, Direction::None};
constexpr Reaction Take{ClearCell, Direction::None};
constexpr Reaction Shatter{Solid | ClearCell, Direction::None};
// Stops the body inside the cell and sends it off next frame.
constexpr Reaction Send(Direction to) { return {StopInside, to}; }

// What a cell does besides its flags.
enum class Extra {
  None,
  Break,           // dash probe only
  Save,            // dash probe only
  NoRecharge,
  // The items: each is taken by any touch and shows the item ring.
  DashItem,
  MapItem,
  GpsItem,
  DashUpOrb,
  DashDownOrb,
  GravityItem,
  AfterJumpItem,
};

struct ContactRule {
  TileCode code;
  Reaction walking;
  Reaction dashUp, dashDown, dashLeft, dashRight;  // the dash probe, by the dash's direction
  Extra extra;
};

constexpr Direction Up = Direction::Up;
constexpr Direction Down = Direction::Down;
constexpr Direction Left = Direction::Left;
constexpr Direction Right = Direction::Right;

// Every kind of cell that does something; any other code lets everything pass.
// A mirror's two faces turn a dash that meets them; its back blocks.
constexpr ContactRule ContactRules[] = {
    //  code                          walking     dash up     dash down    dash left    dash right   extra
    {TileCode::Wall,              Block,       Block,       Block,       Block,       Block,       Extra::None},
    {TileCode::BreakBlock,        Block,       Shatter,     Shatter,     Shatter,     Shatter,     Extra::Break},
    {TileCode::SaveBlock,         Block,       Block,       Block,       Block,       Block,       Extra::Save},
    {TileCode::NoRechargeWall,    Block,       Block,       Block,       Block,       Block,       Extra::NoRecharge},
    {TileCode::MirrorTopRight,    Block,       Block,       Send(Right), Send(Up),    Block,       Extra::None},
    {TileCode::MirrorBottomLeft,  Block,       Send(Left),  Block,       Block,       Send(Down),  Extra::None},
    {TileCode::MirrorTopLeft,     Block,       Block,       Send(Left),  Block,       Send(Up),    Extra::None},
    {TileCode::MirrorBottomRight, Block,       Send(Right), Block,       Send(Down),  Block,       Extra::None},
    {TileCode::DashGateUp,        Block,       Pass,        Block,       Block,       Block,       Extra::None},
    {TileCode::DashGateDown,      Block,       Block,       Pass,        Block,       Block,       Extra::None},
    {TileCode::DashGateLeft,      Block,       Block,       Block,       Pass,        Block,       Extra::None},
    {TileCode::DashGateRight,     Block,       Block,       Block,       Block,       Pass,        Extra::None},
    {TileCode::BoosterUp,         Send(Up),    Pass,        Send(Up),    Send(Up),    Send(Up),    Extra::None},
    {TileCode::BoosterDown,       Send(Down),  Send(Down),  Pass,        Send(Down),  Send(Down),  Extra::None},
    {TileCode::BoosterLeft,       Send(Left),  Send(Left),  Send(Left),  Pass,        Send(Left),  Extra::None},
    {TileCode::BoosterRight,      Send(Right), Send(Right), Send(Right), Send(Right), Pass,        Extra::None},
    {TileCode::DashItem,          Take,        Take,        Take,        Take,        Take,        Extra::DashItem},
    {TileCode::MapItem,           Take,        Take,        Take,        Take,        Take,        Extra::MapItem},
    {TileCode::GpsItem,           Take,        Take,        Take,        Take,        Take,        Extra::GpsItem},
    {TileCode::DashUpOrb,         Take,        Take,        Take,        Take,        Take,        Extra::DashUpOrb},
    {TileCode::DashDownOrb,       Take,        Take,        Take,        Take,        Take,        Extra::DashDownOrb},
    {TileCode::GravityItem,       Take,        Take,        Take,        Take,        Take,        Extra::GravityItem},
    {TileCode::AfterJumpItem,     Take,        Take,        Take,        Take,        Take,        Extra::AfterJumpItem},
};

constexpr ContactRule Nothing{TileCode::Empty, Pass, Pass, Pass, Pass, Pass, Extra::None};

constexpr int HighestCode = static_cast<int>(TileCode::AfterJumpItem);

// The rules indexed by tile code, so a probe is one look-up.
constexpr std::array<ContactRule, HighestCode + 1> indexRules() {
  std::array<ContactRule, HighestCode + 1> byCode{};
  for (ContactRule& rule : byCode) rule = Nothing;
  for (const ContactRule& rule : ContactRules) byCode[static_cast<int>(rule.code)] = rule;
  return byCode;
}
constexpr std::array<ContactRule, HighestCode + 1> RulesByCode = indexRules();

constexpr bool isItem(Extra extra) { return extra >= Extra::DashItem; }

const ContactRule& ruleFor(TileCode code) {
  const int index = static_cast<int>(code);
  if (index < 0 || index > HighestCode) return Nothing;
  return RulesByCode[index];
}

Reaction dashReaction(const ContactRule& rule, Direction direction) {
  switch (direction) {
    case Direction::Up: return rule.dashUp;
    case Direction::Down: return rule.dashDown;
    case Direction::Left: return rule.dashLeft;
    case Direction::Right: return rule.dashRight;
    case Direction::None: break;
  }
  // A dash always has a direction; without one the body meets the cell as it walks.
  return rule.walking;
}

const char* const SavedText = "セーブできたようだ。";
const char* const FirstDashItemText = "これがあれば方向キーとＸキーでダッシュができるはずだ。";
const char* const MoreDashesText = "ダッシュ回数が増えた。";
const char* const MapItemText = "これはマップのようだ。ポーズメニュー(Escキー)で確認できるはずだ。";
const char* const GpsItemText = "ポーズメニュー(Escキー)で現在位置がわかるようになった。";
const char* const GravityItemText = "体が軽くなった気がする。";
const char* const AfterJumpItemText = "今ならダッシュした後にジャンプだってできそうだ。";

}  // namespace

int Player::touch(int column, int row, bool dashing) {
  if (column < 0 || column >= GridColumns || row < 0 || row >= GridRows) return 0;
  const ContactRule& rule = ruleFor(grid->cell(column, row));
  const Reaction reaction = dashing ? dashReaction(rule, direction) : rule.walking;
  if (reaction.pending != Direction::None) pendingDirection = reaction.pending;

  const double cellX = column * static_cast<double>(CellSize);
  const double cellY = row * static_cast<double>(CellSize);
  const double centreX = cellX + CellSize / 2.0;
  const double centreY = cellY + CellSize / 2.0;
  switch (rule.extra) {
    case Extra::None:
      break;
    case Extra::Break:
      if (dashing) effects->add(std::make_unique<Effect_Break>(cellX, cellY));
      break;
    case Extra::Save:
      if (!dashing) break;
      // The player restarts standing on the block, whichever side the dash hit.
      progress->savedCellX = column;
      progress->savedCellY = row - 1;
      if (writeSaveFile(*progress)) message->set(SavedText);
      break;
    case Extra::NoRecharge:
      noRecharge = 1;
      break;
    case Extra::DashItem:
      message->set(dashCapacity == 0 ? FirstDashItemText : MoreDashesText);
      // Saturates: a capacity from a damaged file may already be the largest.
      if (dashCapacity < INT32_MAX) dashCapacity += 1;
      progress->dashCapacity = dashCapacity;
      for (int slot = 0; slot < DashItemSlots; ++slot) {
        if (progress->dashItemX[slot] != -1) continue;
        progress->dashItemX[slot] = column;
        progress->dashItemY[slot] = row;
        break;
      }
      break;
    case Extra::MapItem:
      message->set(MapItemText);
      progress->hasMap = 1;
      break;
    case Extra::GpsItem:
      message->set(GpsItemText);
      progress->hasGps = 1;
      break;
    case Extra::DashUpOrb:
      if (dashesUsed > 0) dashesUsed -= 1;
      break;
    case Extra::DashDownOrb:
      dashesUsed = dashesUsed < dashCapacity ? dashesUsed + 1 : dashCapacity;
      break;
    case Extra::GravityItem:
      message->set(GravityItemText);
      hasGravityDown = 1;
      progress->hasGravityDown = 1;
      break;
    case Extra::AfterJumpItem:
      message->set(AfterJumpItemText);
      hasAfterJump = 1;
      progress->hasAfterJump = 1;
      break;
  }
  if (isItem(rule.extra)) effects->add(std::make_unique<Effect_ItemGet>(centreX, centreY));
  return reaction.flags;
}
