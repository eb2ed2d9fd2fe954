#include "editor/selection.h"

#include "audio/sound_bank.h"
#include "base/config.h"
#include "base/host.h"
#include "base/numeric.h"
#include "editor/edit_rows.h"
#include "editor/editor_state.h"
#include "editor/group.h"
#include "editor/history.h"
#include "editor/panel.h"
#include "editor/properties.h"
#include "render/platform_drawing.h"
#include "render/surface.h"
#include "render/wire_drawing.h"
#include "sim/area_effects.h"
#include "ui/ui.h"

namespace fizz {

namespace {

constexpr Rgb kNoBuildRed = rgb(255, 0, 0);

// In play-edit, the selected objects that touch a no-build zone are outlined in red; the
// first frame one does, a warning sounds, and not again until none does.
void warnNoBuild(EditorContext& game, bool draw) {
  const SelectionState& sel = game.selection;
  const Level& level = game.level;
  bool any = false;
  const auto outline = [&](int i) {
    if (noBuildOverlap(game, i) == -1) return;
    any = true;
    if (!draw) return;
    const Platform& p = level.platforms[i];
    Surface& s = game.render.window;
    const int x = roundToInt(p.x + level.info.viewx), y = roundToInt(p.y + level.info.viewy);
    s.box(x - 5, y - 5, x + roundToInt(p.w) + 5, y + roundToInt(p.h) + 5, kNoBuildRed, Pen{2});
  };
  if (sel.multiselect) {
    for (int i = 0; i <= level.highestplatform && i <= kPlatformScanLast; ++i)
      if (level.platforms[i].inuse && level.platforms[i].selected) outline(i);
  } else if (sel.selplatform >= 0 && level.platforms[sel.selplatform].inuse) {
    outline(sel.selplatform);
  }
  EditorState& ed = game.editor;
  if (any && !ed.noBuildWarned) playSound(game, sel.multiselect ? "mouse" : "nobuild", 190, false, -1);
  ed.noBuildWarned = toFlag(any);
}

}  // namespace

void selectionStage(EditorContext& game, Host& host, bool draw) {
  SelectionState& sel = game.selection;
  const Mode mode = game.loop.mode;
  const bool edit = mode == Mode::MapEdit || mode == Mode::GameEdit;
  const bool refund = mode == Mode::GameEdit;
  // Delete acts on what the editor has selected, and only where nothing else has the keys
  // (a text box, an open menu or a dialog: Delete typed into a file name is the box's).
  const bool del = edit && host.keyDown(Key::Delete) && !numericEntryOpen(game) && !levelPropertiesOpen(game) &&
                   !keysCaptured(game.ui);

  if (sel.selplatform >= 0 || sel.multiselect) {
    const int s = sel.selplatform;
    if (draw && s >= 0 && game.level.platforms[s].inuse) drawPlatform(game, s, false);
    if (mode == Mode::GameEdit) warnNoBuild(game, draw);
    else game.editor.noBuildWarned = kFalse;
    if (del && !sel.multiselect && s >= 0 && game.level.platforms[s].inuse) {
      beginGesture(game);
      playSound(game, "delete", 190, false, -1);
      removeObject(game, s, refund);
      sel.selplatform = -1;
      hidePanelRows(game);
      closeNumericEntry(game);
      endGesture(game);
    } else if (del && sel.multiselect) {
      beginGesture(game);
      deleteGroup(game);
      endGesture(game);
    }
  } else {
    game.editor.noBuildWarned = kFalse;
  }

  if (sel.selwire >= 0 && sel.selwire <= kWireScanLast && game.level.wires[sel.selwire].inuse) {
    if (draw) drawWire(game, game.render.window, sel.selwire);
    if (del) {
      beginGesture(game);
      playSound(game, "delete", 190, false, -1);
      removeWire(game, sel.selwire, refund);
      sel.selwire = -1;
      hidePanelRows(game);
      endGesture(game);
    }
  }
}

}  // namespace fizz
