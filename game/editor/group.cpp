/*
 * Carries out the multi-row editing tools on the level's rows and the selection state. The wire
 * tool's steps W1..W6 decide from the press what an end ties to and hand the link code to tieEnds,
 * which writes it into the selected wire's end or into every flagged end. The rubber band sets or
 * clears `selected` and `ptflag`, then either forms the group and its box or falls back to a
 * single selection; group drag, delete and drop act on the same flags. Duplication fills the
 * GroupState copy tables with copyObject and copyWire first and only then rewrites bindings and
 * ties through those tables, so remapping must come after every copy exists.
 */
#include "editor/group.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_bank.h"
#include "base/config.h"
#include "base/host.h"
#include "editor/edit_rows.h"
#include "editor/editor_state.h"
#include "editor/history.h"
#include "editor/mouse.h"
#include "level/redraw.h"
#include "machines/motion.h"
#include "machines/wire_logic.h"
#include "sim/area_effects.h"
#include "sim/collision_grid.h"
#include "sim/dot_collision.h"

namespace fizz {

namespace {

constexpr int kVolume = 190;     // every sound of these tools
constexpr float kCopyOffset = 10;  // a copy lies this far up and left of its original
constexpr float kBoxMargin = 20;   // the group's box around its members
// The lock counts down once per frame only while Ctrl and C are not both held.
constexpr int kDupRepeat = 30;     // frames Ctrl+C must be let go before it duplicates again
// An end's catch square is 12 wide: an end at (50, 50) gives (44, 44, 56, 56).
constexpr float kEndReach = 6;     // half the square a band must touch to catch a wire end

void sound(EditorContext& game, const char* name) { playSound(game, name, kVolume, false, -1); }

// Clamping to the scan limit keeps loops inside the tables even when the highest row index is
// larger.
int lastPlatform(const EditorContext& game) { return std::min<int>(game.level.highestplatform, kPlatformScanLast); }
int lastWire(const EditorContext& game) { return std::min<int>(game.level.highestwire, kWireScanLast); }

// The wire tool ties every flagged end at once.
bool bulkForm(const EditorContext& game) { return game.editor.developer && game.selection.multiselect; }

// Point `end` of wire w when w is an in-use wire and end one of its points, else null.
int16_t* wirePoint(EditorContext& game, int w, int end) {
  if (w < 0 || w > kWireScanLast || end < 0 || end >= kWirePoints) return nullptr;
  Wire& wire = game.level.wires[w];
  return wire.inuse ? &wire.ptlink[end] : nullptr;
}

// Writes `code` into the end the tool edits: every flagged end in the bulk form, else point
// `selend` of the selected wire. "attach" once per end written. The tool ends.
void tieEnds(EditorContext& game, int code) {
  SelectionState& sel = game.selection;
  // The bulk form writes ends 0 and 1 of every in-use wire with the flag set and plays one
  // "attach" per end, so a group with three flagged ends plays it three times.
  if (bulkForm(game)) {
    for (int w = 0; w <= lastWire(game); ++w) {
      Wire& wire = game.level.wires[w];
      if (!wire.inuse) continue;
      for (int e = 0; e < 2; ++e) {
        if (!wire.ptflag[e]) continue;
        wire.ptlink[e] = static_cast<int16_t>(code);
        sound(game, "attach");
      }
    }
  } else if (int16_t* end = wirePoint(game, sel.selwire, sel.selend)) {
    *end = static_cast<int16_t>(code);
    sound(game, "attach");
  }
  // The tool is switched off even when wirePoint found no end to write.
  sel.wireMode = kFalse;
}

// Object boxes and wire-end squares meet the band when they share a non-empty area.
struct IntRect {
  int left, top, right, bottom;
};
bool sharesArea(const IntRect& a, const IntRect& b) {
  // The comparison is strict, so boxes that only touch along an edge do not meet: band right 100
  // and object left 100 give 100 < 100, false.
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}
IntRect roundedRect(double x1, double y1, double x2, double y2) {
  return {roundToInt(x1), roundToInt(y1), roundToInt(x2), roundToInt(y2)};
}

// The group's extent while the band's end counts its members.
struct GroupExtent {
  bool any = false;
  LevelBox box;
  void add(float x1, float y1, float x2, float y2) {
    // The first call seeds the box with its own corner, so LevelBox's initial values never take
    // part in the min and max.
    if (!any) {
      box = {x1, y1, x1, y1};
      any = true;
    }
    box.x1 = std::min(box.x1, x1);
    box.y1 = std::min(box.y1, y1);
    box.x2 = std::max(box.x2, x2);
    box.y2 = std::max(box.y2, y2);
  }
};

// Sets or clears a member flag by the band's mode, with "select" / "deselect" when it
// changes.
template <typename T>
void bandFlag(EditorContext& game, T& flag) {
  // Mode 1 sets and mode 2 clears; the sound plays only on a real change, so a member already in
  // the wanted state stays silent.
  const int mode = game.selection.bandMode;
  if (mode == 1 && !flag) {
    flag = kTrue;
    sound(game, "select");
  } else if (mode == 2 && flag) {
    flag = kFalse;
    sound(game, "deselect");
  }
}

void clearEndFlags(EditorContext& game) {
  for (int w = 0; w <= lastWire(game); ++w) {
    Wire& wire = game.level.wires[w];
    wire.ptflag[0] = wire.ptflag[1] = 0;
  }
}

bool hasFlaggedEnd(const Wire& wire) { return wire.inuse && (wire.ptflag[0] || wire.ptflag[1]); }

// Free rows for `objects` more objects and `wires` more wires.
bool roomFor(const Level& level, int objects, int wires) {
  // Counting stops once enough free rows are found; a request for zero rows succeeds at once.
  for (int i = 0; i <= kPlatformAllocLast && objects > 0; ++i)
    if (!level.platforms[i].inuse) --objects;
  for (int w = 0; w <= kWireScanLast && wires > 0; ++w)
    if (!level.wires[w].inuse) --wires;
  return objects <= 0 && wires <= 0;
}

void resetCopyTables(EditorContext& game) {
  GroupState& g = game.editor.group;
  // Every entry is reset, so copyObject and copyWire start each duplication with no copy recorded.
  g.copiedObject.assign(kPlatformRows, -1);
  g.marked.assign(kPlatformRows, false);
  g.copiedWire.assign(kWireRows, -1);
}

// After the copies of `originals` exist: bindings among them follow the copies; a copy is
// carried or held when its original was by another copied row.
void remapCopies(EditorContext& game, const std::vector<int>& originals) {
  GroupState& g = game.editor.group;
  // The second pass reads `marked` only after every copy was remapped, so a mark set while
  // remapping a later copy still counts.
  for (const int r : originals)
    if (g.copiedObject[r] >= 0) remapAfterPaste(game, g.copiedObject[r], g.copiedObject, g.marked);
  for (const int r : originals)
    if (g.copiedObject[r] >= 0) game.level.platforms[g.copiedObject[r]].hasattached = toFlag(g.marked[r]);
}

}  // namespace

bool isClear(EditorContext& game, int target) {
  // target is a Platform row, or kPlatformRows + w for wire w; noBuildOverlap returns -1 when no
  // zone is touched.
  return game.loop.mode == Mode::MapEdit || noBuildOverlap(game, target) == -1;
}

// ---- the wire tool ----

void wireToolPress(EditorContext& game) {
  const int w = game.selection.selwire;
  if (w < 0 || w > kWireScanLast || !game.level.wires[w].inuse) return;
  const Wire& wire = game.level.wires[w];
  // The ports it fed are let go while the tie changes.
  for (int k = 0; k < kWirePoints; ++k) {
    // A point with both coordinates at -1 is unused and feeds nothing.
    if (wire.px[k] == -1 && wire.py[k] == -1) continue;
    const int link = wire.ptlink[k];
    if (link >= 0 && link < kLinkSecondPort) game.level.platforms[link].on = kFalse;
  }
}

bool wireToolOnWirePoint(EditorContext& game, int w, int k) {
  SelectionState& sel = game.selection;
  // Only ends 0 and 1 can be targets, and never an end of the selected wire itself; false lets the
  // press go on.
  if (k < 0 || k > 1 || w < 0 || w > kWireScanLast || w == sel.selwire) return false;
  // For end 1 of wire 3 this is kLinkWireEnd0 + (kLinkWireEnd1 - kLinkWireEnd0) + 3, which is
  // kLinkWireEnd1 + 3.
  const int code = kLinkWireEnd0 + (kLinkWireEnd1 - kLinkWireEnd0) * k + w;
  // The bulk form ties without the no-build check.
  if (bulkForm(game)) {
    tieEnds(game, code);
    return true;
  }
  // A blocked end still ends the press, but nothing is written and wireMode stays set.
  if (game.loop.mode == Mode::GameEdit && !isClear(game, kPlatformRows + w)) return true;  // the tool stays on
  tieEnds(game, code);
  return true;
}

bool wireToolOnOutput(EditorContext& game, int c, float mx, float my) {
  if (c < 0 || c > kPlatformScanLast || game.level.platforms[c].kind != Kind::LogicBox) return false;
  // Both the no-build check and a hit on the output handle are needed; the tie goes to the second
  // port code.
  if (!isClear(game, c) || !handleHit(game, mx, my, c, kHandleLogicOutput)) return false;
  tieEnds(game, kLinkSecondPort + c);
  return true;
}

void wireToolOnHead(EditorContext& game, int c, float mx, float my) {
  if (c < 0 || c > kPlatformScanLast || game.level.platforms[c].kind != Kind::Hydraulic) return;
  // It returns nothing, so the caller is not told whether the head took the tie.
  if (!isClear(game, c) || !handleHit(game, mx, my, c, kHandleVector)) return;
  tieEnds(game, kLinkSecondPort + c);
}

bool wireToolOnBody(EditorContext& game, int c) {
  if (c < 0 || c > kPlatformScanLast) return false;
  if (!isClear(game, c) || portKind(game, c) == PortKind::None) return false;
  // The single form needs a selected wire; the bulk form writes the flagged ends instead.
  if (!bulkForm(game) && game.selection.selwire < 0) return false;
  const Platform& p = game.level.platforms[c];
  // A player in "gameedit" cannot wire a logic box that carries the Goal option.
  if (game.loop.mode == Mode::GameEdit && p.kind == Kind::LogicBox && hasOption(p, Option::Goal)) return false;
  tieEnds(game, c);
  return true;
}

void wireToolMiss(EditorContext& game) {
  if (bulkForm(game)) {
    tieEnds(game, kLinkNone);
    return;
  }
  // The end written is on lastselwire, the wire as last announced, not on selwire.
  if (int16_t* end = wirePoint(game, game.editor.lastselwire, game.selection.selend)) {
    *end = kLinkNone;
    sound(game, "attach");
  }
  game.selection.wireMode = kFalse;
}

bool overPort(EditorContext& game, float mx, float my) {
  for (int i = 0; i <= lastPlatform(game); ++i) {
    const Platform& p = game.level.platforms[i];
    if (!p.inuse || portKind(game, i) == PortKind::None) continue;
    if (game.loop.mode == Mode::GameEdit && !isClear(game, i)) continue;
    // These are the same three targets that W3, W4 and W5 tie to, so the crosshair shows exactly
    // where a press can land.
    if (pointInPlatform(p, mx, my, false) || handleHit(game, mx, my, i, kHandleLogicOutput) ||
        (p.kind == Kind::Hydraulic && handleHit(game, mx, my, i, kHandleVector)))
      return true;
  }
  return false;
}

// ---- the rubber band ----

void startBand(EditorContext& game, int mode, float mx, float my) {
  SelectionState& sel = game.selection;
  // bandMode 0 means no band, and updateBand and endRubberBand do nothing while it is 0.
  sel.bandMode = static_cast<int16_t>(mode);
  sel.band = {mx, my, mx, my};
}

void updateBand(EditorContext& game, float mx, float my) {
  SelectionState& sel = game.selection;
  if (sel.bandMode == 0) return;
  sel.band.x2 = mx;
  sel.band.y2 = my;
}

void endRubberBand(EditorContext& game) {
  SelectionState& sel = game.selection;
  if (sel.bandMode == 0) return;
  Level& level = game.level;
  // The corners are put in order because the drag can run in any direction, then rounded to whole
  // units.
  const IntRect band = roundedRect(std::min(sel.band.x1, sel.band.x2), std::min(sel.band.y1, sel.band.y2),
                                   std::max(sel.band.x1, sel.band.x2), std::max(sel.band.y1, sel.band.y2));

  // The selected object joins the group.
  if (sel.selplatform >= 0 && sel.selplatform <= kPlatformScanLast && level.platforms[sel.selplatform].inuse)
    level.platforms[sel.selplatform].selected = kTrue;
  sel.selplatform = -1;

  GroupExtent extent;
  int objects = 0, lastObject = -1;
  for (int i = 0; i <= lastPlatform(game); ++i) {
    if (!isEditable(game, i)) continue;
    Platform& p = level.platforms[i];
    if (sharesArea(band, roundedRect(p.x, p.y, static_cast<double>(p.x) + p.w, static_cast<double>(p.y) + p.h)))
      bandFlag(game, p.selected);
    // `selected` is read after bandFlag, so members from an earlier band stay counted unless this
    // band cleared them.
    if (!p.selected) continue;
    ++objects;
    lastObject = i;
    extent.add(p.x, p.y, p.x + p.w, p.y + p.h);
  }

  // The selected wire's edited end joins the group.
  if (sel.selwire >= 0 && sel.selwire <= kWireScanLast && (sel.selend == 0 || sel.selend == 1))
    level.wires[sel.selwire].ptflag[sel.selend] = kTrue;
  sel.selwire = -1;

  int ends = 0, lastEndWire = -1, lastEnd = -1;
  for (int w = 0; w <= lastWire(game); ++w) {
    if (!isEditableWire(game, w)) continue;
    Wire& wire = level.wires[w];
    for (int e = 0; e < 2; ++e) {
      const IntRect square = roundedRect(wire.px[e] - kEndReach, wire.py[e] - kEndReach, wire.px[e] + kEndReach,
                                         wire.py[e] + kEndReach);
      if (sharesArea(band, square)) bandFlag(game, wire.ptflag[e]);
      if (!wire.ptflag[e]) continue;
      ++ends;
      lastEndWire = w;
      lastEnd = e;
      extent.add(wire.px[e], wire.py[e], wire.px[e], wire.py[e]);
    }
  }

  sel.multiselect = kTrue;
  // No members gives a plain deselect; exactly one object or exactly one end turns back into an
  // ordinary selection and its flag is cleared; any other mix keeps the group.
  if (objects + ends == 0) {
    sel.multiselect = kFalse;
    sound(game, "deselect");
  } else if (objects == 1 && ends == 0) {
    sel.multiselect = kFalse;
    sel.selplatform = static_cast<int16_t>(lastObject);
    level.platforms[lastObject].selected = kFalse;
  } else if (objects == 0 && ends == 1) {
    sel.multiselect = kFalse;
    sel.selwire = static_cast<int16_t>(lastEndWire);
    sel.selend = static_cast<int16_t>(lastEnd);
    level.wires[lastEndWire].ptflag[lastEnd] = kFalse;
  }
  if (sel.multiselect) {
    const LevelBox& b = extent.box;
    // An extent of (100, 100) to (200, 150) gives a box of (80, 80) to (220, 170) before snapping.
    sel.groupbox = {snap(b.x1 - kBoxMargin), snap(b.y1 - kBoxMargin), snap(b.x2 + kBoxMargin), snap(b.y2 + kBoxMargin)};
  }
  rebuildCollisionGrid(game);
  invalidateStaticLayer(game, 2);
  // Clearing bandMode ends the band, so later updates are ignored.
  sel.bandMode = 0;
}

// ---- the group ----

void groupPress(EditorContext& game, float mx, float my, int x, int y) {
  const LevelBox& box = game.selection.groupbox;
  GroupState& g = game.editor.group;
  // Only a press strictly inside the box starts a drag; any other press drops the group.
  if (box.x1 < mx && mx < box.x2 && box.y1 < my && my < box.y2) {
    g.groupDrag = kTrue;
    g.lastX = static_cast<float>(x);
    g.lastY = static_cast<float>(y);
    // The grab offset keeps the box corner at the same distance from the mouse while it moves.
    g.grabX = box.x1 - mx;
    g.grabY = box.y1 - my;
    return;
  }
  dropMultiSelection(game);
  sound(game, "deselect");
}

void groupDragMove(EditorContext& game, Host& host, float mx, float my, int x, int y) {
  GroupState& g = game.editor.group;
  LevelBox& box = game.selection.groupbox;
  if (!g.groupDrag) return;
  setEditorPointer(game, host, PointerShape::Move);
  // Moves under 10 window units on both axes do nothing, and lastX and lastY stay put, so small
  // moves add up until one passes 10.
  if (std::fabs(x - g.lastX) < 10 && std::fabs(y - g.lastY) < 10) return;
  // The step is where the corner should be (mouse plus grab offset) minus where it is: mouse 140,
  // grab -15 and box.x1 100 give 25 before snapping.
  const float sx = snap(mx + g.grabX - box.x1);
  const float sy = snap(my + g.grabY - box.y1);
  sound(game, "move");
  Level& level = game.level;
  for (int i = 0; i <= lastPlatform(game); ++i) {
    Platform& p = level.platforms[i];
    if (!p.inuse || !p.selected) continue;
    p.x += sx;
    p.y += sy;
    touchRow(game, i);
  }
  for (int w = 0; w <= lastWire(game); ++w) {
    Wire& wire = level.wires[w];
    if (!hasFlaggedEnd(wire)) continue;
    // Only flagged ends move; the wire's other points stay where they were.
    for (int e = 0; e < 2; ++e) {
      if (!wire.ptflag[e]) continue;
      wire.px[e] += sx;
      wire.py[e] += sy;
    }
    touchWire(game, w);
  }
  // The box moves by the same snapped step, so the grab offset stays valid for the next step.
  box = {box.x1 + sx, box.y1 + sy, box.x2 + sx, box.y2 + sy};
  g.lastX = static_cast<float>(x);
  g.lastY = static_cast<float>(y);
}

void dropMultiSelection(EditorContext& game) {
  game.selection.multiselect = kFalse;
  for (int i = 0; i <= lastPlatform(game); ++i) {
    Platform& p = game.level.platforms[i];
    if (!p.inuse || !p.selected) continue;
    p.selected = kFalse;
    // A player's object may not stay on a no-build zone: it goes back to the palette.
    if (game.loop.mode == Mode::GameEdit && !isClear(game, i)) removeObject(game, i, true);
  }
  clearEndFlags(game);
  rebuildCollisionGrid(game);
  invalidateStaticLayer(game, 2);
}

void deleteGroup(EditorContext& game) {
  const bool refund = game.loop.mode == Mode::GameEdit;
  bool any = false;
  // Every removal falls inside one history step.
  beginGesture(game);
  for (int i = 0; i <= lastPlatform(game); ++i) {
    const Platform& p = game.level.platforms[i];
    if (!p.inuse || !p.selected) continue;
    removeObject(game, i, refund);
    any = true;
  }
  for (int w = 0; w <= lastWire(game); ++w) {
    // A whole wire goes even when only one of its ends is flagged.
    if (!hasFlaggedEnd(game.level.wires[w])) continue;
    removeWire(game, w, refund);
    any = true;
  }
  endGesture(game);
  if (any) sound(game, "delete");
  SelectionState& sel = game.selection;
  sel.multiselect = kFalse;
  sel.selplatform = -1;
  sel.selwire = -1;
  clearEndFlags(game);
  rebuildCollisionGrid(game);
  invalidateStaticLayer(game, 2);
}

// ---- duplication ----

void handleDuplicateKey(EditorContext& game, Host& host) {
  // Outside "mapedit" the lock is not counted down either.
  if (game.loop.mode != Mode::MapEdit) return;
  int16_t& lock = game.editor.group.dupLock;
  if (!(host.keyDown(Key::Ctrl) && host.keyDown(Key::C))) {
    if (lock > 0) --lock;
    return;
  }
  // Holding the keys never repeats: the lock stays at 30 while they are held and only falls after
  // they are released, one frame at a time.
  if (lock > 0) return;
  lock = kDupRepeat;
  duplicateSelection(game);
}

void duplicateSelection(EditorContext& game) {
  SelectionState& sel = game.selection;
  Level& level = game.level;
  GroupState& g = game.editor.group;
  resetCopyTables(game);
  // Stale selection indices are dropped, so a freed row cannot be copied.
  if (sel.selplatform >= 0 && (sel.selplatform >= kPlatformRows || !level.platforms[sel.selplatform].inuse))
    sel.selplatform = -1;
  if (sel.selwire >= 0 && (sel.selwire >= kWireRows || !level.wires[sel.selwire].inuse)) sel.selwire = -1;

  std::vector<int> objects, wires;
  // The single selected object wins over the selected wire, and both win over the group.
  if (sel.selplatform >= 0) {
    objects.push_back(sel.selplatform);
  } else if (sel.selwire >= 0) {
    wires.push_back(sel.selwire);
  } else if (sel.multiselect) {
    for (int i = 0; i <= lastPlatform(game); ++i)
      if (level.platforms[i].inuse && level.platforms[i].selected) objects.push_back(i);
    for (int w = 0; w <= lastWire(game); ++w)
      if (hasFlaggedEnd(level.wires[w])) wires.push_back(w);
  }
  if (objects.empty() && wires.empty()) return;
  // Every copy gets a row of its own, or nothing is copied.
  if (!roomFor(level, static_cast<int>(objects.size()), static_cast<int>(wires.size()))) {
    sound(game, "nobuild");
    return;
  }

  beginGesture(game);
  if (sel.selplatform >= 0) {
    const int r = sel.selplatform;
    // The copy becomes the selection; with only one copied row, its bindings to rows left behind
    // are dropped by remapCopies.
    const int c = copyObject(game, r);
    sel.selplatform = static_cast<int16_t>(c);
    remapCopies(game, objects);
  } else if (sel.selwire >= 0) {
    const int c = copyWire(game, sel.selwire);
    sel.selwire = static_cast<int16_t>(c);
    // No object was copied, so ties to objects come out free.
    remapLinks(game, c);
  } else {
    for (const int r : objects) {
      copyObject(game, r);
      level.platforms[r].selected = kFalse;
    }
    remapCopies(game, objects);
    // Originals lose `selected` and copies gain it, so the group now means the copies.
    for (const int r : objects) level.platforms[g.copiedObject[r]].selected = kTrue;
    // All wires are copied before any is remapped, so a tie between two copied wires can find its
    // partner's copy.
    for (const int w : wires) {
      copyWire(game, w);
      level.wires[w].ptflag[0] = level.wires[w].ptflag[1] = 0;
    }
    for (const int w : wires) {
      Wire& copy = level.wires[g.copiedWire[w]];
      remapLinks(game, g.copiedWire[w]);
      // A copy gets both ends flagged even when its original had only one.
      copy.ptflag[0] = copy.ptflag[1] = kTrue;
    }
    LevelBox& box = sel.groupbox;
    // The box moves by the same offset as the copies, so it still surrounds them.
    box = {box.x1 - kCopyOffset, box.y1 - kCopyOffset, box.x2 - kCopyOffset, box.y2 - kCopyOffset};
  }
  endGesture(game);
  sound(game, "create");
  // Rows were added, so the level index and static layer must be rebuilt.
  rowsChanged(game);
}

int copyObject(EditorContext& game, int r) {
  GroupState& g = game.editor.group;
  // The tables are reset when they were never sized, so a call outside a duplication still works.
  if (g.copiedObject.size() != kPlatformRows) resetCopyTables(game);
  if (r < 0 || r >= kPlatformRows || !game.level.platforms[r].inuse) return -1;
  // The table returns the first copy, so a row reached twice within one duplication is copied
  // once.
  if (g.copiedObject[r] >= 0) return g.copiedObject[r];
  Level& level = game.level;
  const Platform& old = level.platforms[r];
  const int c = createPlatform(game, old.x, old.y, old.w, old.h);
  // createPlatform only supplies a free row; the whole row and its strings are then copied over
  // from the original.
  level.platforms[c] = level.platforms[r];
  level.strings[c] = level.strings[r];
  Platform& p = level.platforms[c];
  p.selected = kFalse;
  // The copy starts where it lies: a nail's or a mover's last position moves with it, or
  // its first update would pass the offset on to what it holds a second time.
  p.x -= kCopyOffset;
  p.y -= kCopyOffset;
  p.lastx -= kCopyOffset;
  p.lasty -= kCopyOffset;
  g.copiedObject[r] = c;
  return c;
}

int copyWire(EditorContext& game, int w) {
  GroupState& g = game.editor.group;
  if (g.copiedWire.size() != kWireRows) resetCopyTables(game);
  if (w < 0 || w >= kWireRows || !game.level.wires[w].inuse) return -1;
  if (g.copiedWire[w] >= 0) return g.copiedWire[w];
  Level& level = game.level;
  const int c = createWire(game, level.wires[w].px[0], level.wires[w].py[0]);
  level.wires[c] = level.wires[w];
  Wire& copy = level.wires[c];
  copy.ptflag[0] = copy.ptflag[1] = 0;
  for (int e = 0; e < 2; ++e) {
    // Ends 0 and 1 are shifted by the copy offset.
    copy.px[e] -= kCopyOffset;
    copy.py[e] -= kCopyOffset;
  }
  g.copiedWire[w] = c;
  return c;
}

void remapLinks(EditorContext& game, int c) {
  GroupState& g = game.editor.group;
  if (g.copiedObject.size() != kPlatformRows || g.copiedWire.size() != kWireRows) resetCopyTables(game);
  if (c < 0 || c >= kWireRows) return;
  Level& level = game.level;
  Wire& wire = level.wires[c];
  for (int e = 0; e < 2; ++e) {
    const int link = wire.ptlink[e];
    // The link is cleared first and written back only when a live copy exists, so a tie to
    // anything not copied stays free.
    wire.ptlink[e] = kLinkNone;
    if (link >= 0 && link < kLinkWireEnd0) {
      const bool second = link >= kLinkSecondPort;
      const int p = second ? link - kLinkSecondPort : link;
      // An index past the Platform table has no port to follow.
      if (p >= kPlatformRows) continue;  // no port: stays free
      const int copy = g.copiedObject[p];
      if (copy >= 0 && level.platforms[copy].inuse)
        wire.ptlink[e] = static_cast<int16_t>(second ? kLinkSecondPort + copy : copy);
    } else if (link >= kLinkWireEnd0) {
      // A link of kLinkWireEnd1 + 4 gives k = 1 and q = 4; if wire 4 was copied to 9, the end
      // becomes kLinkWireEnd1 + 9.
      const int k = link < kLinkWireEnd1 ? 0 : 1;
      const int q = link - (k ? kLinkWireEnd1 : kLinkWireEnd0);
      if (q >= kWireRows) continue;
      const int copy = g.copiedWire[q];
      if (copy >= 0 && level.wires[copy].inuse)
        wire.ptlink[e] = static_cast<int16_t>(kLinkWireEnd0 + (kLinkWireEnd1 - kLinkWireEnd0) * k + copy);
    }
  }
}

}  // namespace fizz
