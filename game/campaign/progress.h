// Progress saves: one record file per completed level under the user folder's "saves".
#pragma once

#include <filesystem>

namespace fizz {
struct CampaignContext;

// Looks up the saved record of the level at path (nothing for a level outside "levels").
void loadProgress(CampaignContext& game, const std::filesystem::path& path);

}  // namespace fizz
