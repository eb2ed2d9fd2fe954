/*
 * Adds a solution's objects and wires to the current level, or refuses the whole solution and
 * leaves the level as it was. addSolution parses the text into a separate context and checks row
 * clashes, stock and bindings against it. Only then does it copy the rows in, because
 * noBuildOverlap reads the live level; a refusal at that stage clears the copied rows again. The
 * stock is taken only once every check has passed. placeSolution runs addSolution and, only on
 * success, rebuilds the derived indexes and resets the level.
 */
#include "editor/solution.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/text.h"
#include "editor/edit_rows.h"
#include "editor/editor_state.h"
#include "editor/palette.h"
#include "level/level.h"
#include "level/map_file.h"
#include "sim/area_effects.h"
#include "sim/collision_grid.h"
#include "sim/dots.h"
#include "sim/level_index.h"

namespace fizz {

std::string addSolution(EditorContext& game, std::string_view text) {
  // The text is read into its own context, so a parse failure leaves the current level untouched.
  auto scratch = std::make_unique<LevelContext>();
  const LoadReport report = readLevelText(*scratch, text);
  if (!report.ok) return report.error;
  // Any line the reader skipped refuses the whole solution, and the first skip is the reason
  // given.
  if (!report.skipped.empty()) return report.skipped.front();
  const Level& add = scratch->level;
  Level& level = game.level;

  // Check everything before anything changes: the stock as it would run down.
  auto left = level.info.amtleft;
  const auto take = [&](const std::string& what, int entry) -> std::string {
    // A negative entry means the stock has no slot for this kind, which refuses it just as an
    // exhausted slot does.
    if (entry < 0 || left[static_cast<size_t>(entry)] <= 0) {
      std::string why = "the level's stock has no ";
      why += what;
      why += " left for the solution";
      return why;
    }
    left[static_cast<size_t>(entry)] -= 1;
    return {};
  };
  // Rows keep their numbers, so a solution row that the level already uses is a clash, not
  // something to move elsewhere.
  for (int r = 0; r <= kPlatformScanLast; ++r) {
    if (!add.platforms[r].inuse) continue;
    if (level.platforms[r].inuse) return "object row " + std::to_string(r) + " of the solution is taken by the level";
    const std::string kind = stockKind(add, r);
    if (std::string why = take(kind, stockEntry(level.info, add, kind, r)); !why.empty()) return why;
  }
  for (int w = 0; w <= kWireScanLast; ++w) {
    if (!add.wires[w].inuse) continue;
    if (level.wires[w].inuse) return "wire " + std::to_string(w) + " of the solution is taken by the level";
    if (std::string why = take("wire", stockEntry(level.info, level, "wire", -1)); !why.empty()) return why;
  }

  // A player's piston, arm or nail binds only the player's own objects, as the attach pick
  // in play-edit does.
  for (int r = 0; r <= kPlatformScanLast; ++r) {
    const Platform& p = add.platforms[r];
    if (!p.inuse) continue;
    std::vector<int> bound;
    if (p.attachedto >= 0) bound.push_back(p.attachedto);
    if (p.kind == Kind::Nail) {
      // The nail's string is a comma list of rows, and parts that do not parse in range are
      // skipped: "3,x,7" binds rows 3 and 7.
      const std::string& members = add.strings[r].text;
      for (size_t at = 0; at < members.size();) {
        const size_t end = members.find(',', at);
        const std::string part = members.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (const auto n = parseInteger(part, 0, kPlatformRows - 1)) bound.push_back(static_cast<int>(*n));
        if (end == std::string::npos) break;
        at = end + 1;
      }
    }
    // Only a target the solution leaves empty and the level fills is refused; a target in neither,
    // or in the solution itself, passes.
    for (int t : bound)
      if (t >= 0 && t < kPlatformRows && !add.platforms[t].inuse && level.platforms[t].inuse)
        return "object row " + std::to_string(r) + " of the solution binds the level's row " + std::to_string(t) +
               ": a player's piston, arm or nail binds only the player's own objects";
  }

  // Kept so a refusal can restore the high-water marks that the copy loops raise.
  const int16_t highestPlatform = level.highestplatform, highestWire = level.highestwire;
  for (int r = 0; r <= kPlatformScanLast; ++r) {
    if (!add.platforms[r].inuse) continue;
    level.platforms[r] = add.platforms[r];
    level.strings[r] = add.strings[r];
    level.platforms[r].playerplaced = kTrue;
    level.highestplatform = std::max(level.highestplatform, static_cast<int16_t>(r));
  }
  for (int w = 0; w <= kWireScanLast; ++w) {
    if (!add.wires[w].inuse) continue;
    level.wires[w] = add.wires[w];
    level.wires[w].playerplaced = kTrue;
    level.highestwire = std::max(level.highestwire, static_cast<int16_t>(w));
  }
  // What play-edit would not let stand: an object or wire on a no-build zone (or a block in
  // a spout's keep-out box). Such a solution is taken out again, whole.
  std::string refused;
  // Objects are named to noBuildOverlap by their row, and wires by kPlatformRows plus their row.
  for (int r = 0; r <= kPlatformScanLast && refused.empty(); ++r)
    if (add.platforms[r].inuse && noBuildOverlap(game, r) != -1)
      refused = "object row " + std::to_string(r) + " of the solution lies on a no-build zone";
  for (int w = 0; w <= kWireScanLast && refused.empty(); ++w)
    if (add.wires[w].inuse && noBuildOverlap(game, kPlatformRows + w) != -1)
      refused = "wire " + std::to_string(w) + " of the solution crosses a no-build zone";
  // A wire end is tied only where play-edit ties one: never to the goal box, never to an
  // object, port or wire end that touches a no-build zone.
  for (int w = 0; w <= kWireScanLast && refused.empty(); ++w) {
    if (!add.wires[w].inuse) continue;
    for (int e = 0; e < 2 && refused.empty(); ++e) {
      // The solution's wire is already copied into the level here, so its links are read from
      // there.
      const int link = level.wires[w].ptlink[static_cast<size_t>(e)];
      int target = -1;  // as noBuildOverlap names it
      if (link >= 0 && link < kLinkSecondPort) {
        const Platform& p = level.platforms[link];
        if (p.inuse && p.kind == Kind::LogicBox && hasOption(p, Option::Goal))
          refused = "wire " + std::to_string(w) + " of the solution is tied to the goal box";
        target = link;
      } else if (link >= kLinkSecondPort && link < kLinkWireEnd0) {
        target = link - kLinkSecondPort;
      } else if (link >= kLinkWireEnd0) {
        // Both end codes of a wire reduce to that wire's row: kLinkWireEnd1 + 3 gives 3, the same
        // as kLinkWireEnd0 + 3.
        target = kPlatformRows + (link - kLinkWireEnd0) % (kLinkWireEnd1 - kLinkWireEnd0);
      }
      if (refused.empty() && target >= 0 && noBuildOverlap(game, target) != -1)
        refused = "wire " + std::to_string(w) + " of the solution is tied to something on a no-build zone";
    }
  }
  // The rollback undoes exactly the rows the solution filled; the level's own rows were never
  // changed.
  if (!refused.empty()) {
    for (int r = 0; r <= kPlatformScanLast; ++r)
      if (add.platforms[r].inuse) clearRow(level, r);
    for (int w = 0; w <= kWireScanLast; ++w)
      if (add.wires[w].inuse) {
        level.wires[w] = Wire{};
        level.wires[w].px.fill(-1);
        level.wires[w].py.fill(-1);
        level.wires[w].ptlink.fill(kLinkNone);
      }
    level.highestplatform = highestPlatform;
    level.highestwire = highestWire;
    return refused;
  }
  level.info.amtleft = left;
  // The level's rows carried or held stay as they were; the solution's own are marked.
  for (int t = 0; t <= kPlatformScanLast; ++t)
    if (level.platforms[t].inuse) level.platforms[t].hasattached = toFlag(isHeld(level, t));
  return {};
}

std::string placeSolution(EditorContext& game, std::string_view text) {
  std::string why = addSolution(game, text);
  if (!why.empty()) return why;
  // Reached only after a full add, because a refused add has already restored the level.
  rebuildLevelIndex(game);
  resetLevel(game);
  rebuildCollisionGrid(game);
  return {};
}

}  // namespace fizz
