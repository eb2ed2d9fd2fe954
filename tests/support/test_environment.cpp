// Every unit test runs without a display or a sound card, and no test reaches out to the
// game's own level server: a closed port on the loopback interface answers at once that
// nobody is there (tests that need a server start one and point the game at it). Set
// before main, so it holds however the tests are started.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool kTestEnvironment = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("FIZZMARSH_SERVER", "http://127.0.0.1:9/", 1);
  return true;
}();

}  // namespace
