// Flags, rounding and the other small numeric conventions every subsystem shares.
//
// Flags are 16-bit values holding exactly -1 (true) or 0 (false): several rules compare a
// flag with -1, so a flag must never hold any other value. Storing a real number into an
// integer rounds half to even ("Round"); "Int" is floor, also for negative values.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace fizz {

using Flag = int16_t;
constexpr Flag kTrue = -1;
constexpr Flag kFalse = 0;

constexpr Flag toFlag(bool b) { return b ? kTrue : kFalse; }
constexpr bool isTrue(Flag f) { return f != 0; }

// Round to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Where doubles are evaluated as doubles, adding and taking away 1.5 * 2^52 rounds one below
// 2^51 to an integer in the current rounding mode, exactly as nearbyint does, without a
// library call: drawing rounds several coordinates per dot, thousands of dots a frame. (The
// sum is not folded away: the build never allows value-changing float optimisations.)
inline double roundHalfEven(double v) {  // default FE_TONEAREST
#if FLT_EVAL_METHOD == 0
  constexpr double kShift = 0x1.8p52;
  if (std::fabs(v) < 0x1p51) return std::copysign((v + kShift) - kShift, v);  // -0.4 -> -0, too
#endif
  return std::nearbyint(v);
}
inline int32_t roundToInt(double v) { return static_cast<int32_t>(roundHalfEven(v)); }

// The integer part rounded down (floor), also for negative values: Int(-1.5) = -2.
inline int32_t floorInt(double v) { return static_cast<int32_t>(std::floor(v)); }

}  // namespace fizz
