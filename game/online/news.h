// The news line and the version check.
#pragma once

namespace fizz {
struct OnlineContext;

// Runs once as the frame loop starts.
void checkNewsAndVersion(OnlineContext& game);

}  // namespace fizz
