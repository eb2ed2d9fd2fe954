// A scripted host for tests and fizzsim: the clock, the keys and the events are whatever
// the caller sets, frames are counted instead of shown, sounds go to a device that only
// remembers, and everything the game asks of the system is written down instead of done.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "audio/recording_device.h"
#include "base/host.h"

namespace fizz {

class FakeHost : public Host {
 public:
  uint32_t now = 0;
  int second = 0;
  uint32_t idleStep = 0;  // ms the clock advances per idle call (0: the clock stands still)
  std::array<bool, static_cast<size_t>(Key::Count)> keys{};  // the keys held now
  KeyLatch latch;                  // presses since the frame last read the keys (press)
  std::deque<InputEvent> queued;   // handed out by pumpEvents, in order
  int width = 1024, height = 768;
  int screen = 768;
  double dpi = 96;
  bool isMinimised = false;
  bool sizable = true;
  int scale = 1;
  bool textInput = false;
  std::string clipboard;
  PointerShape pointer = PointerShape::Arrow;
  int framesPresented = 0;
  std::vector<std::string> opened;                  // addresses a browser took
  bool browser = true;                              // a browser takes the web addresses handed to it
  std::vector<std::vector<std::string>> started;    // programs started, each with its args
  bool ended = false;
  RecordingSoundDevice sounds;     // plays nothing, remembers everything
  // For scripted runs: where the pointer was last put, and the events of the next turn (a
  // key's release after its press).
  int pointerX = 0, pointerY = 0;
  std::deque<InputEvent> delayed;

  uint32_t ticks() override { return now; }
  int secondOfMinute() override { return second; }
  void idle(uint32_t) override { now += idleStep; }

  void pumpEvents() override {
    pending_.insert(pending_.end(), queued.begin(), queued.end());
    queued.clear();
  }
  bool nextEvent(InputEvent& event) override {
    if (pending_.empty()) return false;
    event = std::move(pending_.front());
    pending_.pop_front();
    return true;
  }
  bool keyDown(Key key) override { return keys[static_cast<size_t>(key)] || latch.latched(key); }
  void keysRead() override { latch.clear(); }
  void startTextInput() override { textInput = true; }
  void stopTextInput() override { textInput = false; }
  std::string clipboardText() override { return clipboard; }
  void setClipboardText(std::string_view text) override { clipboard = std::string(text); }
  void setPointer(PointerShape shape) override { pointer = shape; }

  void drawingSize(int& w, int& h) override {
    w = width / scale;
    h = height / scale;
  }
  bool minimised() override { return isMinimised; }
  void minimise() override { isMinimised = true; }
  int screenHeight() override { return screen; }
  double displayDpi() override { return dpi; }
  void setWindowBorder(bool s) override { sizable = s; }
  void setScale(int s) override { scale = s < 1 ? 1 : s; }
  void present(const Surface&) override { ++framesPresented; }

  bool openAddress(std::string_view url) override {
    if (!browser || !isWebAddress(url)) return false;
    opened.emplace_back(url);
    return true;
  }
  bool startProgram(const std::filesystem::path& program, const std::vector<std::string>& args) override {
    std::vector<std::string> call{program.string()};
    call.insert(call.end(), args.begin(), args.end());
    started.push_back(std::move(call));
    return true;
  }
  void endGame() override { ended = true; }
  SoundDevice& soundDevice() override { return sounds; }

  // A key goes down or comes up; a key pressed and let go before a frame reads the keys is
  // still seen by that frame, as the window's host sees a quick tap.
  void press(Key key, bool down = true) {
    keys[static_cast<size_t>(key)] = down;
    if (down) latch.pressed(key);
  }

 private:
  std::deque<InputEvent> pending_;
};

}  // namespace fizz
