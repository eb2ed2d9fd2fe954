#include "campaign/tasks.h"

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

// The task menu arrives with the campaign; the new-task countdown already calls here.
void showTaskMenu(CampaignContext&) {}

}  // namespace fizz
