/*
 * Edits a text box's UTF-8 string through byte offsets kept on character boundaries. nextBoundary
 * and previousBoundary step over continuation bytes, and every edit first removes the caret–anchor
 * selection through eraseSelection. insertText filters input and cuts it to the room left under
 * maxLength; editText maps key names to caret moves, deletions and clipboard use. Wrapping and
 * caret hit-testing measure text with a Surface made only for measuring.
 */
#include "ui/ui_text.h"

#include <algorithm>
#include <cstdlib>

#include "base/host.h"
#include "render/surface.h"
#include "ui/ui.h"

namespace fizz {

namespace {

// A continuation byte has the pattern 10xxxxxx, so counting only the other bytes counts each
// character once: "é" (0xC3 0xA9) counts as one.
bool continuation(char ch) { return (static_cast<unsigned char>(ch) & 0xC0) == 0x80; }

// At or past the end this returns the size, so Delete at the end erases nothing.
int nextBoundary(std::string_view t, int i) {
  if (i >= static_cast<int>(t.size())) return static_cast<int>(t.size());
  ++i;
  while (i < static_cast<int>(t.size()) && continuation(t[static_cast<size_t>(i)])) ++i;
  return i;
}

// Clamps at 0, so Backspace at the start erases nothing.
int previousBoundary(std::string_view t, int i) {
  if (i <= 0) return 0;
  --i;
  while (i > 0 && continuation(t[static_cast<size_t>(i)])) --i;
  return i;
}

// Works with the caret on either side of the anchor and collapses both to the start; when caret
// equals anchor it erases nothing.
void eraseSelection(Control& c) {
  const int a = std::min(c.caret, c.anchor), b = std::max(c.caret, c.anchor);
  c.text.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
  c.caret = c.anchor = a;
}

}  // namespace

int characterCount(std::string_view text) {
  int n = 0;
  for (char ch : text) n += !continuation(ch);
  return n;
}

// An n of zero or less gives "", and text with fewer than n characters comes back whole.
std::string limitCharacters(std::string_view text, int n) {
  int i = 0, count = 0;
  while (i < static_cast<int>(text.size()) && count < n) {
    i = nextBoundary(text, i);
    ++count;
  }
  return std::string(text.substr(0, static_cast<size_t>(i)));
}

// Measures each prefix that ends on a character boundary and keeps the one nearest x. Position 0
// starts as best with distance |x|, and only a strictly smaller distance wins, so ties go left. If
// "ab" measures 7 and 14 and x is 10, "a" is 3 away and "ab" is 4 away, so the result is byte 1.
int caretAt(std::string_view text, double size, int x) {
  const Surface measure;
  int best = 0, bestDistance = std::abs(x);
  // For empty text nextBoundary returns 0, so the i > 0 test skips the loop and the result is 0.
  for (int i = nextBoundary(text, 0); i <= static_cast<int>(text.size()) && i > 0;) {
    const int d = std::abs(measure.textWidth(text.substr(0, static_cast<size_t>(i)), size) - x);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
    if (i == static_cast<int>(text.size())) break;
    i = nextBoundary(text, i);
  }
  return best;
}

void insertText(Control& c, std::string_view text) {
  std::string clean;
  // Bytes below 0x20 and DEL are dropped, so a pasted line break never enters; bytes from 0x80 up
  // pass, which keeps multi-byte characters whole.
  for (char ch : text)
    if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) clean += ch;
  // Room is computed after the selection is erased, so a replaced selection frees its characters.
  // With maxLength 5 and "cd" selected in "abcde", room becomes 2 and typing "xyz" inserts "xy".
  eraseSelection(c);
  const int room = c.maxLength - characterCount(c.text);
  if (room <= 0) return;
  clean = limitCharacters(clean, room);
  c.text.insert(static_cast<size_t>(c.caret), clean);
  c.caret += static_cast<int>(clean.size());
  c.anchor = c.caret;
}

void editText(Control& c, Host& host, std::string_view key, uint8_t modifiers) {
  const bool shift = modifiers & kShiftHeld;
  const bool ctrl = modifiers & kCtrlHeld;
  const bool selection = c.caret != c.anchor;
  // Without Shift the anchor follows the caret and the selection collapses; with Shift the anchor
  // stays put.
  const auto moveTo = [&](int to) {
    c.caret = to;
    if (!shift) c.anchor = to;
  };
  if (key == "Backspace") {
    // With no selection, the one character before the caret is selected and then erased.
    if (!selection) c.anchor = previousBoundary(c.text, c.caret);
    eraseSelection(c);
  } else if (key == "Delete") {
    if (!selection) c.anchor = nextBoundary(c.text, c.caret);
    eraseSelection(c);
  } else if (key == "Left") {
    // Left without Shift collapses a selection to its start rather than moving a character.
    if (selection && !shift) moveTo(std::min(c.caret, c.anchor));
    else moveTo(previousBoundary(c.text, c.caret));
  } else if (key == "Right") {
    if (selection && !shift) moveTo(std::max(c.caret, c.anchor));
    else moveTo(nextBoundary(c.text, c.caret));
  } else if (key == "Home") {
    moveTo(0);
  } else if (key == "End") {
    moveTo(static_cast<int>(c.text.size()));
  } else if (ctrl && key == "A") {
    c.anchor = 0;
    c.caret = static_cast<int>(c.text.size());
  } else if (ctrl && (key == "C" || key == "X")) {
    // With nothing selected the clipboard is left as it was, and a cut then erases nothing.
    if (selection) host.setClipboardText(selectedText(c));
    if (key == "X") eraseSelection(c);
  } else if (ctrl && key == "V") {
    insertText(c, host.clipboardText());
  }
}

std::vector<std::string> wrapLines(std::string_view text, double size, int width) {
  const Surface measure;
  std::vector<std::string> lines;
  size_t start = 0;
  // Using <= yields a final empty line after a trailing '\n': "" gives [""], and "a\n" gives ["a",
  // ""].
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view para = text.substr(start, end - start);
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
      size_t j = para.find(' ', i);
      if (j == std::string_view::npos) j = para.size();
      const std::string word(para.substr(i, j - i));
      const std::string tryLine = line.empty() ? word : line + " " + word;
      // A word is pushed to a new line only when the line already holds something, so a word wider
      // than width still gets a line of its own.
      if (!line.empty() && measure.textWidth(tryLine, size) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = tryLine;
      }
      i = j + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

int textViewLineHeight(const Control& c) {
  const Surface measure;
  return measure.textHeight(c.textSize) + 2;
}

// Lines start 3 pixels below the view's top; a line that would cross the bottom is not drawn.
int textViewRows(const Control& c) { return std::max(1, (c.h - 3) / textViewLineHeight(c)); }

}  // namespace fizz
