// Colours at every interface of the game are 24-bit numbers with red in the low byte
// (0x00BBGGRR), as level files and rules write them. Pixels inside a Surface are stored
// differently (see render/surface.h); conversion happens only at the surface's edge.
#pragma once

#include <cstdint>

namespace fizz {

using Rgb = uint32_t;  // 0x00BBGGRR

constexpr Rgb rgb(int r, int g, int b) {
  return static_cast<Rgb>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int redOf(Rgb c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(Rgb c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(Rgb c) { return static_cast<int>((c >> 16) & 0xFF); }

}  // namespace fizz
