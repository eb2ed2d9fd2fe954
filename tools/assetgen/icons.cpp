// The application icon: a stream of coloured dots poured from a spout into a gold goal box,
// on a rounded tile of marsh water. One list of shapes on a unit square is painted at
// every hicolor size (4 x 4 supersampled, clipped to the tile, transparent outside it) and
// written as the scalable SVG, so the sizes and the vector picture always agree.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "assetgen.h"
#include "paint.h"
#include "pictures.h"

namespace fizz::gen {

namespace {

namespace fs = std::filesystem;

constexpr const char* kIconName = "net.fizzmarsh.Fizzmarsh";
constexpr int kIconSizes[] = {32, 48, 64, 128, 256, 512};
constexpr int kSvgSize = 512;  // the SVG's view box, in the units of the largest picture

struct Shape {
  enum class Kind { RoundRect, Disc, Polygon } kind;
  std::vector<double> v;  // RoundRect: x0 y0 x1 y1 r; Disc: cx cy r; Polygon: x y pairs
  Col c;
};

std::vector<Shape> iconShapes() {
  using K = Shape::Kind;
  std::vector<Shape> s;
  // The tile: deep water, a marsh bank below. The first shape is the tile, and every shape
  // is clipped to it.
  s.push_back({K::RoundRect, {0.04, 0.04, 0.96, 0.96, 0.18}, col(32, 70, 96)});
  s.push_back({K::Polygon, {0.0, 0.78, 0.30, 0.74, 0.62, 0.80, 1.0, 0.75, 1.0, 1.0, 0.0, 1.0}, col(58, 128, 104)});
  // The spout, top left, pouring to the right.
  s.push_back({K::Polygon, {0.12, 0.16, 0.34, 0.16, 0.30, 0.26, 0.24, 0.30, 0.16, 0.26}, palette::kSteel});
  s.push_back({K::Polygon, {0.12, 0.16, 0.34, 0.16, 0.33, 0.19, 0.13, 0.19}, palette::kSteelLight});
  // The goal box, bottom right: a gold cup open at the top.
  s.push_back({K::RoundRect, {0.60, 0.52, 0.66, 0.84, 0.02}, palette::kGold});
  s.push_back({K::RoundRect, {0.84, 0.52, 0.90, 0.84, 0.02}, palette::kGold});
  s.push_back({K::RoundRect, {0.60, 0.78, 0.90, 0.84, 0.02}, palette::kGold});
  // Dots in the cup, then the stream: a thrown arc from the spout's mouth into the cup.
  const Col dots[] = {palette::kRed, palette::kAmber, palette::kGreen, col(86, 160, 240), palette::kPlayer};
  s.push_back({K::Disc, {0.71, 0.72, 0.05}, dots[3]});
  s.push_back({K::Disc, {0.80, 0.72, 0.05}, dots[0]});
  constexpr int kStream = 6;
  for (int i = 0; i < kStream; ++i) {
    const double t = (i + 0.5) / kStream;
    const double x = 0.26 + 0.50 * t, y = 0.30 - 0.08 * t + 0.36 * t * t;
    s.push_back({K::Disc, {x, y, 0.048}, dots[i % 5]});
  }
  return s;
}

void paintShape(Layer& l, const Shape& s, int size) {
  std::vector<double> v = s.v;
  for (double& x : v) x *= size;
  switch (s.kind) {
    case Shape::Kind::RoundRect: l.roundRect(v[0], v[1], v[2], v[3], v[4], s.c); break;
    case Shape::Kind::Disc: l.disc(v[0], v[1], v[2], s.c); break;
    case Shape::Kind::Polygon: {
      Points pts;
      for (size_t i = 0; i + 1 < v.size(); i += 2) pts.emplace_back(v[i], v[i + 1]);
      l.polygon(pts, s.c);
      break;
    }
  }
}

Layer paintIcon(const std::vector<Shape>& shapes, int size) {
  Layer l(size, size);
  for (const Shape& s : shapes) paintShape(l, s, size);
  // Clipped to the tile: each pixel keeps the part of it the tile covers.
  Layer tile(size, size);
  paintShape(tile, shapes.front(), size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) l.set(x, y, l.colour(x, y), l.alpha(x, y) * tile.alpha(x, y));
  return l;
}

// RGBA, transparent where the tile is not.
bool savePngWithAlpha(const Layer& l, const fs::path& file) {
  std::vector<uint8_t> bytes(static_cast<size_t>(l.width()) * l.height() * 4);
  const auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f))); };
  for (int y = 0; y < l.height(); ++y)
    for (int x = 0; x < l.width(); ++x) {
      uint8_t* p = &bytes[(static_cast<size_t>(y) * l.width() + x) * 4];
      const Col c = l.colour(x, y);
      p[0] = channel(c.r), p[1] = channel(c.g), p[2] = channel(c.b), p[3] = channel(l.alpha(x, y) * 255.f);
    }
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), l.width(), l.height(), 32, l.width() * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  const bool ok = view && IMG_SavePNG(view, file.c_str()) == 0;
  if (view) SDL_FreeSurface(view);
  return ok;
}

std::string svgColour(Col c) {
  char buf[8];
  const auto v = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.f, 255.f))); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", v(c.r), v(c.g), v(c.b));
  return buf;
}

std::string svgNumber(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", x * kSvgSize);
  return buf;
}

std::string iconSvg(const std::vector<Shape>& shapes) {
  // Built by appending: the SVG is plain text, a few dozen elements.
  const std::string n = std::to_string(kSvgSize);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  out += n;
  out += "\" height=\"";
  out += n;
  out += "\" viewBox=\"0 0 ";
  out += n;
  out += ' ';
  out += n;
  out += "\">\n";
  const auto attr = [&out](const char* name, double value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += svgNumber(value);
    out += '"';
  };
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Shape& s = shapes[i];
    const auto& v = s.v;
    if (i == 1) out += "  <g clip-path=\"url(#tile)\">\n";
    switch (s.kind) {
      case Shape::Kind::RoundRect:
        out += i == 0 ? "  <clipPath id=\"tile\"><rect" : "  <rect";
        attr("x", v[0]);
        attr("y", v[1]);
        attr("width", v[2] - v[0]);
        attr("height", v[3] - v[1]);
        attr("rx", v[4]);
        break;
      case Shape::Kind::Disc:
        out += "  <circle";
        attr("cx", v[0]);
        attr("cy", v[1]);
        attr("r", v[2]);
        break;
      case Shape::Kind::Polygon:
        out += "  <polygon points=\"";
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
          if (i > 0) out += ' ';
          out += svgNumber(v[i]);
          out += ',';
          out += svgNumber(v[i + 1]);
        }
        out += '"';
        break;
    }
    if (i == 0) {
      // The tile is drawn and is the clip of everything after it.
      out += "/></clipPath>\n  <rect x=\"0\" y=\"0\" width=\"";
      out += n;
      out += "\" height=\"";
      out += n;
      out += "\" clip-path=\"url(#tile)\"";
    }
    out += " fill=\"";
    out += svgColour(s.c);
    out += "\"/>\n";
  }
  out += "  </g>\n</svg>\n";
  return out;
}

}  // namespace

bool generateIcons(const fs::path& folder) {
  const std::vector<Shape> shapes = iconShapes();
  bool ok = true;
  std::error_code ec;
  for (const int size : kIconSizes) {
    std::string box = std::to_string(size);
    box += 'x';
    box += std::to_string(size);
    const fs::path dir = folder / "hicolor" / box / "apps";
    fs::create_directories(dir, ec);
    const fs::path file = dir / (std::string(kIconName) += ".png");
    if (!savePngWithAlpha(paintIcon(shapes, size), file)) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
      ok = false;
    }
  }
  const fs::path dir = folder / "hicolor" / "scalable" / "apps";
  fs::create_directories(dir, ec);
  const fs::path file = dir / (std::string(kIconName) += ".svg");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << iconSvg(shapes);
  if (!out.flush()) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
    ok = false;
  }
  return ok;
}

}  // namespace fizz::gen
