/*
 * Parses fizzserver's arguments into a CommandLine, opens the storage they name, and runs one
 * admin command against it. parseCommandLine reads the arguments once. Options take the next
 * argument as their value. A bare "admin" given first sends every later non-option word into the
 * admin list. runAdmin dispatches on the first admin word, checks the argument count, and stores
 * files only after readWhole has read them whole within a size limit. Exit code 1 means the
 * operation failed and 2 means the command was malformed.
 */
#include "command_line.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "base/text.h"
#include "listings.h"

namespace fizz::server {

namespace {

// What an admin command stores is read from a regular file of at most `most` bytes: a
// folder, a device such as /dev/zero or an outsized file is refused (why says so) and the
// storage stays as it was.
constexpr uintmax_t kMaxText = 64 * 1024;            // news, update notes, a signature
constexpr uintmax_t kMaxArchive = uintmax_t{256} << 20;  // what the updater downloads at most

// Rounds down to whole MiB from 1 MiB up and to whole KiB below that: 65536 gives "64 KiB" and
// 268435456 gives "256 MiB".
std::string sizeText(uintmax_t bytes) {
  return bytes >= (uintmax_t{1} << 20) ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes >> 10) + " KiB";
}

// Checks the file's status before opening it, so a folder or device is refused without being read.
// On any failure, why holds one message and nothing is returned.
std::optional<std::string> readWhole(const std::string& path, uintmax_t most, std::string& why) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    why = "cannot read " + path;
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    why = path + " is not a regular file";
    return std::nullopt;
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // If file_size fails, the size is not checked here and only the read loop enforces the limit.
  if (!ec && size > most) {
    why = path + " is larger than " + sizeText(most);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot read " + path;
    return std::nullopt;
  }
  std::string bytes;
  char block[65536];
  // A short final read sets failbit but still delivers bytes, so the gcount test keeps that last
  // block before the loop ends.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    bytes.append(block, static_cast<size_t>(in.gcount()));
    // Checked after each block, so an endless source stops at most one block past the limit.
    if (bytes.size() > most) {  // it grew while being read
      why = path + " is larger than " + sizeText(most);
      return std::nullopt;
    }
  }
  // End of file sets only eof and fail, so bad() tells a real read error apart from the normal
  // end.
  if (in.bad()) {
    why = "cannot read " + path;
    return std::nullopt;
  }
  return bytes;
}

// "15", "15.5": what the game reads as a version number.
bool isVersionNumber(std::string_view text) {
  // The part before the first dot is the whole number; without a dot the fraction is "0". Each
  // part needs 1 to 9 digits, so "15" and "15.5" pass, while "15.", ".5" and "1.2.3" fail.
  const size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view("0") : text.substr(dot + 1);
  const auto digits = [](std::string_view s) {
    if (s.empty() || s.size() > 9) return false;
    for (const char c : s)
      if (c < '0' || c > '9') return false;
    return true;
  };
  return digits(whole) && digits(fraction);
}

}  // namespace

std::string usageText() {
  return "usage: fizzserver [--port P] [--bind ADDR] [--data DIR] [--database URL] [--threads N]\n"
         "       fizzserver admin list|remove ID|news FILE|version N|updinfo FILE|update ZIP SIG\n"
         "                  [--data DIR | --database URL]\n"
         "       fizzserver --help | --version\n"
         "\n"
         "Serves the game's level catalogue, level files, votes, news and updates, and the\n"
         "upload page fizzup/upload.html.\n"
         "  --port P        port to listen on (default 8642; 0 picks a free one)\n"
         "  --bind ADDR     address to listen on (default 127.0.0.1)\n"
         "  --data DIR      SQLite storage in DIR/fizzserver.db (default ./fizzserver-data)\n"
         "  --database URL  PostgreSQL storage at a postgresql:// URL instead\n"
         "  --threads N     worker threads (default 8)\n"
         "Admin commands work on the same storage:\n"
         "  list            every level: id, name, author, rating, difficulty, votes\n"
         "  remove ID       removes a level and its votes\n"
         "  news FILE       stores news.txt     version N   stores onversion.txt\n"
         "  updinfo FILE    stores updinfo.txt  update ZIP SIG  stores upd.zip and upd.zip.sig\n";
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  bool serveOption = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i past the consumed value so the loop does not read the value as an argument; with
    // none left, it sets error.
    const auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return std::nullopt;
      }
      return args[++i];
    };
    // Returns at once, so arguments after --help or --version are never checked.
    if (a == "--help" || a == "-h") {
      line.command = Command::Help;
      return line;
    }
    if (a == "--version") {
      line.command = Command::Version;
      return line;
    }
    if (a == "--port" || a == "--threads") {
      const auto v = value("a number");
      if (!v) return std::nullopt;
      // Port 0 is accepted because it asks for any free port; threads must be 1 to 256.
      const auto n = a == "--port" ? wholeNumber(*v, 0, 65535) : wholeNumber(*v, 1, 256);
      if (!n) {
        error = a + ": not a valid number: " + *v;
        return std::nullopt;
      }
      (a == "--port" ? line.server.port : line.server.threads) = *n;
      // Records that a serving-only option was given, so it can be refused for admin once the
      // whole line has been read.
      serveOption = true;
    } else if (a == "--bind") {
      const auto v = value("an address");
      if (!v) return std::nullopt;
      line.server.bind = *v;
      serveOption = true;
    } else if (a == "--data") {
      const auto v = value("a folder");
      if (!v) return std::nullopt;
      line.data = *v;
    } else if (a == "--database") {
      const auto v = value("a postgresql:// URL");
      if (!v) return std::nullopt;
      if (!startsWith(*v, "postgresql://") && !startsWith(*v, "postgres://")) {
        error = "--database needs a postgresql:// URL";
        return std::nullopt;
      }
      line.database = *v;
    } else if (startsWith(a, "-")) {
      error = "unknown option: " + a;
      return std::nullopt;
    } else if (line.command == Command::Admin) {
      line.admin.push_back(a);
    } else if (a == "admin" && i == 0) {
      line.command = Command::Admin;
    } else {
      error = "unexpected argument: " + a;
      return std::nullopt;
    }
  }
  if (line.command == Command::Admin && serveOption) {
    error = "admin commands take only --data or --database";
    return std::nullopt;
  }
  if (line.command == Command::Admin && line.admin.empty()) {
    error = "admin needs a command: list, remove, news, version, updinfo or update";
    return std::nullopt;
  }
  return line;
}

std::unique_ptr<Storage> openStorage(const CommandLine& line) {
  if (!line.database.empty()) return openPostgresStorage(line.database, line.server.threads + 1);
  return openSqliteStorage(line.data);
}

// admin must not be empty, because front() is read unchecked; parseCommandLine refuses an empty
// admin list.
int runAdmin(Storage& storage, const std::vector<std::string>& admin, std::ostream& out, std::ostream& err) {
  const std::string& what = admin.front();
  // n counts the arguments after the command word: "remove" alone has size 1, not 2, so it prints
  // "takes 1 argument" and the caller returns 2.
  const auto wants = [&](size_t n) {
    if (admin.size() == n + 1) return true;
    err << "fizzserver admin " << what << " takes " << n << (n == 1 ? " argument\n" : " arguments\n");
    return false;
  };
  const auto storeFrom = [&](const char* key, const std::string& path) {
    std::string why;
    const auto bytes = readWhole(path, kMaxText, why);
    if (!bytes) {
      err << "fizzserver: " << why << "\n";
      return false;
    }
    storage.storeFile(key, *bytes);
    return true;
  };
  if (what == "list") {
    if (!wants(0)) return 2;
    out << "id\tname\tauthor\trating\tdifficulty\tvotes\n";
    for (const LevelSummary& l : storage.levels())
      out << l.id << '\t' << l.name << '\t' << l.author << '\t' << ratingText(l) << '\t' << difficultyWord(l) << '\t'
          << l.funVotes << '\n';
    return 0;
  }
  if (what == "remove") {
    if (!wants(1)) return 2;
    // A malformed id is a wrong command (2); a valid id that matches no level is a failure (1).
    const auto id = wholeNumber(admin[1], 1, kMaxLevelId);
    if (!id) {
      err << "fizzserver: not a level id: " << admin[1] << "\n";
      return 2;
    }
    if (!storage.remove(*id)) {
      err << "fizzserver: no level has id " << *id << "\n";
      return 1;
    }
    out << "removed level " << *id << "\n";
    return 0;
  }
  if (what == "version") {
    if (!wants(1)) return 2;
    if (!isVersionNumber(admin[1])) {
      err << "fizzserver: not a version number: " << admin[1] << "\n";
      return 2;
    }
    // Stores the argument text itself, not the contents of a file.
    storage.storeFile("onversion.txt", admin[1]);
    return 0;
  }
  if (what == "news" || what == "updinfo") {
    if (!wants(1)) return 2;
    return storeFrom(what == "news" ? "news.txt" : "updinfo.txt", admin[1]) ? 0 : 1;
  }
  if (what == "update") {
    if (!wants(2)) return 2;
    std::string why;
    const auto zip = readWhole(admin[1], kMaxArchive, why);
    // The signature is read only if the archive was read, so why holds the first failure. Both
    // files are read before either is stored, so a failure leaves both entries unchanged.
    const auto sig = zip ? readWhole(admin[2], kMaxText, why) : std::nullopt;
    if (!zip || !sig) {
      err << "fizzserver: " << why << "\n";
      return 1;
    }
    storage.storeFile("upd.zip", *zip);
    storage.storeFile("upd.zip.sig", *sig);
    return 0;
  }
  err << "fizzserver: unknown admin command: " << what << "\n";
  return 2;
}

}  // namespace fizz::server
