// Tasks and level select.
#pragma once

#include <filesystem>

namespace fizz {
struct CampaignContext;

// A level's place in its task: maps named "NN.physm" with NN from 01 to 10 are campaign
// levels (the next-level command looks for the following number in the same folder); 0
// for any other file.
int campaignLevelNumber(const std::filesystem::path& path);

// Shows the task menu (the end of the new-task screen's countdown).
void showTaskMenu(CampaignContext& game);

}  // namespace fizz
