/*
 * Fills a Sprites table from picture files and answers lookups into it. loadSprites lists the
 * folder once and maps each "tile<digits>" PNG or BMP to its slot, then loads the named pictures
 * by PNG name with a BMP fallback. at() returns one shared empty picture for any slot outside the
 * table.
 */
#include "render/sprites.h"

#include <system_error>

#include "render/render_state.h"

namespace fizz {

// Only a set's first fill slot gets a marker: 1511 (set 5) gives "-", 1611 (set 6) gives "+", 1011
// (set 0) gives "".
std::string_view tileTag(int n) {
  // The marker sits on each tile set's first fill slot.
  for (int set = 0; set < kTileSetCount; ++set) {
    if (n != slot::tileFill(set, 0)) continue;
    if (set == 5) return "-";
    if (set >= 6) return "+";
    return "";
  }
  return "";
}

std::string tileFileName(int n) { return "tile" + std::to_string(n) + ".png"; }

const Surface& Sprites::at(int n) const {
  // Function-local static, so the reference returned for an out-of-range slot stays valid after
  // the call.
  static const Surface none;
  return n >= 0 && n < kTileSlots ? tile[n] : none;
}

namespace {

// A picture by its PNG name, or the BMP of the same stem.
bool loadPicture(Surface& s, const std::filesystem::path& folder, std::string_view png) {
  const std::filesystem::path file = folder / std::string(png);
  if (s.load(file)) return true;
  std::filesystem::path bmp = file;
  bmp.replace_extension(".bmp");
  std::error_code ec;
  return std::filesystem::exists(bmp, ec) && s.load(bmp);
}

}  // namespace

int loadSprites(Sprites& sprites, const std::filesystem::path& folder) {
  int n = 0;
  // Set before the folder check, so renderBackground's first-use load does not retry a missing
  // folder.
  sprites.loaded = true;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return 0;
  // Only the slots that have a file are read: list the folder once instead of trying 2100 names.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    if (name.rfind("tile", 0) != 0 || (ext != ".png" && ext != ".bmp")) continue;
    // The name without "tile" and the extension: "tile1021.png" gives "1021". Empty, over four
    // digits or non-digit names are skipped, which keeps stoi in range.
    const std::string digits = name.substr(4, name.size() - 4 - ext.size());
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const int k = std::stoi(digits);
    if (k >= kTileSlots) continue;
    // A PNG wins over a BMP of the same slot.
    if (ext == ".bmp") {
      std::filesystem::path png = entry.path();
      png.replace_extension(".png");
      if (std::filesystem::exists(png, ec)) continue;
    }
    // Each successful load adds one to the returned count.
    n += sprites.tile[k].load(entry.path());
  }
  for (int i = 0; i < 2; ++i) {
    n += loadPicture(sprites.pctVolume[i], folder, kVolumeFile[i]);
    n += loadPicture(sprites.pctVolumeUnlit[i], folder, kVolumeUnlitFile[i]);
    n += loadPicture(sprites.pctSmallButton[i], folder, kSmallButtonFile[i]);
    n += loadPicture(sprites.panelRow[i], folder, kPanelRowFile[i]);
  }
  for (int i = 0; i < 3; ++i) n += loadPicture(sprites.pctMaterialsMenu[i], folder, kMaterialsMenuFile[i]);
  n += loadPicture(sprites.panelBorder, folder, kPanelBorderFile);
  n += loadPicture(sprites.introLogo, folder, kIntroLogoFile);
  n += loadPicture(sprites.introLogoMask, folder, kIntroLogoMaskFile);
  return n;
}

void useGameFonts(const std::filesystem::path& appFolder) {
  Surface::setFonts(appFolder / std::string(kFontFile), appFolder / std::string(kFallbackFontFile));
}

int loadSprites(RenderContext& game) { return loadSprites(game.render.sprites, game.folders.app / "gfx"); }

}  // namespace fizz
