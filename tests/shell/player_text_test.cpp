// What the player reads, screen by screen, through the game's own loop: the game's words
// for the three scores and the campaign, and text that stands out from whatever lies
// behind it (the contrast that WCAG asks of body text, 4.5:1).
//
// Each screen is drawn once with the window's text log on: the frame then holds no text,
// only what lies behind it, and the log says which text goes where in which colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../support/loopback_server.h"
#include "../support/test_support.h"
#include "../support/window_session.h"
#include "base/text.h"
#include "builder.h"
#include "campaign/completion.h"
#include "editor/properties.h"
#include "online/browser.h"
#include "shell/fake_host.h"
#include "shell/frame_loop.h"
#include "shell/modes.h"
#include "shell/settings_store.h"
#include "shell/startup.h"
#include "ui/ui.h"

namespace fizz {
namespace {

using test::TempDir;

// WCAG's relative luminance of an sRGB colour, 0 (black) .. 1 (white).
double luminance(Rgb c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(redOf(c)) + 0.7152 * channel(greenOf(c)) + 0.0722 * channel(blueOf(c));
}

double contrast(Rgb a, Rgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string hex(Rgb c) {
  char s[16];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", redOf(c), greenOf(c), blueOf(c));
  return s;
}

// One screen as the player saw it: the texts drawn (shadows and outlines left out) and
// the frame without them.
struct Shot {
  std::string screen;
  std::vector<Surface::TextRecord> texts;
  Surface behind;
};

// The texts a player reads: a text drawn again at most a pixel away later in the frame
// was a shadow or an outline of that later one.
std::vector<Surface::TextRecord> readable(std::vector<Surface::TextRecord> log) {
  std::vector<Surface::TextRecord> out;
  for (size_t i = 0; i < log.size(); ++i) {
    bool underlay = false;
    for (size_t j = i + 1; j < log.size() && !underlay; ++j)
      underlay = log[j].text == log[i].text && std::abs(log[j].x - log[i].x) <= 1 && std::abs(log[j].y - log[i].y) <= 1;
    if (!underlay && !log[i].ink.empty()) out.push_back(std::move(log[i]));
  }
  return out;
}

// The colour behind a text: the median, by luminance, of the frame's pixels under its ink
// (a dot falling past counts for little).
Rgb behindText(const Surface& frame, const Surface::TextRecord& t) {
  std::vector<Rgb> under;
  for (const int at : t.ink) under.push_back(frame.getPixel(at % frame.width(), at / frame.width()));
  std::sort(under.begin(), under.end(), [](Rgb a, Rgb b) { return luminance(a) < luminance(b); });
  return under[under.size() / 2];
}

class PlayerText : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<test::LoopbackServer>(std::map<std::string, std::string>{
        {"fizzup/index.php", "3 : Bubble Run : ann : 4.5 : easy<br>\r\n7 : Steel Maze : bob : 2 : hard<br>\r\n"},
        {"fizzlevels/recent.txt", "0\r\n"},
        {"fizzlevels/recent_0.txt", "4.5_x_2009-03-07_Big+Drop_ann_5.physm^"}});
    test::bootWindow(dir.path(), 1280, 800, game, host, store);
    settle();
    game->online.server = server->base();
    game->online.limits.connectMs = 1000;
    game->online.limits.idleMs = 400;
    game->online.limits.totalMs = 2000;
  }

  void turns(int n) { test::runTurns(*game, *host, n); }
  void settle() {
    for (int i = 0; i < 40; ++i) {
      game->online.requests->wait(5000);
      turns(1);
      const OnlineState& o = game->online;
      if (o.asker == Asker::None && o.queue.empty() && !browserWaiting(*game)) return;
    }
    ADD_FAILURE() << "the requests never ended";
  }
  void queue(InputEvent::Type type, int x, int y) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = kLeftButton;
    host->queued.push_back(e);
  }
  UiBox box(const char* name) {
    const ControlId c = findControl(game->ui, name);
    EXPECT_TRUE(c != kNoControl && isShown(game->ui, c)) << name;
    return c == kNoControl ? UiBox{} : screenBox(game->ui, c);
  }
  void click(const char* name) {
    const UiBox b = box(name);
    queue(InputEvent::Type::MouseMove, b.x + b.w / 2, b.y + b.h / 2);
    queue(InputEvent::Type::MouseDown, b.x + b.w / 2, b.y + b.h / 2);
    queue(InputEvent::Type::MouseUp, b.x + b.w / 2, b.y + b.h / 2);
    turns(1);
  }
  // The pointer rests on the control until its hint shows.
  void rest(const char* name) {
    const UiBox b = box(name);
    queue(InputEvent::Type::MouseMove, b.x + b.w / 2, b.y + b.h / 2);
    turns(1);
    for (int k = 0; k < 200 && game->ui.hint.text.empty(); ++k) turns(1);
    EXPECT_FALSE(game->ui.hint.text.empty()) << name;
  }
  void away() {
    queue(InputEvent::Type::MouseMove, 640, 5);
    turns(1);
  }

  // Draws the next frame with the text log on.
  Shot shoot(std::string screen) {
    std::vector<Surface::TextRecord> log;
    game->render.window.textLog = &log;
    turns(1);
    game->render.window.textLog = nullptr;
    Shot s{std::move(screen), readable(std::move(log)), game->render.window};
    EXPECT_FALSE(s.texts.empty()) << s.screen;
    if (seen) seen(s.screen);
    return s;
  }

  // Every screen the walk reaches, in the order a player could reach them; each is also
  // handed to seen as it stands.
  std::vector<Shot> walk() { return walkThen([](const std::string&) {}); }
  std::vector<Shot> walkThen(std::function<void(const std::string&)> whenSeen) {
    seen = std::move(whenSeen);
    std::vector<Shot> shots;
    rest("cmdAlt0");
    shots.push_back(shoot("main menu, the column and a hint"));
    away();
    click("cmdSettings");
    rest("chkFullscreen");
    shots.push_back(shoot("settings"));
    click("cmdSettingsOK");
    click("cmdAlt3");
    shots.push_back(shoot("options"));
    click("cmdAlt3");
    click("cmdPlayerLevels");
    settle();
    shots.push_back(shoot("catalogue"));
    goToMenu(*game);
    turns(2);
    click("cmdAlt2");
    settle();
    shots.push_back(shoot("paged list"));
    goToMenu(*game);
    turns(2);
    click("cmdCampaign");
    turns(200);  // past the notices of a first visit
    shots.push_back(shoot("task menu"));
    goToMenu(*game);
    turns(2);

    click("cmdMapEditor");
    setSpeed(*game, -1);
    for (int t = 0; t < 5; ++t) {
      game->editor.category = static_cast<int16_t>(t);
      turns(2);
      shots.push_back(shoot("map editor palette, tab " + std::to_string(t)));
    }
    // An object with check rows, selected, its panel beside it.
    const int conveyor = scenes::addRow(*game, Kind::Conveyor, 500, 300, 200, 20, "*clockwise");
    game->selection.selplatform = static_cast<int16_t>(conveyor);
    turns(2);
    shots.push_back(shoot("a conveyor's settings panel"));
    game->selection.selplatform = -1;
    openLevelProperties(*game, *host);
    turns(1);
    shots.push_back(shoot("level properties"));
    closeLevelProperties(*game);

    for (int k = 0; k < kPaletteOffered; ++k) game->level.info.amt[k] = 1;
    modeGameEdit(*game);
    setSpeed(*game, -1);
    turns(2);
    shots.push_back(shoot("play-edit palette"));

    modeGame(*game);
    turns(2);
    shots.push_back(shoot("play, the statistics"));
    game->loop.placedcount = 1;
    completeLevel(*game);
    turns(1);
    shots.push_back(shoot("tally: time"));
    TallyState& t = game->campaign.tally;
    for (int k = 0; k < 1000 && !(t.stage == 1 && t.verdictShown); ++k) tallyTick(*game);
    shots.push_back(shoot("tally: objects"));
    for (int k = 0; k < 1000 && t.stage < 3; ++k) tallyTick(*game);
    for (int k = 0; k < 40; ++k) tallyTick(*game);
    shots.push_back(shoot("summary"));
    return shots;
  }

  TempDir dir;
  std::unique_ptr<test::LoopbackServer> server;
  std::unique_ptr<Game> game;
  std::unique_ptr<FakeHost> host;
  std::unique_ptr<SettingsStore> store;
  std::function<void(const std::string&)> seen;
};

// The text is shown whole: as one text, or broken over two lines drawn one after the other
// (at a space, or after a hyphen).
bool shows(const Shot& s, std::string_view text) {
  for (size_t i = 0; i < s.texts.size(); ++i) {
    if (s.texts[i].text == text) return true;
    if (i + 1 == s.texts.size()) continue;
    const std::string& a = s.texts[i].text;
    const std::string& b = s.texts[i + 1].text;
    if (a + " " + b == text || (!a.empty() && a.back() == '-' && a + b == text)) return true;
  }
  return false;
}

// Words of the game's insides that a player never reads.
constexpr std::string_view kInsideWords[] = {"entities", "entity", "efficiency", "challenges", "gigan ", "inarea",
                                             "nobuild", "circlehydraulic", "attachobj", "detachobj"};

std::string insideWordIn(std::string_view text) {
  const std::string lower = toLower(text) + " ";
  for (const std::string_view w : kInsideWords)
    if (lower.find(w) != std::string::npos) return std::string(w);
  return {};
}

TEST_F(PlayerText, EveryScreenUsesTheGamesWordsForScoresAndCampaign) {
  const std::vector<Shot> shots = walk();
  const std::map<std::string, std::vector<std::string>> expected = {
      {"main menu, the column and a hint", {"Campaign", "Campaign: the task menu, to pick a task and a level"}},
      {"map editor palette, tab 1", {"In area", "No build"}},
      {"map editor palette, tab 3", {"Piston", "Circle piston"}},
      {"map editor palette, tab 4", {"Push-button", "Counter", "Buffer", "Goal"}},
      {"level properties", {"Time", "Dots kept", "Objects", "Medium", "Giant"}},
      {"play-edit palette", {"In area", "Push-button", "x1"}},
      {"tally: time", {"0 seconds"}},
      {"tally: objects", {"1 object"}},
      {"summary", {"Time", "Objects", "Dots kept", "best 1 object", "this run 1 object"}},
  };
  for (const Shot& s : shots) {
    for (const Surface::TextRecord& t : s.texts) EXPECT_EQ(insideWordIn(t.text), "") << s.screen << ": " << t.text;
    const auto want = expected.find(s.screen);
    if (want == expected.end()) continue;
    for (const std::string& text : want->second) EXPECT_TRUE(shows(s, text)) << s.screen << " lacks \"" << text << '"';
  }
  // Every hint the controls can show, whatever screen they are on.
  for (ControlId id = 0; id < static_cast<ControlId>(game->ui.controls.size()); ++id) {
    const std::string hint = hintOf(game->ui, id);
    EXPECT_EQ(insideWordIn(hint), "") << control(game->ui, id).name << ": " << hint;
  }
  EXPECT_EQ(countedNoun(1, "object", "objects"), "1 object");
  EXPECT_EQ(countedNoun(0, "object", "objects"), "0 objects");
  EXPECT_EQ(countedNoun(2, "second", "seconds"), "2 seconds");
}

TEST_F(PlayerText, EveryTextStandsOutFromWhatLiesBehindIt) {
  for (const Shot& s : walk()) {
    for (const Surface::TextRecord& t : s.texts) {
      const Rgb back = behindText(s.behind, t);
      const double ratio = contrast(t.color, back);
      EXPECT_GE(ratio, 4.5) << s.screen << ": \"" << t.text << "\" " << hex(t.color) << " on " << hex(back) << " at ("
                            << t.x << ", " << t.y << ")";
    }
  }
}

// Captions are whole words that fit their controls: a button's inside its face, a check
// box's between its box and its right edge, on every screen of the walk.
TEST_F(PlayerText, CaptionsFitTheirControls) {
  const auto check = [&](const std::string& screen) {
    const Surface& s = game->render.window;
    for (ControlId id = 0; id < static_cast<ControlId>(game->ui.controls.size()); ++id) {
      const Control& c = control(game->ui, id);
      if (!isShown(game->ui, id) || c.caption.empty() || !c.picture.empty()) continue;
      const UiBox b = screenBox(game->ui, id);
      const int w = s.textWidth(c.caption, c.textSize);
      if (c.kind == ControlKind::Button) {
        EXPECT_LE(w, b.w - 4) << screen << ": " << c.name << " \"" << c.caption << '"';
      } else if (c.kind == ControlKind::CheckBox) {
        EXPECT_LE(std::min(kCheckBoxSize, b.h) + 6 + w, b.w) << screen << ": " << c.name << " \"" << c.caption << '"';
      }
    }
  };
  walkThen(check);
}

TEST(Contrast, FollowsTheWcagFormula) {
  EXPECT_NEAR(contrast(rgb(0, 0, 0), rgb(255, 255, 255)), 21.0, 1e-9);
  EXPECT_NEAR(contrast(rgb(255, 255, 255), rgb(255, 255, 255)), 1.0, 1e-9);
  EXPECT_NEAR(contrast(rgb(118, 118, 118), rgb(255, 255, 255)), 4.54, 0.01);  // the AA grey on white
}

}  // namespace
}  // namespace fizz
