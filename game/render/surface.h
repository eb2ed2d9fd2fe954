// The drawing surface: every picture of the game (the window's frame, the static layer,
// the background, each sprite slot) is a Surface, and every drawing rule of the game is
// written in the primitives below.
//
// Pixels are 32-bit words 0x00RRGGBB, the layout of SDL's XRGB8888 streaming texture, so a
// finished frame is handed to the window without conversion. The colours stay 24-bit: the
// top byte of a pixel is always 0. At the interface every colour is an Rgb (0x00BBGGRR,
// red in the low byte); the surface swaps red and blue at its edge.
//
// Pens, fills and text are given with every call, never kept on the surface: a drawing rule
// says in one place how it draws, and no call inherits what the previous one left behind.
//   Pen     width in pixels and style (solid, dashed, dotted, dash-dot, dash-dot-dot). The
//           dash styles apply to width-1 pens only; a wider pen always draws solid.
//   Fill    style (solid, none, horizontal lines, upward diagonals, cross-hatch) and colour.
//           Hatches are 8-pixel patterns anchored at the surface's (0, 0) with transparent
//           gaps.
//   text    colour and size (points at 96 dpi); the typeface is the surface's fontFile.
//
// Geometry. Pixel (i, j) is the unit square whose centre is the integer point (i, j).
// Lines include both end points. A pen of width w is centred on the line: a horizontal
// line at y covers rows y - w/2 .. y - w/2 + w - 1 (integer division), and a wide line is
// the set of pixels within w/2 of the segment (round caps), so a zero-length line is a
// round dot of diameter w. Boxes are inclusive: box(x1, y1, x2, y2) touches columns x1..x2
// and rows y1..y2 with a width-1 pen; a wider pen is centred on those edges with square
// corners. Everything is clipped to the surface; nothing ever writes outside it.
//
// Shapes drawn thousands of times a frame (the dots) are worked out once: as row runs, one
// run of pixels per row, which can be filled with another shape left out; and as stamps,
// lists of whole-word writes drawn with no decision per row. Both give exactly the pixels
// the pen primitives give.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/color.h"

namespace fizz {

// Pen styles; the numbers are the ones level rules use.
enum class PenStyle : uint8_t { Solid = 0, Dashed = 1, Dotted = 2, DashDot = 3, DashDotDot = 4 };
// Fill styles; the numbers are the ones level rules use.
enum class FillStyle : uint8_t { Solid = 0, None = 1, Horizontal = 2, UpwardDiagonal = 4, CrossHatch = 6 };

struct Pen {
  int width = 1;
  PenStyle style = PenStyle::Solid;
};

struct Fill {
  FillStyle style = FillStyle::None;
  Rgb color = 0;
};

// A run of pixels on one row: columns left..right; none when left > right.
struct RowRun {
  int32_t left = 0, right = -1;
};

// A shape given row by row, one run per row: rows[k] is the run on row top + k, moved right
// by x. A shape worked out once around (0, 0) is drawn anywhere through x and top.
struct RowRuns {
  int64_t x = 0, top = 0;
  std::span<const RowRun> rows;
};

// A rectangle of pixels, corners inclusive.
struct PixelRect {
  int left = 0, top = 0, right = -1, bottom = -1;
};

// A shape made ready to be drawn many times, fast. Its pixels come in two colour slots (slot 1
// drawn over slot 0) and are turned once into a list of writes for pictures of one width:
// whole 4-pixel words where the shape is wide enough, single pixels where it is not. Drawing
// it is then one store per write, with no decision taken per row. A word of slot 0 may run
// on over pixels of slot 1, which are written after it; and pixels of spare may be painted
// in either colour or left alone: a caller that covers them later anyway lets the words run
// on over them where the shape itself is ragged. A stamp reaches at most 32767 pixels from
// its anchor (0, 0); what lies further is left out. Drawn on a picture of another width, or
// cut by its edges, a stamp is drawn pixel by pixel.
class Stamp {
 public:
  Stamp() = default;
  Stamp(int pictureWidth, const RowRuns& slot0, const RowRuns& slot1 = {}, const RowRuns& spare = {});

  bool empty() const { return writes_.empty(); }
  // Asks the processor to fetch the stamp's list of writes ahead of drawing it: a frame of
  // dots walks thousands of such lists, which other drawing pushes out of the caches.
  void prefetch() const {
    const char* p = reinterpret_cast<const char*>(code_.data());
    const char* end = reinterpret_cast<const char*>(code_.data() + code_.size());
    for (; p < end; p += 64) __builtin_prefetch(p);
  }

 private:
  friend class Surface;
  struct Write {
    int16_t dx, dy;  // from the anchor to the write's first pixel
  };
  // Slot 0's words, its single pixels, then slot 1's words and single pixels; each part
  // ends where ends_ says.
  std::vector<Write> writes_;
  uint32_t ends_[4] = {};
  // The same writes for pictures pitch_ pixels wide, as offsets from the anchor; empty when
  // an offset does not fit.
  std::vector<int32_t> code_;
  int pitch_ = 0;
  int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;  // every pixel written, around the anchor
};

enum class CopyOp : uint8_t {
  Copy,  // opaque copy
  Or,    // destination |= source (masks: white where the sprite is opaque)
  And,   // destination &= source (sprites: white where transparent)
};

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Rgb fill = rgb(0, 0, 0));

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // Resizes to width x height; the content is cleared to fill.
  void resize(int width, int height, Rgb fill = rgb(0, 0, 0));

  // Raw pixels, 0x00RRGGBB, row after row, pitch() bytes per row.
  uint32_t* pixels() { return pixels_.data(); }
  const uint32_t* pixels() const { return pixels_.data(); }
  int pitch() const { return width_ * 4; }

  static uint32_t toPixel(Rgb c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
  static Rgb fromPixel(uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

  // The typeface of this picture's text; empty: the default font (see setFonts).
  std::filesystem::path fontFile;

  // ---- pixels ----
  void clear(Rgb color);
  Rgb getPixel(int x, int y) const;            // outside the surface: 0
  void setPixel(int x, int y, Rgb color);      // outside the surface: nothing

  // ---- rectangle copies from another surface (clipped to both pictures) ----
  void copyFrom(int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
                CopyOp op = CopyOp::Copy);
  // The masked sprite rule: mask with OR, then sprite with AND.
  void copyMasked(int dx, int dy, int w, int h, const Surface& sprite, const Surface& mask,
                  int sx, int sy);
  // Copies every source pixel whose colour is not key.
  void copyKeyed(int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rgb key);
  // Nearest-neighbour stretch of the source rectangle onto the destination rectangle.
  void stretchFrom(int dx, int dy, int dw, int dh, const Surface& src, int sx, int sy, int sw,
                   int sh, CopyOp op = CopyOp::Copy);

  // ---- pen and brush ----
  void line(int x1, int y1, int x2, int y2, Rgb color, Pen pen = {});
  // A round dot of the given diameter (a zero-length line of that width).
  void dot(int x, int y, Rgb color, int width) { line(x, y, x, y, color, Pen{width}); }
  // Outline in color with the pen, the interior filled as fill says (drawn first).
  void box(int x1, int y1, int x2, int y2, Rgb color, Pen pen = {}, Fill fill = {});
  // A solid box in color, outline and interior; a wide pen reaches past the corners.
  void fillBox(int x1, int y1, int x2, int y2, Rgb color, int penWidth = 1);
  // Circle outline of radius r around (cx, cy) with the pen.
  void circle(int cx, int cy, int r, Rgb color, Pen pen = {});

  // ---- shapes as row runs ----
  // A shape that is drawn many times, or drawn with parts of another shape left out, is
  // worked out once as runs and filled from them.
  PixelRect bounds() const { return {0, 0, width_ - 1, height_ - 1}; }
  // The pixels that line() covers with a pen of width >= 2 (a narrower one counts as 2), on
  // the rows of window only and cut to its columns (rows left empty by the cut stay in, as
  // empty runs). The runs are kept in store, which the result points into.
  static RowRuns wideLineRuns(int x1, int y1, int x2, int y2, int width, PixelRect window,
                              std::vector<RowRun>& store);
  // Fills the shape in color; with a hole, the pixels of the shape outside the hole only, so
  // that a ring and what lies in it are drawn with every pixel written once.
  void fillRuns(const RowRuns& shape, Rgb color);
  void fillRuns(const RowRuns& shape, Rgb color, const RowRuns& hole);
  // Draws the stamp with its anchor on pixel (x, y), slot 0 in c0 and slot 1 in c1.
  void drawStamp(const Stamp& stamp, int x, int y, Rgb c0, Rgb c1 = 0);

  // ---- text (SDL2_ttf) ----
  // Draws text with its top-left corner at (x, y) in color at size points, blended onto the
  // picture with a transparent background. Text that is not valid UTF-8 is read as
  // Windows-1252, the code page of level files.
  void drawText(int x, int y, std::string_view text, Rgb color, double size);
  int textWidth(std::string_view text, double size) const;
  int textHeight(double size) const;

  // What one drawText would have lettered: the text, its colour and size, and the pixels
  // (y x width + x) its glyphs cover at least half.
  struct TextRecord {
    std::string text;
    Rgb color = 0;
    double size = 0;
    int x = 0, y = 0;
    std::vector<int> ink;
  };
  // A seam for legibility checks: while set, drawText writes no pixels and adds a record
  // here instead, so a frame shows what lies behind every text and the log says what text
  // goes there in which colour.
  std::vector<TextRecord>* textLog = nullptr;

  // ---- files ----
  // Loads a JPEG, PNG or BMP picture; false (and the surface unchanged) on failure.
  bool load(const std::filesystem::path& file);
  bool saveBmp(const std::filesystem::path& file) const;
  bool savePng(const std::filesystem::path& file) const;

  // The fonts of every surface: text is lettered in main unless a surface names its own
  // fontFile, and in fallback when that cannot be opened. The game sets them once at
  // start-up from its asset folder; until then no text is drawn.
  static void setFonts(const std::filesystem::path& main, const std::filesystem::path& fallback);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace fizz
