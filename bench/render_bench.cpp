// The renderer on a busy level at 1920 x 1080, in one run so the ratios compare like with
// like:
//   busy frame      the drawing stages of one frame (static layer on): 300 static objects
//                   in the layer, 30 objects redrawn every frame, 4000 dots, 50 lit wires
//                   and the HUD; against a plain memcpy of one frame (target: at most 5
//                   memcpys); dots:0 is the same frame without the dots
//   dots            the 4000 dots' two passes (drawDots, as the frame loop draws them)
//                   against SDL2_gfx's thickLineRGBA drawing the same lines (target: 0.12)
//   static rebuild  renderStaticLayer for the 300 objects; quote it against the 15 ms frame
//                   of normal speed (target: within one frame)
// The pictures are the generated ones in the "gfx" folder beside the benchmark.
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "base/paths.h"
#include "game.h"
#include "render/dot_drawing.h"
#include "render/hud.h"
#include "render/platform_drawing.h"
#include "render/sprites.h"
#include "render/static_layer.h"
#include "render/wire_drawing.h"
#include "scenes.h"

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr int kDots = fizz::scenes::kBusyDots, kWires = fizz::scenes::kBusyWires;

std::unique_ptr<fizz::Game> busyLevel() {
  auto game = fizz::scenes::busyField(kW, kH);
  game->folders.app = fizz::appFolder();
  fizz::useGameFonts(game->folders.app);
  return game;
}

// The drawing stages of one frame, in the frame loop's order, without the simulation.
void composeFrame(fizz::Game& game, bool dots = true) {
  fizz::beginFrame(game);
  const fizz::Level& level = game.level;
  for (int k = 0; k < level.drawcount; ++k) {
    const int i = level.draworder[k];
    const fizz::Platform& p = game.level.platforms[i];
    if (!p.inuse || p.hasattached) continue;
    if (!(game.redraw.staticOn && fizz::isStaticLayerKind(p, false))) fizz::drawPlatform(game, i, false);
    if (p.kind == fizz::Kind::Conveyor) fizz::drawConveyorBelt(game, i);
  }
  if (dots) fizz::drawDots(game, game.render.window);
  for (int w = 0; w < kWires; ++w) fizz::drawWire(game, game.render.window, w);
  fizz::drawHud(game);
}

void BM_BusyFrame(benchmark::State& state) {
  auto game = busyLevel();
  composeFrame(*game);  // sizes the pictures and builds the static layer
  if (!game->redraw.staticOn) state.SkipWithError("the static layer is not in use");
  const bool dots = state.range(0) != 0;
  for (auto _ : state) {
    composeFrame(*game, dots);
    game->loop.longframecount = (game->loop.longframecount + 1) % 10000;
    benchmark::DoNotOptimize(game->render.window.pixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BusyFrame)->Arg(1)->Arg(0)->ArgName("dots")->Unit(benchmark::kMicrosecond);

void BM_BusyFrameMemcpy(benchmark::State& state) {
  std::vector<uint32_t> a(size_t{kW} * kH, 0x123456), b(size_t{kW} * kH);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BusyFrameMemcpy)->Unit(benchmark::kMicrosecond);

void BM_Dots_Surface(benchmark::State& state) {
  auto game = busyLevel();
  game->render.window.resize(kW, kH, fizz::rgb(255, 255, 255));
  for (auto _ : state) {
    fizz::drawDots(*game, game->render.window);
    benchmark::DoNotOptimize(game->render.window.pixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Dots_Surface)->Unit(benchmark::kMillisecond);

struct GfxLine {
  Sint16 x1, y1, x2, y2;
  Uint8 width, r, g, b;
};

// The lines the dots' two passes draw, as the dot drawing computes them.
std::vector<GfxLine> dotLines(const fizz::Game& game) {
  std::vector<GfxLine> pass0, pass1;
  const auto pen = [](double w) { return static_cast<Uint8>(std::max(1.0, std::floor(w) < 1 ? 1.0 : std::nearbyint(w))); };
  const auto comp = [](double v) { return static_cast<Uint8>(std::clamp(std::nearbyint(v), 0.0, 255.0)); };
  for (int i = 0; i < kDots; ++i) {
    const fizz::Dot& d = game.level.dots[i];
    const auto sx = static_cast<Sint16>(std::nearbyint(d.x)), sy = static_cast<Sint16>(std::nearbyint(d.y + 1));
    const auto ex = static_cast<Sint16>(std::nearbyint(d.lastx)), ey = static_cast<Sint16>(std::nearbyint(d.lasty + 1));
    pass0.push_back({ex, ey, sx, sy, pen(d.size), comp(0.8 * d.r / 2.7), comp(0.8 * d.g / 2.7), comp(0.8 * d.b / 2.7)});
    const double w1 = 0.9 * d.size - 2;
    pass1.push_back({sx, sy, sx, sy, pen(w1), comp(0.9 * (0.5 * d.r + 37)), comp(0.9 * (0.5 * d.g + 37)), comp(0.9 * (0.5 * d.b + 37))});
    pass1.push_back({sx, sy, sx, sy, pen(w1 - 2), comp(0.9 * d.r + 60), comp(0.9 * d.g + 60), comp(0.9 * d.b + 60)});
  }
  pass0.insert(pass0.end(), pass1.begin(), pass1.end());
  return pass0;
}

void BM_Dots_SdlGfx(benchmark::State& state) {
  auto game = busyLevel();
  const std::vector<GfxLine> lines = dotLines(*game);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!r) {
    state.SkipWithError(SDL_GetError());
    if (target) SDL_FreeSurface(target);
    return;
  }
  SDL_FillRect(target, nullptr, 0xFFFFFF);
  for (auto _ : state) {
    for (const GfxLine& l : lines) thickLineRGBA(r, l.x1, l.y1, l.x2, l.y2, l.width, l.r, l.g, l.b, 255);
    SDL_RenderFlush(r);
    benchmark::DoNotOptimize(target->pixels);
    benchmark::ClobberMemory();
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_Dots_SdlGfx)->Unit(benchmark::kMillisecond);

void BM_StaticRebuild(benchmark::State& state) {
  auto game = busyLevel();
  composeFrame(*game);
  for (auto _ : state) {
    fizz::renderStaticLayer(*game);
    benchmark::DoNotOptimize(game->render.staticlayer.pixels());
    benchmark::ClobberMemory();
  }
  state.counters["frames_of_15ms"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 0.015, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StaticRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
