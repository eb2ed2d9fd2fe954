// The renderer's game-wide state (held by the Game as `render`).
#pragma once

#include <cstdint>
#include <vector>

#include "base/numeric.h"
#include "render/surface.h"

namespace fizz {

struct RenderState {
  int drawwidth = 1024;          // the drawing area of the window, in pixels
  int drawheight = 768;
  int screenheight = 768;        // the screen's height in pixels (floor line)
  Surface window;                // what the player sees
  Surface background;            // the mode's backdrop tiles
  Surface staticlayer;           // background plus every unchanging object
  Flag staticOn = kFalse;        // the static layer is the window's backdrop
  Flag staticFresh = kFalse;     // just rebuilt: becomes the backdrop at the next drawn frame
  int16_t staticCountdown = 0;   // frames until a scheduled rebuild
  int16_t movingCountdown = 0;   // frames carried objects keep being redrawn
  float lastviewx = 0, lastviewy = 0;  // view position last drawn
  Flag backdropIsStatic = kFalse;      // the window clears to the static layer (else the background)
  std::vector<int16_t> draworder;      // in-use rows, largest area first, ended by -1
  std::vector<int16_t> drawpos;        // row -> position in draworder, -1 = not listed
  int16_t drawcount = 0;
};

}  // namespace fizz
