// Text on the drawing surface, through SDL2_ttf (FreeType inside; no display needed).
//
// Fonts are opened at 96 dpi and kept in a small cache keyed by file and point size, since
// a frame writes many short strings in a handful of sizes. SDL2_ttf is started the first
// time a font is needed. Glyphs are rendered "blended" (8-bit coverage in the alpha
// channel) and mixed onto the pixels in the text colour, leaving the background as it was.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <string>

#include "render/surface.h"

namespace fizz {

namespace {

constexpr unsigned kDpi = 96;
constexpr size_t kCachedFonts = 8;

// Code points of the Windows-1252 bytes 0x80..0x9F; the five unassigned bytes keep their
// C1 value, as Windows itself maps them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return false;
    }
    i += n + 1;
  }
  return true;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The text as SDL2_ttf wants it: UTF-8, cut at the first NUL (C strings end there).
std::string toUtf8(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  if (validUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() * 2);
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    appendUtf8(out, b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char32_t{b});
  }
  return out;
}

class FontCache {
 public:
  ~FontCache() {
    for (auto& e : fonts_) TTF_CloseFont(e.font);
    if (started_) TTF_Quit();
  }

  std::mutex mutex;

  // The font for a file (empty: the default) at a size in points; null if none opens.
  // Call with the mutex held.
  TTF_Font* get(const std::filesystem::path& file, double points) {
    if (!started_) {
      if (TTF_Init() != 0) return nullptr;
      started_ = true;
    }
    const int size = std::clamp(static_cast<int>(std::lround(points)), 1, 1000);
    std::string name = file.empty() ? mainFont.string() : file.string();
    const std::string fallback = fallbackFont.string();
    if (name.empty()) name = fallback;
    if (name.empty()) return nullptr;
    if (TTF_Font* f = find(name, size)) return f;
    TTF_Font* f = TTF_OpenFontDPI(name.c_str(), size, kDpi, kDpi);
    if (!f && !fallback.empty() && name != fallback) {
      // A missing font file still gives readable text.
      if (TTF_Font* g = find(fallback, size)) return g;
      f = TTF_OpenFontDPI(fallback.c_str(), size, kDpi, kDpi);
      if (f) name = fallback;
    }
    if (!f) return nullptr;
    if (fonts_.size() >= kCachedFonts) {
      TTF_CloseFont(fonts_.back().font);
      fonts_.pop_back();
    }
    fonts_.push_front({std::move(name), size, f});
    return f;
  }

  std::filesystem::path mainFont, fallbackFont;

 private:
  struct Entry {
    std::string file;
    int size;
    TTF_Font* font;
  };

  // Most recently used first.
  TTF_Font* find(const std::string& name, int size) {
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
      if (it->size == size && it->file == name) {
        fonts_.splice(fonts_.begin(), fonts_, it);
        return it->font;
      }
    }
    return nullptr;
  }

  bool started_ = false;
  std::list<Entry> fonts_;
};

FontCache& fontCache() {
  static FontCache cache;
  return cache;
}

}  // namespace

void Surface::setFonts(const std::filesystem::path& main, const std::filesystem::path& fallback) {
  FontCache& cache = fontCache();
  std::lock_guard lock(cache.mutex);
  cache.mainFont = main;
  cache.fallbackFont = fallback;
}

void Surface::drawText(int x, int y, std::string_view text, Rgb color, double size) {
  const std::string utf8 = toUtf8(text);
  if (utf8.empty() || empty()) return;
  FontCache& cache = fontCache();
  SDL_Surface* glyphs;
  {
    std::lock_guard lock(cache.mutex);
    TTF_Font* font = cache.get(fontFile, size);
    if (!font) return;
    glyphs = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  }
  if (!glyphs) return;
  SDL_Surface* argb = glyphs;
  if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888)
    argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb) {
    const uint32_t ink = toPixel(color);
    const int ir = (ink >> 16) & 0xFF, ig = (ink >> 8) & 0xFF, ib = ink & 0xFF;
    // Only the part of the text image that lands on the surface.
    const long long X = x, Y = y;
    const int i0 = static_cast<int>(std::clamp(-X, 0LL, static_cast<long long>(argb->w)));
    const int i1 = static_cast<int>(std::clamp(width_ - X, 0LL, static_cast<long long>(argb->w)));
    const int j0 = static_cast<int>(std::clamp(-Y, 0LL, static_cast<long long>(argb->h)));
    const int j1 = static_cast<int>(std::clamp(height_ - Y, 0LL, static_cast<long long>(argb->h)));
    SDL_LockSurface(argb);
    TextRecord* record = nullptr;
    if (textLog) {
      textLog->push_back(TextRecord{std::string(text), color, size, x, y, {}});
      record = &textLog->back();
    }
    for (int j = j0; j < j1; ++j) {
      const auto* src =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + j * argb->pitch);
      uint32_t* dst = pixels_.data() + static_cast<size_t>(Y + j) * width_;
      for (int i = i0; i < i1; ++i) {
        const int a = static_cast<int>(src[i] >> 24);
        if (a == 0) continue;
        if (record) {
          if (a >= 128) record->ink.push_back(static_cast<int>((Y + j) * width_ + X + i));
          continue;
        }
        uint32_t& d = dst[X + i];
        if (a == 255) {
          d = ink;
          continue;
        }
        auto mix = [a](int under, int over) { return (under * (255 - a) + over * a + 127) / 255; };
        const int r = mix(static_cast<int>((d >> 16) & 0xFF), ir);
        const int g = mix(static_cast<int>((d >> 8) & 0xFF), ig);
        const int b = mix(static_cast<int>(d & 0xFF), ib);
        d = static_cast<uint32_t>((r << 16) | (g << 8) | b);
      }
    }
    SDL_UnlockSurface(argb);
    if (argb != glyphs) SDL_FreeSurface(argb);
  }
  SDL_FreeSurface(glyphs);
}

int Surface::textWidth(std::string_view text, double size) const {
  const std::string utf8 = toUtf8(text);
  if (utf8.empty()) return 0;
  FontCache& cache = fontCache();
  std::lock_guard lock(cache.mutex);
  TTF_Font* font = cache.get(fontFile, size);
  int w = 0, h = 0;
  if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

int Surface::textHeight(double size) const {
  FontCache& cache = fontCache();
  std::lock_guard lock(cache.mutex);
  TTF_Font* font = cache.get(fontFile, size);
  return font ? TTF_FontHeight(font) : 0;
}

}  // namespace fizz
