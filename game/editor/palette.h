// The create palette: the strip at the bottom left of the two edit modes listing the items
// that may be created, with a live picture, a label and the stock left of each; the
// category tabs of "mapedit"; and the stock bookkeeping of play-edit.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/config.h"

namespace fizz {
struct LevelContext;
struct EditorContext;
class Host;

constexpr int kPaletteSlots = 20;
constexpr int kPaletteTabs = 5;

struct PaletteState {
  int left = 20, top = 0, width = 0, height = 0;      // the panel
  float cellX = 0, cellY = 0;                         // the first cell's top-left corner
  std::array<std::string, kPaletteSlots> slots;       // the item of each slot this drawing
  int tabLeft = 40, tabTop = 0;
  std::array<bool, kPaletteTabs> tabHasItems{};
  int lastSlot = -1;                                  // the last slot index used
  std::array<int, kPaletteEntries> entryControls{};   // "pal0".."pal28", by palette index
  std::array<int, kPaletteTabs> tabControls{};        // "palTabSolid".."palTabLogic"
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
// Adds delta to the stock of the entry that an object stands for (row -1: by item name).
void adjustStock(LevelContext& game, std::string_view kindText, int row, int delta);
// The stock left of the entry named name (any case), -1 when none.
int stockLeft(const LevelContext& game, std::string_view name);

}  // namespace fizz
