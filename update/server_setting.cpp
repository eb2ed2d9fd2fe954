/*
 * Finds the level server's base address by reading the "server" key of the settings file. A
 * non-empty environment value overrides it, and kDefaultServer replaces whichever address is
 * unusable.
 */
#include "server_setting.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fizzupdate {

namespace fs = std::filesystem;

namespace {

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// The game keeps line breaks and backslashes escaped as \n, \r and \\.
std::string unescape(const std::string& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    // A backslash at the very end is kept as is; any other escaped character stands for itself, so
    // a doubled backslash gives one.
    if (v[i] == '\\' && i + 1 < v.size()) {
      const char n = v[++i];
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += v[i];
    }
  }
  return out;
}

bool usable(const std::string& base) {
  const bool web = base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0;
  const size_t host = base.find("://") + 3;
  return web && base.size() > host && base[host] != '/' && base.find_first_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// An empty XDG_CONFIG_HOME counts as unset, and an unset or empty HOME falls back to the root
// directory.
fs::path settingsFile() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return fs::path(config) / "fizzmarsh" / "settings.ini";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/") / ".config" / "fizzmarsh" / "settings.ini";
}

std::string serverSetting(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line, section, value;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = trimmed(line);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t eq = line.find('=');
    // The section name and the key are matched exactly after trimming; if the key appears more
    // than once, the last one wins.
    if (section == "Fizzmarsh\\Settings" && eq != std::string::npos &&
        trimmed(line.substr(0, eq)) == "server")
      value = unescape(line.substr(eq + 1));
  }
  return value;
}

std::string serverAddress(const std::string& setting, const char* environment) {
  std::string base = environment && *environment ? std::string(environment) : setting;
  if (!usable(base)) base = kDefaultServer;
  // usable has already ruled out an empty base, so back() is defined here and the result always
  // ends in a slash.
  if (base.back() != '/') base += '/';
  return base;
}

}  // namespace fizzupdate
