// Tasks and level select: the campaign's tasks (folders of up to ten levels), the stars
// that open them, and the task menu that shows one task at a time.
//
// A star is a gold medal in a level's record (time, entities or efficiency), so a level
// gives up to three. Task k opens when the player holds R(k) stars, read from the task
// folder's "task.dat" (none: 0); task 0 is always open. The menu offers the first three
// tasks; under each of its ten tiles three medal pictures show the level's medals (time,
// entities, efficiency). Clicking a tile plays its level in play-edit (the shell's
// playLevel). Controls: "taskmenu", "tile0".."tile9", "cmdTaskNext", "cmdTaskPrev".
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
// R: the stars a task needs, the whole number in its "task.dat" (missing or unreadable: 0).
int requiredStars(const std::filesystem::path& taskFolder);
// A task's levels: its "*.physm" files sorted by name, at most ten.
std::vector<std::filesystem::path> taskLevels(const std::filesystem::path& taskFolder);

// S: the gold medals in the records of every level of every task. The tasks and their R
// are read afresh on the way; all three are kept in the state.
int countStars(CampaignContext& game);
// Shows task k on the task menu (a task the stars do not open shows task 0), remembers it
// as "lasttask", and fills the tiles and their medals from the records.
void selectTask(CampaignContext& game, int k);

// The milestone notice due at the campaign entry, its marker file created: 0 a new task is
// open (the stars exceed what the second or third task needs, once for each), 1 every
// campaign level has a record, 2 every star is earned; -1 none. frames: how long it shows.
int dueMilestone(CampaignContext& game, int& frames);

// Makes the task menu's controls (hidden).
void buildTaskMenu(CampaignContext& game);
// The pointer at window (x, y) over the task menu: the hovered tile (widened by 5 left,
// right and above and 20 below, for its medals) and its highlight. With press, a hovered
// tile with a level is played.
void taskMenuPointer(CampaignContext& game, int x, int y, bool press);

}  // namespace fizz
