#include "shell/frame_loop.h"

#include <algorithm>
#include <cstdlib>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "base/host.h"
#include "campaign/completion.h"
#include "campaign/tasks.h"
#include "editor/group.h"
#include "editor/history.h"
#include "editor/palette.h"
#include "editor/panel.h"
#include "editor/properties.h"
#include "editor/selection.h"
#include "editor/wiring_guide.h"
#include "game.h"
#include "machines/behaviour.h"
#include "machines/wire_logic.h"
#include "online/browser.h"
#include "online/news.h"
#include "render/dot_drawing.h"
#include "render/field_drawing.h"
#include "render/hud.h"
#include "render/intro.h"
#include "render/platform_drawing.h"
#include "render/static_layer.h"
#include "render/wire_drawing.h"
#include "shell/hints.h"
#include "shell/level_check.h"
#include "shell/level_notes.h"
#include "shell/modes.h"
#include "shell/screens.h"
#include "ui/ui.h"
#include "shell/startup.h"
#include "sim/collision_grid.h"
#include "sim/dots.h"

namespace fizz {

namespace {

int intervalFor(int speed) {
  switch (speed) {
    case -1: return kFrameIntervalPaused;
    case 0: return kFrameIntervalSlow;
    case 1: return kFrameIntervalNormal;
    default: return kFrameIntervalFast;
  }
}

// The two conveyor sounds (start-up and running) that machinesoundhold watches.
constexpr int kConveyorStartSlot = 16;
constexpr int kConveyorRunSlot = 17;

uint32_t tickDistance(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

// The per-frame context: the three conditions every stage consults.
struct Frame {
  Game& game;
  Host& host;
  bool draw;     // not one of fast speed's undrawn frames, and the level not complete
  bool hold;     // the right button is down: the world is frozen
  bool running;  // not paused
};

// Walks the draw order list's in-use rows.
template <typename F>
void forEachDrawn(Game& game, F f) {
  const Level& level = game.level;
  for (int k = 0; k < level.drawcount; ++k) {
    const int i = level.draworder[k];
    if (i < 0) break;
    if (game.level.platforms[i].inuse) f(i);
  }
}

// ---- the stages, in pipeline order ----

void countPlayHundreds(Frame& f) {
  LoopState& loop = f.game.loop;
  if (loop.framecount % 100 == 0 && loop.playhundreds < 10) loop.playhundreds += 1;
}

void holdMachineSounds(Frame& f) {
  LoopState& loop = f.game.loop;
  if (slotPlaying(f.game, kConveyorStartSlot) || slotPlaying(f.game, kConveyorRunSlot))
    loop.machinesoundhold = 2;
  else
    loop.machinesoundhold = static_cast<int16_t>(std::max(loop.machinesoundhold - 1, -30000));
}

void watchDropShadows(Frame& f) {
  Game& game = f.game;
  if (game.render.dropshadow != game.loop.dropshadowSeen) {
    game.loop.dropshadowSeen = game.render.dropshadow;
    invalidateStaticLayer(game, 2);
  }
}

void holdPushButton(Frame& f) {
  LoopState& loop = f.game.loop;
  if (loop.pushbuttonhold > 0) {
    loop.pushbuttonhold -= 1;
    if (loop.pushbuttonhold == 0) releasePushButton(f.game);
  }
}

void countScores(Frame& f) {
  if (!f.running || f.hold) return;
  Game& game = f.game;
  LoopState& loop = game.loop;
  if (loop.mode != Mode::Game) {
    loop.playtime = 0;
    loop.playtimeMarked = kFalse;
    return;
  }
  if (!loop.playtimeMarked) {
    loop.playtimeMarked = kTrue;
    loop.lostdots = 0;
    int placed = 0;
    for (int i = 0; i <= kPlatformScanLast; ++i) {
      const Platform& p = game.level.platforms[i];
      placed += p.inuse && p.playerplaced;
    }
    for (int w = 0; w <= kWireScanLast; ++w) {
      const Wire& wire = game.level.wires[w];
      placed += wire.inuse && wire.playerplaced;
    }
    loop.placedcount = static_cast<int16_t>(std::min(placed, 32767));
    loop.playtime = 0;
  }
  if (!loop.levelcomplete) loop.playtime = static_cast<int16_t>(std::min(loop.playtime + 1, 30000));
}

void beginDrawing(Frame& f) {
  if (f.draw) beginFrame(f.game);
}

void countFramesPerSecond(Frame& f) {
  LoopState& loop = f.game.loop;
  const int second = f.host.secondOfMinute();
  if (second != loop.lastsecond) {
    loop.fps = loop.framesthissecond;
    loop.framesthissecond = 0;
    loop.lastsecond = static_cast<int16_t>(second);
  }
  if (f.draw) loop.framesthissecond += 1;
}

void advanceCounters(Frame& f) {
  if (!f.running) return;
  LoopState& loop = f.game.loop;
  if (!f.hold) {
    loop.framecount += 1;
    if (loop.framecount > 1000) loop.framecount = 0;
    loop.longframecount += 1;
    if (loop.longframecount > 10000) loop.longframecount = 0;
  }
  if (loop.settlecount > 0) loop.settlecount -= 1;
}

void applySelectionRules(Frame& f) {
  Game& game = f.game;
  const Mode mode = game.loop.mode;
  const int16_t before = game.selection.selplatform;
  if (mode == Mode::Game) {
    game.selection.selplatform = -1;
    game.selection.selwire = -1;
  } else if (mode == Mode::GameEdit) {
    const int sel = game.selection.selplatform;
    if (sel >= 0 && !game.level.platforms[sel].playerplaced) game.selection.selplatform = -1;
  }
  // A deselected object no longer moves with the mouse: it goes back into its grid cells.
  if (game.selection.selplatform != before) rebuildCollisionGrid(game);
}

void countNewTask(Frame& f) {
  LoopState& loop = f.game.loop;
  if (loop.mode != Mode::NewTask) return;
  const bool due = loop.newtaskcountdown < 2;
  loop.newtaskcountdown -= 1;
  if (due) showTaskMenu(f.game);
}

void drawFields(Frame& f) {
  if (f.draw) forEachDrawn(f.game, [&](int i) { drawFieldEffects(f.game, i); });
}

void countDownReset(Frame& f) {
  LoopState& loop = f.game.loop;
  if (loop.resetcountdown > 0) {
    loop.resetcountdown -= 1;
    if (loop.resetcountdown == 0) resetLevel(f.game);
  }
}

void countDownMoving(Frame& f) {
  RedrawState& r = f.game.redraw;
  if (!f.hold && f.draw && r.staticOn && f.running && r.movingCountdown > 0) r.movingCountdown -= 1;
}

void runObjects(Frame& f) {
  Game& game = f.game;
  forEachDrawn(game, [&](int i) {
    if (!f.hold) updateBehaviour(game, i);
    const Platform& p = game.level.platforms[i];
    if (p.inuse && !p.hasattached && f.draw) {
      if (!(game.redraw.staticOn && isStaticLayerKind(p, false))) drawPlatform(game, i, false);
      if (p.kind == Kind::Conveyor) drawConveyorBelt(game, i);
    }
    // Where an end may go, while the author wires (wiring_guide.h).
    if (wiringShown(game)) drawPortMarkers(game, i);
  });
}

// A goal box completed the level during the behaviour pass: the campaign's completion.
void runCompletion(Frame& f) {
  LoopState& loop = f.game.loop;
  if (!loop.completionPending) return;
  loop.completionPending = kFalse;
  completeLevel(f.game);
  renderBackground(f.game);
  layoutWindow(f.game);
}

void drawCarried(Frame& f) {
  Game& game = f.game;
  if (!f.draw || !(game.redraw.movingCountdown > 0 || !game.redraw.staticOn)) return;
  forEachDrawn(game, [&](int i) {
    if (game.level.platforms[i].hasattached) drawPlatform(game, i, false);
  });
}

void drawMultiSelection(Frame& f) {
  Game& game = f.game;
  if (!f.draw || !game.selection.multiselect) return;
  for (int i = 0; i <= game.level.highestplatform && i <= kPlatformScanLast; ++i) {
    const Platform& p = game.level.platforms[i];
    if (p.inuse && p.selected) drawPlatform(game, i, false);
  }
}

void runIntro(Frame& f) {
  LoopState& loop = f.game.loop;
  if (loop.introcountdown > 0) {
    loop.introcountdown -= 1;
    if (loop.introcountdown == 0) showMainMenu(f.game);
  }
  if (f.draw) drawIntroLogo(f.game);
}

// Stepping a dot neither reads the picture nor moves another dot, so every dot is stepped
// before any is drawn.
void runDots(Frame& f) {
  Game& game = f.game;
  const int n = game.level.info.maxdots;
  if (!f.hold) {
    beginDotStage(game);
    for (int i = 0; i < n; ++i)
      if (game.level.dots[i].alive) stepDot(game, i);
    endDotStage(game);
  }
  if (f.draw) drawDots(game, game.render.window);
}

void watchPickModes(Frame& f) {
  Game& game = f.game;
  const SelectionState& s = game.selection;
  const int16_t now = static_cast<int16_t>((s.wireMode ? 1 : 0) | (s.attachMode ? 2 : 0) | (s.syncMode ? 4 : 0));
  if (now == game.editor.lastPickModes) return;
  game.editor.lastPickModes = now;
  if (now != 0) playSound(game, "wireattach", 100, false, -1);
  invalidateStaticLayer(game, 2);
  layoutWindow(game);
}

void runWires(Frame& f) {
  Game& game = f.game;
  for (int w = 0; w <= game.level.highestwire && w <= kWireScanLast; ++w) {
    if (!game.level.wires[w].inuse) continue;
    if (!f.hold) updateWire(game, w);
    if (f.draw) drawWire(game, game.render.window, w);
  }
}

void readKeys(Frame& f) {
  Game& game = f.game;
  Host& host = f.host;
  LoopState& loop = game.loop;
  bool modifier = false;
  const auto hold = [&](Key key, int16_t& counter) {
    if (host.keyDown(key)) {
      counter = 5;
      modifier = true;
    } else if (counter > 0) {
      counter -= 1;
    }
  };
  hold(Key::Shift, loop.shifthold);
  hold(Key::Alt, loop.althold);
  hold(Key::Ctrl, loop.ctrlhold);
  if (modifier) loop.speedkeyheld = kTrue;
  // The digits just typed into the numeric entry are not speed keys.
  int16_t& entryRest = game.editor.entry.speedKeyRest;
  const bool speedKeysRest = entryRest > 0;
  if (entryRest > 0) entryRest -= 1;

  loop.escapePressed = kFalse;
  // The Escape that closed a menu, dialog or panel is the game's again once a frame sees it
  // up: a quick tap is closed and let go before the frame that still sees it pressed.
  if (!host.keyDown(Key::Escape)) loop.escapeSwallowed = kFalse;
  // While a text box, an open menu or a dialog has the keyboard, the game's keys rest.
  if (gameKeysBlocked(game)) return;
  if (!levelPropertiesOpen(game) && !numericEntryOpen(game) && !host.minimised()) {
    if (host.keyDown(Key::Escape) && !loop.escapeSwallowed) {
      // In the play modes leaving takes 30 frames of holding Escape.
      if (isPlayMode(loop.mode)) loop.escapeheld += 1;
      if (!isPlayMode(loop.mode) || loop.escapeheld > 29) {
        loop.escapePressed = kTrue;
        const ControlId menuButton = game.screens.c.menuButton;
        if (menuButton == kNoControl || isShown(game.ui, menuButton)) pressMenuButton(game);
      }
    } else {
      loop.escapeheld = 0;
    }

    if (!speedKeysRest && loop.shifthold == 0 && loop.althold == 0 && loop.ctrlhold == 0) {
      int asked = -2;
      if (host.keyDown(Key::D1) || host.keyDown(Key::P)) asked = -1;
      if (host.keyDown(Key::D2)) asked = 0;
      if (host.keyDown(Key::D3)) asked = 1;
      if (host.keyDown(Key::D4)) asked = 2;
      if (asked != -2) {
        if (!loop.speedkeyheld) {
          loop.speedkeyheld = kTrue;
          setSpeed(game, asked);
        }
      } else {
        loop.speedkeyheld = kFalse;
      }
    }
  }

  if (loop.mode != Mode::Game) {
    const bool down = host.keyDown(Key::Space) || host.keyDown(Key::R);
    if (down && !loop.resetkeyheld && loop.resetcountdown == 0) loop.resetcountdown = 2;
    loop.resetkeyheld = toFlag(down);
  }
}

void readEditorKeys(Frame& f) {
  if (gameKeysBlocked(f.game)) return;
  Game& game = f.game;
  handleDuplicateKey(game, f.host);
  handlePanelKeys(game, f.host);
  // Ctrl with a digit retypes the selected logic box: one step of the history.
  const bool retype = game.loop.mode == Mode::MapEdit && game.selection.selplatform >= 0 && f.host.keyDown(Key::Ctrl);
  if (retype) beginGesture(game);
  handleLogicBoxKeys(game, f.host);
  if (retype) endGesture(game);
}

void runSelection(Frame& f) { selectionStage(f.game, f.host, f.draw); }

void runAutosave(Frame& f) { autosaveTick(f.game, f.host); }

void countDownStatic(Frame& f) {
  RedrawState& r = f.game.redraw;
  if (r.staticCountdown > 0) {
    r.staticCountdown -= 1;
    if (r.staticCountdown == 0) renderStaticLayer(f.game);
  }
}

void runRecorder(Frame& f) { recordFrame(f.game); }

// The first frame the finalize message is due (the goal fired in play-edit and the Escape
// bar is not in its place), it chimes, on drawn frames and undrawn ones alike.
void chimeGoalReached(Frame& f) {
  LoopState& loop = f.game.loop;
  if (!loop.goalreachededit || loop.goalchimed || escapeMessageShown(loop)) return;
  playSound(f.game, "chaching", 100, false, -1);
  loop.goalchimed = kTrue;
}

// The frames-per-second label, bottom left while "show FPS" is on.
void showFramesPerSecond(Game& game) {
  const ControlId id = game.screens.c.lblFps;
  if (id == kNoControl) return;
  Control& label = control(game.ui, id);
  label.visible = game.settings.showfps != 0;
  if (label.visible) label.caption = "FPS " + std::to_string(game.loop.fps);
}

void drawOverlays(Frame& f) {
  if (!f.draw) return;
  Game& game = f.game;
  drawWireEnds(game);
  drawHud(game);
  drawEditorOverlay(game);
  drawPanel(game);
  drawMessages(game);
  if (game.loop.mode == Mode::Menu) drawNewsTicker(game);
  showFramesPerSecond(game);
}

// The hint under a resting pointer, on every frame (the palette and the settings rows have
// just been placed by their drawing), so a run's hints follow its ticks, drawn or not.
void settleHint(Frame& f) { updateHint(f.game.ui, f.host.ticks()); }

// The level's card, the no-medal banner and the first-meeting hints, on every frame.
void noteLevel(Frame& f) {
  updateLevelNotes(f.game, f.host.ticks());
  updateFirstHints(f.game, f.host.ticks());
}

void drawControls(Frame& f) {
  if (f.draw) drawUi(f.game);
}

}  // namespace

void setSpeed(Game& game, int n) {
  if (n < -1 || n > 2) return;
  LoopState& loop = game.loop;
  if (loop.speedkeyheld) {
    if (n == -1 && loop.speed == -1) n = loop.savedspeed;
    if (loop.speed != -1) loop.savedspeed = loop.speed;
  }
  loop.speed = static_cast<int16_t>(n);
  loop.frameinterval = intervalFor(n);
}

void runFrame(Game& game, Host& host, bool mayDraw) {
  // The right button and an open dialog freeze the world; it is still drawn.
  const bool hold = game.loop.mousebutton == 2 || modalOpen(game.ui);
  Frame f{game, host, mayDraw && !game.loop.levelcomplete, hold, game.loop.speed >= 0};
  game.loop.frameserial += 1;
  countPlayHundreds(f);
  holdMachineSounds(f);
  watchDropShadows(f);
  holdPushButton(f);
  countScores(f);
  beginDrawing(f);
  countFramesPerSecond(f);
  advanceCounters(f);
  applySelectionRules(f);
  countNewTask(f);
  drawFields(f);
  countDownReset(f);
  countDownMoving(f);
  runObjects(f);
  runCompletion(f);
  drawCarried(f);
  drawMultiSelection(f);
  runIntro(f);
  runDots(f);
  watchPickModes(f);
  runWires(f);
  readKeys(f);
  readEditorKeys(f);
  runSelection(f);
  runAutosave(f);
  countDownStatic(f);
  runRecorder(f);
  chimeGoalReached(f);
  drawOverlays(f);
  settleHint(f);
  noteLevel(f);
  drawControls(f);
  if (f.draw) {
    host.present(game.render.window);
  } else if (mayDraw && game.loop.levelcomplete) {
    // The completion screens over their own background; the world is not drawn.
    beginCompletionFrame(game);
    drawUi(game);
    host.present(game.render.window);
  }
  // Every stage has read the keys: a tap is seen by this frame and no later one.
  host.keysRead();
}

void enterLoop(Game& game, Host& host) {
  setSpeed(game, 1);
  checkNewsAndVersion(game, game.settings.velkorn == 1, host.keyDown(Key::Ctrl) && host.keyDown(Key::F11));
  if (game.loop.lasttick == 0) game.loop.lasttick = host.ticks();
}

namespace {

// The window's events since the last turn, each through the controls first.
void handleEvents(Game& game, Host& host) {
  host.pumpEvents();
  InputEvent e;
  while (host.nextEvent(e)) handleInput(game, host, e);
  endStaleTextInput(game.ui, host);
}

}  // namespace

int loopTurn(Game& game, Host& host) {
  LoopState& loop = game.loop;
  game.settings.writes.clear();  // the traces read the writes of one turn
  handleEvents(game, host);
  const uint32_t now = host.ticks();
  if (loop.exitrequested) return 0;
  if (tickDistance(loop.musictick, loop.lasttick) >= 200) {
    loop.musictick = loop.lasttick;
    updateMusic(game);
  }
  if (tickDistance(now, loop.lasttick) >= 1000 || host.minimised()) loop.lasttick = now;  // dropped
  // A dialog just closed: the time it stood open is not made up.
  const bool modal = modalOpen(game.ui);
  if (loop.modalWasOpen && !modal) loop.lasttick = now;
  loop.modalWasOpen = toFlag(modal);
  runCompletionTimer(game, now);
  pollOnline(game);
  pollLevelUpload(game);
  pollLevelCheck(game);
  runBrowser(game, now);
  if (tickDistance(now, loop.lasttick) < static_cast<uint32_t>(loop.frameinterval)) return 0;
  loop.lasttick = now;
  int w = 0, h = 0;
  host.drawingSize(w, h);
  if (w > 0 && h > 0 && (w != game.view.drawwidth || h != game.view.drawheight)) {
    game.view.drawwidth = w;
    game.view.drawheight = h;
    layoutWindow(game);
  }
  // Fast speed's undrawn frames; while the right button freezes the world they would
  // change nothing, and a speed key pressed in one of them ends them.
  int frames = 0;
  while (frames < kFastFramesPerTurn - 1 && loop.speed == 2 && loop.mousebutton != 2 && !loop.exitrequested) {
    runFrame(game, host, false);
    ++frames;
  }
  runFrame(game, host, true);
  return frames + 1;
}

double frameMilliseconds(const LoopState& loop) {
  return loop.speed == 2 ? static_cast<double>(loop.frameinterval) / kFastFramesPerTurn : loop.frameinterval;
}

void runLoop(Game& game, Host& host, const std::function<void()>& afterTurn) {
  enterLoop(game, host);
  while (!game.loop.exitrequested) {
    if (!loopTurn(game, host)) host.idle(1);
    else if (afterTurn) afterTurn();
  }
}

}  // namespace fizz
