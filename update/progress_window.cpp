/*
 * Reports an update's progress either in a small SDL window, with a bar, byte counts and the
 * percent in the title, or as lines on stderr. makeProgressWindow tries the window first and falls
 * back to the stderr reporter when SDL, the window or a renderer cannot be started. Both reporters
 * round through percentOf, so the bar, the title and the stderr lines agree. The window keeps the
 * latest figures as strings in its fields, and draw repaints everything from them, so expose
 * events, progress updates and the closing sentence all go through one drawing path.
 */
#include "progress_window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fizzupdate {

namespace fs = std::filesystem;

// Divides 100 by total before multiplying, so 1 of 3 bytes gives 33.33, rounded to 33; a total of
// 0 means the size is not known yet and yields 0 rather than a division by zero.
int percentOf(uint64_t received, uint64_t total) {
  if (total == 0) return 0;
  // std::nearbyint in the default rounding mode rounds halves to the even neighbour.
  return static_cast<int>(std::nearbyint(100.0 / static_cast<double>(total) * static_cast<double>(received)));
}

namespace {

class StderrProgress : public ProgressWindow {
 public:
  void open(int) override {}
  void showSize(uint64_t total) override { std::fprintf(stderr, "update: File size : %llu\n", ull(total)); }
  void showProgress(uint64_t received, uint64_t total) override {
    const int percent = percentOf(received, total);
    if (percent == last_) return;  // one line per percent
    last_ = percent;
    std::fprintf(stderr, "update: Current size : %llu Left size : %llu %d %%\n", ull(received),
                 ull(total - received), percent);
  }
  bool pump() override { return true; }
  void finish(const std::string& sentence, bool) override {
    std::fprintf(stderr, "update: %s\n", sentence.c_str());
  }

 private:
  static unsigned long long ull(uint64_t v) { return static_cast<unsigned long long>(v); }
  // Starts at -1 so the first report always prints, even at 0 %.
  int last_ = -1;
};

constexpr int kWidth = 472;
constexpr int kHeight = 76;

class SdlProgress : public ProgressWindow {
 public:
  bool start(const fs::path& gameFolder) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    if (TTF_Init() != 0) return false;
    // The fonts are tried in this order from the game folder; if neither opens, font_ stays null
    // and the window shows the bar without any text.
    for (const char* name : {"Quicksand-Light.ttf", "DejaVuSans.ttf"}) {
      font_ = TTF_OpenFont((gameFolder / name).c_str(), 13);
      if (font_) break;
    }
    window_ =
        SDL_CreateWindow("Update", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    return renderer_ != nullptr;
  }
  // Also runs after a failed start, so each release is guarded by whether that piece was made, and
  // TTF_Quit only runs if TTF_Init did.
  ~SdlProgress() override {
    if (font_) TTF_CloseFont(font_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
  }

  void open(int delayMs) override {
    draw();
    const uint32_t start = SDL_GetTicks();
    // Unsigned subtraction keeps the elapsed time right even if the tick counter wraps; pumping
    // meanwhile keeps the window repainting and records a close.
    while (SDL_GetTicks() - start < static_cast<uint32_t>(delayMs)) {
      pump();
      SDL_Delay(5);
    }
  }
  void showSize(uint64_t total) override {
    total_ = std::to_string(total);
    draw();
  }
  void showProgress(uint64_t received, uint64_t total) override {
    const int percent = percentOf(received, total);
    current_ = std::to_string(received);
    left_ = std::to_string(total - received);
    if (percent != percent_) {
      percent_ = percent;
      const std::string title = std::string("Update - ") + std::to_string(percent) + " %";
      SDL_SetWindowTitle(window_, title.c_str());
    }
    // Drawn at most every 30 ms: the bytes come faster than anyone reads them.
    const uint32_t now = SDL_GetTicks();
    // The received == total case forces a last draw, so the full bar appears even inside the 30 ms
    // gap.
    if (now - lastDraw_ >= 30 || received == total) draw();
  }
  bool pump() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
        closed_ = true;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) draw();
    }
    return !closed_;
  }
  void finish(const std::string& sentence, bool linger) override {
    std::fprintf(stderr, "update: %s\n", sentence.c_str());
    sentence_ = sentence;
    draw();
    if (!linger) return;
    const uint32_t start = SDL_GetTicks();
    // Cleared so that a close during the download does not end the wait at once; the loop stops
    // after 10 s or as soon as the window is closed again.
    closed_ = false;
    while (SDL_GetTicks() - start < 10000 && pump()) SDL_Delay(20);
  }

 private:
  void text(const std::string& s, int x, int y, bool right = false, int wrap = 0) {
    if (!font_ || s.empty()) return;
    const SDL_Color ink{0, 0, 0, 255};
    SDL_Surface* surface =
        wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font_, s.c_str(), ink, static_cast<uint32_t>(wrap))
                 : TTF_RenderUTF8_Blended(font_, s.c_str(), ink);
    if (!surface) return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // With right set, x is the right edge, so the percent label ends at kWidth - 8 = 464.
    SDL_Rect at{right ? x - surface->w : x, y, surface->w, surface->h};
    SDL_RenderCopy(renderer_, texture, nullptr, &at);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(surface);
  }
  void draw() {
    lastDraw_ = SDL_GetTicks();
    SDL_SetRenderDrawColor(renderer_, 240, 240, 240, 255);
    SDL_RenderClear(renderer_);
    // Once finish has set a sentence, it replaces the bar and the counts, wrapped to kWidth - 16 =
    // 456 px.
    if (!sentence_.empty()) {
      text(sentence_, 8, 8, false, kWidth - 16);
    } else {
      // The bar: a sunken frame, filled from the left in the system's highlight blue.
      const SDL_Rect frame{8, 6, kWidth - 16, 18};
      SDL_SetRenderDrawColor(renderer_, 160, 160, 160, 255);
      SDL_RenderDrawRect(renderer_, &frame);
      const int inner = frame.w - 4;
      // The inner width is 456 - 4 = 452, so 50 % fills 226 px; a percent_ of -1 before any
      // progress gives an empty bar.
      const SDL_Rect fill{frame.x + 2, frame.y + 2, inner * std::max(percent_, 0) / 100, frame.h - 4};
      SDL_SetRenderDrawColor(renderer_, 6, 176, 37, 255);
      SDL_RenderFillRect(renderer_, &fill);
      text("File size :", 8, 28);
      text(total_, 110, 28);
      text("Current size : ", 8, 42);
      text(current_, 110, 42);
      text("Left size : ", 8, 56);
      text(left_, 110, 56);
      // Before the first showProgress, percent_ is -1 and only a bare % is shown.
      text(percent_ < 0 ? std::string("%") : std::to_string(percent_) + " %", kWidth - 8, 28, true);
    }
    SDL_RenderPresent(renderer_);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  TTF_Font* font_ = nullptr;
  std::string total_ = "[total]", current_ = "[current]", left_ = "[left]", sentence_;
  int percent_ = -1;
  uint32_t lastDraw_ = 0;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<ProgressWindow> makeProgressWindow(bool window, const fs::path& gameFolder) {
  if (window) {
    auto sdl = std::make_unique<SdlProgress>();
    if (sdl->start(gameFolder)) return sdl;
    std::fprintf(stderr, "update: no window (%s); reporting here\n", SDL_GetError());
  }
  return std::make_unique<StderrProgress>();
}

}  // namespace fizzupdate
