/*
 * Maps the game's sound names to slots, loads each slot's wave file into a device buffer, and
 * plays requests by volume, pitch and choice rules. openSoundBank loads kSlotFiles, reading each
 * file once, and marks the bank ready. playSound looks the name up in kNames and picks a slot:
 * fixed, random among four, or alternating between two through a toggle. It then derives the
 * attenuation and frequency, plays the slot once and can log a SoundRequest. Sound randomness
 * comes from game.audio.rng, which seedGenerators derives from the world seed, and soundsJson
 * writes logged requests as a JSON fragment.
 */
#include "audio/sound_bank.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "audio/wave.h"
#include "base/paths.h"
#include "audio/audio_state.h"

namespace fizz {

namespace {

// The slot table: the file each slot loads. Duplicate slots let a sound overlap itself.
constexpr std::array<std::string_view, kSoundSlots> kSlotFiles = {
    "m_1.wav", "m_2.wav", "m_3.wav", "m_1.wav",                  // 0..3   "hit"
    "m_2.wav", "m_3.wav",                                        // 4, 5   not addressed
    "squish.wav", "hydraul_1.wav", "hydraul_2.wav", "fan.wav",   // 6..9
    "r_1.wav", "r_1.wav", "r_2.wav", "r_2.wav",                  // 10..13 "trampoline"
    "mouse_1.wav", "mouse_2.wav", "conveyor_1.wav", "conveyor_2.wav",  // 14..17
    "magn.wav", "magngrab.wav", "magnpush.wav",                  // 18..20
    "newb.wav", "newb.wav", "newb.wav", "newb.wav",              // 21..24 "newb"
    "win.wav", "lose.wav",                                       // 25, 26
    "ding1.wav", "ding2.wav", "ding3.wav",                       // 27..29
    "applause1.wav", "applause2.wav", "sadtrombone.wav",         // 30..32
    "ding0.wav", "applause0.wav",                                // 33, 34
    "applause1.wav", "applause2.wav", "sadtrombone.wav",         // 35..37
    "applause0.wav", "ding0.wav",                                // 38, 39
    "ding1.wav", "ding2.wav", "ding3.wav",                       // 40..42
    "menu.wav", "",                                              // 43 menu music, 44 play music
    "create.wav", "delete.wav", "select.wav", "deselect.wav",    // 45..48
    "move.wav", "resize.wav", "attach.wav", "wireattach.wav",    // 49..52
    "chaching.wav", "fill.wav", "nobuild.wav", "vk.wav",         // 53..56
    "", "", "", "", "", "", "", "",                              // 57..64 unused
};

enum class Choice : uint8_t { Fixed, Random, Alternating };

struct SoundName {
  std::string_view name;
  Choice choice;
  int16_t first;   // the slot, the random base, or the slot taken while the toggle is 0
  int16_t second;  // the slot taken while the toggle is 1
  int8_t toggle;   // the alternating name's toggle
};

// Random names take first plus 0..3, so hit covers slots 0..3 and newb 21..24. Each alternating
// name owns one toggle index, 0..7, into a.toggles.
constexpr SoundName kNames[] = {
    {"hit", Choice::Random, 0, 0, -1},
    {"squish", Choice::Fixed, 6, 0, -1},
    {"hydraulic", Choice::Fixed, 7, 0, -1},
    {"hydraulic2", Choice::Fixed, 8, 0, -1},
    {"fan", Choice::Fixed, 9, 0, -1},
    {"trampoline", Choice::Random, 10, 0, -1},
    {"mouse", Choice::Fixed, 14, 0, -1},
    {"mouse2", Choice::Fixed, 15, 0, -1},
    {"conveyor", Choice::Fixed, 16, 0, -1},
    {"conveyor2", Choice::Fixed, 17, 0, -1},
    {"magn", Choice::Fixed, 18, 0, -1},
    {"magngrab", Choice::Fixed, 19, 0, -1},
    {"magnpush", Choice::Fixed, 20, 0, -1},
    {"newb", Choice::Random, 21, 0, -1},
    {"win", Choice::Fixed, 25, 0, -1},
    {"lose", Choice::Fixed, 26, 0, -1},
    {"ding0", Choice::Alternating, 33, 39, 0},
    {"ding1", Choice::Alternating, 27, 40, 1},
    {"ding2", Choice::Alternating, 28, 41, 2},
    {"ding3", Choice::Alternating, 29, 42, 3},
    {"applause0", Choice::Alternating, 34, 38, 4},
    {"applause1", Choice::Alternating, 30, 35, 5},
    {"applause2", Choice::Alternating, 31, 36, 6},
    {"sadtrombone", Choice::Alternating, 32, 37, 7},
    {"create", Choice::Fixed, 45, 0, -1},
    {"delete", Choice::Fixed, 46, 0, -1},
    {"select", Choice::Fixed, 47, 0, -1},
    {"deselect", Choice::Fixed, 48, 0, -1},
    {"move", Choice::Fixed, 49, 0, -1},
    {"resize", Choice::Fixed, 50, 0, -1},
    {"attach", Choice::Fixed, 51, 0, -1},
    {"wireattach", Choice::Fixed, 52, 0, -1},
    {"chaching", Choice::Fixed, 53, 0, -1},
    {"fill", Choice::Fixed, 54, 0, -1},
    {"nobuild", Choice::Fixed, 55, 0, -1},
    {"vk", Choice::Fixed, 56, 0, -1},
};

// A name not in the table plays slot 0.
constexpr SoundName kUnknownName = {"", Choice::Fixed, 0, 0, -1};

// A linear search; an unknown name returns kUnknownName and so plays slot 0.
const SoundName& findName(std::string_view name) {
  for (const SoundName& n : kNames)
    if (n.name == name) return n;
  return kUnknownName;
}

SoundHandle slotHandle(const AudioState& a, int slot) {
  // No device, or a slot out of range, gives kNoSound, so callers need only one check.
  return a.device && slot >= 0 && slot < kSoundSlots ? a.slots[slot] : kNoSound;
}

void releaseSlot(AudioState& a, int slot) {
  // The slot is cleared even when there is no device to release the buffer on.
  if (a.device && a.slots[slot] != kNoSound) a.device->releaseBuffer(a.slots[slot]);
  a.slots[slot] = kNoSound;
}

void reportBadFile(const std::filesystem::path& path, const std::string& why) {
  std::fprintf(stderr, "fizzmarsh: sound file %s: %s; its slot stays empty\n", path.c_str(), why.c_str());
}

// Makes a buffer for the slot from a loaded wave; false (with a line on stderr) when the
// device refuses it.
bool fillSlot(AudioState& a, int slot, const WaveData& wave, const std::filesystem::path& path) {
  // Overwrites the slot; loadSlot releases the old buffer first and openSoundBank closes the whole
  // bank first.
  a.slots[slot] = a.device->createBuffer(wave);
  if (a.slots[slot] != kNoSound) return true;
  reportBadFile(path, "the sound device has no room for it");
  return false;
}

void jsonString(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

void seedGenerators(AudioContext& game, uint64_t seed) {
  // The world generator takes the seed directly; sound draws use game.audio.rng, so playing sounds
  // never shifts game.rng's sequence.
  game.rng.seed(seed);
  // A generator of its own, started from the world's seed and never in step with it.
  Rng derive(seed ^ 0x50554E44534F554Eull);
  game.audio.rng.seed(derive.nextU64());
}

// A slot out of range gives an empty name, as unused slots have.
std::string_view slotFileName(int slot) { return slot >= 0 && slot < kSoundSlots ? kSlotFiles[slot] : ""; }

int openSoundBank(AudioContext& game, SoundDevice& device) {
  AudioState& a = game.audio;
  // Closing first releases the buffers made on any earlier device.
  closeSoundBank(game);
  a.device = &device;
  const std::filesystem::path folder = game.folders.app / "gfx";
  // Files shared by several slots are read (and reported) once.
  std::map<std::string_view, WaveLoad> files;
  int filled = 0;
  for (int slot = 0; slot < kSoundSlots; ++slot) {
    const std::string_view file = kSlotFiles[slot];
    if (file.empty()) continue;
    const std::filesystem::path path = gamePath(folder, file);
    // fresh is true only for the first slot that names a file; the map's keys view the static
    // table, so they outlive the loop.
    auto [it, fresh] = files.try_emplace(file);
    if (fresh) {
      it->second = loadWaveFile(path);
      // A file that fails to load is reported once, and every slot that shares it stays empty.
      if (!it->second.wave) reportBadFile(path, it->second.error);
    }
    // filled counts slots, so a file shared by four slots adds four.
    if (it->second.wave && fillSlot(a, slot, *it->second.wave, path)) ++filled;
  }
  // The bank is marked ready even when no slot was filled.
  a.ready = kTrue;
  return filled;
}

void closeSoundBank(AudioContext& game) {
  AudioState& a = game.audio;
  for (int slot = 0; slot < kSoundSlots; ++slot) releaseSlot(a, slot);
  a.ready = kFalse;
  a.device = nullptr;
}

bool loadSlot(AudioContext& game, int slot, std::string_view file) {
  AudioState& a = game.audio;
  if (!a.device || slot < 0 || slot >= kSoundSlots) return false;
  // The old buffer is released before loading, so a failed load leaves the slot empty rather than
  // holding the old sound.
  releaseSlot(a, slot);
  const std::filesystem::path path = gamePath(game.folders.app / "gfx", file);
  const WaveLoad load = loadWaveFile(path);
  if (!load.wave) {
    reportBadFile(path, load.error);
    return false;
  }
  return fillSlot(a, slot, *load.wave, path);
}

void playSound(AudioContext& game, std::string_view name, int volume, bool restart, double frequency) {
  AudioState& a = game.audio;
  SoundRequest req;
  if (a.logRequests) {
    req.name = std::string(name);
    req.volume = volume;
  }
  // Every exit below goes through logged(), so each call adds exactly one request while logging is
  // on.
  auto logged = [&] {
    if (a.logRequests) a.requests.push_back(std::move(req));
  };

  // Nothing plays while the bank is not ready, there is no device or the sound volume is 0 or
  // less.
  if (!isTrue(a.ready) || !a.device || a.soundvolume <= 0) return logged();
  // Capping at 99 keeps the factor (100 - volume) at 1 or more, so a request never gets full
  // volume through this term.
  volume = std::min(volume, 99);
  // Mouse sounds are dropped during the main menu's intro.
  if (game.loop.introcountdown > 0 && (name == "mouse" || name == "mouse2")) return logged();

  const SoundName& entry = findName(name);
  auto choose = [&]() -> int {
    switch (entry.choice) {
      case Choice::Random:
        // For rnd() in [0, 1), this picks one of the four slots starting at first.
        return entry.first + floorInt(a.rng.rnd() * 4);
      case Choice::Alternating: {
        int16_t& toggle = a.toggles[entry.toggle];
        const int slot = toggle == 0 ? entry.first : entry.second;
        // The toggle flips on each choice, so consecutive requests alternate between the two
        // slots.
        toggle = static_cast<int16_t>(1 - toggle);
        return slot;
      }
      case Choice::Fixed:
        break;
    }
    return entry.first;
  };
  int slot = choose();
  // A fixed name would only choose the same slot again.
  if (entry.choice != Choice::Fixed)
    for (int choices = 1; choices < kMaxSlotChoices && slotPlaying(game, slot); ++choices) slot = choose();
  req.slot = static_cast<int16_t>(slot);

  SoundDevice& dev = *a.device;
  const SoundHandle h = a.slots[slot];
  if (h == kNoSound) return logged();

  // Limited before rounding: outside -10000..0 the result is the same and the integer
  // conversion stays in range.
  const double wanted = (100.0 - volume) / 100.0 * -5000.0 * (100.0 - a.soundvolume) / 5.0;
  // With volume 50 and soundvolume 80: 0.5 x -5000 x 20 / 5 = -10000. At soundvolume 100 the
  // result is 0, full volume.
  const int32_t att = roundToInt(std::clamp(wanted, -20000.0, 0.0));
  if (dev.isPlaying(h)) {
    // A sound that is already playing only gets louder: its attenuation is raised when the request
    // asks for more, and never lowered.
    if (dev.attenuation(h) < att) dev.setAttenuation(h, std::min(att, 0));
  } else {
    dev.setAttenuation(h, clampAttenuation(att));
    // Slots below kFirstInterfaceSlot get a random pitch within 750 Hz of 44100 (for rnd() in [0,
    // 1)). The pitch is set only when the slot is idle, so a playing sound keeps its own.
    if (slot < kFirstInterfaceSlot) dev.setFrequency(h, roundToInt((a.rng.rnd() - 0.5) * 1500 + 44100));
  }

  // The draw is made for every request that gets here, so the generator's sequence does
  // not depend on which names were asked for.
  const bool lucky = floorInt(a.rng.rnd() * 10) == 1;
  // Stopping first makes the following play() start over. Without a stop, play() on a buffer that
  // is still playing keeps its position in both devices shown.
  if ((restart || (entry.choice == Choice::Random && lucky)) && dev.isPlaying(h)) {
    dev.stop(h);
    req.restarted = true;
  }
  // An explicit frequency above 10 overrides the pitch. It is capped at twice kMaxFrequency before
  // rounding, and the device clamps it further.
  if (frequency > 10 && frequency != -1)
    dev.setFrequency(h, roundToInt(std::min(frequency, static_cast<double>(kMaxFrequency) * 2)));
  dev.play(h, false);

  req.played = true;
  // The device's clamped values are logged, not the computed ones.
  req.attenuation = dev.attenuation(h);
  req.frequency = dev.frequency(h);
  logged();
}

void stopAllSounds(AudioContext& game) {
  AudioState& a = game.audio;
  if (!a.device) return;
  // Only slots 0..kStoppedByLoadLast are stopped; later slots keep playing.
  for (int slot = 0; slot <= kStoppedByLoadLast; ++slot)
    if (slotPlaying(game, slot)) a.device->stop(a.slots[slot]);
}

bool slotPlaying(const AudioContext& game, int slot) {
  const SoundHandle h = slotHandle(game.audio, slot);
  return h != kNoSound && game.audio.device->isPlaying(h);
}

void setSlotVolume(AudioContext& game, int slot, int32_t attenuation) {
  const SoundHandle h = slotHandle(game.audio, slot);
  if (h != kNoSound) game.audio.device->setAttenuation(h, clampAttenuation(attenuation));
}

std::vector<SoundRequest> takeSoundRequests(AudioContext& game) {
  std::vector<SoundRequest> out;
  // Swapping empties the log and hands back its contents without copying the strings.
  out.swap(game.audio.requests);
  return out;
}

std::string soundsJson(const std::vector<SoundRequest>& requests) {
  // Only a key and an array are written, with no outer braces, so the caller embeds the result in
  // its own object.
  std::string out = "\"sounds\":[";
  for (size_t k = 0; k < requests.size(); ++k) {
    const SoundRequest& r = requests[k];
    if (k) out += ',';
    out += "{\"name\":";
    jsonString(out, r.name);
    out += ",\"volume\":" + std::to_string(r.volume) + ",\"slot\":" + std::to_string(r.slot);
    out += std::string(",\"played\":") + (r.played ? "true" : "false");
    out += std::string(",\"restarted\":") + (r.restarted ? "true" : "false");
    // Attenuation and frequency appear only for requests that were played.
    if (r.played)
      out += ",\"attenuation\":" + std::to_string(r.attenuation) + ",\"frequency\":" + std::to_string(r.frequency);
    out += '}';
  }
  return out + "]";
}

}  // namespace fizz
