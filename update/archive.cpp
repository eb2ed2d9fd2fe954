/*
 * Checks and unpacks an update archive with libzip, in two passes. `checkArchive` reads the whole
 * directory. It rejects unsafe names, encrypted entries, entries that are neither files nor
 * folders, and archives with too many entries or too many declared bytes. It collects the entries
 * under `kArchiveGameFolder`, with paths cut below that folder and owner-only modes, and it reads
 * the version from that folder's `version.txt`. `unpackArchive` then reopens the archive and
 * writes only those collected entries into a new folder, so it must be given the check's result
 * for the same file. Every failure sets a short message in `error` and returns false.
 */
#include "archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cctype>
#include <cerrno>
#include <memory>

namespace fizzupdate {

namespace fs = std::filesystem;

namespace {

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ZipFile = std::unique_ptr<zip_file_t, ZipFileCloser>;

// `ZIP_CHECKCONS` asks libzip for its consistency checks. The libzip error code is dropped, and
// any failure is reported as damage.
Zip openZip(const fs::path& archive, std::string& error) {
  int code = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!z) error = "the archive is damaged";
  return Zip(z);
}

// Control bytes become '?', so a hostile name cannot break the message across lines.
std::string quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return out + "\"";
}

// Reads a whole small entry; false when it is damaged or larger than `limit`.
bool readEntry(zip_t* z, uint64_t index, size_t limit, std::string& out) {
  // Reads in 256-byte chunks and gives up as soon as the text passes `limit`, so a huge entry is
  // never read whole.
  ZipFile f(zip_fopen_index(z, index, 0));
  if (!f) return false;
  out.clear();
  char buf[256];
  for (;;) {
    const zip_int64_t n = zip_fread(f.get(), buf, sizeof buf);
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > limit) return false;
  }
}

// Trims only trailing whitespace and allows at most 9 digits, so the value cannot overflow a long.
// For example, "42\n" gives 42, while " 42" and "4.2" give -1.
long parseVersion(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (text.empty() || text.size() > 9) return -1;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}


}  // namespace

// Accepts only relative names made of non-empty parts that are not "." or "..". A single trailing
// slash is allowed and marks a folder. For example, "a/b/" passes, while "a//b", "../x", "C:x" and
// "a\b" fail.
bool safeEntryName(const std::string& name) {
  if (name.empty() || name.size() > 1024 || name.front() == '/') return false;
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return false;
  for (char c : name)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  std::string_view rest(name);
  if (rest.back() == '/') rest.remove_suffix(1);  // a folder
  size_t from = 0;
  while (from <= rest.size()) {
    size_t at = rest.find('/', from);
    if (at == std::string_view::npos) at = rest.size();
    const std::string_view part = rest.substr(from, at - from);
    if (part.empty() || part == "." || part == "..") return false;
    from = at + 1;
  }
  // Belt and braces: the name joined to a folder stays below it.
  const fs::path base("/unpack");
  // `/unpack` is only a base for a lexical check; nothing on disk is touched.
  const fs::path joined = (base / fs::path(std::string(rest))).lexically_normal();
  const auto rel = joined.lexically_relative(base);
  return !rel.empty() && *rel.begin() != "..";
}

bool checkArchive(const fs::path& archive, const ArchiveLimits& limits, CheckedArchive& out,
                  std::string& error) {
  // On failure, `out` may still hold the entries collected before the bad one.
  out = CheckedArchive{};
  Zip z = openZip(archive, error);
  if (!z) return false;
  const zip_int64_t count = zip_get_num_entries(z.get(), 0);
  if (count < 0) {
    error = "the archive is damaged";
    return false;
  }
  if (static_cast<uint64_t>(count) > limits.maxEntries) {
    error = std::string("the archive holds more than ") + std::to_string(limits.maxEntries) + " entries";
    return false;
  }
  const std::string prefix = kArchiveGameFolder;
  uint64_t total = 0;
  bool hasGame = false;
  int64_t versionIndex = -1;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // `ZIP_FL_ENC_RAW` keeps names as raw bytes with no conversion. The name and size must both be
    // known, because the checks below rely on them.
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 ||
        !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
      error = "the archive is damaged";
      return false;
    }
    const std::string name = st.name;
    if (!safeEntryName(name)) {
      error = std::string("the archive holds the unsafe name ") + quoted(name);
      return false;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      error = std::string("the archive holds the encrypted entry ") + quoted(name);
      return false;
    }
    bool folder = name.back() == '/';
    unsigned mode = folder ? 0700 : 0600;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z.get(), static_cast<zip_uint64_t>(i), 0, &system, &attributes) ==
            0 &&
        system == ZIP_OPSYS_UNIX) {
      // For entries made on Unix, the upper 16 bits of the external attributes hold the mode. A
      // type of 0 (none recorded) is accepted. Links and device entries are refused. A type that
      // contradicts the trailing slash counts as damage.
      const unsigned unixMode = attributes >> 16;
      const unsigned type = unixMode & S_IFMT;
      if (type != 0 && type != S_IFREG && type != S_IFDIR) {
        error = std::string("the archive holds ") + quoted(name) + ", which is neither a file nor a folder";
        return false;
      }
      if ((type == S_IFDIR) != folder && type != 0) {
        error = "the archive is damaged";
        return false;
      }
      // Only the owner's bits; a file the owner could not read or replace would block the
      // next update.
      if (!folder) mode = (unixMode & S_IRWXU) | S_IRUSR | S_IWUSR;
    }
    // The sum uses declared sizes and includes entries outside the game folder. `unpackArchive`
    // holds each file to its declared size. The message rounds the limit down to whole MiB.
    total += st.size;
    if (total > limits.maxBytes) {
      error =
          std::string("the archive unpacks to more than ") + std::to_string(limits.maxBytes >> 20) + " MiB";
      return false;
    }
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    hasGame = true;
    std::string path = name.substr(prefix.size());
    if (!path.empty() && path.back() == '/') path.pop_back();
    if (path.empty()) continue;  // the folder itself
    // The archive's own updater is left out: the running one is never replaced.
    if (path == "update/update" || path.rfind("update/update/", 0) == 0) continue;
    // Only a file counts. If the name appears more than once, the last one wins.
    if (path == "version.txt" && !folder) versionIndex = i;
    // The archive index is kept so the unpack can reopen the entry without looking its name up
    // again.
    out.entries.push_back(ArchiveEntry{static_cast<uint64_t>(i), path, folder, mode, st.size});
  }
  if (!hasGame) {
    error = "the archive holds no Fizzmarsh_/game folder";
    return false;
  }
  std::string text;
  if (versionIndex < 0 || !readEntry(z.get(), static_cast<uint64_t>(versionIndex), 64, text) ||
      (out.version = parseVersion(text)) < 0) {
    error = "the archive does not say which version it brings";
    return false;
  }
  return true;
}

bool unpackArchive(const fs::path& archive, const CheckedArchive& checked, const fs::path& folder,
                   const std::function<void()>& afterFile, std::string& error) {
  Zip z = openZip(archive, error);
  if (!z) return false;
  std::error_code ec;
  // `create_directory` returns false when the folder already exists, so the unpack always goes
  // into a folder made by this call.
  if (!fs::create_directory(folder, ec) || ec) {
    error = "the archive could not be unpacked";
    return false;
  }
  const auto ensureFolder = [&](const fs::path& dir) {
    // Only folders this run made lie below `folder`: no link can be met on the way.
    fs::create_directories(dir, ec);
    return !ec && fs::is_directory(fs::symlink_status(dir, ec));
  };
  // One 64 KiB buffer is reused for every file.
  std::vector<char> buf(64 * 1024);
  for (const ArchiveEntry& e : checked.entries) {
    const fs::path target = folder / e.path;
    if (e.folder) {
      if (!ensureFolder(target)) {
        error = "the archive could not be unpacked";
        return false;
      }
      continue;
    }
    if (!ensureFolder(target.parent_path())) {
      error = "the archive could not be unpacked";
      return false;
    }
    // O_EXCL: a name that comes twice is a damaged archive, not a second write.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // `O_NOFOLLOW` refuses to write through a link. Files start as 0600 and get their own mode
    // only once fully written.
    if (fd < 0) {
      error = errno == EEXIST ? std::string("the archive holds ") + quoted(e.path) + " twice"
                              : std::string("the archive could not be unpacked");
      return false;
    }
    ZipFile f(zip_fopen_index(z.get(), e.index, 0));
    bool ok = static_cast<bool>(f);
    uint64_t written = 0;
    while (ok) {
      const zip_int64_t n = zip_fread(f.get(), buf.data(), buf.size());
      if (n < 0) ok = false;
      if (n <= 0) break;
      written += static_cast<uint64_t>(n);
      // Never more than the archive declared (the total was checked against it).
      if (written > e.size)
        ok = false;
      else
        ok = writeAll(fd, buf.data(), static_cast<size_t>(n));
    }
    // A file shorter than declared also counts as damage.
    ok = ok && written == e.size && ::fchmod(fd, e.mode) == 0;
    ::close(fd);
    if (!ok) {
      error = "the archive is damaged";
      return false;
    }
    // Called once per file written, never for folders.
    if (afterFile) afterFile();
  }
  return true;
}

// Loops over short writes and retries calls interrupted by a signal. A write of 0 bytes counts as
// failure, so the loop cannot spin.
bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}
}  // namespace fizzupdate
