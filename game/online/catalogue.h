// The player-level catalogue as the server sends it, and the paged list's pages: parsing,
// the two display orders with the difficulty filters, and the addresses the browser asks.
//
// Everything here reads text from a server the game does not control, so an entry that
// does not fit is skipped whole, never guessed at: a catalogue entry needs exactly five
// " : " fields, an id in 1..32767, a finite rating, the difficulty "easy", "medium" or
// "hard", and a name of the upload characters (space, "+", "-", ASCII letters and digits);
// a paged-list file name only `[A-Za-z0-9 +._-]` without "..".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fizz {

struct CatalogueEntry {
  int16_t id = 0;
  std::string name;       // the title, also the file name on the server
  std::string author;
  float rating = 0;
  std::string difficulty; // "easy", "medium" or "hard"
};

// The entries of "fizzup/index.php": CR LF removed, split at "<br>", every piece but the
// last an entry.
std::vector<CatalogueEntry> parseCatalogue(std::string_view body);

struct CatalogueFilter {
  bool easy = true, medium = true, hard = true;
};
// Entry indices in display order: recent (the last listed first) and popular (highest
// rating first, equal ratings in catalogue order), only the entries the filter passes.
std::vector<int16_t> recentOrder(const std::vector<CatalogueEntry>& entries, const CatalogueFilter& filter);
std::vector<int16_t> popularOrder(const std::vector<CatalogueEntry>& entries, const CatalogueFilter& filter);

// The server keeps each level's fun votes (1..5) and shows their average, 0 while there are
// none, written to three decimals. The catalogue gives only that average: the number of
// votes behind it is taken as the smallest that gives this average from whole votes (exact
// for the few votes a player level mostly has), their sum as that number times the average.
struct FunVotes {
  int votes = 0;
  double sum = 0;
};
FunVotes funVotesBehind(float rating);
// The rating the server shows once it has counted one more fun vote (1..5): the sum and
// number of votes each one up, the new average to three decimals as the server writes it.
float ratingWithVote(float rating, int fun);

// base + "fizzup/upload/" + the name with every space written "%20" + ".physm".
std::string catalogueLevelUrl(std::string_view base, std::string_view name);
// base + "fizzup/incr.php?id=" + id, then "&v=" fun and "&h=" difficulty when above 0;
// "" when neither is.
std::string voteUrl(std::string_view base, std::string_view id, int fun, int difficulty);

// One record of a paged-list page.
struct PagedEntry {
  std::string file;       // the record without its rating: the level's file on the server
  float rating = 0;
  std::string date;       // "March 07, 2009"
  std::string title;      // "+" read as a space
  std::string author;
  int level = 0;          // difficulty 1..10
  std::string difficultyText;  // "Medium (5)"
};
// The records of a page ("^"-separated, "_"-separated fields), those with a safe file name.
std::vector<PagedEntry> parsePagedList(std::string_view body);
// base + "fizzlevels/" + sort + "_" + page + suffix + ".txt".
std::string pagedListUrl(std::string_view base, std::string_view sort, int page, std::string_view suffix);

// The characters an uploaded title or author may hold.
bool isUploadCharacter(char c);
// A name from the server that may become part of a file name.
bool isSafeServerFile(std::string_view file);

}  // namespace fizz
