// The game context: one struct that owns the level tables and the game-wide state of every
// subsystem. Subsystem functions take it (or the part they own) by reference as their
// first argument; there are no hidden globals.
//
// The state is grouped by owner so a reader sees who writes what, and each layer of the
// core sees the game through the context of its own layer (level/level_context.h), which
// holds only what lies at or below it:
//   level, loop, view, selection, redraw, rng, folders   LevelContext (level/)
//   audio                                                 AudioContext (audio/)
//   sim                                                   SimContext (sim/)
//   machines                                              MachineContext (machines/)
//   render                                                RenderContext (render/)
//   editor, campaign, online                              their contexts, side by side
//   settings, ui                                          the Game itself (the shell's)
// Each group grows with its subsystem; fields carry the names the game's rules use.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "campaign/campaign_state.h"
#include "editor/editor_state.h"
#include "online/online_state.h"

namespace fizz {

class Host;
class SettingsStore;

// One write to the settings store: section, key, value.
using SettingWrite = std::array<std::string, 3>;

// The player's preferences that the shell keeps (the drawing options are the renderer's,
// the volumes the sound bank's).
struct SettingsState {
  int16_t fullscreen = 1;        // 1 = borderless window
  int16_t showfps = 0;           // 0 or 1 (the frames-per-second label)
  int16_t velkorn = 0;           // developer flag
  int16_t recordcount = 0;       // the last frame recorded
  Flag recording = kFalse;
  int16_t scale = 0;             // 0 Auto, 1..3: the picture is enlarged this many times
  int16_t scaleRoom = 1;         // the largest enlargement the window has room for now (1..3);
                                 // larger choices are greyed and a stored one waits for room
  std::string donate;            // the donation page; "" hides the Donate button
  SettingsStore* store = nullptr;  // where the settings live (the shell's owner keeps it)
  std::vector<SettingWrite> writes;  // the writes since the frame loop last looked (traces)
};

// The controls of the shell's screens, by id (ui/ui.h), made once by buildScreens.
struct ScreenControls {
  ControlId mainMenu = kNoControl, cmdCampaign = kNoControl, cmdMapEditor = kNoControl,
            cmdPlayerLevels = kNoControl, cmdSettings = kNoControl, cmdDonate = kNoControl, cmdExit = kNoControl;
  ControlId altMenu = kNoControl;
  std::array<ControlId, 4> cmdAlt{kNoControl, kNoControl, kNoControl, kNoControl};
  ControlId settings = kNoControl, sldSound = kNoControl, sldMusic = kNoControl, chkFullscreen = kNoControl,
            cmdSettingsOK = kNoControl, cboScale = kNoControl, lblScaleNote = kNoControl;
  ControlId options = kNoControl, hVolume = kNoControl, chkDropShadows = kNoControl, chkShowFPS = kNoControl,
            cboBlockDetail = kNoControl;
  ControlId record = kNoControl, chkRecord = kNoControl, lblRecord = kNoControl;
  ControlId menuButton = kNoControl, cmdMenu = kNoControl;
  ControlId finalize = kNoControl, cmdFinalize = kNoControl;
  ControlId edit = kNoControl, cmdEdit = kNoControl;
  ControlId cmdSpeed = kNoControl, cmdReset = kNoControl, sldHudSound = kNoControl, sldHudMusic = kNoControl;
  ControlId lblFps = kNoControl;
  ControlId menuBar = kNoControl, mnuFile = kNoControl, mnuNewMap = kNoControl, mnuSaveMap = kNoControl,
            mnuLoadMap = kNoControl, mnuLevelProperties = kNoControl, mnuMode = kNoControl, mnuMapEdit = kNoControl,
            mnuGameEdit = kNoControl, mnuGame = kNoControl, mnuCheckLevel = kNoControl;
  ControlId taskMenu = kNoControl, browser = kNoControl, pagedList = kNoControl;
  ControlId keptParts = kNoControl;
};

// What a level tells the player about itself (shell/level_notes.h, shell/hints.h): the
// card shown as it opens, the banner of a run that can no longer earn a medal, and the
// hints given the first time the campaign shows something.
struct LevelNotesState {
  ControlId levelCard = kNoControl, lblCardTitle = kNoControl, lblCardAuthor = kNoControl;
  std::array<ControlId, 3> lblCardGoals{kNoControl, kNoControl, kNoControl};  // time, objects, dots kept
  ControlId noMedal = kNoControl, lblNoMedal = kNoControl, cmdNoMedalRetry = kNoControl, cmdNoMedalEdit = kNoControl;
  ControlId firstHint = kNoControl, lblFirstHint = kNoControl;
  uint32_t cardSince = 0;               // host tick at which the card was shown
  std::vector<std::string> hintsDue;    // first-meeting hints (their store keys) waiting their turn
  std::string hintShown;                // the key of the first-meeting hint on screen, "" none
  uint32_t hintSince = 0;               // host tick at which it was shown
  std::vector<std::string> hintsTold;   // the first-meeting hints shown in this run of the game
};

// File > Check Level (shell/level_check.h): its dialog and the searches it started.
struct LevelCheckRun;
struct LevelCheckState {
  ControlId panel = kNoControl, lblProgress = kNoControl, pctBar = kNoControl, pctBarDone = kNoControl,
            cmdCancel = kNoControl, lblSummary = kNoControl, lstResults = kNoControl, cmdShow = kNoControl,
            cmdClose = kNoControl;
  long tries = 600;                          // the search's budget (a test's smaller)
  std::shared_ptr<LevelCheckRun> run;        // the search the dialog shows, running or done
  std::vector<std::shared_ptr<LevelCheckRun>> ending;  // cancelled, their threads not yet ended
  std::vector<std::string> solutions;        // the solution of each row of the results list
};

// Which of the shell's panels are shown.
struct ScreensState {
  ScreenControls c;
  Flag built = kFalse;
  Host* host = nullptr;          // the host the screens' commands reach the window through
  int heldButtons = 0;           // mouse buttons down, as the events told
  int canvasButtons = 0;         // of those, the ones pressed on the level (no control took them)
  int16_t playedFrom = 0;        // where the level being played came from: 0 none, 1 campaign, 2 player levels
  Mode authorMode = Mode::MapEdit;  // while the map editor's menu bar shows (campaign.fromEditor):
                                    // the edit mode the author tests from, where Edit and Retry return
  Flag menuShownBefore = kFalse;   // the intro plays only on the first visit to the menu
  Flag completePanelShown = kFalse;
  Flag lastLevelPanelShown = kFalse;
  Flag ratingPanelShown = kFalse;
  LevelNotesState notes;
  Flag keptPartsUnused = kFalse;   // the level's kept parts were not taken back (No, or no answer
                                   // yet): leaving without parts leaves them kept
  LevelCheckState check;
};

struct Game final : EditorContext, CampaignContext, OnlineContext {
  SettingsState settings;
  ScreensState screens;
};

}  // namespace fizz
