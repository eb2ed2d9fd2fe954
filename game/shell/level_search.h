// The shortcut finder: tries many solutions a player could build from a level's stock and
// reports how easily the level falls and to what.
//
// A try is a solution file (editor/solution.h) drawn at random from the stock: one object
// up to as many as the stock holds, placed on the 10-unit grid inside the level's view,
// sized, aimed and set within the ranges the settings panel offers, with wires tied
// between ports that play-edit ties. Placements favour the places the dots pass when
// nothing is placed, and later tries vary the best solutions found so far. Each try is
// played exactly as `fizzsim LEVEL --solution FILE --mode game --seed S` plays it (the
// same load, the same stock rules, the same frames: runSolution below), until the level
// is complete or the pass time is over, so every reported result is reproduced by that
// command. A try that play-edit would refuse (stock, no-build zones) is drawn again and
// not counted.
//
// The search is reproducible: the tries depend on the seed alone, never on the number of
// threads or their timing (they are drawn in rounds, each round from the results of the
// rounds before it).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/loop_state.h"

namespace fizz {
struct Game;
class FakeHost;

// ---- one headless run, as fizzsim plays a level without a script ----

struct HeadlessRun {
  std::string_view levelText;         // the level's map text
  std::filesystem::path levelPath;    // where it was read from (names the level, as a load does)
  std::string_view solutionText;      // the player's parts to add ("" none)
  uint64_t seed = 1;
  Mode mode = Mode::Game;
  bool sounds = false;                // open the sound bank on the host's recording device
};
// Loads the level into game through the game's own load, lays the view out for the host's
// size, enters the mode through the game's own mode command and adds the solution as the
// player's rows; completions write no records. The reason, or "" when all is ready.
std::string prepareRun(Game& game, FakeHost& host, const HeadlessRun& run);
// Enters mode as after loading a level ("game" through play-edit, as the Play button does).
void enterRunMode(Game& game, Mode mode);
// One frame on the fake clock (clock in ms; fast speed's frames stand for less than a ms).
void runHeadlessFrame(Game& game, FakeHost& host, double& clock, bool draw);
// fizzsim's summary line of a run.
std::string runSummaryJson(const Game& game, bool completed, long frames);

// One played solution, as fizzsim's summary line gives it.
struct RunOutcome {
  bool completed = false;
  long frames = 0;
  int seconds = 0;
  int objects = 0;     // what the player added (the summary's "entities")
  int efficiency = 0;  // dots kept, percent
  int lostdots = 0;
  std::array<int, 3> medals{-123, -123, -123};  // time, objects, dots kept: 1 gold, 2 silver, 3 pass, -123 none
  std::string summary;  // fizzsim's summary line of the run
  // How near the run came, for the search to build on: each of the level's buttons and
  // in-areas scores 1000 once switched on, else up to 500 the nearer the dots came to it
  // (a button up to 400 more for the load it bore);
  // each of its logic boxes 1000 once on.
  double progress = 0;
};

// Plays a level with a solution added, headless, as fizzsim does without --input: the level
// text read as from LEVEL.physm (view laid out for a 1024 x 768 window), "game" mode
// entered through the game's own command, the solution added as the player's rows, then
// frames until the level is complete or `frames` have run. error is set (and nothing run)
// when the level cannot be read or play-edit would refuse the solution.
RunOutcome runSolution(std::string_view levelText, std::string_view solutionText, const std::filesystem::path& levelPath,
                       uint64_t seed, long frames, std::string& error);

struct SearchOptions {
  long tries = 1000;
  uint64_t seed = 1;   // draws the tries; the runs themselves are played with this seed too
  int jobs = 0;        // threads; 0 = one per processor
  int keep = 5;        // best solutions reported
};

struct FoundSolution {
  long index = -1;                  // the try that found it
  std::string text;                 // the solution file
  std::vector<std::string> items;   // the stock entries it uses, in palette order ("Solid", "Wire", ...)
  RunOutcome run;
};

// Per stock entry: the best solution found that does not use it (none found: nothing).
// A gold on all three goals without an entry means that entry is not needed for gold.
struct ItemReport {
  std::string item;   // the palette entry's text ("Solid", "and:LogicBox:*and", ...)
  int stock = 0;
  long usedInCompleted = 0;  // completed tries that used it
  std::optional<FoundSolution> bestWithout;
};

struct SearchReport {
  bool ok = false;
  std::string error;          // why the search could not start
  long tries = 0;             // tries played (refused draws not counted)
  long completed = 0;         // of which completed the level within the pass time
  long refused = 0;           // draws play-edit refused and that were drawn again
  bool cancelled = false;
  long frameLimit = 0;        // frames a try may run: the pass time
  double share() const { return tries > 0 ? static_cast<double>(completed) / static_cast<double>(tries) : 0.0; }
  std::vector<FoundSolution> best;          // by medals, then objects, then time, then dots lost
  std::optional<FoundSolution> fewest;      // the completed try with the fewest objects (then best medals)
  std::vector<ItemReport> items;            // every stock entry, palette order
};

// Shared with the caller's thread: progress to show and a way to stop early.
struct SearchProgress {
  std::atomic<long> done{0};
  std::atomic<long> completed{0};
  std::atomic<long> total{0};
  std::atomic<bool> cancel{false};  // set to stop: the report then covers the tries played
};

// Searches the level given as map text. Blocks until done (or cancelled); run it on a
// thread of its own to keep a window live.
SearchReport searchLevel(std::string_view levelText, const std::filesystem::path& levelPath, const SearchOptions& options,
                         SearchProgress& progress);

// The order of solutions: completed first, then the sum of the medal grades (lower is
// better), then objects, seconds, dots lost and the try's index. True when a ranks before b.
bool betterSolution(const FoundSolution& a, const FoundSolution& b);
// The run's medals summed, a goal without a medal counting 4: 3 is gold on all three.
int medalScore(const RunOutcome& r);
// Whether a run reached gold on all three goals.
inline bool allGold(const RunOutcome& r) { return r.completed && r.medals[0] == 1 && r.medals[1] == 1 && r.medals[2] == 1; }

}  // namespace fizz
