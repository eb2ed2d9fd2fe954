#include "machines/wire_logic.h"

#include <algorithm>

#include "base/host.h"
#include "base/numeric.h"
#include "machines/machine_state.h"

namespace fizz {

namespace {

// ---- logic boxes ----
//
// A box's rule runs on what its input wires delivered in the last wire pass: a lit input
// when any delivered "*^True", an unlit one when any delivered "*^False". Buffers and
// push-buttons follow their own rule alone. Every other box applies the rule of each type
// token it holds, the counter first and then the gates of kGates in their order, and is an
// inverter when it holds none of them.

struct Inputs {
  bool lit;    // a lit input wire
  bool unlit;  // an unlit input wire
};

// The output follows the input once it has disagreed for `param` frames in a row.
void evaluateBuffer(MachineContext& game, int i, Inputs in) {
  Platform& p = game.level.platforms[i];
  const int target = in.lit && !in.unlit ? 1 : 0;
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
}

// A released push-button stays on until its countdown runs out.
void evaluatePushButton(MachineContext& game, int i, Inputs) {
  Platform& p = game.level.platforms[i];
  if (p.count > 0) {
    p.count -= 1;
    if (p.count < 1) p.on = kFalse;
  }
}

// An iterate counter counts whole input pulses ("*enable" marks one in progress); a
// count-in counter counts the lit wires of one frame. Reaching `power` starts an output
// pulse of `param` frames, during which inputs are ignored.
void evaluateCounter(MachineContext& game, int i, Inputs in) {
  Level& level = game.level;
  Platform& p = level.platforms[i];
  if (!hasOption(p, Option::StayOn)) p.on = kFalse;
  bool redraw = false;
  if (p.count != 0) {
    p.count += 1;
    if (p.count >= p.param) {
      p.count = 0;
      p.state = 0;
    }
    p.on = kTrue;
  } else if (hasOption(p, Option::CountIn)) {
    const int32_t before = p.state;
    p.state = p.trueinputs;
    if (p.state >= p.power) {
      p.count = 1;
      p.on = kTrue;
    }
    redraw = p.state != before || p.count == 1;
  } else if (hasOption(p, Option::Enable)) {
    if (!in.lit) {
      p.state += 1;
      if (p.state >= p.power) p.count = 1;
      removeOption(level, i, optionToken(Option::Enable));
      redraw = true;
    }
  } else if (in.lit) {
    addOption(level, i, optionToken(Option::Enable));
  }
  if (redraw) markRowRedraw(game, i);
}

// A wire reads as lit while it fades (96 in the last frame its source is on, then 69, 49,
// 34, 22, 14, 8, 3 over the next seven), so the and box joins two presses whose sources
// were on up to 7 frames apart, whichever came first: two streams that only take turns on
// their buttons still open it when one turn follows the other within 7 frames. A level
// that must tell real overlap from taking turns needs its turns more than 7 frames apart.
void evaluateAnd(MachineContext& game, int i, Inputs in) {
  if (in.lit && !in.unlit) game.level.platforms[i].on = kTrue;
}

void evaluateXor(MachineContext& game, int i, Inputs) {
  Platform& p = game.level.platforms[i];
  p.on = toFlag(p.trueinputs % 2 == 1);
}

void evaluateOr(MachineContext& game, int i, Inputs in) {
  if (in.lit) game.level.platforms[i].on = kTrue;
}

// Off for `param` frames counted by `count`, then on for `power` + 1 frames counted by
// `state`; with "*req" the off phase only advances while an input is lit.
void evaluateTimer(MachineContext& game, int i, Inputs in) {
  Platform& p = game.level.platforms[i];
  if (p.state == 0 && p.count == 0 && p.param > 0) p.count = 1;  // the off phase starts
  if (p.count > 0 && (in.lit || !hasOption(p, Option::Require))) {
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

// A lit goal completes a played level, or tells play-edit that the level is solved, once
// the level has settled after its reset.
void evaluateGoal(MachineContext& game, int i, Inputs in) {
  LoopState& loop = game.loop;
  if (loop.settlecount > 0 || !in.lit) return;
  game.level.platforms[i].on = kTrue;
  if (loop.mode == Mode::Game) requestCompletion(loop);
  else if (loop.mode == Mode::GameEdit) loop.goalreachededit = kTrue;
}

// On without a lit input ("*stayon": latched off by the first one).
void evaluateInverter(MachineContext& game, int i, Inputs in) {
  Platform& p = game.level.platforms[i];
  if (!hasOption(p, Option::StayOn)) p.on = kTrue;
  if (in.lit) p.on = kFalse;
}

using BoxRule = void (*)(MachineContext& game, int i, Inputs in);
struct BoxType {
  Option option;
  BoxRule evaluate;
};

constexpr BoxType kAlone[] = {{Option::Buffer, evaluateBuffer}, {Option::PushButton, evaluatePushButton}};
constexpr BoxType kGates[] = {
    {Option::And, evaluateAnd}, {Option::Xor, evaluateXor},   {Option::Or, evaluateOr},
    {Option::Timer, evaluateTimer}, {Option::Goal, evaluateGoal},
};

void evaluateBox(MachineContext& game, int i, Inputs in) {
  Platform& p = game.level.platforms[i];
  for (const BoxType& t : kAlone)
    if (hasOption(p, t.option)) return t.evaluate(game, i, in);

  bool matched = false;
  if (hasOption(p, Option::Counter)) {
    evaluateCounter(game, i, in);
    matched = true;
  } else if (!hasOption(p, Option::Xor) && !hasOption(p, Option::StayOn) && !hasOption(p, Option::Goal)) {
    p.on = kFalse;  // gates hold their output only while an input keeps it
  }
  for (const BoxType& t : kGates) {
    if (!hasOption(p, t.option)) continue;
    t.evaluate(game, i, in);
    matched = true;
  }
  // Goal boxes are 20 x 20, every other box that gets here 61 x 11.
  const bool goal = hasOption(p, Option::Goal);
  p.w = goal ? 20 : 61;
  p.h = goal ? 20 : 11;
  if (!matched) evaluateInverter(game, i, in);
}

// ---- wires ----

bool hasSelectedEnd(const Wire& w) { return w.ptflag[0] || w.ptflag[1]; }

// The end of a wire drives it from an output port that is on.
void drive(Wire& wire, int e) {
  wire.portstate[2 + e] = 1;
  wire.portstate[e] = 96;
  wire.portstate[1 - e] = 95;
  wire.signal = kWireSignalFull;
  wire.pulse = 2;
}

// Does object p move with the mouse or a carrier (so the wire tied to it moves too)?
bool movesWith(const MachineContext& game, int p) {
  const Platform& q = game.level.platforms[p];
  return q.inuse && (q.hasattached || p == game.selection.selplatform || q.selected);
}

// The port rules: what end e of wire w does with what it is tied to. Each answers whether
// that moves with the selection or a carrier.

// An object's regular port: an output drives the wire while the object is on; a logic box's
// input receives a token; a machine's input takes the signal from the first wire of the
// frame that reaches it.
bool tieToPort(MachineContext& game, Wire& wire, int e, int p) {
  Level& level = game.level;
  Platform& target = level.platforms[p];
  if (wire.portstate[2 + e] == 1) wire.portstate[2 + e] = 0;
  const PortKind kind = portKind(game, p);
  if (kind == PortKind::Output && target.on) drive(wire, e);
  if (wire.portstate[2 + e] == -1) wire.portstate[2 + e] = 0;
  if (kind == PortKind::Input) {
    if (target.kind == Kind::LogicBox) {
      addOption(level, p, optionToken(wire.signal > 0 ? Option::TrueInput : Option::FalseInput));
      wire.portstate[2 + e] = -1;
    } else if (target.latch < 1) {
      wire.portstate[2 + e] = -1;
      target.on = toFlag(wire.signal > 0);
      target.latch = 1;
    }
  }
  return movesWith(game, p);
}

// An object's second port: a piston's head ORs every wire that reaches it; any other second
// port (a logic box's output) drives the wire while the object is on.
bool tieToSecondPort(MachineContext& game, Wire& wire, int e, int p) {
  Platform& target = game.level.platforms[p];
  if (target.kind == Kind::Hydraulic) {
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
  return movesWith(game, p);
}

// End k of another wire q: the weaker of the two takes the stronger one's signal, one step
// weaker.
bool tieToWireEnd(MachineContext& game, Wire& wire, int e, int q, int k) {
  Wire& other = game.level.wires[q];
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
  return q == game.selection.selwire || hasSelectedEnd(other);
}

// What an end's link code ties it to.
enum class Tie : uint8_t { Port, SecondPort, Nothing, WireEnd0, WireEnd1 };
Tie tieOf(int link) {
  if (link < kLinkSecondPort) return Tie::Port;
  if (link < 2 * kLinkSecondPort) return Tie::SecondPort;
  if (link >= kLinkWireEnd1) return Tie::WireEnd1;
  if (link >= kLinkWireEnd0) return Tie::WireEnd0;
  return Tie::Nothing;  // the old third block of codes: kept, never acted on
}

// End e of wire w for one frame: notices a move, lets go of what is gone and applies the
// port rule of its tie. True when what it is tied to moves with the selection or a carrier.
bool updateWireEnd(MachineContext& game, int w, int e) {
  Level& level = game.level;
  Wire& wire = level.wires[w];
  if (wire.px[e] != wire.lastpx[e] || wire.py[e] != wire.lastpy[e]) {
    wire.lastpx[e] = wire.px[e];
    wire.lastpy[e] = wire.py[e];
    if (w != game.selection.selwire && !wire.dirty && !hasSelectedEnd(wire)) invalidateStaticLayer(game, 2);
    wire.dirty = kTrue;
    wire.redraw = 15;
  }
  if (wire.ptflag[e] && !game.selection.multiselect) wire.ptflag[e] = 0;
  if ((wire.px[e] == -1 && wire.py[e] == -1) || wire.ptlink[e] < 0) return false;
  // A code past the last wire's end 1 names nothing: the end counts as free.
  if (wire.ptlink[e] >= kLinkWireEnd1 + kWireRows) return false;

  int16_t& link = wire.ptlink[e];
  const Tie tie = tieOf(link);
  if (tie == Tie::Port || tie == Tie::SecondPort || tie == Tie::Nothing) {
    const int p = link % kPlatformRows;
    if (p < kPalettePreviewRow && !level.platforms[p].inuse) {
      link = kLinkNone;  // the object is gone: the end comes free
      return false;
    }
  }
  switch (tie) {
    case Tie::Port: return tieToPort(game, wire, e, link);
    case Tie::SecondPort: return tieToSecondPort(game, wire, e, link - kLinkSecondPort);
    case Tie::WireEnd0:
    case Tie::WireEnd1: {
      const int k = tie == Tie::WireEnd1 ? 1 : 0;
      const int q = link - (k ? kLinkWireEnd1 : kLinkWireEnd0);
      if (!level.wires[q].inuse) {
        link = kLinkNone;
        return false;
      }
      return tieToWireEnd(game, wire, e, q, k);
    }
    case Tie::Nothing: break;
  }
  return false;
}

}  // namespace

bool wireTiedToMover(const MachineContext& game, int w) {
  if (w < 0 || w >= kWireRows) return false;
  const Level& level = game.level;
  const Wire& wire = level.wires[w];
  for (int e = 0; e < 2; ++e) {
    const int link = wire.ptlink[e];
    if ((wire.px[e] == -1 && wire.py[e] == -1) || link < 0 || link >= kLinkWireEnd1 + kWireRows) continue;
    switch (tieOf(link)) {
      case Tie::Port:
        if (link < kPlatformRows && movesWith(game, link)) return true;
        break;
      case Tie::SecondPort:
        if (link - kLinkSecondPort < kPlatformRows && movesWith(game, link - kLinkSecondPort)) return true;
        break;
      case Tie::WireEnd0:
      case Tie::WireEnd1: {
        const int q = link - (tieOf(link) == Tie::WireEnd1 ? kLinkWireEnd1 : kLinkWireEnd0);
        if (level.wires[q].inuse && (q == game.selection.selwire || hasSelectedEnd(level.wires[q]))) return true;
        break;
      }
      case Tie::Nothing: break;
    }
  }
  return false;
}

PortKind regularPortKind(Kind kind, bool pushButton) {
  switch (kind) {
    case Kind::Button: case Kind::InArea:
      return PortKind::Output;
    case Kind::Conveyor: case Kind::Hydraulic: case Kind::CircleHydraulic: case Kind::Attract:
    case Kind::Repel: case Kind::Fan: case Kind::Boost: case Kind::Push: case Kind::Sludge:
    case Kind::Trampoline:
      return PortKind::Input;
    case Kind::LogicBox:
      return pushButton ? PortKind::Output : PortKind::Input;
    default:
      return PortKind::None;
  }
}

PortKind portKind(const MachineContext& game, int i) {
  if (i >= kLinkSecondPort) return PortKind::Output;
  if (i < 0) return PortKind::None;
  const Platform& p = game.level.platforms[i];
  return regularPortKind(p.kind, hasOption(p, Option::PushButton));
}

void updateLogicBox(MachineContext& game, int i) {
  const Platform& p = game.level.platforms[i];
  evaluateBox(game, i, Inputs{p.trueinputs > 0, p.falseinputs > 0});
  // The inputs of this frame are used up.
  removeOption(game.level, i, optionToken(Option::FalseInput));
  removeOption(game.level, i, optionToken(Option::TrueInput));
}

void updateWire(MachineContext& game, int w) {
  Wire& wire = game.level.wires[w];
  if (game.loop.speed < 0 || game.loop.levelcomplete || !wire.inuse) return;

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
  for (int e = 0; e < 2; ++e) moved = updateWireEnd(game, w, e) || moved;
  // A wire whose ends move is drawn with the moving objects, not on the static layer.
  if (moved != (wire.dirty != 0)) {
    wire.dirty = toFlag(moved);
    markWireRedraw(game, w);
  }
}

void pressPushButton(MachineContext& game, int i) {
  MachineState& m = game.machines;
  if (i == m.pushbutton) return;
  Platform& p = game.level.platforms[i];
  p.on = hasOption(p, Option::Toggle) ? toFlag(!p.on) : kTrue;
  m.pushbutton = static_cast<int16_t>(i);
  game.loop.pushbuttonhold = -1;
  markRowRedraw(game, i);
}

void releasePushButtonMouse(MachineContext& game) {
  MachineState& m = game.machines;
  if (m.pushbutton < 0) return;
  Platform& p = game.level.platforms[m.pushbutton];
  if (!hasOption(p, Option::Toggle)) p.count = 15;
  game.loop.pushbuttonhold = static_cast<int16_t>(game.loop.speed * 5 + 17);
}

void releasePushButton(MachineContext& game) { game.machines.pushbutton = -1; }

void handleLogicBoxKeys(MachineContext& game, Host& host) {
  const int sel = game.selection.selplatform;
  if (game.loop.mode != Mode::MapEdit || sel < 0 || !host.keyDown(Key::Ctrl)) return;
  Platform& p = game.level.platforms[sel];
  if (!p.inuse || p.kind != Kind::LogicBox) return;
  for (int k = 1; k <= 9; ++k) {
    if (host.keyDown(static_cast<Key>(static_cast<int>(Key::D0) + k))) setOptions(game.level, sel, kLogicTypeKeys[k - 1]);
  }
}

}  // namespace fizz
