#include "platform/sdl_window.h"

#include <cstdio>

namespace fizz {

bool SdlWindow::open(const char* title, int w, int h) {
  close();
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    std::fprintf(stderr, "fizzmarsh: cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  // Smaller than this, the menus and panels no longer fit.
  SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::fprintf(stderr, "fizzmarsh: cannot draw into the window: %s\n", SDL_GetError());
    close();
    return false;
  }
  return true;
}

void SdlWindow::close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  texw_ = texh_ = 0;
}

bool SdlWindow::ensureTexture(int w, int h) {
  if (texture_ && texw_ == w && texh_ == h) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  // An enlarged picture keeps its hard pixel edges.
  if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  texw_ = texture_ ? w : 0;
  texh_ = texture_ ? h : 0;
  return texture_ != nullptr;
}

void SdlWindow::present(const Surface& frame) {
  if (!renderer_ || frame.empty() || !ensureTexture(frame.width(), frame.height())) return;
  SDL_UpdateTexture(texture_, nullptr, frame.pixels(), frame.pitch());
  // At a scale above 1 the frame is smaller than the window: it is enlarged to the whole of
  // it (drawingSize divided the window by the scale, so the pixels stay square).
  if (scale_ > 1) SDL_RenderClear(renderer_);
  const SDL_Rect source{0, 0, frame.width(), frame.height()};
  SDL_Rect target{0, 0, frame.width() * scale_, frame.height() * scale_};
  SDL_RenderCopy(renderer_, texture_, &source, &target);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::drawingSize(int& w, int& h) const {
  w = h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  else if (window_) SDL_GetWindowSize(window_, &w, &h);
}

bool SdlWindow::minimised() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

}  // namespace fizz
