// The game as the level layer sees it: the tables, the loop's state and the few things of
// the window that every rule reads. The whole game (game.h) extends this context layer by
// layer, so a function of any layer takes the context of its own layer and can reach only
// what lies at or below it:
//
//   LevelContext    folders, the level tables, the loop's state, the window's size, the
//                   selection, the redraw marks and the world's random generator (here)
//   AudioContext    + the sound bank and the music (audio/audio_state.h)
//   SimContext      + the dots' floor line and the collision grid (sim/sim_state.h)
//   MachineContext  + the machines' state between frames (machines/machine_state.h)
//   RenderContext   + the pictures and the static layer (render/render_state.h)
//   EditorContext, CampaignContext, OnlineContext
//                   + each application subsystem's own state, side by side over the
//                   renderer (editor/, campaign/, online/)
//   Game            + the settings and the screens (game.h, the shell's)
//
// The selection belongs to the editor, but the collision pass, the machines and the
// drawing all ask what is selected, so it is kept here.
#pragma once

#include <filesystem>

#include "base/numeric.h"
#include "base/random.h"
#include "level/level.h"
#include "level/loop_state.h"
#include "level/redraw.h"

namespace fizz {

struct Folders {
  std::filesystem::path app;       // assets beside the program, read-only
  std::filesystem::path user;      // everything the game writes
};

// The window as the rules see it.
struct ViewState {
  int drawwidth = 1024;            // the drawing area of the window, in pixels
  int drawheight = 768;
  int screenheight = 768;          // the screen's height in pixels (the dots' floor line)
};

// A rectangle in level coordinates, drawn shifted by the view.
struct LevelBox {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// What the editor has selected and which of its pick tools is on.
struct SelectionState {
  int16_t selplatform = -1;        // the selected object, -1 = none
  int16_t selwire = -1;            // the selected wire, -1 = none
  int16_t selend = -1;             // the selected wire's selected end (0, 1), -1 = none
  int16_t hoverplatform = -1;      // the object under the pointer, -1 = none
  Flag multiselect = kFalse;       // a rubber-band selection exists (rows with `selected`)
  Flag wireMode = kFalse;          // the wire tool
  Flag attachMode = kFalse;        // pick modes of the settings panels
  Flag syncMode = kFalse;
  int16_t attachSub = 0;           // attachMode's command: 0 attach to a piston or arm, 1 add to a nail, 2 remove from one
  int16_t bandMode = 0;            // 0 none, 1 selecting, 2 deselecting
  LevelBox band;                   // the rubber band's corners while bandMode is not 0
  LevelBox groupbox;               // the group's box while multiselect is on
};

struct LevelContext {
  Folders folders;
  Level level;
  LoopState loop;
  ViewState view;
  SelectionState selection;
  RedrawState redraw;
  Rng rng;                         // the world's generator: only what changes the tables draws on it
};

}  // namespace fizz
