/*
 * String helpers for the file readers and writers: splitting, replacing, trimming, ASCII-only case
 * handling, a UTF-8 check, and strict number parsing and formatting through charconv, which
 * ignores the locale.
 */
#include "base/text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace fizz {

// Parts are views into s, so s must outlive them; "" gives one empty part and "a,,b" gives "a",
// "", "b".
std::vector<std::string_view> splitText(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (;;) {
    const size_t at = s.find(sep, from);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(from));
      return parts;
    }
    parts.push_back(s.substr(from, at - from));
    from = at + 1;
  }
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  if (from.empty()) return std::string(s);
  out.reserve(s.size());
  size_t pos = 0;
  // Matches are taken left to right without overlap, and each search starts past the last match,
  // so inserted text is never rescanned: "aaa" with "aa" -> "b" gives "ba". An empty pattern
  // returned early, since it would match without advancing.
  for (size_t at = s.find(from); at != std::string_view::npos; at = s.find(from, pos)) {
    out.append(s, pos, at - pos);
    out.append(to);
    pos = at + from.size();
  }
  out.append(s, pos);
  return out;
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte announces; 9 marks a byte that cannot
    // start a character, such as a stray continuation byte or 0xF8 and up.
    const size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
    // Leads below 0xC2 are refused; the size test needs all n continuation bytes inside s, so a
    // lone "\xC3" at the end fails, and the (n == 0) term keeps single bytes from failing it.
    if (n == 9 || (n > 0 && c < 0xC2) || i + n >= s.size() + (n == 0)) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

std::optional<double> parseNumber(std::string_view s) {
  s = trimSpaces(s);
  // from_chars takes no leading '+', so one is removed here and a second, as in "++5", is refused.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // Trailing text, an out-of-range value and the "inf" and "nan" that from_chars accepts are all
  // refused.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int64_t> parseInteger(std::string_view s, int64_t lo, int64_t hi) {
  const auto v = parseNumber(s);
  if (!v) return std::nullopt;
  // In the default rounding mode halves go to even: "2.5" -> 2, "3.5" -> 4. The range test runs on
  // the double before the cast.
  const double r = std::nearbyint(*v);
  if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) return std::nullopt;
  return static_cast<int64_t>(r);
}

std::string formatFloat(float v) {
  if (!std::isfinite(v)) return "0";  // a reader could not take it back
  char buf[64];
  // Fixed format without a precision gives the shortest text that reads back exactly; 64 bytes
  // hold the largest float's 39 digits and a sign.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

std::string toLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string countedNoun(int64_t n, std::string_view one, std::string_view many) {
  std::string out = std::to_string(n);
  out += ' ';
  out += n == 1 ? one : many;
  return out;
}

}  // namespace fizz
