// fizzserver's HTTP side: every path the game fetches, the upload page, the votes, the
// operator's files. cpp-httplib does the HTTP; this wires its routes to the storage.
//
// The game sends absolute-form request targets ("GET http://host:port/fizzup/index.php
// HTTP/1.0", with or without a Host line) and cpp-httplib matches routes against the target
// as sent, so every route takes an optional "http://host" in front. Every answer carries a
// Content-Length; HTTP/1.0 connections close after the answer.
//
// The listings are cached per storage generation (see storage.h), so a change made by
// another server or an admin command on the same storage shows at the next request.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "listings.h"
#include "storage.h"
#include "upload.h"

namespace httplib {
class Server;
}

namespace fizz::server {

struct ServerConfig {
  std::string bind = "127.0.0.1";
  int port = 8642;     // 0 picks a free one
  int threads = 8;
  bool log = true;     // a line per request on stderr
};

class LevelServer {
 public:
  LevelServer(Storage& storage, ServerConfig config);
  ~LevelServer();
  LevelServer(const LevelServer&) = delete;
  LevelServer& operator=(const LevelServer&) = delete;

  // Binds the listening socket: the port, or -1 when it cannot be bound.
  int bind();
  // Serves until stop(); the requests in flight finish first. False when it could not run.
  bool listen();
  // Safe from any thread, also before listen() has begun (it then returns at once).
  void stop();
  bool running() const;

  // The listings of the storage's current generation.
  std::shared_ptr<const Listings> listings();

 private:
  void routes();
  Storage& storage_;
  ServerConfig config_;
  LevelChecker checker_;
  std::unique_ptr<httplib::Server> http_;
  std::mutex cacheMutex_;
  std::shared_ptr<const Listings> cached_;
  int64_t cachedGeneration_ = -1;
  std::atomic<uint64_t> listingsTicks_{0};  // ordering of listings requests and builds
  uint64_t cachedTick_ = 0;                 // when the cached listings' build began
  std::atomic<bool> entered_{false};        // listen() has begun
  std::atomic<bool> stopRequested_{false};  // stop() has been called
  std::atomic<bool> stopped_{false};        // listen() has returned
  int listenSocket_ = -1;
};

// Today in UTC as "YYYY-MM-DD".
std::string todayUtc();

}  // namespace fizz::server
