// Rounding as the game stores real numbers into integers: halves to the even neighbour, the
// sign of zero kept, and the same as the library's nearbyint everywhere.
#include "base/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fizz {
namespace {

TEST(Numeric, RoundsHalvesToEvenLikeNearbyint) {
  const double cases[] = {0.0,  -0.0,  0.5,   -0.5,  1.5,     2.5,     -2.5,    3.49999999, -0.2,
                          1e-300, -1e-300, 1234567.5, 0x1p51 - 0.5, 0x1p51, -0x1p51 - 1, 0x1p52 + 1, 1e300,
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const double v : cases) {
    const double got = roundHalfEven(v), want = std::nearbyint(v);
    EXPECT_EQ(got, want) << v;
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << v;
  }
  EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""))));
  EXPECT_EQ(roundToInt(2.5), 2);
  EXPECT_EQ(roundToInt(3.5), 4);
  EXPECT_EQ(roundToInt(-2.5), -2);
  EXPECT_EQ(roundToInt(-2.500001), -3);
}

}  // namespace
}  // namespace fizz
