// Drawing the controls: each kind from its pictures (ui/ui_pictures.h), or with plain
// shapes when a picture is missing.
#include <algorithm>

#include "ui/ui.h"
#include "ui/ui_pictures.h"
#include "ui/ui_text.h"

namespace fizz {

namespace {

constexpr Rgb kText = rgb(40, 46, 58);
constexpr Rgb kTextDisabled = rgb(150, 154, 162);
constexpr Rgb kSelection = rgb(150, 196, 250);
constexpr Rgb kFace = rgb(238, 240, 244);
constexpr Rgb kFaceHover = rgb(255, 236, 190);
constexpr Rgb kEdge = rgb(110, 116, 128);
constexpr Rgb kField = rgb(255, 255, 255);
constexpr Rgb kHintFace = rgb(255, 249, 222);

// Looks a picture up by file name and, on a miss, loads it from pictureFolder when the file
// exists; a missing file is stored as an empty Surface, so each later call finds that empty entry
// instead of asking the disk again. The returned reference points into a std::map, so later
// insertions leave it valid.
const Surface& picture(Ui& ui, std::string_view file) {
  auto it = ui.pictures.find(file);
  if (it == ui.pictures.end()) {
    Surface s;
    if (!ui.pictureFolder.empty()) {
      std::error_code ec;
      const auto path = ui.pictureFolder / std::string(file);
      if (std::filesystem::exists(path, ec)) s.load(path);
    }
    it = ui.pictures.emplace(std::string(file), std::move(s)).first;
  }
  return it->second;
}

// Box takes inclusive corners, hence the -1 on the right and bottom; a box with no width or height
// draws nothing.
void plainBox(Surface& s, const UiBox& b, Rgb face, Rgb edge) {
  if (b.w <= 0 || b.h <= 0) return;
  s.box(b.x, b.y, b.x + b.w - 1, b.y + b.h - 1, edge, Pen{}, Fill{FillStyle::Solid, face});
}

// A box of any size from a picture cut in nine; plain shapes when it is missing.
void nineSlice(Ui& ui, Surface& s, const uipic::NineSlice& n, const UiBox& b, Rgb face, Rgb edge) {
  // Falls back to a plain box when the picture is missing or the box is smaller than two corners
  // in either direction, because the middle pieces would have negative size.
  const Surface& p = picture(ui, n.file);
  if (p.empty() || b.w < 2 * n.corner || b.h < 2 * n.corner) {
    plainBox(s, b, face, edge);
    return;
  }
  // Destination and source are each split into corner, middle, corner. Example: corner 4, a 12x12
  // picture, a 40x20 box: xs = {x, x+4, x+36}, ws = {4, 32, 4}, us = {0, 4, 8}, uw = {4, 4, 4};
  // the corners keep their size and the edges and centre are stretched.
  const int c = n.corner, pw = p.width(), ph = p.height();
  const int xs[3] = {b.x, b.x + c, b.x + b.w - c};
  const int ws[3] = {c, b.w - 2 * c, c};
  const int us[3] = {0, c, pw - c};
  const int uw[3] = {c, pw - 2 * c, c};
  const int ys[3] = {b.y, b.y + c, b.y + b.h - c};
  const int hs[3] = {c, b.h - 2 * c, c};
  const int vs[3] = {0, c, ph - c};
  const int vh[3] = {c, ph - 2 * c, c};
  // The pieces go through a scratch picture so the key colour lets the backdrop through.
  Surface piece;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // A box exactly two corners wide or high has an empty middle, which is skipped.
      if (ws[i] <= 0 || hs[j] <= 0) continue;
      // A piece as large as its source (the corners, or a middle that happens to match) is copied
      // straight, without stretching.
      if (ws[i] == uw[i] && hs[j] == vh[j]) {
        s.copyKeyed(xs[i], ys[j], ws[i], hs[j], p, us[i], vs[j], uipic::kKey);
      } else {
        // The one scratch picture is resized for each stretched piece, and the stretched copy is
        // then drawn keyed.
        piece.resize(ws[i], hs[j]);
        piece.stretchFrom(0, 0, ws[i], hs[j], p, us[i], vs[j], uw[i], vh[j]);
        s.copyKeyed(xs[i], ys[j], ws[i], hs[j], piece, 0, 0, uipic::kKey);
      }
    }
}

// A picture as it is, key colour transparent; false when it is missing.
bool keyed(Ui& ui, Surface& s, std::string_view file, int x, int y) {
  const Surface& p = picture(ui, file);
  if (p.empty()) return false;
  s.copyKeyed(x, y, p.width(), p.height(), p, 0, 0, uipic::kKey);
  return true;
}

// Integer halves centre the text; text wider than the box starts left of the box rather than being
// cut.
void centredText(Surface& s, const UiBox& b, std::string_view text, double size, Rgb colour) {
  if (text.empty()) return;
  const int tw = s.textWidth(text, size), th = s.textHeight(size);
  s.drawText(b.x + (b.w - tw) / 2, b.y + (b.h - th) / 2, text, colour, size);
}

void leftText(Surface& s, int x, const UiBox& b, std::string_view text, double size, Rgb colour) {
  if (text.empty()) return;
  s.drawText(x, b.y + (b.h - s.textHeight(size)) / 2, text, colour, size);
}

// Without the check mark picture, a two-stroke tick of about 12x11 pixels is drawn from (x, y).
void drawCheckMark(Ui& ui, Surface& s, int x, int y) {
  if (keyed(ui, s, uipic::kCheckMark, x, y)) return;
  s.line(x + 1, y + 6, x + 4, y + 10, kText, Pen{2});
  s.line(x + 4, y + 10, x + 11, y + 1, kText, Pen{2});
}

void drawButton(Ui& ui, Surface& s, const Control& c, const UiBox& b) {
  // The hovered copy (1) shows only on an enabled button, so a disabled button never lights up.
  const int k = c.highlighted && c.enabled ? 1 : 0;
  // The picture name "uicolumn" selects the menu column's nine-slice instead of
  // "<picture>0.png"/"<picture>1.png"; an empty picture name or a missing file falls back to the
  // plain button nine-slice.
  if (c.picture == "uicolumn") {
    nineSlice(ui, s, uipic::kMenuColumn[k], b, k ? kFaceHover : kFace, kEdge);
  } else if (c.picture.empty() || !keyed(ui, s, c.picture + std::to_string(k) + ".png", b.x, b.y)) {
    nineSlice(ui, s, uipic::kButton[k], b, k ? kFaceHover : kFace, kEdge);
  }
  centredText(s, b, c.caption, c.textSize, c.enabled ? kText : kTextDisabled);
}

void drawCheckBox(Ui& ui, Surface& s, const Control& c, const UiBox& b) {
  const int k = c.value ? 1 : 0;
  // With a picture that loads, the picture alone is the check box and the caption is not drawn;
  // when it is missing, a red box is drawn, then the standard check picture and the caption in
  // white.
  if (!c.picture.empty()) {
    if (keyed(ui, s, c.picture + std::to_string(k) + ".png", b.x, b.y)) return;
    // The record box's own look when its picture is missing: "RECORD" on red.
    plainBox(s, b, rgb(200, 40, 40), rgb(90, 10, 10));
  }
  // The check picture is at most kCheckBoxSize square and centred vertically; the caption starts 6
  // pixels right of it.
  const int box = std::min(kCheckBoxSize, b.h);
  drawCheckPicture(ui, s, b.x, b.y + (b.h - box) / 2, k != 0);
  leftText(s, b.x + box + 6, b, c.caption, c.textSize, c.picture.empty() ? kText : rgb(255, 255, 255));
}

void drawSlider(Ui& ui, Surface& s, const Control& c, const UiBox& b) {
  nineSlice(ui, s, uipic::kSliderTrack, b, rgb(210, 214, 222), kEdge);
  const Surface& thumb = picture(ui, uipic::kSliderThumb);
  const int tw = thumb.empty() ? std::max(8, b.h * 2 / 3) : thumb.width();
  const int th = thumb.empty() ? b.h : thumb.height();
  // The range is at least 1, so a slider with minValue == maxValue does not divide by zero.
  const int range = std::max(1, c.maxValue - c.minValue);
  // The thumb's left edge moves linearly over b.w - tw. Example: w 100, thumb 10, range 0..100,
  // value 50: left = x + 90*50/100 = x + 45.
  const int left = b.x + (b.w - tw) * (c.value - c.minValue) / range;
  const int top = b.y + (b.h - th) / 2;
  if (thumb.empty()) plainBox(s, UiBox{left, top, tw, th}, c.highlighted ? kFaceHover : kFace, kEdge);
  else s.copyKeyed(left, top, tw, th, thumb, 0, 0, uipic::kKey);
}

void drawScrollBar(Ui& ui, Surface& s, const Control& c, const UiBox& b) {
  // Each arrow is as wide as the bar is high, but no wider than a third of its width. Example:
  // 150x16 gives 16-pixel arrows and a 118-pixel track, and the thumb is max(8, min(29, 14)) = 14
  // wide.
  const int a = std::min(c.h, c.w / 3);
  const UiBox track{b.x + a, b.y, b.w - 2 * a, b.h};
  nineSlice(ui, s, uipic::kSliderTrack, track, rgb(210, 214, 222), kEdge);
  for (int k = 0; k < 2; ++k) {
    const UiBox arrow{k ? b.x + b.w - a : b.x, b.y, a, b.h};
    const Surface& p = picture(ui, uipic::kArrow[k]);
    if (!p.empty()) {
      s.copyKeyed(arrow.x + (a - p.width()) / 2, arrow.y + (b.h - p.height()) / 2, p.width(), p.height(), p, 0, 0, uipic::kKey);
    } else {
      plainBox(s, arrow, kFace, kEdge);
      // Without arrow pictures, each arrow is a chevron; d is negative for the left arrow, so its
      // point faces left.
      const int cx = arrow.x + a / 2, cy = arrow.y + b.h / 2, d = k ? 3 : -3;
      s.line(cx - d, cy - 4, cx + d, cy, kText, Pen{2});
      s.line(cx + d, cy, cx - d, cy + 4, kText, Pen{2});
    }
  }
  const int range = std::max(1, c.maxValue - c.minValue);
  const int tw = std::max(8, std::min(track.w / 4, 14));
  const int left = track.x + (track.w - tw) * (c.value - c.minValue) / range;
  plainBox(s, UiBox{left, b.y + 1, tw, b.h - 2}, c.highlighted ? kFaceHover : kFace, kEdge);
}

void drawDropDown(Ui& ui, Surface& s, const Control& c, const UiBox& b) {
  nineSlice(ui, s, uipic::kField, b, kField, kEdge);
  // A value of -1 or one past the items shows an empty field.
  if (c.value >= 0 && c.value < static_cast<int>(c.items.size()))
    leftText(s, b.x + kTextBoxPadding, b, c.items[static_cast<size_t>(c.value)], c.textSize, kText);
  // Without the drop arrow picture, a small downward triangle of four shrinking lines is drawn 10
  // pixels from the right edge.
  if (!keyed(ui, s, uipic::kDropArrow, b.x + b.w - 16, b.y + (b.h - 8) / 2)) {
    const int cx = b.x + b.w - 10, cy = b.y + b.h / 2;
    for (int i = 0; i < 4; ++i) s.line(cx - 4 + i, cy - 2 + i, cx + 4 - i, cy - 2 + i, kText);
  }
}

// Rows are 1.6 times the text size but at least 14 pixels: text size 12 gives 19.
int rowHeight(const Control& c) { return std::max(14, static_cast<int>(c.textSize * 1.6)); }

void drawListBox(Ui& ui, Surface& s, const Control& c, const UiBox& b) {
  nineSlice(ui, s, uipic::kField, b, kField, kEdge);
  const int rh = rowHeight(c);
  // The rows that fit inside the 2-pixel inset, at least one; drawing starts at scroll and stops
  // at the end of the items.
  const int rows = std::max(1, (b.h - 4) / rh);
  for (int r = 0; r < rows; ++r) {
    const int item = c.scroll + r;
    if (item >= static_cast<int>(c.items.size())) break;
    const UiBox row{b.x + 2, b.y + 2 + r * rh, b.w - 4, rh};
    if (item == c.value) plainBox(s, row, kSelection, kSelection);
    leftText(s, row.x + 3, row, c.items[static_cast<size_t>(item)], c.textSize, kText);
  }
}

void drawTextBox(Ui& ui, Surface& s, const Control& c, const UiBox& b, bool focused) {
  // The edge turns blue while the box has the focus.
  const Rgb edge = focused ? rgb(60, 120, 200) : kEdge;
  if (c.colour) plainBox(s, b, *c.colour, edge);
  else nineSlice(ui, s, uipic::kField, b, kField, edge);
  const int x0 = b.x + kTextBoxPadding;
  // A selection is drawn only while focused and caret != anchor; its ends come from the widths of
  // the text before each byte offset, and because those offsets lie on character boundaries the
  // substr never splits a character.
  if (focused && c.caret != c.anchor) {
    const int a = std::min(c.caret, c.anchor), e = std::max(c.caret, c.anchor);
    const int xa = x0 + s.textWidth(std::string_view(c.text).substr(0, static_cast<size_t>(a)), c.textSize);
    const int xe = x0 + s.textWidth(std::string_view(c.text).substr(0, static_cast<size_t>(e)), c.textSize);
    plainBox(s, UiBox{xa, b.y + 3, xe - xa, b.h - 6}, kSelection, kSelection);
  }
  leftText(s, x0, b, c.text, c.textSize, kText);
  if (focused) {
    const int xc = x0 + s.textWidth(std::string_view(c.text).substr(0, static_cast<size_t>(c.caret)), c.textSize);
    s.line(xc, b.y + 4, xc, b.y + b.h - 5, kText);
  }
}

void drawTextView(Ui& ui, Surface& s, const Control& c, const UiBox& b) {
  nineSlice(ui, s, uipic::kField, b, kField, kEdge);
  // A text view shows its caption, not text, wrapped to the width inside the padding; scroll is
  // clamped at 0, and drawing stops at the first line that would cross the bottom edge.
  const auto lines = wrapLines(c.caption, c.textSize, b.w - 2 * kTextBoxPadding);
  const int lh = textViewLineHeight(c);
  int y = b.y + 3;
  for (size_t k = static_cast<size_t>(std::max(0, c.scroll)); k < lines.size(); ++k) {
    if (y + lh > b.y + b.h) break;
    s.drawText(b.x + kTextBoxPadding, y, lines[k], kText, c.textSize);
    y += lh;
  }
}

// Declared ahead because drawChildren and drawControl call each other.
void drawControl(UiContext& game, ControlId id);

void drawChildren(UiContext& game, const Control& c) {
  for (const ControlId child : c.children) drawControl(game, child);
}

void drawControl(UiContext& game, ControlId id) {
  Ui& ui = game.ui;
  if (!isShown(ui, id)) return;
  Surface& s = game.render.window;
  const Control& c = control(ui, id);
  const UiBox b = screenBox(ui, id);
  // A passive control draws nothing, its children included; its owner draws it.
  if (c.passive) return;
  // A transparent control draws only its children; a menu is drawn even when transparent, so its
  // title shows.
  if (c.transparent && c.kind != ControlKind::Menu) {
    drawChildren(game, c);
    return;
  }
  // A coloured button or picture is drawn as a swatch whatever its kind would otherwise draw; its
  // children are still drawn.
  if (c.colour && (c.kind == ControlKind::Button || c.kind == ControlKind::Picture)) {
    // A coloured box (a swatch); the hovered one gets a second, dark edge.
    plainBox(s, b, *c.colour, kEdge);
    if (c.highlighted && c.enabled) plainBox(s, UiBox{b.x + 1, b.y + 1, b.w - 2, b.h - 2}, *c.colour, kText);
    drawChildren(game, c);
    return;
  }
  switch (c.kind) {
    case ControlKind::Panel:
      if (c.picture.empty() || !keyed(ui, s, c.picture + ".png", b.x, b.y)) nineSlice(ui, s, uipic::kPanel, b, kFace, kEdge);
      if (!c.caption.empty()) centredText(s, UiBox{b.x, b.y + 6, b.w, 24}, c.caption, 14, kText);
      break;
    case ControlKind::Tile:
      if (!c.picture.empty()) keyed(ui, s, c.picture + ".png", b.x, b.y);
      break;
    case ControlKind::Button: drawButton(ui, s, c, b); break;
    case ControlKind::Label:
      leftText(s, b.x, b, c.caption, c.textSize, c.colour ? *c.colour : c.enabled ? kText : kTextDisabled);
      break;
    case ControlKind::Picture:
      if (!keyed(ui, s, c.picture + ".png", b.x, b.y)) plainBox(s, b, rgb(220, 224, 230), kEdge);
      break;
    case ControlKind::CheckBox: drawCheckBox(ui, s, c, b); break;
    case ControlKind::Slider: drawSlider(ui, s, c, b); break;
    case ControlKind::ScrollBar: drawScrollBar(ui, s, c, b); break;
    case ControlKind::DropDown: drawDropDown(ui, s, c, b); break;
    case ControlKind::ListBox: drawListBox(ui, s, c, b); break;
    case ControlKind::TextBox: drawTextBox(ui, s, c, b, ui.focus == id); break;
    case ControlKind::TextView: drawTextView(ui, s, c, b); break;
    case ControlKind::MenuBar: nineSlice(ui, s, uipic::kMenuBar, b, kFace, kEdge); break;
    case ControlKind::Menu:
      // An open menu's title gets the selection colour and a hovered one the hover colour; its
      // items are not drawn here.
      if (ui.openPopup == id || c.highlighted) plainBox(s, b, ui.openPopup == id ? kSelection : kFaceHover, kFace);
      centredText(s, b, c.caption, c.textSize, kText);
      return;  // its items are drawn on top of everything (drawPopup)
    case ControlKind::MenuItem: break;
  }
  drawChildren(game, c);
}

// The open drop-down's list or menu, over everything else.
void drawPopup(UiContext& game) {
  Ui& ui = game.ui;
  // openPopup can name a control that is no longer shown, and then nothing is drawn.
  if (ui.openPopup == kNoControl || !isShown(ui, ui.openPopup)) return;
  Surface& s = game.render.window;
  const Control& p = control(ui, ui.openPopup);
  const UiBox b = screenBox(ui, ui.openPopup);
  if (p.kind == ControlKind::DropDown) {
    // Drop-down rows are a fixed 20 pixels whatever the text size, unlike a list box's rowHeight.
    const int rh = 20;
    const UiBox list{b.x, b.y + b.h, b.w, rh * static_cast<int>(p.items.size()) + 4};
    nineSlice(ui, s, uipic::kMenuPopup, list, kField, kEdge);
    for (size_t k = 0; k < p.items.size(); ++k) {
      const UiBox row{list.x + 2, list.y + 2 + rh * static_cast<int>(k), list.w - 4, rh};
      const bool off = itemDisabled(p, static_cast<int>(k));
      // Hover is read from the loop's pointer position; a disabled entry never shows hover, and
      // the chosen one keeps the selection colour otherwise.
      const bool over = !off && row.contains(static_cast<int>(game.loop.mousex), static_cast<int>(game.loop.mousey));
      if (over || static_cast<int>(k) == p.value) plainBox(s, row, over ? kFaceHover : kSelection, over ? kFaceHover : kSelection);
      leftText(s, row.x + 3, row, p.items[k], p.textSize, off ? kTextDisabled : kText);
    }
    return;
  }
  // A menu: the box round its items, then each item.
  int w = 0, h = 0;
  // The popup box spans the visible items' extents, which are relative to the menu's corner; it
  // begins 2 pixels left of the title and 2 above its bottom, so it hangs below the title.
  for (const ControlId item : p.children) {
    const Control& c = control(ui, item);
    if (!c.visible) continue;
    w = std::max(w, c.x + c.w);
    h = std::max(h, c.y + c.h);
  }
  // A menu without a visible item draws no box.
  if (w == 0) return;
  nineSlice(ui, s, uipic::kMenuPopup, UiBox{b.x - 2, b.y + b.h - 2, w + 4, h - b.h + 4}, kField, kEdge);
  for (const ControlId item : p.children) {
    if (!isShown(ui, item)) continue;
    const Control& c = control(ui, item);
    const UiBox r = screenBox(ui, item);
    if (c.highlighted) plainBox(s, r, kFaceHover, kFaceHover);
    if (c.checked) drawCheckMark(ui, s, r.x + 4, r.y + (r.h - 12) / 2);
    leftText(s, r.x + 22, r, c.caption, c.textSize, c.enabled ? kText : kTextDisabled);
  }
}

// The hint shown, over everything: a pale note with a soft shadow, like a label pinned on.
void drawHint(UiContext& game) {
  const std::string& text = game.ui.hint.text;
  if (text.empty()) return;
  Surface& s = game.render.window;
  const UiBox b = hintBox(game.ui, text, s.width(), s.height());
  // The shadow is drawn first, 2 pixels right and down, with fillBox's inclusive corners; the note
  // then covers all of it but the offset strip.
  s.fillBox(b.x + 2, b.y + 2, b.x + b.w + 1, b.y + b.h + 1, rgb(150, 144, 120));
  plainBox(s, b, kHintFace, kEdge);
  leftText(s, b.x + kHintPadding, b, text, kHintTextSize, kText);
}

}  // namespace

// Top-level controls are drawn back to front, then the open popup over them, and the hint last, so
// it lies over open menus.
void drawUi(UiContext& game) {
  // The table may grow while drawing never does; a copy of the order is not needed.
  for (const ControlId id : game.ui.zorder) drawControl(game, id);
  drawPopup(game);
  drawHint(game);
}

void drawCheckPicture(Ui& ui, Surface& s, int x, int y, bool checked) {
  // Without the check pictures, a white kCheckBoxSize box is drawn with the tick inset by 4
  // pixels.
  if (keyed(ui, s, uipic::kCheck[checked ? 1 : 0], x, y)) return;
  plainBox(s, UiBox{x, y, kCheckBoxSize, kCheckBoxSize}, kField, kEdge);
  if (checked) drawCheckMark(ui, s, x + 4, y + 4);
}

}  // namespace fizz
