// What the person sees while the update runs: the small "Update" window (472 x 76: a
// progress bar, "File size :", "Current size : ", "Left size : " and the percent label,
// the title "Update - 42 %"), or, with --no-window or when no display can be opened, the
// same facts as lines on stderr. The closing sentence (installed, or why not) is shown
// in the window until it is closed or a few seconds have passed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace fizzupdate {

// The percent of `received` out of `total`, rounded half to even; 0 while the size is
// unknown.
int percentOf(uint64_t received, uint64_t total);

class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  // Waits `delayMs` with the window open before the work starts.
  virtual void open(int delayMs) = 0;
  virtual void showSize(uint64_t total) = 0;
  virtual void showProgress(uint64_t received, uint64_t total) = 0;
  // Lets the window handle its events; false once the person has closed it.
  virtual bool pump() = 0;
  // The one closing sentence; `linger` keeps it on screen for the person to read.
  virtual void finish(const std::string& sentence, bool linger) = 0;
};

// The window when `window` is set and a display can be opened, else the stderr lines.
std::unique_ptr<ProgressWindow> makeProgressWindow(bool window, const std::filesystem::path& gameFolder);

}  // namespace fizzupdate
