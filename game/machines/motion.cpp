/*
 * Moves pistons, arms and nails each frame, and edits the carrier and nail bindings made from the
 * settings panels. A piston or arm works out its head point (px, py) from state and snaps its
 * carried row onto it. A nail passes its own move since the last frame to each member row through
 * nailMove, which also drags tied wire points. Bindings live in attachedto and in a nail's member
 * text of ",row," pieces. The binding commands keep hasattached on the carried row and schedule a
 * static-layer rebuild.
 */
#include "machines/motion.h"

#include <cmath>
#include <string>

#include "audio/sound_bank.h"
#include "base/numeric.h"
#include "base/text.h"
#include "machines/machine_state.h"
#include "sim/dot_collision.h"

namespace fizz {

namespace {

constexpr double kPi = 3.14;  // arms turn by 3.14, not pi

// The pieces of a nail's member list that name rows: every piece but the last, not empty.
template <typename F>
void forEachMember(const std::string& text, F f) {
  if (text.empty()) return;
  const auto pieces = splitText(text, ',');
  // Text like ",3,,7," splits into "", "3", "", "7", "": empty pieces are skipped and the final
  // one is never read, which gives 3 then 7.
  for (size_t k = 0; k + 1 < pieces.size(); ++k) {
    if (pieces[k].empty()) continue;
    if (const auto j = parseInteger(pieces[k], INT32_MIN, INT32_MAX)) f(static_cast<int64_t>(*j));
  }
}

void playMotionSound(MachineContext& game, const char* name, double x, double y, int spread) {
  const double r = game.audio.rng.rnd();  // how loud: a choice for the ear only
  // The volume is soundGain times 80 plus a random share of spread.
  const int v = roundToInt(soundGain(game, x, y) * (80 + floorInt(r * spread)));
  playSound(game, name, v, false, -1);
}

void updatePiston(MachineContext& game, int i) {
  Level& level = game.level;
  Platform& p = level.platforms[i];
  // During a rest, count counts frames. Rests begin at state 0 and at floor(power / 2), the two
  // ends of the stroke.
  if (p.count == 0) {
    // The increment at the end brings -1 back to 0, so an ineffective piston stays at its base
    // frame after frame.
    if (p.state == 0 && !isEffective(p)) p.state = -1;  // parked at the base
    else if (p.state == 0 || p.state == floorInt(p.power / 2.0)) p.count = 1;  // a rest begins
  } else {
    p.count += 1;
    // A rest lasts param / 3 frames; with param 30 it ends when count reaches 10, and state steps
    // past the rest point.
    if (p.count >= p.param / 3.0) {
      p.count = 0;
      playMotionSound(game, "hydraulic", p.px, p.py, 22);
      p.state += 1;
    }
  }

  // Keeps half above zero for the divisions below.
  if (p.power == 0) p.power = 1;
  const double half = p.power / 2.0;
  // t climbs from 0 to half, then falls back. With power 10, dx 50 and state 5, t = 5 and px = x +
  // 5 * 50.2 / 5 = x + 50.2; state 7 gives t = 3.
  const double t = p.state <= half ? std::max<int32_t>(p.state, 0) : p.power - p.state;
  p.px = static_cast<float>(p.x + t * (p.dx + 0.2) / half);
  p.py = static_cast<float>(p.y + t * (p.dy + 0.4) / half);

  // The selected row is skipped so that a drag is not overridden. The binding is dropped once the
  // carried row is no longer in use.
  if (p.attachedto >= 0 && p.attachedto != game.selection.selplatform) {
    Platform& c = level.platforms[p.attachedto];
    c.x = static_cast<float>(p.px + 5 - c.w / 2.0);
    c.y = static_cast<float>(p.py + 5 - c.h / 2.0);
    if (!c.inuse) p.attachedto = -1;
  }

  if (p.count == 0 && p.state < 32000) p.state += 1;
  if (p.state == floorInt(p.power / 2.0) - 1) playMotionSound(game, "hydraulic2", p.px, p.py, 20);
  if (p.state >= p.power) {
    p.state = 0;
    playMotionSound(game, "hydraulic2", p.px, p.py, 20);
  }
}

void updateArm(MachineContext& game, int i) {
  Level& level = game.level;
  Platform& p = level.platforms[i];
  const double radius = std::sqrt(static_cast<double>(p.dx) * p.dx + static_cast<double>(p.dy) * p.dy);
  if (!isEffective(p)) p.state -= 1;  // undone below: the arm stands still
  // State steps once per frame through 0 to power - 1, and the angle is state / (power + 1) * 2 *
  // kPi. A param of 1 turns the arm the other way.
  double angle = p.state / (p.power + 1.0) * kPi * 2;
  if (p.param == 1) angle = -angle;
  p.px = static_cast<float>(p.x + std::cos(angle) * radius);
  p.py = static_cast<float>(p.y + std::sin(angle) * radius);
  if (p.attachedto >= 0 && p.attachedto != game.selection.selplatform) {
    Platform& c = level.platforms[p.attachedto];
    if (!c.selected) {
      c.x = static_cast<float>(p.px - c.w / 2.0);
      c.y = static_cast<float>(p.py - c.h / 2.0);
      if (!c.inuse) p.attachedto = -1;
    }
  }
  p.state += 1;
  if (p.state >= p.power) p.state = 0;
  p.fresh = kFalse;
}

void updateNail(MachineContext& game, int i) {
  Platform& p = game.level.platforms[i];
  // This is the nail's move since the last frame. lastx is reset below, so each move is passed on
  // only once.
  const double ddx = static_cast<double>(p.x) - p.lastx;
  const double ddy = static_cast<double>(p.y) - p.lasty;
  forEachMember(game.level.strings[i].text, [&](int64_t j) {
    if (j < 0 || j >= kPlatformRows) return;
    if (!game.level.platforms[j].selected) nailMove(game, static_cast<int>(j), ddx, ddy);
  });
  p.lastx = p.x;
  p.lasty = p.y;
}

// What every binding command does first and last.
void beginBinding(MachineContext& game, int s) {
  // The row that s carried until now stops being marked as carried.
  const int carried = game.level.platforms[s].attachedto;
  if (carried >= 0) game.level.platforms[carried].hasattached = kFalse;
}
void endBinding(MachineContext& game, int t) {
  game.level.platforms[t].hasattached = kTrue;
  // Schedules a rebuild two frames on, unless one is already due.
  invalidateStaticLayer(game, 2);
  game.selection.attachMode = kFalse;
  playSound(game, "attach", 190, true, -1);
}

}  // namespace

std::string memberPiece(int t) {
  // memberPiece(7) is ",7,". Commas on both sides keep it from matching inside ",17,", and joined
  // pieces such as ",3,,7," stay whole when one of them is removed.
  std::string piece(1, ',');
  piece += std::to_string(t);
  piece += ',';
  return piece;
}

std::vector<int> nailMembers(const std::string& text) {
  std::vector<int> rows;
  forEachMember(text, [&](int64_t j) {
    if (j >= 0 && j < kPlatformRows) rows.push_back(static_cast<int>(j));
  });
  return rows;
}

void updateMotion(MachineContext& game, int i) {
  switch (game.level.platforms[i].kind) {
    case Kind::Hydraulic: updatePiston(game, i); break;
    case Kind::CircleHydraulic: updateArm(game, i); break;
    case Kind::Nail: updateNail(game, i); break;
    default: break;
  }
}

void nailMove(MachineContext& game, int j, double ddx, double ddy) {
  if (j > kPlatformScanLast || j < 0) return;
  Level& level = game.level;
  Platform& p = level.platforms[j];
  p.x = static_cast<float>(p.x + ddx);
  p.y = static_cast<float>(p.y + ddy);
  p.lastx = static_cast<float>(p.lastx + ddx / 2);
  p.lasty = static_cast<float>(p.lasty + ddy / 2);
  for (int w = 0; w <= level.highestwire && w <= kWireScanLast; ++w) {
    Wire& wire = level.wires[w];
    if (!wire.inuse) continue;
    for (int k = 0; k < kWirePoints; ++k) {
      if (wire.ptlink[k] != j) continue;
      // Only the first point tied to j counts; its tied neighbours follow the row.
      for (int n : {k - 1, k + 1}) {
        if (n < 0 || n >= kWirePoints || wire.ptlink[n] != j) continue;
        wire.px[n] = static_cast<float>(wire.px[n] + ddx);
        wire.py[n] = static_cast<float>(wire.py[n] + ddy);
      }
      break;
    }
  }
}

void remapAfterPaste(MachineContext& game, int i, const std::vector<int>& newIndex, std::vector<bool>& marked) {
  Platform& p = game.level.platforms[i];
  // An old row outside newIndex maps to -1, meaning not copied.
  const auto lookup = [&](int64_t old) { return old >= 0 && old < static_cast<int64_t>(newIndex.size()) ? newIndex[old] : -1; };
  const auto mark = [&](int64_t old) {
    if (old < static_cast<int64_t>(marked.size())) marked[old] = true;
  };
  p.hasattached = kFalse;
  if (p.attachedto >= 0) {
    const int old = p.attachedto;
    const int copy = lookup(old);
    // A row that carried itself must not make a copy that does.
    p.attachedto = static_cast<int16_t>(copy == i ? -1 : copy);
    // Only a binding kept in the copy marks its old target.
    if (p.attachedto >= 0) mark(old);
  }
  if (p.kind == Kind::Nail) {
    // Rebuilt in the form nailTo writes (",a,,b,"), so that the binding commands find
    // every member by its piece.
    std::string rebuilt;
    std::string& members = game.level.strings[i].text;
    forEachMember(members, [&](int64_t old) {
      const int copy = lookup(old);
      // Members that were not copied, or that would be the nail itself, are dropped: ",2,,5," with
      // 2 copied to 9 and 5 not copied becomes ",9,".
      if (copy < 0 || copy == i) return;
      rebuilt += memberPiece(copy);
      mark(old);
    });
    members = rebuilt;
  }
}

void attachTo(MachineContext& game, int s, int t) {
  Level& level = game.level;
  beginBinding(game, s);
  for (int r = 0; r <= kPlatformScanLast; ++r) {
    Platform& row = level.platforms[r];
    if (row.attachedto == t) row.attachedto = -1;  // one carrier per object
    // If a nail lists t, t becomes that nail, so the carrier carries the nail and the nail's
    // members move with it.
    if (row.kind == Kind::Nail && level.strings[r].text.find(memberPiece(t)) != std::string::npos) t = r;
  }
  // A NoBuild target is not attached, but the ending steps still run.
  if (level.platforms[t].kind != Kind::NoBuild) level.platforms[s].attachedto = static_cast<int16_t>(t);
  endBinding(game, t);
}

void nailTo(MachineContext& game, int s, int t) {
  Level& level = game.level;
  beginBinding(game, s);
  // A nailed row loses any carrier, so it is never both carried and nailed.
  for (int r = 0; r <= kPlatformScanLast; ++r)
    if (level.platforms[r].attachedto == t) level.platforms[r].attachedto = -1;
  std::string& members = level.strings[s].text;
  // Removing t's piece before appending it keeps each member listed once, with the newest at the
  // end.
  members = replaceAll(members, memberPiece(t), "") + memberPiece(t);
  endBinding(game, t);
}

void unnailFrom(MachineContext& game, int s, int t) {
  beginBinding(game, s);
  std::string& members = game.level.strings[s].text;
  members = replaceAll(members, memberPiece(t), "");
  endBinding(game, t);
}

void syncTo(MachineContext& game, int s, int t) {
  Platform& p = game.level.platforms[s];
  const Platform& q = game.level.platforms[t];
  p.state = q.state;
  p.power = q.power;
  p.count = q.count;
  p.param = q.param;
  game.selection.syncMode = kFalse;
  playSound(game, "attach", 190, true, -1);
}

}  // namespace fizz
