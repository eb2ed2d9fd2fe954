/*
 * Takes rows out of the level while keeping every cross-reference among rows consistent.
 * removeObject gives back stock, frees wire ends tied to the row, drops it from carriers and nail
 * member lists, clears selection references, blanks the row, recomputes `hasattached` through
 * isHeld for what it carried or held, and rebuilds indices through rowsChanged. removeWire
 * switches off what its ends fed, frees other wires' ends tied to it and resets its points.
 * bindingWouldCycle walks the carry and hold relation upward from s before a new binding is made.
 */
#include "editor/edit_rows.h"

#include <string>

#include "base/config.h"
#include "editor/editor_state.h"
#include "editor/palette.h"
#include "level/redraw.h"
#include "machines/motion.h"
#include "sim/level_index.h"

namespace fizz {

// An unknown kind has no palette name, so the row's own kind text stands in for it.
std::string stockKind(const Level& level, int r) {
  const Platform& p = level.platforms[r];
  return p.kind == Kind::Unknown ? level.strings[r].kindtext : std::string(kindName(p.kind));
}

// A row carries or holds t: t is `hasattached` exactly while one does.
bool isHeld(const Level& level, int t) {
  // Row t never counts as its own holder, and unused rows are skipped, so a row just blanked by
  // clearRow no longer holds anything.
  for (int r = 0; r <= kPlatformScanLast; ++r) {
    const Platform& p = level.platforms[r];
    if (!p.inuse || r == t) continue;
    if (p.attachedto == t) return true;
    if (p.kind == Kind::Nail)
      for (const int m : nailMembers(level.strings[r].text))
        if (m == t) return true;
  }
  return false;
}

void removeObject(EditorContext& game, int row, bool refund) {
  // Out-of-range or already-unused rows are a no-op, so removing the same row twice is harmless.
  if (row < 0 || row >= kPlatformRows) return;
  Level& level = game.level;
  Platform& p = level.platforms[row];
  if (!p.inuse) return;
  // The refund runs first because stockKind reads the row's kind and strings, which clearRow
  // blanks later.
  if (refund) adjustStock(game, stockKind(level, row), row, +1);

  // What it carried or held may be free now.
  std::vector<int> released;
  if (p.attachedto >= 0) released.push_back(p.attachedto);
  // For a nail the member list replaces the list built so far, and the next line appends its
  // attachedto again.
  if (p.kind == Kind::Nail) released = nailMembers(level.strings[row].text);
  if (p.attachedto >= 0 && p.kind == Kind::Nail) released.push_back(p.attachedto);

  // Wire ends tied to either of its ports come free.
  for (int w = 0; w <= level.highestwire && w <= kWireScanLast; ++w) {
    Wire& wire = level.wires[w];
    if (!wire.inuse) continue;
    for (int k = 0; k < kWirePoints; ++k)
      if (wire.ptlink[k] == row || wire.ptlink[k] == kLinkSecondPort + row) wire.ptlink[k] = kLinkNone;
  }
  // Nobody carries or holds it any more.
  const std::string piece = memberPiece(row);
  for (int r = 0; r <= kPlatformScanLast; ++r) {
    Platform& q = level.platforms[r];
    if (!q.inuse) continue;
    if (q.attachedto == row) q.attachedto = -1;
    if (q.kind == Kind::Nail) {
      std::string& text = level.strings[r].text;
      // Each find restarts from the front after an erase, so every occurrence of the row's piece
      // leaves the nail's text.
      for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece)) text.erase(at, piece.size());
    }
  }
  if (game.selection.selplatform == row) game.selection.selplatform = -1;
  if (game.machines.pushbutton == row) game.machines.pushbutton = -1;
  // The row is blanked only after all references to it are gone, and before the recount, so it is
  // not counted as a holder.
  clearRow(level, row);
  for (const int t : released)
    if (t >= 0 && t < kPlatformRows && t != row) level.platforms[t].hasattached = toFlag(isHeld(level, t));
  rowsChanged(game);
}

void removeWire(EditorContext& game, int w, bool refund) {
  if (w < 0 || w >= kWireRows) return;
  Level& level = game.level;
  Wire& wire = level.wires[w];
  if (!wire.inuse) return;
  if (refund) adjustStock(game, "wire", -1, +1);
  // What its ends fed stops.
  for (int k = 0; k < kWirePoints; ++k) {
    const int link = wire.ptlink[k];
    // Only plain port codes switch an object off; second-port and wire-end codes are left alone.
    if (link >= 0 && link < kLinkSecondPort && link < kPlatformRows) level.platforms[link].on = kFalse;
  }
  // Ends of other wires tied to its ends come free.
  for (int v = 0; v <= level.highestwire && v <= kWireScanLast; ++v) {
    Wire& other = level.wires[v];
    if (!other.inuse || v == w) continue;
    for (int k = 0; k < kWirePoints; ++k)
      if (other.ptlink[k] == kLinkWireEnd0 + w || other.ptlink[k] == kLinkWireEnd1 + w) other.ptlink[k] = kLinkNone;
  }
  // A blank wire has -1 coordinates and free links, which wireToolPress reads as an unused point.
  wire = Wire{};
  for (int k = 0; k < kWirePoints; ++k) {
    wire.px[k] = wire.py[k] = -1;
    wire.ptlink[k] = kLinkNone;
  }
  if (game.selection.selwire == w) game.selection.selwire = -1;
  // wireToolMiss writes through lastselwire, so it must not keep pointing at a freed row.
  if (game.editor.lastselwire == w) game.editor.lastselwire = -1;
  invalidateStaticLayer(game, 2);
}

void rowsChanged(EditorContext& game) {
  rebuildLevelIndex(game);
  invalidateStaticLayer(game, 2);
}

bool bindingWouldCycle(const EditorContext& game, int s, int t) {
  if (s == t) return true;
  const Level& level = game.level;
  // Walk up from s through what carries or holds it; reaching t means t already carries s.
  std::vector<bool> seen(kPlatformRows, false);
  std::vector<int> todo{s};
  while (!todo.empty()) {
    const int x = todo.back();
    todo.pop_back();
    if (x < 0 || x >= kPlatformRows || seen[x]) continue;
    seen[x] = true;
    if (x == t) return true;
    for (int r = 0; r <= kPlatformScanLast; ++r) {
      const Platform& p = level.platforms[r];
      if (!p.inuse) continue;
      // A row whose attachedto is x carries x, so it is one step up from x.
      if (p.attachedto == x) todo.push_back(r);
      if (p.kind == Kind::Nail)
        for (const int m : nailMembers(level.strings[r].text))
          if (m == x) todo.push_back(r);
    }
  }
  return false;
}

}  // namespace fizz
