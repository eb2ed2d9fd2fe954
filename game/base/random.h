// The game's random generator: uniform draws in [0, 1) from a 64-bit state.
//
// One generator drives the simulation and is seeded from the clock at start-up, or from
// --seed in tools and tests, so that every run can be replayed exactly. Pure looks that
// must not disturb a replay use a second instance. The algorithm (splitmix64) is fixed
// here rather than taken from <random>, whose distributions differ between libraries.
#pragma once

#include <cstdint>

namespace fizz {

class Rng {
 public:
  explicit Rng(uint64_t seed = 1) : state_(seed) {}
  void seed(uint64_t s) { state_ = s; }
  uint64_t state() const { return state_; }

  uint64_t nextU64() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // One fresh draw in [0, 1) ("Rnd").
  double rnd() { return static_cast<double>(nextU64() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  uint64_t state_;
};

}  // namespace fizz
