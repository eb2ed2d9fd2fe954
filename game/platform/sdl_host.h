// The SDL host: the real game's window, keys, ticks and events behind the core's Host.
//
// Checklist of what it implements: ticks (SDL_GetTicks), the wall clock's second, the key
// state of the polled keys, event pumping (quit and close run closeWindow; mouse position
// and buttons go to the loop's state), the drawing size and the minimised state, the
// screen's height, presenting a frame through SdlWindow, the full-screen border, and the
// sound output (SdlAudio, or a silent device when there is none).
#pragma once

#include "platform/sdl_audio.h"
#include "platform/sdl_window.h"
#include "shell/host.h"

namespace fizz {
struct Game;

class SdlHost : public Host {
 public:
  SdlHost(Game& game, SdlWindow& window, SdlAudio& audio) : game_(game), window_(window), audio_(audio) {}

  uint32_t ticks() override;
  int secondOfMinute() override;
  bool keyDown(Key key) override;
  void pumpEvents() override;
  void drawingSize(int& width, int& height) override;
  bool minimised() override;
  int screenHeight() override;
  void present(const Surface& frame) override;
  void idle(uint32_t ms) override;
  void setWindowBorder(bool sizable) override;
  SoundDevice& soundDevice() override { return audio_.device(); }

  // Closes the window after this many presented frames (smoke tests); -1 = never.
  long exitAfterFrames = -1;

 private:
  Game& game_;
  SdlWindow& window_;
  SdlAudio& audio_;
  long presented_ = 0;
};

}  // namespace fizz
