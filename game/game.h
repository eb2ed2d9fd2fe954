// The game context: one struct that owns the level tables and the game-wide state of every
// subsystem. Subsystem functions take it (or the part they own) by reference as their
// first argument; there are no hidden globals.
//
// The state is grouped by owner so a reader sees who writes what:
//   level     the tables and the level header (level/)
//   loop      the frame loop's counters, speed and scores (shell/)
//   editor    selection, the pending tool, pick modes (editor/)
//   render    the drawing area and the static layer's switches (render/)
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

#include "base/numeric.h"
#include "audio/sound_bank.h"
#include "base/random.h"
#include "level/level.h"

namespace fizz {

struct LoopState {
  std::string mode = "menu";     // "menu", "challenges", "usermade", "newtask", "gameedit", "game", "mapedit"
  int16_t speed = 1;             // -1 paused, 0 slow, 1 normal, 2 fast
  int16_t savedspeed = 1;
  int16_t placedcount = 0;       // objects and wires the player placed (entities score)
  int16_t playtime = 0;          // frames played in "game" mode, capped at 30000
  int16_t lostdots = 0;
  int32_t playhundreds = 0;
  Flag playtimeMarked = kFalse;  // the "game" mode playing-time marker is set
  Flag levelcomplete = kFalse;
  int16_t resetcountdown = 0;    // frames until a scheduled level reset
  int16_t settlecount = 0;       // frames before a goal box may complete the level
  int16_t framecount = 0;
};

struct EditorState {
  std::string createtool;        // the palette tool waiting to be placed, "" = none
  int16_t selplatform = -1;      // the selected object, -1 = none
  int16_t selwire = -1;          // the selected wire, -1 = none
  Flag attachMode = kFalse;      // pick modes of the settings panels
  Flag nailMode = kFalse;
  Flag multiselect = kFalse;
};

struct RenderState {
  int drawwidth = 1024;          // the drawing area of the window, in pixels
  int drawheight = 768;
  Flag staticOn = kFalse;        // the static layer holds a valid picture
};

struct CampaignState {
  std::filesystem::path mappath;   // the map file currently loaded
  int16_t levelnumber = 0;         // 1..10 for a campaign level, 0 otherwise
  std::filesystem::path taskfolder;  // folder of the campaign level's task
  int completionInterval = 0;      // completion timer, ms
  Flag completionTimerOn = kFalse;
};

struct OnlineState {
  std::string levelid;             // catalogue identity of a downloaded level, "" = none
};

struct UiState {
  Flag propertiesShown = kFalse;   // the Level Properties panel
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
  EditorState editor;
  RenderState render;
  CampaignState campaign;
  OnlineState online;
  UiState ui;
  AudioState audio;
  Rng rng;                         // the simulation's generator
};

}  // namespace fizz
