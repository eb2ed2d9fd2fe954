/*
 * Turns mouse presses, moves and releases into level edits. editorMouseDown sends a press through
 * band selection, panel rows, the palette, the vector handle and the object panel, and then either
 * creates the armed palette item or picks a handle, wire point or object; it opens a history
 * gesture that editorMouseUp closes. editorMouseMove pans the view on a right drag and follows a
 * dragged wire point; otherwise it drives dragSelected, whose dragMode chooses between a move, a
 * corner resize and a vector drag, or it only sets the pointer shape. The three calls share state
 * in SelectionState and EditorState: dragMode, the grab offsets, newWire, sizeChanged and
 * soundOnce are set on a press or move and settled on release.
 */
#include "editor/mouse.h"

#include <cmath>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "base/config.h"
#include "base/text.h"
#include "editor/edit_rows.h"
#include "editor/editor_state.h"
#include "level/redraw.h"
#include "machines/motion.h"
#include "machines/wire_logic.h"
#include "render/platform_drawing.h"
#include "render/static_layer.h"
#include "sim/area_effects.h"
#include "sim/collision_grid.h"
#include "sim/dot_collision.h"
#include "sim/kind_classes.h"

namespace fizz {

namespace {

// Default volume for editor sounds; move and resize feedback plays at 70 instead.
constexpr int kEditorVolume = 190;
// Half the side, in level units, of the square around a wire point that counts as a hit in
// wirePointNear.
constexpr float kWirePointReach = 8;

bool editMode(const EditorContext& game) {
  return game.loop.mode == Mode::MapEdit || game.loop.mode == Mode::GameEdit;
}

// Screen to level coordinates by subtracting the view offset; e.g. x 300 with viewx 120 gives 180.
float levelX(const EditorContext& game, int x) { return static_cast<float>(x) - game.level.info.viewx; }
float levelY(const EditorContext& game, int y) { return static_cast<float>(y) - game.level.info.viewy; }

// A modifier counts as held if the event carried its bit or the host reports the key down right
// now.
bool modifierDown(Host& host, uint8_t modifiers, uint8_t bit, Key key) {
  return (modifiers & bit) != 0 || host.keyDown(key);
}

void sound(EditorContext& game, std::string_view name, int volume = kEditorVolume) {
  playSound(game, name, volume, false, -1);
}

// The draw order from the topmost object down, copied: a press may rebuild it.
std::vector<int16_t> topmostFirst(const EditorContext& game) {
  const Level& level = game.level;
  std::vector<int16_t> rows;
  rows.reserve(static_cast<size_t>(level.drawcount));
  // Walks draworder backwards; e.g. drawcount 3 with draworder [4, 7, 2] gives [2, 7, 4].
  for (int k = level.drawcount - 1; k >= 0; --k) rows.push_back(level.draworder[static_cast<size_t>(k)]);
  return rows;
}

// Handles 1 and 3 are the bottom-right and top-left corners (see handleHit), so they get the NW-SE
// arrow; 2 and 4 get NE-SW.
PointerShape cornerPointer(int handle) {
  return handle == 1 || handle == 3 ? PointerShape::SizeNWSE : PointerShape::SizeNESW;
}

// Stores the object's top-left minus the pointer so later moves keep the same spot of the object
// under the pointer; e.g. x 100 pressed at 127 stores -27.
void grab(EditorContext& game, int row, float mx, float my) {
  const Platform& p = game.level.platforms[row];
  game.editor.grabOffsetX = p.x - mx;
  game.editor.grabOffsetY = p.y - my;
}

// The kind and options an armed palette item creates: "and:LogicBox:*and" gives a logic box
// with "*and"; any other item is its own kind.
void itemKind(std::string_view item, std::string& kind, std::string& options) {
  const auto parts = splitText(item, ':');
  if (parts.size() >= 3) {
    kind = std::string(parts[1]);
    options = std::string(parts[2]);
  } else {
    // A two-part item "a:b" gives kind "a" with no options; an item without a colon is the kind
    // itself.
    kind = std::string(parts.empty() ? item : parts[0]);
    options.clear();
  }
}

// ---- creation ----

void createWireItem(EditorContext& game, Host& host, float mx, float my) {
  // With no free wire row the press only plays "nobuild": selection, stock and drag state stay as
  // they were.
  SelectionState& sel = game.selection;
  EditorState& ed = game.editor;
  if (findFreeWireRow(game.level) < 0) {
    sound(game, "nobuild");
    return;
  }
  sound(game, "create");
  // The wire starts at the snapped pointer; selend 1 and dragMode 100 make the following moves
  // place point 1, its second point.
  const int w = createWire(game, snap(mx), snap(my));
  sel.selwire = static_cast<int16_t>(w);
  sel.selend = 1;
  // A selected object is drawn over the static layer and not into it (see dragSelected), so
  // dropping it from the selection needs the layer rebuilt.
  if (sel.selplatform >= 0) invalidateStaticLayer(game, 2);
  sel.selplatform = -1;
  ed.dragMode = 100;
  ed.newWire = static_cast<int16_t>(w);
  // In play-edit each wire spends one "wire" from the stock; editorMouseUp gives it back if the
  // wire never got a second point.
  if (game.loop.mode == Mode::GameEdit) adjustStock(game, "wire", -1, -1);
  setEditorPointer(game, host, PointerShape::Cross);
}

void createObjectItem(EditorContext& game, Host& host, float mx, float my) {
  SelectionState& sel = game.selection;
  EditorState& ed = game.editor;
  if (findFreePlatformRow(game.level) < 0) {
    sound(game, "nobuild");  // the table is full: nothing is made and no stock is spent
    return;
  }
  if (sel.selplatform >= 0 || sel.selwire >= 0) invalidateStaticLayer(game, 2);
  sound(game, "create");
  // Every object starts 10 by 10; logic boxes are resized below once their options are known.
  const int r = createPlatform(game, snap(mx), snap(my), 10, 10);
  sel.selplatform = static_cast<int16_t>(r);
  if (!sel.wireMode) sel.selwire = -1;

  std::string kind, options;
  itemKind(ed.createItem, kind, options);
  Level& level = game.level;
  Platform& p = level.platforms[r];
  // Palette items name kinds in lower case, as files do.
  const Kind k = kindFromName(kind);
  p.kind = k;
  // An unknown kind keeps its palette name as text on the row.
  if (k == Kind::Unknown) level.strings[r].kindtext = kind;
  if (!options.empty()) setOptions(level, r, options);
  if (k == Kind::LogicBox) {
    // Goal boxes are 30 by 10, push buttons 30 by 30, any other logic box 61 by 11.
    if (hasOption(p, Option::Goal)) p.w = 30, p.h = 10;
    else if (hasOption(p, Option::PushButton)) p.w = 30, p.h = 30;
    else p.w = 61, p.h = 11;
  }
  if (game.loop.mode == Mode::GameEdit) adjustStock(game, ed.createItem, -1, -1);
  if (k == Kind::InArea || k == Kind::Button) p.power = 10;
  // A new object changes the draw order, so the rows are rebuilt before any drag starts.
  rowsChanged(game);
  // Fixed-size kinds go straight to dragMode 5; the rest get dragMode 1, so dragging after the
  // press pulls out the bottom-right corner from the 10 by 10 start.
  if (isFixedSizeKind(game, r)) {
    ed.dragMode = 5;
    grab(game, r, mx, my);
    setEditorPointer(game, host, PointerShape::Cross);
  } else {
    ed.dragMode = 1;
  }
}

void create(EditorContext& game, Host& host, float mx, float my) {
  SelectionState& sel = game.selection;
  EditorState& ed = game.editor;
  // Creating clears multiselect and band mode so the new object is the only selection.
  sel.multiselect = kFalse;
  sel.bandMode = 0;
  closeNumericEntry(game);
  if (ed.createItem == "wire") createWireItem(game, host, mx, my);
  else createObjectItem(game, host, mx, my);
  // One armed item makes one object, even if another button presses before the release.
  ed.createItem.clear();
}

// ---- picking ----

// A binding command of the selected object takes its target; a command that would make a
// row carry or hold itself is refused.
void bind(EditorContext& game, int target) {
  SelectionState& sel = game.selection;
  const int s = sel.selplatform;
  // Without a selected object, or when the binding would form a cycle, the command is dropped with
  // "nobuild" and attach mode ends.
  if (s < 0 || bindingWouldCycle(game, s, target)) {
    sel.attachMode = kFalse;
    sound(game, "nobuild");
    return;
  }
  // attachSub 1 nails, 2 unnails, and any other value attaches.
  switch (sel.attachSub) {
    case 1: nailTo(game, s, target); break;
    case 2: unnailFrom(game, s, target); break;
    default: attachTo(game, s, target); break;
  }
  sel.attachMode = kFalse;
  rebuildCollisionGrid(game);
}

// Settles a press with no armed item in priority order: corner handles of the previous selection,
// then wire points, then objects topmost first. The first hit either returns or ends the object
// loop, and the tail plays sounds, redraws and ends leftover tool modes. In attach or sync mode
// the selection is kept so the press can act on it.
void pick(EditorContext& game, Host& host, float mx, float my) {
  SelectionState& sel = game.selection;
  EditorState& ed = game.editor;
  Level& level = game.level;
  const int old = sel.selplatform;
  const bool pickTool = sel.attachMode || sel.syncMode;
  // Outside attach and sync mode a press starts from nothing selected; the wire tool keeps its
  // wire.
  if (!pickTool) {
    sel.selplatform = -1;
    if (!sel.wireMode) sel.selwire = -1;
    ed.dragMode = -1;
  }

  bool done = false;
  // Corner handles of the old selection.
  if (old >= 0 && level.platforms[old].inuse && !isFixedSizeKind(game, old) && !pickTool) {
    for (int handle = 1; handle <= 4 && !done; ++handle) {
      if (!handleHit(game, mx, my, old, handle)) continue;
      sel.selplatform = static_cast<int16_t>(old);
      sel.selwire = -1;
      ed.dragMode = static_cast<int16_t>(handle);
      grab(game, old, mx, my);
      setEditorPointer(game, host, cornerPointer(handle));
      done = true;
    }
  }
  if (done) return;

  // Wire points.
  if (!pickTool) {
    // The scan stops at highestwire or kWireScanLast, whichever is lower.
    for (int w = 0; w <= level.highestwire && w <= kWireScanLast; ++w) {
      if (!level.wires[w].inuse) continue;
      const int k = wirePointNear(game, w, mx, my);
      if (k < 0) continue;
      if (sel.wireMode && w != sel.selwire) {
        // The wire tool ties only a wire's two ends; its other points are drawing anchors.
        if (k > 1) continue;
        // A false return from the wire tool lets the scan go on to later wires.
        if (wireToolOnWirePoint(game, w, k)) return;
        continue;
      }
      if (!isEditableWire(game, w)) continue;
      const bool changed = sel.selwire != w;
      sel.selwire = static_cast<int16_t>(w);
      sound(game, "select");
      invalidateStaticLayer(game, 2);
      sel.selend = static_cast<int16_t>(k);
      sel.selplatform = -1;
      // dragMode 95 makes editorMouseMove carry point selend of this wire.
      ed.dragMode = 95;
      setEditorPointer(game, host, PointerShape::Cross);
      if (changed) invalidateStaticLayer(game, 2);
      return;
    }
  }

  // Objects, topmost first.
  for (const int c : topmostFirst(game)) {
    if (c < 0 || !level.platforms[c].inuse) continue;
    // The wire tool tries each object's output and head before the body test, whether or not the
    // pointer is inside the object.
    if (sel.wireMode) {
      if (wireToolOnOutput(game, c, mx, my)) return;
      wireToolOnHead(game, c, mx, my);
    }
    if (!pointInPlatform(game, mx, my, c, false)) continue;
    if (sel.wireMode && wireToolOnBody(game, c)) return;
    // A binding command takes any object under the pointer, in play-edit the level's own too
    // (a player's piston may carry a level's block); only selecting asks for an editable row.
    if (sel.attachMode) {
      bind(game, c);
      return;
    }
    if (sel.syncMode) {
      // Syncs the selected object to the one pressed; pressing the selected object itself, or
      // pressing with nothing selected, only ends sync mode.
      if (sel.selplatform >= 0 && sel.selplatform != c) syncTo(game, sel.selplatform, c);
      sel.syncMode = kFalse;
      return;
    }
    const Platform& p = level.platforms[c];
    // A push button that is neither the previous selection nor the currently pressed button is
    // pressed instead of selected; editorMouseUp releases it through releasePushButtonMouse.
    if (p.kind == Kind::LogicBox && hasOption(p, Option::PushButton) && c != old && c != game.machines.pushbutton) {
      pressPushButton(game, c);
      // The button is redrawn into the static layer only when that layer holds it, then published.
      if (game.redraw.staticOn && staticLayerHolds(game, c)) {
        drawPlatform(game, c, true);
        publishStaticLayer(game);
      }
      return;
    }
    // The first editable object under the pointer becomes the selection with dragMode 0; objects
    // that are not editable are passed over, so the press reaches the object below.
    if (isEditable(game, c)) {
      if (c != old) invalidateStaticLayer(game, 2);
      sel.selplatform = static_cast<int16_t>(c);
      sel.selwire = -1;
      ed.dragMode = 0;
      grab(game, c, mx, my);
      setEditorPointer(game, host, PointerShape::Move);
      break;
    }
  }

  // After the loop.
  if (sel.attachMode) {
    if (sel.selplatform >= 0) {
      const int s = sel.selplatform;
      const int carried = level.platforms[s].attachedto;
      level.platforms[s].attachedto = -1;
      if (carried >= 0) level.platforms[carried].hasattached = kFalse;
    }
    sel.attachMode = kFalse;
  }
  // The wire tool hit nothing: wireToolMiss runs and the tool ends.
  if (sel.wireMode) {
    wireToolMiss(game);
    sel.wireMode = kFalse;
  }
  if (sel.selplatform != old) {
    sound(game, sel.selplatform >= 0 ? "select" : "deselect");
    rebuildCollisionGrid(game);
    closeNumericEntry(game);
    if (sel.selplatform < 0 && old >= 0 && game.loop.mode == Mode::GameEdit && level.platforms[old].inuse &&
        level.platforms[old].playerplaced && noBuildOverlap(game, old) != -1) {
      // A player's object left touching a no-build zone goes back into the stock.
      removeObject(game, old, true);
    }
    if (sel.selplatform >= 0) {
      Platform& p = level.platforms[sel.selplatform];
      // A newly selected object is snapped to the 10-unit grid.
      p.x = snap(p.x);
      p.y = snap(p.y);
    }
    hidePanelRows(game);
    if (sel.selplatform < 0) {
      invalidateStaticLayer(game, 2);
      if (old >= 0 && level.platforms[old].inuse && level.platforms[old].kind != Kind::LogicBox) rowsChanged(game);
    }
  }
  // lastselwire tracks the wire selection, so its sound, redraw and entry close happen once per
  // change.
  if (sel.selwire != ed.lastselwire) {
    ed.lastselwire = sel.selwire;
    sound(game, sel.selwire >= 0 ? "select" : "deselect");
    invalidateStaticLayer(game, 2);
    closeNumericEntry(game);
  }
}

// ---- the drag ----

void dragSelected(EditorContext& game, Host& host, float mx, float my) {
  // Applies one move event to the selected object according to dragMode. Corner modes 1 to 4 keep
  // the opposite corner fixed. When the pointer crosses that corner the mode switches to the
  // mirrored handle and the grab offset is reset; e.g. dragging handle 1 above the top edge makes
  // h negative and switches to mode 2. Both crossing tests run, so crossing both axes ends in the
  // mode set by the width test.
  EditorState& ed = game.editor;
  const int s = game.selection.selplatform;
  if (s < 0 || ed.dragMode < 0 || ed.dragMode > 5) return;
  Platform& p = game.level.platforms[s];
  // Values from before this event; they keep the fixed edges in place and detect change.
  const float x0 = p.x, y0 = p.y, w0 = p.w, h0 = p.h, dx0 = p.dx, dy0 = p.dy;
  float& gx = ed.grabOffsetX;
  float& gy = ed.grabOffsetY;
  switch (ed.dragMode) {
    case 0:
      setEditorPointer(game, host, PointerShape::Move);
      // E.g. grab offset -27 with the pointer at 253 puts x at snap(226) = 220.
      p.x = snap(mx + gx);
      p.y = snap(my + gy);
      if ((p.x != x0 || p.y != y0) && !ed.soundOnce) {
        sound(game, "move", 70);
        ed.soundOnce = kTrue;
      }
      break;
    case 1:
      setEditorPointer(game, host, PointerShape::SizeNWSE);
      // E.g. x 100 with the pointer at 157 gives w = snap(57) = 50.
      p.w = snap(mx - p.x);
      p.h = snap(my - p.y);
      if (p.h < 0) ed.dragMode = 2, gy = p.y - my;
      if (p.w < 0) ed.dragMode = 4, gx = p.x - mx;
      break;
    case 2:
      setEditorPointer(game, host, PointerShape::SizeNESW);
      p.y = snap(my + gy);
      p.w = snap(mx - p.x);
      // The bottom edge y0 + h0 stays put while the top follows the pointer.
      p.h = h0 + y0 - p.y;
      if (p.h < 0) ed.dragMode = 1, gy = p.y - my;
      if (p.w < 0) ed.dragMode = 3, gx = p.x - mx;
      break;
    case 3:
      setEditorPointer(game, host, PointerShape::SizeNWSE);
      p.x = snap(mx + gx);
      p.y = snap(my + gy);
      p.w = w0 + x0 - p.x;
      p.h = h0 + y0 - p.y;
      if (p.h < 0) ed.dragMode = 4, gy = p.y - my;
      if (p.w < 0) ed.dragMode = 2, gx = p.x - mx;
      break;
    case 4:
      setEditorPointer(game, host, PointerShape::SizeNESW);
      p.x = snap(mx + gx);
      p.h = snap(my - p.y);
      p.w = w0 + x0 - p.x;
      if (p.h < 0) ed.dragMode = 3, gy = p.y - my;
      if (p.w < 0) ed.dragMode = 1, gx = p.x - mx;
      break;
    case 5:
      // The vector becomes the snapped offset of the pointer from the centre; e.g. x 100, w 40,
      // pointer 175 gives dx = snap(55) = 50.
      p.dx = snap(mx - p.x - p.w / 2);
      p.dy = snap(my - p.y - p.h / 2);
      break;
    default: break;
  }
  const int mode = ed.dragMode;
  if (mode >= 1 && mode <= 4) {
    p.lastx = p.x;
    p.lasty = p.y;
  }
  // Sizes never fall below 10; the edge position is restored, so the shrinking edge stops instead
  // of pushing the object.
  if (p.w < 10) p.w = 10, p.x = x0;
  if (p.h < 10) p.h = 10, p.y = y0;
  // sizeChanged tells editorMouseUp to rebuild the draw order; soundOnce limits the sound to once
  // per press until release clears it.
  if (p.w != w0 || p.h != h0 || p.dx != dx0 || p.dy != dy0) {
    ed.sizeChanged = kTrue;
    if (!ed.soundOnce) {
      sound(game, "resize", 70);
      ed.soundOnce = kTrue;
    }
  }
  // The selected object is drawn over the static layer every frame and never into it:
  // nothing there needs redrawing when it moves.
}

// Drives the Cross pointer on hover: true if an in-use wire has a point near the pointer and is
// editable, or the wire tool is on and isClear holds for kLinkSecondPort plus that wire.
bool wirePointCloseAndEditable(EditorContext& game, float mx, float my) {
  const Level& level = game.level;
  for (int w = 0; w <= level.highestwire && w <= kWireScanLast; ++w) {
    if (!level.wires[w].inuse || wirePointNear(game, w, mx, my) < 0) continue;
    if (isEditableWire(game, w) || (game.selection.wireMode && isClear(game, kLinkSecondPort + w))) return true;
  }
  return false;
}

// Picks the in-use object under the pointer with the smallest w times h; strict comparison keeps
// the lower row on ties, and -1 means none.
int smallestObjectUnder(EditorContext& game, float mx, float my) {
  const Level& level = game.level;
  int best = -1;
  double bestArea = 0;
  for (int i = 0; i <= level.highestplatform && i <= kPlatformScanLast; ++i) {
    const Platform& p = level.platforms[i];
    if (!p.inuse || !pointInPlatform(game, mx, my, i, false)) continue;
    const double area = static_cast<double>(p.w) * p.h;
    if (best < 0 || area < bestArea) best = i, bestArea = area;
  }
  return best;
}

}  // namespace

// Rounds down to a multiple of 10, negatives away from zero: snap(57) = 50, snap(-3) = -10.
float snap(float v) { return std::floor(v / 10.0f) * 10.0f; }

// Returns the lowest-index point within 8 units on both axes (a square, not a circle); points at
// (-1, -1) are empty and skipped, and -1 means no hit.
int wirePointNear(const LevelContext& game, int w, float mx, float my) {
  const Wire& wire = game.level.wires[w];
  for (int k = 0; k < kWirePoints; ++k) {
    if (wire.px[k] == -1 && wire.py[k] == -1) continue;
    if (std::fabs(wire.px[k] - mx) < kWirePointReach && std::fabs(wire.py[k] - my) < kWirePointReach) return k;
  }
  return -1;
}

// Handles 1 to 4 are the bottom-right, top-right, top-left and bottom-left corners, each a box
// about 10 units just outside the corner; handle 4 is only 5 deep. A row out of range never hits.
bool handleHit(const LevelContext& game, float mx, float my, int row, int handle) {
  if (row < 0 || row >= kPlatformRows) return false;
  const Platform& r = game.level.platforms[row];
  const float x = r.x, y = r.y, w = r.w, h = r.h, dx = r.dx, dy = r.dy;
  switch (handle) {
    case 1: return x + w - 1 < mx && mx < x + w + 10 && y + h - 1 < my && my < y + h + 10;
    case 2: return x + w - 1 < mx && mx < x + w + 10 && y - 10 < my && my < y + 1;
    case 3: return x - 10 < mx && mx < x + 1 && y - 10 < my && my < y + 1;
    case 4: return x - 10 < mx && mx < x + 1 && y + h < my && my < y + h + 5;
    case kHandleVector:
      // A hydraulic's vector handle is a box of the object's own size shifted by the vector plus 5
      // on each axis.
      if (r.kind == Kind::Hydraulic)
        return x + dx + 5 < mx && mx < x + w + dx + 5 && y + dy + 5 < my && my < y + h + dy + 5;
      // Any other vector handle is within 10 units of the centre moved by (dx, dy).
      return std::fabs(mx - (x + w / 2 + dx)) < 10 && std::fabs(my - (y + h / 2 + dy)) < 10;
    case kHandleLogicOutput:
      // The output is an 18-unit strip inside the right edge, only on logic boxes that are neither
      // goal nor push button.
      return r.kind == Kind::LogicBox && !hasOption(r, Option::Goal) && !hasOption(r, Option::PushButton) &&
             x + w - 18 < mx && mx < x + w && y - 5 <= my && my < y + h - 4;
    default: return false;
  }
}

// In map edit every in-use row is editable; in play-edit only player-placed rows; in any other
// mode none.
bool isEditable(const LevelContext& game, int row) {
  if (row < 0 || row > kPlatformScanLast) return false;
  const Platform& p = game.level.platforms[row];
  if (!p.inuse) return false;
  if (game.loop.mode == Mode::MapEdit) return true;
  return game.loop.mode == Mode::GameEdit && p.playerplaced;
}

bool isEditableWire(const LevelContext& game, int w) {
  if (w < 0 || w > kWireScanLast) return false;
  const Wire& wire = game.level.wires[w];
  if (!wire.inuse) return false;
  if (game.loop.mode == Mode::MapEdit) return true;
  return game.loop.mode == Mode::GameEdit && wire.playerplaced;
}

// These wrappers reject out-of-range rows before calling the per-platform tests.
bool isFixedSizeKind(const LevelContext& game, int row) {
  return row >= 0 && row < kPlatformRows && fizz::isFixedSizeKind(game.level.platforms[row]);
}
bool isVectorKind(const LevelContext& game, int row) {
  return row >= 0 && row < kPlatformRows && fizz::isVectorKind(game.level.platforms[row]);
}

void editorMouseDown(EditorContext& game, Host& host, int button, uint8_t modifiers, int x, int y) {
  LoopState& loop = game.loop;
  SelectionState& sel = game.selection;
  EditorState& ed = game.editor;
  // The pointer is kept in screen coordinates so a right drag can pan by the screen delta.
  loop.mousex = static_cast<float>(x);
  loop.mousey = static_cast<float>(y);
  const float mx = levelX(game, x), my = levelY(game, y);

  // A left press with Shift or Alt only starts a band (1 or 2); kPanelKeyPress skips this, and an
  // unmodified press clears band mode.
  if (!(modifiers & kPanelKeyPress)) {
    if (modifierDown(host, modifiers, kShiftHeld, Key::Shift)) {
      if (button == kLeftButton) {
        startBand(game, 1, mx, my);
        return;
      }
    } else if (modifierDown(host, modifiers, kAltHeld, Key::Alt)) {
      if (button == kLeftButton) {
        startBand(game, 2, mx, my);
        return;
      }
    } else {
      sel.bandMode = 0;
    }
  }
  if (!isPlayMode(loop.mode)) return;

  // Everything from here to the release is one step of the history.
  if (editMode(game) && !ed.gestureOpen) {
    // gestureOpen keeps a second button pressed before release from opening another history step.
    beginGesture(game);
    ed.gestureOpen = kTrue;
  }
  if (sel.selplatform >= 0 || sel.selwire >= 0) fillPanelRows(game);

  // A left press on a shown row clicks; an object's own panel clicks as it takes the press.
  if (button == kLeftButton && sel.selplatform < 0)
    for (int k = 0; k < kPanelRows; ++k)
      if (ed.panel.rows[static_cast<size_t>(k)].shown && overPanelRow(game, k)) sound(game, "mouse");

  // Row 0 of a selected wire's panel turns on the wire tool and zeroes portcacheage on every
  // in-use row.
  if (sel.selwire >= 0 && sel.selplatform < 0 && ed.panel.rows[0].shown && overPanelRow(game, 0)) {
    sel.wireMode = kTrue;
    for (int i = 0; i <= game.level.highestplatform && i <= kPlatformScanLast; ++i)
      if (game.level.platforms[i].inuse) game.level.platforms[i].portcacheage = 0;
    return;
  }

  ed.group.groupDrag = kFalse;
  if (ed.developer && button == kLeftButton && !sel.wireMode && sel.multiselect) {
    groupPress(game, mx, my, x, y);
    return;
  }
  if (!sel.attachMode) sel.attachSub = 0;

  if (loop.mode == Mode::Game) return;
  // A press while numeric entry is open only commits the entry.
  if (numericEntryOpen(game)) {
    commitNumericEntry(game, host);
    return;
  }
  loop.mousebutton = static_cast<int16_t>(button);
  if (!editMode(game)) return;

  if (palettePress(game, host, button, x, y)) return;

  if (sel.wireMode && sel.selwire >= 0) wireToolPress(game);

  const int s = sel.selplatform;
  // The selected object's vector handle is tested before the panel and the pick, so it wins over
  // the body.
  if (s >= 0 && game.level.platforms[s].inuse && isVectorKind(game, s) && handleHit(game, mx, my, s, kHandleVector)) {
    ed.dragMode = 5;
    grab(game, s, mx, my);
    setEditorPointer(game, host, PointerShape::Cross);
    return;
  }

  if (s >= 0 && panelPress(game, host, button)) {
    // The move call lets the panel react at the press position at once.
    editorMouseMove(game, host, button, modifiers, x, y);
    return;
  }

  // The right button only pans, in editorMouseMove; it never creates or picks.
  if (button == kRightButton) return;
  if (!ed.createItem.empty()) {
    create(game, host, mx, my);
    return;
  }
  pick(game, host, mx, my);
}

void editorMouseMove(EditorContext& game, Host& host, int buttons, uint8_t modifiers, int x, int y) {
  (void)modifiers;
  LoopState& loop = game.loop;
  SelectionState& sel = game.selection;
  EditorState& ed = game.editor;
  Level& level = game.level;
  const bool left = (buttons & kLeftButton) != 0;

  // Pans by the screen delta since the last event, so this runs before mousex is updated; e.g.
  // last x 200, now 215 moves viewx by 15.
  if (buttons & kRightButton) {
    level.info.viewx += static_cast<float>(x) - loop.mousex;
    level.info.viewy += static_cast<float>(y) - loop.mousey;
    game.redraw.staticOn = kTrue;
  }
  loop.mousex = static_cast<float>(x);
  loop.mousey = static_cast<float>(y);
  const float mx = levelX(game, x), my = levelY(game, y);
  PointerShape pointer = PointerShape::Arrow;
  // Records one held button, right before left before middle; e.g. left plus middle records left.
  const auto finish = [&] {
    setEditorPointer(game, host, pointer);
    loop.mousebutton = static_cast<int16_t>(buttons & kRightButton ? kRightButton : buttons & kLeftButton ? kLeftButton
                                                                                 : buttons & kMiddleButton ? kMiddleButton
                                                                                                           : 0);
  };

  if (ed.paletteClick || isMenuScreen(loop.mode) || overPaletteTab(game, x, y)) {
    setEditorPointer(game, host, pointer);
    return;
  }
  if (sel.bandMode != 0) {
    updateBand(game, mx, my);
    return;
  }
  if (left && ed.group.groupDrag) {
    groupDragMove(game, host, mx, my, x, y);
    return;
  }
  // With a multiselect the pointer shows Move inside the group box, and with no button or only the
  // left one the event ends here.
  if (sel.multiselect) {
    const LevelBox& b = sel.groupbox;
    if (mx > b.x1 && mx < b.x2 && my > b.y1 && my < b.y2) pointer = PointerShape::Move;
    if (buttons == 0 || buttons == kLeftButton) {
      setEditorPointer(game, host, pointer);
      return;
    }
  }
  if (loop.mode == Mode::Game) {
    finish();
    return;
  }
  if (buttons & kRightButton) {
    finish();
    return;
  }
  if (!editMode(game)) {
    finish();
    return;
  }

  // Hover tracking runs only when idle, with nothing selected and no attach command pending.
  if (buttons == 0 && sel.selplatform < 0 && !sel.attachMode) {
    sel.hoverplatform = static_cast<int16_t>(smallestObjectUnder(game, mx, my));
    if (wirePointCloseAndEditable(game, mx, my)) pointer = PointerShape::Cross;
  }
  if (buttons == 0 && sel.wireMode && overPort(game, mx, my)) pointer = PointerShape::Cross;
  if (buttons == 0 && sel.attachMode) {
    for (int i = 0; i <= level.highestplatform && i <= kPlatformScanLast; ++i)
      if (level.platforms[i].inuse && pointInPlatform(game, mx, my, i, false)) {
        pointer = PointerShape::Cross;
        break;
      }
  }

  // dragMode 100 carries point 1 of a new wire, 95 the chosen point selend; both snap to the grid.
  if (left && sel.selwire >= 0 && (ed.dragMode == 100 || ed.dragMode == 95)) {
    Wire& wire = level.wires[sel.selwire];
    const int k = ed.dragMode == 100 ? 1 : sel.selend;
    if (k >= 0 && k < kWirePoints) {
      wire.px[k] = snap(mx);
      wire.py[k] = snap(my);
      // The selected wire is drawn over the static layer every frame: nothing to redraw there.
      touchWire(game, sel.selwire);
    }
    pointer = PointerShape::Cross;
    finish();
    return;
  }
  if (sel.selwire >= 0 && isEditableWire(game, sel.selwire) && wirePointNear(game, sel.selwire, mx, my) >= 0)
    pointer = PointerShape::Cross;

  // panelMove gets the event only when no drag is running; ed.pointer receives the computed shape
  // first.
  if ((sel.selplatform >= 0 || sel.selwire >= 0) && ed.dragMode == -1) {
    ed.pointer = pointer;
    if (panelMove(game, host, buttons)) {
      loop.mousebutton = static_cast<int16_t>(buttons & kLeftButton ? kLeftButton : 0);
      return;
    }
  }

  if (!ed.createItem.empty()) pointer = PointerShape::Cross;
  const int s = sel.selplatform;
  // Later tests override earlier ones: inside the body gives Move, a corner handle its arrow, the
  // vector handle Cross.
  if ((ed.createItem.empty() || ed.dragMode == 5) && s >= 0 && level.platforms[s].inuse) {
    if (pointer == PointerShape::Arrow && pointInPlatform(game, mx, my, s, false)) pointer = PointerShape::Move;
    if (!isFixedSizeKind(game, s))
      for (int handle = 1; handle <= 4; ++handle)
        if (handleHit(game, mx, my, s, handle)) pointer = cornerPointer(handle);
    if (isVectorKind(game, s) && handleHit(game, mx, my, s, kHandleVector)) pointer = PointerShape::Cross;
    // A left drag in modes 0 to 5 moves the object and ends the event with the left button
    // recorded.
    if (left && ed.dragMode >= 0 && ed.dragMode <= 5) {
      setEditorPointer(game, host, pointer);
      dragSelected(game, host, mx, my);
      touchRow(game, s);
      loop.mousebutton = kLeftButton;
      return;
    }
  }
  finish();
}

void editorMouseUp(EditorContext& game, Host& host, int button, uint8_t modifiers, int x, int y) {
  (void)modifiers;
  LoopState& loop = game.loop;
  SelectionState& sel = game.selection;
  EditorState& ed = game.editor;
  // Cleared so the next press plays its move or resize sound once.
  ed.soundOnce = kFalse;
  if (sel.selwire != ed.lastselwire) {
    ed.lastselwire = sel.selwire;
    invalidateStaticLayer(game, 2);
  }
  if (sel.bandMode != 0) endRubberBand(game);
  if (game.machines.pushbutton >= 0) releasePushButtonMouse(game);

  // A wire clicked without being dragged has no second point: it goes, and its allowance
  // comes back.
  if (ed.newWire >= 0) {
    const int w = ed.newWire;
    ed.newWire = -1;
    if (game.level.wires[w].inuse && wirePointEmpty(game.level.wires[w], 1)) {
      removeWire(game, w, game.loop.mode == Mode::GameEdit);
      ed.lastselwire = sel.selwire;
    }
  }
  // A resize or a new object changes the draw order (larger objects are drawn first).
  if (ed.sizeChanged) {
    ed.sizeChanged = kFalse;
    rowsChanged(game);
  } else if (sel.selplatform >= 0 && ed.dragMode == 0) {
    rebuildCollisionGrid(game);
  }

  const auto closeGesture = [&] {
    if (ed.gestureOpen) {
      ed.gestureOpen = kFalse;
      endGesture(game);
    }
  };
  // The release of a palette click only closes the gesture; the rest of the cleanup is skipped.
  if (ed.paletteClick) {
    ed.paletteClick = kFalse;
    closeGesture();
    return;
  }
  if (!ed.createItem.empty()) {
    ed.createItem.clear();
    setEditorPointer(game, host, PointerShape::Arrow);
  }
  if (button == kRightButton) invalidateStaticLayer(game, 2);
  loop.mousebutton = 0;
  loop.mousex = static_cast<float>(x);
  loop.mousey = static_cast<float>(y);
  // Modes below 100 end with the release; mode 100 is left as it is.
  if (ed.dragMode < 100) ed.dragMode = -1;
  closeGesture();
}

bool editorEscape(EditorContext& game, Host& host) {
  SelectionState& sel = game.selection;
  EditorState& ed = game.editor;
  // Each call cancels one layer, in this order: numeric entry, tool modes, armed item, band; false
  // means nothing was left to cancel.
  if (numericEntryOpen(game)) {
    closeNumericEntry(game);
    return true;
  }
  if (sel.wireMode || sel.attachMode || sel.syncMode) {
    sel.wireMode = sel.attachMode = sel.syncMode = kFalse;
    sel.attachSub = 0;
    return true;
  }
  if (!ed.createItem.empty()) {
    ed.createItem.clear();
    ed.paletteClick = kFalse;
    setEditorPointer(game, host, PointerShape::Arrow);
    return true;
  }
  if (sel.bandMode != 0) {
    sel.bandMode = 0;
    return true;
  }
  return false;
}

void setEditorPointer(EditorContext& game, Host& host, PointerShape shape) {
  // The last shape is cached so the host is called only when the shape changes.
  if (game.editor.pointer == shape) return;
  game.editor.pointer = shape;
  host.setPointer(shape);
}

void clearEditorSelection(EditorContext& game) {
  SelectionState& sel = game.selection;
  EditorState& ed = game.editor;
  // Resets every selection, tool and drag field to its idle value and hides the panel rows.
  sel.selplatform = -1;
  sel.selwire = -1;
  sel.selend = -1;
  sel.hoverplatform = -1;
  sel.multiselect = kFalse;
  sel.wireMode = kFalse;
  sel.attachMode = kFalse;
  sel.syncMode = kFalse;
  sel.attachSub = 0;
  sel.bandMode = 0;
  ed.createItem.clear();
  ed.dragMode = -1;
  ed.paletteClick = kFalse;
  ed.soundOnce = kFalse;
  ed.lastselwire = -1;
  ed.newWire = -1;
  ed.sizeChanged = kFalse;
  ed.group.groupDrag = kFalse;
  hidePanelRows(game);
  closeNumericEntry(game);
}

}  // namespace fizz
