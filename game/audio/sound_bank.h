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
// Every random draw here (the random names' slots, the pitch, the chance restart) comes
// from the sounds' own generator (audio.rng), never the world's: whether and how a sound
// plays cannot change the tables.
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

#include "audio/audio_state.h"
#include "audio/sound_device.h"
#include "base/numeric.h"

namespace fizz {
struct AudioContext;

// The file each slot loads ("" for slots loaded on demand or unused).
std::string_view slotFileName(int slot);

// Loads every slot's file from game.folders.app / "gfx" onto the device and sets the bank
// ready. A missing or damaged file leaves its slots empty with one line on stderr naming
// it. Returns the number of slots filled. Calling it again first releases the old buffers.
int openSoundBank(AudioContext& game, SoundDevice& device);
// Releases every buffer and forgets the device (before the device goes away).
void closeSoundBank(AudioContext& game);

// Replaces the slot's sound with the file from "gfx" (the slot is empty when it fails,
// with a line on stderr). False when it failed.
bool loadSlot(AudioContext& game, int slot, std::string_view file);

// Plays a sound by name. volume 0..99 (larger counts as 99); restart stops a playing
// slot first; frequency in Hz, or -1 (or anything up to 10) to keep the chosen pitch.
void playSound(AudioContext& game, std::string_view name, int volume, bool restart, double frequency);

// Stops slots 0..30 where they are playing (every load and mode switch).
void stopAllSounds(AudioContext& game);
// Is the slot playing? False for an empty slot or one outside 0..64.
bool slotPlaying(const AudioContext& game, int slot);
// Sets the slot's attenuation, limited to -10000..0; an empty slot is skipped.
void setSlotVolume(AudioContext& game, int slot, int32_t attenuation);

// The log of requests since the last call, emptied.
std::vector<SoundRequest> takeSoundRequests(AudioContext& game);
// "\"sounds\":[...]": the requests as a JSON member, one object per request with name,
// volume, slot, played, restarted and, for played ones, attenuation and frequency.
std::string soundsJson(const std::vector<SoundRequest>& requests);

}  // namespace fizz
