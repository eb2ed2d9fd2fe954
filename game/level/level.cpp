/*
 * Keeps the level's row tables: it places, allocates, clears and restarts Platform and Wire rows,
 * sets how many dots are in play, and keeps each row's `opts` bits and input counts in step with
 * its options text. New rows come from findFreePlatformRow or findFreeWireRow, which start a
 * little below the high-water mark and wrap round; placeRow then blanks the row, fills in the
 * starting numbers and raises `highestplatform`. Option edits go through setOptions, addOption and
 * removeOption, which either rescan the whole text with readOptions or, for one known token, set
 * its bit and count directly. The palette and goal checks work on LevelInfo alone.
 */
#include "level/level.h"

#include <algorithm>
#include <optional>

#include "level/level_context.h"

namespace fizz {

namespace {

// Indexed by Kind, so the order must match the enum: kindName and kindFromName both index this
// array, and reordering it would change the names written to and read from files.
constexpr std::array<std::string_view, kKindCount> kKindNames = {
    "solid", "ice", "trampoline", "conveyor", "button",
    "push", "boost", "sludge", "water", "inarea", "nobuild",
    "attract", "repel", "fan", "spout", "label",
    "hydraulic", "circlehydraulic", "nail", "logicbox",
};

struct PaletteEntry {
  std::string_view text;
  std::string_view category;
};

// The create palette's entries; an entry's allowance lives at the same index in amt.
constexpr std::array<PaletteEntry, kPaletteOffered> kPalette = {{
    {"Solid", "solid"},
    {"Ice", "solid"},
    {"Trampoline", "solid"},
    {"Conveyor", "solid"},
    {"Push", "non-solid"},
    {"Attract", "point"},
    {"Repel", "point"},
    {"Fan", "point"},
    {"Boost", "non-solid"},
    {"Sludge", "non-solid"},
    {"Water", "non-solid"},
    {"Button", "solid"},
    {"Spout", "point"},
    {"inArea", "non-solid"},
    {"Hydraulic", "wire"},
    {"CircleHydraulic", "wire"},
    {"Wire", "wire"},
    {"Label", "point"},
    {"NoBuild", "non-solid"},
    {"Nail", "wire"},
    {"not:LogicBox:", "logic"},
    {"and:LogicBox:*and", "logic"},
    {"or:LogicBox:*or", "logic"},
    {"xor:LogicBox:*xr", "logic"},
    {"timer:LogicBox:*timer", "logic"},
    {"count:LogicBox:*counter", "logic"},
    {"goal:LogicBox:*buffer", "logic"},
    {"pushbutton:LogicBox:*pushbutton", "logic"},
    {"goal:LogicBox:*goal", "logic"},
}};

// Indexed by Option: token k is bit k of `opts`, through readOptions and knownOption. The order
// must match the enum.
constexpr std::array<std::string_view, kOptionCount> kOptionTokens = {
    "*and", "*or", "*xr", "*counter", "*timer", "*buffer", "*pushbutton", "*goal", "*stayon",
    "*cnt", "*enable", "*req", "*togg", "*clockwise", "*pulse", "*^True", "*^False",
};

// Exact match only. A run of several tokens such as "*and*or", or any unlisted text, gives
// nullopt.
std::optional<Option> knownOption(std::string_view token) {
  for (size_t k = 0; k < kOptionTokens.size(); ++k)
    if (kOptionTokens[k] == token) return static_cast<Option>(k);
  return std::nullopt;
}

// Non-overlapping occurrences of token in text.
int countIn(std::string_view text, std::string_view token) {
  // An empty token would be found at every position, and stepping by its size of 0 would never
  // advance, so it counts as 0.
  if (token.empty()) return 0;
  int n = 0;
  // Each search resumes past the previous match, so overlapping matches are not counted: "aa" in
  // "aaa" counts 1, while "*^True*^True" counts 2.
  for (size_t at = text.find(token); at != std::string_view::npos; at = text.find(token, at + token.size())) ++n;
  return n;
}

// Sets row i's opts and input counts from its options text.
void readOptions(Level& level, int i) {
  const std::string& text = level.strings[i].options;
  Platform& p = level.platforms[i];
  // Cleared first, so that a token no longer in the text also loses its bit.
  p.opts = 0;
  for (size_t k = 0; k < kOptionTokens.size(); ++k)
    if (text.find(kOptionTokens[k]) != std::string::npos) p.opts |= 1u << k;
  // Capped at 32767 so that the count fits int16_t without wrapping.
  p.trueinputs = static_cast<int16_t>(std::min(countIn(text, "*^True"), 32767));
  p.falseinputs = static_cast<int16_t>(std::min(countIn(text, "*^False"), 32767));
}

// First row of an allocation search: 16 below the high-water mark once it passes 32.
int searchStart(int highest) { return highest > 32 ? highest - 16 : 0; }

}  // namespace

// Sizes each table to its fixed row count once. The palette starts as the default entries with
// every allowance at 0.
Level::Level() : platforms(kPlatformRows), strings(kPlatformRows), dots(kDotRows), wires(kWireRows) {
  resetPalette(info);
}

std::string_view kindName(Kind k) {
  const auto i = static_cast<size_t>(k);
  // Kind::Unknown and any other out-of-range value give an empty view.
  return i < kKindNames.size() ? kKindNames[i] : std::string_view{};
}

Kind kindFromName(std::string_view name) {
  for (size_t i = 0; i < kKindNames.size(); ++i)
    if (kKindNames[i] == name) return static_cast<Kind>(i);
  return Kind::Unknown;
}

std::string_view optionToken(Option o) {
  const auto i = static_cast<size_t>(o);
  return i < kOptionTokens.size() ? kOptionTokens[i] : std::string_view{};
}

// An empty token would always be found at position 0, so it is reported absent.
bool hasOption(const Level& level, int i, std::string_view token) {
  return !token.empty() && level.strings[i].options.find(token) != std::string::npos;
}

// Counts raw, non-overlapping occurrences of any token, known or not, with no cap.
int countOption(const Level& level, int i, std::string_view token) { return countIn(level.strings[i].options, token); }

void setOptions(Level& level, int i, std::string_view options) {
  level.strings[i].options = std::string(options);
  readOptions(level, i);
}

void addOption(Level& level, int i, std::string_view token) {
  level.strings[i].options.append(token);
  Platform& p = level.platforms[i];
  // No known token holds a "*" after its first character, so appending a token whole never
  // forms a known token across the join: a known token only adds itself.
  const std::optional<Option> known = knownOption(token);
  // An unknown token may still contain known ones, for example "*and*or", so the whole text is
  // read again.
  if (!known) {
    readOptions(level, i);
    return;
  }
  p.opts |= optionBit(*known);
  if (*known == Option::TrueInput) ++p.trueinputs;
  if (*known == Option::FalseInput) ++p.falseinputs;
}

void removeOption(Level& level, int i, std::string_view token) {
  if (token.empty()) return;
  std::string& options = level.strings[i].options;
  size_t at = options.find(token);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(options.size());
  size_t from = 0;
  // Every non-overlapping occurrence is cut out: removing "*and" from "*and*or*and" leaves "*or".
  for (; at != std::string::npos; at = options.find(token, from)) {
    out.append(options, from, at - from);
    from = at + token.size();
  }
  out.append(options, from);
  options = std::move(out);
  // What is left may join into a token that was not there before: read it afresh.
  readOptions(level, i);
}

// Button, InArea, CircleHydraulic, Nail and Unknown are never on the static layer.
bool isStaticLayerKind(const Platform& p, bool excludeHydraulic) {
  switch (p.kind) {
    case Kind::Conveyor: case Kind::Solid: case Kind::Ice: case Kind::Trampoline:
    case Kind::Attract: case Kind::Repel: case Kind::Fan: case Kind::Label:
    case Kind::Push: case Kind::Boost: case Kind::Sludge: case Kind::Water:
    case Kind::Spout: case Kind::LogicBox: case Kind::NoBuild:
      return true;
    case Kind::Hydraulic:
      return !excludeHydraulic;
    default:
      return false;
  }
}

void clearRow(Level& level, int i) {
  // Both records go back to their member defaults, so nothing left from an earlier object leaks
  // into the row.
  level.platforms[i] = Platform{};
  level.strings[i] = PlatformStrings{};
}

Platform& placeRow(Level& level, int row, Kind kind, float x, float y, float w, float h) {
  clearRow(level, row);
  Platform& p = level.platforms[row];
  p.inuse = kTrue;
  p.fresh = kTrue;
  p.kind = kind;
  // The current, previous-frame and second points all start at the box's corner, so the first
  // collision sweep sees no movement.
  p.x = p.lastx = p.px = x;
  p.y = p.lasty = p.py = y;
  p.w = w;
  p.h = h;
  p.attachedto = -1;
  p.power = 100;
  p.param = 30;
  p.count = 0;
  // The spare row never raises the high-water mark.
  if (row > level.highestplatform && row != kSpareRow) level.highestplatform = static_cast<int16_t>(row);
  return p;
}

int findFreePlatformRow(const Level& level) {
  const int start = searchStart(level.highestplatform);
  // The search stops at kPlatformAllocLast, so rows above it are never handed out. With
  // highestplatform 40, the search starts at row 24.
  for (int i = start; i <= kPlatformAllocLast; ++i)
    if (!level.platforms[i].inuse) return i;
  for (int i = 0; i < start; ++i)  // rows freed below the search's start are found too
    if (!level.platforms[i].inuse) return i;
  return -1;
}

int findFreeWireRow(const Level& level) {
  const int start = searchStart(level.highestwire);
  for (int i = start; i <= kWireScanLast; ++i)
    if (!level.wires[i].inuse) return i;
  for (int i = 0; i < start; ++i)
    if (!level.wires[i].inuse) return i;
  return -1;
}

int createPlatform(LevelContext& game, float x, float y, float w, float h) {
  Level& level = game.level;
  int i = findFreePlatformRow(level);
  // Every creation made while the table is full overwrites this same row.
  if (i < 0) i = kSpareRow;  // full: the spare row, which no scan visits

  Platform& p = placeRow(level, i, Kind::Solid, x, y, w, h);
  p.countstart = 30;
  // Only objects created in play-edit are marked, and removePlayerPlaced takes away only those.
  p.playerplaced = toFlag(game.loop.mode == Mode::GameEdit);
  return i;
}

int createWire(LevelContext& game, float x, float y) {
  Level& level = game.level;
  int i = findFreeWireRow(level);
  if (i < 0) i = kSpareRow;
  // Wires have no placeRow, so the high-water mark is raised here, with the same exception for the
  // spare row.
  if (i > level.highestwire && i != kSpareRow) level.highestwire = static_cast<int16_t>(i);

  Wire& wire = level.wires[i];
  wire = Wire{};
  wire.inuse = kTrue;
  wire.signal = 0;
  // Every point is emptied (-1) and unlinked; only point 0 is then set, and lastpoint 1 names the
  // slot the next point goes into.
  for (int j = 0; j < kWirePoints; ++j) {
    wire.px[j] = wire.py[j] = -1;
    wire.ptlink[j] = kLinkNone;
    wire.ptflag[j] = 0;
  }
  wire.px[0] = x;
  wire.py[0] = y;
  wire.lastpoint = 1;
  wire.playerplaced = toFlag(game.loop.mode == Mode::GameEdit);
  return i;
}

// Rows are only marked free, unselected and fresh. Texts, dots and the high-water marks are left
// as they are.
void clearLevel(Level& level) {
  for (int i = 0; i <= kPlatformScanLast; ++i) {
    Platform& p = level.platforms[i];
    p.inuse = kFalse;
    p.selected = kFalse;
    p.fresh = kTrue;
  }
  for (int i = 0; i <= kWireScanLast; ++i) {
    Wire& w = level.wires[i];
    w.inuse = kFalse;
    for (int j = 0; j < kWirePoints; ++j) {
      w.px[j] = w.py[j] = -1;
      w.ptlink[j] = kLinkNone;
      w.ptflag[j] = 0;
    }
    w.signal = 0;
    w.lastpoint = 0;
  }
}

void restartRows(LevelContext& game) {
  Level& level = game.level;
  for (int i = 0; i <= kWireScanLast; ++i) level.wires[i].signal = 0;
  // With keepstate set, the saved state, count and on are not restored. Hydraulic counts and goal
  // boxes are reset either way.
  const bool keep = level.info.keepstate != 0;
  for (int i = 0; i <= level.highestplatform && i <= kPlatformScanLast; ++i) {
    Platform& p = level.platforms[i];
    if (!keep) {
      p.state = p.statestart;
      p.count = p.countstart;
      p.on = p.onstart;
    }
    if (p.kind == Kind::Hydraulic) p.count = 0;
    if (p.kind == Kind::LogicBox && hasOption(p, Option::Goal)) p.on = kFalse;
  }
  // Starts the goal's settle countdown of 30 frames again.
  game.loop.settlecount = 30;
}

void setDotCount(LevelContext& game, int n) {
  // The Dot table holds kDotRows rows; a larger count would run the simulation off it.
  if (n > kDotRows) n = kDotRows;
  // Clamped to 0..kDotRows. Rows at n and above are left untouched, not killed.
  if (n < 0) n = 0;
  const int before = game.level.info.maxdots;
  for (int i = 0; i < n; ++i) {
    Dot& d = game.level.dots[i];
    // A row that joins play has only the place it had out of play (the origin, or wherever
    // it last was): it waits for a spout, unseen.
    if (i >= before || !d.alive) d.waiting = kTrue;
    d.alive = kTrue;
    d.pop = 10;
    d.fresh = kTrue;
  }
  game.level.info.maxdots = static_cast<int16_t>(n);
  game.loop.resetcountdown = 10;
}

// Frees the player's own rows in both tables. The draw order and grids are not rebuilt here.
void removePlayerPlaced(Level& level) {
  for (int i = 0; i <= kPlatformScanLast; ++i) {
    Platform& p = level.platforms[i];
    if (p.inuse && p.playerplaced) {
      p.playerplaced = kFalse;
      p.inuse = kFalse;
    }
  }
  for (int i = 0; i <= kWireScanLast; ++i) {
    Wire& w = level.wires[i];
    if (w.inuse && w.playerplaced) {
      w.playerplaced = kFalse;
      w.inuse = kFalse;
    }
  }
}

void resetPalette(LevelInfo& info) {
  for (int k = 0; k < kPaletteEntries; ++k) {
    // Slots past the offered entries get empty texts.
    info.paletteText[k] = k < kPaletteOffered ? std::string(kPalette[k].text) : std::string();
    info.paletteCategory[k] = k < kPaletteOffered ? std::string(kPalette[k].category) : std::string();
    info.amt[k] = 0;
    info.amtleft[k] = 0;
  }
}

std::vector<std::string> goalProblems(const LevelInfo& info) {
  std::vector<std::string> problems;
  const auto check = [&](const char* what, const std::array<int16_t, 3>& g, bool higherIsBetter) {
    // A goal left at -1 gives one line, and the order check is skipped for that set.
    if (g[0] == -1 || g[1] == -1 || g[2] == -1) {
      std::string line = what;
      line += " goals are not all set";
      problems.push_back(std::move(line));
      return;
    }
    // Time goals {30,45,60} pass this check. Efficiency goals {90,80,70} pass, while {80,90,70}
    // fail.
    const bool ordered = higherIsBetter ? 100 >= g[0] && g[0] >= g[1] && g[1] >= g[2] && g[2] >= 0
                                        : 0 <= g[0] && g[0] <= g[1] && g[1] <= g[2];
    if (!ordered) {
      std::string line = what;
      line += " goals ";
      line += std::to_string(g[0]);
      line += ',';
      line += std::to_string(g[1]);
      line += ',';
      line += std::to_string(g[2]);
      line += higherIsBetter ? " are not ordered gold >= silver >= pass within 0..100"
                             : " are not ordered 0 <= gold <= silver <= pass";
      problems.push_back(std::move(line));
    }
  };
  check("time", info.timegoal, false);
  check("entities", info.entsgoal, false);
  check("efficiency", info.effgoal, true);
  return problems;
}

}  // namespace fizz
