// The game's pictures: the `Tile` slot table and the few pictures that have names instead
// of slot numbers (the HUD's volume icons and small buttons, the palette's frame and
// texture, the settings panel's rows and border, the intro logo).
//
// Every picture is an ordinary PNG or BMP file in the asset folder's "gfx", found by name:
// slot n is "tile<n>.png" (or ".bmp"), so an artist can replace any one of them. A slot
// without a file holds an empty picture, and copying from an empty picture draws nothing.
//
// Sizes and grids are fixed by the drawing rules that use them (platform_drawing.cpp,
// hud.cpp, intro.cpp); tools/assetgen draws a picture for every slot at its size.
//
// Tile sets. Block kinds are drawn from tile set t (solid 0, ice 1, conveyor 2,
// trampoline 3, button 4, push 5, sludge 6, boost 7, inarea 8, nobuild 9) with the
// slots, for v the variant:
//   1011 + 100t + v   interior fill, 60 x 60 (sets 0..4, v 0..3)
//   1021 + 100t + v   border picture, 60 x 60: a 3 x 3 grid of 20-pixel pieces
//   1031 + 100t + v   mask of the border picture
// and the drop shadow uses 2011 (fill), 2021 (border), 2031 (mask). Each set's slot
// 1011 + 100t carries a marker (tileTag): "" for sets whose interior is filled with the
// fill pictures, "-" for the push set (a direction arrow in the middle), "+" for sets
// with a centre icon.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "render/surface.h"

namespace fizz {
struct RenderContext;

constexpr int kTileSlots = 2100;  // slots 0..2099; the highest in use is 2031

// Slots of the pictures that the drawing rules name.
namespace slot {
constexpr int kSimpleBase = 0;          // 0..4: Simple block detail, 30 x 30, 10-pixel grid
constexpr int kRepel = 50;              // 10 x 10, mask 51
constexpr int kAttract = 52;            // 10 x 10, mask 53
constexpr int kFan = 54;                // 11 x 11, mask 55
constexpr int kLabelMarker = 56;        // 11 x 11, mask 57
constexpr int kSpout = 58;              // 30 x 30, mask 59 (the spout's field display)
constexpr int kHydraulicBase = 60;      // 10 x 10, mask 61
constexpr int kHydraulicHead = 62;      // 10 x 10, mask 63
constexpr int kHub = 64;                // 10 x 10, mask 65 (circular piston hub, nail)
constexpr int kGoalOn = 68, kGoalMask = 69, kGoalOff = 70;              // 20 x 20
constexpr int kPushButtonOn = 76, kPushButtonMask = 77, kPushButtonOff = 78;  // 30 x 30
constexpr int kBackgroundEdit = 100;    // 30 x 30 background tiles: "gameedit"
constexpr int kBackgroundOther = 101;   // any other mode
constexpr int kBackgroundMapEdit = 102; // "mapedit"
constexpr int kBackgroundComplete = 103;// the level-complete screen
constexpr int kBackgroundGame = 104;    // "game"
constexpr int kClock = 110;             // statistics icons, masks one above
constexpr int kSpeedArrow = 112;        // 13 x 15
constexpr int kEntities = 114;
constexpr int kEfficiency = 116;
constexpr int kEditIcon = 118;          // 13 x 15
constexpr int kLogo = 130;              // 265 x 100, combined by OR
constexpr int kPauseIcon = 140;         // 13 x 15
constexpr int kConveyorArrows = 145;    // 40 x 10, mask 146
constexpr int kShiftBadge = 170;        // 8 x 8, mask 171
constexpr int kAltBadge = 172;          // 8 x 8, mask 173
constexpr int kInputPort = 174;         // 30 x 15, opaque
constexpr int kOutputPort = 176;        // 30 x 15, opaque
constexpr int kLogicPlate = 200;        // 61 x 11
constexpr int kLogicLabels = 201;       // 201..207: inverter, and, or, xor, counter, timer, buffer
constexpr int kTileSetBase = 1011;      // tile set t starts at 1011 + 100t

// The pictures of tile set t (0..9, and kShadowSet) in variant v (0..3).
constexpr int tileFill(int t, int v) { return kTileSetBase + 100 * t + v; }
constexpr int tileBorder(int t, int v) { return kTileSetBase + 100 * t + 10 + v; }
constexpr int tileMask(int t, int v) { return kTileSetBase + 100 * t + 20 + v; }
// Area sets (5..9) fill nothing: their fill slots hold the centre icon, its mask and the
// icon of a player's own object in play-edit.
constexpr int areaIcon(int t) { return tileFill(t, 1); }
constexpr int areaIconMask(int t) { return tileFill(t, 2); }
constexpr int areaIconPlayer(int t) { return tileFill(t, 3); }
}  // namespace slot

// Tile set numbers of the block kinds, and the drop shadow's set.
constexpr int kTileSetCount = 10;
constexpr int kShadowSet = 10;  // slots 2011 (fill), 2021 (border), 2031 (mask)
namespace slot {
constexpr int kShadowFill = tileFill(kShadowSet, 0);
}  // namespace slot

// The marker of a slot ("" for most; see above).
std::string_view tileTag(int slot);

// File names in "gfx".
std::string tileFileName(int slot);                 // "tile<n>.png"
constexpr std::string_view kVolumeFile[2] = {"volume0.png", "volume1.png"};
// The same icons with every bar of their scale unlit.
constexpr std::string_view kVolumeUnlitFile[2] = {"volume0unlit.png", "volume1unlit.png"};
// The volume icons' scale: kVolumeBars bars rising to the right, the first kVolumeBarLeft
// pixels from the icon's left edge, one every kVolumeBarStep pixels.
constexpr int kVolumeBars = 6, kVolumeBarLeft = 34, kVolumeBarStep = 9;
constexpr std::string_view kSmallButtonFile[2] = {"smallbutton0.png", "smallbutton1.png"};
constexpr std::string_view kMaterialsMenuFile[3] = {"materialsmenu0.png", "materialsmenu1.png",
                                                    "materialsmenu2.png"};
constexpr std::string_view kPanelRowFile[2] = {"panelrow.png", "panelrowhover.png"};
constexpr std::string_view kPanelBorderFile = "panelborder.png";
constexpr std::string_view kIntroLogoFile = "intrologo.png";
constexpr std::string_view kIntroLogoMaskFile = "intrologomask.png";

// The game's typefaces, beside the program: the font of every text, and the one used when
// it is missing.
constexpr std::string_view kFontFile = "Quicksand-Light.ttf";
constexpr std::string_view kFallbackFontFile = "DejaVuSans.ttf";
// Letters every surface's text in the asset folder's fonts.
void useGameFonts(const std::filesystem::path& appFolder);

struct Sprites {
  std::vector<Surface> tile = std::vector<Surface>(kTileSlots);  // the `Tile` slots
  std::array<Surface, 2> pctVolume;        // sound, music (bottom right of the HUD)
  std::array<Surface, 2> pctVolumeUnlit;   // the same with no bar lit
  std::array<Surface, 2> pctSmallButton;   // plain, hovered
  std::array<Surface, 3> pctMaterialsMenu; // frame 13 x 13, texture, the play-edit picture
  std::array<Surface, 2> panelRow;         // settings rows 122 x 78: plain, hovered
  Surface panelBorder;                     // 11 x 11
  Surface introLogo, introLogoMask;        // four bands stacked vertically
  bool loaded = false;                     // loadSprites has run

  // An empty picture for slots out of range, so callers need not test.
  const Surface& at(int n) const;
};

// Loads every picture found in folder (missing files leave empty pictures). Returns the
// number of pictures read.
int loadSprites(Sprites& sprites, const std::filesystem::path& folder);
// The game's pictures from game.folders.app / "gfx".
int loadSprites(RenderContext& game);

}  // namespace fizz
