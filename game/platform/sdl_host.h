// The SDL host: the real game's window, keys, ticks and events behind the core's Host.
//
// Checklist of what it implements:
//   time     SDL_GetTicks, the local wall clock's second, SDL_Delay;
//   input    SDL's events turned into InputEvents (buttons, moves, wheel and keys with the
//            modifiers held, key names as SDL_GetKeyName gives them, typed text, resizes,
//            the close button), the keyboard state and the presses since the last frame
//            for the polled keys, SDL's text input, the clipboard and the system pointers;
//   window   the drawing size, minimised state and minimising, the screen's height and
//            DPI of the display the window is on, the full-screen border, the windowed
//            size fitted to the display's usable area with the window manager's frame,
//            presenting a frame through SdlWindow, hiding the window when the game ends;
//   system   SDL_OpenURL for web addresses, posix_spawn for other programs (no shell),
//            and the sound output (SdlAudio, or a silent device when there is none).
#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <array>
#include <deque>
#include <vector>

#include "base/host.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_window.h"

namespace fizz {

class SdlHost : public Host {
 public:
  SdlHost(SdlWindow& window, SdlAudio& audio) : window_(window), audio_(audio) {}
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  uint32_t ticks() override;
  int secondOfMinute() override;
  void idle(uint32_t ms) override;

  void pumpEvents() override;
  bool nextEvent(InputEvent& event) override;
  bool keyDown(Key key) override;
  void keysRead() override;
  void startTextInput() override;
  void stopTextInput() override;
  std::string clipboardText() override;
  void setClipboardText(std::string_view text) override;
  void setPointer(PointerShape shape) override;

  void drawingSize(int& width, int& height) override;
  bool minimised() override;
  void minimise() override;
  int screenHeight() override;
  double displayDpi() override;
  void setWindowBorder(bool sizable) override;
  void setScale(int scale) override;
  void present(const Surface& frame) override;

  bool openAddress(std::string_view url) override;
  bool startProgram(const std::filesystem::path& program, const std::vector<std::string>& args) override;
  void endGame() override;
  SoundDevice& soundDevice() override { return audio_.device(); }

  // Closes the window after this many presented frames (smoke tests); -1 = never.
  long exitAfterFrames = -1;

  // Sizes the framed window so that it fits, frame and all, in the usable area of its
  // display (fitWindowSize), centred there. The frame is known only once the window
  // manager has framed the shown window, so the fit is made at once with the frame known
  // so far and again when the frame becomes known (pumpEvents). Nothing while full screen.
  void fitWindow();

 private:
  int displayIndex() const;
  void applyFit();

  SdlWindow& window_;
  SdlAudio& audio_;
  std::deque<InputEvent> events_;
  KeyLatch latch_;  // presses pumped since the frame last read the keys
  std::array<SDL_Cursor*, 11> cursors_{};
  std::vector<pid_t> children_;  // programs started and not yet reaped
  long presented_ = 0;
  int scale_ = 1;
  bool fitPending_ = false;  // the window manager's frame is awaited for a second fit
  bool fitWaiting_ = false;  // ...and the wait has begun, at fitAsked_ (SDL ticks)
  uint32_t fitAsked_ = 0;
  // Window points to the game's pixels: the drawing area over the window's size, over the scale.
  void toGamePixels(int& x, int& y) const;
};

}  // namespace fizz
