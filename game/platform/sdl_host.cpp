/*
 * Puts the core's Host on SDL, and pumpEvents is where most of it comes together. It drains SDL's
 * queue into events_, which the frame reads back in order through nextEvent. Key presses are also
 * recorded in latch_, so keyDown still sees a key that was let go before the frame read it, until
 * keysRead clears the record. Mouse positions are turned from window points into game pixels. The
 * same pump reaps finished child programs and finishes the second window fit that fitWindow asked
 * for. System cursors are created on first use, kept in cursors_ and freed by the destructor.
 */
#include "platform/sdl_host.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <ctime>
#include <string>

// The process's own environment, handed unchanged to each program startProgram spawns.
extern char** environ;

namespace fizz {

namespace {

// The window manager frames a shown window a moment later; the fit waits this long for its
// frame to settle, and at most this long for a frame at all.
constexpr uint32_t kFrameSettleMs = 100, kFrameWaitMs = 3000;

// Keys not listed and not a digit give SDL_SCANCODE_UNKNOWN; Shift, Alt and Ctrl are among them,
// and answersFor and keyDown check both sides of those themselves. Digits map by offset: Key::D3
// gives SDL_SCANCODE_1 + 2, which is SDL_SCANCODE_3.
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

// Is code one of the keys that answer for key (either Shift for Shift, ...)?
bool answersFor(Key key, SDL_Scancode code) {
  switch (key) {
    case Key::Shift: return code == SDL_SCANCODE_LSHIFT || code == SDL_SCANCODE_RSHIFT;
    case Key::Alt: return code == SDL_SCANCODE_LALT || code == SDL_SCANCODE_RALT;
    case Key::Ctrl: return code == SDL_SCANCODE_LCTRL || code == SDL_SCANCODE_RCTRL;
    // Without the UNKNOWN check, a key with no scancode would answer for every unrecognised key
    // event.
    default: return code != SDL_SCANCODE_UNKNOWN && code == scancodeOf(key);
  }
}

// Any other button maps to 0, which pumpEvents drops.
int buttonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return kLeftButton;
    case SDL_BUTTON_RIGHT: return kRightButton;
    case SDL_BUTTON_MIDDLE: return kMiddleButton;
    default: return 0;
  }
}

uint8_t modifiersOf(SDL_Keymod mods) {
  uint8_t m = 0;
  if (mods & KMOD_SHIFT) m |= kShiftHeld;
  if (mods & KMOD_CTRL) m |= kCtrlHeld;
  if (mods & KMOD_ALT) m |= kAltHeld;
  return m;
}

// Every shape has a case; the arrow after the switch catches only a value outside the enum.
SDL_SystemCursor systemCursorOf(PointerShape shape) {
  switch (shape) {
    case PointerShape::Arrow: return SDL_SYSTEM_CURSOR_ARROW;
    case PointerShape::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case PointerShape::Move: return SDL_SYSTEM_CURSOR_SIZEALL;
    case PointerShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case PointerShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case PointerShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case PointerShape::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case PointerShape::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case PointerShape::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case PointerShape::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case PointerShape::No: return SDL_SYSTEM_CURSOR_NO;
  }
  return SDL_SYSTEM_CURSOR_ARROW;
}

InputEvent closeEvent() {
  InputEvent e;
  e.type = InputEvent::Type::Close;
  return e;
}

InputEvent mouseEvent(InputEvent::Type type, int x, int y) {
  InputEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  // The modifiers are read from SDL's state at pump time, not taken from the mouse event.
  e.modifiers = modifiersOf(SDL_GetModState());
  return e;
}

}  // namespace

SdlHost::~SdlHost() {
  for (SDL_Cursor*& c : cursors_) {
    if (c) SDL_FreeCursor(c);
    c = nullptr;
  }
}

uint32_t SdlHost::ticks() { return SDL_GetTicks(); }

// localtime_r fills the caller's own tm instead of a shared static one.
int SdlHost::secondOfMinute() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_sec;
}

void SdlHost::idle(uint32_t ms) { SDL_Delay(ms); }

void SdlHost::pumpEvents() {
  // Programs the game started are not waited for; once they end they are reaped here.
  std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  if (fitPending_ && window_.window()) {
    int top = 0, left = 0, bottom = 0, right = 0;
    // All-zero borders count as not framed yet, even when the call succeeds.
    const bool framed = SDL_GetWindowBordersSize(window_.window(), &top, &left, &bottom, &right) == 0 &&
                        (top > 0 || left > 0 || bottom > 0 || right > 0);
    // The wait counts from the first look: start-up may keep the events waiting a while.
    if (!fitWaiting_) {
      fitWaiting_ = true;
      fitAsked_ = SDL_GetTicks();
    }
    const uint32_t waited = SDL_GetTicks() - fitAsked_;

    // The frame has come (given a moment for the window manager to finish with the window),
    // or none comes: a window manager without frames, and the first fit stands.
    if ((framed && waited >= kFrameSettleMs) || waited >= kFrameWaitMs) {
      fitPending_ = false;
      if (framed) applyFit();
    }
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        events_.push_back(closeEvent());
        break;
      case SDL_MOUSEMOTION: {
        int x = e.motion.x, y = e.motion.y;
        toGamePixels(x, y);
        events_.push_back(mouseEvent(InputEvent::Type::MouseMove, x, y));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int button = buttonOf(e.button.button);
        // Buttons other than left, right and middle give no event at all.
        if (button == 0) break;
        int x = e.button.x, y = e.button.y;
        toGamePixels(x, y);
        InputEvent m = mouseEvent(
            e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp, x, y);
        m.button = button;
        events_.push_back(std::move(m));
        break;
      }
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        // A wheel event carries no position, so the pointer's current position is read instead.
        SDL_GetMouseState(&x, &y);
        toGamePixels(x, y);
        InputEvent w = mouseEvent(InputEvent::Type::Wheel, x, y);
        // A flipped wheel's y is negated, so the same physical motion gives the same sign either
        // way.
        w.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        events_.push_back(std::move(w));
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // A press is kept for the next frame: SDL's key state alone would miss a key let go
        // before that frame reads it.
        if (e.type == SDL_KEYDOWN)
          for (int k = 0; k < static_cast<int>(Key::Count); ++k)
            if (answersFor(static_cast<Key>(k), e.key.keysym.scancode)) latch_.pressed(static_cast<Key>(k));
        InputEvent k;
        k.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        k.modifiers = modifiersOf(static_cast<SDL_Keymod>(e.key.keysym.mod));
        // The name comes from the keycode, so it follows the keyboard layout rather than the key's
        // position.
        k.text = SDL_GetKeyName(e.key.keysym.sym);
        events_.push_back(std::move(k));
        break;
      }
      case SDL_TEXTINPUT: {
        InputEvent t;
        t.type = InputEvent::Type::Text;
        t.text = e.text.text;
        events_.push_back(std::move(t));
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
          InputEvent l;
          l.type = InputEvent::Type::Leave;
          events_.push_back(std::move(l));
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          InputEvent r;
          r.type = InputEvent::Type::Resize;
          // The resize carries the new drawing size already divided by the scale.
          drawingSize(r.x, r.y);
          events_.push_back(std::move(r));
        }
        break;
      default:
        break;
    }
  }
}

bool SdlHost::nextEvent(InputEvent& event) {
  if (events_.empty()) return false;
  event = std::move(events_.front());
  events_.pop_front();
  return true;
}

bool SdlHost::keyDown(Key key) {
  // A latched press counts as down even after the key is up again.
  if (latch_.latched(key)) return true;
  int n = 0;
  const Uint8* state = SDL_GetKeyboardState(&n);
  if (key == Key::Shift) return state[SDL_SCANCODE_LSHIFT] || state[SDL_SCANCODE_RSHIFT];
  if (key == Key::Alt) return state[SDL_SCANCODE_LALT] || state[SDL_SCANCODE_RALT];
  if (key == Key::Ctrl) return state[SDL_SCANCODE_LCTRL] || state[SDL_SCANCODE_RCTRL];
  const SDL_Scancode code = scancodeOf(key);
  // The check against n keeps the lookup inside SDL's state array.
  return code != SDL_SCANCODE_UNKNOWN && code < n && state[code];
}

// Forgets the latched presses once the frame has read the keys.
void SdlHost::keysRead() { latch_.clear(); }

void SdlHost::startTextInput() { SDL_StartTextInput(); }

void SdlHost::stopTextInput() { SDL_StopTextInput(); }

std::string SdlHost::clipboardText() {
  char* text = SDL_GetClipboardText();
  // SDL returns a buffer the caller must free with SDL_free; a null result becomes an empty
  // string.
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void SdlHost::setClipboardText(std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); }

void SdlHost::setPointer(PointerShape shape) {
  SDL_Cursor*& c = cursors_[static_cast<size_t>(shape)];
  // A failed creation leaves the slot null, so the next call tries again; until then the pointer
  // stays as it was.
  if (!c) c = SDL_CreateSystemCursor(systemCursorOf(shape));
  if (c) SDL_SetCursor(c);
}

void SdlHost::drawingSize(int& width, int& height) {
  window_.drawingSize(width, height);
  // Integer division: a 1920 by 1080 drawing area at scale 2 gives 960 by 540.
  width /= scale_;
  height /= scale_;
}

void SdlHost::setScale(int scale) {
  // Scales below 1 become 1, so the divisions here and in toGamePixels never divide by zero.
  scale_ = scale < 1 ? 1 : scale;
  window_.setScale(scale_);
}

void SdlHost::toGamePixels(int& x, int& y) const {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  window_.drawingSize(pw, ph);
  if (window_.window()) SDL_GetWindowSize(window_.window(), &ww, &wh);
  if (ww > 0 && wh > 0 && pw > 0 && ph > 0) {
    // On a high-DPI window 1280 points wide with a drawing area 2560 pixels wide, x = 100 becomes
    // 200, then 100 at scale 2. The 64-bit product keeps x times pw from overflowing.
    x = static_cast<int>(static_cast<int64_t>(x) * pw / ww);
    y = static_cast<int>(static_cast<int64_t>(y) * ph / wh);
  }
  x /= scale_;
  y /= scale_;
}

bool SdlHost::minimised() { return window_.minimised(); }

void SdlHost::minimise() {
  if (window_.window()) SDL_MinimizeWindow(window_.window());
}

int SdlHost::displayIndex() const {
  // SDL reports an error as a negative index, which becomes display 0.
  const int display = window_.window() ? SDL_GetWindowDisplayIndex(window_.window()) : 0;
  return display < 0 ? 0 : display;
}

int SdlHost::screenHeight() {
  SDL_DisplayMode mode;
  // Falls back to the window's drawing height, then to 768.
  if (SDL_GetDesktopDisplayMode(displayIndex(), &mode) == 0 && mode.h > 0) return mode.h;
  int w = 0, h = 0;
  window_.drawingSize(w, h);
  return h > 0 ? h : 768;
}

double SdlHost::displayDpi() {
  float ddpi = 0, hdpi = 0, vdpi = 0;
  // Only the vertical DPI is used; 96 stands when SDL has none.
  if (SDL_GetDisplayDPI(displayIndex(), &ddpi, &hdpi, &vdpi) == 0 && vdpi > 0) return vdpi;
  return 96;
}

void SdlHost::setWindowBorder(bool sizable) {
  if (!window_.window()) return;
  // Full screen is left before the border comes back, and the fit runs only after both changes.
  SDL_SetWindowFullscreen(window_.window(), sizable ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_SetWindowBordered(window_.window(), sizable ? SDL_TRUE : SDL_FALSE);
  // Back from full screen, the window fits the screen again, title bar and all.
  if (sizable) fitWindow();
  SDL_RaiseWindow(window_.window());
}

void SdlHost::fitWindow() {
  // Resetting fitWaiting_ makes the next pump start a fresh settle and wait period.
  fitPending_ = true;
  fitWaiting_ = false;
  applyFit();
}

void SdlHost::applyFit() {
  SDL_Window* w = window_.window();
  // In full screen the window keeps its size and place.
  if (!w || (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0) return;
  const int display = displayIndex();
  SDL_Rect usable{}, bounds{};
  if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
  // When the usable area cannot be had or is empty, the whole display stands in for it.
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = bounds;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  const PixelSize size = fitWindowSize({kWindowWidth, kWindowHeight}, {usable.w, usable.h},
                                       {left + right, top + bottom}, {bounds.w, bounds.h},
                                       {kMinimumWidth, kMinimumHeight});
  // On a display smaller than the game's minimum the window may be as small as fits.
  SDL_SetWindowMinimumSize(w, std::min(kMinimumWidth, size.w), std::min(kMinimumHeight, size.h));
  SDL_SetWindowSize(w, size.w, size.h);
  // The client area is centred in the part of the usable area left after the borders. For example,
  // usable width 1920 at x 0, no side borders and width 1600 give x = 160. A window too big for
  // the area is pinned to the usable area's top-left corner.
  SDL_SetWindowPosition(w, usable.x + left + std::max(0, (usable.w - left - right - size.w) / 2),
                        usable.y + top + std::max(0, (usable.h - top - bottom - size.h) / 2));
}

void SdlHost::present(const Surface& frame) {
  window_.present(frame);
  ++presented_;
  // With the default of -1, presented_ never matches, since it only grows from 1. The close is
  // queued like the window's close button.
  if (exitAfterFrames >= 0 && presented_ == exitAfterFrames) events_.push_back(closeEvent());
}

bool SdlHost::openAddress(std::string_view url) {
  // Anything that is not a web address is refused without calling SDL.
  if (!isWebAddress(url)) return false;
  return SDL_OpenURL(std::string(url).c_str()) == 0;
}

bool SdlHost::startProgram(const std::filesystem::path& program, const std::vector<std::string>& args) {
  std::vector<std::string> strings;
  strings.push_back(program.string());
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into strings, which must stay alive until posix_spawn returns.
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn takes the path as given, with no PATH search and no shell. Its nonzero result is
  // an error number, not -1.
  if (posix_spawn(&pid, strings[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  children_.push_back(pid);
  return true;
}

void SdlHost::endGame() {
  // The window is only hidden here; closing it is left to its owner.
  if (window_.window()) SDL_HideWindow(window_.window());
}

}  // namespace fizz
