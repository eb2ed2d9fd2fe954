// The drawing surface against its peers, in one run so the ratios compare like with like:
//   wide lines      Surface::line vs SDL2_gfx thickLineRGBA on SDL's software renderer
//   full copy       Surface::copyFrom of a 1920 x 1080 frame vs memcpy of its bytes
//   presenting      SdlWindow::present vs bare SDL texture upload + copy (dummy video)
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/sdl_window.h"
#include "render/surface.h"

namespace {

constexpr int kW = 1920, kH = 1080;

// One line to draw: both end points in pixels, the pen width and an opaque colour, used by both
// wide-line benchmarks.
struct WideLine {
  int x1, y1, x2, y2, width;
  uint8_t r, g, b;
};

// 4000 short lines (0..60 pixels) anywhere on the picture, pens 12..38 wide.
const std::vector<WideLine>& wideLines() {
  // Built once on first call with a fixed seed, so every run and both wide-line benchmarks draw
  // the same 4000 lines in the same order.
  static const std::vector<WideLine> lines = [] {
    std::mt19937 rng(20240611);
    // Inclusive range: rng() % (hi - lo + 1) spans 0..hi-lo, so pick(12, 38) yields one of 27
    // widths.
    auto pick = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
    std::vector<WideLine> v;
    for (int k = 0; k < 4000; ++k) {
      WideLine l;
      l.x1 = pick(0, kW - 1);
      l.y1 = pick(0, kH - 1);
      // The angle is in tenths of a degree: pick gives 0..3599, times pi/1800 radians, so 900
      // gives pi/2 and the line runs straight down by len pixels. Lines near an edge can end
      // outside the picture.
      const double len = pick(0, 60), a = pick(0, 3599) * (3.14159265358979 / 1800);
      l.x2 = l.x1 + static_cast<int>(std::lround(len * std::cos(a)));
      l.y2 = l.y1 + static_cast<int>(std::lround(len * std::sin(a)));
      l.width = pick(12, 38);
      l.r = static_cast<uint8_t>(pick(0, 255));
      l.g = static_cast<uint8_t>(pick(0, 255));
      l.b = static_cast<uint8_t>(pick(0, 255));
      v.push_back(l);
    }
    return v;
  }();
  return lines;
}

void BM_WideLines_Surface(benchmark::State& state) {
  fizz::Surface s(kW, kH, fizz::rgb(255, 255, 255));
  const auto& lines = wideLines();
  for (auto _ : state) {
    // Each line goes straight onto the surface; there is no queue to flush, unlike the SDL2_gfx
    // peer.
    for (const WideLine& l : lines) s.line(l.x1, l.y1, l.x2, l.y2, fizz::rgb(l.r, l.g, l.b), fizz::Pen{l.width});
    benchmark::DoNotOptimize(s.pixels());
    benchmark::ClobberMemory();
  }
  // Counting lines as items reports lines per second, which compares directly with the SDL2_gfx
  // run over the same list.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_WideLines_Surface)->Unit(benchmark::kMillisecond);

void BM_WideLines_SdlGfx(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_XRGB8888);
  // A failed surface leaves the renderer null; on any failure the benchmark is skipped with SDL's
  // message and only what was made is freed.
  SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!r) {
    state.SkipWithError(SDL_GetError());
    if (target) SDL_FreeSurface(target);
    return;
  }
  SDL_FillRect(target, nullptr, 0xFFFFFF);
  const auto& lines = wideLines();
  for (auto _ : state) {
    for (const WideLine& l : lines)
      thickLineRGBA(r, static_cast<Sint16>(l.x1), static_cast<Sint16>(l.y1), static_cast<Sint16>(l.x2),
                    static_cast<Sint16>(l.y2), static_cast<Uint8>(l.width), l.r, l.g, l.b, 255);
    // Forces any queued drawing onto the surface inside the timed loop, so its cost is counted.
    SDL_RenderFlush(r);
    benchmark::DoNotOptimize(target->pixels);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_WideLines_SdlGfx)->Unit(benchmark::kMillisecond);

void BM_FullCopy_Surface(benchmark::State& state) {
  fizz::Surface src(kW, kH, fizz::rgb(10, 20, 30)), dst(kW, kH);
  for (auto _ : state) {
    dst.copyFrom(0, 0, kW, kH, src, 0, 0);
    benchmark::DoNotOptimize(dst.pixels());
    benchmark::ClobberMemory();
  }
  // Each iteration moves 1920 * 1080 * 4 = 8,294,400 bytes. The memcpy run counts the same bytes,
  // so the two throughputs compare directly.
  state.SetBytesProcessed(state.iterations() * int64_t{kW} * kH * 4);
}
BENCHMARK(BM_FullCopy_Surface)->Unit(benchmark::kMicrosecond);

void BM_FullCopy_Memcpy(benchmark::State& state) {
  std::vector<uint32_t> src(size_t{kW} * kH, 0x0A141E), dst(size_t{kW} * kH);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size() * 4);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kW} * kH * 4);
}
BENCHMARK(BM_FullCopy_Memcpy)->Unit(benchmark::kMicrosecond);

// SDL video on the dummy driver, started once for both presenting benchmarks.
bool dummyVideo() {
  // The static initialiser runs once, so both presenting benchmarks share one video start. The
  // dummy driver lets video start without a display, and the final 1 overwrites any driver already
  // set in the environment.
  static const bool ok = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }();
  return ok;
}

fizz::Surface testFrame() {
  fizz::Surface frame(kW, kH, fizz::rgb(40, 80, 120));
  // Fifty 20-pixel diagonal lines, so the frame is not one flat colour.
  for (int k = 0; k < 50; ++k) frame.line(k * 37, 0, kW - k * 37, kH, fizz::rgb(k * 5, 255 - k * 5, 90), fizz::Pen{20});
  return frame;
}

void BM_Present_SdlWindow(benchmark::State& state) {
  if (!dummyVideo()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const fizz::Surface frame = testFrame();
  fizz::SdlWindow window;
  if (!window.open("bench", kW, kH)) {
    state.SkipWithError("cannot open the window");
    return;
  }
  // Only present is timed. Opening happens before the loop and closing after it.
  for (auto _ : state) window.present(frame);
  state.SetBytesProcessed(state.iterations() * int64_t{kW} * kH * 4);
  window.close();
}
BENCHMARK(BM_Present_SdlWindow)->Unit(benchmark::kMicrosecond);

// The same frame through a window, renderer and streaming texture set up by hand, with the
// renderer chosen the way SdlWindow chooses it.
void BM_Present_BareSdl(benchmark::State& state) {
  if (!dummyVideo()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const fizz::Surface frame = testFrame();
  SDL_Window* win = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  // Hardware rendering first, then the software renderer when that fails.
  if (win && !r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* tex =
      r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH) : nullptr;
  // A failure anywhere in the window, renderer and texture chain leaves tex null, so one check
  // covers all three.
  if (!tex) {
    state.SkipWithError(SDL_GetError());
  } else {
    for (auto _ : state) {
      // The frame's own pitch gives the bytes per row, so the upload does not assume rows of
      // exactly 1920 pixels.
      SDL_UpdateTexture(tex, nullptr, frame.pixels(), frame.pitch());
      SDL_RenderCopy(r, tex, nullptr, nullptr);
      SDL_RenderPresent(r);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kW} * kH * 4);
  }
  // Teardown runs in reverse order of creation, and each object is destroyed only if it was made.
  if (tex) SDL_DestroyTexture(tex);
  if (r) SDL_DestroyRenderer(r);
  if (win) SDL_DestroyWindow(win);
}
BENCHMARK(BM_Present_BareSdl)->Unit(benchmark::kMicrosecond);

}  // namespace
