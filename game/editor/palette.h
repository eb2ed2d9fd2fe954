// The create palette: the strip at the bottom left of the two edit modes listing the items
// that may be created, with a live picture, a label and the stock left of each; the
// category tabs of "mapedit"; and the stock bookkeeping of play-edit.
//
// The palette is drawn every drawn frame by drawEditorOverlay, and the drawing is what lays
// it out: the panel's box, the first cell's corner, the item of each slot and the tabs are
// stored as they are drawn, and the editor's press (palettePress) tests against them.
// The panel's size follows the number of cells of the previous drawing, so it settles one
// frame after the offered items change. Only the items drawn own slots: an entry of another
// tab, or one without text (29, 30), holds none, so no press arms an item that is not shown.
//
// Cells sit 85 pixels apart in a row. When the next cell would pass the window's right edge
// (or a row already holds 20 cells) the cells go on in a new row 70 pixels below; the rows
// stack upward from the window's bottom, so the last row sits where a single row does and
// the panel grows upward. A cell's hit area reaches 20 left, 70 right, 40 above and 60 below
// its corner, and a cell takes a press before the cells after it, so where two cells' areas
// overlap the earlier one wins and every cell still owns the area it is drawn on.
//
// The previews are drawn from the palette preview rows (Platform and Wire row 4998). A level
// may hold objects in those rows too: each drawing keeps the rows aside and puts them back,
// so the level's own rows are never lost.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/config.h"

namespace fizz {
struct LevelContext;
struct LevelInfo;
struct Level;
struct EditorContext;
class Host;
class Surface;

constexpr int kPaletteSlots = 20;               // cells in one row at most
constexpr int kPaletteCells = kPaletteEntries;  // slots over every row
constexpr int kPaletteTabs = 5;

template <size_t N>
constexpr std::array<int, N> noControls() {
  std::array<int, N> ids{};
  ids.fill(-1);
  return ids;
}

struct PaletteState {
  int left = 20, top = 0, width = 0, height = 0;      // the panel
  float cellX = 0, cellY = 0;                         // the first cell's top-left corner
  int columns = kPaletteSlots;                        // cells per row in this drawing
  std::array<std::string, kPaletteCells> slots;       // the item of each shown slot this drawing
  std::array<int, kPaletteCells> slotEntry = noControls<kPaletteCells>();  // its palette entry, -1
  int tabLeft = 40, tabTop = 0;
  std::array<bool, kPaletteTabs> tabHasItems{};
  int lastSlot = -1;                                  // the last slot index used
  bool shown = false;                                 // drawn in the last drawn frame
  std::string previewTexture;                         // the previews' block texture, kept so
                                                      // they do not flicker
  std::array<int, kPaletteEntries> entryControls = noControls<kPaletteEntries>();  // "pal0".."pal28"
  std::array<int, kPaletteTabs> tabControls = noControls<kPaletteTabs>();  // "palTabSolid".."palTabLogic"
};

// Makes the passive controls that name the palette's cells and tabs.
void buildPaletteControls(EditorContext& game);
// The palette and the Shift/Alt badges (every drawn frame, edit modes only).
void drawEditorOverlay(EditorContext& game);
// A press at window point (x, y): a tab, an item cell (arm, disarm, the allowance entry).
// True when the press was on a tab or inside the palette panel (the editor stops there).
bool palettePress(EditorContext& game, Host& host, int button, int x, int y);
// The pointer is over a category tab ("mapedit").
bool overPaletteTab(const EditorContext& game, int x, int y);
// The entry of info's palette whose stock an object of `level` stands for (row -1: by item
// name), -1 when none.
int stockEntry(const LevelInfo& info, const Level& level, std::string_view kindText, int row);
// Adds delta to the stock of the entry that an object stands for (row -1: by item name).
void adjustStock(LevelContext& game, std::string_view kindText, int row, int delta);
// The stock left of the entry named name (any case), -1 when none.
int stockLeft(const LevelContext& game, std::string_view name);
// The hint of palette entry k: what the item does, then in "gameedit" how many are left,
// in "mapedit" how many the players get and that a right-click sets it.
std::string paletteHint(const EditorContext& game, int entry);
// The label a palette entry shows, in the player's words ("Circle piston" for
// "CircleHydraulic", "And" for "and:LogicBox:*and", "Buffer" for the buffer box); an entry
// the game does not know shows its first part.
std::string paletteLabel(std::string_view entryText);
constexpr int kPaletteCellPitch = 85;  // between neighbouring cells of a row
// The lines a label is drawn in on s: one when it is no wider than room (what its
// neighbours leave it), else two, split at the space or after the hyphen that leaves the
// longer line shortest (a label with neither stays whole; the game's own labels all have
// the room or break).
std::vector<std::string> paletteLabelLines(const Surface& s, std::string_view label, int room);

}  // namespace fizz
