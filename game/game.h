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

#include <cstdint>

#include "base/numeric.h"
#include "campaign/campaign_state.h"
#include "editor/editor_state.h"
#include "online/online_state.h"

namespace fizz {

// The player's preferences that the shell keeps (the drawing options are the renderer's,
// the volumes the sound bank's).
struct SettingsState {
  int16_t fullscreen = 1;        // 1 = borderless window
  int16_t showfps = 0;           // 0 or 1 (stored only)
  int16_t velkorn = 0;           // developer flag
  int16_t recordcount = 0;
  Flag recording = kFalse;
};

// Which of the shell's panels are shown.
struct UiState {
  Flag propertiesShown = kFalse;   // the Level Properties panel
  Flag numericEntryShown = kFalse; // the one-line text-entry box
  Flag menuButtonShown = kFalse;   // the on-screen menu button of the play modes
  Flag menuShownBefore = kFalse;   // the intro plays only on the first visit to the menu
  Flag completePanelShown = kFalse;
  Flag lastLevelPanelShown = kFalse;
  Flag ratingPanelShown = kFalse;
};

struct Game final : EditorContext, CampaignContext, OnlineContext {
  SettingsState settings;
  UiState ui;
};

}  // namespace fizz
