// The game's one window: an SDL2 window whose every frame is a Surface drawn by the game,
// handed over through a streaming texture in the Surface's own pixel layout (XRGB8888),
// so presenting costs one texture upload and one copy, with no conversion.
#pragma once

#include <SDL.h>

#include "render/surface.h"

namespace fizz {

constexpr int kMinimumWidth = 800, kMinimumHeight = 600;
// The window's drawing area when it opens, where the display has room for it.
constexpr int kWindowWidth = 1280, kWindowHeight = 800;

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow() { close(); }
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens a resizable window of w x h (video must be initialised); false with a message on
  // stderr when it cannot.
  bool open(const char* title, int w, int h);
  void close();
  bool isOpen() const { return window_ != nullptr; }

  // Shows the frame. The texture follows the surface's size.
  void present(const Surface& frame);

  // Frames are enlarged this many times, without smoothing.
  void setScale(int scale) { scale_ = scale; }
  // The size of the window's drawing area, in pixels.
  void drawingSize(int& w, int& h) const;
  bool minimised() const;

  SDL_Window* window() { return window_; }
  SDL_Renderer* renderer() { return renderer_; }
  SDL_Texture* texture() { return texture_; }

 private:
  bool ensureTexture(int w, int h);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texw_ = 0, texh_ = 0;
  int scale_ = 1;
};

}  // namespace fizz
