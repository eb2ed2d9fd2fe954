/*
 * Maps Mode values to and from their names, and works out the numbers a run is scored by:
 * efficiency percent, run seconds from frames, and a grade against three goals.
 */
#include "level/loop_state.h"

#include <algorithm>
#include <array>

namespace fizz {

namespace {

constexpr std::array<std::string_view, kModeCount> kModeNames = {
    "menu", "challenges", "usermade", "newtask", "gameedit", "game", "mapedit",
};

}  // namespace

std::string_view modeName(Mode m) {
  const auto i = static_cast<size_t>(m);
  return i < kModeNames.size() ? kModeNames[i] : std::string_view{};
}

std::optional<Mode> modeFromName(std::string_view name) {
  for (size_t i = 0; i < kModeNames.size(); ++i)
    if (kModeNames[i] == name) return static_cast<Mode>(i);
  return std::nullopt;
}

int efficiencyPercent(int lostdots, int maxdots) {
  if (maxdots <= 0) return 100;
  // Losing 10 of 40 dots gives 75. A level with no dots counts as 100.
  return std::clamp(roundToInt(100 - static_cast<double>(lostdots) / maxdots * 100), 0, 100);
}

// Each frame counts 0.032 s, so 1000 frames give 32 seconds.
int runSeconds(int playtime) { return floorInt(playtime * 0.032); }

int gradeOf(int score, const std::array<int16_t, 3>& goals, bool higherIsBetter) {
  for (size_t i = 0; i < goals.size(); ++i)
    if (higherIsBetter ? score >= goals[i] : score <= goals[i]) return static_cast<int>(i);
  return 3;
}

}  // namespace fizz
