// The campaign's state (`campaign`): the loaded map's path and campaign position and the
// completion timer; and CampaignContext, the game as the campaign sees it.
#pragma once

#include <cstdint>
#include <filesystem>

#include "ui/ui.h"

namespace fizz {

struct CampaignState {
  std::filesystem::path mappath;     // the map file currently loaded
  int16_t levelnumber = 0;           // 1..10 for a campaign level, 0 otherwise
  std::filesystem::path taskfolder;  // folder of the campaign level's task (the level list)
  int16_t task = 0;                  // the task shown on the task menu
  int completionInterval = 0;        // completion timer, ms
  Flag completionTimerOn = kFalse;
};

struct CampaignContext : virtual UiContext {
  CampaignState campaign;
};

}  // namespace fizz
