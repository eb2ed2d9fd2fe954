#include "campaign/tasks.h"

#include <algorithm>

#include "base/text.h"
#include "campaign/campaign_state.h"

namespace fizz {

int campaignLevelNumber(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (!endsWith(name, ".physm") || name.size() < 8) return 0;
  const char a = name[name.size() - 8], b = name[name.size() - 7];
  if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
  const int n = (a - '0') * 10 + (b - '0');
  return n >= 1 && n <= 10 ? n : 0;
}

std::vector<std::filesystem::path> findTasks(const std::filesystem::path& appFolder) {
  std::vector<std::filesystem::path> tasks;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(appFolder / "levels", ec)) {
    std::error_code e2;
    if (entry.is_directory(e2) && std::filesystem::exists(entry.path() / "task.jpg", e2)) tasks.push_back(entry.path());
  }
  std::sort(tasks.begin(), tasks.end());
  return tasks;
}

int clampTask(int stored, int taskCount) { return taskCount <= 0 ? 0 : std::clamp(stored, 0, taskCount - 1); }

// The task menu arrives with the campaign; the new-task countdown already calls here.
void showTaskMenu(CampaignContext&) {}

}  // namespace fizz
