/*
 * Keeps the player's placed parts for a level in a file and offers them back when the level is
 * opened again. keptPartsFile derives that file from the campaign's record name. keepPlayersParts
 * writes it when the player leaves, or removes it. offerKeptParts shows a modal Yes/No panel,
 * which must be made first by buildKeptPartsPanel, and answerOffer places the parts on Yes. The
 * flag game.screens.keptPartsUnused joins them: the offer sets it when a file exists, and a write
 * or a successful Yes clears it, so unused kept parts are not removed on leaving.
 */
#include "shell/kept_parts.h"

#include <cstdio>
#include <string>

#include "audio/sound_bank.h"
#include "base/paths.h"
#include "campaign/progress.h"
#include "editor/solution.h"
#include "editor/write_rules.h"
#include "game.h"
#include "level/map_file.h"
#include "level/redraw.h"
#include "shell/level_notes.h"
#include "sim/dots.h"
#include "ui/dialogs.h"
#include "ui/ui.h"

namespace fizz {

namespace fs = std::filesystem;

namespace {

constexpr int kPanelWidth = 340, kPanelHeight = 130, kButtonWidth = 90, kButtonHeight = 30;

// Only slots in use that the player placed count; the level's own pieces never make a file worth
// keeping.
bool playersPartsPlaced(const Level& level) {
  for (int i = 0; i <= kPlatformScanLast; ++i)
    if (level.platforms[i].inuse && level.platforms[i].playerplaced) return true;
  for (int w = 0; w <= kWireScanLast; ++w)
    if (level.wires[w].inuse && level.wires[w].playerplaced) return true;
  return false;
}

// Yes, No and Escape all end here, hiding the panel first. A read failure fills why through
// readMapFile and a placement failure through placeSolution; either shows a message and leaves
// keptPartsUnused set, so the file survives the next empty leave.
void answerOffer(Game& game, bool yes) {
  setVisible(game.ui, game.screens.c.keptParts, false);
  playSound(game, "mouse", 190, false, -1);
  if (!yes) return;
  const fs::path file = keptPartsFile(game);
  std::string why;
  const auto text = file.empty() ? std::nullopt : readMapFile(file, why);
  if (text) why = placeSolution(game, *text);
  if (!why.empty()) {
    showMessage(game, "Your last parts could not be placed: " + why + ".");
    return;
  }
  // Once placed, the parts are in use: leaving later with none placed may remove the file.
  game.screens.keptPartsUnused = kFalse;
  invalidateStaticLayer(game, 2);
}

}  // namespace

fs::path keptPartsFile(const Game& game) {
  const std::string& record = game.campaign.recordName;
  // For example, record "forest.sav" gives savesFolder/"forest.parts". A record of four characters
  // or fewer is refused, since ".sav" alone would leave an empty stem.
  if (game.campaign.fromEditor || record.size() <= 4 || !record.ends_with(".sav")) return {};
  return savesFolder(game) / (record.substr(0, record.size() - 4) + ".parts");
}

bool keepPlayersParts(Game& game) {
  const Mode mode = game.loop.mode;
  const fs::path file = keptPartsFile(game);
  // Outside play or play-edit, or with no record, there is nothing to keep, and that counts as
  // success.
  if ((mode != Mode::Game && mode != Mode::GameEdit) || file.empty()) return true;
  std::error_code ec;
  if (!playersPartsPlaced(game.level)) {
    // Errors go into ec and are ignored, so a file that is already missing is not a failure.
    if (!game.screens.keptPartsUnused) fs::remove(file, ec);
    return true;
  }
  // The parts as they were placed, not where a running level has carried them.
  resetLevel(game);
  WriteRules rules = authorWriteRules(false);
  rules.playersParts = true;
  // The new file holds the parts just placed, so they are no longer the unused ones from an
  // earlier offer.
  if (ensureParentFolder(file) && writeTextFile(file, levelText(game, rules), true)) {
    game.screens.keptPartsUnused = kFalse;
    return true;
  }
  std::fprintf(stderr, "fizzmarsh: could not keep your parts in %s\n", file.c_str());
  return false;
}

void offerKeptParts(Game& game) {
  const fs::path file = keptPartsFile(game);
  std::error_code ec;
  // The flag is set even when the panel was never made, so keepPlayersParts still spares the file.
  const bool kept = !file.empty() && fs::is_regular_file(file, ec);
  game.screens.keptPartsUnused = toFlag(kept);
  const ControlId panel = game.screens.c.keptParts;
  if (!kept || panel == kNoControl) return;
  // A player coming back to the level is asked this instead of seeing its card (the goals
  // stay on play-edit's strip); the card would otherwise take the press meant for the answer.
  setVisible(game.ui, game.screens.notes.levelCard, false);
  setVisible(game.ui, panel, true);
  bringToFront(game.ui, panel);
  // Layout runs after the panel is shown so that the centred panel gets its place.
  layoutPanels(game.ui, game.view.drawwidth, game.view.drawheight);
}

void buildKeptPartsPanel(Game& game) {
  Ui& ui = game.ui;
  ScreenControls& c = game.screens.c;
  c.keptParts = addControl(ui, kNoControl, ControlKind::Panel, "keptparts", 0, 0, kPanelWidth, kPanelHeight);
  Control& p = control(ui, c.keptParts);
  p.modal = true;
  p.placement = Anchor::Centre;
  p.visible = false;
  const ControlId question = addControl(ui, c.keptParts, ControlKind::Label, "lblKeptParts", 20, 24,
                                        kPanelWidth - 40, 24, "Restore your last parts?");
  control(ui, question).textSize = 14;
  // For example, 130 - 30 - 18 = 82, which puts the buttons 18 px above the panel's bottom.
  const int top = kPanelHeight - kButtonHeight - 18;
  // Yes starts at 170 - 90 - 5 = 75 and No at 175, which leaves a 10 px gap about the centre.
  const ControlId yes = addControl(ui, c.keptParts, ControlKind::Button, "cmdKeptYes",
                                   kPanelWidth / 2 - kButtonWidth - 5, top, kButtonWidth, kButtonHeight, "Yes");
  const ControlId no = addControl(ui, c.keptParts, ControlKind::Button, "cmdKeptNo", kPanelWidth / 2 + 5, top,
                                  kButtonWidth, kButtonHeight, "No");
  control(ui, yes).hint = "Yes: put back the parts you placed when you last left this level (Return)";
  control(ui, no).hint = "No: start with none; they stay kept until you leave with other parts (Escape)";
  control(ui, yes).onClick = [&game] { answerOffer(game, true); };
  control(ui, no).onClick = [&game] { answerOffer(game, false); };
  // Escape answers No, as the No hint says.
  p.onCancel = [&game] { answerOffer(game, false); };
}

}  // namespace fizz
