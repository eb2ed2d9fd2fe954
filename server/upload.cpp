/*
 * Builds the upload pages and runs one upload from form to catalogue. acceptUpload makes the cheap
 * checks first (title and author, difficulty, file present, size), then has LevelChecker load the
 * file in its one shared Game under a lock, and only then asks Storage to add the level. Every
 * refusal goes through refused, which puts one reason into both answers: an HTML page built by
 * page and a single plain line. Any outside text that page shows is escaped with htmlEscape before
 * it goes in.
 */
#include "upload.h"

#include "editor/properties.h"
#include "game.h"
#include "level/map_file.h"
#include "base/text.h"
#include "listings.h"

namespace fizz::server {

namespace {

// Inlined into every page, so a page needs no second request for a stylesheet.
constexpr const char* kStyle = R"(<style>
body{font-family:sans-serif;background:#eef0f7;color:#223;margin:0}
main{max-width:34em;margin:3em auto;background:#fff;padding:2em 2.5em;border-radius:10px;box-shadow:0 2px 12px #0002}
h1{margin-top:0;color:#323296;font-size:1.6em}
label{display:block;margin:1em 0 .3em;font-weight:bold}
input,select{font-size:1em;padding:.4em;width:100%;box-sizing:border-box;border:1px solid #aab;border-radius:5px}
button{margin-top:1.5em;font-size:1em;padding:.6em 1.6em;background:#323296;color:#fff;border:0;border-radius:5px;cursor:pointer}
button:hover{background:#4646b4}
.note{color:#667;font-size:.9em}
.refused{border-left:5px solid #c33;padding:.5em 1em;background:#fdeaea}
.stored{border-left:5px solid #3a3;padding:.5em 1em;background:#eaf8ea}
a{color:#323296}
</style>)";

// The title is escaped here, but body goes in as given, so a caller must escape any outside text
// it puts in body.
std::string page(std::string_view title, std::string_view body) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>";
  out += htmlEscape(title);
  out += "</title>\n";
  out += kStyle;
  out += "</head><body><main>\n<h1>";
  out += htmlEscape(title);
  out += "</h1>\n";
  out += body;
  out += "\n</main></body></html>\n";
  return out;
}

// One line whatever the reason holds: a reason may quote what the level file holds.
std::string oneLine(std::string_view text) {
  std::string out;
  // For example "bad\nrow" becomes "bad row", so a reason can never add a line to the "refused
  // ..." answer.
  for (const char c : text) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
  return out;
}

// The status passes through unchanged (400, 409, 413 or 503); the reason is escaped for the page
// and flattened for the line.
UploadAnswer refused(int status, std::string_view why) {
  std::string body = "<p class=\"refused\">The level was not stored: ";
  body += htmlEscape(why);
  body += "</p>\n<p><a href=\"upload.html\">Back to the upload form</a></p>";
  return {status, page("Upload refused", body), "refused " + oneLine(why) + "\n"};
}

}  // namespace

// Each character is handled on its own, so the order of the cases does not matter; for example
// `a<"b` becomes `a&lt;&quot;b`. Escaping both quote marks lets the result sit inside either kind
// of quoted attribute.
std::string htmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

LevelChecker::LevelChecker() : game_(std::make_unique<Game>()) {
  game_->view.drawwidth = 1024;
  game_->view.drawheight = 768;
}

LevelChecker::~LevelChecker() = default;

std::string LevelChecker::problem(std::string_view bytes) {
  // All requests share game_, so loads into it must run one at a time.
  std::lock_guard<std::mutex> lock(m_);
  const LoadReport report = readLevelText(*game_, bytes);
  // A failed load with no message of its own still gets a reason.
  if (!report.ok) return report.error.empty() ? std::string("the file is no level") : report.error;
  // Any text at all reads as some level; one without a single object is no map file.
  if (report.platformsRead == 0) return "the file holds no level objects";
  // Only the first skipped part is named, which keeps the reason to one short item.
  if (!report.skipped.empty()) return "the level has parts the game would skip (" + report.skipped.front() + ")";
  return {};
}

std::string uploadFormPage() {
  std::string body = R"(<p>Send a level you made in the map editor to the catalogue. Every player can then download it, play it and rate it.</p>
<form method="post" action="upload.html" enctype="multipart/form-data">
<label for="title">Title</label>
<input id="title" name="title" maxlength="23" required>
<label for="author">Author</label>
<input id="author" name="author" maxlength="23" required>
<label for="difficulty">Difficulty</label>
<select id="difficulty" name="difficulty">)";
  // The labels follow the number: 1 to 3 are easy, 4 to 6 medium and 7 to 10 hard, so 5 shows as
  // "5 (medium)".
  for (int d = 1; d <= 10; ++d) {
    body += std::string("<option value=\"") + std::to_string(d) + "\">" + std::to_string(d);
    body += d <= 3 ? " (easy)" : d <= 6 ? " (medium)" : " (hard)";
    body += "</option>";
  }
  body += R"(</select>
<label for="level">Map file (.physm)</label>
<input id="level" name="level" type="file" accept=".physm" required>
<p class="note">Title and author: letters, digits and spaces, fewer than 24 characters. The file may be up to 2 MiB.</p>
<button type="submit">Upload</button>
</form>)";
  return page("Upload a level", body);
}

// Gives the same status and reason as the size check in acceptUpload, for a body that was too
// large to read as a form at all.
UploadAnswer tooLargeAnswer() { return refused(413, "the level file is larger than 2 MiB"); }

bool wantsPlainAnswer(std::string_view accept) {
  const std::string types = toLower(accept);
  // Both tests are substring tests on the lower-cased header. "text/plain" alone gives true; a
  // browser header that names text/html gives false, even when text/plain is named too.
  return types.find("text/plain") != std::string::npos && types.find("text/html") == std::string::npos;
}

UploadAnswer acceptUpload(Storage& storage, LevelChecker& checker, const UploadForm& form, const std::string& date) {
  if (const std::string refusal = uploadRefusal(form.title, form.author); !refusal.empty()) return refused(400, refusal);
  const auto difficulty = wholeNumber(form.difficulty, 1, 10);
  if (!difficulty) return refused(400, "the difficulty must be a whole number from 1 to 10");
  if (!form.hasLevel || form.level.empty()) return refused(400, "no map file was sent");
  // This check comes before the checker, so a file over the limit is never loaded into the game.
  if (form.level.size() > kMaxLevelBytes) return refused(413, "the level file is larger than 2 MiB");
  if (const std::string problem = checker.problem(form.level); !problem.empty())
    return refused(400, "the file does not load as a level: " + problem);
  NewLevel level{form.title, form.author, *difficulty, date, form.level};
  // A taken name or a full catalogue is found only here. Every earlier refusal returns before this
  // point, so a refused upload stores nothing.
  const AddResult added = storage.add(level);
  if (added.outcome == AddOutcome::NameTaken)
    return refused(409, "a level named \"" + form.title + "\" is already in the catalogue");
  if (added.outcome == AddOutcome::Full) return refused(503, "the catalogue is full");
  // The title and author are escaped again here because this page shows them. The id is the one
  // that storage gave the level.
  std::string body = "<p class=\"stored\">&ldquo;";
  body += htmlEscape(form.title);
  body += "&rdquo; by ";
  body += htmlEscape(form.author);
  body += " is in the catalogue as level number ";
  body += std::to_string(added.id);
  body += ".</p>\n<p><a href=\"upload.html\">Upload another level</a></p>";
  return {200, page("Level uploaded", body), "stored " + std::to_string(added.id) + "\n"};
}

}  // namespace fizz::server
