// Frames of falling dots: the simulation alone and with drawing, against copying one frame
// of pixels with memcpy, all at 1920 x 1080 in the same run.
//   ns per dot-step = frame time / dots (every dot takes three sub-steps here).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "scenes.h"
#include "shell/frame_loop.h"
#include "shell/fake_host.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kDots = 4000;

void BM_DotFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  auto game = fizz::scenes::freeFall(kDots, kWidth, kHeight);
  fizz::FakeHost host;
  host.width = kWidth;
  host.height = kHeight;
  fizz::runFrame(*game, host, true);  // sizes the pictures
  for (auto _ : state) {
    fizz::runFrame(*game, host, draw);
    benchmark::DoNotOptimize(game->level.dots[0].y);
  }
  state.counters["ns_per_dot"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDots,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["substeps_per_dot"] =
      static_cast<double>(game->sim.substeps) / (static_cast<double>(state.iterations() + 1) * kDots);
}
BENCHMARK(BM_DotFrame)->Arg(0)->Arg(1)->ArgName("draw")->Unit(benchmark::kMicrosecond);

void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<uint32_t> a(kWidth * kHeight, 0x123456), b(kWidth * kHeight);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
