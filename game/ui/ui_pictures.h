// The pictures of the controls, by file name in "gfx" (tools/assetgen paints every one).
//
// Boxes of any size are drawn from one picture cut in nine: the corners as they are, the
// edges and the middle stretched (kNineSliceCorner pixels from each edge form the corners).
// The key colour marks pixels that let the backdrop show through (rounded corners).
// A missing picture is drawn with plain shapes instead, so the controls work without the
// asset folder (tests).
#pragma once

#include <string_view>

#include "base/color.h"

namespace fizz::uipic {

constexpr Rgb kKey = rgb(255, 0, 255);

struct NineSlice {
  std::string_view file;
  int width, height;   // the picture's size
  int corner;          // corner pieces are corner x corner pixels
};

constexpr NineSlice kButton[2] = {{"uibutton0.png", 48, 28, 9}, {"uibutton1.png", 48, 28, 9}};  // plain, hovered
constexpr NineSlice kPanel = {"uipanel.png", 64, 64, 16};
constexpr NineSlice kField = {"uifield.png", 48, 24, 5};        // text box, list, drop-down
constexpr NineSlice kMenuBar = {"uimenubar.png", 64, 24, 3};
constexpr NineSlice kMenuPopup = {"uimenupopup.png", 48, 48, 6};
constexpr NineSlice kSliderTrack = {"uislidertrack.png", 48, 16, 7};
constexpr NineSlice kMenuColumn[2] = {{"uicolumn0.png", 48, 45, 10}, {"uicolumn1.png", 48, 45, 10}};  // the alternative menu column's items

// Plain pictures, drawn as they are (key colour transparent).
constexpr std::string_view kCheck[2] = {"uicheck0.png", "uicheck1.png"};     // 20 x 20 unchecked, checked
constexpr std::string_view kSliderThumb = "uisliderthumb.png";              // 14 x 24
constexpr std::string_view kArrow[2] = {"uiarrowleft.png", "uiarrowright.png"};  // 16 x 16 scroll bar arrows
constexpr std::string_view kDropArrow = "uidroparrow.png";                  // 12 x 8, a drop-down's arrow
constexpr std::string_view kCheckMark = "uicheckmark.png";                  // 12 x 12, a menu item's check
constexpr std::string_view kRecord[2] = {"uirecord0.png", "uirecord1.png"}; // 86 x 16: "RECORD" on red, off and on
constexpr std::string_view kMenuTitle = "uimenutitle.png";                  // 300 x 90: the game's name atop the main menu

}  // namespace fizz::uipic
