/*
 * Runs one row's per-frame behaviour. It turns the counts the dot simulation left into button and
 * in-area switch states, plays group-wide ambient sounds for fans, magnets and conveyors, and
 * marks a redraw when a row's on state flips. Logic boxes are handed to updateLogicBox, and
 * pistons, arms and nails to updateMotion. The loudness sums are shared in MachineState and
 * rebuilt at most once per frame serial, so every row of a group plays at one volume.
 */
#include "machines/behaviour.h"

#include <algorithm>

#include "audio/sound_bank.h"
#include "base/numeric.h"
#include "machines/machine_state.h"
#include "machines/motion.h"
#include "machines/wire_logic.h"
#include "sim/dot_collision.h"

namespace fizz {

namespace {

// The three groups of ambient machine sounds.
enum Group { kFans, kMagnets, kConveyors, kNoGroup };

Group groupOf(Kind k) {
  switch (k) {
    case Kind::Fan: return kFans;
    case Kind::Attract: case Kind::Repel: return kMagnets;
    case Kind::Conveyor: return kConveyors;
    default: return kNoGroup;
  }
}

struct GroupSound {
  const char* name;
  double divisor;
  int scale;
};
constexpr GroupSound kGroupSounds[3] = {{"fan", 0.4, 86}, {"magn", 0.8, 90}, {"conveyor2", 0.7, 80}};

// Sums each group's loudness over every in-use row, effective or not, once per frame.
void sumGroups(MachineContext& game) {
  MachineState& m = game.machines;
  // A frame serial of 0 equals the "none yet" value, so on that frame the sums are rebuilt at
  // every call.
  if (m.groupFrame == game.loop.frameserial && m.groupFrame != 0) return;
  m.groupFrame = game.loop.frameserial;
  for (int g = 0; g < 3; ++g) {
    m.groupGain[g] = 0;
    m.groupRows[g] = 0;
  }
  for (int i = 0; i <= kPlatformScanLast; ++i) {
    const Platform& p = game.level.platforms[i];
    if (!p.inuse) continue;
    const Group g = groupOf(p.kind);
    if (g == kNoGroup) continue;
    m.groupGain[g] += soundGain(game, p.x, p.y);
    m.groupRows[g] += 1;
  }
}

void ambientSound(MachineContext& game, Platform& p) {
  const Group g = groupOf(p.kind);
  if (g == kNoGroup || !isEffective(p)) return;
  sumGroups(game);
  const MachineState& m = game.machines;
  // Average gain per group row over the divisor, capped at 1: fans with gains 0.3 and 0.5 give 0.8
  // / (2 * 0.4) = 1, played at 86.
  const double v = std::min(1.0, m.groupGain[g] / (m.groupRows[g] * kGroupSounds[g].divisor));
  const char* name = kGroupSounds[g].name;
  if (g == kConveyors) {
    if (p.fresh || game.loop.machinesoundhold < 1) {
      name = "conveyor";  // the belt starting up
      game.loop.machinesoundhold = 1;
    }
    p.fresh = kFalse;
  }
  playSound(game, name, roundToInt(v * kGroupSounds[g].scale), false, -1);
}

void updateInArea(Platform& p) {
  if (!hasOption(p, Option::StayOn)) p.on = kFalse;
  if (hasOption(p, Option::Pulse)) {
    // Here param still holds last frame's count: param 3, count 8 and power 4 give |3 - 8| = 5 >
    // 4, so the area turns on.
    if (std::abs(p.param - p.count) > p.power) p.on = kTrue;
  } else if (p.count >= p.power) {
    p.on = kTrue;
  }
  p.param = p.count;
  // Reset so that the dot simulation counts afresh for the next frame.
  p.count = 0;
}

void updateButton(MachineContext& game, Platform& p) {
  if (!hasOption(p, Option::StayOn)) p.on = kFalse;
  if (p.count >= p.power) {
    p.on = kTrue;
    // A lastcount of -1 marks the full sound as played, so it plays once per filling.
    if (p.lastcount != -1) {
      playSound(game, "fill", 150, true, 155000);  // full
      p.lastcount = -1;
    }
  } else if (p.lastcount != p.count) {
    // The last argument grows with the fill: count 1 of power 3 gives 2 / 4 * 100000 + 5000 =
    // 55000. No sound plays when the previous count was 0.
    if (p.lastcount != 0) playSound(game, "fill", 90, false, (p.count + 1.0) / (p.power + 1.0) * 100000 + 5000);
    p.lastcount = p.count;
  }
  p.param = p.count;
  p.count = 0;
}

}  // namespace

void updateBehaviour(MachineContext& game, int i) {
  const LoopState& loop = game.loop;
  Platform& p = game.level.platforms[i];
  if (loop.introcountdown > 0) return;
  if (loop.speed < 0 || loop.levelcomplete || !p.inuse) return;
  // Nails skip everything below, including the lastx update, because updateNail measures its move
  // as x - lastx and stores lastx itself.
  if (p.kind == Kind::Nail) {
    updateMotion(game, i);
    return;
  }
  if (p.hasattached) game.redraw.movingCountdown = 10;
  // Wire inputs set on only while latch is below 1, and they set it to 1, so the first wire of a
  // frame decides until this countdown clears it.
  if (p.latch > 0) p.latch -= 1;
  if (p.selected && !game.selection.multiselect) p.selected = kFalse;
  if (p.on != p.laston) {
    p.laston = p.on;
    if (isStaticLayerKind(p, false)) {
      // A logic box is redrawn alone on the static layer; anything else rebuilds it.
      if (p.kind == Kind::LogicBox)
        markRowRedraw(game, i);
      else
        invalidateStaticLayer(game, 2);
    }
  }
  p.lastx = p.x;
  p.lasty = p.y;
  ambientSound(game, p);

  switch (p.kind) {
    case Kind::InArea:
      updateInArea(p);
      break;
    case Kind::LogicBox:
      updateLogicBox(game, i);
      break;
    case Kind::Button:
      updateButton(game, p);
      break;
    case Kind::Hydraulic:
    case Kind::CircleHydraulic:
      updateMotion(game, i);
      break;
    default:
      break;
  }
}

}  // namespace fizz
