// The music: a menu track and a play track, faded in and out as the mode changes.
//
// Both tracks loop in slots of the sound bank: the menu track ("menu.wav") in slot 43,
// loaded with the bank, and the play track in slot 44, loaded fresh from the next of the
// five files "p8.wav" .. "p12.wav" every time play-edit mode starts it (the cycle runs 9,
// 10, 11, 12, 8, 9, ...). The frame loop calls updateMusic at most every 200 ms; each call
// moves the fade levels one step towards the track the mode wants and sets the slots'
// attenuation from the fade level and the music volume M:
//   A = Round((1 - M / 100) x 15 x (level x 50 - base)), limited to -10000..0,
// with base 5300 for the menu track and 5200 for the play track. So at M = 100 both play
// at full volume whatever their level and the fades are heard only at lower volumes; at
// M = 0 nothing plays and both tracks stop at once.
//
// Fade steps per call: the menu track rises by 15 on the menu screens once the intro is
// over (from 50 at start-up: 3 to 4 calls) and falls by 6 elsewhere, stopping at 20 or
// less; the play track rises by 10 in play-edit and falls by 4 elsewhere, or by 9 on the
// menu screens, stopping at 30 or less. The levels are kept as the rules leave them, so a
// level may end a little below 0 after a fade-out.
#pragma once

#include <cstdint>

#include "base/numeric.h"

namespace fizz {
struct AudioContext;

// One step of the music for the current mode (game.loop.mode), the music volume
// (game.audio.musicvolume) and the main menu's intro (game.loop.introcountdown).
void updateMusic(AudioContext& game);

// Advances trackcounter and loads the next play track into slot 44.
void loadNextPlayTrack(AudioContext& game);

// The attenuation of a track at a fade level for music volume m (base 5300 or 5200).
int32_t musicAttenuation(int m, int level, int base);

}  // namespace fizz
