/*
 * Holds the settings in memory as a map from section name to a map of keys and values. The
 * constructor fills it once through read, and every set rewrites the whole file through write.
 * sectionName joins the application and section with a backslash, so get, getInt and set all
 * address the same entry. write and read undo each other: write escapes keys and values, and read
 * trims each line, splits it at the first "=" and unescapes both sides.
 */
#include "shell/settings_store.h"

#include <cstdio>
#include <system_error>

#include "base/paths.h"
#include "base/text.h"

namespace fizz {

namespace fs = std::filesystem;

namespace {

// For example, ("Fizzmarsh", "Settings") gives "Fizzmarsh\Settings", the text written between the
// brackets of a section line.
std::string sectionName(std::string_view app, std::string_view section) {
  std::string s(app);
  s += '\\';
  s += section;
  return s;
}

// A key is escaped further: it may come from a server (a player level's identity), and
// an "=", a space or tab the line's trimming would drop, or a first character that starts
// a comment or a section would change what the file says. A value's spaces and tabs at its
// end are escaped too, or the trimming would drop them.
std::string escape(std::string_view v, bool key = false) {
  const size_t lastText = v.find_last_not_of(" \t");
  // A key's blanks are escaped everywhere. A value's blanks are escaped only from just after its
  // last other character. For example, "a b " has lastText 2 and blanksFrom 3, so it becomes "a
  // b\s". A value made only of blanks has every blank escaped.
  const size_t blanksFrom = key ? 0 : lastText == std::string_view::npos ? 0 : lastText + 1;
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (key && c == '=') out += "\\e";
    else if (i >= blanksFrom && c == ' ') out += "\\s";
    else if (i >= blanksFrom && c == '\t') out += "\\t";
    else if (key && out.empty() && (c == ';' || c == '#' || c == '[')) (out += '\\') += c;
    else out += c;
  }
  return out;
}

std::string unescape(std::string_view v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size()) {
      const char n = v[++i];
      // Any other escaped character stands for itself, so "\\" gives one backslash and "\;" gives
      // ";". A lone backslash at the very end is copied as it is.
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n == 'e' ? '=' : n == 's' ? ' ' : n == 't' ? '\t' : n;
    } else {
      out += v[i];
    }
  }
  return out;
}

}  // namespace

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) { read(); }

void SettingsStore::read() {
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;  // a first start: every key has its default
  const auto bytes = readFileBytes(file_);
  if (!bytes) {
    std::fprintf(stderr, "fizzmarsh: cannot read the settings file %s; using defaults\n", file_.c_str());
    return;
  }
  const std::string& text = *bytes;
  std::string current;
  int ignored = 0;
  for (std::string_view line : splitText(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = trimSpaces(line);
    // Lines starting with ";" or "#" are comments, which is why escape guards a key's first
    // character.
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      current = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    const size_t eq = line.find('=');
    // Lines before any section header, lines without "=", and lines whose key is empty are counted
    // and skipped, not stored.
    if (current.empty() || eq == std::string_view::npos || eq == 0) {
      ++ignored;
      continue;
    }
    // A key's own "=" is written as \e, so the first "=" always separates key from value. The
    // value is not trimmed, so a space right after "=" stays. When a key repeats, the later line
    // wins.
    sections_[current][unescape(trimSpaces(line.substr(0, eq)))] = unescape(line.substr(eq + 1));
  }
  if (ignored > 0)
    std::fprintf(stderr, "fizzmarsh: %d unreadable line(s) in the settings file %s were ignored\n", ignored,
                 file_.c_str());
}

std::string SettingsStore::get(std::string_view app, std::string_view section, std::string_view key,
                               std::string_view fallback) const {
  const auto s = sections_.find(sectionName(app, section));
  if (s == sections_.end()) return std::string(fallback);
  const auto k = s->second.find(std::string(key));
  return k == s->second.end() ? std::string(fallback) : k->second;
}

int SettingsStore::getInt(std::string_view app, std::string_view section, std::string_view key,
                          int fallback) const {
  // Numbers outside the 16-bit range count as not a number and give the fallback, as non-numeric
  // text does.
  const auto v = parseInteger(get(app, section, key, ""), INT16_MIN, INT16_MAX);
  return v ? static_cast<int>(*v) : fallback;
}

bool SettingsStore::set(std::string_view app, std::string_view section, std::string_view key,
                        std::string_view value) {
  // The map is changed before the write, so after a failed write get still returns the new value,
  // and the next successful write stores it.
  sections_[sectionName(app, section)][std::string(key)] = std::string(value);
  if (write()) return true;
  std::fprintf(stderr, "fizzmarsh: cannot write the settings file %s\n", file_.c_str());
  return false;
}

bool SettingsStore::write() const {
  std::string text;
  // std::map keeps sections and keys in sorted order, so the file lists them alphabetically, not
  // in the order they were set.
  for (const auto& [name, keys] : sections_) {
    text += "[" + name + "]\n";
    for (const auto& [key, value] : keys) text += escape(key, true) + "=" + escape(value) + "\n";
    text += "\n";
  }
  // The parent folder is created first, so a first start with no folder can still write.
  return ensureParentFolder(file_) && writeFileAtomically(file_, text);
}

}  // namespace fizz
