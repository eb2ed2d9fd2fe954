#include "render/draw_order.h"

#include <algorithm>
#include <cmath>

#include "game.h"
#include "sim/dots.h"

namespace fizz {

namespace {

double area(const Platform& p) {
  const double a = static_cast<double>(p.w) * p.h;
  return std::isnan(a) ? -HUGE_VAL : a;
}

}  // namespace

void buildDrawOrder(Game& game) {
  const Level& level = game.level;
  RenderState& r = game.render;
  const int last = std::min<int>(level.highestplatform, kPlatformScanLast);
  r.drawpos.assign(kPlatformRows, -1);
  r.draworder.clear();

  // The first entry is the largest object with an area above 0, the lowest row among equals;
  // after it come all the others by area, the highest row first among equals.
  int first = -1;
  for (int i = 0; i <= last; ++i) {
    const Platform& p = level.platforms[i];
    if (p.inuse && area(p) > 0 && (first < 0 || area(p) > area(level.platforms[first]))) first = i;
  }
  if (first >= 0) {
    r.draworder.push_back(static_cast<int16_t>(first));
    for (int i = 0; i <= last; ++i)
      if (i != first && level.platforms[i].inuse) r.draworder.push_back(static_cast<int16_t>(i));
    std::stable_sort(r.draworder.begin() + 1, r.draworder.end(), [&](int16_t a, int16_t b) {
      const double aa = area(level.platforms[a]), ab = area(level.platforms[b]);
      return aa != ab ? aa > ab : a > b;
    });
  }
  r.drawcount = static_cast<int16_t>(r.draworder.size());
  for (int k = 0; k < r.drawcount; ++k) r.drawpos[r.draworder[k]] = static_cast<int16_t>(k);
  r.draworder.push_back(-1);

  computeFloorLine(game);
}

}  // namespace fizz
