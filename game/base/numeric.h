// Flags, rounding and the other small numeric conventions every subsystem shares.
//
// Flags are 16-bit values holding exactly -1 (true) or 0 (false): several rules compare a
// flag with -1, so a flag must never hold any other value. Storing a real number into an
// integer rounds half to even ("Round"); "Int" is floor, also for negative values.
#pragma once

#include <cmath>
#include <cstdint>

namespace fizz {

using Flag = int16_t;
constexpr Flag kTrue = -1;
constexpr Flag kFalse = 0;

constexpr Flag toFlag(bool b) { return b ? kTrue : kFalse; }
constexpr bool isTrue(Flag f) { return f != 0; }

// Round to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline double roundHalfEven(double v) { return std::nearbyint(v); }  // default FE_TONEAREST
inline int32_t roundToInt(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The integer part rounded down (floor), also for negative values: Int(-1.5) = -2.
inline int32_t floorInt(double v) { return static_cast<int32_t>(std::floor(v)); }

}  // namespace fizz
