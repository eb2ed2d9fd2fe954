/*
 * Turns a vector of level summaries into the texts the game reads. The constructor writes the
 * catalogue once, indexes levels by id and builds twelve index lists (three sorts times four
 * difficulty filters). pagedText and pagedLevel then answer requests by slicing those lists and
 * rebuilding record names. The free helpers hold the formatting rules, so the catalogue, the page
 * records and the name check in pagedLevel all use the same rating text, difficulty word and file
 * name. Nothing writes the members after the constructor.
 */
#include "listings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/text.h"

namespace fizz::server {

namespace {

constexpr std::string_view kFilterSuffix[4] = {"", "_easy", "_medium", "_hard"};
constexpr std::string_view kSortName[3] = {"recent", "rated", "upcoming"};

// Gives 1 for easy, 2 for medium and 3 for hard, matching kFilterSuffix and the filter slots of
// orders_; it never gives 0, the unfiltered slot.
int filterOf(const LevelSummary& level) {
  const std::string_view word = difficultyWord(level);
  return word == "easy" ? 1 : word == "medium" ? 2 : 3;
}

// A suffix "", "_easy", "_medium" or "_hard" at the end of name, taken off; -1 when name
// ends in another "_word" that is no number.
int takeFilter(std::string_view& name) {
  // Tries "_hard", "_medium", then "_easy". Slot 0 (the empty suffix) is never tried, so a name
  // without one of these suffixes falls through to 0, the unfiltered list. Example: "rated_2_easy"
  // becomes "rated_2" with filter 1.
  for (int f = 3; f >= 1; --f) {
    if (endsWith(name, kFilterSuffix[f])) {
      name.remove_suffix(kFilterSuffix[f].size());
      return f;
    }
  }
  return 0;
}

}  // namespace

std::optional<int> wholeNumber(std::string_view text, int lo, int hi) {
  // More than nine digits is refused before the loop, so v stays below 10^9 and cannot overflow an
  // int; an empty text is refused too.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

double rating(const LevelSummary& level) {
  return level.funVotes > 0 ? static_cast<double>(level.funSum) / level.funVotes : 0.0;
}

std::string ratingText(const LevelSummary& level) {
  char buf[32];
  // Prints three decimals, then strips trailing zeros and a bare point: a sum of 9 over 2 votes
  // gives "4.500" and then "4.5", and no votes gives "0.000" and then "0".
  std::snprintf(buf, sizeof buf, "%.3f", rating(level));
  std::string text = buf;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string_view difficultyWord(const LevelSummary& level) {
  if (level.difficultyVotes > 0) {
    // With votes, the rounded average decides: a sum of 5 over 2 votes is 2.5, lround makes 3, so
    // "hard". Without votes, the uploader's value decides: 1 to 3 easy, 4 to 6 medium, above that
    // hard.
    const long average = std::lround(static_cast<double>(level.difficultySum) / level.difficultyVotes);
    return average <= 1 ? "easy" : average == 2 ? "medium" : "hard";
  }
  return level.difficulty <= 3 ? "easy" : level.difficulty <= 6 ? "medium" : "hard";
}

std::string pagedFileName(const LevelSummary& level) {
  std::string name = std::to_string(level.id);
  name += '_';
  name += level.date;
  name += '_';
  // pagedLevel rebuilds this same string to check a requested name, so both must change together;
  // id 12 named "My Level" starts "12_<date>_My+Level_".
  name += replaceAll(level.name, " ", "+");
  name += '_';
  name += replaceAll(level.author, " ", "+");
  name += '_';
  name += std::to_string(level.difficulty);
  name += ".physm";
  return name;
}

Listings::Listings(std::vector<LevelSummary> levels) : levels_(std::move(levels)) {
  catalogue_.reserve(levels_.size() * 48);
  for (size_t i = 0; i < levels_.size(); ++i) {
    const LevelSummary& l = levels_[i];
    // A repeated id overwrites the earlier entry, so find returns the later level.
    byId_[l.id] = i;
    catalogue_ += std::to_string(l.id);
    catalogue_ += " : ";
    catalogue_ += l.name;
    catalogue_ += " : ";
    catalogue_ += l.author;
    catalogue_ += " : ";
    catalogue_ += ratingText(l);
    catalogue_ += " : ";
    catalogue_ += difficultyWord(l);
    catalogue_ += "<br>\r\n";
  }
  // Newest first: upload order backwards.
  std::vector<int> recent(levels_.size());
  // levels_ is in upload order, so reversed indices list newest first.
  for (size_t i = 0; i < levels_.size(); ++i) recent[i] = static_cast<int>(levels_.size() - 1 - i);
  std::vector<int> rated = recent;
  // stable_sort keeps newest-first order among equal ratings, including all unrated levels at 0.
  std::stable_sort(rated.begin(), rated.end(), [&](int a, int b) {
    return rating(levels_[static_cast<size_t>(a)]) > rating(levels_[static_cast<size_t>(b)]);
  });
  std::vector<int> upcoming;
  // Upcoming keeps levels with fewer than kUpcomingVotes fun votes, still newest first.
  for (const int i : recent)
    if (levels_[static_cast<size_t>(i)].funVotes < kUpcomingVotes) upcoming.push_back(i);
  const std::vector<int>* all[3] = {&recent, &rated, &upcoming};
  for (size_t s = 0; s < 3; ++s) {
    // Slot 0 of each sort holds every level; slots 1 to 3 split that same order by difficulty word
    // without reordering.
    orders_[s][0] = *all[s];
    for (const int i : *all[s]) orders_[s][static_cast<size_t>(filterOf(levels_[static_cast<size_t>(i)]))].push_back(i);
  }
}

const LevelSummary* Listings::find(int id) const {
  const auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : &levels_[it->second];
}

std::optional<std::string> Listings::pagedText(std::string_view file) const {
  if (!endsWith(file, ".txt")) return std::nullopt;
  std::string_view name = file.substr(0, file.size() - 4);
  const int filter = takeFilter(name);
  if (name == "recent") {
    // The number of the last page: the game offers "Load more..." while its page is below it.
    const size_t count = order(PagedSort::Recent, filter).size();
    // Rounds up to whole pages and reports the last page index: 25 levels make 3 pages, text "2";
    // no levels give "0".
    const size_t pages = (count + kPageSize - 1) / kPageSize;
    return std::to_string(pages > 0 ? pages - 1 : 0);
  }
  for (int s = 0; s < 3; ++s) {
    // Requires the sort name, a "_" right after it, and at least one more character, so "rated_"
    // and "ratedX" are skipped.
    if (!startsWith(name, kSortName[s]) || name.size() <= kSortName[s].size() + 1 || name[kSortName[s].size()] != '_')
      continue;
    const auto number = wholeNumber(name.substr(kSortName[s].size() + 1), 0, 999999);
    if (!number) return std::nullopt;
    const size_t page = static_cast<size_t>(*number);
    const std::vector<int>& list = order(static_cast<PagedSort>(s), filter);
    std::string body;
    // Page p covers entries p*10 to p*10+9, so "rated_2_easy.txt" lists easy entries 20 to 29 by
    // rating; a page past the end gives an empty body rather than nullopt.
    for (size_t k = page * kPageSize; k < list.size() && k < (page + 1) * kPageSize; ++k) {
      const LevelSummary& l = levels_[static_cast<size_t>(list[k])];
      body += ratingText(l);
      body += '_';
      body += pagedFileName(l);
      body += '^';
    }
    return body;
  }
  return std::nullopt;
}

std::optional<int> Listings::pagedLevel(std::string_view file) const {
  const size_t cut = file.find('_');
  // The id before the first "_" must be one to five characters long; a leading "_" or a longer
  // prefix fails here.
  if (cut == std::string_view::npos || cut == 0 || cut > 5) return std::nullopt;
  const auto id = wholeNumber(file.substr(0, cut), 1, kMaxLevelId);
  if (!id) return std::nullopt;
  const LevelSummary* level = find(*id);
  // A space in the request stands for the "+" the record wrote.
  if (!level || replaceAll(file, " ", "+") != pagedFileName(*level)) return std::nullopt;
  return level->id;
}

}  // namespace fizz::server
