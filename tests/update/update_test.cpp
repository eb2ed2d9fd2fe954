// The updater from outside: the real program against a scripted loopback server and a
// scratch game folder, each case checked by what the game folder holds afterwards.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "progress_window.h"
#include "signature.h"
#include "test_server.h"
#include "zip_writer.h"

namespace fs = std::filesystem;
using namespace updatetest;

namespace {

const fs::path kUpdater = FIZZ_UPDATER;
const fs::path kKeys = FIZZ_UPDATE_TEST_KEYS;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& file, const std::string& text, fs::perms mode = fs::perms(0644)) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  fs::permissions(file, mode);
}

std::string secretKey(const char* name) {
  const auto key = fizzupdate::decodeBase64(readFile(kKeys / name), crypto_sign_SECRETKEYBYTES);
  EXPECT_TRUE(key) << name;
  return key.value_or(std::string(crypto_sign_SECRETKEYBYTES, '\0'));
}

std::string signature(const std::string& data, const char* keyName = "TEST_ONLY_update.secret") {
  const std::string sk = secretKey(keyName);
  std::string sig(crypto_sign_BYTES, '\0');
  crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                       reinterpret_cast<const unsigned char*>(sk.data()));
  return fizzupdate::encodeBase64(sig) + "\n";
}

// The game program is a tiny script that says the version its folder holds: the real
// game binary is large, and what the tests need of it is `fizzmarsh --version` and a mark
// that it was started.
std::string fakeGame(const std::string& tag) {
  return std::string("#!/bin/sh\n# ") + tag +
         "\nd=$(dirname \"$0\")\n"
         "if [ \"$1\" = --version ]; then echo \"fizzmarsh $(cat \"$d/version.txt\")\"; exit 0; fi\n"
         "echo started > \"$d/started\"\n";
}

// A whole tree: each path with its type, permission bits and contents (or link target).
using Tree = std::map<std::string, std::string>;

Tree treeOf(const fs::path& root) {
  Tree t;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const auto st = fs::symlink_status(it->path());
    const std::string mode = std::to_string(static_cast<unsigned>(st.permissions()));
    const std::string rel = fs::relative(it->path(), root).string();
    if (fs::is_symlink(st))
      t[rel] = std::string("link ") + fs::read_symlink(it->path()).string();
    else if (fs::is_directory(st))
      t[rel] = std::string("dir ") + mode;
    else
      t[rel] = std::string("file ") + mode + " " + readFile(it->path());
  }
  return t;
}

struct RunResult {
  int status = -1;  // the exit code; 128 + signal when killed
  std::string output;
};

// Runs a program with exactly the given environment, its stderr and stdout in `log`;
// `asUser` runs it as that user (the test runs as root in CI).
RunResult runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                     const fs::path& log, uid_t asUser = 0, gid_t asGroup = 0) {
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out, 1);
    ::dup2(out, 2);
    if (asUser != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(asGroup) != 0 || ::setuid(asUser) != 0))
      ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out);
  int status = 0;
  ::waitpid(pid, &status, 0);
  RunResult r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.output = readFile(log);
  return r;
}

// A scratch game folder of version 15: the game, its version, the updater and its key,
// assets, and the player's own files that no archive carries.
class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/fizzupdate-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    root_ = name;
    fs::permissions(root_, fs::perms(0755));
    game_ = root_ / "game";
    makeGame(game_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  static void makeGame(const fs::path& game) {
    writeFile(game / "fizzmarsh", fakeGame("old"), fs::perms(0755));
    writeFile(game / "version.txt", "15\n");
    writeFile(game / "update" / "update", "the installed updater", fs::perms(0755));
    writeFile(game / "update" / "update.pub", readFile(kKeys / "TEST_ONLY_update.pub"));
    writeFile(game / "gfx" / "dot.png", "old dot");
    writeFile(game / "gfx" / "only_old.png", "kept: the archive lacks it");
    writeFile(game / "levels" / "mine.physm", "the player's level");
    fs::create_directories(game / "saves");
  }

  // Version 16: a new game and picture, a new folder, and an updater of its own that
  // must never replace the running one.
  static std::vector<ZipEntry> newVersion(const std::string& version = "16\n") {
    return {{"Fizzmarsh_/", "", 040755},
            {"Fizzmarsh_/game/", "", 040755},
            {"Fizzmarsh_/game/fizzmarsh", fakeGame("new"), 0100755},
            {"Fizzmarsh_/game/version.txt", version},
            {"Fizzmarsh_/game/update/update", "a new updater", 0100755},
            {"Fizzmarsh_/game/gfx/dot.png", "new dot"},
            {"Fizzmarsh_/game/docs/", "", 040755},
            {"Fizzmarsh_/game/docs/changes.txt", "what is new"},
            {"README", "outside the game folder: not unpacked"}};
  }

  std::vector<std::string> environment(const std::string& server, std::vector<std::string> extra = {}) const {
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", std::string("HOME=") + root_.string(),
                                    std::string("XDG_CONFIG_HOME=") + (root_ / "config").string()};
    if (!server.empty()) env.push_back(std::string("FIZZMARSH_SERVER=") + server);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }

  RunResult update(const std::string& server, std::vector<std::string> extraEnv = {}, uid_t asUser = 0) {
    fs::path updater = kUpdater;
    if (asUser != 0) {
      // The build folder may lie where another user cannot reach (CI's clone under /root).
      updater = root_ / "updater-for-user";
      fs::copy_file(kUpdater, updater, fs::copy_options::overwrite_existing);
      fs::permissions(updater, fs::perms(0755));
    }
    return runProgram(
        {updater.string(), "--game", game_.string(), "--server", server, "--no-window", "--no-restart"},
        environment("", std::move(extraEnv)), root_ / "update.log", asUser, asUser);
  }

  std::string gameVersion(const fs::path& game) {
    return runProgram({(game / "fizzmarsh").string(), "--version"}, environment(""), root_ / "version.log")
        .output;
  }

  fs::path work() const { return root_ / ".game.update"; }

  fs::path root_, game_;
};

TEST_F(UpdateTest, SignedArchiveReplacesTheGameKeepsPlayerFilesAndRestartsIt) {
  const std::string zip = makeZip(newVersion());
  TestServer server({{"upd.zip", {Answer::Whole, zip}}, {"upd.zip.sig", {Answer::Whole, signature(zip)}}});
  // As the game starts it: update/update in the game folder, no arguments; the server from
  // FIZZMARSH_SERVER.
  fs::copy_file(kUpdater, game_ / "update" / "update", fs::copy_options::overwrite_existing);
  const std::string ownUpdater = readFile(game_ / "update" / "update");
  const RunResult r = runProgram({(game_ / "update" / "update").string(), "--no-window"},
                                 environment(server.base()), root_ / "update.log");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("The update was installed."), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(std::string("File size : ") + std::to_string(zip.size())), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("100 %"), std::string::npos) << r.output;
  EXPECT_EQ((std::vector<std::string>{"upd.zip.sig", "upd.zip"}), server.paths());

  // The game restarts from its folder; it says it is version 16.
  for (int i = 0; i < 200 && !fs::exists(game_ / "started"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(game_ / "started"));
  fs::remove(game_ / "started");
  EXPECT_EQ(gameVersion(game_), "fizzmarsh 16\n");

  EXPECT_EQ(readFile(game_ / "gfx" / "dot.png"), "new dot");
  EXPECT_EQ(readFile(game_ / "docs" / "changes.txt"), "what is new");
  // Only the owner's bits: the game stays executable.
  EXPECT_EQ(fs::status(game_ / "fizzmarsh").permissions(), fs::perms(0700));
  EXPECT_EQ(fs::status(game_ / "gfx" / "dot.png").permissions(), fs::perms(0600));
  EXPECT_EQ(readFile(game_ / "gfx" / "only_old.png"), "kept: the archive lacks it");
  EXPECT_EQ(readFile(game_ / "levels" / "mine.physm"), "the player's level");
  EXPECT_TRUE(fs::is_directory(game_ / "saves"));
  EXPECT_EQ(readFile(game_ / "update" / "update"), ownUpdater);
  EXPECT_FALSE(fs::exists(game_ / "README"));
  // Nothing of the updater's own is left, in the game folder or beside it.
  EXPECT_FALSE(fs::exists(work()));
  EXPECT_FALSE(fs::exists(game_ / "update" / "upd.zip"));
  EXPECT_FALSE(fs::exists(game_ / "update" / "new"));
  EXPECT_EQ((std::vector<std::string>{"game", "update.log", "version.log"}), [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }());
}

// Every refusal leaves the game folder exactly as it was, no work folder, and one sentence
// that says why.
TEST_F(UpdateTest, RefusedArchivesAndServersLeaveTheOldGame) {
  const std::string good = makeZip(newVersion());
  std::string changed = good;
  changed[changed.size() / 2] ^= 0x01;
  std::vector<ZipEntry> many = newVersion();
  for (int i = 0; i < 30000; ++i)
    many.push_back({std::string("Fizzmarsh_/game/many/") + std::to_string(i), ""});
  std::vector<ZipEntry> huge = newVersion();
  huge.push_back({"Fizzmarsh_/game/huge.bin", "", 0100644, uint64_t{10} << 30});
  const auto with = [](ZipEntry extra) {
    std::vector<ZipEntry> entries = newVersion();
    entries.push_back(std::move(extra));
    return makeZip(entries);
  };
  const std::string notAZip = "this is not an archive, though it is signed";
  const std::string noGame = makeZip({{"Fizzmarsh_/other/version.txt", "16\n"}});
  const std::string noVersion = makeZip({{"Fizzmarsh_/game/gfx/dot.png", "new dot"}});

  struct Case {
    const char* name;
    std::map<std::string, Reply> replies;
    const char* why;
  };
  const auto signedZip = [](const std::string& zip, Answer answer = Answer::Whole) {
    return std::map<std::string, Reply>{{"upd.zip", {answer, zip}},
                                        {"upd.zip.sig", {Answer::Whole, signature(zip)}}};
  };
  std::vector<Case> cases = {
      {"one changed byte",
       {{"upd.zip", {Answer::Whole, changed}}, {"upd.zip.sig", {Answer::Whole, signature(good)}}},
       "its signature does not match"},
      {"no signature", {{"upd.zip", {Answer::Whole, good}}}, "its signature is missing"},
      {"another key's signature",
       {{"upd.zip", {Answer::Whole, good}},
        {"upd.zip.sig", {Answer::Whole, signature(good, "TEST_ONLY_other.secret")}}},
       "its signature does not match"},
      {"a signature that is not base64",
       {{"upd.zip", {Answer::Whole, good}}, {"upd.zip.sig", {Answer::Whole, "not a signature\n"}}},
       "its signature does not match"},
      {"an older version", signedZip(makeZip(newVersion("14\n"))),
       "is not newer than the installed version 15"},
      {"the same version", signedZip(makeZip(newVersion("15"))), "its version 15 is not newer"},
      {"no Content-Length", signedZip(good, Answer::NoLength), "the server did not say how large it is"},
      {"a body shorter than announced", signedZip(good, Answer::Short), "the download was cut short"},
      {"a stalled server", signedZip(good, Answer::Stall), "the server stopped sending"},
      {"an endless body", signedZip(good, Answer::Endless), "the server did not say how large it is"},
      {"an endless body announced as 10 GiB", signedZip(good, Answer::HugeEndless),
       "it is larger than 256 MiB"},
      {"../evil", signedZip(with({"../evil", "x"})), "the unsafe name \"../evil\""},
      {"Fizzmarsh_/game/../../evil", signedZip(with({"Fizzmarsh_/game/../../evil", "x"})), "unsafe name"},
      {"/tmp/evil", signedZip(with({"/tmp/evil", "x"})), "the unsafe name \"/tmp/evil\""},
      {"C:evil", signedZip(with({"C:/evil", "x"})), "unsafe name"},
      {"Fizzmarsh_\\game\\x", signedZip(with({"Fizzmarsh_\\game\\x", "x"})), "unsafe name"},
      {"a symlink", signedZip(with({"Fizzmarsh_/game/passwd", "/etc/passwd", 0120777})),
       "\"Fizzmarsh_/game/passwd\", which is neither a file nor a folder"},
      {"a fifo", signedZip(with({"Fizzmarsh_/game/pipe", "", 010644})), "neither a file nor a folder"},
      {"30 000 entries", signedZip(makeZip(many)), "more than 20000 entries"},
      {"a 10 GiB declared entry", signedZip(makeZip(huge)), "unpacks to more than 1024 MiB"},
      {"no Fizzmarsh_/game", signedZip(noGame), "no Fizzmarsh_/game folder"},
      {"no version.txt", signedZip(noVersion), "does not say which version it brings"},
      {"a damaged archive", signedZip(notAZip), "the archive is damaged"},
      {"a name twice", signedZip(with({"Fizzmarsh_/game/gfx/dot.png", "again"})), "the archive is damaged"},
  };
  const Tree before = treeOf(game_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestServer server(c.replies);
    const RunResult r = update(server.base(), {"FIZZ_UPDATE_IDLE_MS=300"});
    EXPECT_EQ(r.status, 1) << r.output;
    const size_t sentence = r.output.find("update: The update was not installed: ");
    EXPECT_NE(sentence, std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.why, sentence), std::string::npos) << r.output;
    EXPECT_EQ(treeOf(game_), before);
    EXPECT_FALSE(fs::exists(work()));
    EXPECT_FALSE(fs::exists(root_ / "evil"));
  }
  EXPECT_FALSE(fs::exists("/tmp/evil") && readFile("/tmp/evil") == "x");

  const RunResult unreachable = update("http://127.0.0.1:9/");
  EXPECT_NE(unreachable.output.find("its signature could not be fetched: the server could not be reached"),
            std::string::npos)
      << unreachable.output;
  EXPECT_EQ(treeOf(game_), before);
}

// A read-only player folder and a read-only file that the archive replaces do not stop the
// update; the player's folder keeps its mode.
TEST_F(UpdateTest, ReadOnlyFilesInTheGameFolder) {
  fs::permissions(game_ / "gfx" / "dot.png", fs::perms(0444));
  fs::permissions(game_ / "levels" / "mine.physm", fs::perms(0444));
  fs::permissions(game_ / "levels", fs::perms(0555));
  const std::string zip = makeZip(newVersion());
  TestServer server({{"upd.zip", {Answer::Whole, zip}}, {"upd.zip.sig", {Answer::Whole, signature(zip)}}});
  const RunResult r = update(server.base());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(readFile(game_ / "gfx" / "dot.png"), "new dot");
  EXPECT_EQ(fs::status(game_ / "levels").permissions(), fs::perms(0555));
  EXPECT_EQ(fs::status(game_ / "levels" / "mine.physm").permissions(), fs::perms(0444));
  EXPECT_FALSE(fs::exists(work()));
}

// A file of the game folder that this user cannot read stops the copy half-way: the
// half-built folder goes and the old game stays whole. RunResult as an ordinary user (the test
// runs as root in CI, whom no file mode stops).
TEST_F(UpdateTest, AFileThatCannotBeCopiedMidInstallRollsBack) {
  writeFile(game_ / "zz_unreadable.dat", "the player's, unreadable", fs::perms(0));
  const uid_t nobody = 65534;
  const bool root = ::geteuid() == 0;
  if (root) {
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      if (e.path().filename() != "zz_unreadable.dat") {
        ASSERT_EQ(::lchown(e.path().c_str(), nobody, nobody), 0);
      }
    }
    ASSERT_EQ(::chown(root_.c_str(), nobody, nobody), 0);
  }
  const std::string zip = makeZip(newVersion());
  TestServer server({{"upd.zip", {Answer::Whole, zip}}, {"upd.zip.sig", {Answer::Whole, signature(zip)}}});
  const Tree before = treeOf(game_);
  const RunResult r = update(server.base(), {}, root ? nobody : 0);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("The update was not installed: the game folder could not be copied"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(treeOf(game_), before);
  EXPECT_FALSE(fs::exists(work()));
  EXPECT_EQ(gameVersion(game_), "fizzmarsh 15\n");
}

// RunResult as an ordinary user: a game folder this user cannot write is a system install.
TEST_F(UpdateTest, AFolderTheUserCannotWriteIsLeftToThePackageManager) {
  if (::geteuid() != 0) fs::permissions(game_, fs::perms(0555));
  const uid_t nobody = 65534;
  const Tree before = treeOf(game_);
  const RunResult r = update("http://127.0.0.1:9/", {}, ::geteuid() == 0 ? nobody : 0);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(
      r.output.find("The update was not installed: this game was installed by your system's package manager: "
                    "update it there."),
      std::string::npos)
      << r.output;
  if (::geteuid() != 0) fs::permissions(game_, fs::perms(0755));
  EXPECT_EQ(treeOf(game_), before);
}

// While another updater holds the game's folder, a second one touches nothing, not even
// the first one's work folder.
TEST_F(UpdateTest, ASecondUpdaterLeavesTheRunningOneAlone) {
  writeFile(work() / "upd.zip", "the first updater's download");
  const int held = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const RunResult r = update("http://127.0.0.1:9/");
  ::close(held);
  EXPECT_NE(r.output.find("The update was not installed: another update of this game is running."),
            std::string::npos)
      << r.output;
  EXPECT_EQ(readFile(work() / "upd.zip"), "the first updater's download");
}

TEST_F(UpdateTest, ServerAddressFromTheGameSettingOrTheEnvironment) {
  TestServer fromSetting({});
  TestServer fromEnvironment({});
  writeFile(root_ / "config" / "fizzmarsh" / "settings.ini",
            std::string("[Fizzmarsh\\Settings]\nvelkorn=0\nserver=") + fromSetting.base() +
                "\n\n[Fizzmarsh\\Other]\nserver=x\n");
  const std::vector<std::string> args = {kUpdater.string(), "--game", game_.string(), "--no-window",
                                         "--no-restart"};
  runProgram(args, environment(""), root_ / "update.log");
  EXPECT_EQ(fromSetting.paths(), std::vector<std::string>{"upd.zip.sig"});
  runProgram(args, environment(fromEnvironment.base()), root_ / "update.log");
  EXPECT_EQ(fromEnvironment.paths(), std::vector<std::string>{"upd.zip.sig"});
  EXPECT_EQ(fromSetting.paths().size(), 1u);
}

// The install stopped dead after each of its steps in turn: the game folder is always the
// old version or the new one, the game answers --version, and the next run clears what the
// stopped one left and ends with the new version.
TEST_F(UpdateTest, KilledAfterAnyStepTheGameIsOldOrNew) {
  const std::string zip = makeZip(newVersion());
  TestServer server({{"upd.zip", {Answer::Whole, zip}}, {"upd.zip.sig", {Answer::Whole, signature(zip)}}});
  const Tree before = treeOf(game_);
  ASSERT_EQ(update(server.base()).status, 0);
  const Tree after = treeOf(game_);
  ASSERT_NE(before, after);

  int killed = 0;
  for (int k = 1; k < 200; ++k) {
    SCOPED_TRACE(std::string("stopped after step ") + std::to_string(k));
    fs::remove_all(game_);
    makeGame(game_);
    const RunResult stopped =
        update(server.base(), {std::string("FIZZ_UPDATE_STOP_AFTER=") + std::to_string(k)});
    if (stopped.status != 99) {
      EXPECT_EQ(stopped.status, 0) << stopped.output;
      break;
    }
    ++killed;
    const Tree now = treeOf(game_);
    EXPECT_TRUE(now == before || now == after);
    EXPECT_EQ(gameVersion(game_), now == before ? "fizzmarsh 15\n" : "fizzmarsh 16\n");
    const RunResult next = update(server.base());
    EXPECT_EQ(next.status, now == before ? 0 : 1) << next.output;
    EXPECT_EQ(treeOf(game_), after);
    EXPECT_FALSE(fs::exists(work()));
  }
  // Every step up to the end of the run was a stopping point: the download, the checks,
  // each file unpacked, copied and laid over, the swap and the clean-up.
  EXPECT_GT(killed, 15);
}

TEST(UpdateArchive, PercentRoundsHalfToEven) {
  EXPECT_EQ(fizzupdate::percentOf(1024, 1024), 100);
  EXPECT_EQ(fizzupdate::percentOf(1024, 1025), 100);  // 99.9
  EXPECT_EQ(fizzupdate::percentOf(1, 8), 12);         // 12.5
  EXPECT_EQ(fizzupdate::percentOf(3, 8), 38);         // 37.5
  EXPECT_EQ(fizzupdate::percentOf(0, 0), 0);
}

}  // namespace
