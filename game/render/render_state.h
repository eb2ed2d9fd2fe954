// The renderer's game-wide state (held by the Game as `render`): the pictures, the static
// layer's bookkeeping, the draw order, and the few inputs the heads-up display reads that
// the editor and the settings write (rubber band, group box, volume dragging, news line).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "base/random.h"
#include "render/sprites.h"
#include "render/surface.h"

namespace fizz {

// A rectangle in level coordinates, drawn shifted by the view.
struct LevelBox {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct RenderState {
  int drawwidth = 1024;          // the drawing area of the window, in pixels
  int drawheight = 768;
  int screenheight = 768;        // the screen's height in pixels (floor line)
  Sprites sprites;               // every picture, by slot and by name
  Surface window;                // what the player sees
  Surface background;            // the mode's backdrop tiles
  Surface staticlayer;           // background plus every unchanging object
  Flag staticOn = kFalse;        // the static layer is the window's backdrop
  Flag staticFresh = kFalse;     // just rebuilt: becomes the backdrop at the next drawn frame
  int16_t staticCountdown = 0;   // frames until a scheduled rebuild
  int16_t movingCountdown = 0;   // frames carried objects keep being redrawn
  float lastviewx = 0, lastviewy = 0;  // view position last drawn
  Flag backdropIsStatic = kFalse;      // the window clears to the static layer (else the background)
  std::vector<int16_t> draworder;      // in-use rows, largest first, ended by -1
  std::vector<int16_t> drawpos;        // row -> position in draworder, -1 = not listed
  int16_t drawcount = 0;
  Rng looks{20240613};           // pure looks (block textures): never the simulation's generator

  // Read by the HUD, written by their owners.
  LevelBox band;                 // the rubber band's corners while editor.bandMode is not 0
  LevelBox groupbox;             // the group's box while editor.multiselect is on
  int16_t selend = -1;           // the selected wire's selected end (0, 1), -1 = none
  int16_t volumeDrag = 0;        // 0 none, 1 the sound volume, 2 the music volume is dragged
  std::string tickerText;        // the news line of the main menu ("" = none)
  int16_t tickerPos = 0;         // 0..20000, one step per drawn menu frame
};

}  // namespace fizz
