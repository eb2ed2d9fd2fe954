// What the game reads about the levels, made from the storage's summaries: the catalogue
// ("fizzup/index.php") and the older paged list ("fizzlevels/..."), in the exact text the
// game parses.
//
// Catalogue: one line per level in upload order, "id : name : author : rating :
// difficulty<br>" and CR LF. Paged list: "recent[_easy|_medium|_hard].txt" holds the number
// of the last page (0 when empty); "<recent|rated|upcoming>_<page>[_suffix].txt" holds up to
// ten records "rating_ID_YYYY-MM-DD_Title+With+Plus_author_D.physm^", and the record minus
// its rating and first "_" names the level's file. A level's rating is the average of its
// fun votes ("0" when none); its difficulty word is that of the uploader's 1..10 until
// difficulty votes exist, then of their rounded average.
//
// Listings are built once per storage generation and only read afterwards, so any number
// of requests may share one.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage.h"

namespace fizz::server {

constexpr int kPageSize = 10;
constexpr int kUpcomingVotes = 3;  // a level with fewer fun votes is still "upcoming"

// Plain decimal digits (no sign, space or point) naming a number in lo..hi.
std::optional<int> wholeNumber(std::string_view text, int lo, int hi);

// The average fun vote, 0 with none.
double rating(const LevelSummary& level);
// The rating as short decimal text: at most three decimals, no trailing zeros ("0", "4.5",
// "3.333").
std::string ratingText(const LevelSummary& level);
// "easy", "medium" or "hard".
std::string_view difficultyWord(const LevelSummary& level);
// The level's file in the paged list: "ID_YYYY-MM-DD_Title+With+Plus_author_D.physm" (spaces
// written "+" in the author too: a space would end the game's request line).
std::string pagedFileName(const LevelSummary& level);

enum class PagedSort { Recent, Rated, Upcoming };

class Listings {
 public:
  explicit Listings(std::vector<LevelSummary> levels);

  const std::string& catalogue() const { return catalogue_; }
  const std::vector<LevelSummary>& levels() const { return levels_; }
  const LevelSummary* find(int id) const;
  // The body of "fizzlevels/<file>" for a count or page file, nothing for any other name.
  std::optional<std::string> pagedText(std::string_view file) const;
  // The id of the level that "fizzlevels/<file>" names, when the whole name is that level's.
  std::optional<int> pagedLevel(std::string_view file) const;

 private:
  // Filter 0 = every level, 1 easy, 2 medium, 3 hard.
  const std::vector<int>& order(PagedSort sort, int filter) const {
    return orders_[static_cast<size_t>(sort)][static_cast<size_t>(filter)];
  }
  std::vector<LevelSummary> levels_;
  std::string catalogue_;
  std::unordered_map<int, size_t> byId_;
  std::array<std::array<std::vector<int>, 4>, 3> orders_;  // indices into levels_
};

}  // namespace fizz::server
