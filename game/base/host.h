// The host: everything the core asks of the outside world. The core never opens a window or
// an audio device itself; it reaches them only through this interface. The SDL host
// (platform/sdl_host.h) implements it for the real game, FakeHost (shell/fake_host.h) for
// tests and fizzsim.
//
// What the core asks, by group:
//   time     a millisecond tick counter that paces frames, the wall clock's second, and a
//            short wait when no frame is due;
//   input    the window's events in order (mouse buttons, moves and wheel with the
//            modifier keys held, keys down and up by name, typed text, resizes, the close
//            button), collected once per loop turn; the polled keys (is a key down at this
//            moment, or pressed since the frame last read the keys); text input on and off;
//            the clipboard; the pointer's shape;
//   window   the drawing area's size, minimised or not, minimise, the screen's height and
//            the display's dots per inch, the border, and showing a finished frame;
//   system   opening a web address in the browser, starting another program, ending the
//            game, and the sound device the sound bank plays on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fizz {

class Surface;
class SoundDevice;

// The keys the game polls.
enum class Key : uint8_t {
  Escape, Space, R, P, C, Delete, F11, Shift, Alt, Ctrl,
  D0, D1, D2, D3, D4, D5, D6, D7, D8, D9,
  Count
};

// The presses of the polled keys since the frame last read them: a host keeps one and
// answers keyDown from it as well as from the keys' state.
class KeyLatch {
 public:
  void pressed(Key key) { latched_[static_cast<size_t>(key)] = true; }
  bool latched(Key key) const { return latched_[static_cast<size_t>(key)]; }
  void clear() { latched_.fill(false); }

 private:
  std::array<bool, static_cast<size_t>(Key::Count)> latched_{};
};

// Mouse buttons, as the loop's `mousebutton` holds them.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

// Modifier keys held with an event.
constexpr uint8_t kShiftHeld = 1;
constexpr uint8_t kCtrlHeld = 2;
constexpr uint8_t kAltHeld = 4;

struct InputEvent {
  enum class Type : uint8_t { MouseDown, MouseUp, MouseMove, Wheel, KeyDown, KeyUp, Text, Resize, Close,
                            Leave };  // the pointer left the window
  Type type = Type::MouseMove;
  int x = 0, y = 0;        // the pointer in window pixels; the new size for Resize
  int button = 0;          // kLeftButton, kRightButton or kMiddleButton (MouseDown, MouseUp)
  int wheel = 0;           // notches, positive away from the player (Wheel)
  uint8_t modifiers = 0;   // kShiftHeld | kCtrlHeld | kAltHeld
  std::string text{};      // the key's name as SDL names keys ("Escape", "Left Shift", "A"),
                           // or the typed text in UTF-8 (Text)
};

enum class PointerShape : uint8_t {
  Arrow, Hand, Move, Cross, IBeam, Wait, SizeNS, SizeWE, SizeNWSE, SizeNESW, No,
};

class Host {
 public:
  virtual ~Host() = default;

  // ---- time ----
  // Milliseconds from a monotonic counter.
  virtual uint32_t ticks() = 0;
  // The second of the wall clock's minute (0..59), for the frames-per-second count.
  virtual int secondOfMinute() = 0;
  // Waits a little when no frame is due, so the loop does not spin.
  virtual void idle(uint32_t ms) = 0;

  // ---- input ----
  // Collects the window's pending events; nextEvent then hands them out in order.
  virtual void pumpEvents() = 0;
  virtual bool nextEvent(InputEvent& event) = 0;
  // Is the key down now, or was it pressed since the frame last read the keys? A tap that
  // comes and goes between two frames is thus seen by exactly the next frame, as if held
  // through it, and a held key stays down for as long as it is held.
  virtual bool keyDown(Key key) = 0;
  // The frame has read the keys: the presses kept for it are let go. The frame loop calls
  // this once at the end of every frame, and nothing else does.
  virtual void keysRead() = 0;
  // Typed text arrives as Text events while text input is on (for any keyboard layout).
  virtual void startTextInput() = 0;
  virtual void stopTextInput() = 0;
  virtual std::string clipboardText() = 0;
  virtual void setClipboardText(std::string_view text) = 0;
  virtual void setPointer(PointerShape shape) = 0;

  // ---- window ----
  // The window's drawing area and state.
  virtual void drawingSize(int& width, int& height) = 0;
  virtual bool minimised() = 0;
  virtual void minimise() = 0;
  // The height of the screen the window is on, in pixels, and its dots per inch.
  virtual int screenHeight() = 0;
  virtual double displayDpi() = 0;
  // A sizable window with a frame and title bar, or none over the whole screen.
  virtual void setWindowBorder(bool sizable) = 0;
  // The game draws at the window's size divided by scale (1..3), and the picture is
  // enlarged scale times without smoothing; events and drawingSize speak in the game's
  // pixels.
  virtual void setScale(int scale) = 0;
  // Shows a finished frame.
  virtual void present(const Surface& frame) = 0;

  // ---- the system ----
  // Opens an http:// or https:// address in the player's browser; false for any other
  // address or when no browser can be started.
  virtual bool openAddress(std::string_view url) = 0;
  // Starts program with args (no shell sees them) and does not wait for it; false when it
  // could not be started.
  virtual bool startProgram(const std::filesystem::path& program, const std::vector<std::string>& args) = 0;
  // The game ends now: the window goes at once, before the loop winds down.
  virtual void endGame() = 0;
  // The sound output the sound bank plays on.
  virtual SoundDevice& soundDevice() = 0;
};

// Is url an http:// or https:// address (the only ones the game hands to a browser)?
bool isWebAddress(std::string_view url);

// A width and a height in pixels.
struct PixelSize {
  int w = 0, h = 0;
  bool operator==(const PixelSize&) const = default;
};
// The drawing area of a window that fits, frame and all, in the display's usable area
// (the screen less the system's panels): the wanted size, smaller where the usable area
// less the window manager's frame (left + right, top + bottom) has no room for it, never
// larger than the display and never below the game's minimum, unless the display itself
// is smaller than that minimum: then as large as fits.
PixelSize fitWindowSize(PixelSize wanted, PixelSize usable, PixelSize frame, PixelSize display, PixelSize minimum);

}  // namespace fizz
