// The catalogue and the paged list as the server sends them: what is read, what is skipped,
// the two orders and their filters, and the addresses asked.
#include "online/catalogue.h"

#include <gtest/gtest.h>

namespace fizz {
namespace {

TEST(Catalogue, TwoEntriesInTheirOrdersAndFilters) {
  const auto entries = parseCatalogue("3 : Ice Age : Ann : 4.5 : easy<br>\r\n7 : Big Drop : Bo : 2 : hard<br>\r\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, 3);
  EXPECT_EQ(entries[0].name, "Ice Age");
  EXPECT_EQ(entries[1].author, "Bo");
  EXPECT_EQ(recentOrder(entries, {}), (std::vector<int16_t>{1, 0}));
  EXPECT_EQ(popularOrder(entries, {}), (std::vector<int16_t>{0, 1}));
  const CatalogueFilter noHard{true, true, false};
  EXPECT_EQ(recentOrder(entries, noHard), (std::vector<int16_t>{0}));
  EXPECT_EQ(popularOrder(entries, noHard), (std::vector<int16_t>{0}));
}

TEST(Catalogue, EqualRatingsKeepCatalogueOrder) {
  const auto entries = parseCatalogue("1 : A : x : 3 : easy<br>2 : B : x : 4 : medium<br>3 : C : x : 3 : hard<br>");
  EXPECT_EQ(popularOrder(entries, {}), (std::vector<int16_t>{1, 0, 2}));
}

// The server shows the average of the fun votes to three decimals; a vote counted in moves it
// as the server would move it, from the number of votes the shown average allows.
TEST(Catalogue, AFunVoteFoldsIntoTheRatingAsTheServerCountsIt) {
  const struct {
    float rating;
    int votes;  // behind the rating
    int fun;
    float after;
  } cases[] = {
      {0.0f, 0, 4, 4.0f},        // no votes yet
      {4.0f, 1, 5, 4.5f},        // one 4
      {4.5f, 2, 4, 4.333f},      // 4 and 5
      {3.333f, 3, 5, 3.75f},     // 5, 3 and 2
      {3.667f, 3, 1, 3.0f},      // 11 from three votes
      {2.6f, 5, 2, 2.5f},        // 13 from five votes
      {1.0f, 1, 1, 1.0f},
      {4.857f, 7, 1, 4.375f},    // 34 from seven votes
      {-2.0f, 0, 3, 3.0f},       // a rating no server of ours gives: as none
  };
  for (const auto& c : cases) {
    EXPECT_EQ(funVotesBehind(c.rating).votes, c.votes) << c.rating;
    EXPECT_FLOAT_EQ(ratingWithVote(c.rating, c.fun), c.after) << c.rating << " + " << c.fun;
  }
  // A rating no whole votes give (another kind of server) counts as one vote of that value.
  EXPECT_EQ(funVotesBehind(7.0f).votes, 1);
  EXPECT_FLOAT_EQ(ratingWithVote(7.0f, 1), 4.0f);
  // Many votes: the vote moves the average by as little as the server's would.
  EXPECT_EQ(funVotesBehind(4.123f).votes, 57);  // 235 / 57
  EXPECT_FLOAT_EQ(ratingWithVote(4.123f, 5), 4.138f);
}

TEST(Catalogue, EntriesThatDoNotFitAreSkippedWhole) {
  struct Case {
    const char* entry;
    bool kept;
  };
  const Case cases[] = {
      {"5 : Fine Level : Ann : 3.5 : medium", true},
      {"5.9 : Fine Level : Ann : 3.5 : medium", true},     // the id's whole part
      {"5 : Fine : Ann : 3.5", false},                       // four fields
      {"5 : Fine : Ann : 3.5 : easy : extra", false},        // six
      {"0 : Fine : Ann : 3.5 : easy", false},                // id outside 1..32767
      {"40000 : Fine : Ann : 3.5 : easy", false},
      {"x : Fine : Ann : 3.5 : easy", false},
      {"5 : Fine : Ann : nan : easy", false},                // no finite rating
      {"5 : Fine : Ann : 1e999 : easy", false},
      {"5 : Fine : Ann : -1e39 : easy", false},              // finite, but no float
      {"5 : Fine : Ann : 3 : tricky", false},                // unknown difficulty
      {"5 : ../../settings : Ann : 3 : easy", false},        // a name that is no upload name
      {"5 : a/b : Ann : 3 : easy", false},
      {"5 :  : Ann : 3 : easy", false},
  };
  for (const Case& c : cases) {
    const std::string body = std::string(c.entry) + "<br>";
    EXPECT_EQ(parseCatalogue(body).size(), c.kept ? 1u : 0u) << c.entry;
  }
  EXPECT_TRUE(parseCatalogue("").empty());
  EXPECT_TRUE(parseCatalogue("5 : Fine : Ann : 3 : easy").empty());  // no "<br>": the last piece is no entry
}

TEST(Catalogue, Addresses) {
  EXPECT_EQ(catalogueLevelUrl("http://h/", "My Level 2"), "http://h/fizzup/upload/My%20Level%202.physm");
  EXPECT_EQ(voteUrl("http://h/", "12", 4, 0), "http://h/fizzup/incr.php?id=12&v=4");
  EXPECT_EQ(voteUrl("http://h/", "12", 0, 3), "http://h/fizzup/incr.php?id=12&h=3");
  EXPECT_EQ(voteUrl("http://h/", "12", 5, 2), "http://h/fizzup/incr.php?id=12&v=5&h=2");
  EXPECT_EQ(voteUrl("http://h/", "12", 0, 0), "");
  EXPECT_EQ(pagedListUrl("http://h/", "rated", 2, "_hard"), "http://h/fizzlevels/rated_2_hard.txt");
}

TEST(PagedList, RecordsWithTheirTitleDateDifficultyAndFile) {
  const auto entries = parsePagedList("4.5_x_2009-03-07_Big+Drop_Ann_5.physm^1_y_2010-12-01_B_Bo_9.physm^");
  ASSERT_EQ(entries.size(), 2u);
  const PagedEntry& e = entries[0];
  EXPECT_EQ(e.file, "x_2009-03-07_Big+Drop_Ann_5.physm");
  EXPECT_FLOAT_EQ(e.rating, 4.5f);
  EXPECT_EQ(e.title, "Big Drop");
  EXPECT_EQ(e.author, "Ann");
  EXPECT_EQ(e.date, "March 07, 2009");
  EXPECT_EQ(e.difficultyText, "Medium (5)");
  EXPECT_EQ(entries[1].difficultyText, "Hard (9)");
  // A record with too few fields keeps what it has; one whose file name could leave the
  // folder is skipped.
  const auto odd = parsePagedList("3_short^2_../../x_2001-01-01_T_A_1.physm^9_a/b^");
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].file, "short");
  EXPECT_EQ(odd[0].title, "");
  EXPECT_TRUE(parsePagedList("").empty());
  // A rating no float can hold reads as none.
  const auto huge = parsePagedList("1e39_x_2009-03-07_T_A_5.physm^");
  ASSERT_EQ(huge.size(), 1u);
  EXPECT_EQ(huge[0].rating, 0.0f);
}

}  // namespace
}  // namespace fizz
