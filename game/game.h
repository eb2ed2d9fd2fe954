// The game context: one struct that owns the level tables and the game-wide state of every
// subsystem. Subsystem functions take it (or the part they own) by reference as their
// first argument; there are no hidden globals.
//
// The state is grouped by owner so a reader sees who writes what:
//   level     the tables and the level header (level/)
//   loop      the frame loop's counters, speed and scores (shell/)
//   sim       the dots' floor line, the collision grid (sim/sim_state.h)
//   machines  behaviours, logic and wire signals (machines/machine_state.h)
//   settings  the player's preferences (shell/)
//   editor    selection, the pending tool, pick modes (editor/)
//   render    the pictures, the static layer, the draw order (render/render_state.h)
//   campaign  the loaded map's path and campaign position, the level record (campaign/)
//   online    the catalogue identity of a downloaded level (online/)
//   ui        which panels are shown (shell/)
//   audio     the sound bank and the music (audio/)
//   folders   where assets are read and the player's files are written
// Each group grows with its subsystem; fields carry the names the game's rules use.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "audio/sound_bank.h"
#include "base/random.h"
#include "level/level.h"
#include "machines/machine_state.h"
#include "render/render_state.h"
#include "sim/sim_state.h"

namespace fizz {

struct LoopState {
  std::string mode = "menu";     // "menu", "challenges", "usermade", "newtask", "gameedit", "game", "mapedit"
  int16_t speed = 1;             // -1 paused, 0 slow, 1 normal, 2 fast
  int16_t savedspeed = 1;        // the last speed other than -1
  int frameinterval = 15;        // ms between frames at the current speed
  uint32_t lasttick = 0;         // tick at which the last frame started
  uint32_t musictick = 0;        // lasttick at the last music check
  int16_t catchupcount = 0;      // back-to-back frames at fast speed, 0..3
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
};


struct SettingsState {
  int16_t fullscreen = 1;        // 1 = borderless window
  int16_t dropshadow = 1;        // 0 or 1
  int16_t showfps = 0;           // 0 or 1 (stored only)
  int16_t blockdetail = 0;       // 0 "Detailed", 1 "Simple"
  int16_t velkorn = 0;           // developer flag
  int16_t recordcount = 0;
  Flag recording = kFalse;
};

struct EditorState {
  std::string createtool;        // the palette tool waiting to be placed, "" = none
  int16_t selplatform = -1;      // the selected object, -1 = none
  int16_t selwire = -1;          // the selected wire, -1 = none
  int16_t hoverplatform = -1;    // the object under the pointer, -1 = none
  Flag wireMode = kFalse;        // the wire tool
  Flag attachMode = kFalse;      // pick modes of the settings panels
  Flag syncMode = kFalse;
  Flag nailMode = kFalse;
  Flag multiselect = kFalse;     // a rubber-band selection exists
  int16_t bandMode = 0;          // 0 none, 1 selecting, 2 deselecting
  int16_t lastPickModes = 0;     // wire/attach/sync tools as last seen by the frame loop
};


struct CampaignState {
  std::filesystem::path mappath;   // the map file currently loaded
  int16_t levelnumber = 0;         // 1..10 for a campaign level, 0 otherwise
  std::filesystem::path taskfolder;  // folder of the campaign level's task (the level list)
  int completionInterval = 0;      // completion timer, ms
  Flag completionTimerOn = kFalse;
};

struct OnlineState {
  std::string levelid;             // catalogue identity of a downloaded level, "" = none
};

struct UiState {
  Flag propertiesShown = kFalse;   // the Level Properties panel
  Flag numericEntryShown = kFalse; // the one-line text-entry box
  Flag menuButtonShown = kFalse;   // the on-screen menu button of the play modes
  Flag menuShownBefore = kFalse;   // the intro plays only on the first visit to the menu
  Flag completePanelShown = kFalse;
  Flag lastLevelPanelShown = kFalse;
  Flag ratingPanelShown = kFalse;
};

struct Folders {
  std::filesystem::path app;       // assets beside the program, read-only
  std::filesystem::path user;      // everything the game writes
};

struct Game {
  Folders folders;
  Level level;
  LoopState loop;
  SimState sim;
  MachineState machines;
  SettingsState settings;
  EditorState editor;
  RenderState render;
  CampaignState campaign;
  OnlineState online;
  UiState ui;
  AudioState audio;
  Rng rng;                         // the simulation's generator
};

}  // namespace fizz
