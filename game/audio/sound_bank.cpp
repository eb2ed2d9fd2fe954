#include "audio/sound_bank.h"

#include "game.h"

namespace fizz {

// No sounds are loaded yet, so nothing can be playing.
void stopAllSounds(Game&) {}

}  // namespace fizz
