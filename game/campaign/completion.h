// Level completion: a goal box in "game" mode ends the level.
#pragma once

namespace fizz {
struct CampaignContext;

// The goal box asks for completion, possibly every frame while it stays lit; only the
// first request counts.
void completeLevel(CampaignContext& game);

}  // namespace fizz
