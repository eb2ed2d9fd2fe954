#include "level/draw_order.h"

#include <algorithm>
#include <cmath>

#include "level/level.h"

namespace fizz {

namespace {

double area(const Platform& p) {
  const double a = static_cast<double>(p.w) * p.h;
  return std::isnan(a) ? -HUGE_VAL : a;
}

}  // namespace

void buildDrawOrder(Level& level) {
  const int last = std::min<int>(level.highestplatform, kPlatformScanLast);
  level.drawpos.assign(kPlatformRows, -1);
  level.draworder.clear();

  // The first entry is the largest object with an area above 0, the lowest row among equals;
  // after it come all the others by area, the highest row first among equals.
  int first = -1;
  for (int i = 0; i <= last; ++i) {
    const Platform& p = level.platforms[i];
    if (p.inuse && area(p) > 0 && (first < 0 || area(p) > area(level.platforms[first]))) first = i;
  }
  if (first >= 0) {
    level.draworder.push_back(static_cast<int16_t>(first));
    for (int i = 0; i <= last; ++i)
      if (i != first && level.platforms[i].inuse) level.draworder.push_back(static_cast<int16_t>(i));
    std::stable_sort(level.draworder.begin() + 1, level.draworder.end(), [&](int16_t a, int16_t b) {
      const double aa = area(level.platforms[a]), ab = area(level.platforms[b]);
      return aa != ab ? aa > ab : a > b;
    });
  }
  level.drawcount = static_cast<int16_t>(level.draworder.size());
  for (int k = 0; k < level.drawcount; ++k) level.drawpos[level.draworder[k]] = static_cast<int16_t>(k);
  level.draworder.push_back(-1);
}

}  // namespace fizz
