/*
 * Puts one quarter-height band of the intro logo at the window's centre while intro frames remain.
 */
#include "render/intro.h"

#include "render/render_state.h"

namespace fizz {

void drawIntroLogo(RenderContext& game) {
  const int left = game.loop.introcountdown;
  if (left <= 0) return;
  RenderState& r = game.render;
  const Surface& logo = r.sprites.introLogo;
  const Surface& mask = r.sprites.introLogoMask;
  const int bandHeight = logo.height() / 4;
  if (bandHeight <= 0) return;
  // Example: 7 frames left picks band 2, whose source rows start halfway down the logo.
  const int band = left >= 15 ? 0 : left >= 10 ? 1 : left >= 5 ? 2 : 3;
  const int top = band * logo.height() / 4;
  Surface& s = r.window;
  const int x = (s.width() - logo.width()) / 2, y = (s.height() - bandHeight) / 2;
  s.copyFrom(x, y, logo.width(), bandHeight, mask, 0, top, CopyOp::Or);
  s.copyFrom(x, y, logo.width(), bandHeight, logo, 0, top, CopyOp::And);
}

}  // namespace fizz
