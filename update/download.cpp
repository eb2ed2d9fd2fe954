/*
 * Runs one libcurl GET per call and passes every chunk of the body through a Transfer record that
 * the data and timer callbacks share. The first chunk checks the status and the announced size,
 * and every chunk is checked against the running total before it goes to a sink. The first failure
 * is kept as a phrase; after curl_easy_perform, a curl code is mapped to a phrase only when no
 * callback gave one. downloadFile and downloadText differ only in the sink: a freshly created file
 * or a string.
 */
#include "download.h"
#include "archive.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace fizzupdate {

namespace {

using Clock = std::chrono::steady_clock;
using Sink = std::function<bool(const char*, size_t)>;

// Lives on fetch's stack, and both callbacks reach it through the user pointer, so it must outlast
// curl_easy_perform; limits and progress point at fetch's own arguments.
struct Transfer {
  CURL* curl = nullptr;
  const DownloadLimits* limits = nullptr;
  const ProgressFn* progress = nullptr;
  Sink sink;
  bool sized = false;  // the answer's status and size were checked
  uint64_t total = 0;
  uint64_t received = 0;
  // Set when fetch builds the record, so idleMs also bounds the wait for the first byte,
  // connection time included.
  Clock::time_point lastByte = Clock::now();
  std::string error;  // the first failure, in words
};

// Only the first phrase is kept, so a callback's exact reason, such as a cancel, is not replaced
// by the generic curl error the aborted transfer then returns.
void fail(Transfer& t, std::string what) {
  if (t.error.empty()) t.error = std::move(what);
}

// Rounds down to whole mebibytes: 256 << 20 gives "256 MiB", and a 4096-byte limit gives "0 MiB".
std::string megabytes(uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// The status and the announced size, once the headers are in.
bool checkAnswer(Transfer& t) {
  // Called for every chunk and again after the transfer, but it checks only once.
  if (t.sized) return true;
  long code = 0;
  // If the status cannot be read, code stays 0 and is reported as status 0.
  curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &code);
  if (code != 200) {
    fail(t, code == 404 ? std::string("the server has no update to give")
                        : std::string("the server answered with status ") + std::to_string(code));
    return false;
  }
  // libcurl reports -1 when the answer carried no Content-Length.
  curl_off_t length = -1;
  curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (length < 0) {
    fail(t, "the server did not say how large it is");
    return false;
  }
  if (length == 0) {
    fail(t, "the server sent an empty file");
    return false;
  }
  // With the default 256 MiB limit, an announced 300 MiB fails here before any byte is written.
  if (static_cast<uint64_t>(length) > t.limits->maxBytes) {
    fail(t, std::string("it is larger than ") + megabytes(t.limits->maxBytes));
    return false;
  }
  t.total = static_cast<uint64_t>(length);
  t.sized = true;
  return true;
}

// Any return value other than n makes libcurl abort with a write error; the reason is already in
// t.error.
size_t onData(char* data, size_t, size_t n, void* user) {
  Transfer& t = *static_cast<Transfer*>(user);
  if (!checkAnswer(t)) return 0;
  // Both bounds hold whatever the server announced: a body longer than its Content-Length
  // or than the limit is cut here, not after it has filled the disk.
  if (t.received + n > t.total || t.received + n > t.limits->maxBytes) {
    // With 1000 bytes announced and 900 received, a 200-byte chunk makes 1100 and stops the
    // transfer before any of it is written.
    fail(t, "the server sent more than it announced");
    return 0;
  }
  if (!t.sink(data, n)) {
    fail(t, "the download could not be saved");
    return 0;
  }
  t.received += n;
  t.lastByte = Clock::now();
  // An empty ProgressFn is skipped; fetch always sets the pointer.
  if (*t.progress && !(*t.progress)(t.received, t.total)) {
    fail(t, "it was cancelled");
    return 0;
  }
  return n;
}

// libcurl calls this regularly even while no data flows, so a stalled server is caught here; a
// nonzero return aborts the transfer. libcurl's own byte counts are ignored in favour of the
// record's.
int onTick(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  Transfer& t = *static_cast<Transfer*>(user);
  // With idleMs 30000 and the last byte 31 s ago, idle is 31000 and the transfer stops.
  const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t.lastByte).count();
  if (idle > t.limits->idleMs) {
    fail(t, "the server stopped sending");
    return 1;
  }
  if (*t.progress && !(*t.progress)(t.received, t.total)) {
    fail(t, "it was cancelled");
    return 1;
  }
  return 0;
}

bool fetch(const std::string& url, const DownloadLimits& limits, const ProgressFn& progress, Sink sink,
           std::string& error) {
  // A function-local static, so global initialisation is tried once per process; a failure is
  // remembered, and every later call fails too.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!ready) {
    error = "the network library could not start";
    return false;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    error = "the network library could not start";
    return false;
  }
  Transfer t;
  t.curl = curl;
  t.limits = &limits;
  t.progress = &progress;
  t.sink = std::move(sink);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // The address comes from a setting or the environment: nothing but the web.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect answer then reaches checkAnswer as a non-200 status and fails.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "fizzmarsh-update");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onTick);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  // Without this, the transfer-info callback never runs, and neither the idle check nor a cancel
  // can happen.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  const CURLcode res = curl_easy_perform(curl);
  if (res == CURLE_OK) {
    // An answer without a body never reached onData.
    if (checkAnswer(t) && t.received != t.total) fail(t, "the download was cut short");
  } else if (t.error.empty()) {
    // Reached only when no callback recorded a reason.
    switch (res) {
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_CONNECT:
      case CURLE_OPERATION_TIMEDOUT:
        fail(t, "the server could not be reached");
        break;
      case CURLE_PARTIAL_FILE:
        fail(t, "the download was cut short");
        break;
      case CURLE_FILESIZE_EXCEEDED:
        fail(t, std::string("it is larger than ") + megabytes(limits.maxBytes));
        break;
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_URL_MALFORMAT:
        fail(t, "the server's address is not a web address");
        break;
      default:
        fail(t, std::string("the download failed (") + curl_easy_strerror(res) + ")");
    }
  }
  curl_easy_cleanup(curl);
  // Always assigned, so on success any earlier text in the caller's string is cleared.
  error = t.error;
  return error.empty();
}

}  // namespace

bool downloadFile(const std::string& url, const std::filesystem::path& file, const DownloadLimits& limits,
                  const ProgressFn& progress, std::string& error) {
  ::unlink(file.c_str());
  // The unlink above removes a leftover file or link so that O_EXCL can create the file afresh; a
  // link made in between makes open fail instead of being followed.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "the download could not be saved";
    return false;
  }
  const auto write = [fd](const char* p, size_t n) { return writeAll(fd, p, n); };
  bool ok = fetch(url, limits, progress, write, error);
  // A close failure is reported only when nothing failed before, so the first reason stays.
  if (::close(fd) != 0 && ok) {
    error = "the download could not be saved";
    ok = false;
  }
  if (!ok) ::unlink(file.c_str());
  return ok;
}

bool downloadText(const std::string& url, const DownloadLimits& limits, const ProgressFn& progress,
                  std::string& body, std::string& error) {
  body.clear();
  // The body's size is bounded by limits.maxBytes through onData; on failure the string is cleared
  // so the caller never sees a partial body.
  const auto keep = [&body](const char* p, size_t n) {
    body.append(p, n);
    return true;
  };
  if (fetch(url, limits, progress, keep, error)) return true;
  body.clear();
  return false;
}

}  // namespace fizzupdate
