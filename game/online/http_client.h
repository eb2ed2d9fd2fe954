// The game's HTTP client: one request per call on a TCP socket of its own, the whole
// answer read, the header block cut off, the body returned.
//
// The request is "GET <the whole URL> HTTP/1.0" with a Host line (or a POST with its body,
// its type and length, for the upload); a port in the URL is honoured (80 otherwise). Every wait is bounded and waits in poll(), on the monotonic
// clock: the connection within `connectMs`, never more than `idleMs` without a byte, the
// whole answer within `totalMs`. Only a whole answer counts: a status outside 2xx, a header
// block past `maxHeader` bytes, a body past `maxBody` bytes or shorter than its
// Content-Length, a receive error or a limit passed gives a failure, never a cut result.
//
// Requests that the window waits for run on a thread of their own (HttpRequests), name
// lookup included; a lookup that outlives its request is abandoned where it hangs.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fizz {

struct HttpLimits {
  int connectMs = 5000;   // name lookup and connection
  int idleMs = 5000;      // the longest silence
  int totalMs = 30000;    // the whole request
  size_t maxHeader = 16 * 1024;
  size_t maxBody = 8 * 1024 * 1024;
};

// One request: a GET of url, or a POST of body when method says so.
struct HttpRequest {
  std::string url;
  std::string method = "GET";
  std::string contentType;  // the body's type (POST)
  std::string body;
  std::string accept;       // the Accept line's value, "" for none
  // An answer of any status counts when it is whole, its body kept: the caller reads the
  // status (an upload's refusal says why in a 4xx answer).
  bool anyStatus = false;
};

struct HttpUrl {
  std::string host;       // a name or a dotted IPv4 literal
  uint16_t port = 80;
  std::string hostHeader; // host, with ":port" when the URL named one
};
// The host and port of "scheme://host[:port]/path"; nothing when there is no host or the
// port is no number in 1..65535.
std::optional<HttpUrl> parseUrl(std::string_view url);
// The request's bytes: "GET <url> HTTP/1.0", the Host line and the blank line.
std::string requestText(std::string_view url, const HttpUrl& parsed);
// The same for any request: the method's line, the Host line, Accept, Content-Type and
// Content-Length when there is a body, the blank line, the body.
std::string requestText(const HttpRequest& request, const HttpUrl& parsed);

// Why a request failed, as a person is told: no server there, a server that went quiet, or
// an answer that was no whole answer.
enum class HttpFault : uint8_t {
  None,
  Unreachable,  // no address, no connection
  TimedOut,     // connected, but the answer did not come whole within the limits
  BadAnswer,    // sending failed, or the answer was broken, too large or (GET) not 2xx
  Cancelled,
};

struct HttpResult {
  bool ok = false;
  int status = 0;         // the status code, 0 when no status line arrived
  std::string body;       // the body of a whole 2xx answer (any status with anyStatus), else ""
  std::string error;      // why not, for logs and tests
  HttpFault fault = HttpFault::None;
};

// An answer's bytes as they arrive, judged block by block: whether they can still make a
// whole answer and, once the stream has ended, the answer. The client feeds it what each
// receive brings; nothing here touches a socket, so any bytes at all can be fed to it.
class HttpAnswerReader {
 public:
  explicit HttpAnswerReader(const HttpLimits& limits = {}, bool anyStatus = false)
      : limits_(limits), anyStatus_(anyStatus) {}
  // Takes the next bytes; a failure ends the answer (nothing more is fed after one).
  std::optional<HttpResult> feed(std::string_view bytes);
  // The header block has ended and the body holds every byte its Content-Length promised:
  // the rest of the stream is not read.
  bool complete() const { return inBody_ && length_ && body_.size() >= *length_; }
  // The status code, 0 until the header block has ended.
  int status() const { return status_; }
  // The answer, once the stream has ended (the server closed, or complete()).
  HttpResult finish();

 private:
  HttpLimits limits_;
  bool anyStatus_ = false;
  std::string head_;              // the header block as it comes
  std::string body_;
  bool inBody_ = false;
  int status_ = 0;
  std::optional<size_t> length_;  // the Content-Length, when the headers give one
};

// An answer whose bytes all came in one receive before the server closed.
HttpResult parseHttpResponse(std::string_view bytes, const HttpLimits& limits = {});

// One request, on the calling thread. `cancel`, when given and set, ends it early.
HttpResult httpSend(const HttpRequest& request, const HttpLimits& limits = {}, const std::atomic<bool>* cancel = nullptr);
// A GET of url.
HttpResult httpFetch(std::string_view url, const HttpLimits& limits = {}, const std::atomic<bool>* cancel = nullptr);
// The body, or "" when anything failed.
std::string httpGet(std::string_view url, const HttpLimits& limits = {});
// Fetches url and writes the body exactly as received to path through a temporary file, so
// a failed download never replaces or removes the file there. False when nothing was written.
bool downloadToFile(std::string_view url, const std::filesystem::path& path, const HttpLimits& limits = {});
// downloadToFile's second half, for an answer fetched off the window's thread.
bool saveDownload(const HttpResult& answer, const std::filesystem::path& path);
// Replaces the file at path with text followed by CR LF, in one step. False on failure.
bool saveText(const std::filesystem::path& path, std::string_view text);

// Requests off the window's thread, one at a time: the loop starts one, goes on drawing,
// and collects the answer when it has come. Destroying the object cancels the request in
// flight and waits for its thread (a hanging name lookup is left behind, not waited for).
class HttpRequests {
 public:
  HttpRequests();
  ~HttpRequests();
  HttpRequests(const HttpRequests&) = delete;
  HttpRequests& operator=(const HttpRequests&) = delete;

  // Starts a request; false (and nothing starts) while another is in flight.
  bool start(HttpRequest request, HttpLimits limits = {});
  // Starts a GET of url.
  bool start(std::string url, HttpLimits limits = {});
  // A request is in flight.
  bool busy() const;
  // The finished request's answer, once; nothing while it runs or when none was started.
  std::optional<HttpResult> take();
  // Blocks until the request in flight has ended or `ms` have passed; true when none runs.
  // A request ends within its own limits, so a wait of connectMs + totalMs always ends it
  // (the tools that run frames on a fake clock wait so, the game never does).
  bool wait(int ms);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace fizz
