// The level server under test: a LevelServer on a free loopback port in this process, on
// SQLite in a scratch folder or on PostgreSQL in a scratch schema, and the raw HTTP the
// tests speak to it besides the game's own client.
//
// PostgreSQL: the URL comes from FIZZ_PG_URL, else from the URL file of the cluster that
// CTest starts for the whole run (see server/CMakeLists.txt), else a cluster
// is started here with tests/server/pg_cluster.sh and stopped when the tests end. Only when
// none of these works are the PostgreSQL cases skipped.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "level_server.h"
#include "storage.h"

#ifdef FIZZ_HAVE_LIBPQ
#include <libpq-fe.h>
#endif

namespace fizz::server::test {

// A small level the game's reader loads whole: a spout, a button, a goal box and a wire.
inline const std::string kLevel =
    "$&!#info$&!name#Test$&!author#Tester$&!difficulty#3$&!maxb#40$&!#plat"
    "$&!0:-1:0:0:10:100:0:0:0:0:0:spout:10:0:0:30:30:False::False::0:False:"
    "$&!1:-1:-220:460:30:10:280:360:0:0:0:button:90:280:360:0:0:False::False::0:False:"
    "$&!2:-1:320:410:10:100:270:400:0:0:12:logicbox:10:270:400:30:0:False:*goal*^False:False::0:False:"
    "$&!#wire$&!0:False:1:##WIRE##0,0,290,400,2,##WIRE##0,1,350,400,1,\r\n";

// ---- raw HTTP ----

struct Answer {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  bool closed = false;  // the server closed the connection after the answer
  std::string raw;
};

// Sends request bytes from the local address `from` (any of 127/8) and reads until the
// server closes or 5 s pass.
inline Answer rawRequest(int port, const std::string& request, const char* from = "127.0.0.1") {
  Answer a;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  timeval tv{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &local.sin_addr);
  ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return a;
  }
  for (size_t sent = 0; sent < request.size();) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the server may answer (413) before the whole body is sent
    sent += static_cast<size_t>(n);
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n == 0) a.closed = true;
    if (n <= 0) break;
    a.raw.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  const size_t end = a.raw.find("\r\n\r\n");
  if (end == std::string::npos) return a;
  if (a.raw.size() > 12) a.status = std::atoi(a.raw.c_str() + 9);
  size_t at = a.raw.find("\r\n") + 2;
  while (at < end) {
    const size_t eol = a.raw.find("\r\n", at);
    const std::string line = a.raw.substr(at, eol - at);
    const size_t colon = line.find(':');
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    a.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
    at = eol + 2;
  }
  a.body = a.raw.substr(end + 4);
  return a;
}

// A GET of path ("/fizzup/index.php") as HTTP/1.0 in origin form.
inline Answer get(int port, const std::string& path, const char* from = "127.0.0.1") {
  return rawRequest(port, "GET " + path + " HTTP/1.0\r\n\r\n", from);
}

struct UploadFields {
  std::optional<std::string> title, author, difficulty, level;
};

inline std::string multipartBody(const UploadFields& f, const std::string& boundary) {
  std::string body;
  const auto part = [&](const char* name, const std::optional<std::string>& value, bool file) {
    if (!value) return;
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"";
    if (file) body += "; filename=\"level.physm\"\r\nContent-Type: application/octet-stream";
    body += "\r\n\r\n" + *value + "\r\n";
  };
  part("title", f.title, false);
  part("author", f.author, false);
  part("difficulty", f.difficulty, false);
  part("level", f.level, true);
  body += "--" + boundary + "--\r\n";
  return body;
}

// accept: the Accept header's value, "" for none.
inline Answer upload(int port, const UploadFields& f, const std::string& accept = "") {
  const std::string boundary = "fizzboundary7MA4YWxkTrZu0gW";
  const std::string body = multipartBody(f, boundary);
  return rawRequest(port, "POST /fizzup/upload.html HTTP/1.0\r\nContent-Type: multipart/form-data; boundary=" + boundary +
                              (accept.empty() ? std::string() : "\r\nAccept: " + accept) +
                              std::string("\r\nContent-Length: ") + std::to_string(body.size()) + "\r\n\r\n" + body);
}

inline Answer uploadLevel(int port, const std::string& title, const std::string& author = "Tester",
                          const std::string& difficulty = "5", const std::string& level = kLevel) {
  return upload(port, {title, author, difficulty, level});
}

// ---- PostgreSQL ----

// The URL of a cluster for this run, "" when none can be had (why says why).
const std::string& postgresUrl(std::string& why);

#ifdef FIZZ_HAVE_LIBPQ
// Runs one statement on url; false with why when it fails.
inline bool postgresRun(const std::string& url, const std::string& sql, std::string& why) {
  PGconn* c = PQconnectdb(url.c_str());
  bool ok = PQstatus(c) == CONNECTION_OK;
  if (ok) {
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexecParams(c, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
  }
  if (!ok) why = PQerrorMessage(c);
  PQfinish(c);
  return ok;
}
#endif

// ---- the fixture ----

// A scratch storage of one engine: a folder for SQLite, a schema for PostgreSQL.
class ScratchStorage {
 public:
  // Empty `why` means ready; otherwise the engine cannot be had here.
  explicit ScratchStorage(const std::string& engine);
  ~ScratchStorage();
  std::unique_ptr<Storage> open(int connections = 4) const {
    return engine_ == "sqlite" ? openSqliteStorage(folder_) : openPostgresStorage(url_, connections);
  }
  // The arguments that point fizzserver at this storage.
  std::vector<std::string> arguments() const {
    if (engine_ == "sqlite") return {"--data", folder_.string()};
    return {"--database", url_};
  }
  // Runs SQL straight on the database, the text for this engine; false when it fails.
  bool execute(const std::string& sqlite, const std::string& postgres) const;
  std::string why;

 private:
  std::string engine_;
  std::filesystem::path folder_;
  std::string url_, schema_, serverUrl_;
};

class ServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<ScratchStorage>(GetParam());
    if (!scratch_->why.empty()) GTEST_SKIP() << scratch_->why;
    storage_ = scratch_->open();
    ServerConfig config;
    config.port = 0;
    config.threads = 4;
    config.log = false;
    server_ = std::make_unique<LevelServer>(*storage_, config);
    port_ = server_->bind();
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_->listen(); });
    while (!server_->running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    if (server_) {
      server_->stop();
      if (thread_.joinable()) thread_.join();
    }
    server_.reset();
    storage_.reset();
    scratch_.reset();
  }
  std::string base() const { return std::string("http://127.0.0.1:") + std::to_string(port_) + "/"; }
  // A level straight into the storage (faster than an upload when only the listing matters).
  int addLevel(const std::string& name, int difficulty = 5, const std::string& author = "Tester",
               const std::string& date = "2026-01-02") {
    const AddResult r = storage_->add({name, author, difficulty, date, kLevel + name});
    EXPECT_EQ(r.outcome, AddOutcome::Added) << name;
    return r.id;
  }

  std::unique_ptr<ScratchStorage> scratch_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<LevelServer> server_;
  std::thread thread_;
  int port_ = 0;
};

inline std::string engineName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace fizz::server::test
