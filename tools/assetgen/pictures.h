// The game's pictures: every `Tile` slot at its size and grid, the named pictures of the
// HUD, the palette, the settings panel and the intro (render/sprites.h lists them), and the
// controls' pictures (ui/ui_pictures.h lists them).
//
// One look for all of them: a single palette (below), light from the top left (highlights
// on top and left edges, shade on the bottom and right), a dark ink outline round every
// sprite so it reads on any backdrop, and materials told apart by colour and texture:
// stone-grey mottled blocks, glossy pale-blue ice, a red rubber trampoline over springs, a
// rubber belt round steel rollers, a raised amber button. The player's own objects in
// play-edit take a violet tint. Areas are hatches with transparent gaps, so the level
// shows through them. Everything is drawn here in code with fixed seeds, so every build
// writes the same files.
#pragma once

#include <filesystem>
#include <string_view>

#include "paint.h"

namespace fizz::gen {

// Writes every picture into folder; false (with a message on stderr) when one could not
// be written.
bool generatePictures(const std::filesystem::path& folder);

// ---- shared by the picture files ----

namespace palette {
constexpr Col kInk = col(40, 46, 58);
constexpr Col kWhite = col(255, 255, 255);
constexpr Col kStone = col(152, 156, 164), kStoneLight = col(208, 211, 216), kStoneDark = col(100, 104, 114);
constexpr Col kIce = col(184, 222, 244), kIceLight = col(246, 252, 255), kIceDark = col(106, 164, 206);
constexpr Col kSteel = col(166, 172, 184), kSteelLight = col(226, 230, 238), kSteelDark = col(98, 104, 118);
constexpr Col kRubber = col(58, 62, 72), kRubberLight = col(110, 116, 128);
constexpr Col kTramp = col(230, 86, 64), kTrampLight = col(255, 168, 138), kTrampDark = col(150, 44, 36);
constexpr Col kAmber = col(242, 176, 58), kAmberLight = col(255, 228, 146), kAmberDark = col(170, 102, 26);
constexpr Col kPlayer = col(156, 124, 236);  // the tint of the player's own objects
constexpr Col kRed = col(214, 62, 58), kGreen = col(58, 168, 86), kGold = col(250, 196, 48);
constexpr Col kInput = col(255, 236, 40), kOutput = col(255, 156, 84);
constexpr Col kPanel = col(238, 240, 244), kPanelLight = col(252, 253, 255), kPanelDark = col(170, 176, 188);
}  // namespace palette

class PictureWriter {
 public:
  explicit PictureWriter(const std::filesystem::path& folder) : folder_(folder) {}
  void save(const Surface& s, std::string_view name);
  void slot(int n, const Surface& s);
  void opaqueSlot(int n, const Layer& l) { slot(n, l.opaque()); }
  // A sprite slot and its mask slot from one layer.
  void maskedSlots(int spriteSlot, int maskSlot, const Layer& l);
  bool ok() const { return ok_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  bool ok_ = true;
};

// The font for text in pictures: bold when the system has it.
std::filesystem::path pictureFont(const std::filesystem::path& folder, bool bold);

void makeBlockPictures(PictureWriter& out);   // tile sets, Simple pictures, shadow
void makeObjectSprites(PictureWriter& out);   // point kinds, machines, logic, ports, icons
void makeScreenPictures(PictureWriter& out);  // backgrounds, logo, HUD, palette, panel, intro
void makeUiPictures(PictureWriter& out);      // the controls' boxes, buttons, marks and title

// The game's name in bold type with its bubbles, outlined in ink and shaded from teal to
// blue, on a transparent w x h layer (the intro's logo and the main menu's title).
Layer colouredLogo(const std::filesystem::path& font, int w, int h, double size);

}  // namespace fizz::gen
