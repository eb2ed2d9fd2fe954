#include "shell/recorder.h"

#include "game.h"

namespace fizz {

// The recorder's check box arrives with the settings screens; the loop already calls here.
void recordFrame(Game&) {}

}  // namespace fizz
