// Picture files of the drawing surface, through SDL2_image (no display needed).
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "render/surface.h"

namespace fizz {

namespace {

// An SDL view of the surface's own pixels (XRGB8888 is SDL's RGB888); the caller frees it.
SDL_Surface* sdlView(const Surface& s) {
  if (s.empty()) return nullptr;
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(s.pixels()), s.width(),
                                            s.height(), 32, s.pitch(), SDL_PIXELFORMAT_RGB888);
}

}  // namespace

bool Surface::load(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return false;
  SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (!xrgb) return false;
  std::vector<uint32_t> px(static_cast<size_t>(xrgb->w) * xrgb->h);
  SDL_LockSurface(xrgb);
  for (int j = 0; j < xrgb->h; ++j) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(xrgb->pixels) +
                                                        static_cast<size_t>(j) * xrgb->pitch);
    // The padding byte is not promised to be 0 after conversion; our pixels keep it 0.
    for (int i = 0; i < xrgb->w; ++i) px[static_cast<size_t>(j) * xrgb->w + i] = row[i] & 0xFFFFFFu;
  }
  SDL_UnlockSurface(xrgb);
  width_ = xrgb->w;
  height_ = xrgb->h;
  pixels_ = std::move(px);
  SDL_FreeSurface(xrgb);
  return true;
}

bool Surface::saveBmp(const std::filesystem::path& file) const {
  SDL_Surface* view = sdlView(*this);
  if (!view) return false;
  const bool ok = SDL_SaveBMP(view, file.c_str()) == 0;
  SDL_FreeSurface(view);
  return ok;
}

bool Surface::savePng(const std::filesystem::path& file) const {
  SDL_Surface* view = sdlView(*this);
  if (!view) return false;
  const bool ok = IMG_SavePNG(view, file.c_str()) == 0;
  SDL_FreeSurface(view);
  return ok;
}

}  // namespace fizz
