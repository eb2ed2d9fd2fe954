/*
 * Plays a level headlessly with candidate solutions and searches at random for placements of the
 * level's stock that complete it. One run builds a fresh Game on a FakeHost, loads the level text,
 * enters a mode, places the solution rows and steps frames on a millisecond clock. searchLevel
 * first learns the level once: its view, stock, ports, no-build zones and where dots pass with
 * nothing placed. It then plays tries in rounds of 32 across threads. Each try is drawn from the
 * seed and its index, fresh or mutated from a pool of the best completed and nearest uncompleted
 * tries, written as solution text and run through runSolution.
 */
#include "shell/level_search.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

#include "audio/audio_state.h"
#include "audio/sound_bank.h"
#include "base/numeric.h"
#include "base/text.h"
#include "campaign/scoring.h"
#include "editor/solution.h"
#include "game.h"
#include "level/map_file.h"
#include "machines/wire_logic.h"
#include "shell/fake_host.h"
#include "shell/frame_loop.h"
#include "shell/level_commands.h"
#include "shell/modes.h"
#include "sim/area_effects.h"
#include "sim/kind_classes.h"

namespace fizz {

// ---- one headless run ----

void enterRunMode(Game& game, Mode mode) {
  // Game is entered by way of GameEdit: the mode is set to GameEdit first, and modeGame runs from
  // there. Modes with no command of their own are set directly and prepared with prepareMode.
  switch (mode) {
    case Mode::Game:
      game.loop.mode = Mode::GameEdit;
      modeGame(game);
      break;
    case Mode::GameEdit: modeGameEdit(game); break;
    case Mode::MapEdit: modeMapEdit(game); break;
    default:
      game.loop.mode = mode;
      prepareMode(game, false);
      break;
  }
}

// Sets up one run in order: seeds the generators, sizes the view to the fake host, loads the level
// from Menu mode, opens sounds if asked, enters the mode, then places the solution. Returns the
// load's or placeSolution's error, or an empty string when the game is ready for runHeadlessFrame.
std::string prepareRun(Game& game, FakeHost& host, const HeadlessRun& run) {
  seedGenerators(game, run.seed);
  game.view.drawwidth = host.width;
  game.view.drawheight = host.height;
  game.view.screenheight = host.height;
  game.loop.mode = Mode::Menu;
  const LoadReport report = loadLevelText(game, run.levelText, run.levelPath);
  if (!report.ok) return report.error;
  if (run.sounds) openSoundBank(game, host.sounds);
  enterRunMode(game, run.mode);
  if (!run.solutionText.empty()) {
    // The player's rows go in after the mode is entered, so they take from the stock the
    // mode filled, as placing them by hand would.
    if (std::string why = placeSolution(game, run.solutionText); !why.empty()) return why;
  }
  // This is set last, after every step that can fail; an early error return leaves keepRecords
  // untouched.
  game.campaign.keepRecords = false;
  return {};
}

// The clock is a double so that fractional frame times add up. host.now takes the truncated total
// each frame rather than a truncated step, and the sound bank advances by the same step in
// seconds.
void runHeadlessFrame(Game& game, FakeHost& host, double& clock, bool draw) {
  runFrame(game, host, draw);
  const double step = frameMilliseconds(game.loop);
  clock += step;
  host.now = static_cast<uint32_t>(clock);
  host.sounds.advance(step / 1000.0);
}

// The scores come from runScores and the lost dots from the loop. The medals are those of gradeRun
// only when completed is true.
std::string runSummaryJson(const Game& game, bool completed, long frames) {
  const RunScores s = runScores(game);
  // The level's grading of this run, as the tally grades it; none for an unfinished run.
  Medals medals{kNoResult, kNoResult, kNoResult};
  if (completed) medals = gradeRun(s, game.level.info);
  std::string out = "{\"completed\":";
  out += completed ? "true" : "false";
  out += ",\"frames\":" + std::to_string(frames);
  out += ",\"seconds\":" + std::to_string(s.seconds);
  out += ",\"entities\":" + std::to_string(s.entities);
  out += ",\"efficiency\":" + std::to_string(s.efficiency);
  out += ",\"lostdots\":" + std::to_string(game.loop.lostdots);
  out += ",\"medals\":[" + std::to_string(medals[0]);
  out += ',';
  out += std::to_string(medals[1]);
  out += ',';
  out += std::to_string(medals[2]);
  out += "],\"mode\":\"";
  out += modeName(game.loop.mode);
  out += "\"}";
  return out;
}

namespace {

// Holds the same figures as runSummaryJson, as fields. The medals are set only for a completed run
// and otherwise keep RunOutcome's defaults.
RunOutcome outcomeOf(const Game& game, bool completed, long frames) {
  RunOutcome r;
  const RunScores s = runScores(game);
  r.completed = completed;
  r.frames = frames;
  r.seconds = s.seconds;
  r.objects = s.entities;
  r.efficiency = s.efficiency;
  r.lostdots = game.loop.lostdots;
  if (completed) {
    const Medals m = gradeRun(s, game.level.info);
    r.medals = {m[0], m[1], m[2]};
  }
  r.summary = runSummaryJson(game, completed, frames);
  return r;
}

}  // namespace

// Plays one solution for at most frames frames and stops on the first frame the level reports
// complete. It also scores progress for the search. Each of the level's own buttons, in-areas and
// non-goal logic boxes is watched. A switch that was ever on counts 1000; a logic box that never
// was counts 0. A button or in-area that never was counts max(0, 500 - nearest dot distance) plus
// 400 times its heaviest load: nearest 120 and load 0.5 give 380 + 200 = 580. On a setup error,
// error is set and a default outcome is returned.
RunOutcome runSolution(std::string_view levelText, std::string_view solutionText, const std::filesystem::path& levelPath,
                       uint64_t seed, long frames, std::string& error) {
  auto game = std::make_unique<Game>();
  FakeHost host;
  HeadlessRun run;
  run.levelText = levelText;
  run.levelPath = levelPath;
  run.solutionText = solutionText;
  run.seed = seed;
  error = prepareRun(*game, host, run);
  if (!error.empty()) return {};
  // The level's own switches, watched for the progress score.
  struct Watch {
    int row;
    bool logic;
    bool on = false;
    // nearest starts far enough away that a switch no dot was measured near scores 0 for distance.
    double nearest = 1e9;
    double load = 0;  // a button's heaviest load, as a share of its threshold
  };
  std::vector<Watch> watch;
  const Level& level = game->level;
  // Only rows up to kPlatformScanLast are scanned. Player-placed rows belong to the solution and
  // are not watched.
  for (int r = 0; r <= std::min<int>(level.highestplatform, kPlatformScanLast); ++r) {
    const Platform& p = level.platforms[r];
    if (!p.inuse || p.playerplaced) continue;
    if (p.kind == Kind::Button || p.kind == Kind::InArea) watch.push_back({r, false});
    else if (p.kind == Kind::LogicBox && !hasOption(p, Option::Goal)) watch.push_back({r, true});
  }
  long frame = 0;
  bool completed = false;
  double clock = host.now;
  while (frame < frames && !completed) {
    runHeadlessFrame(*game, host, clock, false);
    ++frame;
    completed = game->loop.levelcomplete != 0;
    for (Watch& w : watch) {
      const Platform& p = level.platforms[w.row];
      w.on = w.on || p.on;
      // A button's load is param over power, capped at 1, and only the heaviest value seen is
      // kept. A button with power 0 is not measured.
      if (p.kind == Kind::Button && p.power > 0) w.load = std::max(w.load, std::min(1.0, p.param / static_cast<double>(p.power)));
      // Distances are measured on even frames only, and never for logic boxes or for a switch that
      // has already come on.
      if (w.logic || w.on || frame % 2) continue;
      const int dots = std::clamp<int>(level.info.maxdots, 0, kDotRows);  // the rows in play
      for (int k = 0; k < dots; ++k) {
        const Dot& d = level.dots[static_cast<size_t>(k)];
        if (!d.alive || d.waiting) continue;
        // gx and gy are how far the dot lies outside the platform's box on each axis, and 0 within
        // its span; a dot inside the box is at distance 0. Example: box x 100..150 and dot x 170
        // give gx 20.
        const double gx = std::max({0.0, p.x - static_cast<double>(d.x), static_cast<double>(d.x) - (p.x + p.w)});
        const double gy = std::max({0.0, p.y - static_cast<double>(d.y), static_cast<double>(d.y) - (p.y + p.h)});
        w.nearest = std::min(w.nearest, std::hypot(gx, gy));
      }
    }
  }
  RunOutcome outcome = outcomeOf(*game, completed, frame);
  for (const Watch& w : watch)
    outcome.progress += w.on ? 1000.0 : w.logic ? 0.0 : std::max(0.0, 500.0 - w.nearest) + 400.0 * w.load;
  return outcome;
}

// ---- the search ----

int medalScore(const RunOutcome& r) {
  // Sums the three medals. Any value outside kGold..kPass, meaning no medal, counts as 4.
  // betterSolution ranks the lower sum first.
  int sum = 0;
  for (int m : r.medals) sum += m >= kGold && m <= kPass ? m : 4;
  return sum;
}

// Ranking: completed first, then the lower medal sum, fewer objects, fewer seconds, fewer lost
// dots, and finally the earlier try index. Because each try has its own index, sorting gives one
// order whatever order the tries arrived in.
bool betterSolution(const FoundSolution& a, const FoundSolution& b) {
  if (a.run.completed != b.run.completed) return a.run.completed;
  const int ga = medalScore(a.run), gb = medalScore(b.run);
  if (ga != gb) return ga < gb;
  if (a.run.objects != b.run.objects) return a.run.objects < b.run.objects;
  if (a.run.seconds != b.run.seconds) return a.run.seconds < b.run.seconds;
  if (a.run.lostdots != b.run.lostdots) return a.run.lostdots < b.run.lostdots;
  return a.index < b.index;
}

namespace {

// ---- drawing numbers: the tries depend on the seed and the try's index alone ----

uint64_t mixBits(uint64_t x) {
  // The same input always gives the same output, which makes every try reproducible from its seed
  // and index.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

class Draw {
 public:
  explicit Draw(uint64_t seed) : state_(mixBits(seed)) {}
  uint64_t next() { return state_ = mixBits(state_); }
  // unit() keeps the high bits of next() and scales them to a value from 0 up to, but not
  // including, 1.
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  // A whole number in lo..hi.
  int range(int lo, int hi) { return hi <= lo ? lo : lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool chance(double p) { return unit() < p; }
  // A multiple of 10 in lo..hi.
  int grid(int lo, int hi) { return 10 * range(static_cast<int>(std::ceil(lo / 10.0)), static_cast<int>(std::floor(hi / 10.0))); }

 private:
  uint64_t state_;
};

// Rounds down to a multiple of 10: 37 gives 30, and -3 gives -10, because floor goes toward minus
// infinity.
int snap10(double v) { return 10 * static_cast<int>(std::floor(v / 10.0)); }

// ---- what the level offers ----

struct StockItem {
  // entry is the palette index, or -1 until learnLevel fills it in.
  int entry = -1;
  std::string text;     // the palette entry
  Kind kind = Kind::Solid;
  std::string options;  // a logic box's type token
  bool wire = false;
  // How many of this item the palette offers. learnLevel keeps only entries with a count above 0.
  int count = 0;
};

struct Port {
  int link = kLinkNone;  // the link code a wire end ties with
  float x = 0, y = 0;
};

// A closed box: touching edges count as an overlap, and a point passed as l = r and t = b tests
// whether the box contains it, which is how wireClear uses it.
struct Box {
  double left, top, right, bottom;
  bool overlaps(double l, double t, double r, double b) const { return l <= right && left <= r && t <= bottom && top <= b; }
};

// Everything a try needs to know about the level. learnLevel fills it once; after that it is only
// read, including by every worker thread.
struct LevelFacts {
  std::string_view text;
  std::filesystem::path path;
  uint64_t seed = 1;
  // The limit stays at 3000 when the level sets no pass time.
  long frameLimit = 3000;
  double left = 0, top = 0, right = 1024, bottom = 768;  // the view, in level units
  std::vector<StockItem> stock;
  int totalStock = 0;
  std::vector<Port> outputs, inputs, wireEnds;
  std::vector<Port> targets;  // the level's buttons and in-areas
  std::vector<Box> noBuild, keepOut;  // keepOut: a spout's box that blocks keep clear of
  std::vector<std::pair<int, int>> heat;  // cells (level units) where dots pass, with nothing placed
  std::vector<double> heatTotal;           // running sum of the cells' weights
  // The first row and wire numbers a try's pieces and wires get in the solution text, past every
  // row and wire the level itself uses.
  int rowBase = 100, wireBase = 50;
};

// ---- a try ----

struct Piece {
  // carry and members index this same try's pieces vector, so taking a piece out must renumber
  // them (removePiece).
  int item = 0;  // index into LevelFacts::stock
  Kind kind = Kind::Solid;
  std::string options;
  int x = 0, y = 0, w = 10, h = 10, dx = 0, dy = 0;
  int power = 100, param = 30;
  bool inactive = false;
  int carry = -1;             // a piston's or arm's load: a piece index
  std::vector<int> members;   // a nail's pieces
};

// A wire end: tied to the level (link), to a piece's port, to another wire's end, or free.
struct End {
  int link = kLinkNone;  // the level's port or wire end
  int piece = -1;
  bool second = false;   // the piece's second port
  // wire indexes the try's own wires, and wireEnd picks end 0 or 1 of that wire.
  int wire = -1, wireEnd = 0;
  float x = 0, y = 0;
};

struct WirePiece {
  std::array<End, 2> ends;
};

struct Candidate {
  // Pieces and wires exactly as solutionText writes them; row numbers are given only when the text
  // is written.
  std::vector<Piece> pieces;
  std::vector<WirePiece> wires;
};

// Box blocks are placed as a wall or a slab, resized on both axes by mutate, and are the only
// kinds a nail takes as members.
bool isBoxBlockKind(Kind k) {
  return k == Kind::Solid || k == Kind::Ice || k == Kind::Trampoline || k == Kind::Conveyor || k == Kind::Button;
}
bool isBoxFieldKind(Kind k) {
  return k == Kind::Push || k == Kind::Boost || k == Kind::Sludge || k == Kind::Water || k == Kind::InArea;
}
bool isAimedPointKind(Kind k) { return k == Kind::Attract || k == Kind::Repel || k == Kind::Fan || k == Kind::Spout; }
bool isCarrier(Kind k) { return k == Kind::Hydraulic || k == Kind::CircleHydraulic; }
// What a piston or arm may carry: every box kind, every aimed kind and a nail, but never another
// carrier or a logic box.
bool isCarriable(Kind k) { return isBoxBlockKind(k) || isBoxFieldKind(k) || isAimedPointKind(k) || k == Kind::Nail; }
// Items a try never places: they cannot help a level be solved (or, a goal box, would
// be no solution at all).
bool placeable(const StockItem& s) {
  // A logic box is left out only when its options are exactly the goal token.
  return s.kind != Kind::Label && s.kind != Kind::NoBuild && s.kind != Kind::Unknown &&
         !(s.kind == Kind::LogicBox && s.options == optionToken(Option::Goal));
}

PortKind pieceRegularPort(const Piece& p) {
  // The push-button test is a prefix match, so options that begin with the push-button token and
  // go on to further flags still count.
  return regularPortKind(p.kind, p.options.rfind(optionToken(Option::PushButton), 0) == 0);
}

// A spot where dots pass (or, without any, anywhere in the view), in level units.
std::pair<double, double> spot(Draw& d, const LevelFacts& f, double anywhere) {
  // Now and then beside one of the level's switches, where the dots must end up.
  if (!f.targets.empty() && d.chance(0.2)) {
    // The spot is within 150 units of the target's centre on each axis, in whole units.
    const Port& t = f.targets[static_cast<size_t>(d.range(0, static_cast<int>(f.targets.size()) - 1))];
    return {t.x + d.range(-150, 150), t.y + d.range(-150, 150)};
  }
  // anywhere is the chance of a spot spread evenly over the view even when dots were seen; with no
  // heat at all, every spot is chosen that way.
  if (f.heat.empty() || d.chance(anywhere))
    return {f.left + d.unit() * (f.right - f.left), f.top + d.unit() * (f.bottom - f.top)};
  // Weighted pick: lower_bound on the running totals finds the cell whose share covers pick.
  // Weights 1, 2 and 3 give totals 1, 3 and 6, and pick 2.5 lands on the second cell.
  const double pick = d.unit() * f.heatTotal.back();
  const size_t i = static_cast<size_t>(std::lower_bound(f.heatTotal.begin(), f.heatTotal.end(), pick) - f.heatTotal.begin());
  const auto& cell = f.heat[std::min(i, f.heat.size() - 1)];
  return {cell.first + d.unit() * 10, cell.second + d.unit() * 10};
}

void keepInView(Piece& p, const LevelFacts& f) {
  // maxX is the last grid x that keeps the piece's right edge in view: view 0..1024 and w 200 give
  // 820. If the piece is wider than the view, maxX falls below minX and the piece is pinned at
  // minX.
  const int maxX = snap10(f.right - p.w), maxY = snap10(f.bottom - p.h);
  const int minX = static_cast<int>(std::ceil(f.left / 10.0)) * 10, minY = static_cast<int>(std::ceil(f.top / 10.0)) * 10;
  p.x = std::clamp(p.x, minX, std::max(minX, maxX));
  p.y = std::clamp(p.y, minY, std::max(minY, maxY));
}

bool clearOfZones(const Piece& p, const LevelFacts& f) {
  const double l = p.x, t = p.y, r = p.x + p.w, b = p.y + p.h;
  for (const Box& z : f.noBuild)
    if (z.overlaps(l, t, r, b)) return false;
  // keepOut stops only solid kinds, so fields and points may still sit over a spout.
  if (isSolidKind(p.kind))
    for (const Box& z : f.keepOut)
      if (z.overlaps(l, t, r, b)) return false;
  return true;
}

// Where a piece stands and how big it is: near the dots' paths most of the time.
void placePiece(Draw& d, Piece& p, const LevelFacts& f) {
  // Up to 12 draws are made for a spot clear of the zones; if none is clear, the last draw stands.
  for (int attempt = 0; attempt < 12; ++attempt) {
    if (isBoxBlockKind(p.kind)) {
      // A wall is 10 or 20 wide and 20..200 tall; otherwise the block is a slab, 10 high more
      // often than not.
      if (d.chance(0.2)) {  // a wall
        p.w = d.chance(0.5) ? 10 : 20;
        p.h = d.grid(20, 200);
      } else {
        p.w = d.chance(0.7) ? d.grid(20, 200) : d.grid(10, 400);
        p.h = d.chance(0.6) ? 10 : d.grid(10, 60);
      }
      const auto [cx, cy] = spot(d, f, 0.3);
      p.x = snap10(cx - d.unit() * p.w);
      // A block's y runs from the spot's y to 30 units past it, on the 10-unit grid.
      p.y = snap10(cy + d.range(0, 3) * 10);
    } else if (isBoxFieldKind(p.kind)) {
      p.w = d.grid(10, 300);
      p.h = d.grid(10, 300);
      const auto [cx, cy] = spot(d, f, 0.3);
      p.x = snap10(cx - d.unit() * p.w);
      p.y = snap10(cy - d.unit() * p.h);
    } else if (p.kind == Kind::LogicBox) {
      // A logic box has a fixed size. Its spot uses anywhere 1.0, so it never comes from a heat
      // cell: it is either beside a target or anywhere in the view.
      p.w = p.options == optionToken(Option::PushButton) ? 30 : 61;
      p.h = p.options == optionToken(Option::PushButton) ? 30 : 11;
      const auto [cx, cy] = spot(d, f, 1.0);
      p.x = snap10(cx);
      p.y = snap10(cy);
    } else {  // the fixed-size kinds: points, pistons, arms, nails
      p.w = p.h = 10;
      const auto [cx, cy] = spot(d, f, 0.3);
      // Pistons and arms stand up to 150 units from the spot; the other fixed-size kinds stand up
      // to 80.
      const int reach = isCarrier(p.kind) ? 150 : 80;
      p.x = snap10(cx + d.range(-reach, reach));
      p.y = snap10(cy + d.range(-reach, reach));
    }
    keepInView(p, f);
    if (clearOfZones(p, f)) return;
  }
}

// Keeps only the logic type the options start with, testing the types in the listed order. Options
// that start with none of them give an empty string, so setPiece drops them before drawing new
// ones.
std::string typeToken(const std::string& options) {
  for (Option o : {Option::And, Option::Or, Option::Xor, Option::Counter, Option::Timer, Option::Buffer,
                   Option::PushButton, Option::Goal})
    if (options.rfind(optionToken(o), 0) == 0) return std::string(optionToken(o));
  return {};
}

// A piece's vector: with chance `straight` straight up, down or sideways, shortest to
// longest long, else any vector within longest on each axis.
void aim(Draw& d, Piece& p, double straight, int shortest, int longest) {
  // For a straight vector, dir 0 points along +x by len, 1 along -x, 2 along +y and 3 along -y.
  // len comes from grid, so it is a multiple of 10.
  if (d.chance(straight)) {
    const int len = d.grid(shortest, longest);
    const int dir = d.range(0, 3);
    p.dx = dir == 0 ? len : dir == 1 ? -len : 0;
    p.dy = dir == 2 ? len : dir == 3 ? -len : 0;
  } else {
    p.dx = d.grid(-longest, longest);
    p.dy = d.grid(-longest, longest);
  }
}

// The settings a player gives a piece: the ranges of its settings rows.
void setPiece(Draw& d, Piece& p) {
  // strength is 100 half the time, and otherwise any whole number from 0 to 300.
  const auto strength = [&d]() { return d.chance(0.5) ? 100 : d.range(0, 300); };
  // Every setting is reset first, so a redraw made by mutate starts from the same defaults as a
  // new piece.
  p.inactive = false;
  p.options = typeToken(p.options);  // a logic box keeps its type
  p.power = 100;
  p.param = 30;
  p.dx = p.dy = 0;
  switch (p.kind) {
    case Kind::Trampoline: p.power = strength(); break;
    case Kind::Conveyor:
      p.power = strength();
      if (d.chance(0.5)) p.options = optionToken(Option::Clockwise);
      break;
    case Kind::Button:
    case Kind::InArea:
      p.power = d.chance(0.6) ? 10 : d.range(1, 40);
      if (d.chance(0.3)) p.options += optionToken(Option::StayOn);
      if (p.kind == Kind::InArea && d.chance(0.3)) p.options += optionToken(Option::Pulse);
      break;
    case Kind::Push:
      p.dx = d.grid(-200, 200);
      p.dy = d.grid(-200, 200);
      break;
    case Kind::Boost:
    case Kind::Sludge: p.power = strength(); break;
    case Kind::Attract:
    case Kind::Repel:
    case Kind::Fan:
    case Kind::Spout:
      p.power = strength();
      aim(d, p, 0.5, 40, 400);
      break;
    case Kind::Hydraulic:
      p.power = strength();
      // A circular piston's param is only ever 0 or 1.
      p.param = d.chance(0.4) ? 30 : d.range(0, 300);
      aim(d, p, 0.7, 20, 300);
      break;
    case Kind::CircleHydraulic:
      p.power = strength();
      p.param = d.range(0, 1);
      p.dx = d.grid(-200, 200);
      p.dy = d.grid(-200, 200);
      break;
    default: break;
  }
  // Logic boxes reach the switch's default branch and get their settings here from their type
  // token. And, Or and Xor keep power 100 and param 30.
  if (p.kind == Kind::LogicBox) {
    const std::string type = p.options;
    if (type == optionToken(Option::Timer)) {
        p.power = d.chance(0.3) ? 100 : d.range(1, 200);
        p.param = d.chance(0.3) ? 30 : d.range(1, 200);
        if (d.chance(0.3)) p.options += optionToken(Option::Require);
    } else if (type == optionToken(Option::Counter)) {
        p.power = d.range(1, 10);
        p.param = d.chance(0.5) ? 30 : d.range(1, 200);
        if (d.chance(0.5)) p.options += optionToken(Option::CountIn);
    } else if (type == optionToken(Option::Buffer)) {
      p.param = d.range(0, 300);
    } else if (type == optionToken(Option::PushButton)) {
      if (d.chance(0.5)) p.options += optionToken(Option::Toggle);
    }
  }
  // A switchable piece may start switched off, to be switched on by a wire.
  if (pieceRegularPort(p) == PortKind::Input && p.kind != Kind::LogicBox && d.chance(0.15)) p.inactive = true;
}

// Settings are drawn before the place, because placePiece chooses a logic box's size from its
// options.
Piece newPiece(Draw& d, int item, const LevelFacts& f) {
  Piece p;
  p.item = item;
  p.kind = f.stock[static_cast<size_t>(item)].kind;
  p.options = f.stock[static_cast<size_t>(item)].options;
  setPiece(d, p);
  placePiece(d, p, f);
  return p;
}

// What the palette has left after this try: each piece uses one of its item, and the wire item
// loses one per wire. mutate's add step treats only counts above zero as open.
std::vector<int> stockLeft(const Candidate& c, const LevelFacts& f) {
  std::vector<int> left;
  for (const StockItem& s : f.stock) left.push_back(s.count);
  for (const Piece& p : c.pieces) left[static_cast<size_t>(p.item)] -= 1;
  for (size_t i = 0; i < f.stock.size(); ++i)
    if (f.stock[i].wire) left[i] -= static_cast<int>(c.wires.size());
  return left;
}

// Returns the first wire entry, or -1 when the palette has none.
int wireItem(const LevelFacts& f) {
  for (size_t i = 0; i < f.stock.size(); ++i)
    if (f.stock[i].wire) return static_cast<int>(i);
  return -1;
}

// Gives each piston and arm a load, and each nail its members, from the try's own pieces.
void bindPieces(Draw& d, Candidate& c) {
  // taken marks pieces already carried or nailed, so a new binding never takes a piece that is
  // already held. Existing bindings are kept; only free nails and free carriers get new ones.
  std::vector<bool> taken(c.pieces.size(), false);
  for (const Piece& p : c.pieces) {
    if (p.carry >= 0) taken[static_cast<size_t>(p.carry)] = true;
    for (int m : p.members) taken[static_cast<size_t>(m)] = true;
  }
  for (size_t i = 0; i < c.pieces.size(); ++i) {
    Piece& p = c.pieces[i];
    if (p.kind != Kind::Nail || !p.members.empty()) continue;
    // A free nail takes up to two free box blocks, scanning in piece order and taking each with
    // chance 0.7.
    for (size_t j = 0; j < c.pieces.size() && p.members.size() < 2; ++j)
      if (j != i && !taken[j] && isBoxBlockKind(c.pieces[j].kind) && d.chance(0.7)) {
        p.members.push_back(static_cast<int>(j));
        taken[j] = true;
      }
  }
  for (size_t i = 0; i < c.pieces.size(); ++i) {
    Piece& p = c.pieces[i];
    // A carrier without a load takes one with chance 0.85, from the free carriable pieces.
    if (!isCarrier(p.kind) || p.carry >= 0 || !d.chance(0.85)) continue;
    std::vector<int> loads;
    for (size_t j = 0; j < c.pieces.size(); ++j)
      if (j != i && !taken[j] && isCarriable(c.pieces[j].kind)) loads.push_back(static_cast<int>(j));
    if (loads.empty()) continue;
    // A nail first: it carries its members along.
    int pick = loads[static_cast<size_t>(d.range(0, static_cast<int>(loads.size()) - 1))];
    // Each nail among the loads replaces the pick with chance 0.7, so a later nail can override an
    // earlier one.
    for (int j : loads)
      if (c.pieces[static_cast<size_t>(j)].kind == Kind::Nail && d.chance(0.7)) pick = j;
    p.carry = pick;
    taken[static_cast<size_t>(pick)] = true;
  }
}

// The ports a wire may start from (outputs) or end at (inputs), the level's and the try's.
void piecePorts(const Candidate& c, std::vector<End>& outs, std::vector<End>& ins) {
  // Each port sits at the piece's centre. A logic box with an input also offers its second port,
  // an output, 5 units inside its right edge. A piston's second port is an input at the end of its
  // vector.
  for (size_t i = 0; i < c.pieces.size(); ++i) {
    const Piece& p = c.pieces[i];
    End e;
    e.piece = static_cast<int>(i);
    e.x = static_cast<float>(p.x + p.w / 2.0);
    e.y = static_cast<float>(p.y + p.h / 2.0);
    const PortKind k = pieceRegularPort(p);
    if (k == PortKind::Output) outs.push_back(e);
    if (k == PortKind::Input) ins.push_back(e);
    if (p.kind == Kind::LogicBox && k == PortKind::Input) {
      e.second = true;
      e.x = static_cast<float>(p.x + p.w - 5);
      outs.push_back(e);
    }
    if (p.kind == Kind::Hydraulic) {
      e.second = true;
      e.x = static_cast<float>(p.x + 5 + p.dx);
      e.y = static_cast<float>(p.y + 5 + p.dy);
      ins.push_back(e);
    }
  }
}

End levelEnd(const Port& port) {
  End e;
  e.link = port.link;
  e.x = port.x;
  e.y = port.y;
  return e;
}

// Whether a straight wire from (x0, y0) to (x1, y1) stays off the no-build zones.
bool wireClear(const LevelFacts& f, double x0, double y0, double x1, double y1) {
  // Samples 65 evenly spaced points, both ends included, and fails on the first one that falls
  // inside a no-build box.
  for (int k = 0; k <= 64; ++k) {
    const double t = k / 64.0, x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
    for (const Box& z : f.noBuild)
      if (z.overlaps(x, y, x, y)) return false;
  }
  return true;
}

// Ties the try's wires: each route from an output (or a level wire's end) to an input (or
// a level wire's end), straight or, with wires to spare, through free corners chosen to
// keep the route off the no-build zones (each wire after the first starts tied to the end
// of the one before).
void tieWires(Draw& d, Candidate& c, const LevelFacts& f) {
  std::vector<End> outs, ins;
  for (const Port& p : f.outputs) outs.push_back(levelEnd(p));
  for (const Port& p : f.inputs) ins.push_back(levelEnd(p));
  piecePorts(c, outs, ins);
  for (const Port& p : f.wireEnds) {
    outs.push_back(levelEnd(p));
    ins.push_back(levelEnd(p));
  }
  // An end in a no-build zone can never be tied in play-edit.
  const auto inZone = [&f](const End& e) { return !wireClear(f, e.x, e.y, e.x, e.y); };
  outs.erase(std::remove_if(outs.begin(), outs.end(), inZone), outs.end());
  ins.erase(std::remove_if(ins.begin(), ins.end(), inZone), ins.end());
  std::vector<WirePiece> tied;
  // Only the number of wires in c matters. The routes are drawn anew, and c.wires is replaced by
  // what actually gets tied, which may be fewer.
  const int wires = static_cast<int>(c.wires.size());
  int used = 0;
  while (used < wires && !outs.empty() && !ins.empty()) {
    const End from = outs[static_cast<size_t>(d.range(0, static_cast<int>(outs.size()) - 1))];
    const End to = ins[static_cast<size_t>(d.range(0, static_cast<int>(ins.size()) - 1))];
    ++used;  // a route that cannot be made still uses up its draw
    // A level wire end drawn as both ends would tie a wire to itself; the draw is spent anyway.
    if (from.link != kLinkNone && from.link == to.link) continue;
    // The corners of the route: none when the straight wire is clear, else up to the wires left.
    std::vector<End> points{from};
    bool clear = wireClear(f, from.x, from.y, to.x, to.y);
    // Each corner costs one more wire, so routing round a zone needs wires left after this one.
    // most caps the corners at 3 and at the wires left.
    if (!clear && used < wires) {
      const int most = std::min(3, wires - used);
      for (int attempt = 0; attempt < 30; ++attempt) {
        const int corners = d.range(1, most);
        std::vector<End> route{from};
        bool open = true;
        for (int k = 0; k < corners && open; ++k) {
          End corner;
          corner.x = static_cast<float>(snap10(f.left + d.unit() * (f.right - f.left)));
          corner.y = static_cast<float>(snap10(f.top + d.unit() * (f.bottom - f.top)));
          open = wireClear(f, route.back().x, route.back().y, corner.x, corner.y);
          route.push_back(corner);
        }
        if (open && wireClear(f, route.back().x, route.back().y, to.x, to.y)) {
          points = route;
          clear = true;
          break;
        }
      }
    }
    if (!clear) continue;  // no way round found: the wire stays in the stock
    points.push_back(to);
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      WirePiece w;
      w.ends[0] = points[k];
      w.ends[1] = points[k + 1];
      if (k > 0) {  // tied to the end of the wire before, at the corner
        w.ends[0].link = kLinkNone;
        // tied.size() - 1 is the segment just pushed, the one that ends at this corner.
        w.ends[0].wire = static_cast<int>(tied.size()) - 1;
        w.ends[0].wireEnd = 1;
      }
      tied.push_back(w);
    }
    // used has already counted the first segment, and each corner adds one more. Example: two
    // corners make 4 points and 3 segments, so used rises by 1 and then by 2.
    used += static_cast<int>(points.size()) - 2;
  }
  c.wires = std::move(tied);
}

Candidate freshCandidate(Draw& d, const LevelFacts& f) {
  Candidate c;
  std::vector<int> bag;  // one entry per item of stock
  for (size_t i = 0; i < f.stock.size(); ++i)
    if (placeable(f.stock[i]) || f.stock[i].wire)
      for (int k = 0; k < f.stock[i].count; ++k) bag.push_back(static_cast<int>(i));
  if (bag.empty()) return c;
  // Few pieces more often than many: a level that falls to one block should show it.
  const int n = 1 + static_cast<int>(std::floor(std::pow(d.unit(), 1.6) * static_cast<double>(bag.size())));
  // Shuffles the bag: each place k swaps with one from k to the end, so the first n entries are a
  // random draw that never exceeds the stock.
  for (size_t k = 0; k < bag.size(); ++k) std::swap(bag[k], bag[k + static_cast<size_t>(d.range(0, static_cast<int>(bag.size() - k) - 1))]);
  int wires = 0;
  for (int k = 0; k < n && k < static_cast<int>(bag.size()); ++k) {
    const int item = bag[static_cast<size_t>(k)];
    // Wires are only counted here; tieWires routes them once the pieces and their bindings exist.
    if (f.stock[static_cast<size_t>(item)].wire) ++wires;
    else c.pieces.push_back(newPiece(d, item, f));
  }
  bindPieces(d, c);
  c.wires.resize(static_cast<size_t>(wires));
  tieWires(d, c, f);
  return c;
}

// Takes piece k out of a try: whatever named it lets go, wires tied to it go too.
void removePiece(Candidate& c, int k) {
  // After the erase, indexes above k drop by one, and any holder of piece k loses that load or
  // member.
  c.pieces.erase(c.pieces.begin() + k);
  for (Piece& p : c.pieces) {
    if (p.carry == k) p.carry = -1;
    else if (p.carry > k) p.carry -= 1;
    std::vector<int> kept;
    for (int m : p.members)
      if (m != k) kept.push_back(m > k ? m - 1 : m);
    p.members = kept;
  }
  std::vector<WirePiece> wires;
  // newIndex fills in as wires are kept. An end tied to a wire that went, or to one not yet kept,
  // is freed where it lies; tieWires only ever ties a wire to the one before it.
  std::vector<int> newIndex(c.wires.size(), -1);
  for (size_t i = 0; i < c.wires.size(); ++i) {
    WirePiece w = c.wires[i];
    bool gone = false;
    for (End& e : w.ends) {
      if (e.piece == k) gone = true;
      else if (e.piece > k) e.piece -= 1;
      if (e.wire >= 0) {
        if (newIndex[static_cast<size_t>(e.wire)] < 0) {
          e.wire = -1;  // the wire it met went: the end is free where it is
          e.link = kLinkNone;
        } else {
          e.wire = newIndex[static_cast<size_t>(e.wire)];
        }
      }
    }
    if (gone) continue;
    newIndex[i] = static_cast<int>(wires.size());
    wires.push_back(w);
  }
  c.wires = std::move(wires);
}

// Ends tied to wire k are freed in place, and ties to later wires shift down by one.
void removeWire(Candidate& c, int k) {
  c.wires.erase(c.wires.begin() + k);
  for (WirePiece& w : c.wires)
    for (End& e : w.ends) {
      if (e.wire == k) {
        e.wire = -1;
        e.link = kLinkNone;
      } else if (e.wire > k) {
        e.wire -= 1;
      }
    }
}

// A small change to a good try: a piece moved, resized, re-aimed or reset, one taken out
// or added, or the wires tied anew.
Candidate mutate(Draw& d, Candidate c, const LevelFacts& f, bool grow) {
  // One change 60% of the time, otherwise two. op picks each: below 0.15 take out a piece or wire,
  // below 0.25 add from the stock left, below 0.32 retie the wires, below 0.65 move, below 0.8
  // resize or re-aim, below 0.9 redraw the settings, else place afresh.
  const int changes = d.chance(0.6) ? 1 : 2;
  for (int n = 0; n < changes; ++n) {
    // An uncompleted try is grown more often than cut: its next piece may finish the job.
    double op = d.unit();
    // When growing, a removal draw is squeezed into the add range (op 0.075 becomes 0.2), and half
    // of the re-place draws become adds too.
    if (grow && op < 0.15) op = 0.15 + op * (0.1 / 0.15);
    if (grow && op >= 0.9 && d.chance(0.5)) op = 0.2;
    const int pieces = static_cast<int>(c.pieces.size());
    // An empty try has nothing to change, so a fresh one is drawn instead.
    if (pieces == 0 && c.wires.empty()) return freshCandidate(d, f);
    // Removal needs more than one thing in the try, so a try is never emptied. With only one thing
    // left, op falls through to the add step.
    if (op < 0.15 && pieces + static_cast<int>(c.wires.size()) > 1) {
      if (pieces > 0 && (c.wires.empty() || d.chance(0.7))) removePiece(c, d.range(0, pieces - 1));
      else removeWire(c, d.range(0, static_cast<int>(c.wires.size()) - 1));
      continue;
    }
    if (op < 0.25) {
      const std::vector<int> left = stockLeft(c, f);
      std::vector<int> open;
      for (size_t i = 0; i < left.size(); ++i)
        if (left[i] > 0 && (placeable(f.stock[i]) || f.stock[i].wire)) open.push_back(static_cast<int>(i));
      if (!open.empty()) {
        const int item = open[static_cast<size_t>(d.range(0, static_cast<int>(open.size()) - 1))];
        // The single wire is tied on a copy holding this try's pieces. With one wire, tieWires
        // never adds corners, so at most one straight wire joins the old ones, and none if its
        // route is blocked.
        if (f.stock[static_cast<size_t>(item)].wire) {
          c.wires.emplace_back();
          std::vector<WirePiece> kept(c.wires.begin(), c.wires.end() - 1);
          Candidate t;
          t.pieces = c.pieces;
          t.wires.resize(1);
          tieWires(d, t, f);
          if (!t.wires.empty()) kept.push_back(t.wires.front());
          c.wires = kept;
        } else {
          c.pieces.push_back(newPiece(d, item, f));
          // Bindings are redone so the new piece can be carried or nailed, or can carry something
          // itself.
          bindPieces(d, c);
        }
      }
      continue;
    }
    if (op < 0.32 && !c.wires.empty()) {
      tieWires(d, c, f);
      continue;
    }
    if (pieces == 0) continue;
    Piece& p = c.pieces[static_cast<size_t>(d.range(0, pieces - 1))];
    if (op < 0.65) {
      const int step = d.chance(0.6) ? 1 : 5;
      // A small move is up to 10 units each way on each axis; a large one is up to 50.
      p.x += 10 * d.range(-step, step);
      p.y += 10 * d.range(-step, step);
    } else if (op < 0.8) {
      if (isBoxBlockKind(p.kind) || isBoxFieldKind(p.kind)) {
        p.w = std::max(10, p.w + 10 * d.range(-4, 4));
        p.h = std::max(10, p.h + 10 * d.range(-2, 2));
      } else {
        p.dx += 10 * d.range(-6, 6);
        p.dy += 10 * d.range(-6, 6);
      }
    } else if (op < 0.9) {
      // Redrawing keeps the place, size and bindings, so only power, param, vector, options and
      // inactive change.
      const int carry = p.carry;
      const std::vector<int> members = p.members;
      const int x = p.x, y = p.y, w = p.w, h = p.h;
      setPiece(d, p);
      p.x = x, p.y = y, p.w = w, p.h = h;
      p.carry = carry;
      p.members = members;
    } else {
      placePiece(d, p, f);
    }
    // Every move, resize, redraw or re-place ends here, so the piece is pulled back into the view.
    keepInView(p, f);
  }
  return c;
}

// ---- a try as a solution file ----

std::string flagText(bool b) { return b ? "True" : "False"; }

// Writes a try as solution text: an info block, one #plat row per piece numbered from rowBase, and
// one #wire row per wire numbered from wireBase. Each line is prefixed by "$&!" and the text ends
// with CRLF. A carry becomes its load's row, members are written as rows each wrapped in commas,
// and the last field marks held pieces. A wire end's link is, in rising priority, the level link,
// the piece's row (plus kLinkSecondPort for a second port), then the tied wire's number plus its
// end code.
std::string solutionText(const Candidate& c, const LevelFacts& f) {
  std::vector<std::string> lines = {"#info", "name#Found by the shortcut finder", "author#Fizzmarsh", "legacy#1", "#plat"};
  std::vector<bool> held(c.pieces.size(), false);
  for (const Piece& p : c.pieces) {
    if (p.carry >= 0) held[static_cast<size_t>(p.carry)] = true;
    for (int m : p.members) held[static_cast<size_t>(m)] = true;
  }
  const auto row = [&f](int piece) { return f.rowBase + piece; };
  for (size_t i = 0; i < c.pieces.size(); ++i) {
    const Piece& p = c.pieces[i];
    std::string members;
    for (int m : p.members) members += "," + std::to_string(row(m)) + ",";
    const std::string x = std::to_string(p.x), y = std::to_string(p.y);
    std::string line;
    for (const std::string& field :
         {std::to_string(row(static_cast<int>(i))), std::to_string(p.carry >= 0 ? row(p.carry) : -1), x, y,
          std::to_string(p.h), std::to_string(p.power), x, y, std::to_string(p.dx), std::to_string(p.dy), std::string("0"),
          std::string(kindName(p.kind)), std::to_string(p.w), x, y, std::to_string(p.param), std::string("0"),
          flagText(false), p.options, flagText(p.inactive), members, std::string("0"), flagText(held[i])}) {
      line += field;
      line += ':';
    }
    lines.push_back(line);
  }
  lines.push_back("#wire");
  for (size_t i = 0; i < c.wires.size(); ++i) {
    const int w = f.wireBase + static_cast<int>(i);
    std::string line = std::to_string(w) + ":0:1:";
    for (int e = 0; e < 2; ++e) {
      const End& end = c.wires[i].ends[static_cast<size_t>(e)];
      int link = end.link;
      if (end.piece >= 0) link = (end.second ? kLinkSecondPort : 0) + row(end.piece);
      if (end.wire >= 0) link = (end.wireEnd ? kLinkWireEnd1 : kLinkWireEnd0) + f.wireBase + end.wire;
      line += "##WIRE##" + std::to_string(w) + "," + std::to_string(e) + "," + formatFloat(end.x) + "," +
              formatFloat(end.y) + "," + std::to_string(link) + ",";
    }
    lines.push_back(line);
  }
  std::string text;
  for (const std::string& l : lines) text += "$&!" + l;
  return text + "\r\n";
}

// The palette texts of the items the try uses, each listed once, in stock order; wires count
// through the first wire item.
std::vector<std::string> itemsOf(const Candidate& c, const LevelFacts& f) {
  std::vector<bool> used(f.stock.size(), false);
  for (const Piece& p : c.pieces) used[static_cast<size_t>(p.item)] = true;
  if (!c.wires.empty() && wireItem(f) >= 0) used[static_cast<size_t>(wireItem(f))] = true;
  std::vector<std::string> items;
  for (size_t i = 0; i < used.size(); ++i)
    if (used[i]) items.push_back(f.stock[i].text);
  return items;
}

// ---- learning the level ----

std::string learnLevel(LevelFacts& f) {
  // Loads the level as a headless run without a solution, then reads the view, the frame limit,
  // the stock, the ports, the zones and the dots' paths from it. Returns prepareRun's error, or an
  // empty string.
  auto game = std::make_unique<Game>();
  FakeHost host;
  HeadlessRun run;
  run.levelText = f.text;
  run.levelPath = f.path;
  run.seed = f.seed;
  if (std::string why = prepareRun(*game, host, run); !why.empty()) return why;
  const Level& level = game->level;
  const LevelInfo& info = level.info;
  // The view in level units starts at minus the level's view offset and spans the drawing size
  // taken from the fake host.
  f.left = -game->level.info.viewx;
  f.top = -game->level.info.viewy;
  f.right = f.left + game->view.drawwidth;
  f.bottom = f.top + game->view.drawheight;
  // Example: a pass time of 20 gives floor(21 / 0.032) + 2 = 656 + 2 = 658 frames. A pass time
  // below zero, meaning none, gives 3000.
  const int pass = info.timegoal[2];
  // The run is graded on Int(playtime x 0.032) seconds: past the pass time no try counts.
  f.frameLimit = pass < 0 ? 3000 : static_cast<long>(std::floor((pass + 1) / 0.032)) + 2;

  for (int e = 0; e < kPaletteEntries; ++e) {
    const int count = info.amtleft[static_cast<size_t>(e)];
    const std::string& text = info.paletteText[static_cast<size_t>(e)];
    // Entries with nothing left or with no text offer nothing to place.
    if (count <= 0 || text.empty()) continue;
    StockItem s;
    s.entry = e;
    s.text = text;
    s.count = count;
    const auto colon = text.find(':');
    // A text with a colon names its kind between the first and second colons, lowercased, and
    // keeps anything after the second colon as options. A bare "wire", in any case, is the wire
    // item; any other bare text is a kind name.
    if (colon != std::string::npos) {
      const auto second = text.find(':', colon + 1);
      s.kind = kindFromName(toLower(text.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1)));
      s.options = second == std::string::npos ? std::string() : text.substr(second + 1);
    } else if (toLower(text) == "wire") {
      s.wire = true;
    } else {
      s.kind = kindFromName(toLower(text));
    }
    f.totalStock += count;
    f.stock.push_back(s);
  }

  const int last = std::min<int>(level.highestplatform, kPlatformScanLast);
  for (int r = 0; r <= last; ++r) {
    const Platform& p = level.platforms[r];
    if (!p.inuse) continue;
    // rowBase ends past every used row, including goal rows and rows that touch a zone.
    f.rowBase = std::max(f.rowBase, r + 1);
    const float cx = static_cast<float>(p.x + p.w / 2.0), cy = static_cast<float>(p.y + p.h / 2.0);
    if (p.kind == Kind::NoBuild) f.noBuild.push_back({p.x, p.y, p.x + static_cast<double>(p.w), p.y + static_cast<double>(p.h)});
    // The spout's keep-out box reaches 25 units before its x, 15 before its y, 15 past its right
    // edge and 10 past its bottom.
    if (p.kind == Kind::Spout)
      f.keepOut.push_back({p.x - 25.0, p.y - 15.0, p.x + static_cast<double>(p.w) + 15, p.y + static_cast<double>(p.h) + 10});
    if (p.kind == Kind::LogicBox && hasOption(p, Option::Goal)) continue;  // play-edit ties nothing to it
    if (noBuildOverlap(*game, r) != -1) continue;  // nor to what touches a no-build zone
    if (p.kind == Kind::Button || p.kind == Kind::InArea) f.targets.push_back({r, cx, cy});
    const PortKind k = portKind(*game, r);
    if (k == PortKind::Output) f.outputs.push_back({r, cx, cy});
    if (k == PortKind::Input) f.inputs.push_back({r, cx, cy});
    if (p.kind == Kind::LogicBox && k == PortKind::Input)
      f.outputs.push_back({kLinkSecondPort + r, static_cast<float>(p.x + p.w - 5), cy});
    // A piston's second port lies where the level puts it, at px and py.
    if (p.kind == Kind::Hydraulic) f.inputs.push_back({kLinkSecondPort + r, p.px, p.py});
  }
  const int lastWire = std::min<int>(level.highestwire, kWireScanLast);
  for (int w = 0; w <= lastWire; ++w) {
    const Wire& wire = level.wires[w];
    if (!wire.inuse) continue;
    f.wireBase = std::max(f.wireBase, w + 1);
    // Wire rows follow the platform rows in noBuildOverlap's numbering.
    if (noBuildOverlap(*game, kPlatformRows + w) != -1) continue;
    f.wireEnds.push_back({kLinkWireEnd0 + w, wire.px[0], wire.py[0]});
    // lastpoint is clamped into the point slots before it is used as the far end.
    const int lp = std::clamp<int>(wire.lastpoint, 0, kWirePointSlots - 1);
    f.wireEnds.push_back({kLinkWireEnd1 + w, wire.px[static_cast<size_t>(lp)], wire.py[static_cast<size_t>(lp)]});
  }
  // Rounds rowBase up to a hundred: a highest used row of 137 gives 138 and then 200, while rows
  // all under 100 leave it at 100.
  f.rowBase = std::max(f.rowBase, ((f.rowBase + 99) / 100) * 100);

  // Where the dots go with nothing placed: the places a player's first piece would meet them.
  std::vector<int> cells;
  const int cols = static_cast<int>((f.right - f.left) / 10) + 1, rows = static_cast<int>((f.bottom - f.top) / 10) + 1;
  cells.assign(static_cast<size_t>(cols * rows), 0);
  double clock = host.now;
  // Runs at most 1500 frames, or the frame limit if that is smaller, and stops early if the empty
  // level completes.
  const long frames = std::min<long>(f.frameLimit, 1500);
  for (long frame = 0; frame < frames && !game->loop.levelcomplete; ++frame) {
    runHeadlessFrame(*game, host, clock, false);
    // Dots are counted on even frames only; dots outside the view's grid are ignored.
    if (frame % 2) continue;
    for (const Dot& dot : game->level.dots) {
      if (!dot.alive || dot.waiting) continue;
      const int cx = static_cast<int>(std::floor((dot.x - f.left) / 10)), cy = static_cast<int>(std::floor((dot.y - f.top) / 10));
      if (cx >= 0 && cy >= 0 && cx < cols && cy < rows) cells[static_cast<size_t>(cy * cols + cx)] += 1;
    }
  }
  double total = 0;
  for (int cy = 0; cy < rows; ++cy)
    for (int cx = 0; cx < cols; ++cx) {
      const int n = cells[static_cast<size_t>(cy * cols + cx)];
      if (n == 0) continue;
      // Every cell on a path counts, a crowded one only a little more than a rare one.
      total += std::sqrt(static_cast<double>(n));
      // Each heat entry is its cell's corner in level units, and heatTotal holds the running
      // weight up to and including it, in row order.
      f.heat.emplace_back(static_cast<int>(f.left) + cx * 10, static_cast<int>(f.top) + cy * 10);
      f.heatTotal.push_back(total);
    }
  return {};
}

struct Tried {
  // played stays false when all 25 draws of a try were empty or refused.
  bool played = false;
  Candidate candidate;
  FoundSolution found;
};

// The tries later ones build on: the best completed so far, and the uncompleted ones that
// came nearest (a button pressed, a stream brought close), each kept once.
struct Pool {
  std::vector<Tried> done, near;
};

Tried playTry(const LevelFacts& f, const Pool& pool, long index, long& refused) {
  // The draw depends only on the seed and the try's index, so a try draws the same numbers
  // whichever thread runs it. What it builds also depends on the pool, which does not change
  // within a round.
  Draw d(f.seed * 0x100000001B3ull ^ static_cast<uint64_t>(index));
  Tried t;
  for (int attempt = 0; attempt < 25; ++attempt) {
    const double way = d.unit();
    const auto from = [&d](const std::vector<Tried>& v) -> const Candidate& {
      return v[static_cast<size_t>(d.range(0, static_cast<int>(v.size()) - 1))].candidate;
    };
    Candidate c;
    // With completed tries in the pool, 40% of draws mutate one of them and the near pool takes
    // draws up to 0.55; without completed tries the near pool takes draws up to 0.5. The rest are
    // fresh.
    if (!pool.done.empty() && way < 0.4) c = mutate(d, from(pool.done), f, false);
    else if (!pool.near.empty() && way < (pool.done.empty() ? 0.5 : 0.55)) c = mutate(d, from(pool.near), f, true);
    else c = freshCandidate(d, f);
    // An empty try is never run; it only uses up an attempt.
    if (c.pieces.empty() && c.wires.empty()) continue;
    const std::string text = solutionText(c, f);
    std::string error;
    RunOutcome run = runSolution(f.text, text, f.path, f.seed, f.frameLimit, error);
    if (!error.empty()) {
      // refused counts the runs whose setup failed, for example when the solution text was
      // rejected.
      ++refused;
      continue;
    }
    t.played = true;
    t.candidate = std::move(c);
    t.found.index = index;
    t.found.text = text;
    t.found.items = itemsOf(t.candidate, f);
    t.found.run = std::move(run);
    return t;
  }
  return t;
}

}  // namespace

// Learns the level, reports its stock, then plays options.tries tries in rounds. It keeps the best
// completed solutions, the one with the fewest objects and, for each item, the best completed
// solution that does without it. Returns with only the stock when nothing can be placed or no
// tries are asked for.
SearchReport searchLevel(std::string_view levelText, const std::filesystem::path& levelPath, const SearchOptions& options,
                         SearchProgress& progress) {
  SearchReport report;
  LevelFacts f;
  f.text = levelText;
  f.path = levelPath;
  f.seed = options.seed;
  if (std::string why = learnLevel(f); !why.empty()) {
    report.error = why;
    return report;
  }
  report.ok = true;
  report.frameLimit = f.frameLimit;
  for (const StockItem& s : f.stock) {
    ItemReport item;
    item.item = s.text;
    item.stock = s.count;
    report.items.push_back(item);
  }
  progress.total = options.tries;
  bool anyPlaceable = false;
  for (const StockItem& s : f.stock) anyPlaceable = anyPlaceable || placeable(s) || s.wire;
  if (!anyPlaceable || options.tries <= 0) return report;

  // jobs at 0 or below takes the hardware's thread count, and there is at least one job in every
  // case.
  const int jobs = std::max(1, options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency()));
  // All kRound tries of a round share one pool; kDone and kNear cap the pool's two lists.
  constexpr long kRound = 32;
  constexpr size_t kDone = 12, kNear = 8;
  Pool pool;

  const auto consider = [&](std::optional<FoundSolution>& slot, const FoundSolution& s) {
    if (!slot || betterSolution(s, *slot)) slot = s;
  };
  // fewer ranks by objects first and then by betterSolution.
  const auto fewer = [](const FoundSolution& a, const FoundSolution& b) {
    if (a.run.objects != b.run.objects) return a.run.objects < b.run.objects;
    return betterSolution(a, b);
  };
  const auto nearer = [](const Tried& a, const Tried& b) {
    if (a.found.run.progress != b.found.run.progress) return a.found.run.progress > b.found.run.progress;
    return a.found.index < b.found.index;
  };
  // A try whose text is already in v is dropped. Otherwise it is added, v is re-sorted, and the
  // last entry is removed once v holds more than most.
  const auto keep = [](std::vector<Tried>& v, const Tried& t, size_t most, const auto& before) {
    for (const Tried& e : v)
      if (e.found.text == t.found.text) return;
    v.push_back(t);
    std::sort(v.begin(), v.end(), before);
    if (v.size() > most) v.pop_back();
  };

  for (long start = 0; start < options.tries && !progress.cancel; start += kRound) {
    const long count = std::min(kRound, options.tries - start);
    std::vector<Tried> round(static_cast<size_t>(count));
    // Each worker counts its refusals in its own slot, and the slots are summed after the join.
    std::vector<long> refusedBy(static_cast<size_t>(jobs), 0);
    std::atomic<long> next{0};
    const auto work = [&](int job) {
      // Workers take indexes from the shared counter until the round is used up or cancel is set.
      // Each slot of round is written by one worker only.
      for (long i = next++; i < count && !progress.cancel; i = next++) {
        round[static_cast<size_t>(i)] = playTry(f, pool, start + i, refusedBy[static_cast<size_t>(job)]);
        progress.done += 1;
        if (round[static_cast<size_t>(i)].found.run.completed) progress.completed += 1;
      }
    };
    std::vector<std::thread> threads;
    // Runs min(jobs, count) workers in all, with the calling thread as job 0.
    for (int j = 1; j < std::min<long>(jobs, count); ++j) threads.emplace_back(work, j);
    work(0);
    for (std::thread& t : threads) t.join();
    for (long r : refusedBy) report.refused += r;

    // The round's results, taken in the order of the tries: the same whatever the threads did.
    for (Tried& t : round) {
      if (!t.played) {
        // After a cancel, an unplayed slot may never have been reached, so it is not counted as a
        // try.
        if (!progress.cancel) ++report.tries;  // every draw refused: a try that found nothing
        continue;
      }
      ++report.tries;
      const FoundSolution& s = t.found;
      if (!s.run.completed) {
        // Only uncompleted tries with some progress join the near pool.
        if (s.run.progress > 0) keep(pool.near, t, kNear, nearer);
        continue;
      }
      ++report.completed;
      report.best.push_back(s);
      std::sort(report.best.begin(), report.best.end(), betterSolution);
      // best keeps at least one solution and at most options.keep, sorted by betterSolution.
      if (report.best.size() > static_cast<size_t>(std::max(options.keep, 1))) report.best.pop_back();
      if (!report.fewest || fewer(s, *report.fewest)) report.fewest = s;
      // For each item, completed solutions that use it are counted, and the ones that do not
      // compete for bestWithout.
      for (ItemReport& item : report.items) {
        if (std::find(s.items.begin(), s.items.end(), item.item) != s.items.end()) item.usedInCompleted += 1;
        else consider(item.bestWithout, s);
      }
      keep(pool.done, t, kDone, [](const Tried& a, const Tried& b) { return betterSolution(a.found, b.found); });
    }
  }
  report.cancelled = progress.cancel;
  return report;
}

}  // namespace fizz
