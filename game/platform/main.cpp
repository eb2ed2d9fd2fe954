// fizzmarsh: the game program. A thin main: it opens the window, holds the Game and hands
// each frame to the core; every rule lives in the core library.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/paths.h"
#include "game.h"
#include "level/map_file.h"
#include "platform/sdl_window.h"
#include "render/surface.h"
#include "shell/settings_store.h"

namespace {

// The backdrop shown until the screens are drawn: a soft vertical gradient and the title.
void drawBackdrop(fizz::Surface& frame) {
  const int h = frame.height();
  for (int y = 0; y < h; ++y) {
    const int t = h > 1 ? y * 255 / (h - 1) : 0;
    const fizz::Rgb c = fizz::RGB(214 - t / 10, 228 - t / 12, 236 - t / 20);
    const uint32_t px = fizz::Surface::toPixel(c);
    uint32_t* row = frame.pixels() + static_cast<size_t>(y) * frame.width();
    std::fill(row, row + frame.width(), px);
  }
  frame.fontSize = 28;
  frame.textColor = fizz::RGB(60, 70, 80);
  const char* title = "Fizzmarsh";
  frame.drawText((frame.width() - frame.textWidth(title)) / 2, h / 2 - frame.textHeight(), title);
}

}  // namespace

int main(int, char**) {
  using namespace fizz;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "fizzmarsh: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  auto game = std::make_unique<Game>();
  game->folders.app = appFolder();
  game->folders.user = userFolder();
  Surface::setDefaultFont(game->folders.app / "Quicksand-Light.ttf");
  SettingsStore settings(settingsFile());

  SdlWindow window;
  if (!window.open("Fizzmarsh", 1024, 768)) {
    SDL_Quit();
    return 1;
  }
  window.drawingSize(game->render.drawwidth, game->render.drawheight);
  loadLevelText(*game, kNewMapTemplate, gamePath(game->folders.user, "\\levels\\newmap.physm"));

  // FIZZMARSH_EXIT_AFTER_FRAMES=N closes the window after N frames (for smoke tests).
  const char* exitAfter = std::getenv("FIZZMARSH_EXIT_AFTER_FRAMES");
  const long frameLimit = exitAfter ? std::strtol(exitAfter, nullptr, 10) : -1;

  Surface frame;
  bool running = true;
  for (long frames = 0; running; ++frames) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
    }
    if (frameLimit >= 0 && frames >= frameLimit) running = false;
    int w = 0, h = 0;
    window.drawingSize(w, h);
    if (w > 0 && h > 0 && !window.minimised()) {
      if (frame.width() != w || frame.height() != h) frame.resize(w, h);
      game->render.drawwidth = w;
      game->render.drawheight = h;
      drawBackdrop(frame);
      window.present(frame);
    }
    SDL_Delay(15);
  }
  window.close();
  SDL_Quit();
  return 0;
}
