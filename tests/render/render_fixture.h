// Fixtures of the rendering tests: a game with a small window, the generated pictures or
// synthetic ones whose pieces have colours of their own, and helpers that say which pixels
// a drawing changed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "builder.h"
#include "game.h"
#include "render/sprites.h"
#include "../support/test_support.h"

namespace fizz::test {

constexpr Rgb kPaper = rgb(255, 0, 255);  // a colour no picture uses

// The generated pictures, read once.
inline const Sprites& generatedSprites() {
  static const Sprites s = [] {
    Sprites loaded;
    loadSprites(loaded, std::filesystem::path(FIZZ_ASSET_DIR) / "gfx");
    return loaded;
  }();
  return s;
}

inline void useGameFont() { useGameFonts(FIZZ_ASSET_DIR); }

// A level in "game" mode with a w x h window of paper, no view offset, no dots.
inline std::unique_ptr<Game> renderGame(int w = 200, int h = 160) {
  auto game = makeGame();
  game->loop.mode = Mode::Game;
  game->view.drawwidth = w;
  game->view.drawheight = h;
  game->render.window.resize(w, h, kPaper);
  game->render.staticlayer.resize(w, h, kPaper);
  game->level.info.maxdots = 0;
  return game;
}

// Puts an object of kind k at (x, y) with size w x h into row i.
inline Platform& place(Game& game, int i, Kind k, float x, float y, float w, float h) {
  return scenes::placeRow(game, i, k, x, y, w, h);
}

// Puts wire w from (x0, y0) to (x1, y1) with its ends' links (-1 free).
inline Wire& placeWire(Game& game, int w, float x0, float y0, float x1, float y1, int link0 = -1, int link1 = -1) {
  Wire& wire = game.level.wires[w];
  wire = Wire{};
  wire.inuse = kTrue;
  for (int j = 0; j < kWirePointSlots; ++j) {
    wire.px[j] = wire.py[j] = -1;
    wire.ptlink[j] = kLinkNone;
  }
  wire.px[0] = x0;
  wire.py[0] = y0;
  wire.px[1] = x1;
  wire.py[1] = y1;
  wire.ptlink[0] = static_cast<int16_t>(link0);
  wire.ptlink[1] = static_cast<int16_t>(link1);
  wire.lastpoint = 1;
  if (w > game.level.highestwire) game.level.highestwire = static_cast<int16_t>(w);
  return wire;
}

// Colours of the synthetic tile set's regions.
constexpr Rgb kFillColour = rgb(10, 20, 30);
constexpr Rgb kTopColour = rgb(200, 0, 0), kBottomColour = rgb(0, 200, 0);
constexpr Rgb kLeftColour = rgb(0, 0, 200), kRightColour = rgb(200, 200, 0);
constexpr Rgb kCornerColour = rgb(0, 200, 200), kCentreColour = rgb(90, 90, 90);

// Tile set t made of flat regions: fills of one colour; a border picture whose 5-pixel rim
// is coloured by the piece it belongs to (corners opaque or not) and whose centre piece is
// a flat colour; all four variants alike.
inline void syntheticTileSet(Sprites& sp, int t, bool corners, bool centre = false) {
  for (int v = 0; v < 4; ++v) {
    const int b = slot::kTileSetBase + 10 + 100 * t + v;
    sp.tile[b - 10] = Surface(60, 60, kFillColour);
    Surface pic(60, 60, rgb(255, 255, 255)), mask(60, 60, rgb(0, 0, 0));
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) {
        const bool rim = x < 5 || y < 5 || x >= 55 || y >= 55;
        const bool midX = x >= 20 && x < 40, midY = y >= 20 && y < 40;
        Rgb c = 0;
        bool on = false;
        if (rim && midX) { on = true; c = y < 5 ? kTopColour : kBottomColour; }
        else if (rim && midY) { on = true; c = x < 5 ? kLeftColour : kRightColour; }
        else if (rim) { on = corners; c = kCornerColour; }
        else if (centre && midX && midY) { on = true; c = kCentreColour; }
        if (on) {
          pic.setPixel(x, y, c);
          mask.setPixel(x, y, rgb(255, 255, 255));
        }
      }
    sp.tile[b] = pic;
    sp.tile[b + 10] = mask;
  }
}

// Pixels of s that are not paper, and their bounding box.
struct Changed {
  int count = 0;
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  int width() const { return count ? x2 - x1 + 1 : 0; }
  int height() const { return count ? y2 - y1 + 1 : 0; }
};
inline Changed changed(const Surface& s, Rgb paper = kPaper) {
  Changed c;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.getPixel(x, y) != paper) {
        ++c.count;
        c.x1 = std::min(c.x1, x);
        c.y1 = std::min(c.y1, y);
        c.x2 = std::max(c.x2, x);
        c.y2 = std::max(c.y2, y);
      }
  return c;
}

inline int countColour(const Surface& s, Rgb colour) {
  int n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += s.getPixel(x, y) == colour;
  return n;
}

inline bool samePixels(const Surface& a, const Surface& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  return std::equal(a.pixels(), a.pixels() + static_cast<size_t>(a.width()) * a.height(), b.pixels());
}

}  // namespace fizz::test
