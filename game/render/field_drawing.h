// The animated displays of the force fields, drawn on the window on drawn frames: a fan's
// cross lines drifting along its vector (and its cone while hovered), a magnet's ripples
// (and its range circle while hovered or selected), and the spout's picture.
#pragma once

namespace fizz {
struct RenderContext;

// The spout picture's size in pixels, drawn centred on the spout's (x, y).
constexpr int kSpoutPictureSize = 30;

// The field display of object p, on the window in screen coordinates.
void drawFieldEffects(RenderContext& game, int p);

}  // namespace fizz
