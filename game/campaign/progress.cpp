#include "campaign/progress.h"

#include "campaign/campaign_state.h"

namespace fizz {

// Records arrive with level completion; loadLevel already asks here.
void loadProgress(CampaignContext&, const std::filesystem::path&) {}

}  // namespace fizz
