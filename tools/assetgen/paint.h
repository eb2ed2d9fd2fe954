// Painting helpers for the generated pictures: a float colour layer with coverage, shapes
// drawn with 4 x 4 supersampling, a small pixel font for labels a few pixels high, text
// from a font file, and the two ways a layer becomes game pictures: an opaque picture, or
// a sprite with its mask (the sprite white where transparent, the mask white where the
// sprite is opaque, as the masked copy wants them).
//
// Pixel (i, j) is the unit square [i, i + 1) x [j, j + 1); shapes take real coordinates,
// so a disc centred on (5, 5) with radius 5 fills a 10 x 10 sprite exactly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "render/surface.h"

namespace fizz::gen {

struct Col {
  float r = 0, g = 0, b = 0;
};
constexpr Col col(int r, int g, int b) { return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)}; }
Col mix(Col a, Col b, double t);        // t = 0: a, t = 1: b
Col lighter(Col c, double t);           // toward white
Col darker(Col c, double t);            // toward black
Col grey(Col c, double t);              // toward its own grey (t = 1: no colour left)

// A deterministic hash in [0, 1) of integer coordinates and a seed.
double hash01(int x, int y, int seed);
// Value noise in [0, 1) that repeats every period pixels in x and y; cell is the lattice step
// and must divide period.
double tiledNoise(double x, double y, int cell, int period, int seed);

using Points = std::vector<std::pair<double, double>>;

class Layer {
 public:
  Layer(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }

  Col colour(int x, int y) const { return c_[index(x, y)]; }
  float alpha(int x, int y) const { return a_[index(x, y)]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  // Paints c with opacity a over the pixel (nothing outside).
  void put(int x, int y, Col c, double a = 1);
  void set(int x, int y, Col c, double a = 1);  // replaces the pixel
  void erase(int x, int y) { set(x, y, {}, 0); }
  void fill(Col c);
  // Every pixel gets colourAt(x, y) at full opacity.
  template <typename F>
  void paint(F colourAt) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) set(x, y, colourAt(x, y), 1);
  }
  // Covers the pixels whose area lies (partly) in the shape, weighting by 4 x 4 samples.
  template <typename F>
  void cover(F in, Col c, double a = 1) {
    coverWithin(0, 0, w_, h_, in, c, a);
  }
  // Like cover, looking only at the pixels x0..x1-1, y0..y1-1 (the shape's bounds).
  template <typename F>
  void coverWithin(double x0, double y0, double x1, double y1, F in, Col c, double a = 1) {
    const int ix0 = std::max(0, static_cast<int>(x0) - 1), iy0 = std::max(0, static_cast<int>(y0) - 1);
    const int ix1 = std::min(w_, static_cast<int>(x1) + 2), iy1 = std::min(h_, static_cast<int>(y1) + 2);
    for (int y = iy0; y < iy1; ++y)
      for (int x = ix0; x < ix1; ++x) {
        int n = 0;
        for (int j = 0; j < 4; ++j)
          for (int i = 0; i < 4; ++i) n += in(x + (i + 0.5) / 4, y + (j + 0.5) / 4) ? 1 : 0;
        if (n) put(x, y, c, a * n / 16.0);
      }
  }
  // Like cover, with the colour chosen per pixel (for shading inside a shape).
  template <typename F, typename G>
  void coverShaded(F in, G colourAt, double a = 1) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        int n = 0;
        for (int j = 0; j < 4; ++j)
          for (int i = 0; i < 4; ++i) n += in(x + (i + 0.5) / 4, y + (j + 0.5) / 4) ? 1 : 0;
        if (n) put(x, y, colourAt(x + 0.5, y + 0.5), a * n / 16.0);
      }
  }
  void rect(int x0, int y0, int x1, int y1, Col c, double a = 1);  // x0..x1-1, y0..y1-1
  void disc(double cx, double cy, double r, Col c, double a = 1);
  void ring(double cx, double cy, double r0, double r1, Col c, double a = 1);
  void capsule(double x0, double y0, double x1, double y1, double r, Col c, double a = 1);
  void polygon(const Points& pts, Col c, double a = 1);
  void roundRect(double x0, double y0, double x1, double y1, double r, Col c, double a = 1);
  // src painted over this layer with its top-left at (dx, dy).
  void blit(const Layer& src, int dx, int dy);
  // c painted through a coverage layer (its alpha only) with its top-left at (dx, dy).
  void paintCoverage(const Layer& coverage, int dx, int dy, Col c, double a = 1);

  // The layer over a backdrop colour, as an opaque picture.
  Surface opaque(Col backdrop = {}) const;
  // Sprite and mask: pixels at least threshold opaque become the sprite's colour (the
  // layer's colour at full strength) and white in the mask; the rest white in the sprite
  // and black in the mask.
  void sprite(Surface& spr, Surface& mask, double threshold = 0.5) const;

 private:
  size_t index(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
  int w_, h_;
  std::vector<Col> c_;
  std::vector<float> a_;
};

bool insidePolygon(const Points& pts, double x, double y);

// ---- the pixel font: capitals and digits five pixels high ----
int pixelTextWidth(std::string_view text);
void pixelText(Layer& l, int x, int y, std::string_view text, Col c, double a = 1);

// ---- text from a font file, as a coverage layer (white text, alpha = coverage) ----
Layer textLayer(std::string_view text, const std::filesystem::path& font, double size);
// The text at size points, shrunk half a point at a time until it is at most maxWidth
// pixels wide; with no font, the pixel font's capitals.
Layer fittedText(std::string_view text, const std::filesystem::path& font, double size, int maxWidth);
// Widens a coverage layer by radius pixels (the result keeps the larger coverage).
Layer dilate(const Layer& l, double radius);

Rgb toRgb(Col c);

}  // namespace fizz::gen
