// The HTTP client against small scripted servers on the loopback interface: what it sends,
// what it accepts as a whole answer, and how every wait ends.
#include "online/http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <variant>

#include "../support/test_support.h"

namespace fizz {
namespace {

using namespace std::chrono_literals;

// One step of a server's script.
struct Send {
  // Written in one send call. If that send fails, for example because the client has already
  // closed, the rest of the script is skipped.
  std::string bytes;
};
struct Pause {
  // The server sleeps with the connection open and sends nothing. Short pauses split an answer
  // across packets; pauses longer than the client's idle limit test how a stall ends.
  std::chrono::milliseconds ms;
};
struct Flood {};  // sends without end until the client goes
using Step = std::variant<Send, Pause, Flood>;

// A server on 127.0.0.1 that takes one connection, reads the request up to its blank line,
// plays its script and closes.
class ScriptedServer {
 public:
  // Binding with sin_port left at zero lets the kernel choose a free loopback port, which
  // getsockname then reads back. The serving thread starts only after port_ is set, so url() and
  // port() are usable as soon as construction returns. Bind and listen failures are recorded by
  // EXPECT and do not stop the test.
  explicit ScriptedServer(std::vector<Step> script) : script_(std::move(script)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(fd_, 4), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // Shutdown comes before join because, if the client never connected, serve is still blocked in
  // accept. The shutdown makes that accept return an error, serve leaves through its c < 0 check,
  // and the join can finish.
  ~ScriptedServer() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Filled by the serving thread, so it should be read only after the client call has returned.
  const std::string& request() const { return request_; }

 private:
  // Handles exactly one connection. It reads until the first blank line, plays the steps in order,
  // then closes. That close is what ends a body that has no Content-Length.
  void serve() {
    const int c = ::accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    char buf[4096];
    // The search runs over everything received so far, so a CRLFCRLF split between two recv calls
    // is still found.
    while (request_.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      // If the client closes or recv fails, reading stops, but the script is still played.
      if (n <= 0) break;
      request_.append(buf, static_cast<size_t>(n));
    }
    for (const Step& step : script_) {
      if (const auto* s = std::get_if<Send>(&step)) {
        // MSG_NOSIGNAL makes writing to a closed client return an error rather than raise SIGPIPE
        // and kill the test process.
        if (::send(c, s->bytes.data(), s->bytes.size(), MSG_NOSIGNAL) < 0) break;
      } else if (const auto* p = std::get_if<Pause>(&step)) {
        std::this_thread::sleep_for(p->ms);
      } else {
        const std::string block(8192, 'x');
        // Keeps sending 8192-byte blocks until send fails, which happens only after the client
        // drops the connection. With quick()'s 64 KiB body limit, that is after at least eight
        // blocks.
        while (::send(c, block.data(), block.size(), MSG_NOSIGNAL) > 0) {
        }
      }
    }
    ::close(c);
  }
  int fd_ = -1, port_ = 0;
  std::vector<Step> script_;
  std::string request_;
  std::thread thread_;
};

// Every failing case in OnlyAWholeAnswerCounts must end within 2500 ms, which is below totalMs. So
// those cases have to be ended by the 300 ms idle limit or by the 64 KiB body limit, never by the
// total limit.
HttpLimits quick() {
  HttpLimits l;
  l.connectMs = 1000;
  l.idleMs = 300;
  l.totalMs = 3000;
  l.maxBody = 64 * 1024;
  return l;
}

// The request line carries the absolute URL rather than just the path. The Host line includes the
// port, and nothing else is sent before the blank line.
TEST(HttpClient, SendsTheWholeUrlAndAHostLine) {
  ScriptedServer server({Send{"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\n42"}});
  const HttpResult r = httpFetch(server.url("/fizzlevels/recent.txt"), quick());
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "42");
  const std::string port = std::to_string(server.port());
  EXPECT_EQ(server.request(), "GET http://127.0.0.1:" + port + "/fizzlevels/recent.txt HTTP/1.0\r\nHost: 127.0.0.1:" +
                                  port + "\r\n\r\n");
}

TEST(HttpClient, OnlyAWholeAnswerCounts) {
  const std::string ok = "HTTP/1.0 200 OK\r\n";
  struct Case {
    const char* what;
    std::vector<Step> script;
    bool whole;
    const char* body;
  };
  // The 30 ms pauses are far below the 300 ms idle limit, so the split answer still completes. The
  // 800 ms pauses are far above it, so those cases fail as stalls. The case with 99999999 bytes
  // declared exceeds maxBody of 65536 before any body arrives.
  const Case cases[] = {
      {"split across packets, even the blank line",
       {Send{ok + "Content-Len"}, Pause{30ms}, Send{"gth: 5\r\n\r"}, Pause{30ms}, Send{"\nhel"}, Pause{30ms}, Send{"lo"}},
       true, "hello"},
      {"no length: the body runs to the close", {Send{ok + "\r\nline one\r\nline two"}}, true, "line one\r\nline two"},
      {"bytes past the length are not the body", {Send{ok + "Content-Length: 3\r\n\r\nabcdef"}}, true, "abc"},
      {"silence after the request", {Pause{800ms}}, false, ""},
      {"headers, then a stall", {Send{ok + "Content-Length: 10\r\n\r\nabc"}, Pause{800ms}}, false, ""},
      {"a body shorter than its length", {Send{ok + "Content-Length: 10\r\n\r\nabcde"}}, false, ""},
      {"an endless body", {Send{ok + "\r\n"}, Flood{}}, false, ""},
      {"a length past the limit", {Send{ok + "Content-Length: 99999999\r\n\r\nabc"}}, false, ""},
      {"an error page", {Send{"HTTP/1.0 500 Internal Server Error\r\n\r\nSorry"}}, false, ""},
      {"no status line", {Send{"42"}}, false, ""},
      {"headers without end", {Send{ok + std::string(20000, 'h')}}, false, ""},
  };
  for (const Case& c : cases) {
    // A fresh server for each case. Its destructor, at the end of the iteration, waits for its
    // script to finish.
    ScriptedServer server(c.script);
    const auto start = std::chrono::steady_clock::now();
    const HttpResult r = httpFetch(server.url("/x.txt"), quick());
    EXPECT_EQ(r.ok, c.whole) << c.what << ": " << r.error;
    EXPECT_EQ(r.body, c.body) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms) << c.what;
  }
}

// The answer's bytes without a socket: the same verdicts whether they come in one piece or
// a byte at a time (the reader is fed until it has failed or holds the whole body).
TEST(HttpAnswer, JudgesTheBytesAloneInOnePieceOrMany) {
  // Small limits keep the limit cases short, so one byte past them is easy to write: a declared
  // length of 17 against 16, or a 60-byte header line within a 64-byte header allowance.
  HttpLimits limits;
  limits.maxHeader = 64;
  limits.maxBody = 16;
  struct Case {
    const char* what;
    std::string bytes;
    bool whole;
    int status;
    const char* body;
  };
  // The 204 case shows that the header name is matched regardless of case and with a space before
  // the colon. Status stays 0 whenever the headers never end or the status line is unreadable, and
  // it is kept once the headers have been parsed.
  const Case cases[] = {
      {"a length", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", true, 200, "hello"},
      {"bytes past the length", "HTTP/1.1 204 x\r\ncontent-length :2\r\n\r\nabcdef", true, 204, "ab"},
      {"to the close", "HTTP/1.0 200 OK\r\n\r\nto the end", true, 200, "to the end"},
      {"nothing", "", false, 0, ""},
      {"no blank line", "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n", false, 0, ""},
      {"no status line", "42\r\n\r\nbody", false, 0, ""},
      {"a status cut short", "HTTP/1.0 20\r\n\r\n", false, 0, ""},
      {"an error status", "HTTP/1.0 404 Not Found\r\n\r\nmissing", false, 404, ""},
      {"shorter than its length", "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nabc", false, 200, ""},
      {"a length past the limit", "HTTP/1.0 200 OK\r\nContent-Length: 17\r\n\r\n", false, 200, ""},
      {"a body past the limit", std::string("HTTP/1.0 200 OK\r\n\r\n") + std::string(17, 'b'), false, 200, ""},
      {"headers past the limit", std::string("HTTP/1.0 200 OK\r\nX: ") + std::string(60, 'h') + "\r\n\r\n", false, 0, ""},
  };
  for (const Case& c : cases) {
    const HttpResult whole = parseHttpResponse(c.bytes, limits);
    HttpAnswerReader reader(limits);
    std::optional<HttpResult> failed;
    // Feeding stops at the first failure or as soon as the body is whole. In the "bytes past the
    // length" case, "cdef" is never fed. finish() then judges whatever has arrived, such as a
    // missing blank line or a short body.
    for (size_t i = 0; i < c.bytes.size() && !failed && !reader.complete(); ++i)
      failed = reader.feed(std::string_view(c.bytes).substr(i, 1));
    const HttpResult bytewise = failed ? *failed : reader.finish();
    // The one-piece parse and the byte-by-byte reader must give the same verdict, status and body.
    for (const HttpResult& r : {whole, bytewise}) {
      EXPECT_EQ(r.ok, c.whole) << c.what << ": " << r.error;
      EXPECT_EQ(r.status, c.status) << c.what;
      EXPECT_EQ(r.body, c.body) << c.what;
    }
  }
}

TEST(HttpClient, NothingListeningOrNoAddressFailsAtOnce) {
  // A port is taken from the kernel and then released, so it is very likely that nothing listens
  // there when the fetch runs.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);  // the port is free again: nobody answers there
  EXPECT_FALSE(httpFetch("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/x", quick()).ok);
  // These cover an empty string, no scheme, an empty host, port 0, a port above 65535, a port with
  // a letter in it, and a URL whose CR LF would add a header line. Each must fail before any
  // connection is made.
  for (const char* bad : {"", "no address", "http:///path", "http://host:0/x", "http://host:99999/x", "http://host:8a/x",
                          "http://127.0.0.1/x\r\nEvil: 1"})
    EXPECT_FALSE(httpFetch(bad, quick()).ok) << bad;
  // httpGet turns any failure into an empty string.
  EXPECT_EQ(httpGet("http://", quick()), "");
}

TEST(HttpClient, AFailedDownloadKeepsTheFileThere) {
  test::TempDir dir;
  const auto file = dir / "levels" / "7.physm";
  {
    ScriptedServer server({Send{"HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\nab\r\ncd"}});
    // The body contains a CR LF of its own. The file must hold all six bytes unchanged.
    ASSERT_TRUE(downloadToFile(server.url("/fizzup/upload/7.physm"), file, quick()));
  }
  EXPECT_EQ(test::readFile(file), "ab\r\ncd");  // exactly the body, nothing added
  {
    ScriptedServer server({Send{"HTTP/1.0 200 OK\r\nContent-Length: 60\r\n\r\nhalf"}});
    // Only 4 of the 60 declared bytes arrive, so the download fails and the file written before
    // must survive.
    EXPECT_FALSE(downloadToFile(server.url("/fizzup/upload/7.physm"), file, quick()));
  }
  EXPECT_EQ(test::readFile(file), "ab\r\ncd");
  ASSERT_TRUE(saveText(dir / "list.txt", "a line"));
  // saveText, unlike the download, ends the text with CR LF.
  EXPECT_EQ(test::readFile(dir / "list.txt"), "a line\r\n");
}

TEST(HttpClient, RequestsRunOffTheCallersThreadOneAtATime) {
  ScriptedServer server({Pause{150ms}, Send{"HTTP/1.0 200 OK\r\n\r\nnews"}});
  HttpRequests requests;
  // take() returns nothing while no request has been started.
  EXPECT_FALSE(requests.take());
  ASSERT_TRUE(requests.start(server.url("/news.txt"), quick()));
  EXPECT_TRUE(requests.busy());
  EXPECT_FALSE(requests.start(server.url("/other.txt"), quick()));  // one in flight
  EXPECT_FALSE(requests.take());
  std::optional<HttpResult> r;
  // Polls for at most 200 × 10 ms = 2 s, well past the server's 150 ms pause. take() returns the
  // result once and then empties.
  for (int i = 0; i < 200 && !r; ++i) {
    std::this_thread::sleep_for(10ms);
    r = requests.take();
  }
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "news");
  EXPECT_FALSE(requests.take());  // once
}

TEST(HttpClient, AWaitEndsWithTheRequestOrItsTime) {
  ScriptedServer server({Pause{150ms}, Send{"HTTP/1.0 200 OK\r\n\r\nnews"}});
  HttpRequests requests;
  // wait(ms) returns true when nothing is in flight or the result is ready. With 0 it only checks
  // and does not block.
  EXPECT_TRUE(requests.wait(0));  // nothing in flight
  ASSERT_TRUE(requests.start(server.url("/news.txt"), quick()));
  EXPECT_FALSE(requests.wait(0));  // still waiting for the server
  ASSERT_TRUE(requests.wait(5000));
  // A successful wait leaves the result in place; take() still collects it afterwards.
  const std::optional<HttpResult> r = requests.take();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "news");
}

TEST(HttpClient, LeavingWhileARequestHangsEndsAtOnce) {
  // The server is declared outside the inner block, so its own 1500 ms pause ends after the time
  // check. Only the destruction of HttpRequests is timed.
  ScriptedServer server({Pause{1500ms}});
  const auto start = std::chrono::steady_clock::now();
  {
    HttpRequests requests;
    HttpLimits slow;  // the game's own limits: seconds
    ASSERT_TRUE(requests.start(server.url("/x"), slow));
    std::this_thread::sleep_for(50ms);
  }
  // With the default limits of several seconds, a destructor that waited for the request would run
  // past this bound.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
}

}  // namespace
}  // namespace fizz
