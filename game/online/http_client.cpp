/*
 * Performs one HTTP/1.0 exchange over a nonblocking POSIX socket under a cancel flag and time
 * limits, and runs one such exchange at a time on a worker thread for the window's thread to poll.
 * httpSend parses the URL, rejects line breaks in the first lines and resolves the host: a literal
 * IPv4 address directly, any other host by getaddrinfo on a detached thread. It then connects,
 * sends the request text and feeds the bytes received to HttpAnswerReader until the answer is
 * complete or the server closes. Every wait is cut into kSliceMs slices, so a cancel is noticed
 * quickly. HttpRequests shares a mutex-guarded record with its worker: start refuses while a
 * request runs, and take hands the result over once it has ended.
 */
#include "online/http_client.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/paths.h"
#include "base/text.h"

namespace fizz {

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// A wait is cut into slices this long, so a cancelled request ends soon.
constexpr int kSliceMs = 50;
// Each recv reads at most this many bytes into a stack buffer before they go to the reader.
constexpr size_t kChunk = 8192;

// A failure leaves ok false and the body empty; status is the HTTP code when one was read, else 0.
HttpResult failure(std::string why, int status = 0, HttpFault fault = HttpFault::BadAnswer) {
  HttpResult r;
  r.status = status;
  r.error = std::move(why);
  r.fault = fault;
  return r;
}

HttpResult unreachable(std::string why, const std::atomic<bool>* cancel);

// Clamped at zero, so an expired deadline never hands poll a negative, endless time-out.
int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

// A null flag means the request cannot be cancelled.
bool cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

// A socket that closes itself.
struct Socket {
  // -1 means no descriptor. connectTo hands a descriptor on by copying fd and setting the source
  // to -1, so it is closed only once.
  int fd = -1;
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
};

// Waits for events on fd until the deadline, in slices; the poll result (0 on time-out or
// cancel, -1 on error).
int waitFor(int fd, short events, Clock::time_point deadline, const std::atomic<bool>* cancel) {
  for (;;) {
    if (cancelled(cancel)) return 0;
    const int left = msLeft(deadline);
    if (left <= 0) return 0;
    pollfd p{fd, events, 0};
    // EINTR retries without counting as an error. Any event, POLLERR and POLLHUP included, returns
    // 1 and leaves the following send or recv to report the failure.
    const int n = ::poll(&p, 1, std::min(left, kSliceMs));
    if (n < 0 && errno == EINTR) continue;
    if (n != 0) return n < 0 ? -1 : 1;
  }
}

// A name lookup on a thread of its own: getaddrinfo cannot be given a time limit, so a
// lookup that outlives its request is left to finish alone and frees what it found.
struct Lookup {
  // Guarded by m. The worker either stores its result and sets done, or, finding abandoned set,
  // frees what it found itself. The waiter sets abandoned under the same lock, so the two sides
  // never both free found.
  std::mutex m;
  std::condition_variable cv;
  bool done = false, abandoned = false;
  int rc = 0;
  addrinfo* found = nullptr;
};

std::vector<sockaddr_storage> resolve(const HttpUrl& url, Clock::time_point deadline, const std::atomic<bool>* cancel,
                                      std::string& error) {
  std::vector<sockaddr_storage> out;
  sockaddr_in v4{};
  // Only an IPv4 literal skips the lookup thread; an IPv6 literal also goes through getaddrinfo.
  if (::inet_pton(AF_INET, url.host.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = htons(url.port);
    sockaddr_storage s{};
    std::memcpy(&s, &v4, sizeof v4);
    out.push_back(s);
    return out;
  }
  // The shared_ptr and the copied host and port keep the detached thread's data alive after
  // resolve has returned.
  auto lookup = std::make_shared<Lookup>();
  const std::string host = url.host, port = std::to_string(url.port);
  std::thread([lookup, host, port] {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    std::lock_guard<std::mutex> lock(lookup->m);
    if (lookup->abandoned) {
      if (found) ::freeaddrinfo(found);
      return;
    }
    lookup->rc = rc;
    lookup->found = found;
    lookup->done = true;
    lookup->cv.notify_all();
  }).detach();

  std::unique_lock<std::mutex> lock(lookup->m);
  // Slices let cancel and the deadline be checked at least every kSliceMs, even when no notify
  // comes.
  while (!lookup->done && !cancelled(cancel) && Clock::now() < deadline)
    lookup->cv.wait_for(lock, Millis(kSliceMs));
  if (!lookup->done) {
    lookup->abandoned = true;
    error = "the name lookup of " + host + " took too long";
    return out;
  }
  if (lookup->rc != 0 || !lookup->found) {
    error = "no address for " + host;
    return out;
  }
  for (const addrinfo* a = lookup->found; a; a = a->ai_next) {
    // An address longer than sockaddr_storage is skipped rather than copied past its end.
    if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    sockaddr_storage s{};
    std::memcpy(&s, a->ai_addr, a->ai_addrlen);
    out.push_back(s);
  }
  ::freeaddrinfo(lookup->found);
  lookup->found = nullptr;
  return out;
}

socklen_t lengthOf(const sockaddr_storage& s) {
  // Only IPv6 is told apart; every other family is given the IPv4 length.
  return s.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

// Connects to the first address that takes the connection before the deadline.
bool connectTo(Socket& sock, const std::vector<sockaddr_storage>& addresses, Clock::time_point deadline,
               const std::atomic<bool>* cancel, std::string& error) {
  // Each failed address overwrites error, so the message returned describes the last address
  // tried.
  error = "no connection";
  for (const sockaddr_storage& a : addresses) {
    Socket s;
    s.fd = ::socket(a.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s.fd < 0) continue;
    // A nonblocking connect mostly returns EINPROGRESS; it is done once the socket turns writable,
    // and its outcome is read from SO_ERROR. An immediate success goes straight to the handover.
    if (::connect(s.fd, reinterpret_cast<const sockaddr*>(&a), lengthOf(a)) != 0) {
      if (errno != EINPROGRESS) {
        error = std::string("connection refused: ") + std::strerror(errno);
        continue;
      }
      // Every address shares the one connectBy deadline, so time spent on one address is gone for
      // the next.
      if (waitFor(s.fd, POLLOUT, deadline, cancel) <= 0) {
        error = "the connection took too long";
        continue;
      }
      int soError = 0;
      socklen_t len = sizeof soError;
      if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
        error = std::string("connection failed: ") + std::strerror(soError);
        continue;
      }
    }
    sock.fd = s.fd;
    s.fd = -1;
    return true;
  }
  return false;
}

std::optional<size_t> contentLength(std::string_view headers) {
  // The first Content-Length line with a valid number wins; the name is compared without case,
  // around trimmed spaces. Without one, the body runs until the server closes.
  for (std::string_view line : splitText(headers, '\n')) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !equalsNoCase(trimSpaces(line.substr(0, colon)), "content-length")) continue;
    const auto n = parseInteger(trimSpaces(line.substr(colon + 1)), 0, INT64_MAX);
    if (n) return static_cast<size_t>(*n);
  }
  return std::nullopt;
}

// "HTTP/1.x 200 ...": the status code, 0 when the line is no status line.
int statusOf(std::string_view headers) {
  // "HTTP/1.1 404 Not Found": the first space is at index 8, and the three digits after it give
  // 404.
  if (!startsWith(headers, "HTTP/")) return 0;
  const size_t space = headers.find(' ');
  if (space == std::string_view::npos || headers.size() < space + 4) return 0;
  int code = 0;
  for (size_t i = space + 1; i < space + 4; ++i) {
    if (headers[i] < '0' || headers[i] > '9') return 0;
    code = code * 10 + (headers[i] - '0');
  }
  return code;
}

HttpResult unreachable(std::string why, const std::atomic<bool>* cancel) {
  // Cancel is checked after the failure, so a lookup or connection cut short by cancelling reports
  // Cancelled, not Unreachable.
  return failure(cancelled(cancel) ? "cancelled" : std::move(why), 0,
                 cancelled(cancel) ? HttpFault::Cancelled : HttpFault::Unreachable);
}

}  // namespace

std::optional<HttpUrl> parseUrl(std::string_view url) {
  // The scheme is not checked, and the path is left alone because requestText sends the whole URL.
  // Authority "host:8080" gives hostHeader "host:8080", host "host" and port 8080; without a
  // colon, u.port keeps its default.
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::nullopt;
  std::string_view rest = url.substr(scheme + 3);
  const std::string_view authority = rest.substr(0, rest.find('/'));
  if (authority.empty()) return std::nullopt;
  HttpUrl u;
  u.hostHeader = std::string(authority);
  const size_t colon = authority.rfind(':');
  if (colon == std::string_view::npos) {
    u.host = std::string(authority);
  } else {
    u.host = std::string(authority.substr(0, colon));
    const auto port = parseInteger(authority.substr(colon + 1), 1, 65535);
    // The digits-only test rejects port text with any other character, such as a sign, even where
    // parseInteger accepted it.
    if (!port || authority.substr(colon + 1).find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    u.port = static_cast<uint16_t>(*port);
  }
  if (u.host.empty()) return std::nullopt;
  return u;
}

std::string requestText(std::string_view url, const HttpUrl& parsed) {
  HttpRequest get;
  get.url = std::string(url);
  return requestText(get, parsed);
}

std::string requestText(const HttpRequest& request, const HttpUrl& parsed) {
  // The whole URL goes on the request line. Under HTTP/1.0 the server is expected to close after
  // its answer, which httpSend's read loop takes as the end.
  std::string r = request.method;
  r += ' ';
  r += request.url;
  r += " HTTP/1.0\r\nHost: ";
  r += parsed.hostHeader;
  r += "\r\n";
  if (!request.accept.empty()) r += "Accept: " + request.accept + "\r\n";
  // A GET sends no body headers; any other method sends Content-Length, even for an empty body.
  if (request.method != "GET") {
    if (!request.contentType.empty()) r += "Content-Type: " + request.contentType + "\r\n";
    r += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
  }
  r += "\r\n";
  r += request.body;
  return r;
}

HttpResult httpFetch(std::string_view url, const HttpLimits& limits, const std::atomic<bool>* cancel) {
  HttpRequest get;
  get.url = std::string(url);
  return httpSend(get, limits, cancel);
}

HttpResult httpSend(const HttpRequest& req, const HttpLimits& limits, const std::atomic<bool>* cancel) {
  const std::string_view url = req.url;
  const auto parsed = parseUrl(url);
  if (!parsed) return failure("not an address: " + std::string(url), 0, HttpFault::Unreachable);
  // A request or a header line broken by the URL (or by a header the caller made) would be
  // another request.
  for (const std::string_view line : {url, std::string_view(req.method), std::string_view(req.contentType),
                                      std::string_view(req.accept)})
    if (line.find_first_of("\r\n") != std::string_view::npos)
      return failure("a line break in the request's first lines", 0, HttpFault::Unreachable);
  // Every phase shares end = start + totalMs, while lookup and connection together must be done by
  // connectBy, the earlier of end and start + connectMs.
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + Millis(limits.totalMs);
  const Clock::time_point connectBy = std::min(end, start + Millis(limits.connectMs));

  std::string error;
  const auto addresses = resolve(*parsed, connectBy, cancel, error);
  if (addresses.empty()) return unreachable(error, cancel);
  Socket sock;
  if (!connectTo(sock, addresses, connectBy, cancel, error)) return unreachable(error, cancel);

  const std::string request = requestText(req, *parsed);
  size_t sent = 0;
  while (sent < request.size()) {
    // Each wait gets idleMs from now, capped at end, so a server that keeps taking bytes slowly
    // can go on until end.
    const Clock::time_point idleBy = std::min(end, Clock::now() + Millis(limits.idleMs));
    const int ready = waitFor(sock.fd, POLLOUT, idleBy, cancel);
    if (ready == 0 && cancelled(cancel)) return failure("cancelled", 0, HttpFault::Cancelled);
    if (ready == 0) return failure("the server took no more of the request", 0, HttpFault::TimedOut);
    if (ready < 0) return failure("the request could not be sent");
    // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE.
    const ssize_t n = ::send(sock.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) return failure("the request could not be sent");
    sent += static_cast<size_t>(n);
  }

  HttpAnswerReader answer(limits, req.anyStatus);
  char chunk[kChunk];
  while (!answer.complete()) {
    const Clock::time_point idleBy = std::min(end, Clock::now() + Millis(limits.idleMs));
    const int ready = waitFor(sock.fd, POLLIN, idleBy, cancel);
    if (ready == 0) {
      if (cancelled(cancel)) return failure("cancelled", answer.status(), HttpFault::Cancelled);
      return failure(Clock::now() >= end ? "the answer took too long" : "the server fell silent", answer.status(),
                     HttpFault::TimedOut);
    }
    if (ready < 0) return failure("the connection failed", answer.status());
    const ssize_t n = ::recv(sock.fd, chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n < 0) return failure(std::string("the connection failed: ") + std::strerror(errno), answer.status());
    if (n == 0) break;  // the server closed: the answer is all there
    // feed fails as soon as the header is bad or a size limit is passed, which ends the request
    // there.
    if (auto failed = answer.feed(std::string_view(chunk, static_cast<size_t>(n)))) return std::move(*failed);
  }
  return answer.finish();
}

std::optional<HttpResult> HttpAnswerReader::feed(std::string_view bytes) {
  // Bytes gather in head_ until the blank line. The header limit is checked while waiting and once
  // the blank line is found, so a block of exactly maxHeader bytes, blank line included, passes.
  if (!inBody_) {
    head_.append(bytes);
    const size_t blank = head_.find("\r\n\r\n");
    if (blank == std::string::npos) {
      if (head_.size() > limits_.maxHeader) return failure("the header block is too long");
      return std::nullopt;
    }
    if (blank + 4 > limits_.maxHeader) return failure("the header block is too long");
    const std::string_view headers = std::string_view(head_).substr(0, blank);
    status_ = statusOf(headers);
    if (status_ == 0) return failure("the answer has no HTTP status line");
    // anyStatus accepts any code 100..599, error pages included; otherwise only 2xx counts.
    const bool counted = anyStatus_ ? status_ >= 100 && status_ <= 599 : status_ >= 200 && status_ <= 299;
    if (!counted) return failure("the server answered " + std::to_string(status_), status_);
    length_ = contentLength(headers);
    if (length_ && *length_ > limits_.maxBody) return failure("the answer is too large", status_);
    // Bytes that came after the blank line in the same chunk begin the body.
    body_ = head_.substr(blank + 4);
    head_.clear();
    inBody_ = true;
  } else {
    body_.append(bytes);
  }
  // Checked on each feed, so even without Content-Length the body cannot grow past maxBody.
  if (body_.size() > limits_.maxBody) return failure("the answer is too large", status_);
  return std::nullopt;
}

HttpResult HttpAnswerReader::finish() {
  // finish decides whether what arrived is whole: no blank line yet means the answer broke off in
  // its headers.
  if (!inBody_) return failure(head_.empty() ? "the server sent nothing" : "the answer ended inside its headers", status_);
  if (length_) {
    if (body_.size() < *length_) return failure("the answer ended early", status_);
    // Bytes past Content-Length are dropped.
    body_.resize(*length_);
  }
  HttpResult r;
  r.ok = true;
  r.status = status_;
  r.body = std::move(body_);
  return r;
}

// The whole answer goes in one feed, so it is judged exactly as httpSend would judge it.
HttpResult parseHttpResponse(std::string_view bytes, const HttpLimits& limits) {
  HttpAnswerReader answer(limits);
  if (auto failed = answer.feed(bytes)) return std::move(*failed);
  return answer.finish();
}

// A failed request gives the empty body of its result.
std::string httpGet(std::string_view url, const HttpLimits& limits) { return httpFetch(url, limits).body; }

bool saveDownload(const HttpResult& answer, const std::filesystem::path& path) {
  // A failed answer writes nothing, leaving any file at path as it was.
  return answer.ok && ensureParentFolder(path) && writeFileAtomically(path, answer.body);
}

bool downloadToFile(std::string_view url, const std::filesystem::path& path, const HttpLimits& limits) {
  return saveDownload(httpFetch(url, limits), path);
}

bool saveText(const std::filesystem::path& path, std::string_view text) {
  std::string bytes(text);
  // The text is written followed by CR LF.
  bytes += "\r\n";
  return ensureParentFolder(path) && writeFileAtomically(path, bytes);
}

// ---- requests off the window's thread ----

struct HttpRequests::Shared {
  // The worker thread holds a reference to this record; the destructor's join ends the thread
  // before shared_ptr can free it.
  mutable std::mutex m;
  std::condition_variable ended;
  bool running = false;
  std::optional<HttpResult> result;
  std::atomic<bool> cancel{false};
  std::thread worker;
};

HttpRequests::HttpRequests() : shared_(std::make_shared<Shared>()) {}

HttpRequests::~HttpRequests() {
  // Cancelling first lets the join return within a slice instead of waiting out the request.
  shared_->cancel = true;
  if (shared_->worker.joinable()) shared_->worker.join();
}

bool HttpRequests::start(std::string url, HttpLimits limits) {
  HttpRequest get;
  get.url = std::move(url);
  return start(std::move(get), limits);
}

bool HttpRequests::start(HttpRequest request, HttpLimits limits) {
  Shared& s = *shared_;
  {
    std::lock_guard<std::mutex> lock(s.m);
    // running is set under the lock before the thread exists, so busy() already reports true and a
    // second start is refused.
    if (s.running) return false;
    s.running = true;
    // A result that was not taken is dropped here.
    s.result.reset();
  }
  // running was false, so the last worker has stored its result and is ending; it must be joined
  // before s.worker is assigned, because assigning over a joinable std::thread terminates the
  // program.
  if (s.worker.joinable()) s.worker.join();  // the last one has finished
  s.worker = std::thread([&s, request = std::move(request), limits] {
    HttpResult r = httpSend(request, limits, &s.cancel);
    std::lock_guard<std::mutex> lock(s.m);
    s.result = std::move(r);
    s.running = false;
    s.ended.notify_all();
  });
  return true;
}

bool HttpRequests::busy() const {
  std::lock_guard<std::mutex> lock(shared_->m);
  return shared_->running;
}

bool HttpRequests::wait(int ms) {
  std::unique_lock<std::mutex> lock(shared_->m);
  // True once no request runs, false on time-out; a negative ms counts as zero.
  return shared_->ended.wait_for(lock, Millis(std::max(0, ms)), [this] { return !shared_->running; });
}

std::optional<HttpResult> HttpRequests::take() {
  std::lock_guard<std::mutex> lock(shared_->m);
  // Nothing while a request runs or after its result was taken, so each result is handed out once.
  if (shared_->running || !shared_->result) return std::nullopt;
  std::optional<HttpResult> r = std::move(shared_->result);
  shared_->result.reset();
  return r;
}

}  // namespace fizz
