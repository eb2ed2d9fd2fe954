/*
 * Derives the wiring help the editor shows: port and end names for the status line, a summary of
 * what a selected wire joins, and the tied and loose marks on wire ends. Everything is computed
 * from the level tables and the selection each time it is asked for, and nothing is written back.
 * portUnderPointer repeats the order in which the wire tool's press picks a target.
 * wiringStatusText uses it to name the hovered port and otherwise falls back to pickHelp's
 * instruction line. drawWireEnds and wiringStatusText both do nothing wiring-specific unless
 * wiringShown holds.
 */
#include "editor/wiring_guide.h"

#include <algorithm>
#include <string>

#include "base/config.h"
#include "base/numeric.h"
#include "editor/editor_state.h"
#include "editor/group.h"
#include "editor/mouse.h"
#include "machines/wire_logic.h"
#include "render/wire_drawing.h"
#include "sim/dot_collision.h"

namespace fizz {

namespace {

// A tied end's dot on its port, and a loose end's ring.
const Rgb kTiedColour = rgb(40, 170, 70);
const Rgb kLooseColour = rgb(210, 50, 40);
const Rgb kInk = rgb(0, 0, 0);
constexpr int kLooseRadius = 7;

// Clamped so a stale high-water mark cannot run the loops past the scanned wire rows.
int lastWire(const EditorContext& game) { return std::min<int>(game.level.highestwire, kWireScanLast); }

bool usableWire(const EditorContext& game, int w) {
  return w >= 0 && w <= kWireScanLast && game.level.wires[w].inuse;
}

// The end the wire tool edits, or -1 when the selection names none.
int editedEnd(const EditorContext& game) {
  const int e = game.selection.selend;
  // Both the wire and the end must be valid; a selected end with no usable wire gives -1.
  return usableWire(game, game.selection.selwire) && (e == 0 || e == 1) ? e : -1;
}

// A logic box by its type, as its palette entry reads.
std::string logicLabel(const Platform& p) {
  // Only the first matching option names the box, and a box with none of the listed options reads
  // as a not box.
  if (hasOption(p, Option::PushButton)) return "push-button";
  if (hasOption(p, Option::Goal)) return "goal box";
  if (hasOption(p, Option::Buffer)) return "buffer box";
  if (hasOption(p, Option::Counter)) return "count box";
  if (hasOption(p, Option::Timer)) return "timer box";
  if (hasOption(p, Option::And)) return "and box";
  if (hasOption(p, Option::Or)) return "or box";
  if (hasOption(p, Option::Xor)) return "xor box";
  return "not box";
}

// What link code `link` reaches, as an owner ("conveyor 5", "wire 6") and a role ("input",
// "end 0"). False for a free end or a code no rule knows.
bool linkParts(const EditorContext& game, int link, std::string& owner, std::string& role) {
  // Codes below zero are free ends; at or above kLinkWireEnd0 they name wire ends; at or above
  // kLinkSecondPort they name an object's second port; otherwise they name the object row itself.
  if (link < 0) return false;
  if (link >= kLinkWireEnd0) {
    const bool end1 = link >= kLinkWireEnd1;
    const int q = link - (end1 ? kLinkWireEnd1 : kLinkWireEnd0);
    // A code past the last wire row is unknown, so nothing is named.
    if (q >= kWireRows) return false;
    owner = "wire " + std::to_string(q);
    role = end1 ? "end 1" : "end 0";
    return true;
  }
  const bool second = link >= kLinkSecondPort;
  const int p = second ? link - kLinkSecondPort : link;
  if (p >= kPlatformRows) return false;
  owner = objectLabel(game, p);
  if (second) {
    // A piston's head takes a second input; a logic box's second port is its output.
    role = game.level.platforms[p].kind == Kind::Hydraulic ? "second input" : "output";
    return true;
  }
  switch (portKind(game, p)) {
    case PortKind::Input: role = "input"; break;
    case PortKind::Output: role = "output"; break;
    case PortKind::None: role = "(no port)"; break;
  }
  return true;
}

PortKind linkRole(const EditorContext& game, int link) {
  // Wire ends and free ends have no port role, so a wire tied to another wire never counts as
  // driven.
  if (link < 0 || link >= kLinkWireEnd0) return PortKind::None;
  if (link >= kLinkSecondPort) {
    const int p = link - kLinkSecondPort;
    if (p >= kPlatformRows) return PortKind::None;
    return game.level.platforms[p].kind == Kind::Hydraulic ? PortKind::Input : PortKind::Output;
  }
  return portKind(game, link);
}

// The pointer lies over the palette or over a shown row of the settings panel: a press there
// ties nothing.
bool overEditorControls(const EditorContext& game, float x, float y) {
  const PaletteState& pal = game.editor.palette;
  if (pal.shown && x >= pal.left && x <= pal.left + pal.width && y >= pal.top && y <= pal.top + pal.height) return true;
  const PanelState& ps = game.editor.panel;
  int rows = 0;
  // The height runs to the last shown row: with rows 0 and 2 shown, rows is 3 and the hidden row 1
  // still blocks.
  for (int k = 0; k < kPanelRows; ++k)
    if (ps.rows[static_cast<size_t>(k)].shown) rows = k + 1;
  return rows > 0 && x >= ps.left - 5 && x <= ps.left + ps.rowWidth + 5 && y >= ps.top &&
         y <= ps.top + ps.rowHeight * rows;
}

std::string hoverText(EditorContext& game, int link) {
  std::string owner, role;
  if (!linkParts(game, link, owner, role)) return {};
  std::string line = owner + ": " + role;
  const int e = editedEnd(game);
  // The click hint is added only while the wire tool is on with a valid end to tie.
  if (game.selection.wireMode && e >= 0)
    line += "   click to tie wire " + std::to_string(game.selection.selwire) + " end " + std::to_string(e) + " here";
  return line;
}

// The one line that explains the pick a tool waits for.
std::string pickHelp(EditorContext& game) {
  const SelectionState& sel = game.selection;
  const std::string subject = sel.selplatform >= 0 ? objectLabel(game, sel.selplatform) : std::string("the object");
  // The modes are checked in a fixed priority order: wire tool, then binding, then sync, then the
  // armed palette wire. Only the first active one speaks.
  if (sel.wireMode) {
    const int e = editedEnd(game);
    const std::string end = e >= 0 ? "wire " + std::to_string(sel.selwire) + " end " + std::to_string(e) : "the end";
    return "Click a port to tie " + end +
           ": orange \u2212 is an output (it drives the wire), yellow + an input (the wire switches it). "
           "Empty canvas leaves the end loose.";
  }
  if (sel.attachMode) {
    switch (sel.attachSub) {
      case 1: return "Click an object for " + subject + " to hold; it moves with the nail. Empty canvas: no change.";
      case 2: return "Click an object for " + subject + " to let go. Empty canvas: no change.";
      default:
        return "Click the object " + subject + " is to carry (a nailed object brings its nail). "
               "Empty canvas: it carries nothing.";
    }
  }
  if (sel.syncMode)
    return "Click another piston: " + subject + " takes its speed, wait and phase and moves in step with it.";
  if (game.editor.createItem == "wire")
    return "Wire: drag from one object to the other, then tie each end with its Attach row. "
           "Ports show orange \u2212 for an output, yellow + for an input.";
  return {};
}

}  // namespace

bool wiringShown(const EditorContext& game) {
  const SelectionState& sel = game.selection;
  if (sel.wireMode) return true;
  // The wire tool shows the help even outside edit modes; otherwise a completed level hides it.
  if (!isEditMode(game.loop.mode) || game.loop.levelcomplete) return false;
  return usableWire(game, sel.selwire) || game.editor.createItem == "wire";
}

std::string objectLabel(const EditorContext& game, int i) {
  if (i < 0 || i >= kPlatformRows) return {};
  const Platform& p = game.level.platforms[i];
  std::string name;
  if (p.kind == Kind::LogicBox) name = logicLabel(p);
  else if (p.kind == Kind::Unknown) name = game.level.strings[i].kindtext;
  else name = std::string(kindName(p.kind));
  return name + " " + std::to_string(i);
}

std::string linkLabel(const EditorContext& game, int link) {
  std::string owner, role;
  if (!linkParts(game, link, owner, role)) return {};
  return owner + " " + role;
}

std::string wireJoinText(const EditorContext& game, int w) {
  if (!usableWire(game, w)) return {};
  const Wire& wire = game.level.wires[w];
  const std::string head = "wire " + std::to_string(w) + ": ";
  const std::string a = linkLabel(game, wire.ptlink[0]), b = linkLabel(game, wire.ptlink[1]);
  // Loose ends are reported before roles are compared, so a one-ended wire never gets an arrow.
  if (a.empty() && b.empty()) return head + "both ends loose";
  if (b.empty()) return head + a + ", end 1 loose";
  if (a.empty()) return head + b + ", end 0 loose";
  const PortKind ra = linkRole(game, wire.ptlink[0]), rb = linkRole(game, wire.ptlink[1]);
  // The signal runs from an output to whatever the other end reaches.
  if (ra == PortKind::Output && rb != PortKind::Output) return head + a + " -> " + b;
  // With one output and an input on the other end, the arrow always points away from the output,
  // whichever end number holds it.
  if (rb == PortKind::Output && ra != PortKind::Output) return head + b + " -> " + a;
  if (ra == PortKind::Output) return head + a + " and " + b + ": two outputs, neither is switched";
  if (ra == PortKind::Input && rb == PortKind::Input) return head + a + " and " + b + ": no output drives it";
  // Reached when neither end is an output and at least one end reaches no port, such as another
  // wire's end.
  return head + a + " - " + b;
}

int portUnderPointer(EditorContext& game, float mx, float my) {
  const Level& level = game.level;
  const SelectionState& sel = game.selection;
  // Wire ends come first, as in the press.
  for (int w = 0; w <= lastWire(game); ++w) {
    if (!level.wires[w].inuse) continue;
    const int k = wirePointNear(game, w, mx, my);
    if (k < 0) continue;
    // Returning -1 ends the whole search: the first wire point found decides, and objects beneath
    // it are never considered.
    if (w == sel.selwire) return -1;  // a press there takes hold of the selected wire's own point
    if (k > 1) continue;              // a drawing anchor, not an end
    // In play-edit, an end that is not clear blocks the tie here instead of letting a lower object
    // take the press.
    if (game.loop.mode == Mode::GameEdit && !isClear(game, kPlatformRows + w)) return -1;
    return (k == 0 ? kLinkWireEnd0 : kLinkWireEnd1) + w;
  }
  // Then the objects, topmost first.
  for (int n = level.drawcount - 1; n >= 0; --n) {
    const int c = level.draworder[static_cast<size_t>(n)];
    if (c < 0 || c > kPlatformScanLast || !level.platforms[c].inuse) continue;
    const Platform& p = level.platforms[c];
    // The output handle and the piston's vector handle are tested before the body, so a handle
    // overlapping the body maps to the second port.
    if (p.kind == Kind::LogicBox && handleHit(game, mx, my, c, kHandleLogicOutput) && isClear(game, c))
      return kLinkSecondPort + c;
    if (p.kind == Kind::Hydraulic && handleHit(game, mx, my, c, kHandleVector) && isClear(game, c))
      return kLinkSecondPort + c;
    if (!pointInPlatform(game, mx, my, c, false)) continue;
    const bool goalInPlayEdit = game.loop.mode == Mode::GameEdit && p.kind == Kind::LogicBox && hasOption(p, Option::Goal);
    if (portKind(game, c) != PortKind::None && isClear(game, c) && !goalInPlayEdit) return c;
    // An object that is not a valid target but can be edited swallows the press. An object that
    // can be neither is passed over to the next one down.
    if (isEditable(game, c)) return -1;  // the press would take this object instead
  }
  return -1;
}

std::string wiringStatusText(EditorContext& game) {
  if (wiringShown(game)) {
    const float x = game.loop.mousex, y = game.loop.mousey;
    if (!overEditorControls(game, x, y)) {
      // The pointer is in window coordinates, and subtracting the view offset turns it into the
      // level point that portUnderPointer expects.
      const int link = portUnderPointer(game, x - game.level.info.viewx, y - game.level.info.viewy);
      if (link >= 0) return hoverText(game, link);
    }
  }
  return pickHelp(game);
}

void drawWireEnds(EditorContext& game) {
  if (!wiringShown(game)) return;
  Surface& s = game.render.window;
  const double vx = game.level.info.viewx, vy = game.level.info.viewy;
  for (int w = 0; w <= lastWire(game); ++w) {
    const Wire& wire = game.level.wires[w];
    if (!wire.inuse) continue;
    for (int e = 0; e < 2; ++e) {
      if (wirePointEmpty(wire, e)) continue;
      double ax = 0, ay = 0;
      // A tied end is drawn at its port's anchor as a small dot on a larger ink dot, which leaves
      // a dark rim around it.
      if (portAnchor(game, w, e, ax, ay)) {
        const int x = roundToInt(ax + vx), y = roundToInt(ay + vy);
        s.dot(x, y, kInk, 10);
        s.dot(x, y, kTiedColour, 7);
      } else {
        // A ring round the end's own marks, which stay readable inside it.
        const int x = roundToInt(wire.px[e] + vx), y = roundToInt(wire.py[e] + vy);
        s.circle(x, y, kLooseRadius, kLooseColour, Pen{2});
      }
    }
  }
}

}  // namespace fizz
