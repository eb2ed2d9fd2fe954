#include "platform/sdl_host.h"

#include <ctime>

#include "game.h"
#include "shell/startup.h"

namespace fizz {

namespace {

SDL_Scancode scancodeOf(Key key) {
  switch (key) {
    case Key::Escape: return SDL_SCANCODE_ESCAPE;
    case Key::Space: return SDL_SCANCODE_SPACE;
    case Key::R: return SDL_SCANCODE_R;
    case Key::P: return SDL_SCANCODE_P;
    case Key::C: return SDL_SCANCODE_C;
    case Key::Delete: return SDL_SCANCODE_DELETE;
    case Key::F11: return SDL_SCANCODE_F11;
    case Key::D0: return SDL_SCANCODE_0;
    default: break;
  }
  if (key >= Key::D1 && key <= Key::D9)
    return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (static_cast<int>(key) - static_cast<int>(Key::D1)));
  return SDL_SCANCODE_UNKNOWN;
}

int16_t buttonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

}  // namespace

uint32_t SdlHost::ticks() { return SDL_GetTicks(); }

int SdlHost::secondOfMinute() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_sec;
}

bool SdlHost::keyDown(Key key) {
  int n = 0;
  const Uint8* state = SDL_GetKeyboardState(&n);
  if (key == Key::Shift) return state[SDL_SCANCODE_LSHIFT] || state[SDL_SCANCODE_RSHIFT];
  if (key == Key::Alt) return state[SDL_SCANCODE_LALT] || state[SDL_SCANCODE_RALT];
  if (key == Key::Ctrl) return state[SDL_SCANCODE_LCTRL] || state[SDL_SCANCODE_RCTRL];
  const SDL_Scancode code = scancodeOf(key);
  return code != SDL_SCANCODE_UNKNOWN && code < n && state[code];
}

void SdlHost::pumpEvents() {
  SDL_Event e;
  LoopState& loop = game_.loop;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        if (!loop.exitrequested) closeWindow(game_);
        break;
      case SDL_MOUSEMOTION:
        loop.mousex = static_cast<float>(e.motion.x);
        loop.mousey = static_cast<float>(e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
        loop.mousebutton = buttonBit(e.button.button);
        loop.mousex = static_cast<float>(e.button.x);
        loop.mousey = static_cast<float>(e.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        loop.mousebutton = 0;
        break;
      default:
        break;
    }
  }
}

void SdlHost::drawingSize(int& width, int& height) { window_.drawingSize(width, height); }

bool SdlHost::minimised() { return window_.minimised(); }

int SdlHost::screenHeight() {
  SDL_DisplayMode mode;
  const int display = window_.window() ? SDL_GetWindowDisplayIndex(window_.window()) : 0;
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.h > 0) return mode.h;
  int w = 0, h = 0;
  window_.drawingSize(w, h);
  return h > 0 ? h : 768;
}

void SdlHost::present(const Surface& frame) {
  window_.present(frame);
  ++presented_;
  if (exitAfterFrames >= 0 && presented_ >= exitAfterFrames && !game_.loop.exitrequested) closeWindow(game_);
}

void SdlHost::idle(uint32_t ms) { SDL_Delay(ms); }

void SdlHost::setWindowBorder(bool sizable) {
  if (!window_.window()) return;
  SDL_SetWindowFullscreen(window_.window(), sizable ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_SetWindowBordered(window_.window(), sizable ? SDL_TRUE : SDL_FALSE);
  SDL_RaiseWindow(window_.window());
}

}  // namespace fizz
