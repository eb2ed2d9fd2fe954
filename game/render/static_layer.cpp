#include "render/static_layer.h"

#include <algorithm>

#include "base/numeric.h"
#include "machines/wire_logic.h"
#include "render/render_state.h"
#include "render/wire_drawing.h"
#include "render/platform_drawing.h"
#include "render/sprites.h"

namespace fizz {

namespace {

// The 30 x 30 background tile of the current mode.
int backgroundSlot(const RenderContext& game) {
  if (game.loop.levelcomplete) return slot::kBackgroundComplete;
  const Mode m = game.loop.mode;
  if (m == Mode::Game) return slot::kBackgroundGame;
  if (m == Mode::GameEdit) return slot::kBackgroundEdit;
  if (m == Mode::MapEdit) return slot::kBackgroundMapEdit;
  return slot::kBackgroundOther;
}

// Under a missing tile picture: a plain colour per mode, so a run without the asset
// folder still shows which mode it is in.
Rgb backdropColor(const RenderContext& game) {
  if (game.loop.levelcomplete) return rgb(226, 232, 214);
  const Mode m = game.loop.mode;
  if (m == Mode::Game) return rgb(222, 230, 236);
  if (m == Mode::GameEdit) return rgb(230, 236, 222);
  if (m == Mode::MapEdit) return rgb(236, 230, 222);
  return rgb(214, 226, 234);
}

void sizeToDrawingArea(const RenderContext& game, Surface& s) {
  if (s.width() != game.view.drawwidth || s.height() != game.view.drawheight)
    s.resize(game.view.drawwidth, game.view.drawheight);
}

constexpr int kLogoWidth = 265, kLogoHeight = 100;

// Whether the layer holds exactly what belongs in it: a changed selection, group or carrier
// (however it changed) shows here, before anything is drawn over a stale picture.
bool holdsWhatBelongs(const RenderContext& game) {
  const RenderState& r = game.render;
  const Level& level = game.level;
  // Up to the higher of the high-water marks then and now: a row freed since is held no more.
  const int lastRow = std::min<int>(kPlatformScanLast, std::max<int>(level.highestplatform, r.staticRowsLast));
  for (int i = 0; i <= lastRow; ++i)
    if (r.staticRows[static_cast<size_t>(i)] != belongsInStaticLayer(game, i)) return false;
  const int lastWire = std::min<int>(kWireScanLast, std::max<int>(level.highestwire, r.staticWiresLast));
  for (int w = 0; w <= lastWire; ++w)
    if (r.staticWires[static_cast<size_t>(w)] != wireBelongsInStaticLayer(game, w)) return false;
  return true;
}

}  // namespace

bool belongsInStaticLayer(const RenderContext& game, int i) {
  if (i < 0 || i > kPlatformScanLast) return false;
  const Platform& p = game.level.platforms[i];
  return p.inuse && i != game.selection.selplatform && !p.selected && !p.hasattached;
}

bool wireBelongsInStaticLayer(const RenderContext& game, int w) {
  if (w < 0 || w > kWireScanLast) return false;
  const Wire& wire = game.level.wires[w];
  return wire.inuse && w != game.selection.selwire && !wire.ptflag[0] && !wire.ptflag[1] && !wire.dirty &&
         !wireTiedToMover(game, w);
}

bool staticLayerHolds(const RenderContext& game, int i) {
  return i >= 0 && i < kPlatformRows && game.render.staticRows[static_cast<size_t>(i)];
}

bool staticLayerHoldsWire(const RenderContext& game, int w) {
  return w >= 0 && w < kWireRows && game.render.staticWires[static_cast<size_t>(w)];
}

void renderBackground(RenderContext& game) {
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
  const Mode m = game.loop.mode;
  if (m != Mode::Menu && m != Mode::GameEdit) {
    // The title logo, combined by OR: a light silhouette in the middle.
    bg.copyFrom(roundToInt(bg.width() / 2.0 - kLogoWidth / 2.0), roundToInt(bg.height() / 2.0 - kLogoHeight / 2.0),
                kLogoWidth, kLogoHeight, r.sprites.at(slot::kLogo), 0, 0, CopyOp::Or);
  }
  r.backdropIsStatic = kFalse;
}

void renderStaticLayer(RenderContext& game) {
  RenderState& r = game.render;
  const ViewState& view = game.view;
  if (r.background.width() != view.drawwidth || r.background.height() != view.drawheight) renderBackground(game);
  sizeToDrawingArea(game, r.staticlayer);
  r.staticlayer.copyFrom(0, 0, r.background.width(), r.background.height(), r.background, 0, 0);

  const Level& level = game.level;
  r.staticRows.reset();
  r.staticWires.reset();
  r.staticRowsLast = level.highestplatform;
  r.staticWiresLast = level.highestwire;
  for (int i = 0; i <= level.highestplatform && i <= kPlatformScanLast; ++i)
    r.staticRows[static_cast<size_t>(i)] = belongsInStaticLayer(game, i);
  if (!game.loop.levelcomplete)
    for (int i = 0; i <= level.highestplatform && i <= kPlatformScanLast; ++i)
      if (r.staticRows[static_cast<size_t>(i)]) drawShadow(game, i, true);
  for (int k = 0; k < level.drawcount; ++k) {
    const int i = level.draworder[k];
    if (i < 0) break;
    if (staticLayerHolds(game, i)) drawPlatform(game, i, true);
  }
  for (int w = 0; w <= level.highestwire && w <= kWireScanLast; ++w) {
    if (!wireBelongsInStaticLayer(game, w)) continue;
    r.staticWires[static_cast<size_t>(w)] = true;
    drawWire(game, r.staticlayer, w);
  }
  // Everything is drawn afresh: the redraws marked so far are in the picture now.
  clearRedrawMarks(game.redraw);
  game.redraw.staticFresh = kTrue;
}

void applyRedrawMarks(RenderContext& game) {
  RedrawState& r = game.redraw;
  if (r.staticOn) {
    // What the layer does not hold is drawn over it every frame: drawn into it, it would
    // stay behind wherever it goes next.
    for (const int16_t i : r.rows)
      if (staticLayerHolds(game, i)) drawPlatform(game, i, true);
    for (const int16_t w : r.wires)
      if (staticLayerHoldsWire(game, w)) drawWire(game, game.render.staticlayer, w);
  }
  clearRedrawMarks(r);
}

void beginFrame(RenderContext& game) {
  RenderState& r = game.render;
  RedrawState& redraw = game.redraw;
  if (redraw.staticOn && !holdsWhatBelongs(game)) redraw.staticOn = kFalse;
  applyRedrawMarks(game);
  const LevelInfo& info = game.level.info;
  if (r.background.width() != game.view.drawwidth || r.background.height() != game.view.drawheight) {
    renderBackground(game);
    redraw.staticOn = kFalse;
  }
  if (info.viewx != r.lastviewx || info.viewy != r.lastviewy) {
    r.lastviewx = info.viewx;
    r.lastviewy = info.viewy;
    redraw.staticOn = kFalse;
    // Even a layer that was already off (invalidated just before the scroll) shows the
    // objects where they were: while the view moves the backdrop is the bare background.
    r.backdropIsStatic = kFalse;
  } else if (!redraw.staticOn) {
    redraw.staticOn = kTrue;
    renderStaticLayer(game);
  }
  if (redraw.staticFresh) {
    r.backdropIsStatic = kTrue;
    redraw.staticFresh = kFalse;
  }
  sizeToDrawingArea(game, r.window);
  const Surface& backdrop = r.backdropIsStatic ? r.staticlayer : r.background;
  r.window.copyFrom(0, 0, backdrop.width(), backdrop.height(), backdrop, 0, 0);
}

void beginCompletionFrame(RenderContext& game) {
  RenderState& r = game.render;
  if (r.background.width() != game.view.drawwidth || r.background.height() != game.view.drawheight)
    renderBackground(game);
  sizeToDrawingArea(game, r.window);
  r.window.copyFrom(0, 0, r.background.width(), r.background.height(), r.background, 0, 0);
}

}  // namespace fizz
