/*
 * Two host helpers free of any platform: a check that an address is a plain web address, and the
 * arithmetic that fits a window onto a display.
 */
#include "base/host.h"

#include <algorithm>

namespace fizz {

bool isWebAddress(std::string_view url) {
  const auto after = [&url](std::string_view scheme) -> std::string_view {
    if (url.size() <= scheme.size()) return {};
    for (size_t i = 0; i < scheme.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return {};
    }
    return url.substr(scheme.size());
  };
  std::string_view rest = after("https://");
  if (rest.empty()) rest = after("http://");
  if (rest.empty()) return false;
  // A host name must follow; no control characters or spaces anywhere.
  if (rest.front() == '/') return false;
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  return true;
}

PixelSize fitWindowSize(PixelSize wanted, PixelSize usable, PixelSize frame, PixelSize display, PixelSize minimum) {
  const auto axis = [](int want, int room, int screen, int least) {
    room = std::max(1, room);
    // Otherwise the clamp keeps the size between the minimum and the screen: want 1600, room 1200,
    // screen 1080, least 640 gives 1080.
    if (screen < least) return std::min(want, room);  // a small display: as much as fits
    return std::clamp(std::min(want, room), least, screen);
  };
  return {axis(wanted.w, usable.w - frame.w, display.w, minimum.w),
          axis(wanted.h, usable.h - frame.h, display.h, minimum.h)};
}

}  // namespace fizz
