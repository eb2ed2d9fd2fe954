/*
 * Builds a level upload as a multipart POST, runs it on the upload's own HttpRequests, and turns
 * the answer into an UploadOutcome and a message. startUpload refuses while an upload runs.
 * takeUploadOutcome, polled, clears `running` only once the answer is taken. The first body line
 * decides the outcome: "stored <id>" in a 2xx answer, or "refused <reason>" in any other. Anything
 * else, and each transport failure, becomes Unreachable, TimedOut or Unreadable with a reason.
 */
#include "online/upload.h"

#include <algorithm>

#include "base/text.h"
#include "online/online_state.h"

namespace fizz {

namespace {

constexpr const char* kUploadPath = "fizzup/upload.html";
// The longest reason shown: a server's line, whatever it holds, stays a message.
constexpr size_t kReasonLimit = 300;

// A line a server sent, fit to show: control characters become spaces, a text that is no
// UTF-8 keeps only its ASCII, and a long one is cut.
std::string shownLine(std::string_view line) {
  // Validity is judged on the whole line, so a single invalid byte turns every non-ASCII byte into
  // '?'.
  const bool utf8 = isValidUtf8(line);
  std::string out;
  for (const char c : line) {
    const auto u = static_cast<unsigned char>(c);
    // CR, LF, tab and DEL become spaces, so a server line cannot split the message.
    if (u < 0x20 || u == 0x7F) out += ' ';
    else if (u >= 0x80 && !utf8) out += '?';
    else out += c;
  }
  // When the byte at 300 continues a UTF-8 letter, the cut steps back to that letter's first byte,
  // dropping the whole letter.
  if (out.size() > kReasonLimit) {
    size_t cut = kReasonLimit;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // not inside a letter
    out = out.substr(0, cut) + "...";
  }
  // A line of only control characters ends up empty, which readUploadAnswer treats as no reason.
  return std::string(trimSpaces(out));
}

// The file name the form gives the map: the title's letters, digits, spaces and dashes.
std::string fileNameFor(std::string_view title) {
  std::string name;
  for (const char c : title) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                      c == '-';
    name += kept ? c : '-';
  }
  return (name.empty() ? std::string("level") : name) + ".physm";
}

// Rounds up to whole seconds, at least 1: 1500 gives 2, 0 gives 1, 120000 gives 120.
int secondsOf(int ms) { return std::max(1, (ms + 999) / 1000); }

}  // namespace

HttpRequest uploadRequest(std::string_view server, const LevelUpload& upload) {
  const std::string difficulty = std::to_string(upload.difficulty);
  const std::string file = fileNameFor(upload.title);
  // The first boundary that none of the values holds.
  std::string boundary;
  // A boundary found inside a value would end that part early; if the level holds
  // "fizzmarsh-upload-0", the loop moves on to "-1".
  for (int n = 0;; ++n) {
    boundary = "fizzmarsh-upload-" + std::to_string(n);
    const auto holds = [&](const std::string& value) { return value.find(boundary) != std::string::npos; };
    if (!holds(upload.title) && !holds(upload.author) && !holds(difficulty) && !holds(upload.level)) break;
  }
  std::string body;
  // Only the file part gets a filename and an octet-stream type; every part ends in CR LF before
  // the next delimiter.
  const auto part = [&](std::string_view name, std::string_view value, bool isFile) {
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"";
    body += name;
    body += '"';
    if (isFile) body += "; filename=\"" + file + "\"\r\nContent-Type: application/octet-stream";
    body += "\r\n\r\n";
    body += value;
    body += "\r\n";
  };
  part("title", upload.title, false);
  part("author", upload.author, false);
  part("difficulty", difficulty, false);
  part("level", upload.level, true);
  body += "--" + boundary + "--\r\n";

  HttpRequest request;
  request.url = std::string(server) + kUploadPath;
  request.method = "POST";
  request.contentType = "multipart/form-data; boundary=" + boundary;
  request.body = std::move(body);
  request.accept = "text/plain";
  // anyStatus keeps a 4xx body, so a refusal's reason reaches readUploadAnswer.
  request.anyStatus = true;
  return request;
}

UploadOutcome readUploadAnswer(const HttpResult& answer, const HttpLimits& limits) {
  UploadOutcome out;
  if (!answer.ok) {
    out.reason = answer.error;
    switch (answer.fault) {
      case HttpFault::Unreachable: out.result = UploadResult::Unreachable; break;
      case HttpFault::TimedOut:
        out.result = UploadResult::TimedOut;
        // The whole-request limit is reported when the client's error says the answer took too
        // long, else the silence limit: 120 or 20 seconds with the upload's limits.
        out.seconds = secondsOf(answer.error == "the answer took too long" ? limits.totalMs : limits.idleMs);
        break;
      default: out.result = UploadResult::Unreadable; break;
    }
    return out;
  }
  // Only the first line counts; with no '\n' the whole body is used, and a trailing CR is dropped.
  std::string_view line = std::string_view(answer.body).substr(0, answer.body.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const bool stored = answer.status >= 200 && answer.status <= 299;
  // The id must be all digits in 1..2147483647, so "stored -5" and "stored 12a" fall through to
  // Unreadable.
  if (stored && startsWith(line, "stored ")) {
    const std::string_view number = line.substr(7);
    const auto id = number.find_first_not_of("0123456789") == std::string_view::npos
                        ? parseInteger(number, 1, 2147483647)
                        : std::nullopt;
    if (id) {
      out.result = UploadResult::Stored;
      out.id = static_cast<int>(*id);
      return out;
    }
  }
  // A refusal counts only outside 2xx and with a reason that is still non-empty after cleaning;
  // "refused " followed only by spaces is Unreadable.
  if (!stored && startsWith(line, "refused ") && !shownLine(line.substr(8)).empty()) {
    out.result = UploadResult::Refused;
    out.reason = shownLine(line.substr(8));
    return out;
  }
  out.result = UploadResult::Unreadable;
  out.reason = "the server answered " + std::to_string(answer.status) + " with no upload result in it";
  return out;
}

std::string uploadMessage(const UploadOutcome& outcome, std::string_view title, std::string_view server) {
  // Built by appends: GCC 12 at -O3 misreads "literal" + std::string&& as an overlapping copy.
  std::string level;
  level.reserve(title.size() + 2);
  level.append(1, '"').append(title).append(1, '"');
  switch (outcome.result) {
    case UploadResult::Stored:
      return level + " was uploaded: it is in the catalogue as level number " + std::to_string(outcome.id) + ".";
    // The refusal's reason was already cleaned by shownLine; the client's error texts below are
    // cleaned here.
    case UploadResult::Refused: return "The level server refused " + level + ": " + outcome.reason;
    case UploadResult::Unreachable:
      return "The level server at " + std::string(server) + " cannot be reached (" + shownLine(outcome.reason) +
             "), so " + level + " was not uploaded.\nOpen the upload page in the web browser instead? You pick the map "
             "file there.";
    case UploadResult::TimedOut:
      return "The level server did not answer within " + std::to_string(outcome.seconds) +
             (outcome.seconds == 1 ? " second, so " : " seconds, so ") + level +
             " may not have been uploaded. Look for it in the catalogue before you send it again.";
    case UploadResult::Unreadable:
      return "The level server's answer could not be read (" + shownLine(outcome.reason) + "), so " + level +
             " may not have been uploaded.";
  }
  // Reached only for a value outside the enum's five results.
  return {};
}

bool startUpload(OnlineContext& game, const LevelUpload& upload) {
  UploadState& u = game.online.upload;
  // The title is stored only when the request actually started.
  if (u.running || !u.request->start(uploadRequest(game.online.server, upload), u.limits)) return false;
  u.running = true;
  u.title = upload.title;
  return true;
}

bool uploadRunning(const OnlineContext& game) { return game.online.upload.running; }

std::optional<UploadOutcome> takeUploadOutcome(OnlineContext& game) {
  UploadState& u = game.online.upload;
  if (!u.running) return std::nullopt;
  const std::optional<HttpResult> answer = u.request->take();
  if (!answer) return std::nullopt;
  u.running = false;
  // This upload's limits are passed so the reported seconds match the limit that ran out.
  return readUploadAnswer(*answer, u.limits);
}

void waitForUpload(OnlineContext& game) {
  const HttpLimits& limits = game.online.upload.limits;
  // The header bounds a request by connectMs + totalMs, so the extra second ensures it has ended;
  // the answer must still be taken with takeUploadOutcome.
  if (game.online.upload.running) game.online.upload.request->wait(limits.connectMs + limits.totalMs + 1000);
}

}  // namespace fizz
