// Small text helpers shared by the file readers and writers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fizz {

// Splits at every sep; n separators give n + 1 parts (empty parts kept).
std::vector<std::string_view> splitText(std::string_view s, char sep);
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to);
bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
std::string_view trimSpaces(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);
// ASCII letters in lower case; every other byte as it is.
std::string toLower(std::string_view s);

// True when s is well-formed UTF-8.
bool isValidUtf8(std::string_view s);

// A decimal number ("12", "-3.5", "+.5", "1e3"); surrounding spaces allowed, nothing else.
std::optional<double> parseNumber(std::string_view s);
// parseNumber, rounded half to even, within [lo, hi].
std::optional<int64_t> parseInteger(std::string_view s, int64_t lo, int64_t hi);

// The shortest plain decimal text ("280", "-187", "12.5") that reads back as the same
// 32-bit float. Never uses exponent notation.
std::string formatFloat(float v);
// A number with its noun, singular for exactly one: "1 object", "0 objects", "2 seconds".
std::string countedNoun(int64_t n, std::string_view one, std::string_view many);

}  // namespace fizz
