/*
 * Builds the new game folder beside the old one and swaps the two. layoutFor derives every work
 * path from the game folder's real path, and the next three checks run before anything is written.
 * stageNewGame copies the old tree into the staged folder and records each folder's mode while
 * keeping the folders owner-writable. It then moves the unpacked files over the copy with layOver
 * and restores the recorded modes only at the end. swapInNewGame flushes the file system and
 * exchanges the staged and game folders with renameat2.
 */
#include "install.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace fizzupdate {

namespace fs = std::filesystem;

namespace {

// A copied folder and the mode its source had, restored once staging is done.
struct FolderMode {
  fs::path path;
  fs::perms mode;
};

std::string reasonOf(const std::error_code& ec) { return ec.message(); }

// Recurses through the tree. `to` must not exist yet, or create_directory fails. Folders are
// recorded parent before child, so walking the list backwards reaches the deepest first.
// symlink_status keeps links from being followed: a link is recreated with its stored target.
// afterStep runs after each file or link, not after a folder.
bool copyTree(const fs::path& from, const fs::path& to, std::vector<FolderMode>& folders,
              const std::function<void()>& afterStep, std::string& error) {
  std::error_code ec;
  const auto fromStatus = fs::status(from, ec);
  if (ec || !fs::create_directory(to, ec) || ec) {
    error = std::string("the game folder could not be copied (") + reasonOf(ec) + ")";
    return false;
  }
  // Folders stay writable while they fill; their own modes come back once all is in.
  fs::permissions(to, fs::perms::owner_all, fs::perm_options::add, ec);
  folders.push_back({to, fromStatus.permissions()});
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path source = it->path();
    const fs::path target = to / source.filename();
    const auto st = fs::symlink_status(source, ec);
    if (ec) break;
    if (fs::is_directory(st)) {
      if (!copyTree(source, target, folders, afterStep, error)) return false;
      continue;
    }
    if (fs::is_symlink(st)) {
      const fs::path link = fs::read_symlink(source, ec);
      if (!ec) fs::create_symlink(link, target, ec);
    } else if (fs::is_regular_file(st)) {
      fs::copy_file(source, target, fs::copy_options::none, ec);
      if (!ec) fs::permissions(target, st.permissions(), ec);
      // Keeps the old modification time on the copy.
      if (!ec) fs::last_write_time(target, fs::last_write_time(source), ec);
    }
    // A fifo or socket in the game folder is nobody's game file: it is not carried over.
    if (ec) break;
    if (afterStep) afterStep();
  }
  if (ec) {
    error = std::string("the game folder could not be copied (") + reasonOf(ec) + ")";
    return false;
  }
  return true;
}

// Merges `from` into `to` recursively. Files and links are renamed in, which needs both trees on
// the same file system; each one replaces whatever stood at the target, and a folder there is
// removed as a tree. A folder in `from` replaces a file or link at the target.
bool layOver(const fs::path& from, const fs::path& to, const std::function<void()>& afterStep,
             std::string& error) {
  std::error_code ec;
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path source = it->path();
    const fs::path target = to / source.filename();
    const auto have = fs::symlink_status(target, ec);
    // The target is often missing, and the error that causes is expected, so it is cleared.
    ec.clear();
    if (fs::is_directory(fs::symlink_status(source, ec))) {
      if (fs::exists(have) && !fs::is_directory(have)) fs::remove(target, ec);
      if (!ec && !fs::is_directory(have)) {
        fs::create_directory(target, ec);
        // A folder the archive adds is not in the recorded list, so after staging it keeps mode
        // 0700.
        if (!ec) fs::permissions(target, fs::perms::owner_all, ec);
      } else if (!ec) {
        fs::permissions(target, fs::perms::owner_all, fs::perm_options::add, ec);
      }
      if (!ec && !layOver(source, target, afterStep, error)) return false;
    } else {
      if (fs::is_directory(have))
        removeTree(target);
      else if (fs::exists(have) || fs::is_symlink(have))
        fs::remove(target, ec);
      if (!ec) fs::rename(source, target, ec);
      if (!ec && afterStep) afterStep();
    }
    if (ec) break;
  }
  if (ec) {
    error = std::string("the new version could not be laid out (") + reasonOf(ec) + ")";
    return false;
  }
  return true;
}

// fsync on a folder makes its entries, such as the result of a rename, durable.
bool syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

// Example: "/home/p/fizz" gives the work folder "/home/p/.fizz.update" and the download
// "/home/p/.fizz.update/upd.zip".
InstallLayout layoutFor(const fs::path& gameFolder) {
  InstallLayout l;
  std::error_code ec;
  l.game = fs::weakly_canonical(gameFolder, ec);
  if (ec) l.game = fs::absolute(gameFolder).lexically_normal();
  // A trailing slash leaves the filename empty; taking the parent drops it, so the hidden name is
  // not just ".".
  if (!l.game.has_filename()) l.game = l.game.parent_path();
  std::string hidden = ".";
  hidden += l.game.filename().string();
  hidden += ".update";
  l.work = l.game.parent_path() / hidden;
  l.download = l.work / "upd.zip";
  l.unpacked = l.work / "new";
  l.staged = l.work / "game";
  return l;
}

std::string missingFromGameFolder(const fs::path& game) {
  std::error_code ec;
  for (const char* name : {"fizzmarsh", "version.txt", "update/update.pub"})
    if (!fs::is_regular_file(game / name, ec)) return name;
  return {};
}

bool packageManaged(const fs::path& game) {
  const std::string path = game.string();
  if (path.rfind("/usr/", 0) == 0) return true;
  // AT_EACCESS tests with the effective ids; if either folder is not writable, the game is treated
  // as managed.
  return ::faccessat(AT_FDCWD, game.c_str(), W_OK, AT_EACCESS) != 0 ||
         ::faccessat(AT_FDCWD, game.parent_path().c_str(), W_OK, AT_EACCESS) != 0;
}

bool removeTree(const fs::path& path) {
  std::error_code ec;
  // symlink_status makes a link at `path` get removed as a link, never followed.
  if (!fs::exists(fs::symlink_status(path, ec))) return true;
  if (fs::is_directory(fs::symlink_status(path, ec))) {
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    // The iterator visits a folder before it enters it, so each folder gains its owner bits first
    // and can then be read and emptied; links are skipped because permissions would change their
    // targets.
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  // Errors from the permission pass are dropped; only remove_all decides the result.
  ec.clear();
  fs::remove_all(path, ec);
  return !ec;
}

bool lockGameParent(const fs::path& game) {
  // Kept open for the whole run; the lock goes with the process.
  const int fd = ::open(game.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // LOCK_NB fails at once instead of waiting for the other holder.
  return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool stageNewGame(const InstallLayout& layout, const fs::path& newGame,
                  const std::function<void()>& afterStep, std::string& error) {
  std::vector<FolderMode> folders;
  if (!copyTree(layout.game, layout.staged, folders, afterStep, error)) return false;
  if (!layOver(newGame, layout.staged, afterStep, error)) return false;
  std::error_code ec;
  // Deepest first, so a read-only folder is closed after what lies in it.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
    fs::permissions(it->path, it->mode, ec);
    if (ec) {
      error = std::string("the game folder could not be copied (") + reasonOf(ec) + ")";
      return false;
    }
  }
  return true;
}

bool swapInNewGame(const InstallLayout& layout, std::string& error) {
  // The new files reach the disk before the folder that names them does.
  const int fd = ::open(layout.staged.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // syncfs flushes the whole file system holding the staged folder, and it must finish before the
  // exchange.
  if (fd < 0 || ::syncfs(fd) != 0) {
    if (fd >= 0) ::close(fd);
    error = "the new version could not be written to disk";
    return false;
  }
  ::close(fd);
  // After the exchange, the staged path holds the old version; flushing both parent folders below
  // makes the exchange durable.
  if (::renameat2(AT_FDCWD, layout.staged.c_str(), AT_FDCWD, layout.game.c_str(), RENAME_EXCHANGE) != 0) {
    error = errno == EINVAL ? "the game folder's file system cannot swap folders in one step"
                            : std::string("the folders could not be swapped (") + std::strerror(errno) + ")";
    return false;
  }
  syncFolder(layout.game.parent_path());
  syncFolder(layout.work);
  return true;
}

}  // namespace fizzupdate
