// The sound bank: the game's sounds, played by name.
//
// Every sound is a short wave file from "gfx" beside the program, loaded at start-up into
// one of 65 slots (0..56 used) on the sound device. Other subsystems ask for a sound by
// name with a volume 0..99; the bank maps the name to a slot, picks among duplicate slots
// so a sound can overlap itself, sets volume and pitch, and plays it once:
//   fixed names        one slot ("squish" -> 6);
//   random names       "hit", "trampoline", "newb": base slot + Int(Rnd x 4);
//   alternating names  "ding0".."ding3", "applause0".."applause2", "sadtrombone": two
//                      slots taken in turn by a toggle kept for the whole run;
//   any other name     slot 0.
// While the chosen slot is playing the bank chooses again (random names roll again,
// alternating names take their other slot), up to 20 choices in all.
//
// Volume: the attenuation of a request is A = Round((100 - volume) / 100 x -5000 x
// (100 - V) / 5) for the sound volume V, so at V = 100 every sound plays at full volume
// and lower V attenuates quiet requests the most. A playing slot only ever gets louder
// from a request; a slot that starts afresh gets A (limited to -10000..0) and, below
// slot 45 (the world sounds, all recorded at 44100 Hz), a pitch of 44100 +- 750 Hz so
// repeated sounds vary. A request may restart the slot and may fix its frequency.
//
// While the main menu's intro runs (game.loop.introcountdown above 0), "mouse" and
// "mouse2" are silent.
//
// Slots 43 and 44 hold the music (music.h). Slots 45..56 are the interface sounds.
//
// The bank plays on a SoundDevice (sound_device.h) that outlives its use; without
// openSoundBank, or with V at 0, every request is silently dropped. When asked
// (logRequests), every request is also written to a log that a headless runner can read
// and clear each frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "audio/music.h"
#include "audio/sound_device.h"
#include "base/numeric.h"

namespace fizz {
struct Game;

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

// The sound bank's and the music's state for the whole run.
struct AudioState {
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

// The file each slot loads ("" for slots loaded on demand or unused).
std::string_view slotFileName(int slot);

// Loads every slot's file from game.folders.app / "gfx" onto the device and sets the bank
// ready. A missing or damaged file leaves its slots empty with one line on stderr naming
// it. Returns the number of slots filled. Calling it again first releases the old buffers.
int openSoundBank(Game& game, SoundDevice& device);
// Releases every buffer and forgets the device (before the device goes away).
void closeSoundBank(Game& game);

// Replaces the slot's sound with the file from "gfx" (the slot is empty when it fails,
// with a line on stderr). False when it failed.
bool loadSlot(Game& game, int slot, std::string_view file);

// Plays a sound by name. volume 0..99 (larger counts as 99); restart stops a playing
// slot first; frequency in Hz, or -1 (or anything up to 10) to keep the chosen pitch.
void playSound(Game& game, std::string_view name, int volume, bool restart, double frequency);

// Stops slots 0..30 where they are playing (every load and mode switch).
void stopAllSounds(Game& game);
// Is the slot playing? False for an empty slot or one outside 0..64.
bool slotPlaying(const Game& game, int slot);
// Sets the slot's attenuation, limited to -10000..0; an empty slot is skipped.
void setSlotVolume(Game& game, int slot, int32_t attenuation);

// The log of requests since the last call, emptied.
std::vector<SoundRequest> takeSoundRequests(Game& game);
// "\"sounds\":[...]": the requests as a JSON member, one object per request with name,
// volume, slot, played, restarted and, for played ones, attenuation and frequency.
std::string soundsJson(const std::vector<SoundRequest>& requests);

}  // namespace fizz
