#include "machines/wire_logic.h"

#include "base/numeric.h"
#include "base/host.h"
#include "machines/machine_state.h"

namespace fizz {

namespace {

constexpr std::string_view kTrueInput = "*^True";
constexpr std::string_view kFalseInput = "*^False";

bool hasSelectedEnd(const Wire& w) { return w.ptflag[0] || w.ptflag[1]; }

// The end of a wire drives it from an output port that is on.
void drive(Wire& wire, int e) {
  wire.portstate[2 + e] = 1;
  wire.portstate[e] = 96;
  wire.portstate[1 - e] = 95;
  wire.signal = kWireSignalFull;
  wire.pulse = 2;
}

bool movesWith(const MachineContext& game, int p) {
  const Platform& q = game.level.platforms[p];
  return q.inuse && (q.hasattached || p == game.selection.selplatform || q.selected);
}

}  // namespace

PortKind portKind(const MachineContext& game, int i) {
  if (i >= kLinkSecondPort) return PortKind::Output;
  if (i < 0) return PortKind::None;
  const Platform& p = game.level.platforms[i];
  switch (p.kind) {
    case Kind::Button: case Kind::InArea:
      return PortKind::Output;
    case Kind::Conveyor: case Kind::Hydraulic: case Kind::CircleHydraulic: case Kind::Attract:
    case Kind::Repel: case Kind::Fan: case Kind::Boost: case Kind::Push: case Kind::Sludge:
    case Kind::Trampoline:
      return PortKind::Input;
    case Kind::LogicBox:
      return hasOption(p, "*pushbutton") ? PortKind::Output : PortKind::Input;
    default:
      return PortKind::None;
  }
}

void updateLogicBox(MachineContext& game, int i) {
  Platform& p = game.level.platforms[i];
  const bool trueIn = hasOption(p, kTrueInput);
  const bool falseIn = hasOption(p, kFalseInput);
  const auto removeInputs = [&p] {
    removeOption(p, kFalseInput);
    removeOption(p, kTrueInput);
  };

  if (hasOption(p, "*buffer")) {
    // The output follows the input once it has disagreed for `param` frames in a row.
    const int target = trueIn && !falseIn ? 1 : 0;
    if (p.state != target) {
      p.count -= 1;
      if (p.count < 1) {
        p.count = p.param;
        p.state = target;
      }
    } else {
      p.count = p.param;
    }
    p.on = toFlag(p.state == 1);
    removeInputs();
    return;
  }

  if (hasOption(p, "*pushbutton")) {
    if (p.count > 0) {
      p.count -= 1;
      if (p.count < 1) p.on = kFalse;
    }
    removeInputs();
    return;
  }

  const bool counter = hasOption(p, "*counter");
  bool matched = false;
  if (counter) {
    matched = true;
    if (!hasOption(p, "*stayon")) p.on = kFalse;
    bool redraw = false;
    if (p.count != 0) {
      p.count += 1;
      if (p.count >= p.param) {
        p.count = 0;
        p.state = 0;
      }
      p.on = kTrue;
    } else if (hasOption(p, "*cnt")) {
      const int32_t before = p.state;
      p.state = countOption(p, kTrueInput);
      if (p.state >= p.power) {
        p.count = 1;
        p.on = kTrue;
      }
      redraw = p.state != before || p.count == 1;
    } else if (hasOption(p, "*enable")) {
      if (!trueIn) {
        p.state += 1;
        if (p.state >= p.power) p.count = 1;
        removeOption(p, "*enable");
        redraw = true;
      }
    } else if (trueIn) {
      addOption(p, "*enable");
    }
    if (redraw) markRowRedraw(game, i);
  }

  const bool xr = hasOption(p, "*xr");
  if (!counter && !xr && !hasOption(p, "*stayon") && !hasOption(p, "*goal") && !hasOption(p, "*pushbutton"))
    p.on = kFalse;

  if (hasOption(p, "*and")) {
    matched = true;
    if (trueIn && !falseIn) p.on = kTrue;
  }
  if (xr) {
    matched = true;
    p.on = toFlag(countOption(p, kTrueInput) % 2 == 1);
  }
  if (hasOption(p, "*or")) {
    matched = true;
    if (trueIn) p.on = kTrue;
  }
  if (hasOption(p, "*timer")) {
    matched = true;
    if (p.state == 0 && p.count == 0 && p.param > 0) p.count = 1;  // the off phase starts
    if (p.count > 0 && (trueIn || !hasOption(p, "*req"))) {
      p.count += 1;
      if (p.count > p.param) p.count = 0;
      markRowRedraw(game, i);
    }
    if (p.count == 0) {
      p.on = kTrue;
      p.state += 1;
      if (p.state > p.power) p.state = 0;
    }
  }
  if (hasOption(p, "*goal")) {
    matched = true;
    if (game.loop.settlecount <= 0 && trueIn) {
      p.on = kTrue;
      if (game.loop.mode == Mode::Game) requestCompletion(game.loop);
      else if (game.loop.mode == Mode::GameEdit) game.loop.goalreachededit = kTrue;
    }
    p.w = p.h = 20;
  } else {
    p.w = 61;
    p.h = 11;
  }
  if (!matched) {
    // An inverter: on without a true input.
    if (!hasOption(p, "*stayon")) p.on = kTrue;
    if (trueIn) p.on = kFalse;
  }
  removeInputs();
}

void updateWire(MachineContext& game, int w) {
  Level& level = game.level;
  Wire& wire = level.wires[w];
  if (w != kPalettePreviewRow && (game.loop.speed < 0 || game.loop.levelcomplete || !wire.inuse)) return;

  if (wire.signal > 0) wire.signal = static_cast<int16_t>(std::max(0, roundToInt(wire.signal * 0.75 - 3)));
  if ((wire.signal > 0) != (wire.lastsignal > 0)) markWireRedraw(game, w);
  wire.lastsignal = wire.signal;
  if (wire.pulse > 0) wire.pulse -= 1;

  const bool selected = w == game.selection.selwire || hasSelectedEnd(wire);
  if (wire.redraw > 0) {
    wire.redraw -= 1;
    if (wire.redraw < 1) {
      if (!selected && wire.dirty) invalidateStaticLayer(game, 2);
      wire.dirty = kFalse;
    }
  }

  bool moved = false;
  for (int e = 0; e < 2; ++e) {
    if (wire.px[e] != wire.lastpx[e] || wire.py[e] != wire.lastpy[e]) {
      wire.lastpx[e] = wire.px[e];
      wire.lastpy[e] = wire.py[e];
      if (w != game.selection.selwire && !wire.dirty && !hasSelectedEnd(wire)) invalidateStaticLayer(game, 2);
      wire.dirty = kTrue;
      wire.redraw = 15;
    }
    if (wire.ptflag[e] && !game.selection.multiselect) wire.ptflag[e] = 0;
    if ((wire.px[e] == -1 && wire.py[e] == -1) || wire.ptlink[e] < 0) continue;

    int16_t& link = wire.ptlink[e];
    if (link < kLinkWireEnd0) {
      const int p = link % kPlatformRows;
      if (p < kPalettePreviewRow && !level.platforms[p].inuse) {
        link = kLinkNone;  // the object is gone: the end comes free
        continue;
      }
    }

    if (link < kLinkSecondPort) {
      const int p = link;
      Platform& target = level.platforms[p];
      moved = moved || movesWith(game, p);
      if (wire.portstate[2 + e] == 1) wire.portstate[2 + e] = 0;
      const PortKind kind = portKind(game, p);
      if (kind == PortKind::Output && target.on) drive(wire, e);
      if (wire.portstate[2 + e] == -1) wire.portstate[2 + e] = 0;
      if (kind == PortKind::Input) {
        if (target.kind == Kind::LogicBox) {
          addOption(target, wire.signal > 0 ? kTrueInput : kFalseInput);
          wire.portstate[2 + e] = -1;
        } else if (target.latch < 1) {
          // The first wire of the frame into a machine's port decides it.
          wire.portstate[2 + e] = -1;
          target.on = toFlag(wire.signal > 0);
          target.latch = 1;
        }
      }
    } else if (link < 2 * kLinkSecondPort) {
      const int p = link - kLinkSecondPort;
      Platform& target = level.platforms[p];
      moved = moved || movesWith(game, p);
      if (target.kind == Kind::Hydraulic) {
        // A piston's head port ORs every wire that reaches it.
        if (target.latch < 1) {
          target.on = toFlag(wire.signal > 0);
          target.latch = 1;
        }
        if (!target.on && wire.signal > 0) {
          target.on = kTrue;
          target.latch = 1;
        }
      } else {
        if (wire.portstate[2 + e] == 1) wire.portstate[2 + e] = 0;
        if (target.on) drive(wire, e);
      }
    } else if (link >= kLinkWireEnd0) {
      const int k = link >= kLinkWireEnd1 ? 1 : 0;
      const int q = link - (k ? kLinkWireEnd1 : kLinkWireEnd0);
      Wire& other = level.wires[q];
      if (!other.inuse) {
        link = kLinkNone;
        continue;
      }
      moved = moved || q == game.selection.selwire || hasSelectedEnd(other);
      if (other.signal < wire.signal) {
        other.signal = static_cast<int16_t>(wire.signal - 1);
        other.portstate[k] = other.signal;
        other.portstate[1 - k] = static_cast<int16_t>(other.signal - 1);
        other.pulse = 2;
      } else {
        wire.signal = static_cast<int16_t>(other.signal - 1);
        wire.portstate[e] = wire.signal;
        wire.portstate[1 - e] = static_cast<int16_t>(wire.signal - 1);
        wire.pulse = 2;
      }
    }
  }
  if (moved != (wire.dirty != 0)) {
    wire.dirty = toFlag(moved);
    markWireRedraw(game, w);
  }
}

void pressPushButton(MachineContext& game, int i) {
  MachineState& m = game.machines;
  if (i == m.pushbutton) return;
  Platform& p = game.level.platforms[i];
  p.on = hasOption(p, "*togg") ? toFlag(!p.on) : kTrue;
  m.pushbutton = static_cast<int16_t>(i);
  game.loop.pushbuttonhold = -1;
  markRowRedraw(game, i);
}

void releasePushButtonMouse(MachineContext& game) {
  MachineState& m = game.machines;
  if (m.pushbutton < 0) return;
  Platform& p = game.level.platforms[m.pushbutton];
  if (!hasOption(p, "*togg")) p.count = 15;
  game.loop.pushbuttonhold = static_cast<int16_t>(game.loop.speed * 5 + 17);
}

void releasePushButton(MachineContext& game) { game.machines.pushbutton = -1; }

void handleLogicBoxKeys(MachineContext& game, Host& host) {
  const int sel = game.selection.selplatform;
  if (game.loop.mode != Mode::MapEdit || sel < 0 || !host.keyDown(Key::Ctrl)) return;
  Platform& p = game.level.platforms[sel];
  if (!p.inuse || p.kind != Kind::LogicBox) return;
  for (int k = 1; k <= 9; ++k) {
    if (host.keyDown(static_cast<Key>(static_cast<int>(Key::D0) + k))) p.options = std::string(kLogicTypeKeys[k - 1]);
  }
}

}  // namespace fizz
