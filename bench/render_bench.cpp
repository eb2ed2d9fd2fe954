// The renderer on a busy level at 1920 x 1080, in one run so the ratios compare like with
// like:
//   busy frame      the drawing stages of one frame (static layer on): 300 static objects
//                   in the layer, 30 objects redrawn every frame, 4000 dots, 50 lit wires
//                   and the HUD; against a plain memcpy of one frame (target: 6 memcpys);
//                   dots:0 is the same frame without the dots
//   dots            the 4000 dots' two passes against SDL2_gfx's thickLineRGBA drawing the
//                   same lines (target: 0.12)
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
#include "render/wire_drawing.h"
#include "render/dot_drawing.h"
#include "render/draw_order.h"
#include "render/hud.h"
#include "render/platform_drawing.h"
#include "render/sprites.h"
#include "render/static_layer.h"

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr int kStatic = 300, kMoving = 30, kDots = 4000, kWires = 50;

std::unique_ptr<fizz::Game> busyLevel() {
  using fizz::Kind;
  auto game = std::make_unique<fizz::Game>();
  game->folders.app = fizz::appFolder();
  game->loop.mode = "game";
  game->render.drawwidth = kW;
  game->render.drawheight = kH;
  fizz::useGameFonts(game->folders.app);
  std::mt19937 rng(606);
  const auto pick = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  fizz::Level& level = game->level;
  const Kind statics[] = {Kind::Solid, Kind::Solid, Kind::Solid, Kind::Ice, Kind::Ice, Kind::Conveyor,
                          Kind::Trampoline, Kind::Push, Kind::Boost, Kind::Sludge, Kind::Water, Kind::NoBuild,
                          Kind::Attract, Kind::Repel, Kind::Fan, Kind::LogicBox};
  const Kind moving[] = {Kind::Button, Kind::InArea, Kind::Hydraulic, Kind::Nail};
  for (int i = 0; i < kStatic + kMoving; ++i) {
    fizz::Platform& p = level.platforms[i];
    p.inuse = fizz::kTrue;
    p.kind = i < kStatic ? statics[i % std::size(statics)] : moving[i % std::size(moving)];
    // On a 20 x 15 grid of 96 x 72 cells, sizes on the 10-unit grid the editor keeps.
    const int cell = i % 300;
    p.x = p.lastx = p.px = static_cast<float>((cell % 20) * 96 + pick(0, 2) * 10);
    p.y = p.lasty = p.py = static_cast<float>((cell / 20) * 72 + pick(0, 2) * 10);
    const bool point = p.kind == Kind::Attract || p.kind == Kind::Repel || p.kind == Kind::Fan ||
                       p.kind == Kind::Hydraulic || p.kind == Kind::Nail;
    p.w = point ? 10.f : static_cast<float>(pick(4, 8) * 10);
    p.h = point ? 10.f : static_cast<float>(pick(2, 5) * 10);
    if (p.kind == Kind::LogicBox) {
      p.w = 61;
      p.h = 11;
      p.options = "*and";
    }
    p.dx = 30;
    p.dy = -20;
    p.power = 100;
    p.param = 30;
    if (p.kind == Kind::Conveyor) p.options = "*clockwise";
    level.highestplatform = static_cast<int16_t>(i);
  }
  level.info.maxdots = kDots;
  for (int i = 0; i < kDots; ++i) {
    fizz::Dot& d = level.dots[i];
    d.alive = fizz::kTrue;
    d.x = static_cast<float>(pick(0, kW - 1));
    d.y = static_cast<float>(pick(0, kH - 1));
    d.lastx = d.x - static_cast<float>(pick(-6, 6));
    d.lasty = d.y - static_cast<float>(pick(0, 14));
    static const float sizes[6] = {14, 18, 25, 30, 38, 12};
    d.size = sizes[i % 6];
    d.r = static_cast<int16_t>(pick(0, 255));
    d.g = static_cast<int16_t>(pick(0, 255));
    d.b = static_cast<int16_t>(pick(0, 255));
  }
  for (int w = 0; w < kWires; ++w) {
    fizz::Wire& wire = level.wires[w];
    wire.inuse = fizz::kTrue;
    for (int j = 0; j < fizz::kWirePointSlots; ++j) {
      wire.px[j] = wire.py[j] = -1;
      wire.ptlink[j] = fizz::kLinkNone;
    }
    const int a = pick(kStatic, kStatic + kMoving - 1), b = pick(0, kStatic - 1);
    wire.px[0] = level.platforms[a].x + 5;
    wire.py[0] = level.platforms[a].y + 5;
    wire.px[1] = level.platforms[b].x + 5;
    wire.py[1] = level.platforms[b].y + 5;
    wire.ptlink[0] = static_cast<int16_t>(a);
    wire.ptlink[1] = static_cast<int16_t>(b);
    wire.lastpoint = 1;
    wire.signal = 96;
    wire.portstate[0] = 96;
    wire.portstate[1] = 95;
    wire.portstate[3] = -1;
    level.highestwire = static_cast<int16_t>(w);
  }
  fizz::buildDrawOrder(*game);
  return game;
}

// The drawing stages of one frame, in the frame loop's order, without the simulation.
void composeFrame(fizz::Game& game, bool dots = true) {
  fizz::beginFrame(game);
  const fizz::RenderState& r = game.render;
  for (int k = 0; k < r.drawcount; ++k) {
    const int i = r.draworder[k];
    const fizz::Platform& p = game.level.platforms[i];
    if (!p.inuse || p.hasattached) continue;
    if (!(r.staticOn && fizz::isStaticLayerKind(p, false))) fizz::drawPlatform(game, i, false);
    if (p.kind == fizz::Kind::Conveyor) fizz::drawConveyorBelt(game, i);
  }
  for (int i = 0; i < kDots && dots; ++i) fizz::drawDot(game, game.render.window, i, 0);
  for (int i = 0; i < kDots && dots; ++i) fizz::drawDot(game, game.render.window, i, 1);
  for (int w = 0; w < kWires; ++w) fizz::drawWire(game, game.render.window, w);
  fizz::drawHud(game);
}

void BM_BusyFrame(benchmark::State& state) {
  auto game = busyLevel();
  composeFrame(*game);  // sizes the pictures and builds the static layer
  if (!game->render.staticOn) state.SkipWithError("the static layer is not in use");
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
    for (int i = 0; i < kDots; ++i) fizz::drawDot(*game, game->render.window, i, 0);
    for (int i = 0; i < kDots; ++i) fizz::drawDot(*game, game->render.window, i, 1);
    benchmark::DoNotOptimize(game->render.window.pixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Dots_Surface)->Unit(benchmark::kMillisecond);

struct GfxLine {
  Sint16 x1, y1, x2, y2;
  Uint8 width, r, g, b;
};

// The lines the dots' two passes draw, as drawDot computes them.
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
