// Tasks and level select.
#pragma once

#include <filesystem>
#include <vector>

namespace fizz {
struct CampaignContext;

// A level's place in its task: maps named "NN.physm" with NN from 01 to 10 are campaign
// levels (the next-level command looks for the following number in the same folder); 0
// for any other file.
int campaignLevelNumber(const std::filesystem::path& path);

// The campaign's tasks: the sub-folders of the asset folder's "levels" that hold a
// "task.jpg", sorted by name.
std::vector<std::filesystem::path> findTasks(const std::filesystem::path& appFolder);
// The task to show for a stored "lasttask": within the tasks that exist (0 when none).
int clampTask(int stored, int taskCount);

// Shows the task menu (the end of the new-task screen's countdown).
void showTaskMenu(CampaignContext& game);

}  // namespace fizz
