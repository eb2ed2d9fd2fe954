// The mixer against a plain sum, in one run so the ratio compares like with like:
//   Mix32VoicesWithRateChanges   our mixer: 32 looping voices, every voice's rate and
//                                volume changed every 512-frame block (resampled, ramped)
//   SdlMix32VoicesNoResampling   SDL_MixAudioFormat adding the same 32 voices at their
//                                own rate with one fixed volume: the cheapest useful mix
// Each iteration mixes one second of 44100 Hz stereo; "cpu_s_per_audio_s" is the cost of
// a second of audio as a fraction of real time (0.01 = 1 % of one core).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/mixer.h"

namespace {

constexpr int kRate = 44100;
constexpr int kVoices = 32;
constexpr int kBlock = 512;

// Two seconds of a different bright tone per voice, mono 16-bit.
std::vector<std::shared_ptr<const fizz::SampleData>> voiceData() {
  std::vector<std::shared_ptr<const fizz::SampleData>> v;
  for (int k = 0; k < kVoices; ++k) {
    fizz::WaveData w;
    w.format = fizz::pcm16Format(kRate);
    const int frames = 2 * kRate;
    w.data.resize(2 * static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const auto s = static_cast<int16_t>(6000 * std::sin(6.283185307179586 * (110 + 37 * k) * t) +
                                          2000 * std::sin(6.283185307179586 * (330 + 53 * k) * t));
      w.data[2 * i] = static_cast<uint8_t>(s);
      w.data[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8);
    }
    v.push_back(fizz::makeSampleData(w));
  }
  return v;
}

void BM_Mix32VoicesWithRateChanges(benchmark::State& state) {
  const auto data = voiceData();
  fizz::Mixer mixer(kRate);
  for (int k = 0; k < kVoices; ++k) {
    mixer.attach(k, data[k].get());
    mixer.setAttenuation(k, -600);
    mixer.play(k, true);
  }
  std::vector<float> out(2 * kBlock);
  int block = 0;
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock, ++block) {
      for (int k = 0; k < kVoices; ++k) {
        // Rates sweep 0.5x..1.5x and volumes move, different for every voice and block.
        mixer.setFrequency(k, 22050 + (block * 977 + k * 2741) % 44100);
        mixer.setAttenuation(k, -300 - (block * 37 + k * 101) % 1500);
      }
      mixer.render(out.data(), std::min(kBlock, kRate - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["cpu_s_per_audio_s"] =
      benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32VoicesWithRateChanges)->Unit(benchmark::kMillisecond);

void BM_SdlMix32VoicesNoResampling(benchmark::State& state) {
  const auto data = voiceData();
  // SDL mixes bytes of one format: the voices as 16-bit stereo at the output rate.
  std::vector<std::vector<int16_t>> stereo(kVoices);
  for (int k = 0; k < kVoices; ++k) {
    stereo[k].resize(2 * static_cast<size_t>(data[k]->frames));
    for (uint32_t i = 0; i < data[k]->frames; ++i) stereo[k][2 * i] = stereo[k][2 * i + 1] = data[k]->samples[i];
  }
  std::vector<int16_t> out(2 * kBlock);
  size_t pos = 0;
  const size_t frames = data[0]->frames;
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) {
      const int n = std::min(kBlock, kRate - done);
      std::fill(out.begin(), out.end(), 0);
      for (int k = 0; k < kVoices; ++k) {
        const size_t at = (pos + static_cast<size_t>(k) * 997) % (frames - kBlock);
        SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), reinterpret_cast<const Uint8*>(&stereo[k][2 * at]),
                           AUDIO_S16SYS, static_cast<Uint32>(n * 4), 64);
      }
      pos = (pos + kBlock) % (frames - kBlock);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["cpu_s_per_audio_s"] =
      benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SdlMix32VoicesNoResampling)->Unit(benchmark::kMillisecond);

}  // namespace
