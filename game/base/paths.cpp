/*
 * Locates the game's asset folder, user folder and settings file from the running program's
 * location and from environment variables, where an empty variable counts as unset. It also turns
 * the game's backslash-separated names into paths and reads or replaces whole files, always
 * writing beside the target first and then renaming into place.
 */
#include "base/paths.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace fizz {

namespace fs = std::filesystem;

namespace {

fs::path homeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::temp_directory_path();
}

fs::path envFolder(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? fs::path(v) : fs::path();
}

}  // namespace

fs::path appFolder() {
  std::error_code ec;
  // On Linux /proc/self/exe links to the running program, so its folder is found whatever the
  // working folder is; without the link the working folder stands in, and an error there yields an
  // empty path.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return fs::current_path(ec);
  return assetFolderFor(exe.parent_path());
}

fs::path assetFolderFor(const fs::path& programFolder) {
  std::error_code ec;
  if (fs::is_directory(programFolder / "gfx", ec)) return programFolder;
  const fs::path shared = (programFolder.parent_path() / "share" / "fizzmarsh").lexically_normal();
  if (fs::is_directory(shared / "gfx", ec)) return shared;
  return programFolder;
}

fs::path userFolder() {
  if (auto dir = envFolder("FIZZMARSH_USER_DIR"); !dir.empty()) return dir;
  if (auto dir = envFolder("XDG_DATA_HOME"); !dir.empty()) return dir / "fizzmarsh";
  return homeFolder() / ".local" / "share" / "fizzmarsh";
}

fs::path settingsFile() {
  fs::path base = envFolder("XDG_CONFIG_HOME");
  if (base.empty()) base = homeFolder() / ".config";
  return base / "fizzmarsh" / "settings.ini";
}

fs::path gamePath(const fs::path& folder, std::string_view name) {
  fs::path out = folder;
  size_t from = 0;
  // Both separators count and empty parts are dropped, so "\levels\newmap.physm" and
  // "levels//newmap.physm" both give folder/levels/newmap.physm; the loop ends once from passes
  // the last character.
  while (from <= name.size()) {
    size_t at = name.find_first_of("\\/", from);
    if (at == std::string_view::npos) at = name.size();
    const std::string_view part = name.substr(from, at - from);
    if (!part.empty()) out /= fs::path(std::string(part));
    from = at + 1;
  }
  return out;
}

bool ensureParentFolder(const fs::path& file) {
  const fs::path dir = file.parent_path();
  if (dir.empty()) return true;
  std::error_code ec;
  // create_directories reports no creation when the folder already exists, so success is judged by
  // checking afterwards that it is a folder.
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec);
}

std::optional<std::string> readFileBytes(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buf[1 << 16];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) bytes.append(buf, static_cast<size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool writeFileAtomically(const fs::path& file, std::string_view bytes) {
  fs::path tmp = file;
  tmp += ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  // The rename replaces any existing file in one step, so a reader sees either the old content or
  // the new, never a mix.
  fs::rename(tmp, file, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace fizz
