// update: installs a new version of the game and starts it again.
//
// Started by the game's Update button with no arguments from "update/update" in the game
// folder. It fetches the server's "upd.zip" and "upd.zip.sig", and writes nothing to the
// game before the archive has passed every check: its signature by the key the installed
// game ships, a version newer than the installed one, and the archive check of
// archive.h. Then it builds the new game folder beside the old and swaps the two in one
// step (install.h). Whatever happens, it ends by starting the game folder's "fizzmarsh",
// the new version or the untouched old one, with the rights it had itself; a refusal is
// one sentence in its window, and since the installed version is unchanged the game
// offers the update again on its next start.
//
// Options, for tests and for people who run their own server (and --help, --version):
//   --server URL   the base address (else FIZZMARSH_SERVER, else the game's setting)
//   --game DIR     the game folder (else the folder above this program's own)
//   --no-window    progress and the outcome on stderr
//   --no-restart   do not start the game at the end
// The environment variable FIZZ_UPDATE_STOP_AFTER=K ends the program abruptly after its
// K-th step (the kill test); FIZZ_UPDATE_IDLE_MS and FIZZ_UPDATE_CONNECT_MS shorten the
// download limits for tests.
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "archive.h"
#include "download.h"
#include "install.h"
#include "progress_window.h"
#include "server_setting.h"
#include "signature.h"

extern char** environ;

namespace fizzupdate {
namespace {

namespace fs = std::filesystem;

constexpr int kStoppedExit = 99;

struct Options {
  std::string server;
  fs::path game;
  bool window = true;
  bool restart = true;
};

long envNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return end && *end == '\0' && n > 0 ? n : fallback;
}

// The kill test's seam: each step of the run counts, and the K-th ends the process on
// the spot, as a power cut or a kill would.
void step() {
  static const long stopAfter = envNumber("FIZZ_UPDATE_STOP_AFTER", 0);
  static long count = 0;
  if (stopAfter > 0 && ++count == stopAfter) ::_exit(kStoppedExit);
}

std::optional<std::string> readSmallFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(4096, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

long installedVersion(const fs::path& game) {
  const auto text = readSmallFile(game / "version.txt");
  if (!text) return -1;
  std::string t = *text;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.pop_back();
  if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stol(t);
}

fs::path ownFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

// Starts the game and does not wait for it: an argument list, no shell, its own folder as
// the working folder, this program's rights and environment.
void startGame(const fs::path& game) {
  const std::string program = (game / "fizzmarsh").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, game.c_str());
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) std::fprintf(stderr, "update: cannot start %s: %s\n", program.c_str(), std::strerror(rc));
}

// The whole update; "" when the new version is installed, else why not (the end of the
// sentence "The update was not installed: ...").
std::string runUpdate(const Options& options, const InstallLayout& layout, ProgressWindow& window) {
  if (const std::string missing = missingFromGameFolder(layout.game); !missing.empty())
    return std::string("the game folder ") + layout.game.string() + " has no " + missing;
  const long installed = installedVersion(layout.game);
  if (installed < 0) return "the installed version.txt does not hold a version number";
  const auto keyText = readSmallFile(layout.game / "update" / "update.pub");
  const auto key = keyText ? decodeBase64(*keyText, 32) : std::nullopt;
  if (!key) return "the game's update key (update/update.pub) is unreadable";
  if (!lockGameParent(layout.game)) return "another update of this game is running";
  // From here the work folder is this run's: it holds the download, the unpacked archive
  // and (after the swap) the old version, and none of it outlives the run.
  struct ClearWork {
    const fs::path& work;
    ~ClearWork() { removeTree(work); }
  } clearWork{layout.work};
  if (!removeTree(layout.work))
    return std::string("the work folder ") + layout.work.string() +
           " left by an earlier run cannot be removed";
  step();

  std::error_code ec;
  if (!fs::create_directory(layout.work, ec) || ec)
    return std::string("the work folder ") + layout.work.string() + " cannot be made";
  fs::permissions(layout.work, fs::perms::owner_all, ec);

  DownloadLimits limits;
  limits.idleMs = envNumber("FIZZ_UPDATE_IDLE_MS", limits.idleMs);
  limits.connectMs = envNumber("FIZZ_UPDATE_CONNECT_MS", limits.connectMs);
  DownloadLimits sigLimits = limits;
  sigLimits.maxBytes = 4096;
  bool sized = false;
  const ProgressFn progress = [&](uint64_t received, uint64_t total) {
    if (total > 0 && !sized) {
      sized = true;
      window.showSize(total);
    }
    if (total > 0) window.showProgress(received, total);
    return window.pump();
  };
  const ProgressFn quiet = [&](uint64_t, uint64_t) { return window.pump(); };

  std::string error, sigText;
  if (!downloadText(options.server + "upd.zip.sig", sigLimits, quiet, sigText, error)) {
    return error == "the server has no update to give"
               ? "its signature is missing"
               : std::string("its signature could not be fetched: ") + error;
  }
  if (!downloadFile(options.server + "upd.zip", layout.download, limits, progress, error)) return error;
  step();

  const auto signature = decodeBase64(sigText, 64);
  if (!signature || !signatureMatches(layout.download, *signature, *key))
    return "its signature does not match";
  step();

  CheckedArchive archive;
  if (!checkArchive(layout.download, ArchiveLimits{}, archive, error)) return error;
  if (archive.version <= installed)
    return std::string("its version ") + std::to_string(archive.version) +
           " is not newer than the installed version " + std::to_string(installed);
  step();

  if (!unpackArchive(layout.download, archive, layout.unpacked, step, error)) return error;
  if (!stageNewGame(layout, layout.unpacked, step, error)) return error;
  step();
  if (!swapInNewGame(layout, error)) return error;
  step();
  return {};
}

constexpr const char* kUsage = "usage: update [--server URL] [--game DIR] [--no-window] [--no-restart]\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "       update --help | --version\n"
      "\n"
      "Installs the newer version of the game that the level server offers, signed by the\n"
      "key the game ships (update/update.pub), and starts the game again. A game installed\n"
      "by the system's package manager is updated there: this program refuses it.\n"
      "  --server URL   the level server (else FIZZMARSH_SERVER, else the game's setting)\n"
      "  --game DIR     the game folder (else the folder above this program's own)\n"
      "  --no-window    progress and the outcome on stderr\n"
      "  --no-restart   do not start the game at the end\n",
      stdout);
  return 0;
}

int run(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") return help();
    if (a == "--version") {
      std::printf("update %d\n", FIZZ_GAME_VERSION);
      return 0;
    }
    if (a == "--server" && i + 1 < argc)
      options.server = argv[++i];
    else if (a == "--game" && i + 1 < argc)
      options.game = argv[++i];
    else if (a == "--no-window")
      options.window = false;
    else if (a == "--no-restart")
      options.restart = false;
    else
      return usage();
  }
  const char* fromEnvironment = std::getenv("FIZZMARSH_SERVER");
  options.server = options.server.empty() ? serverAddress(serverSetting(settingsFile()), fromEnvironment)
                                          : serverAddress("", options.server.c_str());
  if (options.game.empty()) options.game = ownFolder().parent_path();
  const InstallLayout layout = layoutFor(options.game);

  auto window = makeProgressWindow(options.window, layout.game);
  window->open(50);

  std::string sentence;
  bool installed = false;
  // Never more rights than the one who started it: a set-user-ID copy refuses to work.
  if (::geteuid() != ::getuid() || ::getegid() != ::getgid()) {
    sentence = "The update was not installed: the updater must not run with raised rights.";
  } else if (packageManaged(layout.game)) {
    sentence =
        "The update was not installed: this game was installed by your system's package manager: update it "
        "there.";
  } else {
    const std::string why = runUpdate(options, layout, *window);
    installed = why.empty();
    step();
    sentence = installed ? std::string("The update was installed.")
                         : std::string("The update was not installed: ") + why + ".";
  }
  window->finish(sentence, !installed);
  window.reset();
  if (options.restart) startGame(layout.game);
  return installed ? 0 : 1;
}

}  // namespace
}  // namespace fizzupdate

int main(int argc, char** argv) { return fizzupdate::run(argc, argv); }
