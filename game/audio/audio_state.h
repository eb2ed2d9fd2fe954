// The audio layer's state and its view of the game: the sound bank's slots on the sound
// device, the music's fades, and the sounds' own random generator.
//
// Which slot a sound takes, its pitch and its loudness are audible choices only: they draw
// on audio.rng, seeded from the world's seed, so the world's tables come out the same
// whether sounds play, are muted or have no device at all.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_device.h"
#include "base/numeric.h"
#include "base/random.h"
#include "level/level_context.h"

namespace fizz {

constexpr int kSoundSlots = 65;
constexpr int kMenuMusicSlot = 43;
constexpr int kPlayMusicSlot = 44;
constexpr int kFirstInterfaceSlot = 45;
constexpr int kStoppedByLoadLast = 30;   // stopAllSounds stops slots 0..30
constexpr int kAlternatingNames = 8;
constexpr int kMaxSlotChoices = 20;

// One playSound request as the bank handled it.
struct SoundRequest {
  std::string name;
  int volume = 0;            // as asked
  int16_t slot = -1;         // the slot chosen; -1 when the request was dropped before choosing
  bool played = false;       // the slot held a sound and was played
  bool restarted = false;    // the playing slot was stopped first
  int32_t attenuation = 0;   // the slot's attenuation after the request (when played)
  int32_t frequency = 0;     // the slot's frequency after the request (when played)
};

constexpr std::array<SoundHandle, kSoundSlots> noSoundSlots() {
  std::array<SoundHandle, kSoundSlots> s{};
  for (SoundHandle& h : s) h = kNoSound;
  return s;
}

struct MusicState {
  int16_t wantedtrack = 0;         // 0 none, 1 menu track, 2 play track
  Flag menuplaying = kFalse;       // slot 43 was started and not stopped since
  int16_t menulevel = 50;          // fade level of the menu track, 0..100 (may end a step below 0)
  Flag playplaying = kFalse;       // slot 44 was started and not stopped since
  int16_t playlevel = 0;           // fade level of the play track, 0..100 (may end a step below 0)
  int16_t trackcounter = 0;        // the play track last chosen, 0..4 (file p(trackcounter + 8).wav)
};

// The sound bank's and the music's state for the whole run.
struct AudioState {
  Rng rng;                                                    // the sounds' own generator
  SoundDevice* device = nullptr;                              // set by openSoundBank
  std::array<SoundHandle, kSoundSlots> slots = noSoundSlots();  // kNoSound = empty slot
  Flag ready = kFalse;                                        // loading has finished
  std::array<int16_t, kAlternatingNames> toggles{};           // 0 first slot next, 1 second
  int16_t soundvolume = 100;                                  // V, 0..100 (setting "volume")
  int16_t musicvolume = 100;                                  // M, 0..100 (setting "mvolume")
  MusicState music;
  bool logRequests = false;             // write every request to `requests`
  std::vector<SoundRequest> requests;   // the log, in order; read and cleared by the caller
};

struct AudioContext : LevelContext {
  AudioState audio;
};

// Seeds the world's generator with seed and the sounds' generator from it, so that one seed
// replays a run exactly, sounds included.
void seedGenerators(AudioContext& game, uint64_t seed);

}  // namespace fizz
