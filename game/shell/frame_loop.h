// The frame loop: the whole game runs in one loop on the window's thread.
//
// Each turn lets the window run its pending events (so mouse and menu handlers run between
// two frames, never inside one), then, when a frame is due against the millisecond tick
// counter, runs the frame pipeline: counters and scores, the objects' behaviours and
// drawing in draw order, the dots, the wires, the keys, the selection, the static layer's
// rebuild, the recorder and the overlays, in that fixed order (runFrame).
//
// Pacing: a turn runs when the interval of the current speed has passed since the last
// one (60 ms slow, 15 ms normal, 14 ms paused). Fast speed is paced like normal speed, but
// each of its turns runs three frames that draw nothing before the drawn one: four times the
// world's pace at the normal pace of pictures, on any machine. A stall of a second or more
// (or a minimised window) is dropped, never made up.
//
// Three conditions shape a frame: draw (not one of fast speed's undrawn frames, and the
// level not complete), hold (the right button is down: the world is frozen but still
// drawn) and running (not paused).
#pragma once

#include <cstdint>
#include <functional>

namespace fizz {
struct Game;
struct LoopState;
class Host;

// Intervals in ms between drawn frames by speed: paused, slow, normal, fast.
constexpr int kFrameIntervalPaused = 14;
constexpr int kFrameIntervalSlow = 60;
constexpr int kFrameIntervalNormal = 15;
constexpr int kFrameIntervalFast = 15;
// Frames run per drawn frame at fast speed (the others draw nothing).
constexpr int kFastFramesPerTurn = 4;

// n in {-1 paused, 0 slow, 1 normal, 2 fast}; any other n changes nothing. While a speed
// key is held, pausing twice resumes the speed from before the pause.
void setSpeed(Game& game, int n);

// Entry into the loop (the start timer's tick).
void enterLoop(Game& game, Host& host);
// One turn of the loop; the number of frames it ran (0 when none was due).
int loopTurn(Game& game, Host& host);
// The game time one frame stands for at the current speed, in ms (3.75 at fast speed), for
// runners that step frames themselves on a clock of their own.
double frameMilliseconds(const LoopState& loop);
// Turns until the window closes; afterTurn, when given, runs after every turn that ran
// frames (the window's traces for tests).
void runLoop(Game& game, Host& host, const std::function<void()>& afterTurn = {});
// One frame of the pipeline. A frame that may not draw (one of fast speed's undrawn frames, or
// a headless run) still simulates everything.
void runFrame(Game& game, Host& host, bool mayDraw);

}  // namespace fizz
