// The host: everything the core asks of the outside world. The SDL host implements it for
// the real game (platform/sdl_host.h); FakeHost below implements it for tests and fizzsim.
//
// The core reads keys by asking whether a key is down at this moment (not as events), reads
// a millisecond tick counter to pace frames, and hands finished frames to the host.
#pragma once

#include <array>
#include <cstdint>

#include "audio/recording_device.h"

namespace fizz {

class Surface;
class SoundDevice;

// The keys the game polls.
enum class Key : uint8_t {
  Escape, Space, R, P, C, Delete, F11, Shift, Alt, Ctrl,
  D0, D1, D2, D3, D4, D5, D6, D7, D8, D9,
  Count
};

class Host {
 public:
  virtual ~Host() = default;
  // Milliseconds from a monotonic counter.
  virtual uint32_t ticks() = 0;
  // The second of the wall clock's minute (0..59), for the frames-per-second count.
  virtual int secondOfMinute() = 0;
  virtual bool keyDown(Key key) = 0;
  // Lets the window run its pending events (mouse and menu handlers run here).
  virtual void pumpEvents() = 0;
  // The window's drawing area and state.
  virtual void drawingSize(int& width, int& height) = 0;
  virtual bool minimised() = 0;
  // The height of the screen the window is on, in pixels.
  virtual int screenHeight() = 0;
  // Shows a finished frame.
  virtual void present(const Surface& frame) = 0;
  // Waits a little when no frame is due, so the loop does not spin.
  virtual void idle(uint32_t ms) = 0;
  // A sizable window with a frame and title bar, or none over the whole screen.
  virtual void setWindowBorder(bool sizable) = 0;
  // The sound output the sound bank plays on.
  virtual SoundDevice& soundDevice() = 0;
};

// A scripted host: the clock and the keys are whatever the test sets.
class FakeHost : public Host {
 public:
  uint32_t now = 0;
  int second = 0;
  std::array<bool, static_cast<size_t>(Key::Count)> keys{};
  int width = 1024, height = 768;
  int screen = 768;
  bool isMinimised = false;
  int framesPresented = 0;
  uint32_t idleStep = 0;  // ms the clock advances per idle call (0: the clock stands still)

  uint32_t ticks() override { return now; }
  int secondOfMinute() override { return second; }
  bool keyDown(Key key) override { return keys[static_cast<size_t>(key)]; }
  void pumpEvents() override {}
  void drawingSize(int& w, int& h) override { w = width; h = height; }
  bool minimised() override { return isMinimised; }
  int screenHeight() override { return screen; }
  void present(const Surface&) override { ++framesPresented; }
  void idle(uint32_t) override { now += idleStep; }
  void setWindowBorder(bool s) override { sizable = s; }
  SoundDevice& soundDevice() override { return sounds; }
  bool sizable = true;
  RecordingSoundDevice sounds;  // plays nothing, remembers everything

  void press(Key key, bool down = true) { keys[static_cast<size_t>(key)] = down; }
};

}  // namespace fizz
