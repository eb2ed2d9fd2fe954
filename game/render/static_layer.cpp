#include "render/static_layer.h"

#include "base/numeric.h"
#include "game.h"
#include "render/wire_drawing.h"
#include "render/platform_drawing.h"
#include "render/sprites.h"

namespace fizz {

namespace {

// The 30 x 30 background tile of the current mode.
int backgroundSlot(const Game& game) {
  if (game.loop.levelcomplete) return slot::kBackgroundComplete;
  const std::string& m = game.loop.mode;
  if (m == "game") return slot::kBackgroundGame;
  if (m == "gameedit") return slot::kBackgroundEdit;
  if (m == "mapedit") return slot::kBackgroundMapEdit;
  return slot::kBackgroundOther;
}

// Under a missing tile picture: a plain colour per mode, so a run without the asset
// folder still shows which mode it is in.
Rgb backdropColor(const Game& game) {
  if (game.loop.levelcomplete) return rgb(226, 232, 214);
  const std::string& m = game.loop.mode;
  if (m == "game") return rgb(222, 230, 236);
  if (m == "gameedit") return rgb(230, 236, 222);
  if (m == "mapedit") return rgb(236, 230, 222);
  return rgb(214, 226, 234);
}

void sizeToDrawingArea(const Game& game, Surface& s) {
  if (s.width() != game.render.drawwidth || s.height() != game.render.drawheight)
    s.resize(game.render.drawwidth, game.render.drawheight);
}

constexpr int kLogoWidth = 265, kLogoHeight = 100;

}  // namespace

void renderBackground(Game& game) {
  RenderState& r = game.render;
  // The pictures are read the first time a backdrop is needed (start-up builds one).
  if (!r.sprites.loaded && !game.folders.app.empty()) loadSprites(game);
  Surface& bg = r.background;
  sizeToDrawingArea(game, bg);
  bg.clear(backdropColor(game));
  const Surface& tile = r.sprites.at(backgroundSlot(game));
  if (!tile.empty())
    for (int y = 0; y < bg.height(); y += 30)
      for (int x = 0; x < bg.width(); x += 30) bg.copyFrom(x, y, 30, 30, tile, 0, 0);
  const std::string& m = game.loop.mode;
  if (m != "menu" && m != "gameedit") {
    // The title logo, combined by OR: a light silhouette in the middle.
    bg.copyFrom(roundToInt(bg.width() / 2.0 - kLogoWidth / 2.0), roundToInt(bg.height() / 2.0 - kLogoHeight / 2.0),
                kLogoWidth, kLogoHeight, r.sprites.at(slot::kLogo), 0, 0, CopyOp::Or);
  }
  r.backdropIsStatic = kFalse;
}

void renderStaticLayer(Game& game) {
  RenderState& r = game.render;
  if (r.background.width() != r.drawwidth || r.background.height() != r.drawheight) renderBackground(game);
  sizeToDrawingArea(game, r.staticlayer);
  r.staticlayer.copyFrom(0, 0, r.background.width(), r.background.height(), r.background, 0, 0);

  const Level& level = game.level;
  const auto drawnStatic = [&](const Platform& p, int i) {
    return p.inuse && i != game.editor.selplatform && !p.selected && !p.hasattached;
  };
  if (!game.loop.levelcomplete)
    for (int i = 0; i <= level.highestplatform && i <= kPlatformScanLast; ++i)
      if (drawnStatic(level.platforms[i], i)) drawShadow(game, i, true);
  for (int k = 0; k < r.drawcount; ++k) {
    const int i = r.draworder[k];
    if (i < 0) break;
    if (drawnStatic(level.platforms[i], i)) drawPlatform(game, i, true);
  }
  for (int w = 0; w <= level.highestwire && w <= kWireScanLast; ++w) {
    const Wire& wire = level.wires[w];
    if (wire.inuse && w != game.editor.selwire && !wire.ptflag[0] && !wire.ptflag[1] && !wire.dirty)
      drawWire(game, r.staticlayer, w);
  }
  r.staticFresh = kTrue;
}

void invalidateStaticLayer(Game& game, int n) {
  RenderState& r = game.render;
  if (r.staticCountdown != 0) return;
  r.staticOn = kFalse;
  r.staticCountdown = static_cast<int16_t>(n);
}

void publishStaticLayer(Game& game) { game.render.staticFresh = kTrue; }

void beginFrame(Game& game) {
  RenderState& r = game.render;
  const LevelInfo& info = game.level.info;
  if (r.background.width() != r.drawwidth || r.background.height() != r.drawheight) {
    renderBackground(game);
    r.staticOn = kFalse;
  }
  if (info.viewx != r.lastviewx || info.viewy != r.lastviewy) {
    r.lastviewx = info.viewx;
    r.lastviewy = info.viewy;
    r.staticOn = kFalse;
    // Even a layer that was already off (invalidated just before the scroll) shows the
    // objects where they were: while the view moves the backdrop is the bare background.
    r.backdropIsStatic = kFalse;
  } else if (!r.staticOn) {
    r.staticOn = kTrue;
    renderStaticLayer(game);
  }
  if (r.staticFresh) {
    r.backdropIsStatic = kTrue;
    r.staticFresh = kFalse;
  }
  sizeToDrawingArea(game, r.window);
  const Surface& backdrop = r.backdropIsStatic ? r.staticlayer : r.background;
  r.window.copyFrom(0, 0, backdrop.width(), backdrop.height(), backdrop, 0, 0);
}

}  // namespace fizz
