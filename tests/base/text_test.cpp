// Numbers as level files write and read them.
#include "base/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/random.h"

namespace fizz {
namespace {

// The fixed cases pin the exact text: the fewest digits that still read back as the same float,
// never in exponent form, so 1e20f comes out as all 21 digits of its exact value.
TEST(FormatFloat, ShortestPlainTextThatReadsBack) {
  struct Case { float v; const char* text; };
  for (const Case c : {Case{280, "280"}, Case{-187, "-187"}, Case{12.5f, "12.5"}, Case{0.1f, "0.1"},
                       Case{0, "0"}, Case{1e20f, "100000002004087734272"}, Case{-0.001f, "-0.001"}})
    EXPECT_EQ(formatFloat(c.v), c.text);

  // The fixed seed makes the 20000 bit patterns the same on every run. Copying the low 32 bits of
  // each draw into a float can produce any sign, exponent and mantissa. Infinities and NaNs are
  // skipped because parseNumber refuses "inf" and "nan".
  Rng rng(3);
  for (int k = 0; k < 20000; ++k) {
    uint32_t bits = static_cast<uint32_t>(rng.nextU64());
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    const auto back = parseNumber(formatFloat(v));
    ASSERT_TRUE(back.has_value()) << formatFloat(v);
    ASSERT_EQ(static_cast<float>(*back), v) << formatFloat(v);
  }
}

TEST(ParseNumber, AcceptsDecimalsAndNothingElse) {
  EXPECT_EQ(parseNumber(" 12 "), 12);
  EXPECT_EQ(parseNumber("+.5"), 0.5);
  EXPECT_EQ(parseNumber("-3e2"), -300);
  for (const char* bad : {"", " ", "abc", "12abc", "1,5", "--1", "++1", "nan", "inf", "1e999"})
    EXPECT_FALSE(parseNumber(bad).has_value()) << bad;
  // parseInteger rounds halves to even, so 2.5 gives 2 and 3.5 gives 4. A value outside the range,
  // such as 11 against 10, gives no value rather than the nearest bound.
  EXPECT_EQ(parseInteger("2.5", -10, 10), 2);  // halves to even
  EXPECT_EQ(parseInteger("3.5", -10, 10), 4);
  EXPECT_FALSE(parseInteger("11", -10, 10).has_value());
}

}  // namespace
}  // namespace fizz
