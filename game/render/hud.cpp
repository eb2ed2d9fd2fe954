#include "render/hud.h"

#include <cstdio>

#include "base/numeric.h"
#include "game.h"

namespace fizz {

std::string timeText(int playtime) {
  int s = roundToInt(playtime * 0.032);
  int m = 0;
  for (int steps = 0; s >= 60 && steps < 101; ++steps) {
    s -= 60;
    m += 1;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d:%s%d", m < 10 ? "0" : "", m, s < 10 ? "0" : "", s);
  return buf;
}

std::string efficiencyText(int lostdots, int maxdots) {
  // A level without dots has lost none of them.
  const int e = maxdots > 0 ? roundToInt(100 - static_cast<double>(lostdots) / maxdots * 100) : 100;
  return std::to_string(e) + "%";
}

// The display's pictures arrive with the artwork; the frame loop already calls these.
void DrawHud(Game&) {}
void DrawMessages(Game&) {}
void DrawNewsTicker(Game&) {}

}  // namespace fizz
