// The campaign's state (`campaign`): the loaded map's path and campaign position, the
// level's record, the tasks and the task menu, the completion screens and their timer; and
// CampaignContext, the game as the campaign sees it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "campaign/scoring.h"
#include "ui/ui.h"

namespace fizz {

// A level's record: best results and medals (kNoResult: none yet).
struct ProgressRecord {
  int16_t besttime = kNoResult, bestents = kNoResult, besteff = kNoResult;
  int16_t timemedal = kNoResult, entsmedal = kNoResult, effmedal = kNoResult;
  bool operator==(const ProgressRecord&) const = default;
};

constexpr int kTaskTiles = 10;

// Control ids not made yet (the screens are built only in the game and interactive runs).
template <size_t N>
constexpr std::array<ControlId, N> unbuilt() {
  std::array<ControlId, N> ids{};
  ids.fill(kNoControl);
  return ids;
}
constexpr int kMenuTasks = 3;

// The task menu's controls (made by buildCampaignScreens).
struct TaskMenuControls {
  ControlId panel = kNoControl;
  std::array<ControlId, kMenuTasks> headers{kNoControl, kNoControl, kNoControl};
  std::array<ControlId, kTaskTiles> tiles = unbuilt<kTaskTiles>();
  std::array<ControlId, kTaskTiles> highlights = unbuilt<kTaskTiles>();
  std::array<ControlId, 3 * kTaskTiles> medals = unbuilt<3 * kTaskTiles>();  // tile i: 3i time, 3i+1 entities, 3i+2 efficiency
  ControlId lblStars = kNoControl, cmdNext = kNoControl, cmdPrev = kNoControl, lblNeeded = kNoControl;
};

// The tally and summary panels' controls.
struct CompletionControls {
  ControlId tally = kNoControl;
  std::array<ControlId, 3> headings{kNoControl, kNoControl, kNoControl};
  std::array<ControlId, 3> goalLabels{kNoControl, kNoControl, kNoControl};
  ControlId value = kNoControl;
  std::array<ControlId, 3> lostMarks{kNoControl, kNoControl, kNoControl};
  ControlId verdict = kNoControl;  // the frame; its picture is the verdict shown
  ControlId summary = kNoControl;
  std::array<ControlId, 3> grades{kNoControl, kNoControl, kNoControl};
  std::array<ControlId, 6> results = unbuilt<6>();  // best and this run: time, entities, efficiency
  ControlId cmdRetry = kNoControl, cmdNext = kNoControl, cmdMenu = kNoControl;
  ControlId notice = kNoControl;  // the milestone notice
};

// The completion screens' progress (the tally's stages 0..2, the summary 3).
struct TallyState {
  int stage = -1;               // -1: no tally
  float counter = 0;
  float step = 0;
  int16_t hold = 0;
  int medalSum = 0;
  bool failed = false;
  bool fastForward = false;     // a click may still speed it up
  int ticks = 0;                // the summary's tick counter
  RunScores run;                // this run's scores, as the tally counts them
  std::array<bool, 3> lost{};   // the lost-medal marks shown
  bool verdictShown = false;
  int interval = 40;            // the completion timer, ms
  bool timerOn = false;
  uint32_t lastTick = 0;        // when the timer last ran (the loop's clock)
  bool clockSet = false;
};

struct CampaignState {
  std::filesystem::path mappath;     // the map file currently loaded
  int16_t levelnumber = 0;           // 1..10 for a campaign level, 0 otherwise
  std::filesystem::path taskfolder;  // folder of the campaign level's task (the level list)
  int16_t task = 0;                  // the task shown on the task menu

  ProgressRecord record;             // the loaded level's record
  std::string recordName;            // its file name in "saves" ("" keeps none)
  bool keepRecords = true;           // completions write their records (tools may say no)
  bool fromServer = false;           // the level came from the player-level server
  bool fromEditor = false;           // the level is the map editor's (completion offers Retry only)

  // The task menu.
  std::vector<std::filesystem::path> tasks;  // the task folders, by name
  std::vector<int> required;                 // R(k) of each task
  int stars = 0;                             // S
  int neededNext = 0;                        // R(k + 1)
  int hoveredTile = -1;
  std::array<std::filesystem::path, kTaskTiles> tilePaths;
  TaskMenuControls menu;

  CompletionControls screens;
  TallyState tally;

  // What the campaign asks of the shell, which owns modes and loading (set by the shell).
  std::function<void(const std::filesystem::path&)> playLevel;  // a tile: play-edit that level
  std::function<void()> goToMenu;                              // the Prev arrow of task 0
  std::function<void(int)> storeLastTask;                      // "lasttask" in the settings store
  std::function<void()> onRetry, onNext, onMenu;                // the completion buttons
};

struct CampaignContext : virtual UiContext {
  CampaignState campaign;
};

}  // namespace fizz
