// A text box's editing: the caret and selection in UTF-8 text, typed text, the editing
// keys and the clipboard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fizz {

class Host;
struct Control;

// Space between a text box's edge and its text, in pixels.
constexpr int kTextBoxPadding = 4;

// text cut to at most n characters (never inside a character).
std::string limitCharacters(std::string_view text, int n);
int characterCount(std::string_view text);
// The caret position (a byte offset on a character boundary) nearest to x pixels from the
// text's start, for text drawn at size.
int caretAt(std::string_view text, double size, int x);
// Replaces the selection with text (typed or pasted), keeping the box's maximum length;
// line breaks and other control characters are dropped.
void insertText(Control& c, std::string_view text);
// Backspace, Delete, Left, Right, Home, End (Shift extends the selection), Ctrl+A selects
// everything, Ctrl+C/X/V copy, cut and paste through the host's clipboard.
void editText(Control& c, Host& host, std::string_view key, uint8_t modifiers);

// A text view's text as it is shown: words wrapped to width pixels at size, line breaks
// and blank lines kept.
std::vector<std::string> wrapLines(std::string_view text, double size, int width);
// The height of a text view's line, and how many whole lines the view shows.
int textViewLineHeight(const Control& c);
int textViewRows(const Control& c);

}  // namespace fizz
