/*
 * Drives the two looping music slots from the game mode. Each call moves menulevel and playlevel
 * one fade step, starts or stops a track when its level crosses a threshold, and sets the playing
 * tracks' attenuation from their level and the music volume. The play track is reloaded from the
 * next file every time it starts, so loadNextPlayTrack runs before startTrack.
 */
#include "audio/music.h"

#include <algorithm>
#include <string>

#include "audio/sound_bank.h"
#include "audio/audio_state.h"

namespace fizz {

namespace {

constexpr int kMenuBase = 5300;
constexpr int kPlayBase = 5200;

// Starts a track slot looping, silent until the first attenuation is set.
void startTrack(AudioContext& game, int slot) {
  // Silence is set before play so the track does not sound at a stale volume; updateMusic sets the
  // real attenuation later in the same call.
  setSlotVolume(game, slot, kSilentAttenuation);
  AudioState& a = game.audio;
  if (a.device && a.slots[slot] != kNoSound) a.device->play(a.slots[slot], true);
}

void stopTrack(AudioContext& game, int slot) {
  AudioState& a = game.audio;
  if (a.device && a.slots[slot] != kNoSound) a.device->stop(a.slots[slot]);
}

}  // namespace

int32_t musicAttenuation(int m, int level, int base) {
  // With m 50, level 100 and base 5300 this gives 0.5 x 15 x (5000 - 5300) = -2250. At level 50 it
  // gives 0.5 x 15 x -2800 = -21000, which is limited to -20000 before rounding and clamped
  // afterwards.
  const double a = (1.0 - m / 100.0) * 15.0 * (level * 50.0 - base);
  return clampAttenuation(roundToInt(std::clamp(a, -20000.0, 0.0)));
}

void loadNextPlayTrack(AudioContext& game) {
  MusicState& s = game.audio.music;
  s.trackcounter = static_cast<int16_t>(s.trackcounter + 1);
  // The counter wraps within 0..4, so the file number stays within 8..12.
  if (s.trackcounter > 4) s.trackcounter = 0;
  // Built by appending: GCC 12 at -O3 misreads "literal" + std::string&& as an overlapping copy.
  std::string file = "p";
  file += std::to_string(s.trackcounter + 8);
  file += ".wav";
  loadSlot(game, kPlayMusicSlot, file);
}

void updateMusic(AudioContext& game) {
  AudioState& a = game.audio;
  MusicState& s = a.music;
  const int m = a.musicvolume;

  // A volume of zero stops both tracks at once and drops their levels to 0 instead of fading.
  if (m <= 0) {
    if (isTrue(s.menuplaying)) {
      stopTrack(game, kMenuMusicSlot);
      s.menuplaying = kFalse;
      s.menulevel = 0;
    }
    if (isTrue(s.playplaying)) {
      stopTrack(game, kPlayMusicSlot);
      s.playplaying = kFalse;
      s.playlevel = 0;
    }
    s.wantedtrack = 0;
    return;
  }

  if (isMenuScreen(game.loop.mode)) {
    s.wantedtrack = 1;
    // The menu track rises only after the intro countdown has run out.
    if (s.menulevel < 100 && game.loop.introcountdown <= 0) {
      if (!isTrue(s.menuplaying)) {
        startTrack(game, kMenuMusicSlot);
        s.menuplaying = kTrue;
      }
      s.menulevel = static_cast<int16_t>(std::min(s.menulevel + 15, 100));
    }
  } else {
    // Only GameEdit wants the play track; any other non-menu mode wants no music.
    s.wantedtrack = game.loop.mode == Mode::GameEdit ? 2 : 0;
    if (s.menulevel > 0) s.menulevel = static_cast<int16_t>(s.menulevel - 6);
    // The track is stopped only once it has faded to 20 or below, not the moment the mode changes.
    if (s.menulevel <= 20 && isTrue(s.menuplaying)) {
      stopTrack(game, kMenuMusicSlot);
      s.menuplaying = kFalse;
    }
  }
  if (isTrue(s.menuplaying)) setSlotVolume(game, kMenuMusicSlot, musicAttenuation(m, s.menulevel, kMenuBase));

  if (s.wantedtrack == 2) {
    if (s.playlevel < 100) {
      if (!isTrue(s.playplaying)) {
        loadNextPlayTrack(game);
        startTrack(game, kPlayMusicSlot);
        s.playplaying = kTrue;
      }
      s.playlevel = static_cast<int16_t>(std::min(s.playlevel + 10, 100));
    }
  } else if (s.playlevel > 0) {
    // On the menu screens the play track fades faster (9 rather than 4) while the menu track
    // rises.
    s.playlevel = static_cast<int16_t>(s.playlevel - (s.wantedtrack == 1 ? 9 : 4));
    if (s.playlevel <= 30 && isTrue(s.playplaying)) {
      stopTrack(game, kPlayMusicSlot);
      s.playplaying = kFalse;
    }
  }
  if (isTrue(s.playplaying)) setSlotVolume(game, kPlayMusicSlot, musicAttenuation(m, s.playlevel, kPlayBase));
}

}  // namespace fizz
