// The heads-up display: the volume icons, the small speed and edit buttons, the rubber
// band and group frame, the goal strip of play-edit, the statistics of "game" mode (each
// score in the colour of the medal it is on course for), and the on-screen messages, drawn
// on the window after everything else of the frame.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/color.h"
#include "level/loop_state.h"

namespace fizz {
struct RenderContext;
struct LevelInfo;

// The colour of the HUD's text: a dark grey that reads on every background tile.
constexpr Rgb kHudTextColor = rgb(52, 56, 66);

// The time shown for playtime frames: "mm:ss", seconds rounded half to even; the minutes
// stop growing after 101.
std::string timeText(int playtime);
// The efficiency shown: efficiencyPercent (level/loop_state.h), then "%".
std::string efficiencyText(int lostdots, int maxdots);

// The grades (gradeOf, 0 gold .. 3 none) the run so far is on course for, time, objects and
// dots kept: the graded seconds, the objects placed and the efficiency against the goals.
std::array<int, 3> courseGrades(const LoopState& loop, const LevelInfo& info);
// The colour of a grade on the HUD, dark enough to read on every background tile: gold,
// silver, pass (bronze), none (red).
Rgb gradeColour(int grade);
// The goal strip of play-edit, one line: each score's gold, silver and pass goals.
std::string goalStripText(const LevelInfo& info);
// The lowest window row the goal strip covers, for what is placed under it.
int goalStripBottom(RenderContext& game);
// The bars of a volume icon's scale lit at volume 0..100: none when silent, all at 100, and
// one from the first step up, so a quiet sound never looks muted.
int volumeBarsLit(int volume);

void drawHud(RenderContext& game);
// Text at (x, y) on the window with a one-pixel outline all round.
void drawOutlinedText(RenderContext& game, int x, int y, double size, Rgb colour, Rgb outline, std::string_view text);
// The Escape bar or the finalize message (the messages of the play modes). The Escape bar
// shows while Escape is held outside the main menu, and hides the finalize message.
bool escapeMessageShown(const LoopState& loop);
void drawMessages(RenderContext& game);
// The news line along the bottom of the main menu.
void drawNewsTicker(RenderContext& game);

}  // namespace fizz
