/*
 * Turns the server's catalogue and paged-list text into checked records, orders catalogue entries
 * for display, estimates the votes behind a shown average, and builds the addresses the browser
 * requests. parseCatalogue yields the entry vector whose indices recentOrder and popularOrder
 * return as int16_t, which is why parsing stops at 32767 entries. funVotesBehind and
 * ratingWithVote share serverAverage, so a predicted rating is rounded to three decimals as the
 * server writes it. The URL builders append their paths straight onto base, so any separator must
 * already end base.
 */
#include "online/catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/text.h"

namespace fizz {

namespace {

// A difficulty that is none of the three passes whatever the filter says; parseCatalogue drops
// such entries before they get here.
bool passes(const CatalogueEntry& e, const CatalogueFilter& f) {
  if (e.difficulty == "easy") return f.easy;
  if (e.difficulty == "medium") return f.medium;
  if (e.difficulty == "hard") return f.hard;
  return true;
}

// A rating is kept as a float: a finite number beyond a float's range would turn infinite.
bool fitsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max(); }

// Splits at every occurrence of a separator of several characters.
std::vector<std::string_view> splitAt(std::string_view s, std::string_view sep) {
  // A separator at the very end leaves a trailing empty piece, so "a<br>b<br>" gives "a", "b", "".
  // The callers rely on this by never reading the last piece.
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (size_t at = s.find(sep); at != std::string_view::npos; at = s.find(sep, from)) {
    parts.push_back(s.substr(from, at - from));
    from = at + sep.size();
  }
  parts.push_back(s.substr(from));
  return parts;
}

constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// "2009-03-07" as "March 07, 2009"; as it stands when it is no such date.
std::string spokenDate(std::string_view date) {
  // Only the month is checked, as 1..12 indexing kMonths after subtracting one; day and year are
  // copied unchecked, and any count of dash-separated parts other than three returns the text
  // unchanged.
  const auto parts = splitText(date, '-');
  if (parts.size() != 3) return std::string(date);
  const auto month = parseInteger(parts[1], 1, 12);
  if (!month) return std::string(date);
  std::string out = kMonths[*month - 1];
  out += ' ';
  out += parts[2];
  out += ", ";
  out += parts[0];
  return out;
}

}  // namespace

bool isUploadCharacter(char c) {
  return c == ' ' || c == '+' || c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isSafeServerFile(std::string_view file) {
  if (file.empty() || file.find("..") != std::string_view::npos) return false;
  for (const char c : file)
    if (!(isUploadCharacter(c) || c == '.' || c == '_')) return false;
  return true;
}

std::vector<CatalogueEntry> parseCatalogue(std::string_view body) {
  // CR LF pairs are removed before splitting, so an entry wrapped over several lines is joined
  // again; a lone LF stays in the text.
  const std::string text = replaceAll(body, "\r\n", "");
  const auto pieces = splitAt(text, "<br>");
  std::vector<CatalogueEntry> entries;
  // The piece after the last "<br>" is never an entry, and the 32767 cap keeps every index within
  // the int16_t the orders hold.
  for (size_t k = 0; k + 1 < pieces.size() && entries.size() < 32767; ++k) {
    const auto fields = splitAt(pieces[k], " : ");
    if (fields.size() != 5) continue;
    const auto id = parseNumber(fields[0]);
    const auto rating = parseNumber(fields[3]);
    if (!id || !rating || !fitsFloat(*rating)) continue;
    // The id is floored before its range check, so 12.9 becomes 12 and 0.5 becomes 0, which is
    // dropped.
    const double whole = std::floor(*id);
    if (whole < 1 || whole > 32767) continue;
    CatalogueEntry e;
    e.id = static_cast<int16_t>(whole);
    e.name = std::string(fields[1]);
    e.author = std::string(fields[2]);
    e.rating = static_cast<float>(*rating);
    e.difficulty = std::string(fields[4]);
    if (e.difficulty != "easy" && e.difficulty != "medium" && e.difficulty != "hard") continue;
    // An empty name, or one with any character outside the upload set, drops the whole entry,
    // since catalogueLevelUrl places the name in the download address.
    bool safe = !e.name.empty();
    for (const char c : e.name) safe = safe && isUploadCharacter(c);
    if (!safe) continue;
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<int16_t> recentOrder(const std::vector<CatalogueEntry>& entries, const CatalogueFilter& filter) {
  std::vector<int16_t> order;
  // Walks from the last index down, so three passing entries give the order 2, 1, 0.
  for (size_t i = entries.size(); i-- > 0;)
    if (passes(entries[i], filter)) order.push_back(static_cast<int16_t>(i));
  return order;
}

std::vector<int16_t> popularOrder(const std::vector<CatalogueEntry>& entries, const CatalogueFilter& filter) {
  std::vector<int16_t> order;
  std::vector<bool> taken(entries.size(), false);
  // Repeated selection: each pass takes the highest-rated passing entry not yet taken. The strict
  // > keeps the earlier of equal ratings, so ratings 4, 5, 4 give the order 1, 0, 2.
  for (;;) {
    int best = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (taken[i] || !passes(entries[i], filter)) continue;
      if (best < 0 || entries[i].rating > entries[static_cast<size_t>(best)].rating) best = static_cast<int>(i);
    }
    if (best < 0) break;
    taken[static_cast<size_t>(best)] = true;
    order.push_back(static_cast<int16_t>(best));
  }
  return order;
}

namespace {

// The highest number of votes the shown average is matched against; beyond it one vote
// moves the average by less than its last decimal.
constexpr int kMostVotesMatched = 20000;

// An average as the server writes it: three decimals.
std::string serverAverage(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

}  // namespace

FunVotes funVotesBehind(float rating) {
  // Zero, negative or NaN ratings mean no votes: {0, 0}.
  if (!(rating > 0)) return {};
  const std::string shown = serverAverage(rating);
  // For 4.333: one vote rounds to a sum of 4 ("4.000"), two to 9 ("4.500"), three to 13 ("4.333",
  // a match), giving {3, 13}. The range test keeps each vote within 1..5.
  for (int n = 1; n <= kMostVotesMatched; ++n) {
    const double sum = std::round(static_cast<double>(rating) * n);
    if (sum < n || sum > 5.0 * n) continue;
    if (serverAverage(sum / n) == shown) return {n, sum};
  }
  // No whole votes give it (a server of another kind): taken as one vote of that value.
  return {1, static_cast<double>(rating)};
}

float ratingWithVote(float rating, int fun) {
  const FunVotes before = funVotesBehind(rating);
  // With 4.333 taken as three votes summing 13, a fun vote of 5 gives 18 / 4 = 4.5. Votes outside
  // 1..5 are clamped first.
  const double average = (before.sum + std::clamp(fun, 1, 5)) / (before.votes + 1);
  // Going through the three-decimal text gives the value the server will show, not the unrounded
  // quotient.
  return static_cast<float>(std::strtod(serverAverage(average).c_str(), nullptr));
}

std::string catalogueLevelUrl(std::string_view base, std::string_view name) {
  std::string url(base);
  url += "fizzup/upload/";
  // Only spaces are escaped; every other character of the name is appended as it is.
  url += replaceAll(name, " ", "%20");
  url += ".physm";
  return url;
}

std::string voteUrl(std::string_view base, std::string_view id, int fun, int difficulty) {
  if (fun <= 0 && difficulty <= 0) return {};
  std::string url(base);
  url += "fizzup/incr.php?id=";
  url += id;
  if (fun > 0) {
    url += "&v=";
    url += std::to_string(fun);
  }
  if (difficulty > 0) {
    url += "&h=";
    url += std::to_string(difficulty);
  }
  return url;
}

std::vector<PagedEntry> parsePagedList(std::string_view body) {
  std::vector<PagedEntry> entries;
  const auto records = splitText(body, '^');
  // The piece after the last '^' is never a record, and at most 99 records are kept.
  for (size_t k = 0; k + 1 < records.size() && entries.size() < 99; ++k) {
    const std::string_view record = records[k];
    const size_t first = record.find('_');
    if (first == std::string_view::npos) continue;
    PagedEntry e;
    // The file is everything after the first '_', that is the record with its leading rating field
    // removed; a name that fails isSafeServerFile skips the record.
    e.file = std::string(record.substr(first + 1));
    if (!isSafeServerFile(e.file)) continue;
    const auto fields = splitText(record, '_');
    // Missing fields read as empty, so a short record still parses, with defaults.
    const auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string_view{}; };
    const auto rating = parseNumber(field(0));
    // A bad or out-of-range rating becomes 0 rather than dropping the record.
    e.rating = rating && fitsFloat(*rating) ? static_cast<float>(*rating) : 0.0f;
    e.date = spokenDate(field(2));
    e.title = replaceAll(field(3), "+", " ");
    e.author = std::string(field(4));
    std::string_view level = field(5);
    if (endsWith(level, ".physm")) level.remove_suffix(6);
    // A level outside 1..10, after ".physm" is stripped, becomes 0 and is shown as "Easy (0)".
    // Levels 1..3 read Easy, 4..6 Medium and 7..10 Hard.
    e.level = static_cast<int>(parseInteger(level, 1, 10).value_or(0));
    e.difficultyText = e.level < 4 ? "Easy" : e.level < 7 ? "Medium" : "Hard";
    e.difficultyText += " (";
    e.difficultyText += std::to_string(e.level);
    e.difficultyText += ')';
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string pagedListUrl(std::string_view base, std::string_view sort, int page, std::string_view suffix) {
  // With sort "top", page 2 and suffix "", this gives base + "fizzlevels/top_2.txt".
  std::string url(base);
  url += "fizzlevels/";
  url += sort;
  url += '_';
  url += std::to_string(page);
  url += suffix;
  url += ".txt";
  return url;
}

}  // namespace fizz
