// The frame loop's state: the speed and pacing, the frame counters, the scores and the
// flags that every rule reads (the level is complete, the intro runs, a reset is due).
//
// The loop itself lives in the shell (shell/frame_loop.h); its state lives here, with the
// level, because the simulation, the machines, the sounds and the drawing all read it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/numeric.h"

namespace fizz {

// Every screen is a mode of the one window. Files, traces and settings name the modes by
// the words of modeName.
enum class Mode : uint8_t { Menu, Challenges, UserMade, NewTask, GameEdit, Game, MapEdit };
constexpr int kModeCount = 7;

// "menu", "challenges", "usermade", "newtask", "gameedit", "game", "mapedit".
std::string_view modeName(Mode m);
// The mode named exactly by name; nothing for any other word.
std::optional<Mode> modeFromName(std::string_view name);
// The modes in which a level is played or edited.
constexpr bool isPlayMode(Mode m) { return m == Mode::Game || m == Mode::GameEdit || m == Mode::MapEdit; }
// The modes in which the canvas takes edits: the map editor and play-edit.
constexpr bool isEditMode(Mode m) { return m == Mode::MapEdit || m == Mode::GameEdit; }
// The menu screens, which share the menu music.
constexpr bool isMenuScreen(Mode m) { return m == Mode::Menu || m == Mode::Challenges || m == Mode::UserMade; }

struct LoopState {
  Mode mode = Mode::Menu;
  int16_t speed = 1;             // -1 paused, 0 slow, 1 normal, 2 fast
  int16_t savedspeed = 1;        // the last speed other than -1
  int frameinterval = 15;        // ms between drawn frames at the current speed
  uint32_t lasttick = 0;         // tick at which the last frame started
  uint32_t musictick = 0;        // lasttick at the last music check
  Flag exitrequested = kFalse;   // the window closed: the loop ends after this turn
  int16_t mousebutton = 0;       // 0 none, 1 left, 2 right, 4 middle
  float mousex = 0, mousey = 0;  // last mouse position in window units
  uint32_t frameserial = 0;      // frames run since start, never wraps in practice (caches)
  int16_t framecount = 0;        // 0..1000, wraps
  int32_t longframecount = 0;    // 0..10000, wraps
  int16_t playhundreds = 0;      // 0..10
  int16_t settlecount = 0;       // frames before a goal box may complete the level
  int16_t resetcountdown = 0;    // frames until a requested level reset
  Flag levelcomplete = kFalse;
  Flag completionPending = kFalse;  // a goal box completed the level; the tally has not run yet
  int16_t introcountdown = 0;    // frames left of the main menu's intro
  int16_t playtime = 0;          // frames played in "game" mode, capped at 30000
  int16_t placedcount = 0;       // objects and wires the player placed (entities score)
  int16_t lostdots = 0;
  Flag playtimeMarked = kFalse;  // the first "game" frame since entering the mode has run
  int16_t framesthissecond = 0;
  int16_t lastsecond = -1;
  int16_t fps = 0;               // what the frames-per-second label shows
  int16_t escapeheld = 0;
  Flag resetkeyheld = kFalse;
  int16_t shifthold = 0, althold = 0, ctrlhold = 0;
  Flag speedkeyheld = kFalse;
  int16_t machinesoundhold = 0;
  Flag goalreachededit = kFalse, goalchimed = kFalse;
  int16_t panelkeyrepeat = 0;
  int16_t newtaskcountdown = 0;
  int16_t dropshadowSeen = 1;    // the drop-shadow setting at the last frame
  int16_t pushbuttonhold = 0;    // frames until the pressed push-button box may be pressed again; -1 while held
  Flag escapePressed = kFalse;   // Escape asked for the on-screen menu button this frame
  Flag exitImmediately = kFalse; // the Exit button: end without writing lastmap.tmp
  Flag modalWasOpen = kFalse;    // a dialog was open at the last turn
  Flag escapeSwallowed = kFalse; // this press of Escape closed a menu, dialog or panel
};

// The efficiency score of a run: 100 - lostdots / maxdots x 100, rounded half to even and
// held within 0..100 (a level can lose more dots than it has: they respawn). A level
// without dots loses none.
int efficiencyPercent(int lostdots, int maxdots);
// The seconds a run is graded on: the integer part of playtime x 0.032 (the clock on the
// HUD rounds instead).
int runSeconds(int playtime);
// The grade a score reaches against goals {gold, silver, pass}: 0 gold, 1 silver, 2 pass,
// 3 none met. Time and objects are met at or below a goal, dots kept (higherIsBetter) at or
// above. The completion's summary grades the best results with it, the HUD the run so far.
int gradeOf(int score, const std::array<int16_t, 3>& goals, bool higherIsBetter);

// A goal box completed the level: the world stops at once (levelcomplete), and the
// campaign's completion runs when the frame loop next looks (completionPending). Only the
// first request counts.
inline void requestCompletion(LoopState& loop) {
  if (loop.levelcomplete) return;
  loop.levelcomplete = kTrue;
  loop.completionPending = kTrue;
}

}  // namespace fizz
