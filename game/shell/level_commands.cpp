#include "shell/level_commands.h"

#include "audio/sound_bank.h"
#include "base/paths.h"
#include "campaign/completion.h"
#include "campaign/progress.h"
#include "campaign/tasks.h"
#include "editor/history.h"
#include "editor/mouse.h"
#include "editor/properties.h"
#include "game.h"
#include "shell/frame_loop.h"
#include "shell/modes.h"
#include "shell/screens.h"
#include "sim/dots.h"
#include "sim/level_index.h"

namespace fizz {

namespace fs = std::filesystem;

void resetPlayState(Game& game) {
  SelectionState& sel = game.selection;
  sel.selplatform = -1;
  sel.selwire = -1;
  sel.multiselect = kFalse;
  sel.attachMode = kFalse;
  sel.attachSub = 0;
  clearEditorSelection(game);
  game.loop.levelcomplete = kFalse;
  game.loop.completionPending = kFalse;
  game.screens.completePanelShown = kFalse;
  game.screens.lastLevelPanelShown = kFalse;
  game.screens.ratingPanelShown = kFalse;
  stopCompletion(game);
}

LoadReport loadLevelText(Game& game, std::string_view text, const fs::path& path) {
  setSpeed(game, 1);
  closeLevelProperties(game);
  closeNumericEntry(game);
  resetPlayState(game);
  game.campaign.tally.interval = 1;
  // A new map is no player level from the server until whoever downloaded it says so.
  game.online.onlinelevel.clear();
  game.online.onlineindex = -1;
  game.campaign.fromServer = false;
  LoopState& loop = game.loop;
  loop.playtimeMarked = kFalse;
  loop.playhundreds = 0;
  loop.placedcount = 0;
  loop.playtime = 0;
  loop.lostdots = 0;
  game.redraw.staticOn = kFalse;

  CampaignState& campaign = game.campaign;
  campaign.levelnumber = 0;
  campaign.mappath = path;
  loadProgress(game, path);
  if (const int n = campaignLevelNumber(path); n > 0) {
    campaign.levelnumber = static_cast<int16_t>(n);
    campaign.taskfolder = path.parent_path();
  }
  stopAllSounds(game);

  LoadReport report = readLevelText(game, text);
  // A new level: nothing to undo, nothing unsaved, and Ctrl+S writes back where it came from.
  clearHistory(game);
  game.editor.history.lastFile = path;
  rebuildLevelIndex(game);
  resetLevel(game);
  layoutWindow(game);
  return report;
}

LoadReport loadLevel(Game& game, const fs::path& path) {
  // The whole file is read before anything changes: a file that cannot be read leaves
  // the current level, its header and its counters exactly as they were.
  LoadReport report;
  const auto text = readMapFile(path, report.error);
  if (!text) return report;
  report = loadLevelText(game, *text, path);
  noteLastFileStamp(game, *text);
  return report;
}

void newLevel(Game& game) {
  clearHistory(game);
  game.editor.history.lastFile.clear();
  // The panel edits the level it was opened on, and that level goes now.
  closeLevelProperties(game);
  emptyLevel(game);
  game.editor.createItem.clear();
  prepareMode(game, false);
  placeNewLevelSpout(game);
  game.selection.selplatform = -1;
  game.selection.selwire = -1;

  if (game.loop.mode != Mode::MapEdit) return;
  // The map editor starts from the built-in template; only New Map writes it to a file.
  loadLevelText(game, kNewMapTemplate, gamePath(game.folders.user, "\\levels\\newmap.physm"));
  game.editor.history.lastFile.clear();
}

void newMap(Game& game) {
  if (game.loop.mode != Mode::MapEdit) {
    newLevel(game);
    return;
  }
  closeLevelProperties(game);
  const fs::path file = gamePath(game.folders.user, "\\levels\\newmap.physm");
  if (!ensureParentFolder(file) || !writeTextFile(file, kNewMapTemplate, true) || !loadLevel(game, file).ok) {
    // The user folder cannot take the file: start from the template all the same.
    newLevel(game);
  }
  // newmap.physm is the game's own, rewritten by every New Map: the first Ctrl+S asks where.
  game.editor.history.lastFile.clear();
  game.editor.history.lastFileStampKnown = kFalse;
}

}  // namespace fizz
