#include "route/route_slack.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

#include "play/main_game.h"
#include "play/player.h"
#include "play/save_data.h"
#include "route/play_copy.h"
#include "world/world_grid.h"

namespace route {

const std::vector<BandRows> TowerBands = {
    {"the foot", 27, 31},          {"the wind", 22, 26},   {"the mirrors", 17, 21},
    {"the magenta halls", 12, 16}, {"the feather", 7, 11}, {"the summit", 1, 6},
};

namespace {

constexpr replay::HeldControls PressKeys = replay::HoldA | replay::HoldB;
// A take-off counts as one from standing when the player stands this soon
// after the frame of the press (a jump on the frame of landing).
constexpr int RestSearchFrames = 3;
// The longest rest cycle looked for.
constexpr int LongestRestCycle = 8;

// One frame of the script as the real play scene ran it.
struct FrameRecord {
  replay::HeldControls held = 0;
  int line = 0;
  bool play = false;         // the play scene ran this frame, before the goal
  int roomX = 0, roomY = 0;  // the camera's room after it; roomY 0 once the goal is reached
  double x = 0, y = 0;
  int dashesLeft = 0, capacity = 0;
  std::uint8_t items[4] = {};
};

struct Outcome {
  bool pass = false;
  bool ignored = false;  // the moved press itself did nothing
  bool trap = false;
  std::string miss;
};

bool samePlayer(const Player& a, const Player& b) {
  return a.x == b.x && a.y == b.y && a.vx == b.vx && a.vy == b.vy && a.grounded == b.grounded &&
         a.dashesUsed == b.dashesUsed && a.dashCapacity == b.dashCapacity && a.pendingDirection == b.pendingDirection &&
         a.noRecharge == b.noRecharge;
}

std::string roomText(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

void itemsOf(const SaveData& progress, std::uint8_t items[4]) {
  items[0] = progress.hasMap;
  items[1] = progress.hasGps;
  items[2] = progress.hasGravityDown;
  items[3] = progress.hasAfterJump;
}

class Measure {
 public:
  Measure(const SlackOptions& options, SlackReport& report) : options_(options), report_(report) {}

  // Plays the script in the real scene chain and notes every frame.
  bool record(const std::vector<Segment>& script) {
    ScriptRun run;
    const MainGame* first = nullptr;
    for (const Segment& segment : script) {
      for (int i = 0; i < segment.count; ++i) {
        const MainGame* before = run.game();
        if (before && !first) {
          first = before;
          copy_ = std::make_unique<PlayCopy>(*before);
          before_.emplace(copy_->state());
          playStart_ = static_cast<long>(frames_.size());
        }
        if (before && before != first) return fail("a second play scene starts (a restart): the measure follows one");
        FrameRecord frame;
        frame.held = segment.held;
        frame.line = segment.line;
        frame.play = before && !before->goalReached;
        if (frame.play && (segment.held & replay::HoldC)) return fail("the script pauses in play");
        const bool going = run.step(segment.held);
        if (frame.play) {
          const MainGame* game = run.game();
          if (game != before) return fail("the play scene ended in a frame of play");
          frame.roomX = game->grid->cameraCellX / RoomColumns;
          frame.roomY = game->goalReached ? 0 : game->grid->cameraCellY / RoomRows;
          frame.x = game->player->x;
          frame.y = game->player->y;
          frame.dashesLeft = game->player->dashCapacity - game->player->dashesUsed;
          frame.capacity = game->player->dashCapacity;
          itemsOf(game->progress, frame.items);
          playEnd_ = static_cast<long>(frames_.size());
        }
        frames_.push_back(frame);
        if (!going) break;
      }
    }
    report_.frames = static_cast<long>(frames_.size());
    if (!copy_) return fail("the script never reaches play");
    return true;
  }

  // Splits the frames of play into room visits and finds the presses.
  void findVisits() {
    visitOf_.assign(frames_.size(), -1);
    pressAt_.assign(frames_.size(), -1);
    for (long f = playStart_; f <= playEnd_; ++f) {
      if (f == playStart_ || endsVisit(f - 1)) {
        const FrameRecord& from = roomAtStart(f);
        RoomVisit visit;
        visit.roomX = from.roomX;
        visit.roomY = from.roomY;
        visit.firstFrame = f;
        visit.nextY = -1;
        visit.gravity = from.items[2] != 0;
        visit.afterJump = from.items[3] != 0;
        report_.visits.push_back(visit);
      }
      RoomVisit& visit = report_.visits.back();
      visit.lastFrame = f;
      visit.input = (visit.input ^ frames_[f].held) * 1099511628211ull + 1;
      visitOf_[f] = static_cast<int>(report_.visits.size()) - 1;
      if (endsVisit(f)) {
        visit.nextX = frames_[f].roomX;
        visit.nextY = frames_[f].roomY;
      }
    }
    for (long f = playStart_; f <= playEnd_; ++f) {
      const replay::HeldControls held = frames_[f].held;
      if (!(held & PressKeys) || (f > playStart_ && frames_[f - 1].held == held)) continue;
      RoomVisit& visit = report_.visits[visitOf_[f]];
      if (visit.nextY < 0) continue;  // the script stops in this room: nothing to leave for
      if (visit.presses == 0) visit.firstPress = static_cast<int>(report_.presses.size());
      ++visit.presses;
      pressAt_[f] = static_cast<int>(report_.presses.size());
      PressSlack press;
      press.line = frames_[f].line;
      press.frame = f + 1;
      press.held = held;
      press.visit = visitOf_[f];
      report_.presses.push_back(press);
    }
  }

  // Plays the route again in the copy, checking it against the record and
  // noting which presses act at all; then again, measuring each press on the way.
  bool measure() {
    const std::int32_t savedLastSave = lastSaveTime;
    const PlayCopy::State first = copy_->state();
    bool ok = true;
    for (long f = playStart_; f <= playEnd_ && ok; ++f) {
      // A save block touched by the copy must not write "save.dat".
      lastSaveTime = copy_->progress().playTime;
      if (pressAt_[f] >= 0) {
        report_.presses[pressAt_[f]].acts = stepActs(frames_[f].held);
      } else {
        copy_->step(frames_[f].held);
      }
      const FrameRecord& frame = frames_[f];
      const Player& p = copy_->player();
      if (p.x != frame.x || p.y != frame.y || copy_->dashesLeft() != frame.dashesLeft ||
          copy_->roomX() != frame.roomX || copy_->roomY() != frame.roomY) {
        ok = fail("the copy of play parts from the game in frame " + std::to_string(f + 1) + " (line " +
                  std::to_string(frame.line) + ")");
      }
    }
    copy_->restore(first);
    ring_.assign(static_cast<std::size_t>(options_.maxShift) + 2, first);
    for (long f = playStart_; f <= playEnd_ && ok; ++f) {
      lastSaveTime = copy_->progress().playTime;
      copy_->keep(slot(f));
      if (pressAt_[f] >= 0 && report_.presses[pressAt_[f]].acts) {
        measurePress(f, report_.presses[pressAt_[f]]);
        copy_->restore(slot(f));
      }
      copy_->step(frames_[f].held);
    }
    lastSaveTime = savedLastSave;
    return ok;
  }

 private:
  bool fail(const std::string& why) {
    report_.error = why;
    return false;
  }

  // One frame with a press held; false, with the frame played as if nothing
  // were held, when the press does nothing there (a jump in the air, a dash
  // with none left).
  bool stepActs(replay::HeldControls held) {
    copy_->keep(*before_);
    copy_->step(0);
    const Player idle = copy_->player();
    // A dash into a save block that moves nothing still saves.
    const std::pair<int, int> idleSave{copy_->progress().savedCellX, copy_->progress().savedCellY};
    copy_->restore(*before_);
    copy_->step(held);
    const std::pair<int, int> save{copy_->progress().savedCellX, copy_->progress().savedCellY};
    if (!samePlayer(idle, copy_->player()) || save != idleSave) return true;
    copy_->restore(*before_);
    copy_->step(0);
    return false;
  }

  // The frame whose room the camera showed when frame f began (the first
  // frame of play snaps the camera to the start room).
  const FrameRecord& roomAtStart(long f) const { return frames_[f == playStart_ ? f : f - 1]; }

  // Frame f takes the camera out of its room, or reaches the goal.
  bool endsVisit(long f) const {
    if (f < playStart_ || f > playEnd_) return false;
    const FrameRecord& frame = frames_[f];
    const FrameRecord& from = roomAtStart(f);
    return frame.roomY == 0 || frame.roomX != from.roomX || frame.roomY != from.roomY;
  }

  PlayCopy::State& slot(long f) { return ring_[static_cast<std::size_t>(f) % ring_.size()]; }

  void measurePress(long press, PressSlack& result) {
    cache_.clear();
    const int v = visitOf_[press];

    // Early: the wait before the press shorter, down to the frame after the
    // previous press (or the start of play).
    long blanks = 0;
    long before = press - 1;
    while (before >= playStart_ && frames_[before].held == 0) --before, ++blanks;
    EarlyBound bound = before < playStart_     ? EarlyBound::PlayStart
                       : visitOf_[before] == v ? EarlyBound::RoomPress
                                               : EarlyBound::OtherPress;
    if (blanks > options_.maxShift) {
      blanks = options_.maxShift;
      bound = EarlyBound::Cut;
    }
    const int lowest = -static_cast<int>(blanks);
    result.earliest = lowest;
    result.earlyBound = bound;
    // A press made so soon that it does nothing (a jump before the landing)
    // costs nothing: the player presses again, as if a frame later.
    for (int d = -1; d >= lowest; --d) {
      const Outcome& o = outcome(press, d);
      if (o.pass || o.ignored) continue;
      result.earliest = d + 1;
      result.earlyBound = EarlyBound::None;
      result.earlyMiss = o.miss;
      break;
    }

    // Late: the wait longer. Once the player stands at rest, waiting only
    // turns the rest cycle, so one whole cycle of passing phases makes
    // lateness free.
    for (int d = 0;; ++d) {
      if (d > options_.maxShift) {
        result.latest = options_.maxShift;
        result.lateCut = true;
        break;
      }
      if (d > 0 && !outcome(press, d).pass) {
        result.latest = d - 1;
        result.lateMiss = outcome(press, d).miss;
        break;
      }
      if (result.restPhases == 0 && d <= RestSearchFrames) {
        const int cycle = restCycle(press, d);
        if (cycle > 0) {
          result.restPhases = cycle;
          for (int q = d; q < d + cycle; ++q) result.restPasses += q == 0 || outcome(press, q).pass ? 1 : 0;
          if (result.restPasses == cycle) {
            result.latest = d;
            result.lateOpen = true;
            break;
          }
        }
      }
    }

    // The shifts next to the press, for traps.
    for (int d = std::max(lowest, -options_.nearShift); d <= options_.nearShift; ++d) {
      if (d != 0) outcome(press, d);
    }
    for (const auto& [d, o] : cache_) {
      if (o.trap) result.trapShifts.push_back(d);
    }
  }

  // The play state after the frames before the press and `wait` more frames with nothing held.
  void waitBefore(long press, int wait) {
    copy_->restore(slot(press));
    for (int i = 0; i < wait; ++i) copy_->step(0);
  }

  // Frames of the rest cycle when the player stands still there, else 0.
  int restCycle(long press, int wait) {
    waitBefore(press, wait);
    const Player first = copy_->player();
    const int roomX = copy_->roomX(), roomY = copy_->roomY();
    if (first.grounded != 1 || first.pendingDirection != Direction::None || first.vx != 0) return 0;
    for (int frame = 1; frame <= LongestRestCycle; ++frame) {
      copy_->step(0);
      const Player& p = copy_->player();
      if (p.grounded != 1 || p.x != first.x || p.dashesUsed != first.dashesUsed || copy_->roomX() != roomX ||
          copy_->roomY() != roomY) {
        return 0;
      }
      if (p.y == first.y && p.vy == first.vy) return frame;
    }
    return 0;
  }

  const Outcome& outcome(long press, int shift) {
    auto found = cache_.find(shift);
    if (found != cache_.end()) return found->second;
    return cache_[shift] = play(press, shift);
  }

  // The room played with the press moved by `shift` frames, the room's later
  // presses moving with it. A later press that does nothing where it now
  // falls (a jump before the landing) is pressed again in the next frame, as
  // a player does, and the presses after it move on with it.
  Outcome play(long press, int shift) {
    const int v = visitOf_[press];
    const RoomVisit& last = report_.visits[v];
    const long start = shift < 0 ? press + shift : press;
    copy_->restore(slot(start));
    int k = visitOf_[start];
    long limit = (last.lastFrame - start + 1) + std::max(shift, 0) + options_.marginFrames;
    long next = shift > 0 ? press - shift : press;  // the frame of the script played next
    int again = 0;
    Outcome result;
    for (long i = 0; i < limit; ++i, ++next) {
      const replay::HeldControls held = next >= press && next <= last.lastFrame ? frames_[next].held : 0;
      const int pressed = next >= press && next <= last.lastFrame ? pressAt_[next] : -1;
      if (pressed >= 0 && (next == press || report_.presses[pressed].acts)) {
        if (!stepActs(held)) {
          if (next == press) {
            result.ignored = shift < 0;
            result.miss = "the press does nothing";
            if (result.ignored) return result;
            break;
          }
          if (++again > options_.pressAgainFrames) {
            result.miss = "a later press does nothing";
            break;
          }
          --next;
          ++limit;
        }
      } else {
        copy_->step(held);
      }
      if (options_.watch && frames_[press].line == options_.watchLine) options_.watch(shift, i, copy_->player());
      const int x = copy_->roomX(), y = copy_->roomY();
      const RoomVisit& in = report_.visits[k];
      if (x == in.roomX && y == in.roomY) continue;
      if (x != in.nextX || y != in.nextY) {
        result.miss = y == 0 ? "reaches the goal early" : "goes into " + roomText(x, y);
        break;
      }
      if (k < v) {
        ++k;
        continue;
      }
      const FrameRecord& base = frames_[last.lastFrame];
      const Player& p = copy_->player();
      bool items = true;
      std::uint8_t held4[4];
      itemsOf(copy_->progress(), held4);
      for (int n = 0; n < 4; ++n) items = items && held4[n] >= base.items[n];
      if (copy_->dashesLeft() < base.dashesLeft) {
        result.miss =
            "leaves with " + std::to_string(copy_->dashesLeft()) + " dashes, not " + std::to_string(base.dashesLeft);
      } else if (p.dashCapacity < base.capacity || !items) {
        result.miss = "leaves without an item";
      } else {
        result.pass = true;
        return result;
      }
      break;
    }
    if (result.miss.empty()) {
      result.miss =
          "still in " + roomText(copy_->roomX(), copy_->roomY()) + " after " + std::to_string(limit) + " frames";
    }
    result.trap = trapped();
    if (result.trap) result.miss += ", trapped";
    return result;
  }

  // From here, with no key able to act, the player goes round a loop.
  bool trapped() {
    std::unordered_set<std::uint64_t> seen;
    for (int i = 0; i < options_.trapFrames; ++i) {
      if (copy_->canAct()) return false;
      if (!seen.insert(copy_->digest()).second) return true;
      copy_->step(0);
    }
    return false;
  }

  const SlackOptions& options_;
  SlackReport& report_;
  std::vector<FrameRecord> frames_;
  std::vector<int> visitOf_;
  std::vector<int> pressAt_;  // the press made in each frame, or -1
  long playStart_ = 0, playEnd_ = -1;
  std::unique_ptr<PlayCopy> copy_;
  std::vector<PlayCopy::State> ring_;
  std::optional<PlayCopy::State> before_;  // the state before a press, to try it both ways
  std::map<int, Outcome> cache_;
};

bool subjectToWidth(const PressSlack& press) { return press.earlyBound != EarlyBound::RoomPress; }

bool trapNear(const PressSlack& press, int near) {
  return std::any_of(press.trapShifts.begin(), press.trapShifts.end(),
                     [near](int d) { return d >= -near && d <= near; });
}

std::string shiftsText(const std::vector<int>& shifts) {
  std::string text;
  for (int d : shifts) text += (text.empty() ? "" : ",") + std::string(d > 0 ? "+" : "") + std::to_string(d);
  return text;
}

std::string windowText(const PressSlack& press) {
  std::string text = std::to_string(press.earliest) + "..";
  text += press.lateOpen ? "open" : "+" + std::to_string(press.latest);
  return text;
}

std::string widthText(int width) { return width >= PressSlack::OpenWidth ? "open" : std::to_string(width); }

}  // namespace

SlackReport followRoute(const std::vector<Segment>& script) {
  SlackReport report;
  const SlackOptions options;
  Measure measure(options, report);
  if (measure.record(script)) measure.findVisits();
  return report;
}

SlackReport measureSlack(const std::vector<Segment>& script, const SlackOptions& options) {
  SlackReport report;
  Measure measure(options, report);
  if (!measure.record(script)) return report;
  measure.findVisits();
  measure.measure();
  return report;
}

std::vector<std::string> slackFaults(const SlackReport& report, const SlackRules& rules,
                                     const std::function<bool(const RoomVisit&)>& chosen) {
  std::vector<std::string> faults;
  if (!report.error.empty()) faults.push_back(report.error);
  for (const PressSlack& press : report.presses) {
    const RoomVisit& visit = report.visits[press.visit];
    if (!chosen(visit) || !press.acts) continue;
    const std::string where = "line " + std::to_string(press.line) + " in room " + roomText(visit.roomX, visit.roomY) +
                              " (" + keysText(press.held) + "): ";
    if (subjectToWidth(press) && press.width() < rules.minWidth) {
      faults.push_back(where + "window " + windowText(press) + " is " + std::to_string(press.width()) + " frames" +
                       (press.earlyMiss.empty() ? "" : "; early " + press.earlyMiss) +
                       (press.lateMiss.empty() ? "" : "; late " + press.lateMiss));
    }
    if (trapNear(press, rules.trapFreeShift)) {
      faults.push_back(where + "shifts " + shiftsText(press.trapShifts) + " end in a trap");
    }
    if (rules.noLuck && press.luck()) {
      faults.push_back(where + "from standing only " + std::to_string(press.restPasses) + " of " +
                       std::to_string(press.restPhases) + " phases of the rest cycle take off");
    }
  }
  return faults;
}

void writeSlackTable(std::FILE* out, const SlackReport& report, const std::vector<BandRows>& bands,
                     const std::function<bool(const RoomVisit&)>& chosen) {
  std::fprintf(out, "%-20s %6s %8s %6s %6s %6s %6s %7s %6s %6s\n", "band", "rooms", "presses", "<=2", "<=4", "<=6",
               "open", "median", "luck", "traps");
  std::vector<BandRows> rows = bands;
  rows.push_back({"all", 1, RoomsDown - 1});
  std::vector<std::string> notes;
  for (const BandRows& band : rows) {
    std::map<std::pair<int, int>, int> narrowest;  // room -> narrowest window it asks for
    std::vector<int> widths;
    int luck = 0, traps = 0;
    for (const PressSlack& press : report.presses) {
      const RoomVisit& visit = report.visits[press.visit];
      if (!chosen(visit) || !press.acts || visit.roomY < band.firstRow || visit.roomY > band.lastRow) continue;
      widths.push_back(press.width());
      luck += press.luck() ? 1 : 0;
      traps += trapNear(press, 2) ? 1 : 0;
      auto room = narrowest.emplace(std::make_pair(visit.roomX, visit.roomY), PressSlack::OpenWidth).first;
      if (subjectToWidth(press)) room->second = std::min(room->second, press.width());
    }
    int within[3] = {};
    std::string tight;
    for (const auto& [room, width] : narrowest) {
      for (int n = 0; n < 3; ++n) within[n] += width <= 2 * (n + 1) ? 1 : 0;
      if (width <= 4) tight += " " + roomText(room.first, room.second) + " " + std::to_string(width);
    }
    // The median of the windows that lateness does not leave open.
    std::sort(widths.begin(), widths.end());
    const auto open = std::count(widths.begin(), widths.end(), PressSlack::OpenWidth);
    const std::size_t closed = widths.size() - static_cast<std::size_t>(open);
    const std::string median = closed == 0 ? "-" : std::to_string(widths[closed / 2]);
    std::fprintf(out, "%-20s %6zu %8zu %6d %6d %6d %6ld %7s %6d %6d\n", band.name, narrowest.size(), widths.size(),
                 within[0], within[1], within[2], static_cast<long>(open), median.c_str(), luck, traps);
    if (!tight.empty() && &band != &rows.back())
      notes.push_back(std::string(band.name) + ", rooms at 4 or less:" + tight);
  }
  for (const std::string& note : notes) std::fprintf(out, "  %s\n", note.c_str());
}

void writeSlackPresses(std::FILE* out, const SlackReport& report, const std::function<bool(const RoomVisit&)>& chosen) {
  for (const RoomVisit& visit : report.visits) {
    if (!chosen(visit) || visit.presses == 0) continue;
    std::fprintf(out, "room %s, frames %ld-%ld, into %s\n", roomText(visit.roomX, visit.roomY).c_str(),
                 visit.firstFrame + 1, visit.lastFrame + 1,
                 visit.nextY == 0 ? "the goal" : roomText(visit.nextX, visit.nextY).c_str());
    for (int i = visit.firstPress; i < visit.firstPress + visit.presses; ++i) {
      const PressSlack& press = report.presses[i];
      if (!press.acts) {
        std::fprintf(out, "  line %5d  frame %6ld  %-3s  does nothing here\n", press.line, press.frame,
                     keysText(press.held).c_str());
        continue;
      }
      std::string notes;
      auto note = [&notes](const std::string& text) { notes += (notes.empty() ? "" : "; ") + text; };
      switch (press.earlyBound) {
        case EarlyBound::RoomPress:
          note("bounded by the press before");
          break;
        case EarlyBound::OtherPress:
          note("earliest right after the press before");
          break;
        case EarlyBound::PlayStart:
          note("earliest at the start of play");
          break;
        case EarlyBound::Cut:
          note("earlier not tried");
          break;
        case EarlyBound::None:
          break;
      }
      if (press.lateCut) note("later not tried");
      if (press.restPhases > 0) {
        note("from standing " + std::to_string(press.restPasses) + "/" + std::to_string(press.restPhases));
      }
      if (!press.trapShifts.empty()) note("trap at " + shiftsText(press.trapShifts));
      if (press.width() <= 6 && !press.earlyMiss.empty()) note("earlier " + press.earlyMiss);
      if (press.width() <= 6 && !press.lateMiss.empty()) note("later " + press.lateMiss);
      std::fprintf(out, "  line %5d  frame %6ld  %-3s %10s %5s  %s\n", press.line, press.frame,
                   keysText(press.held).c_str(), windowText(press).c_str(), widthText(press.width()).c_str(),
                   notes.c_str());
    }
  }
}

RoomAbilities abilitiesOnRoutes(const std::vector<const SlackReport*>& routes, const std::vector<BandRows>& bands) {
  auto bandOf = [&bands](int row) {
    for (std::size_t b = 0; b < bands.size(); ++b) {
      if (row >= bands[b].firstRow && row <= bands[b].lastRow) return static_cast<int>(b);
    }
    return -1;
  };
  std::map<std::pair<int, int>, Abilities> first;
  std::map<int, Abilities> takenInBand;
  for (const SlackReport* route : routes) {
    for (std::size_t v = 0; v < route->visits.size(); ++v) {
      const RoomVisit& visit = route->visits[v];
      first.emplace(std::make_pair(visit.roomX, visit.roomY), Abilities{visit.gravity, visit.afterJump});
      // An item taken in this visit shows on entering the next.
      if (v + 1 < route->visits.size()) {
        const RoomVisit& next = route->visits[v + 1];
        Abilities& taken = takenInBand[bandOf(visit.roomY)];
        taken.gravity = taken.gravity || (next.gravity && !visit.gravity);
        taken.afterJump = taken.afterJump || (next.afterJump && !visit.afterJump);
      }
    }
  }
  RoomAbilities abilities;
  for (const auto& [room, held] : first) {
    const Abilities taken = takenInBand[bandOf(room.second)];
    abilities[room].insert(held);
    abilities[room].insert({held.gravity || taken.gravity, held.afterJump || taken.afterJump});
  }
  return abilities;
}

std::vector<BoosterTrap> findBoosterTraps(const WorldGrid& world, const RoomAbilities& abilities, int trapFrames) {
  std::vector<BoosterTrap> traps;
  SaveData progress;
  progress.dashCapacity = 1;
  PlayCopy copy(world, progress);
  const PlayCopy::State pristine = copy.state();
  for (const auto& [room, held] : abilities) {
    for (int x = room.first * RoomColumns; x < (room.first + 1) * RoomColumns; ++x) {
      for (int y = room.second * RoomRows; y < (room.second + 1) * RoomRows; ++y) {
        Direction throwTo = Direction::None;
        switch (world.cell(x, y)) {
          case TileCode::BoosterUp:
            throwTo = Direction::Up;
            break;
          case TileCode::BoosterDown:
            throwTo = Direction::Down;
            break;
          case TileCode::BoosterLeft:
            throwTo = Direction::Left;
            break;
          case TileCode::BoosterRight:
            throwTo = Direction::Right;
            break;
          default:
            continue;
        }
        for (const Abilities& items : held) {
          // Met as a fall or a dash meets it: held inside, thrown next frame,
          // the one dash already spent.
          PlayCopy::State seed = pristine;
          seed.player.placeInside(x, y);
          seed.player.vx = seed.player.vy = 0;
          seed.player.grounded = 0;
          seed.player.dashesUsed = seed.player.dashCapacity;
          seed.player.hasGravityDown = items.gravity;
          seed.player.hasAfterJump = items.afterJump;
          seed.player.pendingDirection = throwTo;
          seed.cameraX = room.first * RoomColumns;
          seed.cameraY = room.second * RoomRows;
          copy.restore(seed);
          std::map<std::uint64_t, int> seen;
          for (int frame = 0; frame < trapFrames; ++frame) {
            if (copy.canAct()) break;
            const auto [at, fresh] = seen.emplace(copy.digest(), frame);
            if (!fresh) {
              traps.push_back({x, y, items, frame - at->second});
              break;
            }
            copy.step(0);
          }
        }
      }
    }
  }
  return traps;
}

}  // namespace route
