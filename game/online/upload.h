// Sending a level to the level server from the game: the form the server's upload page
// sends (title, author, difficulty and the map file) as one multipart/form-data POST to
// base & "fizzup/upload.html", asking for the server's plain-text answer, and that answer
// read back: stored with its catalogue number, refused with the server's reason, or no
// answer at all (no server there, a server that went quiet, an answer that makes no sense).
//
// The server's plain-text answer is one line: "stored <number>" or "refused <reason>".
// The request runs off the window's thread (online.upload), one upload at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "online/http_client.h"

namespace fizz {
struct OnlineContext;

// What one upload sends.
struct LevelUpload {
  std::string title, author;
  int difficulty = 1;
  std::string level;  // the map file's text, as Save Map writes it
};

// The POST of the upload form to server & "fizzup/upload.html". Its parts are separated by
// a boundary no value holds; the file is named after the title.
HttpRequest uploadRequest(std::string_view server, const LevelUpload& upload);

enum class UploadResult : uint8_t { Stored, Refused, Unreachable, TimedOut, Unreadable };

struct UploadOutcome {
  UploadResult result = UploadResult::Unreadable;
  int id = 0;             // the catalogue number (Stored)
  std::string reason;     // the server's reason (Refused); what went wrong (the failures)
  int seconds = 0;        // the wait that ran out (TimedOut)
};

// How the request ended, as an upload: the answer's first line read, the failures sorted.
UploadOutcome readUploadAnswer(const HttpResult& answer, const HttpLimits& limits);
// What the author is told about the upload of title.
std::string uploadMessage(const UploadOutcome& outcome, std::string_view title, std::string_view server);

// Starts the upload; false (and nothing starts) while another runs.
bool startUpload(OnlineContext& game, const LevelUpload& upload);
bool uploadRunning(const OnlineContext& game);
// The finished upload's outcome, once; nothing while it runs or when none was started.
std::optional<UploadOutcome> takeUploadOutcome(OnlineContext& game);
// Blocks until the upload in flight has ended (within its own limits), for the tools that
// run frames on a fake clock; the game never waits.
void waitForUpload(OnlineContext& game);

}  // namespace fizz
