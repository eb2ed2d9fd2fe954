// The upload page's form handler on any multipart body: the level server runs in this
// process on the loopback interface and every input is posted to it as the body of an
// upload, so it takes the server's whole path: the multipart reading, the form's fields,
// the checks (title, author, difficulty, the level through the game's reader) and the
// storage. Every answer is one of the refusals or the stored page, never a server error.
#include <httplib.h>

#include <memory>
#include <thread>

#include "fuzz_support.h"
#include "level_server.h"

namespace {

// The boundary the seeds are written with.
constexpr const char* kContentType = "multipart/form-data; boundary=fizzfuzz";

struct Running {
  std::unique_ptr<fizz::server::Storage> storage;
  std::unique_ptr<fizz::server::LevelServer> server;
  std::thread thread;
  std::unique_ptr<httplib::Client> client;

  Running() {
    storage = fizz::server::openSqliteStorage(fizz::fuzz::scratchFolder() / "server");
    fizz::server::ServerConfig config;
    config.port = 0;
    config.threads = 1;
    config.log = false;
    server = std::make_unique<fizz::server::LevelServer>(*storage, config);
    const int port = server->bind();
    FIZZ_FUZZ_CHECK(port > 0);
    thread = std::thread([this] { server->listen(); });
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_keep_alive(true);
    // The request's headers and body go in separate writes: without this each waits for
    // the server's delayed acknowledgement.
    client->set_tcp_nodelay(true);
  }
  ~Running() {
    client.reset();
    server->stop();
    thread.join();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Running running;
  const std::string body(fizz::fuzz::asText(data, size));
  const auto res = running.client->Post("/fizzup/upload.html", body, kContentType);
  FIZZ_FUZZ_CHECK(res);
  const int status = res->status;
  FIZZ_FUZZ_CHECK(status == 200 || status == 400 || status == 409 || status == 413 || status == 503);
  return 0;
}
