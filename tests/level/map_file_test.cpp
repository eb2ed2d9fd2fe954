// Map files: the writer and reader agree on every saved field, old files still load, and
// damaged files load what they can without harm.
#include "level/map_file.h"

#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "base/text.h"
#include "level/level.h"
#include "sim/dots.h"
#include "shell/level_commands.h"

namespace fizz {
namespace {

using test::makeGame;
using test::readFile;
using test::TempDir;
using test::writeFile;

// A header line and the #plat/#wire sections around rows, the way a map file spells them.
std::string mapText(std::string_view info, std::string_view plat, std::string_view wire) {
  // Builds a map file by hand: the "#info", "#plat" and "#wire" headers, each followed by the
  // non-empty lines of its argument. Every record is preceded by the "$&!" separator. For example,
  // mapText("legacy#1", "", "") gives "$&!#info$&!legacy#1$&!#plat$&!#wire" followed by CRLF.
  std::string s = "$&!#info";
  for (auto line : splitText(info, '\n'))
    if (!line.empty()) s += "$&!" + std::string(line);
  s += "$&!#plat";
  for (auto line : splitText(plat, '\n'))
    if (!line.empty()) s += "$&!" + std::string(line);
  s += "$&!#wire";
  for (auto line : splitText(wire, '\n'))
    if (!line.empty()) s += "$&!" + std::string(line);
  // A single CRLF ends the text, as in the files writeLevel produces.
  return s + "\r\n";
}

// Gives every field the writer saves a value other than its default. Fractions such as 12.75 and
// -0.1 make the float text round-trip exactly, and the label text holds colons. Row 17 is attached
// to row 4, which is also in use, and the high-water marks end at the last rows used.
void fillEverySavedField(Game& game) {
  Level& level = game.level;
  LevelInfo& info = level.info;
  info.name = "Marsh Run";
  info.author = "Tester";
  info.keepstate = 1;
  info.difficulty = 7;
  info.viewx = 512 - 187.25f;
  info.viewy = 384 + 12.5f;
  info.maxdots = 55;
  info.timegoal = {10, 20, 30};
  info.effgoal = {90, 80, 70};
  info.entsgoal = {1, 2, 3};
  info.colorflags = {kFalse, kTrue, kFalse, kTrue, kFalse, kTrue, kFalse};
  info.colors = {rgb(1, 2, 3), rgb(255, 255, 255), 0, rgb(9, 8, 7), rgb(0, 0, 255), 16711935};
  info.sizeflags = {kFalse, kTrue, kFalse, kTrue, kTrue, kFalse};
  info.amt[0] = 3;
  info.amt[21] = 1;
  info.amt[29] = 2;

  Platform& p = level.platforms[17];
  p.inuse = kTrue;
  p.attachedto = 4;
  p.px = 12.75f;
  p.py = -0.1f;
  p.h = 33.3f;
  p.power = 250;
  p.lastx = 99.5f;
  p.lasty = -7.125f;
  p.dx = -30;
  p.dy = 1e-3f;
  p.state = 3;
  p.kind = Kind::Label;
  p.w = 1234.5f;
  p.x = 100.25f;
  p.y = 200.75f;
  p.param = 45;
  p.count = 6;
  p.on = kTrue;
  setOptions(level, 17, "*stayon*pulse");
  p.inactive = kTrue;
  level.strings[17].text = "Ratio: 3:1 to go";
  p.color = rgb(200, 100, 50);
  p.hasattached = kTrue;
  level.platforms[4].inuse = kTrue;
  level.platforms[4].kind = Kind::Conveyor;
  level.highestplatform = 17;

  Wire& w = level.wires[2];
  w.inuse = kTrue;
  w.signal = 95;
  w.lastpoint = 2;
  w.px = {}; w.py = {};
  // Points at -1,-1 with kLinkNone count as empty, and the writer stops at the first one.
  w.px.fill(-1);
  w.py.fill(-1);
  w.ptlink.fill(kLinkNone);
  w.px[0] = 10.5f; w.py[0] = 20; w.ptlink[0] = 17;
  // Links of 1000 and above are in the newer coding. They come back unchanged because the writer
  // marks its files legacy#1, which turns off the conversion of old links.
  w.px[1] = 30;    w.py[1] = 40; w.ptlink[1] = 5004;
  w.px[2] = 50;    w.py[2] = 60; w.ptlink[2] = 20003;
  level.wires[3].inuse = kTrue;
  level.wires[3].lastpoint = 1;
  level.wires[3].px.fill(-1);
  level.wires[3].py.fill(-1);
  level.wires[3].px[0] = 1;
  level.wires[3].py[0] = 2;
  level.highestwire = 3;
}

// Writes the filled game to disk and loads it into a fresh game. Rows 4 and 17 and wires 2 and 3
// give the counts of 2, and no line may be skipped.
TEST(MapFile, EverySavedFieldSurvivesAWriteAndALoad) {
  TempDir dir;
  auto saved = makeGame();
  fillEverySavedField(*saved);
  ASSERT_TRUE(writeLevel(*saved, dir / "round.physm"));

  auto game = makeGame();
  const LoadReport report = loadLevel(*game, dir / "round.physm");
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_TRUE(report.skipped.empty()) << report.skipped.front();
  EXPECT_EQ(report.platformsRead, 2);
  EXPECT_EQ(report.wiresRead, 2);

  const LevelInfo& a = saved->level.info;
  const LevelInfo& b = game->level.info;
  EXPECT_EQ(b.name, a.name);
  EXPECT_EQ(b.author, a.author);
  EXPECT_EQ(b.keepstate, a.keepstate);
  EXPECT_EQ(b.difficulty, a.difficulty);
  EXPECT_EQ(b.viewx, a.viewx);
  EXPECT_EQ(b.viewy, a.viewy);
  EXPECT_EQ(b.maxdots, a.maxdots);
  EXPECT_EQ(b.timegoal, a.timegoal);
  EXPECT_EQ(b.effgoal, a.effgoal);
  EXPECT_EQ(b.entsgoal, a.entsgoal);
  EXPECT_EQ(b.colorflags, a.colorflags);
  EXPECT_EQ(b.colors, a.colors);
  EXPECT_EQ(b.sizeflags, a.sizeflags);
  EXPECT_EQ(b.amt, a.amt);

  const Platform& p = saved->level.platforms[17];
  const Platform& q = game->level.platforms[17];
  EXPECT_EQ(q.inuse, kTrue);
  EXPECT_EQ(q.attachedto, p.attachedto);
  EXPECT_EQ(q.px, p.px);
  EXPECT_EQ(q.py, p.py);
  EXPECT_EQ(q.h, p.h);
  EXPECT_EQ(q.power, p.power);
  EXPECT_EQ(q.lastx, p.lastx);
  EXPECT_EQ(q.lasty, p.lasty);
  EXPECT_EQ(q.dx, p.dx);
  EXPECT_EQ(q.dy, p.dy);
  EXPECT_EQ(q.state, p.state);
  // A load takes each start value from the value read: statestart from state, countstart from
  // count and onstart from on.
  EXPECT_EQ(q.statestart, p.state);
  EXPECT_EQ(q.kind, p.kind);
  EXPECT_EQ(q.w, p.w);
  EXPECT_EQ(q.x, p.x);
  EXPECT_EQ(q.y, p.y);
  EXPECT_EQ(q.param, p.param);
  EXPECT_EQ(q.count, p.count);
  EXPECT_EQ(q.countstart, p.count);
  EXPECT_EQ(q.on, p.on);
  EXPECT_EQ(q.onstart, p.on);
  EXPECT_EQ(game->level.strings[17].options, saved->level.strings[17].options);
  EXPECT_EQ(q.opts, p.opts);
  EXPECT_EQ(q.inactive, p.inactive);
  EXPECT_EQ(game->level.strings[17].text, saved->level.strings[17].text);
  EXPECT_EQ(q.color, p.color);
  EXPECT_EQ(q.hasattached, p.hasattached);
  EXPECT_EQ(game->level.highestplatform, 17);

  const Wire& w = game->level.wires[2];
  EXPECT_EQ(w.inuse, kTrue);
  EXPECT_EQ(w.signal, 0);  // read, then cleared by the reset that ends every load
  EXPECT_EQ(w.lastpoint, 2);
  for (int j = 0; j < kWirePoints; ++j) {
    EXPECT_EQ(w.px[j], saved->level.wires[2].px[j]) << j;
    EXPECT_EQ(w.py[j], saved->level.wires[2].py[j]) << j;
    EXPECT_EQ(w.ptlink[j], saved->level.wires[2].ptlink[j]) << j;
  }
  EXPECT_EQ(game->level.highestwire, 3);

  // Written again, the level reads the same to the byte.
  saved->level.wires[2].signal = 0;
  EXPECT_EQ(levelText(*game), levelText(*saved));
}

// levelText is called only for its side effect. Writing copies count, state and on into the start
// values, so the reset after they are zeroed returns to 7, 2 and on.
TEST(MapFile, SavingSnapshotsTheStateThatAResetReturnsTo) {
  auto game = makeGame();
  Platform& p = game->level.platforms[0];
  p.inuse = kTrue;
  p.kind = Kind::Button;
  p.count = 7;
  p.state = 2;
  p.on = kTrue;
  game->level.highestplatform = 0;
  levelText(*game);
  p.count = 0;
  p.state = 0;
  p.on = kFalse;
  resetLevel(*game);
  EXPECT_EQ(p.count, 7);
  EXPECT_EQ(p.state, 2);
  EXPECT_EQ(p.on, kTrue);
}

// Rows are written as index, then attachedto, so "$&!0:-1:" finds row 0 and "$&!1:-1:" would be
// row 1. With wire 0 player-placed, no wire line follows the header, and levelText ends there
// without the CRLF that writeLevel adds.
TEST(MapFile, PlayerPlacedRowsAreNotSaved) {
  auto game = makeGame();
  game->level.platforms[0].inuse = kTrue;
  game->level.platforms[1].inuse = kTrue;
  game->level.platforms[1].playerplaced = kTrue;
  game->level.wires[0].inuse = kTrue;
  game->level.wires[0].playerplaced = kTrue;
  const std::string text = levelText(*game);
  EXPECT_NE(text.find("$&!0:-1:"), std::string::npos);
  EXPECT_EQ(text.find("$&!1:-1:"), std::string::npos);
  EXPECT_TRUE(endsWith(text, "#wire"));
}

// The file opens with the separator and the default header values. Its only newline is the final
// one, as every record is joined by "$&!".
TEST(MapFile, StartsWithTheSeparatorAndEndsWithCrLf) {
  TempDir dir;
  auto game = makeGame();
  ASSERT_TRUE(writeLevel(*game, dir / "a.physm"));
  const std::string bytes = readFile(dir / "a.physm");
  EXPECT_TRUE(startsWith(bytes, "$&!#info$&!name#Untitled$&!author#Anonymous$&!keepstate#0"));
  EXPECT_NE(bytes.find("$&!vy#-384$&!legacy#1$&!maxb#40$&!"), std::string::npos);
  EXPECT_TRUE(endsWith(bytes, "$&!#plat$&!#wire\r\n"));
  EXPECT_EQ(bytes.find('\n'), bytes.size() - 1);
}

// The file holds the view as an offset from the middle of the drawing area, while the level holds
// a position. On load, vx -187 with a width of 800 gives 400 - 187 = 213. When the width becomes
// 1000 the writer subtracts the new middle, 213 - 500 = -287, and vy stays -185 because the height
// is unchanged.
TEST(MapFile, ViewOffsetIsStoredFromTheMiddleOfTheDrawingArea) {
  auto game = makeGame();
  game->view.drawwidth = 800;
  game->view.drawheight = 600;
  loadLevelText(*game, mapText("vx#-187\nvy#-185", "", ""), "v.physm");
  EXPECT_EQ(game->level.info.viewx, 400 - 187);
  EXPECT_EQ(game->level.info.viewy, 300 - 185);
  game->view.drawwidth = 1000;  // the window grew: the file still stores the offset from the middle
  EXPECT_NE(levelText(*game).find("vx#-287$&!vy#-185"), std::string::npos);
}

// New Map in the map editor writes the template plus CRLF to levels/newmap.physm, remembers that
// path and loads it. The result differs from the defaults a missing key gets: the name and author
// are empty and the time goals are 0 rather than -1. The stock set before, amt[3] = 5, is cleared.
TEST(MapFile, NewMapInTheEditorWritesAndLoadsTheTemplate) {
  TempDir dir;
  auto game = makeGame(dir.path());
  game->loop.mode = Mode::MapEdit;
  game->level.info.amt[3] = 5;
  newMap(*game);

  const auto file = dir / "levels" / "newmap.physm";
  EXPECT_EQ(readFile(file), std::string(kNewMapTemplate) + "\r\n");
  EXPECT_EQ(game->campaign.mappath, file);

  const Level& level = game->level;
  EXPECT_EQ(level.platforms[0].kind, Kind::Spout);
  EXPECT_EQ(level.platforms[1].kind, Kind::Button);
  EXPECT_EQ(level.platforms[1].power, 10);
  EXPECT_EQ(level.platforms[2].kind, Kind::LogicBox);
  EXPECT_EQ(level.strings[2].options, "*goal*^False");
  // falseinputs counts the one "*^False" token in the goal box's options.
  EXPECT_EQ(level.platforms[2].falseinputs, 1);
  EXPECT_EQ(level.platforms[2].state, 12);
  EXPECT_EQ(level.platforms[3].inuse, kFalse);
  EXPECT_EQ(level.highestplatform, 2);
  const Wire& w = level.wires[0];
  EXPECT_EQ(w.inuse, kTrue);
  EXPECT_EQ(w.signal, 0);
  EXPECT_EQ(w.ptlink[0], 2);  // old coding, values below 1000 stay
  EXPECT_EQ(w.ptlink[1], 1);
  EXPECT_FLOAT_EQ(w.px[1], 350);
  EXPECT_TRUE(wirePointEmpty(w, 2));
  EXPECT_EQ(level.info.name, "");
  EXPECT_EQ(level.info.author, "");
  EXPECT_EQ(level.info.maxdots, 40);
  EXPECT_EQ(level.info.colors[1], rgb(255, 255, 255));
  EXPECT_EQ(level.info.colors[2], rgb(0, 0, 255));
  EXPECT_EQ(level.info.amt[3], 0);
  EXPECT_EQ(level.info.timegoal, (std::array<int16_t, 3>{0, 0, 0}));
}

// Entering the map editor starts from the same template, but only New Map writes the file.
TEST(MapFile, TheEditorsFreshMapIsTheTemplateAndWritesNothing) {
  TempDir dir;
  auto game = makeGame(dir.path());
  game->loop.mode = Mode::MapEdit;
  newLevel(*game);
  EXPECT_EQ(game->level.platforms[1].kind, Kind::Button);
  EXPECT_EQ(game->level.platforms[2].kind, Kind::LogicBox);
  EXPECT_TRUE(game->editor.history.lastFile.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "levels" / "newmap.physm"));
}

// Outside the map editor, newLevel drops every row fillEverySavedField set, here row 17 and wire
// 2, and leaves one spout in row 0.
TEST(MapFile, NewMapOutsideTheEditorIsASingleSpout) {
  TempDir dir;
  auto game = makeGame(dir.path());
  game->loop.mode = Mode::GameEdit;
  fillEverySavedField(*game);
  newLevel(*game);
  EXPECT_EQ(game->level.platforms[0].inuse, kTrue);
  EXPECT_EQ(game->level.platforms[0].kind, Kind::Spout);
  EXPECT_EQ(game->level.platforms[17].inuse, kFalse);
  EXPECT_EQ(game->level.wires[2].inuse, kFalse);
  EXPECT_FALSE(std::filesystem::exists(dir / "levels" / "newmap.physm"));
}

// Without legacy#1, a link of 1000 or more is read in the old coding and converted as thousands
// times 5000 plus the rest. So 1500 becomes 1*5000 + 500 = 5500, and 4200 becomes 20000 + 200 =
// 20200. Values below 1000 and -1 pass through, and legacy#0 converts just as a missing key does.
TEST(MapFile, OldLinkCodingIsConvertedOnlyWithoutTheLegacyKey) {
  struct Case { const char* info; int written; int loaded; };
  const Case cases[] = {
      {"", 1500, 5500},          {"legacy#1", 1500, 1500}, {"legacy#0", 1500, 5500},
      {"", 4200, 20200},         {"", 3007, 15007},        {"", 2000, 10000},
      {"", 999, 999},            {"", -1, -1},             {"legacy#1", 20003, 20003},
  };
  for (const Case& c : cases) {
    auto game = makeGame();
    // A wire line holds the wire's index, signal and lastpoint, then each point. A point is
    // "##WIRE##" followed by wire index, point number, x, y and link, each ending in a comma.
    const std::string wire = "0:0:1:##WIRE##0,0,1,2," + std::to_string(c.written) + ",";
    loadLevelText(*game, mapText(c.info, "", wire), "l.physm");
    EXPECT_EQ(game->level.wires[0].ptlink[0], c.loaded) << c.info << " " << c.written;
  }
}

TEST(MapFile, OldSignalTextAndFlagSpellings) {
  auto game = makeGame();
  // Row columns, in the order fillEverySavedField sets them: index, attachedto, px, py, h, power,
  // lastx, lasty, dx, dy, state, kind, w, x, y, param, count, on, options, inactive, text, color
  // and hasattached.
  const std::string plat =
      "0:-1:0:0:10:100:0:0:0:0:0:solid:10:0:0:30:0:true::false::0:1:\n"
      "1:-1:0:0:10:100:0:0:0:0:0:solid:10:0:0:30:0:TRUE::-1::0:0:\n"
      "2:-1:0:0:10:100:0:0:0:0:0:circlehydraulic:10:0:0:30:0:True::False::0:False:\n";
  // The wire lines carry the old "True" and "False" signals, and keepstate#1 makes the load's
  // reset keep on as it was read.
  const LoadReport report =
      loadLevelText(*game, mapText("keepstate#1", plat, "0:True:1:\n1:False:1:\n2:40:1:"), "f.physm");
  EXPECT_EQ(report.wiresRead, 3);  // old "True"/"False" signals read (the load's reset then clears them)
  const Level& level = game->level;
  EXPECT_EQ(level.platforms[0].on, kFalse);  // only the exact "True" switches on ...
  EXPECT_EQ(level.platforms[0].onstart, kTrue);  // ... while a reset honours any spelling
  EXPECT_EQ(level.platforms[0].hasattached, kTrue);
  EXPECT_EQ(level.platforms[1].on, kFalse);
  EXPECT_EQ(level.platforms[1].onstart, kTrue);
  EXPECT_EQ(level.platforms[1].inactive, kTrue);  // a flag read as true is -1, never 1
  EXPECT_EQ(level.platforms[2].on, kFalse);      // arms never start switched on
  EXPECT_EQ(level.platforms[2].onstart, kFalse);

  // With keepstate off, a reset copies onstart into on, so row 0 switches on.
  game->level.info.keepstate = 0;
  resetLevel(*game);
  EXPECT_EQ(level.platforms[0].on, kTrue);
}

// lastpoint is 4 and point 4 is set, but point 3 is left empty. The line therefore stops after
// point 2, and point 4 is not written.
TEST(MapFile, AWireIsWrittenUpToItsFirstEmptyPoint) {
  auto game = makeGame();
  Wire& w = game->level.wires[0];
  w.inuse = kTrue;
  w.lastpoint = 4;
  w.px.fill(-1);
  w.py.fill(-1);
  w.ptlink.fill(kLinkNone);
  for (int j : {0, 1, 2, 4}) {
    w.px[j] = 10.f * j;
    w.py[j] = 5;
  }
  const std::string text = levelText(*game);
  EXPECT_TRUE(endsWith(text, "$&!#wire$&!0:0:4:##WIRE##0,0,0,5,-1,##WIRE##0,1,10,5,-1,##WIRE##0,2,20,5,-1,"));
}

// Each colon in a label's text is written as "$$$*$" so it cannot split the row's columns.
// "a:b::c:" becomes "a$$$*$b$$$*$$$$*$c$$$*$" and reads back the same.
TEST(MapFile, LabelColonsAreEscapedAndRestored) {
  auto game = makeGame();
  Platform& p = game->level.platforms[0];
  p.inuse = kTrue;
  p.kind = Kind::Label;
  game->level.strings[0].text = "a:b::c:";
  const std::string text = levelText(*game);
  EXPECT_NE(text.find(":a$$$*$b$$$*$$$$*$c$$$*$:"), std::string::npos);
  auto back = makeGame();
  loadLevelText(*back, text, "l.physm");
  EXPECT_EQ(back->level.strings[0].text, "a:b::c:");
}

// The template is read three ways: with "$&!" separators, with every separator replaced by CRLF,
// and with CRLF everywhere except before "#plat". All three must write back the same text.
TEST(MapFile, RealLineBreaksReadTheSameAsSeparators) {
  const std::string joined = std::string(kNewMapTemplate);
  const std::string crlf = replaceAll(joined, "$&!", "\r\n");
  std::string mixed = crlf;
  mixed.replace(mixed.find("\r\n#plat"), 2, "$&!");
  auto a = makeGame(), b = makeGame(), c = makeGame();
  loadLevelText(*a, joined, "x.physm");
  loadLevelText(*b, crlf, "x.physm");
  loadLevelText(*c, mixed, "x.physm");
  EXPECT_EQ(levelText(*b), levelText(*a));
  EXPECT_EQ(levelText(*c), levelText(*a));
  EXPECT_EQ(b->level.platforms[1].kind, Kind::Button);
}

// Only names ending in two digits from 01 to 10 before a lower-case ".physm" give a level number,
// and then taskfolder becomes the file's folder. x11, x00, a single digit and ".PHYSM" all give 0.
TEST(MapFile, CampaignLevelsAreRecognisedByTheirNumber) {
  struct Case { const char* path; int number; };
  for (const Case c : {Case{"/levels/task1/simplepuzzle01.physm", 1}, Case{"/l/x10.physm", 10},
                       Case{"/l/x11.physm", 0}, Case{"/l/x00.physm", 0}, Case{"/l/x1.physm", 0},
                       Case{"/l/x05.PHYSM", 0}}) {
    auto game = makeGame();
    loadLevelText(*game, kNewMapTemplate, c.path);
    EXPECT_EQ(game->campaign.levelnumber, c.number) << c.path;
    if (c.number) {
      EXPECT_EQ(game->campaign.taskfolder, std::filesystem::path(c.path).parent_path());
    }
  }
}

// A missing file and a folder both fail with an error. Neither the level text, loop.lostdots nor
// the stock changes, so nothing is cleared before the file has been read.
TEST(MapFile, AFileThatCannotBeReadChangesNothing) {
  TempDir dir;
  auto game = makeGame();
  fillEverySavedField(*game);
  game->loop.lostdots = 5;
  const std::string before = levelText(*game);
  for (const auto& path : {dir / "missing.physm", dir.path()}) {
    const LoadReport report = loadLevel(*game, path);
    EXPECT_FALSE(report.ok);
    EXPECT_FALSE(report.error.empty());
    EXPECT_EQ(levelText(*game), before);
    EXPECT_EQ(game->loop.lostdots, 5);
    EXPECT_EQ(game->level.info.amt[21], 1);
  }
}

// writeLevel fails both when the folder is missing and when a folder stands at the target. The
// folder's content survives, and afterwards the directory holds only "taken".
TEST(MapFile, AFailedWriteReportsItAndKeepsThePreviousFile) {
  TempDir dir;
  auto game = makeGame();
  EXPECT_FALSE(writeLevel(*game, dir / "no-such-folder" / "a.physm"));
  std::filesystem::create_directories(dir / "taken" / "inside");
  EXPECT_FALSE(writeLevel(*game, dir / "taken"));  // a folder stands where the file would go
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / "inside"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temp left
}

// A third argument of true replaces the file and false appends. Each write ends its text with
// CRLF.
TEST(MapFile, WriteTextFileAppendsOrReplaces) {
  TempDir dir;
  EXPECT_TRUE(writeTextFile(dir / "t.txt", "one", true));
  EXPECT_TRUE(writeTextFile(dir / "t.txt", "two", false));
  EXPECT_EQ(readFile(dir / "t.txt"), "one\r\ntwo\r\n");
  EXPECT_TRUE(writeTextFile(dir / "t.txt", "three", true));
  EXPECT_EQ(readFile(dir / "t.txt"), "three\r\n");
}

// Damaged files: each loads without harm, keeps what is valid and says what it skipped.
TEST(MapFile, DamagedFilesKeepWhatIsValid) {
  // Row 5, an ice block at x 30, is valid in every case that keeps a row, and the checks after the
  // load look for exactly that row.
  const std::string good = "5:-1:0:0:10:100:0:0:0:0:0:ice:20:30:40:30:0:False::False::0:False:";
  std::string wide = good;
  for (int k = 0; k < 5000; ++k) wide += "9:";
  std::string garbage;
  // A fixed byte pattern, so a failure repeats from run to run.
  for (int k = 0; k < 4096; ++k) garbage += static_cast<char>((k * 7919 + 13) % 256);

  struct Case {
    const char* what;
    std::string text;
    int platformsRead;
    int wiresRead;
    bool reports;
  };
  // platformsRead and wiresRead count the rows kept, and reports tells whether the loader names
  // something it skipped. Text with no header line loads nothing and reports nothing, and extra
  // columns after a full row are dropped silently. A row given twice counts once, the later copy
  // winning. A value too large for its field, here a power of 1e300, discards the whole row.
  const Case cases[] = {
      {"empty file", "", 0, 0, false},
      {"binary garbage", garbage, 0, 0, false},
      {"garbage after a header", "$&!#plat$&!" + garbage + "$&!" + good, 1, 0, true},
      {"truncated row", mapText("", good + "\n6:-1:0:0:10:100:0:0", ""), 1, 0, true},
      {"row index past the table", mapText("", good + "\n4999:-1:0:0:10:100:0:0:0:0:0:ice:20:30:40:30:0:False::False::0:False:", ""), 1, 0, true},
      {"negative row index", mapText("", good + "\n-3:-1:0:0:10:100:0:0:0:0:0:ice:20:30:40:30:0:False::False::0:False:", ""), 1, 0, true},
      {"non-number in a float column", mapText("", good + "\n6:-1:zz:0:10:100:0:0:0:0:0:ice:20:30:40:30:0:False::False::0:False:", ""), 1, 0, true},
      {"non-boolean flag", mapText("", good + "\n6:-1:0:0:10:100:0:0:0:0:0:ice:20:30:40:30:0:maybe::False::0:False:", ""), 1, 0, true},
      {"thousands of columns", mapText("", wide, ""), 1, 0, false},
      {"a row given twice: the later one counts", mapText("", "5:-1:1:1:10:100:0:0:0:0:0:spout:20:60:70:30:0:False::False::0:False:\n" + good, ""), 1, 0, true},
      {"attachment past the table", mapText("", "5:9000:0:0:10:100:0:0:0:0:0:ice:20:30:40:30:0:False::False::0:False:", ""), 1, 0, true},
      {"wire index past the table", mapText("", good, "5000:0:1:##WIRE##5000,0,1,1,-1,\n1:0:1:"), 1, 1, true},
      {"point number past 19", mapText("", good, "1:0:1:##WIRE##1,20,1,1,-1,##WIRE##1,0,1,1,-1,"), 1, 1, true},
      {"point naming another wire past the table", mapText("", good, "1:0:1:##WIRE##7000,0,1,1,-1,"), 1, 1, true},
      {"point naming a wire past any integer", mapText("", good, "1:0:1:##WIRE##8.8e19,0,1,1,-1,"), 1, 1, true},
      {"link naming no row", mapText("legacy#1", good, "1:0:1:##WIRE##1,0,1,1,4999,##WIRE##1,1,1,1,31000,"), 1, 1, true},
      {"point cut short", mapText("", good, "1:0:1:##WIRE##1,0,1,"), 1, 1, true},
      {"unreadable info values", mapText("maxb#lots\ndifficulty#x\ntime#1,2\ncchk#a,b\namt#40#3\namt#2#q", good, ""), 1, 0, true},
      {"too many dots", mapText("maxb#90000", good, ""), 1, 0, true},
      {"numbers that overflow", mapText("difficulty#99999999999", "5:-1:0:0:10:1e300:0:0:0:0:0:ice:20:30:40:30:0:False::False::0:False:", ""), 0, 0, true},
  };
  // Whatever the input, each case must load successfully and leave maxdots, highestplatform and
  // highestwire within their tables.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = makeGame();
    const LoadReport report = loadLevelText(*game, c.text, "damaged.physm");
    EXPECT_TRUE(report.ok);
    EXPECT_EQ(report.platformsRead, c.platformsRead);
    EXPECT_EQ(report.wiresRead, c.wiresRead);
    EXPECT_EQ(!report.skipped.empty(), c.reports) << (report.skipped.empty() ? "" : report.skipped.front());
    if (c.platformsRead == 1) {
      const Platform& p = game->level.platforms[5];
      EXPECT_EQ(p.inuse, kTrue);
      EXPECT_EQ(p.kind, Kind::Ice);
      EXPECT_FLOAT_EQ(p.x, 30);
    }
    EXPECT_LE(game->level.info.maxdots, kDotRows);
    EXPECT_LE(game->level.highestplatform, kPlatformScanLast);
    EXPECT_LE(game->level.highestwire, kWireScanLast);
  }
}

// A row colour is 32 bits like the header's colours: written unsigned, it loads again.
TEST(MapFile, ARowColourReadsSignedOrUnsignedAndLoadsAgainAfterSaving) {
  // Both spellings give 0xFFFFFFFF, and the text written from them must load again with nothing
  // skipped.
  for (const char* colour : {"-1", "4294967295"}) {
    SCOPED_TRACE(colour);
    auto game = makeGame();
    const std::string row = std::string("5:-1:0:0:10:100:0:0:0:0:0:ice:20:30:40:30:0:False::False::") + colour + ":False:";
    LoadReport report = readLevelText(*game, mapText("", row, ""));
    ASSERT_EQ(report.platformsRead, 1);
    EXPECT_EQ(game->level.platforms[5].color, 0xFFFFFFFFu);
    report = readLevelText(*game, levelText(*game));
    EXPECT_EQ(report.platformsRead, 1);
    EXPECT_TRUE(report.skipped.empty()) << report.skipped.front();
    EXPECT_EQ(game->level.platforms[5].color, 0xFFFFFFFFu);
  }
}

// With legacy#1, links are kept as written. The point numbered 25 is skipped while the others
// load, point 1's link 31000 names no row, and point 2's link 5001 stays.
TEST(MapFile, DamagedWirePointsKeepTheRestOfTheWire) {
  auto game = makeGame();
  loadLevelText(*game,
                mapText("legacy#1", "",
                        "1:0:2:##WIRE##1,0,5,6,3,##WIRE##1,25,9,9,-1,##WIRE##1,1,7,8,31000,##WIRE##1,2,9,10,5001,"),
                "w.physm");
  const Wire& w = game->level.wires[1];
  EXPECT_EQ(w.ptlink[0], 3);
  EXPECT_FLOAT_EQ(w.px[1], 7);  // the point stays where it was drawn ...
  EXPECT_EQ(w.ptlink[1], kLinkNone);  // ... but its impossible link is cut
  EXPECT_EQ(w.ptlink[2], 5001);
}

// An unknown kind loads as Kind::Unknown but keeps its text, so "Glue" is written back as it was.
TEST(MapFile, UnknownKindsAreKeptAsWritten) {
  auto game = makeGame();
  const LoadReport report = loadLevelText(
      *game, mapText("", "3:-1:0:0:10:100:0:0:0:0:0:Glue:20:30:40:30:0:False::False::0:False:", ""), "k.physm");
  EXPECT_EQ(report.platformsRead, 1);
  EXPECT_EQ(game->level.platforms[3].kind, Kind::Unknown);
  EXPECT_NE(levelText(*game).find(":Glue:"), std::string::npos);
}

// A load clears the playerplaced marks and textures the previous level left and marks its rows
// fresh. Wire 0 of the template is written again, so its playerplaced mark did not survive.
TEST(MapFile, LoadingForgetsThePreviousLevelsRunTimeMarks) {
  auto game = makeGame();
  game->level.wires[0].playerplaced = kTrue;
  game->level.platforms[0].playerplaced = kTrue;
  game->level.strings[0].texture = "012";
  loadLevelText(*game, kNewMapTemplate, "n.physm");
  EXPECT_EQ(game->level.wires[0].playerplaced, kFalse);
  EXPECT_EQ(game->level.platforms[0].playerplaced, kFalse);
  EXPECT_EQ(game->level.strings[0].texture, "");
  EXPECT_EQ(game->level.platforms[0].fresh, kTrue);
  EXPECT_NE(levelText(*game).find("#wire$&!0:0:1:"), std::string::npos);
}

// Keys missing from the header take defaults for name, author, difficulty, maxdots, time goals,
// colour and size flags and stock. keepstate, the colours and the view stay as the previous level
// left them.
TEST(MapFile, MissingKeysTakeTheirDefaultsOrKeepThePreviousValue) {
  auto game = makeGame();
  fillEverySavedField(*game);
  loadLevelText(*game, mapText("", "", ""), "m.physm");
  const LevelInfo& info = game->level.info;
  EXPECT_EQ(info.name, "Untitled");
  EXPECT_EQ(info.author, "Anonymous");
  EXPECT_EQ(info.difficulty, 1);
  EXPECT_EQ(info.maxdots, 40);
  EXPECT_EQ(info.timegoal, (std::array<int16_t, 3>{-1, -1, -1}));
  EXPECT_EQ(info.colorflags[0], kTrue);
  EXPECT_EQ(info.colorflags[1], kFalse);
  EXPECT_EQ(info.sizeflags[3], kFalse);
  EXPECT_EQ(info.amt[0], 0);
  EXPECT_EQ(info.keepstate, 1);              // stays from the previous level
  EXPECT_EQ(info.colors[0], rgb(1, 2, 3));   // stays
  EXPECT_EQ(info.viewx, 512 - 187.25f);      // stays
}

}  // namespace
}  // namespace fizz
