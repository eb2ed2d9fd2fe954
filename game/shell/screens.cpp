#include "shell/screens.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "audio/sound_bank.h"
#include "base/paths.h"
#include "campaign/completion.h"
#include "campaign/progress.h"
#include "campaign/tasks.h"
#include "online/browser.h"
#include "online/news.h"
#include "online/online_state.h"
#include "online/upload.h"
#include "editor/history.h"
#include "editor/mouse.h"
#include "editor/palette.h"
#include "editor/panel.h"
#include "editor/properties.h"
#include "editor/write_rules.h"
#include "game.h"
#include "level/level.h"
#include "level/map_file.h"
#include "level/redraw.h"
#include "render/static_layer.h"
#include "shell/frame_loop.h"
#include "shell/hints.h"
#include "shell/kept_parts.h"
#include "shell/level_check.h"
#include "shell/level_commands.h"
#include "shell/level_notes.h"
#include "shell/modes.h"
#include "shell/settings_store.h"
#include "shell/startup.h"
#include "sim/dots.h"
#include "ui/dialogs.h"
#include "ui/ui.h"
#include "ui/ui_pictures.h"

namespace fizz {

namespace {

constexpr const char* kApp = "Fizzmarsh";
constexpr const char* kSection = "Settings";

// The alternative menu column's place and items (window pixels).
constexpr int kColumnLeft = 1176, kColumnTop = 544, kColumnStep = 48, kColumnWidth = 181, kColumnHeight = 45;
// The HUD's small buttons and volume icons (render/hud.cpp draws them).
constexpr int kSmallButtonWidth = 60, kSmallButtonHeight = 24, kSmallButtonTop = 17;
constexpr int kVolumeIconWidth = 90, kVolumeIconHeight = 24;
// The smallest drawing area every screen fits (the window's own minimum size).
constexpr int kMinimumGameWidth = 800, kMinimumGameHeight = 600;
// The recorder stops at the largest frame number a record name takes.
constexpr int kMaxRecordFrames = 32767;

Host& hostOf(Game& game) { return *game.screens.host; }
void sound(Game& game, std::string_view name) { playSound(game, name, 190, false, -1); }

ControlId panel(Ui& ui, std::string name, int w, int h, Anchor placement, std::string title = {}) {
  const ControlId id = addControl(ui, kNoControl, ControlKind::Panel, std::move(name), 0, 0, w, h, std::move(title));
  control(ui, id).placement = placement;
  control(ui, id).visible = false;
  return id;
}

ControlId button(Ui& ui, ControlId parent, std::string name, int x, int y, int w, int h, std::string caption) {
  return addControl(ui, parent, ControlKind::Button, std::move(name), x, y, w, h, std::move(caption));
}

void label(Ui& ui, ControlId parent, int x, int y, int w, std::string caption) {
  addControl(ui, parent, ControlKind::Label, "", x, y, w, 20, std::move(caption));
}

// Buttons of the menu screens: the highlighted copy with "mouse2" as the pointer comes on.
void menuHover(Game& game, ControlId id) {
  control(game.ui, id).onHover = [&game] { sound(game, "mouse2"); };
}

// ---- the main menu ----

void buildMainMenu(Game& game) {
  Ui& ui = game.ui;
  ScreenControls& c = game.screens.c;
  c.mainMenu = panel(ui, "mainmenu", 360, 384, Anchor::Centre);
  const ControlId title = addControl(ui, c.mainMenu, ControlKind::Picture, "pctTitle", 30, 14, 300, 90);
  control(ui, title).picture = "uimenutitle";
  const auto entry = [&](ControlId& id, const char* name, int y, const char* caption) {
    id = button(ui, c.mainMenu, name, 30, y, 300, 52, caption);
    control(ui, id).textSize = 16;
    menuHover(game, id);
  };
  entry(c.cmdCampaign, "cmdCampaign", 116, "Campaign");
  entry(c.cmdMapEditor, "cmdMapEditor", 178, "Map Editor");
  entry(c.cmdPlayerLevels, "cmdPlayerLevels", 240, "Player Levels");
  c.cmdSettings = button(ui, c.mainMenu, "cmdSettings", 30, 314, 92, 40, "Settings");
  c.cmdDonate = button(ui, c.mainMenu, "cmdDonate", 134, 314, 92, 40, "Donate");
  c.cmdExit = button(ui, c.mainMenu, "cmdExit", 238, 314, 92, 40, "Exit");
  for (const ControlId id : {c.cmdSettings, c.cmdDonate, c.cmdExit}) menuHover(game, id);
  control(ui, c.cmdDonate).visible = !game.settings.donate.empty();

  control(ui, c.cmdCampaign).onClick = [&game] {
    campaignEntry(game);
    sound(game, "mouse");
  };
  control(ui, c.cmdMapEditor).onClick = [&game] {
    enterMapEditor(game);
    sound(game, "mouse");
  };
  control(ui, c.cmdPlayerLevels).onClick = [&game] {
    enterPlayerLevels(game, false);
    sound(game, "mouse");
  };
  control(ui, c.cmdSettings).onClick = [&game] {
    Ui& u = game.ui;
    const ScreenControls& s = game.screens.c;
    setValue(u, s.sldSound, game.audio.soundvolume);
    setValue(u, s.sldMusic, game.audio.musicvolume);
    setValue(u, s.chkFullscreen, game.settings.fullscreen == 1 ? 1 : 0);
    setValue(u, s.cboScale, game.settings.scale);
    bringToFront(u, s.settings);
    setVisible(u, s.settings, true);
    setVisible(u, s.mainMenu, false);
    sound(game, "mouse");
  };
  control(ui, c.cmdDonate).onClick = [&game] {
    // The window steps aside only when a browser really took the address.
    if (!game.settings.donate.empty() && hostOf(game).openAddress(game.settings.donate)) {
      hostOf(game).minimise();
    }
    sound(game, "mouse");
  };
  control(ui, c.cmdExit).onClick = [&game] {
    sound(game, "mouse");
    exitGame(game);
    hostOf(game).endGame();
  };
}

// ---- the alternative menu column ----

void buildColumn(Game& game) {
  Ui& ui = game.ui;
  ScreenControls& c = game.screens.c;
  c.altMenu = panel(ui, "altmenu", kColumnWidth, 3 * kColumnStep + kColumnHeight, Anchor::None);
  control(ui, c.altMenu).transparent = true;
  const char* captions[4] = {"Campaign", "Map Editor", "Player Levels", "Options"};
  for (int k = 0; k < 4; ++k) {
    const ControlId id = button(ui, c.altMenu, "cmdAlt" + std::to_string(k), 0, k * kColumnStep, kColumnWidth,
                                kColumnHeight, captions[k]);
    c.cmdAlt[static_cast<size_t>(k)] = id;
    control(ui, id).picture = "uicolumn";
    // No picture until the pointer has passed over the column.
    control(ui, id).transparent = true;
    // The toolkit calls this once each time the pointer comes onto the item.
    control(ui, id).onHover = [&game] {
      for (const ControlId b : game.screens.c.cmdAlt) control(game.ui, b).transparent = false;
      sound(game, "mouse2");
    };
  }
  control(ui, c.cmdAlt[0]).onClick = [&game] {
    campaignEntry(game);
    sound(game, "mouse");
  };
  // The column's Map Editor is the main menu's: the author's kept map comes back, never
  // dropped for a new one by a click on the menu.
  control(ui, c.cmdAlt[1]).onClick = [&game] {
    enterMapEditor(game);
    sound(game, "mouse");
  };
  control(ui, c.cmdAlt[2]).onClick = [&game] {
    enterPlayerLevels(game, true);
    sound(game, "mouse");
  };
  control(ui, c.cmdAlt[3]).onClick = [&game] {
    toggleOptionsPanel(game);
    sound(game, "mouse");
  };
}

// ---- the settings panel ----

void buildSettingsPanel(Game& game) {
  Ui& ui = game.ui;
  ScreenControls& c = game.screens.c;
  c.settings = panel(ui, "settings", 380, 286, Anchor::Centre, "Settings");
  label(ui, c.settings, 30, 52, 70, "Sound");
  c.sldSound = addControl(ui, c.settings, ControlKind::Slider, "sldSound", 110, 52, 240, 20);
  label(ui, c.settings, 30, 92, 70, "Music");
  c.sldMusic = addControl(ui, c.settings, ControlKind::Slider, "sldMusic", 110, 92, 240, 20);
  label(ui, c.settings, 30, 132, 70, "Scale");
  c.cboScale = addControl(ui, c.settings, ControlKind::DropDown, "cboScale", 110, 130, 120, 24);
  control(ui, c.cboScale).items = {"Auto", "1x", "2x", "3x"};
  // The scale choices the window has no room for are greyed; this line says why.
  c.lblScaleNote = addControl(ui, c.settings, ControlKind::Label, "lblScaleNote", 110, 157, 260, 18);
  control(ui, c.lblScaleNote).textSize = 10;
  c.chkFullscreen = addControl(ui, c.settings, ControlKind::CheckBox, "chkFullscreen", 30, 186, 220, 24, "Full screen");
  // Which version this is, the number the update check compares with the server's.
  addControl(ui, c.settings, ControlKind::Label, "lblVersion", 270, 188, 90, 20,
             "Version " + std::to_string(kGameVersion));
  c.cmdSettingsOK = button(ui, c.settings, "cmdSettingsOK", 140, 228, 100, 38, "OK");
  menuHover(game, c.cmdSettingsOK);

  // The sliders write at once; a press plays "mouse".
  control(ui, c.sldSound).onChange = [&game](int v) {
    game.audio.soundvolume = static_cast<int16_t>(v);
    writeSetting(game, "volume", std::to_string(v));
  };
  control(ui, c.sldMusic).onChange = [&game](int v) {
    game.audio.musicvolume = static_cast<int16_t>(v);
    writeSetting(game, "mvolume", std::to_string(v));
  };
  for (const ControlId id : {c.sldSound, c.sldMusic})
    control(ui, id).onPress = [&game](int b) {
      if (b == kLeftButton) sound(game, "mouse");
    };
  control(ui, c.cboScale).onChange = [&game](int v) {
    game.settings.scale = static_cast<int16_t>(std::max(0, v));
    writeSetting(game, "scale", std::to_string(game.settings.scale));
    applyScale(game, hostOf(game));
    invalidateStaticLayer(game, 2);
  };
  control(ui, c.chkFullscreen).onClick = [&game] {
    toggleFullscreen(game, hostOf(game));
    sound(game, "mouse");
  };
  control(ui, c.cmdSettingsOK).onClick = [&game] {
    const ScreenControls& s = game.screens.c;
    bringToFront(game.ui, s.mainMenu);
    setVisible(game.ui, s.mainMenu, true);
    setVisible(game.ui, s.settings, false);
    sound(game, "mouse");
  };
}

// ---- the options panel ----

void buildOptionsPanel(Game& game) {
  Ui& ui = game.ui;
  ScreenControls& c = game.screens.c;
  c.options = panel(ui, "options", 220, 148, Anchor::None);
  label(ui, c.options, 12, 8, 190, " volume");
  c.hVolume = addControl(ui, c.options, ControlKind::ScrollBar, "hVolume", 10, 30, 200, 18);
  c.chkDropShadows = addControl(ui, c.options, ControlKind::CheckBox, "chkDropShadows", 10, 56, 200, 22, " dropshadows");
  c.chkShowFPS = addControl(ui, c.options, ControlKind::CheckBox, "chkShowFPS", 10, 82, 200, 22, " show FPS");
  c.cboBlockDetail = addControl(ui, c.options, ControlKind::DropDown, "cboBlockDetail", 10, 110, 200, 24);
  control(ui, c.cboBlockDetail).items = {"Detailed", "Simple"};
  control(ui, c.hVolume).smallChange = 5;

  // Every option is written the moment it changes, so nothing is lost however the game
  // or the panel is left.
  control(ui, c.hVolume).onChange = [&game](int v) {
    stopAllSounds(game);
    game.audio.soundvolume = static_cast<int16_t>(v);
    writeSetting(game, "volume", std::to_string(v));
  };
  control(ui, c.chkDropShadows).onChange = [&game](int v) {
    game.render.dropshadow = static_cast<int16_t>(v);
    writeSetting(game, "dropshadow", std::to_string(v));
  };
  control(ui, c.chkShowFPS).onChange = [&game](int v) {
    game.settings.showfps = static_cast<int16_t>(v);
    writeSetting(game, "showfps", std::to_string(v));
  };
  control(ui, c.cboBlockDetail).onChange = [&game](int v) {
    game.render.blockdetail = static_cast<int16_t>(std::max(0, v));
    invalidateStaticLayer(game, 2);
    writeSetting(game, "blockdetail", std::to_string(game.render.blockdetail));
  };
  // However the panel is hidden (its item, a mode switch, Escape), it is closed properly.
  control(ui, c.options).onHide = [&game] { saveSettings(game); };
}

// ---- the record box, the play buttons, the HUD's controls ----

void buildPlayControls(Game& game) {
  Ui& ui = game.ui;
  ScreenControls& c = game.screens.c;
  c.record = panel(ui, "record", 200, 16, Anchor::TopLeft);
  control(ui, c.record).transparent = true;
  control(ui, c.record).visible = true;
  c.chkRecord = addControl(ui, c.record, ControlKind::CheckBox, "chkRecord", 0, 0, 86, 16, "RECORD");
  control(ui, c.chkRecord).picture = "uirecord";
  c.lblRecord = addControl(ui, c.record, ControlKind::Label, "lblRecord", 92, 0, 100, 16);
  control(ui, c.lblRecord).visible = false;
  control(ui, c.chkRecord).onChange = [&game](int v) {
    game.settings.recording = toFlag(v != 0);
    game.settings.recordcount = 0;
  };

  c.menuButton = panel(ui, "menubutton", 80, 30, Anchor::None);
  control(ui, c.menuButton).transparent = true;
  c.cmdMenu = button(ui, c.menuButton, "cmdMenu", 0, 0, 80, 30, "Menu");
  control(ui, c.cmdMenu).onClick = [&game] { pressMenuButton(game); };

  c.finalize = panel(ui, "finalize", 100, 30, Anchor::None);
  control(ui, c.finalize).transparent = true;
  c.cmdFinalize = button(ui, c.finalize, "cmdFinalize", 0, 0, 100, 30, "Finalize");
  control(ui, c.cmdFinalize).onClick = [&game] { pressFinalize(game); };

  c.edit = panel(ui, "edit", 100, 30, Anchor::None);
  control(ui, c.edit).transparent = true;
  c.cmdEdit = button(ui, c.edit, "cmdEdit", 0, 0, 100, 30, "Edit");
  control(ui, c.cmdEdit).onClick = [&game] { pressEdit(game); };

  // The HUD draws these itself; as controls they take the presses.
  c.cmdSpeed = addControl(ui, kNoControl, ControlKind::Button, "cmdSpeed", 0, kSmallButtonTop, kSmallButtonWidth,
                          kSmallButtonHeight);
  c.cmdReset = addControl(ui, kNoControl, ControlKind::Button, "cmdReset", 0, kSmallButtonTop, kSmallButtonWidth,
                          kSmallButtonHeight);
  control(ui, c.cmdSpeed).transparent = true;
  control(ui, c.cmdReset).transparent = true;
  control(ui, c.cmdSpeed).onPress = [&game](int b) {
    // Left: 0, 1, 2, paused, 0, ...; right: fast at once.
    if (b == kRightButton) setSpeed(game, 2);
    else if (b == kLeftButton) setSpeed(game, game.loop.speed + 1 > 2 ? -1 : game.loop.speed + 1);
  };
  control(ui, c.cmdReset).onPress = [&game](int b) {
    if (b == kLeftButton && game.loop.mode != Mode::Game) resetLevel(game);
  };
  // The volume icons: dragging across one sets its volume, written at once.
  const auto volumeSlider = [&](ControlId& id, const char* name, int which) {
    id = addControl(ui, kNoControl, ControlKind::Slider, name, 0, 0, kVolumeIconWidth + 10, kVolumeIconHeight);
    control(ui, id).onDrag = [&game, which](int x, int) {
      const UiBox b = screenBox(game.ui, which == 1 ? game.screens.c.sldHudSound : game.screens.c.sldHudMusic);
      const int left = b.x + 5;
      const int v = std::clamp(roundToInt(100.0 * (x - left) / kVolumeIconWidth), 0, 100);
      game.render.volumeDrag = static_cast<int16_t>(which);
      if (which == 1) {
        game.audio.soundvolume = static_cast<int16_t>(v);
        writeSetting(game, "volume", std::to_string(v));
      } else {
        game.audio.musicvolume = static_cast<int16_t>(v);
        writeSetting(game, "mvolume", std::to_string(v));
      }
      setValue(game.ui, which == 1 ? game.screens.c.sldHudSound : game.screens.c.sldHudMusic, v);
    };
    control(ui, id).onRelease = [&game] { game.render.volumeDrag = 0; };
    control(ui, id).transparent = true;
  };
  volumeSlider(c.sldHudSound, "sldHudSound", 1);
  volumeSlider(c.sldHudMusic, "sldHudMusic", 2);

  c.lblFps = addControl(ui, kNoControl, ControlKind::Label, "lblFps", 4, 0, 120, 18);
  control(ui, c.lblFps).visible = false;
}

// ---- the map editor's menu bar ----

void buildMenuBar(Game& game) {
  Ui& ui = game.ui;
  ScreenControls& c = game.screens.c;
  // Beside the HUD's two small buttons, which the map editor moves to the left edge.
  c.menuBar = addControl(ui, kNoControl, ControlKind::MenuBar, "menubar", 160, kSmallButtonTop, 150, 28);
  control(ui, c.menuBar).visible = false;
  c.mnuFile = addMenu(ui, c.menuBar, "mnuFile", "File");
  c.mnuNewMap = addMenuItem(ui, c.mnuFile, "mnuNewMap", "New Map");
  c.mnuSaveMap = addMenuItem(ui, c.mnuFile, "mnuSaveMap", "Save Map");
  c.mnuLoadMap = addMenuItem(ui, c.mnuFile, "mnuLoadMap", "Load Map");
  c.mnuLevelProperties = addMenuItem(ui, c.mnuFile, "mnuLevelProperties", "Level Properties");
  c.mnuCheckLevel = addMenuItem(ui, c.mnuFile, "mnuCheckLevel", "Check Level");
  c.mnuMode = addMenu(ui, c.menuBar, "mnuMode", "Mode");
  c.mnuMapEdit = addMenuItem(ui, c.mnuMode, "mnuMapEdit", "Map Edit");
  c.mnuGameEdit = addMenuItem(ui, c.mnuMode, "mnuGameEdit", "Game Edit");
  c.mnuGame = addMenuItem(ui, c.mnuMode, "mnuGame", "Game");
  Control& bar = control(ui, c.menuBar);
  bar.w = control(ui, c.mnuMode).x + control(ui, c.mnuMode).w + 4;

  // New Map and Load Map replace the level: unsaved edits are dropped only when the author
  // says so. Save Map remembers the file for Ctrl+S.
  control(ui, c.mnuNewMap).onClick = [&game] { confirmDiscard(game, [&game] { newMap(game); }); };
  const auto saveMap = [&game] {
    FileDialogRequest r;
    r.save = true;
    r.title = "Save Map";
    r.folder = gamePath(game.folders.user, "\\levels");
    ensureParentFolder(r.folder / "x");
    const HistoryState& h = game.editor.history;
    // The author's own file; a map that has none yet is offered a name of its own, never
    // the game's working copies (newmap.physm, mapedit.physm), which the game rewrites.
    r.name = !h.lastFile.empty()              ? h.lastFile.filename().string()
             : !game.level.info.name.empty() ? cleanLevelText(game.level.info.name) + ".physm"
                                              : std::string("mymap.physm");
    r.onChosen = [&game](const std::filesystem::path& file) {
      if (saveLevelFile(game, file)) game.campaign.mappath = file;
    };
    openFileDialog(game, hostOf(game), std::move(r));
  };
  control(ui, c.mnuSaveMap).onClick = saveMap;
  game.editor.history.saveAs = saveMap;
  control(ui, c.mnuLoadMap).onClick = [&game] {
    confirmDiscard(game, [&game] {
      FileDialogRequest r;
      r.title = "Load Map";
      r.folder = gamePath(game.folders.user, "\\levels");
      ensureParentFolder(r.folder / "x");
      r.onChosen = [&game](const std::filesystem::path& file) {
        const LoadReport report = loadLevel(game, file);
        if (!report.ok) showMessage(game, "The map could not be loaded: " + report.error);
        else modeMapEdit(game);
      };
      openFileDialog(game, hostOf(game), std::move(r));
    });
  };
  control(ui, c.mnuLevelProperties).onClick = [&game] { openLevelProperties(game, hostOf(game)); };
  control(ui, c.mnuCheckLevel).onClick = [&game] { startLevelCheck(game); };
  control(ui, c.mnuCheckLevel).hint = "Try solutions from the stock on this map and list the cheapest (Map Edit)";
  control(ui, c.mnuMapEdit).onClick = [&game] { modeMapEdit(game); };
  control(ui, c.mnuGameEdit).onClick = [&game] { modeGameEdit(game); };
  control(ui, c.mnuGame).onClick = [&game] { modeGame(game); };

  // The status line of the two edit modes: the selection's place and size, and short
  // notices. Its holder has no size, so presses on the level beneath reach the level.
  const ControlId status = addControl(ui, kNoControl, ControlKind::Panel, "status", 0, 0, 0, 0);
  control(ui, status).transparent = true;
  control(ui, status).visible = false;
  game.editor.history.statusLabel = addControl(ui, status, ControlKind::Label, "lblStatus", 0, 0, 300, 16);
}

// Screens that later parts fill: a frame with a way back, so no screen is a dead end.
// What the player-level screens ask of the shell: opening a downloaded level, the way back
// to them, the records by name and the vote memory in the settings store.
void connectPlayerLevels(Game& game) {
  OnlineState& o = game.online;
  o.bc.mainMenu = game.screens.c.mainMenu;
  o.bc.menuButton = game.screens.c.menuButton;
  o.playLevel = [&game](const std::filesystem::path& file, const std::string& recordName) -> std::string {
    const LoadReport report = loadLevel(game, file);
    if (!report.ok) return report.error;
    setVisible(game.ui, game.screens.c.taskMenu, false);
    // Play-edit after the load, so the player's stock is the new level's, full.
    modeGameEdit(game);
    game.screens.playedFrom = 2;
    game.campaign.fromEditor = false;
    game.campaign.fromServer = true;
    if (!recordName.empty()) loadProgressByName(game, recordName);
    showLevelCard(game);
    offerKeptParts(game);
    return {};
  };
  o.showPlayerLevels = [&game](bool pagedList) { enterPlayerLevels(game, pagedList); };
  o.savedResult = [&game](const std::string& name, std::array<int16_t, 3>& medals) {
    // Read by name without disturbing the record of the level loaded now.
    CampaignState& cs = game.campaign;
    const ProgressRecord keep = cs.record;
    const std::string keepName = cs.recordName;
    loadProgressByName(game, name);
    std::error_code ec;
    const bool exists = !cs.recordName.empty() && std::filesystem::exists(savesFolder(game) / cs.recordName, ec);
    medals = {cs.record.timemedal, cs.record.entsmedal, cs.record.effmedal};
    cs.record = keep;
    cs.recordName = keepName;
    return exists;
  };
  o.voted = [&game](const char* section, const std::string& key) {
    return game.settings.store && game.settings.store->getInt(kApp, section, key, 0) != 0;
  };
  o.rememberVote = [&game](const char* section, const std::string& key) { writeStoreValue(game, section, key, "1"); };
}

// The task menu and the completion screens, and what their buttons ask of the shell.
void buildCampaign(Game& game) {
  buildTaskMenu(game);
  buildCompletionScreens(game);
  game.screens.c.taskMenu = game.campaign.menu.panel;
  CampaignState& cs = game.campaign;
  cs.playLevel = [&game](const std::filesystem::path& level) { playCampaignLevel(game, level); };
  cs.goToMenu = [&game] { goToMenu(game); };
  cs.storeLastTask = [&game](int k) { writeSetting(game, "lasttask", std::to_string(k)); };
  cs.onMenu = [&game] {
    const bool authors = game.campaign.fromEditor;
    stopCompletion(game);
    goToMenu(game);
    // A player level's way back is the vote and the catalogue (goToMenu offers them); an
    // author's test ends on the main menu.
    if (game.screens.playedFrom != 2 && !authors) campaignEntry(game);
  };
  cs.onRetry = [&game] {
    stopCompletion(game);
    game.loop.levelcomplete = kFalse;
    pressEdit(game);
  };
  cs.onNext = [&game] {
    CampaignState& c = game.campaign;
    keepPlayersParts(game);
    stopCompletion(game);
    game.loop.levelcomplete = kFalse;
    const int next = c.levelnumber + 1;
    const auto levels = c.levelnumber > 0 ? taskLevels(c.taskfolder) : std::vector<std::filesystem::path>{};
    if (c.levelnumber >= 10 || next > static_cast<int>(levels.size())) {
      c.onMenu();
      return;
    }
    playCampaignLevel(game, levels[static_cast<size_t>(next - 1)]);
    setSpeed(game, 1);
    renderBackground(game);
    layoutWindow(game);
    sound(game, "mouse");
  };
}

// Auto and 1x always apply; a larger scale choice only while the window has room for it.
void showScaleRoom(Game& game) {
  const ScreenControls& c = game.screens.c;
  if (c.cboScale == kNoControl) return;
  const int room = game.settings.scaleRoom;
  Control& choices = control(game.ui, c.cboScale);
  choices.itemDisabled.assign(choices.items.size(), false);
  for (size_t k = 2; k < choices.itemDisabled.size(); ++k) choices.itemDisabled[k] = static_cast<int>(k) > room;
  control(game.ui, c.lblScaleNote).caption = scaleNote(room);
}

void placeColumn(Game& game, int w, int h) {
  Control& col = control(game.ui, game.screens.c.altMenu);
  // The column's own place when the window has room for it, else inside the window.
  // (clear of the volume icons along the bottom).
  col.x = std::max(0, std::min(kColumnLeft, w - col.w));
  col.y = std::max(0, std::min(kColumnTop, h - kVolumeIconHeight - 4 - col.h));
}

void placeOptionsPanel(Game& game) {
  Ui& ui = game.ui;
  const ScreenControls& c = game.screens.c;
  const UiBox item = screenBox(ui, c.cmdAlt[3]);
  Control& p = control(ui, c.options);
  p.x = std::max(0, std::min(item.x, ui.windowWidth - p.w));
  p.y = item.y + item.h;
  // No room below: the panel opens upward, above the column, so it hides none of it.
  if (p.y + p.h > ui.windowHeight) p.y = std::max(0, screenBox(ui, c.altMenu).y - p.h);
}

}  // namespace

bool gameKeysBlocked(const Game& game) { return keysCaptured(game.ui); }

void writeSetting(Game& game, std::string_view key, std::string_view value) { writeStoreValue(game, kSection, key, value); }

void writeStoreValue(Game& game, std::string_view section, std::string_view key, std::string_view value) {
  game.settings.writes.push_back({std::string(section), std::string(key), std::string(value)});
  if (game.settings.store) game.settings.store->set(kApp, section, key, value);
}

void saveSettings(Game& game) {
  writeSetting(game, "blockdetail", std::to_string(game.render.blockdetail));
  writeSetting(game, "dropshadow", std::to_string(game.render.dropshadow));
  writeSetting(game, "showfps", std::to_string(game.settings.showfps));
  writeSetting(game, "volume", std::to_string(game.audio.soundvolume));
  writeSetting(game, "fullscreen", std::to_string(game.settings.fullscreen));
}

void toggleFullscreen(Game& game, Host& host) {
  SettingsState& s = game.settings;
  s.fullscreen = s.fullscreen == 1 ? 0 : 1;
  host.setWindowBorder(s.fullscreen != 1);
  if (game.screens.c.chkFullscreen != kNoControl) setValue(game.ui, game.screens.c.chkFullscreen, s.fullscreen == 1);
  writeSetting(game, "fullscreen", std::to_string(s.fullscreen));
}

int scaleFor(int setting, double dpi) {
  if (setting >= 1 && setting <= 3) return setting;
  return std::clamp(roundToInt(dpi / 96.0), 1, 3);
}

int scaleRoom(int w, int h) { return std::clamp(std::min(w / kMinimumGameWidth, h / kMinimumGameHeight), 1, 3); }

std::string scaleNote(int room) {
  if (room >= 3) return {};
  const int k = room + 1;
  return std::to_string(k) + "x needs a window of at least " + std::to_string(k * kMinimumGameWidth) + "x" +
         std::to_string(k * kMinimumGameHeight);
}

void applyScale(Game& game, Host& host) {
  // Never so large that the game's pixels fall below the smallest window the screens fit.
  int w = 0, h = 0;
  host.setScale(1);
  host.drawingSize(w, h);
  const int room = scaleRoom(w, h);
  game.settings.scaleRoom = static_cast<int16_t>(room);
  showScaleRoom(game);
  host.setScale(std::min(scaleFor(game.settings.scale, host.displayDpi()), room));
  host.drawingSize(w, h);
  if (w > 0 && h > 0) {
    game.view.drawwidth = w;
    game.view.drawheight = h;
  }
  layoutWindow(game);
}

void toggleOptionsPanel(Game& game) {
  Ui& ui = game.ui;
  const ScreenControls& c = game.screens.c;
  if (isShown(ui, c.options)) {
    setVisible(ui, c.options, false);
    return;
  }
  setValue(ui, c.hVolume, game.audio.soundvolume);
  setValue(ui, c.chkDropShadows, game.render.dropshadow);
  setValue(ui, c.chkShowFPS, game.settings.showfps);
  setValue(ui, c.cboBlockDetail, game.render.blockdetail);
  placeOptionsPanel(game);
  bringToFront(ui, c.options);
  setVisible(ui, c.options, true);
}

void campaignEntry(Game& game) {
  Ui& ui = game.ui;
  const ScreenControls& c = game.screens.c;
  setVisible(ui, c.mainMenu, false);
  setVisible(ui, c.settings, false);
  int frames = 0;
  const int notice = dueMilestone(game, frames);
  if (notice < 0) {
    showTaskMenu(game);
    return;
  }
  // A milestone: its notice alone for a while, then the task menu (the frame loop's
  // new-task countdown).
  setMode(game, Mode::NewTask);
  newLevel(game);
  game.loop.newtaskcountdown = static_cast<int16_t>(frames);
  showMilestone(game, notice);
  playSound(game, "applause0", 95, false, -1);
  renderBackground(game);
  layoutWindow(game);
}

void showTaskMenu(Game& game) {
  Ui& ui = game.ui;
  const ScreenControls& c = game.screens.c;
  setVisible(ui, c.mainMenu, false);
  hideMilestone(game);
  setMode(game, Mode::Challenges);
  newLevel(game);
  selectTask(game, game.campaign.task);
  bringToFront(ui, c.taskMenu);
  setVisible(ui, c.taskMenu, true);
  renderBackground(game);
  layoutWindow(game);
}

void playCampaignLevel(Game& game, const std::filesystem::path& level) {
  const LoadReport report = loadLevel(game, level);
  // Play-edit after the load, so the player's stock is the new level's, full.
  modeGameEdit(game);
  setVisible(game.ui, game.screens.c.taskMenu, false);
  game.screens.playedFrom = 1;
  game.campaign.fromEditor = false;
  game.campaign.fromServer = false;
  if (!report.ok) {
    showMessage(game, "The level could not be loaded: " + report.error);
    showTaskMenu(game);
    return;
  }
  showLevelCard(game);
  meetLevel(game);
  offerKeptParts(game);
}

void enterMapEditor(Game& game) {
  setVisible(game.ui, game.screens.c.mainMenu, false);
  modeMapEdit(game);
  const auto kept = autosavePath(game);
  std::error_code ec;
  if (!std::filesystem::exists(kept, ec)) {
    newLevel(game);
    return;
  }
  const LoadReport report = loadLevel(game, kept);
  if (!report.ok) {
    // The copy stays where it is for the author to look at; the editor starts afresh.
    std::fprintf(stderr, "fizzmarsh: %s: %s\n", kept.c_str(), report.error.c_str());
    newLevel(game);
    showNotice(game, "The map you were editing could not be read back: " + report.error);
    return;
  }
  // The kept copy stands for the author's file: Ctrl+S writes there, and the unsaved mark
  // is what it was when the editor was left (a copy with no file of its own is unsaved work,
  // and New Map and Load Map ask before dropping it).
  restoreKeptNote(game);
  const HistoryState& h = game.editor.history;
  showNotice(game, h.lastFile.empty() ? std::string("Restored the map you were editing.")
                                      : "Restored " + h.lastFile.filename().string() + " as you left it.");
}

void enterPlayerLevels(Game& game, bool pagedList) {
  Ui& ui = game.ui;
  const ScreenControls& c = game.screens.c;
  for (const ControlId id : {c.mainMenu, c.settings, c.taskMenu, pagedList ? c.browser : c.pagedList})
    setVisible(ui, id, false);
  setMode(game, Mode::UserMade);
  if (pagedList) {
    bringToFront(ui, c.pagedList);
    setVisible(ui, c.pagedList, true);
    if (!game.online.browser.listloaded) refreshPagedList(game);
  } else {
    openCatalogue(game);
  }
  renderBackground(game);
  layoutWindow(game);
}

// ---- the level upload ----

namespace {

// The server's upload page in the browser, for when the game cannot send the level itself.
// The window steps aside only when a browser really took the address.
void openUploadPage(Game& game) {
  const std::string page = game.online.server + "fizzup/upload.html";
  if (hostOf(game).openAddress(page)) {
    hostOf(game).minimise();
    return;
  }
  showMessage(game, "No web browser took the address " + page + ". Open it in a browser yourself to upload the map file.");
}

}  // namespace

void uploadLevel(Game& game, const std::string& title, const std::string& author) {
  if (uploadRunning(game)) return;
  // The level in the tables as Save Map writes it; the writing leaves the tables, the
  // unsaved mark and every file as they are.
  LevelUpload upload{title, author, game.level.info.difficulty,
                     levelText(game, authorWriteRules(false)) + "\r\n"};
  if (!startUpload(game, upload)) return;
  showUploadProgress(game, "Uploading \"" + title + "\" to the level server\u2026");
  sound(game, "mouse");
}

void pollLevelUpload(Game& game) {
  const std::optional<UploadOutcome> outcome = takeUploadOutcome(game);
  if (!outcome) return;
  showUploadProgress(game, "");
  const std::string message = uploadMessage(*outcome, game.online.upload.title, game.online.server);
  // The catalogue holds the new level now: its next opening reads it again.
  if (outcome->result == UploadResult::Stored) game.online.browser.cataloguestale = true;
  if (outcome->result != UploadResult::Unreachable) {
    showMessage(game, message);
    return;
  }
  askYesNo(game, message, [&game](bool yes) {
    if (yes) openUploadPage(game);
  });
}

void buildScreens(Game& game, Host& host) {
  game.screens.host = &host;
  if (game.screens.built) return;
  game.screens.built = kTrue;
  Ui& ui = game.ui;
  ui.pictureFolder = game.folders.app / "gfx";
  buildMainMenu(game);
  buildColumn(game);
  buildSettingsPanel(game);
  showScaleRoom(game);
  buildOptionsPanel(game);
  buildCampaign(game);
  buildBrowser(game);
  game.screens.c.browser = game.online.bc.panel;
  game.screens.c.pagedList = game.online.bc.paged;
  buildPlayControls(game);
  buildMenuBar(game);
  buildPaletteControls(game);
  buildPanelControls(game);
  buildPropertiesControls(game, host);
  game.editor.entry.uploadLevel = [&game](const std::string& title, const std::string& author) {
    uploadLevel(game, title, author);
  };
  connectPlayerLevels(game);
  buildKeptPartsPanel(game);
  buildLevelCheck(game);
  buildUpdatePanel(game);
  buildLevelNotes(game);
  buildFirstHints(game);
  // The updater replaces the game: it is started from the game folder, and the game ends
  // at once.
  game.online.startUpdater = [&game] {
    hostOf(game).startProgram(game.folders.app / "update" / "update", {});
    exitGame(game);
    hostOf(game).endGame();
  };
  assignHints(game);
  layoutWindow(game);
}

void layoutWindow(Game& game) {
  if (!game.screens.built) return;
  Ui& ui = game.ui;
  const ScreenControls& c = game.screens.c;
  const int w = game.view.drawwidth, h = game.view.drawheight;
  const Mode mode = game.loop.mode;
  const bool complete = game.loop.levelcomplete != 0;
  keepUpdatePanelInFront(game);
  layoutPanels(ui, w, h);

  // Outside the menu the menu's panels go (the options panel saves as it goes).
  if (mode != Mode::Menu) {
    for (const ControlId id : {c.mainMenu, c.settings, c.options, c.altMenu}) setVisible(ui, id, false);
  } else {
    setVisible(ui, c.altMenu, true);
  }
  if (mode != Mode::UserMade) {
    setVisible(ui, c.pagedList, false);
    setVisible(ui, c.browser, false);
  }
  if (mode != Mode::Challenges) setVisible(ui, c.taskMenu, false);
  if (mode != Mode::NewTask) hideMilestone(game);
  // The map editor's menu bar stays in each of its modes, so an author tests and comes back.
  const bool menuBar = game.campaign.fromEditor &&
                       (mode == Mode::MapEdit || mode == Mode::GameEdit || mode == Mode::Game);
  setVisible(ui, c.menuBar, menuBar);
  game.render.menuBarShown = toFlag(menuBar);
  // The check reads the author's map, which only Map Edit holds as the author left it.
  control(ui, c.mnuCheckLevel).enabled = mode == Mode::MapEdit;
  placeColumn(game, w, h);
  if (isShown(ui, c.options)) placeOptionsPanel(game);

  control(ui, c.cmdFinalize).highlighted = false;
  control(ui, c.cmdEdit).highlighted = false;
  const bool menuButton = mode != Mode::Menu && !complete;
  setVisible(ui, c.menuButton, menuButton);
  Control& mb = control(ui, c.menuButton);
  mb.x = w - roundToInt(1.1 * mb.w);
  mb.y = 10;
  setVisible(ui, c.finalize, mode == Mode::GameEdit && !complete);
  setVisible(ui, c.edit, mode == Mode::Game && !complete);
  for (const ControlId id : {c.finalize, c.edit}) {
    Control& p = control(ui, id);
    p.x = mb.x - p.w - 12;
    p.y = 10;
  }

  // The HUD's buttons: the speed button in the play modes, the reset button outside "game".
  const bool play = isPlayMode(mode);
  const int x0 = menuBar ? 15 : 155;
  control(ui, c.cmdSpeed).x = x0;
  control(ui, c.cmdReset).x = x0 + 70;
  control(ui, c.cmdSpeed).visible = play && !complete;
  control(ui, c.cmdReset).visible = play && mode != Mode::Game && !complete;
  for (int k = 0; k < 2; ++k) {
    Control& s = control(ui, k == 0 ? c.sldHudSound : c.sldHudMusic);
    s.x = w - 200 + 100 * k - 5;
    s.y = h - kVolumeIconHeight;
    s.visible = !complete;
  }
  control(ui, c.sldHudSound).value = game.audio.soundvolume;
  control(ui, c.sldHudMusic).value = game.audio.musicvolume;
  Control& fps = control(ui, c.lblFps);
  fps.y = h - fps.h - 4;
}

void handleInput(Game& game, Host& host, const InputEvent& e) {
  LoopState& loop = game.loop;
  ScreensState& sc = game.screens;
  switch (e.type) {
    case InputEvent::Type::MouseMove:
      // A left-button drag that comes onto a volume icon from elsewhere takes that volume
      // up, as a press on it does.
      if ((sc.heldButtons & kLeftButton) && game.ui.captured == kNoControl) {
        for (const ControlId s : {sc.c.sldHudSound, sc.c.sldHudMusic})
          if (s != kNoControl && isShown(game.ui, s) && screenBox(game.ui, s).contains(e.x, e.y)) {
            game.ui.captured = s;
            break;
          }
      }
      // The controls see the move first; the level sees it unless a control holds the press.
      uiMouseMove(game, host, e.x, e.y, sc.heldButtons);
      // The task menu follows the pointer over itself (its tiles, headers and medals; the
      // arrows have their own looks).
      if (isShown(game.ui, sc.c.taskMenu) && screenBox(game.ui, sc.c.taskMenu).contains(e.x, e.y) &&
          game.ui.hover != game.campaign.menu.cmdNext && game.ui.hover != game.campaign.menu.cmdPrev &&
          game.ui.hover != game.campaign.menu.lblNeeded)
        taskMenuPointer(game, e.x, e.y, false);
      votePointer(game, e.x, e.y);
      if (game.ui.captured == kNoControl && !modalOpen(game.ui))
        editorMouseMove(game, host, sc.canvasButtons, e.modifiers, e.x, e.y);
      loop.mousex = static_cast<float>(e.x);
      loop.mousey = static_cast<float>(e.y);
      break;
    case InputEvent::Type::MouseDown:
      sc.heldButtons |= e.button;
      loop.mousex = static_cast<float>(e.x);
      loop.mousey = static_cast<float>(e.y);
      // The press that puts the level's card away goes no further when it landed on it.
      if (takeLevelCardPress(game, e.x, e.y)) break;
      // A press the controls take never reaches the level.
      if (!uiMouseDown(game, host, e.x, e.y, e.button, e.modifiers)) {
        // A press on the level speeds the tally up as a press on it does (not the summary).
        fastForwardTally(game);
        sc.canvasButtons |= e.button;
        loop.mousebutton = static_cast<int16_t>(e.button);
        editorMouseDown(game, host, e.button, e.modifiers, e.x, e.y);
      }
      break;
    case InputEvent::Type::MouseUp:
      sc.heldButtons &= ~e.button;
      uiMouseUp(game, host, e.x, e.y, e.button);
      // The level hears the release of every press it heard.
      if (sc.canvasButtons & e.button) {
        sc.canvasButtons &= ~e.button;
        editorMouseUp(game, host, e.button, e.modifiers, e.x, e.y);
      }
      loop.mousebutton = 0;
      break;
    case InputEvent::Type::Wheel: uiWheel(game, e.x, e.y, e.wheel); break;
    case InputEvent::Type::Text: uiText(game, e.text); break;
    case InputEvent::Type::Leave:
      uiPointerLeft(game.ui);
      break;
    case InputEvent::Type::KeyDown: {
      const bool alt = e.modifiers & kAltHeld, ctrl = e.modifiers & kCtrlHeld;
      if ((e.text == "F11" && !ctrl && !alt) || (alt && (e.text == "Return" || e.text == "Keypad Enter"))) {
        toggleFullscreen(game, host);
        break;
      }
      if (e.text == "Escape") {
        // Escape closes the topmost of: an open menu, a modal, a text entry, a panel;
        // only when there is none does it count toward leaving the level. Level Properties
        // closes at once, a box being typed in with it, without Apply reading the goals.
        bool closed = false;
        if (game.ui.openPopup == kNoControl && !modalOpen(game.ui) && levelPropertiesOpen(game)) {
          if (game.ui.focus != kNoControl) setFocus(game.ui, host, kNoControl);
          closeLevelProperties(game);
          closed = true;
        }
        if (!closed) closed = uiEscape(game, host);
        if (!closed && isShown(game.ui, sc.c.settings)) {
          control(game.ui, sc.c.cmdSettingsOK).onClick();
          closed = true;
        }
        if (!closed && isShown(game.ui, sc.c.options)) {
          setVisible(game.ui, sc.c.options, false);
          closed = true;
        }
        if (!closed) closed = editorEscape(game, host);
        if (closed) loop.escapeSwallowed = kTrue;
        break;
      }
      if (!uiKeyDown(game, host, e.text, e.modifiers) && !gameKeysBlocked(game))
        editorKeyDown(game, host, e.text, e.modifiers);
      break;
    }
    case InputEvent::Type::KeyUp:  // the frame loop lets a swallowed Escape go
      break;
    case InputEvent::Type::Resize:
      if (e.x > 0 && e.y > 0) applyScale(game, host);
      break;
    case InputEvent::Type::Close:
      if (!loop.exitrequested) closeWindow(game);
      break;
  }
}

void recordFrame(Game& game) {
  SettingsState& s = game.settings;
  const ScreenControls& c = game.screens.c;
  if (c.lblRecord != kNoControl) control(game.ui, c.lblRecord).visible = s.recording != 0;
  if (!s.recording) return;
  const auto stop = [&game](const std::string& why) {
    game.settings.recording = kFalse;
    if (game.screens.c.chkRecord != kNoControl) setValue(game.ui, game.screens.c.chkRecord, 0);
    showMessage(game, why);
  };
  if (s.recordcount >= kMaxRecordFrames) {
    stop("Recording stopped: " + std::to_string(kMaxRecordFrames) + " frames is the most one recording holds.");
    return;
  }
  s.recordcount = static_cast<int16_t>(s.recordcount + 1);
  if (c.lblRecord != kNoControl) control(game.ui, c.lblRecord).caption = "REC " + std::to_string(s.recordcount);
  const auto file = gamePath(game.folders.user, "\\record\\record" + std::to_string(s.recordcount) + ".bmp");
  auto temp = file;
  temp += ".part";
  std::error_code ec;
  if (!ensureParentFolder(file) || !game.render.window.saveBmp(temp) || (std::filesystem::rename(temp, file, ec), ec)) {
    std::filesystem::remove(temp, ec);
    stop("Recording stopped: could not write " + file.string() + ".");
  }
}

}  // namespace fizz
