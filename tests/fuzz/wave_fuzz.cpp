// The wave reader on any bytes: a sound it accepts is playable and holds whole frames only.
#include <span>

#include "audio/wave.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fizz::WaveLoad load = fizz::parseWave(std::span<const uint8_t>(data, size));
  FIZZ_FUZZ_CHECK(load.wave.has_value() == load.error.empty());
  if (!load.wave) return 0;
  const fizz::WaveData& wave = *load.wave;
  FIZZ_FUZZ_CHECK(fizz::unplayableReason(wave.format).empty());
  FIZZ_FUZZ_CHECK(wave.data.size() <= size);
  FIZZ_FUZZ_CHECK(wave.frames() >= 1);
  FIZZ_FUZZ_CHECK(wave.data.size() % wave.format.blockAlign == 0);
  return 0;
}
