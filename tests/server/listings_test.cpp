// The numbers and words the listings print, from the vote sums.
#include <gtest/gtest.h>

#include "listings.h"

namespace fizz::server {
namespace {

// Rating text is funSum / funVotes printed with at most three decimals and no trailing zeros, for
// example 10 / 3 gives "3.333" and 5 / 1 gives "5". With no difficulty votes the word follows the
// uploaded 1..10 (1 and 3 easy, 4 and 6 medium, 7 and 10 hard); with votes it follows their
// rounded mean, for example 3 / 2 = 1.5 gives medium.
TEST(Listings, RatingTextAndDifficultyWord) {
  struct Case {
    int uploaded;
    int funVotes, funSum, difficultyVotes, difficultySum;
    const char* rating;
    const char* word;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 0, "0", "easy"},       {3, 2, 9, 0, 0, "4.5", "easy"},     {4, 3, 10, 0, 0, "3.333", "medium"},
      {6, 3, 2 + 2 + 1, 0, 0, "1.667", "medium"}, {7, 1, 5, 0, 0, "5", "hard"}, {10, 3, 6, 0, 0, "2", "hard"},
      {10, 0, 0, 2, 2, "0", "easy"},      // votes say 1: easy, whatever the uploader said
      {1, 0, 0, 2, 3, "0", "medium"},     // 1.5 rounds up
      {1, 0, 0, 3, 7, "0", "medium"},     // 2.33
      {1, 0, 0, 2, 5, "0", "hard"},       // 2.5 rounds up
  };
  for (const Case& c : cases) {
    LevelSummary l;
    l.difficulty = c.uploaded;
    l.funVotes = c.funVotes;
    l.funSum = c.funSum;
    l.difficultyVotes = c.difficultyVotes;
    l.difficultySum = c.difficultySum;
    EXPECT_EQ(ratingText(l), c.rating);
    EXPECT_EQ(difficultyWord(l), c.word) << c.uploaded << " " << c.difficultyVotes << " " << c.difficultySum;
  }
}

// Only plain decimal digits inside the given range pass: signs, spaces, decimals, exponents, hex,
// trailing text and overflowing values are all refused.
TEST(Listings, WholeNumbersAreDigitsOnly) {
  EXPECT_EQ(wholeNumber("12", 1, 32767), 12);
  for (const char* bad : {"", "0", "32768", "+1", "-1", " 1", "1 ", "1.0", "1e2", "0x10", "1;DROP TABLE levels", "9999999999"})
    EXPECT_FALSE(wholeNumber(bad, 1, 32767)) << bad;
}

}  // namespace
}  // namespace fizz::server
