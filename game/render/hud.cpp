/*
 * Draws the heads-up display over the window and supplies the texts and colours it uses. drawHud
 * lays down the volume icons and the small speed and edit buttons, then the selection frames. Last
 * comes either the goal strip while editing a game level or the live statistics while playing.
 * Scores are graded by courseGrades and coloured by gradeColour. stripPlace fixes the goal strip's
 * position both when it is drawn and in goalStripBottom, so the two agree. drawNewsTicker advances
 * its ticker on every call.
 */
#include "render/hud.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/numeric.h"
#include "render/render_state.h"
#include "render/sprites.h"

namespace fizz {

std::string timeText(int playtime) {
  // playtime counts in steps of 0.032 s, so 2000 becomes 64 s, which the loop splits into "01:04".
  // At most 101 minutes are split off; anything beyond that stays in the seconds.
  int s = roundToInt(playtime * 0.032);
  int m = 0;
  for (int steps = 0; s >= 60 && steps < 101; ++steps) {
    s -= 60;
    m += 1;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d:%s%d", m < 10 ? "0" : "", m, s < 10 ? "0" : "", s);
  return buf;
}

std::string efficiencyText(int lostdots, int maxdots) { return std::to_string(efficiencyPercent(lostdots, maxdots)) + "%"; }

std::array<int, 3> courseGrades(const LoopState& loop, const LevelInfo& info) {
  // The order time, objects, dots kept matches drawStatistics' icons and goalStrip's scores.
  return {gradeOf(runSeconds(loop.playtime), info.timegoal, false), gradeOf(loop.placedcount, info.entsgoal, false),
          gradeOf(efficiencyPercent(loop.lostdots, info.maxdots), info.effgoal, true)};
}

Rgb gradeColour(int grade) {
  // Any grade other than 0, 1 or 2 gets the red of none.
  switch (grade) {
    case 0: return rgb(122, 84, 0);    // gold, dark enough for 4.5:1 on the light tiles
    case 1: return rgb(84, 100, 128);  // silver
    case 2: return rgb(156, 78, 24);   // pass
    default: return rgb(196, 24, 24);  // none
  }
}

namespace {

// One score's goals: "Time 3 / 6 / 20 s" with each goal in its medal's colour; a goal the
// level does not set (below 0) shows a dash.
struct StripPart {
  std::string text;
  Rgb colour;
};

struct UiStripPlace {
  int x, y, w, h;
};

std::vector<StripPart> goalStrip(const LevelInfo& info) {
  std::vector<StripPart> parts{{"Goals", kHudTextColor}};
  const auto score = [&parts](const char* name, const std::array<int16_t, 3>& goals, const char* unit) {
    parts.push_back({std::string("   ") + name + " ", kHudTextColor});
    for (size_t i = 0; i < goals.size(); ++i) {
      if (i > 0) parts.push_back({" / ", kHudTextColor});
      // Goal i is coloured as grade i, so the three goals read gold, silver and pass.
      parts.push_back({goals[i] < 0 ? std::string("-") : std::to_string(goals[i]), gradeColour(static_cast<int>(i))});
    }
    parts.push_back({unit, kHudTextColor});
  };
  score("Time", info.timegoal, " s");
  score("Objects", info.entsgoal, "");
  score("Dots kept", info.effgoal, "%");
  return parts;
}

}  // namespace

std::string goalStripText(const LevelInfo& info) {
  std::string text;
  for (const StripPart& p : goalStrip(info)) text += p.text;
  return text;
}

int volumeBarsLit(int volume) {
  const int v = std::clamp(volume, 0, 100);
  // The division rounds up, so any volume above 0 lights at least one bar. With 5 bars, for
  // instance, volume 1 lights (5 + 99) / 100 = 1 bar and volume 81 lights all 5.
  return (v * kVolumeBars + 99) / 100;
}

namespace {

void masked(Surface& s, const Sprites& sp, int x, int y, int sprite) {
  const Surface& pic = sp.at(sprite);
  s.copyMasked(x, y, pic.width(), pic.height(), pic, sp.at(sprite + 1), 0, 0);
}

void opaque(Surface& s, const Surface& pic, int x, int y) { s.copyFrom(x, y, pic.width(), pic.height(), pic, 0, 0); }

// A volume icon with its scale lit up to the volume: the bars above it are the unlit
// picture's.
void drawVolumeIcon(Surface& s, int left, int top, const Surface& icon, const Surface& unlit, int volume) {
  opaque(s, icon, left, top);
  const int lit = volumeBarsLit(volume);
  const int from = kVolumeBarLeft + kVolumeBarStep * lit;
  // from is where the first unlit bar starts, and the unlit picture's columns from there rightward
  // are copied over. This happens only when the unlit picture's size matches the icon; otherwise
  // the icon stays fully lit.
  if (lit < kVolumeBars && unlit.width() == icon.width() && unlit.height() == icon.height())
    s.copyFrom(left + from, top, icon.width() - from, icon.height(), unlit, from, 0);
}

// While its volume is dragged an icon turns into a slider showing the volume.
void drawVolumeSlider(Surface& s, int left, int top, const Surface& icon, int volume) {
  const int w = icon.width(), h = icon.height();
  const Rgb edge = rgb(150, 150, 150);
  s.box(left, top, left + w, top + h, edge, Pen{}, Fill{FillStyle::Solid, rgb(255, 255, 255)});
  // The grey part covers the volume's share of the width: volume 50 on a 60-pixel icon ends at
  // left + 30.
  s.box(left, top, roundToInt(left + volume / 100.0 * w), top + h, edge, Pen{}, Fill{FillStyle::Solid, rgb(200, 200, 200)});
}

bool over(const RenderContext& game, int x, int y, const Surface& pic) {
  const double mx = game.loop.mousex, my = game.loop.mousey;
  // The edges are inclusive, so the test reaches one pixel past the picture's width and height.
  return my >= y && my <= y + pic.height() && mx >= x && mx <= x + pic.width();
}

void drawSmallButtons(RenderContext& game, Surface& s, const Sprites& sp) {
  const Mode mode = game.loop.mode;
  // The buttons move left to x 15 when the menu bar is shown or in map editing, and sit at 155
  // otherwise.
  const int x0 = mode == Mode::MapEdit || game.render.menuBarShown ? 15 : 155;
  const Surface& plain = sp.pctSmallButton[0];
  opaque(s, sp.pctSmallButton[over(game, x0, 17, plain) ? 1 : 0], x0, 17);
  if (mode != Mode::Game) opaque(s, sp.pctSmallButton[over(game, x0 + 70, 17, plain) ? 1 : 0], x0 + 70, 17);
  if (game.loop.speed < 0) {
    masked(s, sp, x0 + 23, 21, slot::kPauseIcon);
  } else {
    // There is one arrow per speed step: one arrow at speed 0, up to four at speed 3 or more, each
    // 4 pixels apart.
    for (int i = 0; i <= std::min<int>(3, game.loop.speed); ++i) masked(s, sp, x0 + 23 + 4 * i, 21, slot::kSpeedArrow);
  }
  if (mode != Mode::Game) masked(s, sp, x0 + 93, 21, slot::kEditIcon);
}

// A frame drawn twice, wide in black and then narrower in colour, so it reads on anything.
void doubleFrame(RenderContext& game, Surface& s, const LevelBox& b, int outer, int inner, Rgb colour) {
  const double vx = game.level.info.viewx, vy = game.level.info.viewy;
  // Taking the min and max lets a box dragged in any direction frame the same pixels.
  const int x1 = roundToInt(std::min(b.x1, b.x2) + vx), x2 = roundToInt(std::max(b.x1, b.x2) + vx);
  const int y1 = roundToInt(std::min(b.y1, b.y2) + vy), y2 = roundToInt(std::max(b.y1, b.y2) + vy);
  s.box(x1, y1, x2, y2, rgb(0, 0, 0), Pen{outer});
  s.box(x1, y1, x2, y2, colour, Pen{inner});
}

// Each score in the colour of the medal it is on course for, with a disc of that colour
// before its icon, so the colours read even where a tile is busy.
void drawStatistics(RenderContext& game, Surface& s, const Sprites& sp) {
  constexpr double kSize = 12;
  const std::array<int, 3> grades = courseGrades(game.loop, game.level.info);
  const int icons[3] = {slot::kClock, slot::kEntities, slot::kEfficiency};
  const std::string texts[3] = {timeText(game.loop.playtime), std::to_string(game.loop.placedcount),
                                efficiencyText(game.loop.lostdots, game.level.info.maxdots)};
  const int textX[3] = {35, 31, 35};
  for (size_t k = 0; k < 3; ++k) {
    // Rows are 18 pixels apart, starting at y 60. The grade disc spans x 8 to 16, left of the icon
    // at x 20.
    const int y = 60 + 18 * static_cast<int>(k);
    const Rgb colour = gradeColour(grades[k]);
    s.box(8, y + 3, 16, y + 11, rgb(40, 40, 40), Pen{}, Fill{FillStyle::Solid, colour});
    masked(s, sp, 20, y, icons[k]);
    s.drawText(textX[k], y, texts[k], colour, kSize);
  }
}

// Where the goal strip goes: beside the HUD's buttons, or below them when the window is too
// narrow for it there.
UiStripPlace stripPlace(const Surface& s, const std::vector<StripPart>& parts) {
  constexpr double kSize = 12;
  int width = 0;
  for (const StripPart& p : parts) width += s.textWidth(p.text, kSize);
  constexpr int kLeft = 300, kRoomRight = 220;
  // The strip goes beside the buttons when it, plus a 12-pixel margin, ends at least 220 pixels
  // from the right edge. On a 1280-wide window that allows strips up to 748 pixels wide.
  const bool beside = kLeft + width + 12 <= s.width() - kRoomRight;
  return {beside ? kLeft : 155, beside ? 20 : 48, width, s.textHeight(kSize)};
}

// The goals of the level being solved, on a light strip.
void drawGoalStrip(RenderContext& game, Surface& s) {
  constexpr double kSize = 12;
  const std::vector<StripPart> parts = goalStrip(game.level.info);
  const UiStripPlace at = stripPlace(s, parts);
  s.box(at.x - 6, at.y - 3, at.x + at.w + 6, at.y + at.h + 3, rgb(150, 150, 150), Pen{},
        Fill{FillStyle::Solid, rgb(250, 248, 240)});
  int x = at.x;
  for (const StripPart& p : parts) {
    s.drawText(x, at.y, p.text, p.colour, kSize);
    x += s.textWidth(p.text, kSize);
  }
}

}  // namespace

int goalStripBottom(RenderContext& game) {
  const UiStripPlace at = stripPlace(game.render.window, goalStrip(game.level.info));
  // The 3 matches the bottom padding of the strip's box in drawGoalStrip, so this is the first row
  // below the drawn strip.
  return at.y + at.h + 3;
}

void drawHud(RenderContext& game) {
  if (game.loop.levelcomplete) return;
  RenderState& r = game.render;
  Surface& s = r.window;
  const Sprites& sp = r.sprites;
  const int w = s.width(), h = s.height();
  const Mode mode = game.loop.mode;

  for (int k = 0; k < 2; ++k) {
    const Surface& icon = sp.pctVolume[k];
    // Sound's icon sits 200 pixels from the right edge and music's at 100, both resting on the
    // bottom. volumeDrag values 1 and 2 select which icon shows its slider.
    const int left = w - 200 + 100 * k, top = h - icon.height();
    const int volume = k == 0 ? game.audio.soundvolume : game.audio.musicvolume;
    drawVolumeIcon(s, left, top, icon, sp.pctVolumeUnlit[k], volume);
    if (r.volumeDrag == k + 1) drawVolumeSlider(s, left, top, icon, volume);
  }
  if (mode == Mode::Game || mode == Mode::GameEdit || mode == Mode::MapEdit) drawSmallButtons(game, s, sp);
  if (game.selection.bandMode != 0)
    doubleFrame(game, s, game.selection.band, 4, 2, game.selection.bandMode == 1 ? rgb(180, 230, 255) : rgb(255, 130, 55));
  if (game.selection.multiselect) doubleFrame(game, s, game.selection.groupbox, 3, 1, rgb(255, 255, 255));
  if (mode == Mode::GameEdit) drawGoalStrip(game, s);
  if (mode == Mode::Game) drawStatistics(game, s, sp);
}

void drawOutlinedText(RenderContext& game, int x, int y, double size, Rgb colour, Rgb outline, std::string_view text) {
  Surface& s = game.render.window;
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) s.drawText(x + i, y + j, text, outline, size);
  s.drawText(x, y, text, colour, size);
}

bool escapeMessageShown(const LoopState& loop) { return loop.mode != Mode::Menu && loop.escapeheld > 0; }

void drawMessages(RenderContext& game) {
  const LoopState& loop = game.loop;
  if (escapeMessageShown(loop)) {
    Surface& s = game.render.window;
    drawOutlinedText(game, 30, 60, 12, rgb(255, 255, 255), rgb(200, 10, 10), "hold escape to exit to menu");
    s.line(30, 90, 210, 90, rgb(10, 10, 10), Pen{4});
    // The red bar grows 6 pixels per escapeheld step over a 180-pixel track, which it fills at 30.
    s.line(30, 90, 30 + 6 * loop.escapeheld, 90, rgb(200, 10, 10), Pen{4});
  } else if (loop.goalreachededit) {
    drawOutlinedText(game, 30, 60, 12, rgb(240, 240, 255), rgb(20, 50, 90), "press finalize when you have the level solved");
  }
}

void drawNewsTicker(RenderContext& game) {
  RenderState& r = game.render;
  r.tickerPos = static_cast<int16_t>(r.tickerPos + 1);
  // The position wraps past 20000 back to 0, which stays within int16_t.
  if (r.tickerPos > 20000) r.tickerPos = 0;
  Surface& s = r.window;
  constexpr double kSize = 14;
  const int w = s.width();
  // The text enters at the right edge and moves a thousandth of the window width per call,
  // reaching x 0 after 1000 calls.
  const int x = w - static_cast<int>(static_cast<int64_t>(r.tickerPos) * w / 1000);
  s.drawText(x, s.height() - s.textHeight(kSize) - 35, r.tickerText, rgb(0, 0, 0), kSize);
}

}  // namespace fizz
