// fizzmarsh: the game program. A thin main: it opens the window and hands the game to the
// core's start-up and frame loop; every rule lives in the core library.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "base/paths.h"
#include "game.h"
#include "online/online_state.h"
#include "platform/command_line.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_host.h"
#include "platform/sdl_window.h"
#include "shell/frame_loop.h"
#include "shell/settings_store.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  using namespace fizz;
  // The command line is read before any window: "--version" says which version is
  // installed, "--help" how to start, and a bad line is one sentence and exit status 2.
  const GameCommandLine line = parseGameCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case GameCommandLine::Action::Version: std::printf("fizzmarsh %d\n", kGameVersion); return 0;
    case GameCommandLine::Action::Help: std::fputs(gameHelpText().c_str(), stdout); return 0;
    case GameCommandLine::Action::Error: std::fprintf(stderr, "fizzmarsh: %s\n", line.error.c_str()); return 2;
    case GameCommandLine::Action::Play: break;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "fizzmarsh: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  auto game = std::make_unique<Game>();
  game->folders.app = appFolder();
  game->folders.user = userFolder();
  SettingsStore settings(settingsFile());

  SdlWindow window;
  if (!window.open("Fizzmarsh", kWindowWidth, kWindowHeight)) {
    SDL_Quit();
    return 1;
  }
  SdlAudio audio;
  audio.open();  // says once on stderr when the game runs silent
  SdlHost host(window, audio);
  // Windowed, the whole window fits the screen (full screen, start-up takes the screen).
  host.fitWindow();
  // FIZZMARSH_EXIT_AFTER_FRAMES=N closes the window after N drawn frames (smoke tests).
  if (const char* n = std::getenv("FIZZMARSH_EXIT_AFTER_FRAMES")) host.exitAfterFrames = std::strtol(n, nullptr, 10);

  startGame(*game, host, settings);
  if (!line.level.empty()) openLevelFile(*game, line.level);
  // The loop starts from a one-shot timer once the window has settled.
  const uint32_t start = SDL_GetTicks();
  while (SDL_GetTicks() - start < kStartDelayMs && !game->loop.exitrequested) {
    host.pumpEvents();
    SDL_Delay(5);
  }
  // FIZZMARSH_SPEED_TRACE=1 prints a line {"frame":N,"speed":S} whenever the speed has
  // changed after a turn (window tests watch the speed keys act).
  std::function<void()> speedTrace;
  if (const char* t = std::getenv("FIZZMARSH_SPEED_TRACE"); t && std::string(t) == "1") {
    speedTrace = [&game, last = 99]() mutable {
      if (game->loop.speed == last) return;
      last = game->loop.speed;
      std::printf("{\"frame\":%ld,\"speed\":%d}\n", static_cast<long>(game->loop.frameserial), last);
      std::fflush(stdout);
    };
  }
  runLoop(*game, host, speedTrace);

  closeSoundBank(*game);
  audio.close();
  window.close();
  SDL_Quit();
  return 0;
}
