// The settings store: text values addressed by application, section and key, kept in an
// INI file (base/paths.h: settingsFile). Sections are written "[Application\Section]".
//
// Reading a key that is not there gives the caller's default. Every change is written at
// once, through a temporary file renamed into place, so a crash never leaves half a file.
// A file that cannot be read gives defaults and one warning on stderr; lines that make no
// sense are passed over. Values may hold any text: line breaks and backslashes are
// escaped as \n, \r and \\ in the file; keys may too, and their "=", spaces, tabs and a
// leading ";", "#" or "[" are escaped as well.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace fizz {

class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path file);

  std::string get(std::string_view app, std::string_view section, std::string_view key,
                  std::string_view fallback) const;
  // The value read as a 16-bit number (as the game stores numbers); fallback when the key
  // is missing or its text is not a number.
  int getInt(std::string_view app, std::string_view section, std::string_view key, int fallback) const;
  // Sets the value and writes the file; false (with a warning) when it could not be written.
  bool set(std::string_view app, std::string_view section, std::string_view key, std::string_view value);

  const std::filesystem::path& file() const { return file_; }

 private:
  void read();
  bool write() const;

  std::filesystem::path file_;
  std::map<std::string, std::map<std::string, std::string>> sections_;
};

}  // namespace fizz
