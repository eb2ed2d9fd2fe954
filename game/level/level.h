// The level in memory: three fixed tables (Platform, Dot, Wire) and the header LevelInfo.
//
// Every subsystem reads and writes these tables directly by row index. A row is in use
// while its flag (`inuse`, or `alive` for dots) is set; rows are never moved, so a row
// index is the object's identity for as long as the level is loaded, and it is what
// wires, attachments, nails and map files store.
//
// Invariants:
//  - flags hold exactly kTrue (-1) or kFalse (0);
//  - `highestplatform` / `highestwire` are at least the largest row in use since the load;
//    they only grow until the next load;
//  - Platform row 4998 is the create palette's preview and is never allocated; row 4999 is
//    the spare row that receives an object when the table is full and that no scan visits
//    (the same holds for wire row 4999).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/color.h"
#include "base/config.h"
#include "base/numeric.h"

namespace fizz {

struct LevelContext;

// The kinds of placed object. Files and rules name them by the lower-case strings of
// kindName(); an unrecognised name read from a file is kept as Kind::Unknown with its
// text in `kindtext`, so it is written back as it was.
enum class Kind : uint8_t {
  Solid, Ice, Trampoline, Conveyor, Button,
  Push, Boost, Sludge, Water, InArea, NoBuild,
  Attract, Repel, Fan, Spout, Label,
  Hydraulic, CircleHydraulic, Nail, LogicBox,
  Unknown,
};
constexpr int kKindCount = static_cast<int>(Kind::Unknown);

std::string_view kindName(Kind k);
// The kind named exactly (case-sensitive) by name, or Kind::Unknown.
Kind kindFromName(std::string_view name);

// The option tokens that rules read. A row's `options` text (its file form) holds tokens
// that each begin with "*", back to back; the tokens below are also kept as bits of the
// row's `opts` and, for the inputs a logic box receives, as counts, so that no rule has to
// search the text. A token counts as present when it occurs anywhere in the text, as the
// file form has always been read.
enum class Option : uint8_t {
  And, Or, Xor, Counter, Timer, Buffer, PushButton, Goal,  // logic box types
  StayOn, CountIn, Enable, Require, Toggle,                // logic box behaviour
  Clockwise, Pulse,                                        // conveyors, in-areas
  TrueInput, FalseInput,                                   // a lit and an unlit input wire
  Count
};
constexpr int kOptionCount = static_cast<int>(Option::Count);
// "*and", "*or", "*xr", "*counter", "*timer", "*buffer", "*pushbutton", "*goal", "*stayon",
// "*cnt", "*enable", "*req", "*togg", "*clockwise", "*pulse", "*^True", "*^False".
std::string_view optionToken(Option o);
constexpr uint32_t optionBit(Option o) { return 1u << static_cast<int>(o); }

// A Platform row: the fields the rules read every frame come first, together, so that a
// scan of the table or a collision test touches one cache line per row; the row's texts
// live beside the table (PlatformStrings).
struct alignas(64) Platform {
  // ---- read by every scan and collision test ----
  Flag inuse = kFalse;
  Kind kind = Kind::Solid;
  Flag on = kFalse;            // switched state
  Flag inactive = kFalse;      // acts only while `on` (see isEffective)
  Flag hasattached = kFalse;   // carried by a piston or held by a nail
  Flag selected = kFalse;      // part of the editor's selection
  int16_t attachedto = -1;     // row this object carries, -1 = none
  uint32_t opts = 0;           // optionBit of every known token in `options`
  float x = 0, y = 0;          // left/top edge, or the anchor of a point kind
  float lastx = 0, lasty = 0;  // position at the previous frame (collision sweeps from here)
  float w = 0, h = 0;
  float dx = 0, dy = 0;        // vector handle (spout launch x10, push/fan/magnet reach)
  int32_t power = 100;         // the kind's main number
  int32_t count = 0;           // the kind's counter

  // ---- the rest ----
  int32_t lastcount = 0;       // count at the previous frame; -1 after the "full" sound
  int32_t countstart = 0;      // restored into count by a reset
  int32_t param = 30;          // the kind's second number
  int32_t state = 0;           // run state
  int32_t statestart = 0;      // restored into state by a reset
  float px = 0, py = 0;        // second point (a hydraulic's head)
  Rgb color = 0;               // a label's text colour
  int16_t trueinputs = 0;      // "*^True" tokens in `options`: lit input wires this frame
  int16_t falseinputs = 0;     // "*^False" tokens in `options`
  Flag playerplaced = kFalse;  // added by the player in play-edit mode; never saved
  Flag onstart = kFalse;       // restored into on by a reset
  int16_t latch = 0;           // 1 when a wire switched `on` this frame
  Flag laston = kFalse;        // on at the previous behaviour pass
  Flag fresh = kFalse;         // set on creation and load; cleared by the first behaviour
  Flag portcache = kFalse;     // cached port test for the port markers
  int16_t portcacheage = 0;    // frames before portcache is recomputed
};

static_assert(offsetof(Platform, count) + sizeof(Platform::count) <= 64, "the hot fields fill one cache line");
static_assert(sizeof(Platform) == 128, "two cache lines a row");

// The texts of a Platform row, in Level::strings at the row's index.
struct PlatformStrings {
  std::string options;         // option tokens, each beginning with "*", back to back; change
                               // them only through setOptions, addOption and removeOption
  std::string text;            // a label's caption; a nail's ",row,,row," member list
  std::string kindtext;        // the file's kind name when kind is Kind::Unknown
  std::string texture;         // per-tile variant digits "0".."2"; run time only
};

struct Dot {
  Flag alive = kFalse;
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  float lastx = 0, lasty = 0;
  Flag fresh = kFalse;          // next respawn is not counted as a lost dot
  int16_t contactframe = 0;     // framecount at the last solid contact
  int16_t contactplat = 0;      // row of that contact
  int16_t pop = 0;              // pop countdown; at 0 the dot respawns at a spout
  float size = 0;               // diameter
  Rgb color = 0;
  int16_t r = 0, g = 0, b = 0;  // color's components
  float gravity = 0;
  int16_t bounce = 0;           // restitution, percent
  int16_t drag = 0;             // velocity loss per step, thousandths
  int16_t friction = 0;         // tangential loss, percent
  int16_t age = 0;              // frames since the last spawn, held at 999
  int16_t streak = 0;           // 1 while drawn with a streak
  Flag waiting = kFalse;        // waits to pop in: came into play with no place of its own
                                // (a new row, or one out of play); not drawn until a spout
                                // launches it
};

struct Wire {
  Flag inuse = kFalse;
  std::array<float, kWirePointSlots> px{}, py{};          // -1 marks an empty point
  std::array<float, kWirePointSlots> lastpx{}, lastpy{};  // where last drawn
  float redraw = 0;                                       // redraw countdown
  std::array<int16_t, kWirePointSlots> ptflag{};          // editor handle flag
  std::array<int16_t, kWirePointSlots> ptlink{};          // link code, see base/config.h
  int16_t signal = 0;                                     // 0..96
  int16_t lastsignal = 0;
  std::array<int16_t, kWirePortStates> portstate{};
  int16_t pulse = 0;
  int16_t lastpoint = 0;                                  // index of the last point
  Flag playerplaced = kFalse;
  Flag dirty = kFalse;
};

struct LevelInfo {
  std::string name = "Untitled";
  std::string author = "Anonymous";
  int16_t keepstate = 0;   // 0 or 1
  int16_t difficulty = 1;  // 1..10
  float viewx = 0, viewy = 0;
  int16_t maxdots = 40;
  std::array<int16_t, 3> timegoal{-1, -1, -1};  // gold, silver, pass
  std::array<int16_t, 3> effgoal{-1, -1, -1};
  std::array<int16_t, 3> entsgoal{-1, -1, -1};
  std::array<Flag, kColorFlags> colorflags{kTrue, kFalse, kFalse, kFalse, kFalse, kFalse, kFalse};
  std::array<Rgb, kDotColors> colors{};
  std::array<Flag, kSizeFlags> sizeflags{kTrue, kTrue, kTrue, kFalse, kFalse, kFalse};
  std::array<int32_t, kPaletteEntries> amt{};
  std::array<int32_t, kPaletteEntries> amtleft{};
  std::array<std::string, kPaletteEntries> paletteText;
  std::array<std::string, kPaletteEntries> paletteCategory;
};

struct Level {
  Level();
  std::vector<Platform> platforms;  // kPlatformRows
  std::vector<PlatformStrings> strings;  // kPlatformRows, row for row beside platforms
  std::vector<Dot> dots;            // kDotRows
  std::vector<Wire> wires;          // kWireRows
  LevelInfo info;
  int16_t highestplatform = 0;
  int16_t highestwire = 0;

  // The draw order (level/draw_order.h): in-use rows, largest first, ended by -1.
  std::vector<int16_t> draworder;
  std::vector<int16_t> drawpos;     // row -> position in draworder, -1 = not listed
  int16_t drawcount = 0;
};

// ---- option tokens ----
inline bool hasOption(const Platform& p, Option o) { return (p.opts & optionBit(o)) != 0; }
// Any token, known or not, as a case-sensitive substring of row i's options.
bool hasOption(const Level& level, int i, std::string_view token);
int countOption(const Level& level, int i, std::string_view token);
// Every change of a row's options goes through these, which keep opts and the input
// counts in step with the text.
void setOptions(Level& level, int i, std::string_view options);
void addOption(Level& level, int i, std::string_view token);
void removeOption(Level& level, int i, std::string_view token);

// A switchable object acts while `inactive` equals `on`.
inline bool isEffective(const Platform& p) {
  return !((p.inactive == kTrue && p.on == kFalse) || (p.inactive == kFalse && p.on == kTrue));
}
// Kinds drawn onto the static layer; hydraulics unless excludeHydraulic.
bool isStaticLayerKind(const Platform& p, bool excludeHydraulic);

// ---- rows ----
// Makes row `row` a fresh object of `kind` with its box at (x, y, w, h) and the numbers
// every new object starts with: the one way a row is placed, by the game's create
// functions and by the level builders of tests, benchmarks and tools.
Platform& placeRow(Level& level, int row, Kind kind, float x, float y, float w, float h);
// A new object in the first free row from a little below the high-water mark (the spare
// row 4999 when the table is full); the player's own in play-edit. The caller rebuilds the
// draw order and the collision grid.
int createPlatform(LevelContext& game, float x, float y, float w, float h);
// The row the next creation takes: the first free one from a little below the high-water
// mark, wrapping round to the rows below it; -1 when the table is full.
int findFreePlatformRow(const Level& level);
int findFreeWireRow(const Level& level);
int createWire(LevelContext& game, float x, float y);
void clearLevel(Level& level);
// A blank record in row i (and blank texts): nothing of what the row held survives.
void clearRow(Level& level, int i);
// The rows' part of a level restart: wires unlit, machines back to their saved state (unless
// the level keeps it), goal boxes off and the goal's settle countdown started. The whole
// restart, dots included, is resetLevel (sim/dots.h).
void restartRows(LevelContext& game);
// Puts n dots (at most the table's 4000) into play, popping in; a reset follows 10 frames later.
void setDotCount(LevelContext& game, int n);
void removePlayerPlaced(Level& level);
void resetPalette(LevelInfo& info);
// What is wrong with a level's goals, one line each (none for a well-made level): a goal
// left at -1, or goals out of order (time and entities: 0 <= gold <= silver <= pass;
// efficiency: 100 >= gold >= silver >= pass >= 0). Such a level grades oddly: the tally
// counts against the goals as they stand, while the medals may give nothing.
std::vector<std::string> goalProblems(const LevelInfo& info);

// Points of a wire row are "empty" at -1.
inline bool wirePointEmpty(const Wire& w, int j) { return w.px[j] == -1 || w.py[j] == -1; }

}  // namespace fizz
