// The frame loop: the whole game runs in one loop on the window's thread.
//
// Each turn lets the window run its pending events (so mouse and menu handlers run between
// two frames, never inside one), then, when a frame is due against the millisecond tick
// counter, runs the frame pipeline: counters and scores, the objects' behaviours and
// drawing in draw order, the dots, the wires, the keys, the selection, the static layer's
// rebuild, the recorder and the overlays, in that fixed order (runFrame).
//
// Three conditions shape a frame: draw (not a catch-up frame and the level not complete),
// hold (the right button is down: the world is frozen but still drawn) and running
// (not paused).
#pragma once

#include <cstdint>

namespace fizz {
struct Game;
class Host;

// Frame intervals in ms by speed: paused, slow, normal, fast.
constexpr int kFrameIntervalPaused = 14;
constexpr int kFrameIntervalSlow = 60;
constexpr int kFrameIntervalNormal = 15;
constexpr int kFrameIntervalFast = 1;

// n in {-1 paused, 0 slow, 1 normal, 2 fast}; any other n changes nothing. While a speed
// key is held, pausing twice resumes the speed from before the pause.
void setSpeed(Game& game, int n);

// Entry into the loop (the start timer's tick).
void enterLoop(Game& game, Host& host);
// One turn of the loop; true when a frame ran. `catchup` tells whether it was a catch-up.
bool loopTurn(Game& game, Host& host, bool* catchup = nullptr);
// Turns until the window closes.
void runLoop(Game& game, Host& host);
// One frame of the pipeline. A frame that may not draw (a catch-up frame at fast speed, or
// a headless run) still simulates everything.
void runFrame(Game& game, Host& host, bool mayDraw);

}  // namespace fizz
