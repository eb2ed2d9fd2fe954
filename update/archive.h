// The update archive: checked whole before one file is written, then unpacked.
//
// A ZIP archive whose folder "Fizzmarsh_/game/" is a copy of the game folder. Every entry
// must be a plain relative name (no "..", ".", empty part, leading "/", drive letter,
// backslash or control character), a regular file or a folder (no link, fifo, device or
// other type), unencrypted; the archive may hold at most `maxEntries` entries and unpack
// to at most `maxBytes`. "Fizzmarsh_/game/version.txt" holds the version number it brings.
// Only what lies under "Fizzmarsh_/game/" is unpacked, less the archive's own updater
// ("update/update"): the running updater is never replaced. Unpacked files keep only the
// owner's permission bits (the game stays executable; never setuid or setgid).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fizzupdate {

constexpr const char* kArchiveGameFolder = "Fizzmarsh_/game/";

struct ArchiveLimits {
  uint64_t maxEntries = 20000;
  uint64_t maxBytes = uint64_t{1} << 30;
};

struct ArchiveEntry {
  uint64_t index = 0;
  std::string path;  // below "Fizzmarsh_/game/", without a trailing "/"
  bool folder = false;
  unsigned mode = 0600;  // the permission bits it is written with
  uint64_t size = 0;     // as the archive declares it
};

struct CheckedArchive {
  long version = 0;                   // from Fizzmarsh_/game/version.txt
  std::vector<ArchiveEntry> entries;  // what unpacking writes, in archive order
};

// Writes all n bytes to fd, going on after interrupted and partial writes; false on an error.
bool writeAll(int fd, const char* p, size_t n);

// A name that stays inside the folder it is unpacked into?
bool safeEntryName(const std::string& name);

bool checkArchive(const std::filesystem::path& archive, const ArchiveLimits& limits, CheckedArchive& out,
                  std::string& error);

// Writes the checked entries into `folder` (which must not exist yet). `afterFile` runs
// after each file is written.
bool unpackArchive(const std::filesystem::path& archive, const CheckedArchive& checked,
                   const std::filesystem::path& folder, const std::function<void()>& afterFile,
                   std::string& error);

}  // namespace fizzupdate
