// fizzserver: the level server the game talks to. See command_line.h for its arguments and
// level_server.h for what it serves.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <thread>

#include "command_line.h"
#include "online/online_state.h"

using namespace fizz::server;

int main(int argc, char** argv) {
  std::string error;
  const auto line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::fprintf(stderr, "fizzserver: %s (see fizzserver --help)\n", error.c_str());
    return 2;
  }
  if (line->command == Command::Help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  if (line->command == Command::Version) {
    std::printf("fizzserver %d\n", fizz::kGameVersion);
    return 0;
  }

  // SIGTERM and SIGINT go to one thread that stops the listener; every other thread,
  // the workers included, is born with them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<Storage> storage;
  try {
    storage = openStorage(*line);
  } catch (const StorageError& e) {
    std::fprintf(stderr, "fizzserver: %s\n", e.what());
    return 1;
  }
  if (line->command == Command::Admin) {
    try {
      return runAdmin(*storage, line->admin, std::cout, std::cerr);
    } catch (const StorageError& e) {
      std::fprintf(stderr, "fizzserver: %s\n", e.what());
      return 1;
    }
  }

  LevelServer server(*storage, line->server);
  const int port = server.bind();
  if (port < 0) {
    std::fprintf(stderr, "fizzserver: cannot listen on %s port %d\n", line->server.bind.c_str(), line->server.port);
    return 1;
  }
  const std::string& host = line->server.bind;
  const bool ipv6 = host.find(':') != std::string::npos;
  std::printf("fizzserver listening on http://%s%s%s:%d/\n", ipv6 ? "[" : "", host.c_str(), ipv6 ? "]" : "", port);
  std::fflush(stdout);

  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
  });
  const bool ran = server.listen();
  // The listener ended on its own: wake the stopper so it can be joined.
  if (!ran) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return ran ? 0 : 1;
}
