#include "level_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <thread>

#include "base/text.h"

namespace fizz::server {

namespace {

// The optional scheme and authority of an absolute-form target.
const std::string kAbsolute = "(?:https?://[^/]+)?";

constexpr int kListenBacklog = 1024;

constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kBytes = "application/octet-stream";

// The path without the scheme and authority, for the log.
std::string_view plainPath(std::string_view path) {
  if (const size_t scheme = path.find("://"); scheme != std::string_view::npos && scheme < 6) {
    const size_t slash = path.find('/', scheme + 3);
    return slash == std::string_view::npos ? std::string_view("/") : path.substr(slash);
  }
  return path;
}

void logRequest(const httplib::Request& req, const httplib::Response& res) {
  char when[32];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &tm);
  std::string line = when;
  line += ' ';
  line += req.remote_addr;
  line += ' ';
  line += req.method;
  line += ' ';
  // Printable characters only: the path is the client's text.
  for (const char c : plainPath(req.path)) line += (c >= 0x20 && c < 0x7f) ? c : '?';
  line += ' ';
  line += std::to_string(res.status);
  line += ' ';
  line += std::to_string(res.body.size());
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

// The query's parameters as sent: split at "&", the name before the first "=", the value
// all the rest, percent-decoded. (httplib's own reading keeps only the last piece of a
// value holding "=", so "id=1 OR 1=1" would read as id 1.) A name given twice is refused.
std::optional<std::map<std::string, std::string>> queryOf(const std::string& target) {
  std::map<std::string, std::string> params;
  const size_t q = target.find('?');
  if (q == std::string::npos) return params;
  for (const std::string_view pair : splitText(std::string_view(target).substr(q + 1), '&')) {
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    const std::string name = httplib::detail::decode_url(std::string(pair.substr(0, eq)), true);
    const std::string value = eq == std::string_view::npos ? std::string() : httplib::detail::decode_url(std::string(pair.substr(eq + 1)), true);
    if (!params.emplace(name, value).second) return std::nullopt;
  }
  return params;
}

void notFound(httplib::Response& res) {
  res.status = 404;
  res.set_content("Not found\n", kText);
}

}  // namespace

std::string todayUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &tm);
  return day;
}

LevelServer::LevelServer(Storage& storage, ServerConfig config)
    : storage_(storage), config_(std::move(config)), http_(std::make_unique<httplib::Server>()) {
  const size_t threads = static_cast<size_t>(config_.threads > 0 ? config_.threads : 1);
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http_->set_payload_max_length(kMaxUploadBody);
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  // httplib sends the headers and the body in separate writes: without this, a small answer
  // waits for the client's delayed acknowledgement (some 40 ms) between the two.
  http_->set_tcp_nodelay(true);
  // SO_REUSEADDR only: httplib's default SO_REUSEPORT would let a second server bind the
  // same port without a word and take half the requests. The socket is kept to widen its
  // backlog after binding (httplib listens with 5, which drops connections under load).
  http_->set_socket_options([this](int sock) {
    const int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listenSocket_ = sock;
  });
  if (config_.log) http_->set_logger(logRequest);
  routes();
}

LevelServer::~LevelServer() = default;

int LevelServer::bind() {
  const int port = config_.port == 0 ? http_->bind_to_any_port(config_.bind)
                                     : (http_->bind_to_port(config_.bind, config_.port) ? config_.port : -1);
  if (port > 0 && listenSocket_ >= 0) ::listen(listenSocket_, kListenBacklog);
  return port;
}

// httplib's stop does nothing while the listener is not yet running, so a stop that comes
// early is left for listen() to see: whichever of the two writes its flag first, the other
// sees it.
bool LevelServer::listen() {
  entered_ = true;
  const bool ran = stopRequested_ ? true : http_->listen_after_bind();
  stopped_ = true;
  return ran;
}

void LevelServer::stop() {
  stopRequested_ = true;
  if (!entered_) return;
  while (!http_->is_running() && !stopped_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  http_->stop();
}

bool LevelServer::running() const { return http_->is_running(); }

// Listings of the generation this request reads hold every change made before it came; so do
// listings whose build began after it came. The second case lets the requests that queued
// behind a build share the next one: while votes keep raising the generation, each would
// otherwise build listings of its own, one after another.
std::shared_ptr<const Listings> LevelServer::listings() {
  const uint64_t came = listingsTicks_.fetch_add(1);
  const int64_t generation = storage_.generation();
  std::lock_guard<std::mutex> lock(cacheMutex_);
  if (cached_ && (cachedGeneration_ == generation || cachedTick_ > came)) return cached_;
  // Kept only once the build succeeds: a storage failure leaves the old listings marked stale.
  const uint64_t tick = listingsTicks_.fetch_add(1);
  const int64_t built = storage_.generation();
  cached_ = std::make_shared<const Listings>(storage_.levels());
  cachedTick_ = tick;
  cachedGeneration_ = built;
  return cached_;
}

void LevelServer::routes() {
  httplib::Server& h = *http_;
  using httplib::Request;
  using httplib::Response;

  h.Get(kAbsolute + R"(/fizzup/index\.php)", [this](const Request&, Response& res) {
    res.set_content(listings()->catalogue(), kHtml);
  });

  h.Get(kAbsolute + R"(/fizzup/upload/([^/]+)\.physm)", [this](const Request& req, Response& res) {
    const auto bytes = storage_.levelByName(req.matches[1].str());
    if (!bytes) return notFound(res);
    res.set_content(*bytes, kBytes);
  });

  // One fun and one difficulty vote per level and client address; a request with anything
  // wrong in it counts nothing at all.
  h.Get(kAbsolute + R"(/fizzup/incr\.php)", [this](const Request& req, Response& res) {
    const auto query = queryOf(req.target);
    const auto param = [&](const char* name) -> const std::string* {
      const auto it = query->find(name);
      return it == query->end() ? nullptr : &it->second;
    };
    const std::string* idText = query ? param("id") : nullptr;
    const std::string* funText = query ? param("v") : nullptr;
    const std::string* difficultyText = query ? param("h") : nullptr;
    const auto id = idText ? wholeNumber(*idText, 1, kMaxLevelId) : std::nullopt;
    const auto fun = funText ? wholeNumber(*funText, 1, 5) : std::optional<int>(0);
    const auto difficulty = difficultyText ? wholeNumber(*difficultyText, 1, 3) : std::optional<int>(0);
    if (!id || !fun || !difficulty || (!funText && !difficultyText)) {
      res.status = 400;
      res.set_content("Vote not counted: bad parameters\n", kText);
      return;
    }
    if (!storage_.vote(*id, req.remote_addr, *fun, *difficulty)) {
      res.status = 404;
      res.set_content("Vote not counted: no such level\n", kText);
      return;
    }
    res.set_content("Vote counted\n", kText);
  });

  h.Get(kAbsolute + R"(/fizzup/upload\.html)", [](const Request&, Response& res) {
    res.set_content(uploadFormPage(), kHtml);
  });

  h.Post(kAbsolute + R"(/fizzup/upload\.html)", [this](const Request& req, Response& res) {
    UploadForm form;
    if (req.is_multipart_form_data()) {
      form.title = req.get_file_value("title").content;
      form.author = req.get_file_value("author").content;
      form.difficulty = req.get_file_value("difficulty").content;
      form.hasLevel = req.has_file("level");
      form.level = req.get_file_value("level").content;
    }
    const UploadAnswer answer = acceptUpload(storage_, checker_, form, todayUtc());
    res.status = answer.status;
    if (wantsPlainAnswer(req.get_header_value("Accept"))) res.set_content(answer.line, kText);
    else res.set_content(answer.page, kHtml);
  });

  h.Get(kAbsolute + R"(/fizzlevels/([^/]+))", [this](const Request& req, Response& res) {
    const std::string file = req.matches[1].str();
    const auto l = listings();
    if (auto text = l->pagedText(file)) return res.set_content(*text, kText);
    const auto id = l->pagedLevel(file);
    const auto bytes = id ? storage_.levelById(*id) : std::nullopt;
    if (!bytes) return notFound(res);
    res.set_content(*bytes, kBytes);
  });

  h.Get(kAbsolute + R"(/(news\.txt|onversion\.txt|updinfo\.txt|upd\.zip|upd\.zip\.sig))",
        [this](const Request& req, Response& res) {
          const std::string key = req.matches[1].str();
          const auto bytes = storage_.file(key);
          if (!bytes) return notFound(res);
          res.set_content(*bytes, endsWith(key, ".txt") ? kText : kBytes);
        });

  // Every refusal has a body (and so a Content-Length); an upload too large gets a page.
  h.set_error_handler(httplib::Server::HandlerWithResponse([](const Request& req, Response& res) {
    if (res.status == 413 && endsWith(plainPath(req.path), "/fizzup/upload.html")) {
      const UploadAnswer answer = tooLargeAnswer();
      if (wantsPlainAnswer(req.get_header_value("Accept"))) res.set_content(answer.line, kText);
      else res.set_content(answer.page, kHtml);
    } else if (res.body.empty()) {
      std::string text = "Error ";
      text += std::to_string(res.status);
      text += '\n';
      res.set_content(text, kText);
    }
    return httplib::Server::HandlerResponse::Handled;
  }));
  h.set_exception_handler([](const Request&, Response& res, std::exception_ptr ep) {
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "fizzserver: %s\n", e.what());
    } catch (...) {
    }
    res.status = 500;
    res.set_content("Internal server error\n", kText);
  });
}

}  // namespace fizz::server
