// The upload page: the form a player fills in the browser, and the checks a level passes
// before it enters the catalogue. The checks, in order: the title and the author by the
// game's own rules (uploadRefusal, its messages shown as they are), the difficulty a whole
// number 1..10, a level file of at most kMaxLevelBytes that the game's reader loads whole
// (no row skipped), and a name no other level has. Every echoed text is HTML-escaped.
//
// A browser gets an HTML page; a client that asks for text/plain (the game) gets one line,
// "stored <id>" or "refused <reason>", with the same status.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "storage.h"

namespace fizz {
struct Game;
}

namespace fizz::server {

constexpr size_t kMaxLevelBytes = 2 * 1024 * 1024;
// The largest request body: the level and the rest of the form.
constexpr size_t kMaxUploadBody = kMaxLevelBytes + 64 * 1024;

std::string htmlEscape(std::string_view text);

// Loads map text with the game's reader; "" when it loads whole, else why not. One game
// serves every request, one load at a time.
class LevelChecker {
 public:
  LevelChecker();
  ~LevelChecker();
  std::string problem(std::string_view bytes);

 private:
  std::mutex m_;
  std::unique_ptr<Game> game_;
};

struct UploadForm {
  std::string title, author, difficulty;
  bool hasLevel = false;
  std::string level;  // the map file's bytes
};

struct UploadAnswer {
  int status = 200;   // 200 stored; 4xx refused; 503 when the catalogue is full
  std::string page;   // the HTML answer
  std::string line;   // the plain answer: "stored <id>" or "refused <reason>", and a line break
};

// The empty form.
std::string uploadFormPage();
// Checks and stores one upload; date is the upload day, "YYYY-MM-DD".
UploadAnswer acceptUpload(Storage& storage, LevelChecker& checker, const UploadForm& form, const std::string& date);
// The answer for a body larger than kMaxUploadBody.
UploadAnswer tooLargeAnswer();
// The request asks for the plain answer: its Accept header names text/plain and not text/html.
bool wantsPlainAnswer(std::string_view accept);

}  // namespace fizz::server
