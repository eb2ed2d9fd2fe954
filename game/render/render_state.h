// The renderer's game-wide state (`render`): the pictures, the static layer, the drawing
// options of the settings, and the few inputs the heads-up display reads that the settings
// and the news write (volume dragging, news line); and RenderContext, the game as the
// renderer sees it. What must be redrawn is marked below the renderer (level/redraw.h).
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

#include "base/config.h"
#include "base/numeric.h"
#include "base/random.h"
#include "machines/machine_state.h"
#include "render/sprites.h"
#include "render/surface.h"

namespace fizz {

struct DotDrawingCache;  // render/dot_drawing.cpp

struct RenderState {
  Sprites sprites;               // every picture, by slot and by name
  Surface window;                // what the player sees
  Surface background;            // the mode's backdrop tiles
  Surface staticlayer;           // background plus every unchanging object
  std::bitset<kPlatformRows> staticRows;  // the objects the static layer's picture holds
  std::bitset<kWireRows> staticWires;     // the wires it holds
  int16_t staticRowsLast = -1, staticWiresLast = -1;  // the high-water marks it was built with
  float lastviewx = 0, lastviewy = 0;  // view position last drawn
  Flag backdropIsStatic = kFalse;      // the window clears to the static layer (else the background)
  Flag menuBarShown = kFalse;    // the map editor's menu bar is up (set by the shell's layout):
                                 // the HUD's small buttons stand at the left edge, clear of it
  Rng looks{20240613};           // pure looks (block textures): never the world's generator
  std::shared_ptr<DotDrawingCache> dotcache;  // the dots' looks and stamps, made on first use

  // Drawing options, set from the settings.
  int16_t dropshadow = 1;        // 0 or 1: solid blocks cast a shadow
  int16_t blockdetail = 0;       // 0 "Detailed", 1 "Simple"

  // Read by the HUD, written by their owners.
  int16_t volumeDrag = 0;        // 0 none, 1 the sound volume, 2 the music volume is dragged
  std::string tickerText;        // the news line of the main menu ("" = none)
  int16_t tickerPos = 0;         // 0..20000, one step per drawn menu frame
};

// The game as the renderer sees it (see level/level_context.h).
struct RenderContext : MachineContext {
  RenderState render;
};

}  // namespace fizz
