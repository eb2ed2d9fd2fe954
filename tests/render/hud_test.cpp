// The heads-up display: the statistics' text, the small buttons' speed icons, the volume
// slider, the Escape bar and the finalize message, and the news ticker.
#include "render/hud.h"

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace fizz {
namespace {

TEST(StatisticsText, TimeAndEfficiency) {
  const struct {
    int playtime;
    const char* shown;
  } times[] = {{0, "00:00"}, {156, "00:05"}, {3906, "02:05"}, {30000, "16:00"},
               {190625, "101:40"}, {193750, "101:140"}};  // 6100 s, 6200 s: minutes stop at 101
  for (const auto& t : times) EXPECT_EQ(timeText(t.playtime), t.shown) << t.playtime;
  EXPECT_EQ(efficiencyText(10, 40), "75%");
  EXPECT_EQ(efficiencyText(0, 40), "100%");
  EXPECT_EQ(efficiencyText(1, 8), "88%");  // 87.5 rounds half to even
  EXPECT_EQ(efficiencyText(0, 0), "100%");
  EXPECT_EQ(efficiencyText(46, 40), "0%");  // more dots lost than the level has, never below 0
}

// Each score is coloured by the medal it is on course for: time by its graded seconds,
// objects by the count, dots kept by the efficiency (at or above a goal meets it).
TEST(StatisticsColours, EachScoreByTheMedalItIsOnCourseFor) {
  LevelInfo info;
  info.timegoal = {5, 10, 20};
  info.entsgoal = {1, 2, 3};
  info.effgoal = {90, 75, 40};
  info.maxdots = 40;
  struct Case {
    int playtime, placed, lost;
    std::array<int, 3> grades;
  };
  const Case cases[] = {
      {0, 0, 0, {0, 0, 0}},
      {187, 1, 4, {0, 0, 0}},    // 5.98 s is 5 s; 90% exactly
      {188, 2, 5, {1, 1, 1}},    // 6.02 s; 87.5% rounds to 88
      {625, 3, 24, {2, 2, 2}},   // 20 s; 40%
      {657, 4, 25, {3, 3, 3}},   // 21 s; 38%
      {100, 2, 40, {0, 1, 3}},   // every dot lost
  };
  for (const Case& c : cases) {
    LoopState loop;
    loop.playtime = static_cast<int16_t>(c.playtime);
    loop.placedcount = static_cast<int16_t>(c.placed);
    loop.lostdots = static_cast<int16_t>(c.lost);
    EXPECT_EQ(courseGrades(loop, info), c.grades) << c.playtime << " " << c.placed << " " << c.lost;
  }
  // Four colours, none of them the plain text's.
  for (int a = 0; a < 4; ++a) {
    EXPECT_NE(gradeColour(a), kHudTextColor);
    for (int b = a + 1; b < 4; ++b) EXPECT_NE(gradeColour(a), gradeColour(b));
  }
}

TEST(GoalStrip, NamesEveryScoresGoalsAndDashesThoseNotSet) {
  LevelInfo info;
  info.timegoal = {3, 6, 20};
  info.entsgoal = {1, 2, 3};
  EXPECT_EQ(goalStripText(info), "Goals   Time 3 / 6 / 20 s   Objects 1 / 2 / 3   Dots kept - / - / -%");
}

class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useGameFont();
    Sprites& sp = game->render.sprites;
    // Icons as flat colours, so each one's pixels can be counted.
    const auto icon = [&](int slot, int w, int h, Rgb c) {
      sp.tile[slot] = Surface(w, h, c);
      sp.tile[slot + 1] = Surface(w, h, rgb(255, 255, 255));
    };
    icon(slot::kSpeedArrow, 1, 15, kArrow);
    icon(slot::kPauseIcon, 13, 15, kPause);
    icon(slot::kEditIcon, 13, 15, kEdit);
    sp.pctSmallButton[0] = Surface(60, 24, rgb(200, 200, 200));
    sp.pctSmallButton[1] = Surface(60, 24, rgb(210, 230, 250));
    sp.pctVolume[0] = sp.pctVolume[1] = Surface(100, 20, rgb(120, 120, 120));
  }
  static constexpr Rgb kArrow = rgb(0, 90, 0), kPause = rgb(0, 0, 90), kEdit = rgb(90, 0, 0);
  std::unique_ptr<Game> game = test::renderGame(600, 300);
  Surface& window() { return game->render.window; }
};

TEST_F(Hud, SmallButtonShowsOneArrowPerSpeedStepOrThePause) {
  const struct {
    int speed;
    int arrows;
  } cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}};
  for (const auto& c : cases) {
    window().clear(test::kPaper);
    game->loop.speed = static_cast<int16_t>(c.speed);
    drawHud(*game);
    EXPECT_EQ(test::countColour(window(), kArrow), 15 * c.arrows) << c.speed;
    EXPECT_EQ(test::countColour(window(), kPause) > 0, c.speed < 0);
    EXPECT_EQ(test::countColour(window(), kEdit), 0);  // no edit button in "game" mode
  }
  game->loop.mode = Mode::MapEdit;
  drawHud(*game);
  EXPECT_EQ(window().getPixel(15 + 93, 21), kEdit);  // the second button, from x0 = 15
}

TEST_F(Hud, HoveredButtonShowsItsSecondPicture) {
  game->loop.mode = Mode::GameEdit;
  game->loop.mousex = 230;  // over the second button (155 + 70 .. 155 + 130)
  game->loop.mousey = 20;
  drawHud(*game);
  EXPECT_EQ(window().getPixel(160, 18), rgb(200, 200, 200));
  EXPECT_EQ(window().getPixel(230, 18), rgb(210, 230, 250));
}

TEST_F(Hud, DraggedVolumeBecomesASlider) {
  game->audio.musicvolume = 40;
  game->render.volumeDrag = 2;
  drawHud(*game);
  // The music icon is at (600 - 100, 300 - 20); filled grey 200 up to 40 of its 100 pixels.
  EXPECT_EQ(window().getPixel(520, 290), rgb(200, 200, 200));
  EXPECT_EQ(window().getPixel(560, 290), rgb(255, 255, 255));
  EXPECT_EQ(window().getPixel(420, 290), rgb(120, 120, 120));  // the sound icon is left alone
}

// Each icon's scale is lit up to its own volume: the bars above it (from the first unlit
// bar to the icon's right edge) come from the unlit picture.
TEST_F(Hud, VolumeIconsLightTheirBarsUpToTheirVolumes) {
  constexpr Rgb kUnlit = rgb(60, 60, 60);
  game->render.sprites.pctVolumeUnlit[0] = game->render.sprites.pctVolumeUnlit[1] = Surface(100, 20, kUnlit);
  const struct {
    int volume;
    int lit;  // bars
  } cases[] = {{0, 0}, {1, 1}, {17, 2}, {50, 3}, {83, 5}, {84, 6}, {99, 6}, {100, 6}};
  constexpr size_t n = sizeof cases / sizeof cases[0];
  for (size_t k = 0; k < n; ++k) {
    const auto& sound = cases[k];
    const auto& music = cases[(k + 3) % n];  // the other icon at another volume
    game->audio.soundvolume = static_cast<int16_t>(sound.volume);
    game->audio.musicvolume = static_cast<int16_t>(music.volume);
    EXPECT_EQ(volumeBarsLit(sound.volume), sound.lit) << sound.volume;
    window().clear(test::kPaper);
    drawHud(*game);
    for (const auto& [left, c] : {std::pair{400, sound}, std::pair{500, music}}) {
      int unlit = 0;
      for (int x = left; x < left + 100; ++x) unlit += window().getPixel(x, 290) == kUnlit;
      const int expected = c.lit == kVolumeBars ? 0 : 100 - (kVolumeBarLeft + kVolumeBarStep * c.lit);
      EXPECT_EQ(unlit, expected) << "icon at " << left << ", volume " << c.volume;
    }
  }
}

TEST_F(Hud, NothingWhileTheLevelIsComplete) {
  game->loop.levelcomplete = kTrue;
  drawHud(*game);
  EXPECT_EQ(test::changed(window()).count, 0);
}

TEST_F(Hud, EscapeBarGrowsSixPixelsPerFrameHeld) {
  game->loop.escapeheld = 10;
  drawMessages(*game);
  EXPECT_EQ(window().getPixel(89, 90), rgb(200, 10, 10));
  EXPECT_EQ(window().getPixel(100, 90), rgb(10, 10, 10));
  EXPECT_EQ(window().getPixel(100, 93), test::kPaper);
  game->loop.mode = Mode::Menu;
  window().clear(test::kPaper);
  drawMessages(*game);
  EXPECT_EQ(test::changed(window()).count, 0);
}

TEST_F(Hud, FinalizeMessageIsDrawnWithoutASound) {
  game->audio.logRequests = true;
  game->loop.goalreachededit = kTrue;
  drawMessages(*game);
  EXPECT_GT(test::changed(window()).count, 0);
  EXPECT_TRUE(game->audio.requests.empty());  // drawing draws; the frame loop chimes
}

TEST_F(Hud, TickerMovesOnePerFrameAndWraps) {
  game->render.tickerText = "news";
  game->render.tickerPos = 19999;
  drawNewsTicker(*game);
  EXPECT_EQ(game->render.tickerPos, 20000);
  drawNewsTicker(*game);
  EXPECT_EQ(game->render.tickerPos, 0);
}

}  // namespace
}  // namespace fizz
