#include "editor/palette.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound_bank.h"
#include "base/text.h"
#include "editor/editor_state.h"
#include "editor/properties.h"
#include "machines/motion.h"
#include "render/field_drawing.h"
#include "render/platform_drawing.h"
#include "render/wire_drawing.h"
#include "sim/kind_classes.h"

namespace fizz {

namespace {

constexpr int kCellPitch = kPaletteCellPitch;
constexpr int kRowPitch = 70;    // between wrapped rows
constexpr double kTextSize = 12;
constexpr int kLabelLineStep = 14;                  // between the two lines of a long label
constexpr int kLabelCentre = 25;                    // a label's centre, right of its cell's corner
constexpr int kLabelGap = 3;                        // the least space beside a label
constexpr int kTabWidth = 80;
constexpr int kBorderWidth = 7;                     // the panel's frame
constexpr int kPlayEditPictureLeft = 45;
constexpr Rgb kCountPlate = rgb(250, 247, 240);     // behind a cell's count

constexpr std::array<std::string_view, kPaletteTabs> kTabNames = {"Solid", "Non-Solid", "Point", "Wire", "Logic"};
constexpr std::array<std::string_view, kPaletteTabs> kTabControlNames = {"palTabSolid", "palTabNonSolid", "palTabPoint",
                                                                         "palTabWire", "palTabLogic"};

// Type words of the logic boxes, in the order a removed box is matched by.
constexpr std::string_view kLogicTypeWords[] = {"*and", "*or", "*xr", "*counter", "*timer", "*goal", "*buffer", "*pushbutton"};

Rgb grey(int g) { return rgb(g, g, g); }

// An item name split at ":": a logic entry ("and:LogicBox:*and") gives its label, kind and
// type word; any other name is its own label and kind, with no options.
struct ItemParts {
  std::string_view label, kind, options;
  bool logic = false;
};

ItemParts splitItem(std::string_view name) {
  const auto parts = splitText(name, ':');
  if (parts.size() < 3) return {parts[0], parts[0], {}, false};
  return {parts[0], parts[1], parts[2], true};
}

// Each item as the player reads it, by its entry text in lower case: the label under its
// cell and the hint that says what it does. The entry text stays the kind key that files
// and the editor's press use; only these words are shown.
struct ItemWords {
  std::string_view entry, label, hint;
};
constexpr ItemWords kItemWords[] = {
    {"solid", "Solid", "Solid: a plain block that dots bounce and roll on"},
    {"ice", "Ice", "Ice: a slippery block; dots slide along its top"},
    {"trampoline", "Trampoline", "Trampoline: a block that bounces dots back up"},
    {"conveyor", "Conveyor", "Conveyor: carries dots along its top"},
    {"push", "Push", "Push: an area that pushes dots the way its arrow points"},
    {"attract", "Attract", "Attract: a magnet that pulls nearby dots in"},
    {"repel", "Repel", "Repel: a magnet that pushes nearby dots away"},
    {"fan", "Fan", "Fan: blows dots along its cone"},
    {"boost", "Boost", "Boost: an area that speeds dots up"},
    {"sludge", "Sludge", "Sludge: an area that slows dots down"},
    {"water", "Water", "Water: an area that slows dots and lifts them up"},
    {"button", "Button", "Button: switches on when enough dots hit it; wire it to a machine"},
    {"spout", "Spout", "Spout: pours out the level's dots"},
    {"inarea", "In area", "In area: an area that counts the dots inside it and switches on at its threshold"},
    {"hydraulic", "Piston", "Piston: pushes its head out and back, carrying what is attached"},
    {"circlehydraulic", "Circle piston", "Circle piston: an arm that turns round its anchor, carrying what is attached"},
    {"wire", "Wire", "Wire: carries a signal from a button or logic box to a machine"},
    {"label", "Label", "Label: a line of text on the level"},
    {"nobuild", "No build", "No build: an area where players may not place parts"},
    {"nail", "Nail", "Nail: pins objects together so they move as one"},
    {"not:logicbox:", "Not", "Not box: on while its input is off"},
    {"and:logicbox:*and", "And", "And box: on while all its inputs are on"},
    {"or:logicbox:*or", "Or", "Or box: on while any of its inputs is on"},
    {"xor:logicbox:*xr", "Xor", "Xor box: on while an odd number of its inputs are on"},
    {"timer:logicbox:*timer", "Timer", "Timer box: switches itself on and off, on a beat you set"},
    {"count:logicbox:*counter", "Counter", "Counter box: switches on once it has counted enough input pulses"},
    {"goal:logicbox:*buffer", "Buffer", "Buffer box: passes its input on after a delay you set"},
    {"pushbutton:logicbox:*pushbutton", "Push-button", "Push-button box: click it while the level runs to send a signal"},
    {"goal:logicbox:*goal", "Goal", "Goal box: the level is solved when its input switches on"},
};

const ItemWords* itemWords(std::string_view entryText) {
  const std::string key = toLower(entryText);
  for (const ItemWords& w : kItemWords)
    if (w.entry == key) return &w;
  return nullptr;
}

constexpr std::array<std::string_view, kPaletteTabs> kTabHints = {
    "Solid: blocks the dots land on: plain, ice, trampoline, conveyor, button",
    "Non-Solid: areas the dots pass through: push, boost, sludge, water, in area, no build",
    "Point: magnets, fan, spout and label",
    "Wire: pistons, circle pistons, wires and nails, the parts that move and switch",
    "Logic: boxes that combine signals, keep time and finish the level",
};

// Where the cells of this drawing go: the item area's start, the cells per row, and the
// first (top) row's corner.
struct CellLayout {
  int a = 0;        // 220 in "gameedit", 140 in "mapedit"
  int columns = 1;
  int rows = 1;
  int windowHeight = 0;

  int column(int s) const { return s % columns; }
  int row(int s) const { return s / columns; }
  // The bottom of the window as the cell's row sees it: the last row sits where a single
  // row would, the rows before it 70 pixels higher each.
  int base(int s) const { return windowHeight - kRowPitch * (rows - 1 - row(s)); }
  int left(int s) const { return kCellPitch * column(s) + a; }
};

int itemAreaStart(Mode m) { return m == Mode::GameEdit ? 220 : 140; }

// Cells per row: as many as fit before the window's right edge (a cell's hit area reaches
// 70 pixels right of its corner), at most 20.
int columnsFor(int a, int windowWidth) {
  const int fit = (windowWidth - 1 - (a - 2) - 70) / kCellPitch + 1;
  return std::clamp(fit, 1, kPaletteSlots);
}

// An entry is offered in this drawing: in "gameedit" when the level grants it, in
// "mapedit" when it belongs to the selected tab. Entries without text (29, 30) never are.
bool entryShown(const EditorContext& game, int k) {
  const LevelInfo& info = game.level.info;
  if (info.paletteText[k].empty()) return false;
  if (game.loop.mode == Mode::GameEdit) return info.amt[k] >= 1;
  const int tab = game.editor.category;
  return tab >= 0 && tab < kPaletteTabs && info.paletteCategory[k] == toLower(kTabNames[tab]);
}

// The panel's box in window pixels from the previous drawing's last slot; the width grows
// with the widest row and stays inside the window.
void placePanel(EditorContext& game, const CellLayout& cells) {
  PaletteState& pal = game.editor.palette;
  const Surface& window = game.render.window;
  const int last = pal.lastSlot;
  const int rows = last >= 0 ? last / cells.columns + 1 : 1;
  const int lastColumn = rows > 1 ? cells.columns - 1 : last;
  const int textureHeight = game.render.sprites.pctMaterialsMenu[1].height();
  pal.left = 20;
  pal.width = 290 + 100 * lastColumn - (game.loop.mode == Mode::MapEdit ? 140 : 0);
  pal.width = std::min(pal.width, window.width() - pal.left);
  pal.top = window.height() - 110 - kRowPitch * (rows - 1);
  pal.height = 3 * textureHeight + kRowPitch * (rows - 1);
}

// The texture in a grid over the panel: whole tiles, then narrower ones to meet the edges.
void drawBackground(EditorContext& game) {
  const PaletteState& pal = game.editor.palette;
  const Surface& tex = game.render.sprites.pctMaterialsMenu[1];
  if (tex.empty()) return;
  Surface& s = game.render.window;
  for (int y = 0; y < pal.height; y += tex.height())
    for (int x = 0; x < pal.width; x += tex.width())
      s.copyFrom(pal.left + x, pal.top + y, std::min(tex.width(), pal.width - x), std::min(tex.height(), pal.height - y),
                 tex, 0, 0);
}

// The border from the 13 x 13 frame picture: 7 x 7 corners, the middle row and column
// stretched along the edges.
void drawBorder(EditorContext& game) {
  const PaletteState& pal = game.editor.palette;
  const Surface& f = game.render.sprites.pctMaterialsMenu[0];
  if (f.empty()) return;
  Surface& s = game.render.window;
  const int l = pal.left, t = pal.top, w = pal.width, h = pal.height;
  s.copyFrom(l, t, 7, 7, f, 0, 0);
  s.stretchFrom(l, t + 7, 7, h - 14, f, 0, 6, 7, 1);
  s.copyFrom(l, t + h - 7, 7, 7, f, 0, 6);
  s.stretchFrom(l + 7, t, w - 14, 7, f, 6, 0, 1, 7);
  s.stretchFrom(l + 7, t + h - 7, w - 7, 7, f, 6, 6, 1, 7);
  s.copyFrom(l + w - 7, t, 7, 7, f, 6, 0);
  s.stretchFrom(l + w - 7, t + 7, 7, h - 14, f, 6, 6, 7, 1);
  s.copyFrom(l + w - 7, t + h - 7, 7, 7, f, 6, 6);
}

void drawTabs(EditorContext& game, int a) {
  PaletteState& pal = game.editor.palette;
  Surface& s = game.render.window;
  pal.tabLeft = a - 100;
  pal.tabTop = s.height() - 115;
  for (int i = 0; i < kPaletteTabs; ++i) {
    const int y = pal.tabTop + 20 * i;
    const Rgb fill = i == game.editor.category ? rgb(200, 200, 230) : rgb(240, 240, 250);
    s.box(pal.tabLeft, y, pal.tabLeft + kTabWidth, y + 17, grey(60), Pen{}, Fill{FillStyle::Solid, fill});
    // The name centred in its tab (the longest, "Non-Solid", would touch the tab's edge at
    // the usual 10 pixels in) and raised a little, so that the tail of "Logic" stays inside.
    const int x = pal.tabLeft + std::min(10, (kTabWidth - s.textWidth(kTabNames[i], kTextSize)) / 2);
    s.drawText(x, y - 2, kTabNames[i], grey(pal.tabHasItems[i] ? 50 : 160), kTextSize);
  }
}

void drawBadges(EditorContext& game) {
  if (game.selection.bandMode != 0) return;
  const LoopState& loop = game.loop;
  const Sprites& sp = game.render.sprites;
  const int x = floorInt(loop.mousex) + 16, y = floorInt(loop.mousey);
  const auto badge = [&](int sprite) {
    const Surface& pic = sp.at(sprite);
    game.render.window.copyMasked(x, y, pic.width(), pic.height(), pic, sp.at(sprite + 1), 0, 0);
  };
  if (loop.shifthold == 5) badge(slot::kShiftBadge);
  if (loop.althold == 5) badge(slot::kAltBadge);
}

// The level's own rows 4998, kept aside while the previews use them.
struct KeptRows {
  Platform platform;
  PlatformStrings strings;
  Wire wire;
};

KeptRows keepPreviewRows(const Level& level) {
  return {level.platforms[kPalettePreviewRow], level.strings[kPalettePreviewRow], level.wires[kPalettePreviewRow]};
}

void restorePreviewRows(Level& level, KeptRows&& kept) {
  level.platforms[kPalettePreviewRow] = kept.platform;
  level.strings[kPalettePreviewRow] = std::move(kept.strings);
  level.wires[kPalettePreviewRow] = kept.wire;
}

// One behaviour step of a preview piston or arm, paused or not: what the frame's behaviour
// pass does for one (nothing is on, nothing carried), so that its head is placed. The pass
// itself leaves row 4998 alone while paused: there it is a level's own row.
void stepPreview(EditorContext& game, int i) {
  Platform& p = game.level.platforms[i];
  p.lastx = p.x;
  p.lasty = p.y;
  updateMotion(game, i);
}

// The live picture of an object item in its cell (cell corner at window point (x, y)).
void drawObjectPreview(EditorContext& game, const ItemParts& item, int x, int y) {
  Level& level = game.level;
  const int i = kPalettePreviewRow;
  const LevelInfo& info = level.info;
  level.platforms[i] = Platform{};
  level.strings[i] = PlatformStrings{};
  level.strings[i].texture = game.editor.palette.previewTexture;
  Platform& p = level.platforms[i];
  p.inuse = kTrue;
  p.kind = kindFromName(toLower(item.kind));
  setOptions(level, i, item.options);
  p.x = static_cast<float>(x - info.viewx);
  p.y = static_cast<float>(y - info.viewy);
  p.w = 50;
  p.h = 20;
  if (isFixedSizeKind(p)) {
    p.w = p.h = 10;
    p.x += 20;
    p.y += 5;
  }
  p.lastx = p.px = p.x;
  p.lasty = p.py = p.y;
  p.power = 100;
  p.param = 100;
  p.state = 50;
  p.count = 0;
  p.dx = 20;
  p.dy = 0;
  p.selected = kFalse;
  p.attachedto = -1;
  if (p.kind == Kind::Hydraulic) {
    p.x -= 12.5f;
    stepPreview(game, i);
  }
  if (p.kind == Kind::Hydraulic || p.kind == Kind::CircleHydraulic) {
    p.attachedto = -1;
    p.state = roundToInt(p.power / 4.0 * 3);
    stepPreview(game, i);
  }
  p.hasattached = kTrue;
  drawFieldEffects(game, i);
  drawPlatform(game, i, false);
  if (!level.strings[i].texture.empty()) game.editor.palette.previewTexture = level.strings[i].texture;
}

void drawWirePreview(EditorContext& game, int x, int y) {
  Level& level = game.level;
  Wire& wire = level.wires[kPalettePreviewRow];
  wire = Wire{};
  wire.inuse = kTrue;
  for (int j = 0; j < kWirePointSlots; ++j) {
    wire.px[j] = wire.py[j] = -1;
    wire.ptlink[j] = kLinkNone;
  }
  wire.px[0] = static_cast<float>(x - level.info.viewx);
  wire.py[0] = static_cast<float>(y - level.info.viewy);
  wire.px[1] = wire.px[0] + 50;
  wire.py[1] = wire.py[0] + 20;
  wire.lastpoint = 1;
  drawWire(game, game.render.window, kPalettePreviewRow);
}

// The label under a cell, centred on its picture: on one line when it has the room, else on two
// set closer than the font's line height, the first right under the picture, so that both
// stay above the panel's bottom border. The count sits at the cell's top right on a small
// plate of paper, since the picture under it may be as dark as its digits.
void drawLabelAndCount(EditorContext& game, std::string_view label, int32_t left, int x, int base, int room) {
  Surface& s = game.render.window;
  const std::vector<std::string> lines = paletteLabelLines(s, label, room);
  int y = lines.size() > 1 ? base - 60 : base - 55;
  for (const std::string& line : lines) {
    const int lx = x + kLabelCentre - s.textWidth(line, kTextSize) / 2;
    s.drawText(lx + 1, y + 1, line, grey(200), kTextSize);
    s.drawText(lx, y, line, grey(50), kTextSize);
    y += kLabelLineStep;
  }
  std::string count = "x";
  count += std::to_string(left);
  const int tw = s.textWidth(count, kTextSize);
  s.box(x + 45 - tw, base - 73, x + 51, base - 60, grey(150), Pen{}, Fill{FillStyle::Solid, kCountPlate});
  s.drawText(x + 48 - tw, base - 76, count, grey(50), kTextSize);
}

// The cells of this drawing, in entry order; returns the last slot index.
// The room each shown slot's label has on one line: twice the distance from its cell's
// centre to the nearest thing beside it, less a gap: the neighbouring labels of its row at
// their whole widths (so two neighbours that both keep one line never meet), the tabs or
// the play-edit picture left of the first column, the panel's border right of the last.
std::vector<int> labelRooms(const EditorContext& game, const CellLayout& cells, const std::vector<int>& shown) {
  const Surface& s = game.render.window;
  const PaletteState& pal = game.editor.palette;
  const int n = static_cast<int>(shown.size());
  std::vector<int> widths;
  for (const int k : shown) widths.push_back(s.textWidth(paletteLabel(game.level.info.paletteText[k]), kTextSize));
  const int leftLimit = game.loop.mode == Mode::GameEdit ? kPlayEditPictureLeft + game.render.sprites.pctMaterialsMenu[2].width()
                                                         : pal.tabLeft + kTabWidth;
  const int rightLimit = pal.left + pal.width - kBorderWidth;
  std::vector<int> rooms;
  for (int i = 0; i < n; ++i) {
    const int centre = cells.left(i) + kLabelCentre;
    const int left = cells.column(i) == 0 ? leftLimit : cells.left(i - 1) + kLabelCentre + (widths[i - 1] + 1) / 2;
    const int right = i + 1 < n && cells.column(i + 1) != 0 ? cells.left(i + 1) + kLabelCentre - (widths[i + 1] + 1) / 2
                                                             : rightLimit;
    rooms.push_back(2 * (std::min(centre - left, right - centre) - kLabelGap));
  }
  return rooms;
}

int drawItems(EditorContext& game, const CellLayout& cells) {
  PaletteState& pal = game.editor.palette;
  const LevelInfo& info = game.level.info;
  std::vector<int> shown;
  for (int k = 0; k < kPaletteEntries && k < kPaletteCells; ++k) {
    if (info.paletteText[k].empty()) continue;
    if (game.loop.mode == Mode::GameEdit && info.amt[k] < 1) continue;
    for (int t = 0; t < kPaletteTabs; ++t)
      if (info.paletteCategory[k] == toLower(kTabNames[t])) pal.tabHasItems[t] = true;
    if (entryShown(game, k)) shown.push_back(k);
  }
  const std::vector<int> rooms = labelRooms(game, cells, shown);
  int s = -1;
  for (const int k : shown) {
    const std::string& name = info.paletteText[k];
    s += 1;
    const ItemParts item = splitItem(name);
    const bool isWire = toLower(item.kind) == "wire";
    pal.slots[s] = isWire ? std::string("wire") : name;
    pal.slotEntry[s] = k;
    const int x = cells.left(s), base = cells.base(s);
    if (s == 0) {
      pal.cellX = static_cast<float>(x - 2);
      pal.cellY = static_cast<float>(base - 82);
    }
    if (isWire) {
      drawWirePreview(game, x, base - 80);
    } else {
      if (game.editor.createItem == toLower(name))
        game.render.window.box(x - 2, base - 82, x + 53, base - 57, rgb(0, 0, 0), Pen{2});
      drawObjectPreview(game, item, x, base - 80);
    }
    drawLabelAndCount(game, paletteLabel(name), info.amtleft[k], x, base, rooms[static_cast<size_t>(s)]);
  }
  return s;
}

// The passive controls follow the cells and tabs as drawn: each covers the part of its
// cell (or tab) that no other cell's hit area reaches, so a press at its centre is its own.
void placeControls(EditorContext& game, bool tabs) {
  Ui& ui = game.ui;
  PaletteState& pal = game.editor.palette;
  for (const int id : pal.entryControls)
    if (id != kNoControl) control(ui, id).visible = false;
  for (int t = 0; t < kPaletteTabs; ++t) {
    if (pal.tabControls[t] == kNoControl) continue;
    Control& c = control(ui, pal.tabControls[t]);
    c.visible = tabs;
    c.x = pal.tabLeft;
    c.y = pal.tabTop + 20 * t;
  }
  if (!pal.shown) return;
  for (int s = 0; s <= pal.lastSlot; ++s) {
    const int k = pal.slotEntry[s];
    if (k < 0 || pal.entryControls[k] == kNoControl) continue;
    Control& c = control(ui, pal.entryControls[k]);
    c.visible = true;
    c.value = game.level.info.amtleft[k];  // the stock left, for whoever reads the controls
    c.x = floorInt(pal.cellX) + kCellPitch * (s % pal.columns);
    c.y = floorInt(pal.cellY) + kRowPitch * (s / pal.columns);
  }
}

}  // namespace

std::string paletteHint(const EditorContext& game, int entry) {
  const LevelInfo& info = game.level.info;
  if (entry < 0 || entry >= kPaletteEntries || info.paletteText[entry].empty()) return {};
  const std::string key = toLower(info.paletteText[entry]);
  const ItemWords* words = itemWords(key);
  std::string text = words ? std::string(words->hint) : paletteLabel(info.paletteText[entry]);
  const int32_t amt = info.amt[entry], left = info.amtleft[entry];
  if (game.loop.mode == Mode::GameEdit) return text + "; " + (left > 0 ? std::to_string(left) + " left" : "none left");
  if (game.loop.mode != Mode::MapEdit || key == "goal:logicbox:*goal") return text;  // the goal is the author's alone
  if (amt > 0) return text + "; players get " + std::to_string(amt) + ", right-click to change";
  return text + "; right-click to offer it to players";
}

std::vector<std::string> paletteLabelLines(const Surface& s, std::string_view label, int room) {
  if (s.textWidth(label, kTextSize) <= room) return {std::string(label)};
  std::vector<std::string> best = {std::string(label)};
  int bestWidth = s.textWidth(label, kTextSize);
  for (size_t at = 0; at + 1 < label.size(); ++at) {
    // A break at a space drops it; a break after a hyphen keeps the hyphen on the first line.
    if (label[at] != ' ' && label[at] != '-') continue;
    const size_t end = label[at] == '-' ? at + 1 : at;
    std::vector<std::string> two = {std::string(label.substr(0, end)), std::string(label.substr(at + 1))};
    const int w = std::max(s.textWidth(two[0], kTextSize), s.textWidth(two[1], kTextSize));
    if (w < bestWidth) {
      best = std::move(two);
      bestWidth = w;
    }
  }
  return best;
}

std::string paletteLabel(std::string_view entryText) {
  if (const ItemWords* words = itemWords(entryText)) return std::string(words->label);
  return std::string(splitItem(entryText).label);
}

void buildPaletteControls(EditorContext& game) {
  Ui& ui = game.ui;
  PaletteState& pal = game.editor.palette;
  for (int k = 0; k < kPaletteOffered; ++k) {
    std::string name = "pal";
    name += std::to_string(k);
    const ControlId id =
        addControl(ui, kNoControl, ControlKind::Label, std::move(name), 0, 0, 57, 45, paletteLabel(game.level.info.paletteText[k]));
    control(ui, id).passive = true;
    control(ui, id).visible = false;
    control(ui, id).hintText = [&game, k] { return paletteHint(game, k); };
    pal.entryControls[k] = id;
  }
  for (int t = 0; t < kPaletteTabs; ++t) {
    const ControlId id =
        addControl(ui, kNoControl, ControlKind::Label, std::string(kTabControlNames[t]), 0, 0, 81, 18, std::string(kTabNames[t]));
    control(ui, id).passive = true;
    control(ui, id).visible = false;
    control(ui, id).hint = std::string(kTabHints[t]);
    pal.tabControls[t] = id;
  }
}

void drawEditorOverlay(EditorContext& game) {
  PaletteState& pal = game.editor.palette;
  const Mode mode = game.loop.mode;
  if (!isEditMode(mode) || game.loop.levelcomplete) {
    pal.shown = false;
    placeControls(game, false);
    return;
  }
  drawBadges(game);

  Surface& window = game.render.window;
  CellLayout cells;
  cells.a = itemAreaStart(mode);
  cells.columns = columnsFor(cells.a, window.width());
  cells.windowHeight = window.height();
  int count = 0;
  for (int k = 0; k < kPaletteEntries; ++k) count += entryShown(game, k) ? 1 : 0;
  cells.rows = std::max(1, (count + cells.columns - 1) / cells.columns);
  pal.columns = cells.columns;

  placePanel(game, cells);
  drawBackground(game);
  if (mode == Mode::GameEdit) {
    const Surface& pic = game.render.sprites.pctMaterialsMenu[2];
    window.copyFrom(kPlayEditPictureLeft, pal.top + pal.height / 2 - pic.height() / 2 - 2, pic.width(), pic.height(), pic,
                    0, 0);
  }
  drawBorder(game);

  for (std::string& slot : pal.slots) slot.clear();
  pal.slotEntry.fill(-1);
  if (mode == Mode::MapEdit) drawTabs(game, cells.a);
  pal.tabHasItems.fill(false);

  KeptRows kept = keepPreviewRows(game.level);
  pal.lastSlot = drawItems(game, cells);
  restorePreviewRows(game.level, std::move(kept));

  pal.shown = true;
  placeControls(game, mode == Mode::MapEdit);
}

bool overPaletteTab(const EditorContext& game, int x, int y) {
  const PaletteState& pal = game.editor.palette;
  if (game.loop.mode != Mode::MapEdit || !pal.shown) return false;
  for (int i = 0; i < kPaletteTabs; ++i)
    if (x >= pal.tabLeft && x <= pal.tabLeft + 80 && y >= pal.tabTop + 20 * i && y <= pal.tabTop + 20 * i + 17) return true;
  return false;
}

bool palettePress(EditorContext& game, Host& host, int button, int x, int y) {
  PaletteState& pal = game.editor.palette;
  const Mode mode = game.loop.mode;
  if (!isEditMode(mode) || !pal.shown) return false;
  if (mode == Mode::MapEdit)
    for (int i = 0; i < kPaletteTabs; ++i)
      if (x >= pal.tabLeft && x <= pal.tabLeft + 80 && y >= pal.tabTop + 20 * i && y <= pal.tabTop + 20 * i + 17) {
        game.editor.category = static_cast<int16_t>(i);
        return true;
      }
  if (x < pal.left || x > pal.left + pal.width || y < pal.top || y > pal.top + pal.height) return false;

  const LevelInfo& info = game.level.info;
  for (int k = 0; k <= pal.lastSlot && k < kPaletteCells; ++k) {
    const std::string& name = pal.slots[k];
    if (name.empty()) continue;
    const int x1 = floorInt(pal.cellX) + kCellPitch * (k % pal.columns);
    const int y1 = floorInt(pal.cellY) + kRowPitch * (k / pal.columns);
    if (x < x1 - 20 || x > x1 + 70 || y < y1 - 40 || y > y1 + 60) continue;
    const std::string item = toLower(name);
    if (button != kRightButton) {
      if (item == game.editor.createItem) {
        game.editor.createItem.clear();
        return true;
      }
      const std::string before = game.editor.createItem;
      if (mode == Mode::MapEdit || stockLeft(game, name) > 0) game.editor.createItem = item;
      if (!game.editor.createItem.empty()) {
        if (game.editor.createItem != before) playSound(game, "mouse", 190, false, -1);
        game.editor.paletteClick = kTrue;
        return true;
      }
    } else if (mode == Mode::MapEdit && name != "goal:LogicBox:*goal") {
      int entry = -1;
      for (int e = 0; e < kPaletteEntries && entry < 0; ++e)
        if (equalsNoCase(info.paletteText[e], name)) entry = e;
      const std::string amount = entry >= 0 ? std::to_string(info.amt[entry]) : std::string("0");
      std::string tag = "amount*";
      tag += std::to_string(entry);
      openNumericEntry(game, host, std::move(tag), -1, x1 - 15, y1 + 6, 85, 12, amount);
      game.editor.dragMode = -1;
    }
  }
  return true;
}

int stockEntry(const LevelInfo& info, const Level& level, std::string_view kindText, int row) {
  std::string_view typeWord;
  if (row >= 0 && row < kPlatformRows && level.platforms[row].inuse && level.platforms[row].kind == Kind::LogicBox)
    for (const std::string_view word : kLogicTypeWords)
      if (hasOption(level, row, word)) {
        typeWord = word;
        break;
      }
  for (int k = 0; k <= kAllowanceScanLast; ++k) {
    const std::string& text = info.paletteText[k];
    if (text.empty()) continue;
    const ItemParts item = splitItem(text);
    const bool matches = item.logic && row >= 0 ? kindText == toLower(item.kind) && typeWord == item.options
                                                : equalsNoCase(text, kindText);
    if (matches) return k;
  }
  return -1;
}

void adjustStock(LevelContext& game, std::string_view kindText, int row, int delta) {
  const int k = stockEntry(game.level.info, game.level, kindText, row);
  if (k >= 0) game.level.info.amtleft[k] += delta;
}

int stockLeft(const LevelContext& game, std::string_view name) {
  const LevelInfo& info = game.level.info;
  for (int k = 0; k <= kAllowanceScanLast; ++k)
    if (equalsNoCase(info.paletteText[k], name)) return info.amtleft[k];
  return -1;
}

}  // namespace fizz
