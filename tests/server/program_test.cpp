// The fizzserver program from outside: its options, the admin commands on each storage,
// and a clean stop on SIGTERM with the server serving.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "online/catalogue.h"
#include "online/http_client.h"
#include "server_fixture.h"

// The child is started with the test's own environment, passed through this POSIX global.
extern char** environ;

namespace fizz::server::test {
namespace {

// Holds what one finished run of the program left: its exit code and both output streams.
struct ProgramRun {
  int status = -1;  // exit code, or -1 when it did not exit normally
  std::string out, err;
};

// Runs fizzserver with args, standard output and error kept in files of folder.
ProgramRun runServer(const std::vector<std::string>& args, const std::filesystem::path& folder) {
  std::vector<std::string> all{FIZZSERVER_BIN};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // posix_spawn needs non-const char pointers, so they point into the strings of `all`, which must
  // outlive the spawn; the trailing null ends the list.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string out = (folder / "out.txt").string(), err = (folder / "err.txt").string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // Standard output and error go to files, truncated at each run so one run's text never mixes
  // with the one before.
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ProgramRun r;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A run killed by a signal gives -1, which no test expects as a real exit code.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&files);
  const auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named by process id and emptied first, so leftovers from an earlier run of the
    // same id cannot pass as this run's output.
    folder_ = std::filesystem::temp_directory_path() / (std::string("fizzserver-program-") + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(ProgramTest, OptionsHelpAndVersion) {
  EXPECT_EQ(runServer({"--version"}, folder_).out, "fizzserver 15\n");
  const ProgramRun help = runServer({"--help"}, folder_);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--database"), std::string::npos);
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Each bad command line must exit with 2 and explain itself in exactly one line of standard
  // error.
  const Case wrong[] = {
      {{"--frobnicate"}, "unknown option: --frobnicate"},
      {{"--port"}, "--port needs a number"},
      {{"--port", "70000"}, "--port: not a valid number"},
      {{"--threads", "0"}, "--threads: not a valid number"},
      {{"--database", "mysql://x"}, "postgresql://"},
      {{"serve"}, "unexpected argument: serve"},
      {{"admin"}, "admin needs a command"},
      {{"admin", "list", "--port", "1"}, "admin commands take only --data or --database"},
  };
  for (const Case& c : wrong) {
    SCOPED_TRACE(c.says);
    const ProgramRun r = runServer(c.args, folder_);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// Runs once per storage engine and skips when the scratch storage cannot be had, with its reason.
class AdminTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<ScratchStorage>(GetParam());
    if (!scratch_->why.empty()) GTEST_SKIP() << scratch_->why;
    folder_ = std::filesystem::temp_directory_path() / (std::string("fizzserver-admin-") + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  // Prepends "admin" and appends the scratch storage's own arguments, so the program works on the
  // very storage the test reads back.
  ProgramRun admin(std::vector<std::string> args) {
    args.insert(args.begin(), "admin");
    for (const std::string& a : scratch_->arguments()) args.push_back(a);
    return runServer(args, folder_);
  }
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }
  std::unique_ptr<ScratchStorage> scratch_;
  std::filesystem::path folder_;
};

TEST_P(AdminTest, CommandsWorkOnTheSameStorage) {
  {
    // Opened in a block of its own so it is destroyed before the program opens the same storage.
    auto storage = scratch_->open(1);
    storage->add({"First", "Ann", 2, "2026-01-01", kLevel});
    storage->add({"Second One", "Bob", 9, "2026-01-02", kLevel});
    storage->vote(2, "10.0.0.1", 4, 0);
    storage->vote(2, "10.0.0.2", 5, 0);
  }
  ProgramRun r = admin({"list"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Level 2's rating is (4 + 5) / 2 = 4.5 from two votes; its uploaded 9 reads as hard, level 1's
  // 2 as easy.
  EXPECT_EQ(r.out,
            "id\tname\tauthor\trating\tdifficulty\tvotes\n"
            "1\tFirst\tAnn\t0\teasy\t0\n"
            "2\tSecond One\tBob\t4.5\thard\t2\n");

  EXPECT_EQ(admin({"remove", "1"}).status, 0);
  // A second removal of the same id is a failure (exit 1), not a usage error.
  r = admin({"remove", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no level has id 1"), std::string::npos);
  // An id that is not a whole number is a usage error (exit 2), and nothing is removed.
  EXPECT_EQ(admin({"remove", "1;DROP TABLE levels"}).status, 2);

  const std::string zip("PK\3\4\0zip", 8);
  EXPECT_EQ(admin({"news", write("news", "Hello players").string()}).status, 0);
  EXPECT_EQ(admin({"updinfo", write("info", "What is new").string()}).status, 0);
  EXPECT_EQ(admin({"version", "16"}).status, 0);
  EXPECT_EQ(admin({"version", "sixteen"}).status, 2);
  // The update command takes the archive and its signature, stored as upd.zip and upd.zip.sig.
  EXPECT_EQ(admin({"update", write("upd.zip", zip).string(), write("upd.sig", "SIG").string()}).status, 0);
  // What is not a regular file of sensible size is refused in one line, and nothing changes.
  const std::string bigText(64 * 1024 + 1, 'x');
  // Each refusal must exit with 1 and one line on standard error; the checks at the end prove the
  // stored files kept their earlier contents.
  const struct {
    std::vector<std::string> args;
    const char* why;
  } refusals[] = {
      {{"news", (folder_ / "missing").string()}, "cannot read"},
      {{"news", folder_.string()}, "is not a regular file"},
      {{"news", "/dev/zero"}, "is not a regular file"},
      {{"updinfo", write("big", bigText).string()}, "is larger than 64 KiB"},
      {{"update", folder_.string(), write("s", "SIG").string()}, "is not a regular file"},
      {{"update", write("z2", zip).string(), write("bigsig", bigText).string()}, "is larger than 64 KiB"},
  };
  for (const auto& c : refusals) {
    r = admin(c.args);
    EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.args[1];
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(admin({"update", "only-one"}).status, 2);
  EXPECT_EQ(admin({"launch"}).status, 2);

  // After all commands only the level not removed is left, and every file holds what the accepted
  // commands wrote.
  auto storage = scratch_->open(1);
  const auto levels = storage->levels();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].name, "Second One");
  EXPECT_EQ(storage->file("news.txt"), "Hello players");
  EXPECT_EQ(storage->file("updinfo.txt"), "What is new");
  EXPECT_EQ(storage->file("onversion.txt"), "16");
  EXPECT_EQ(storage->file("upd.zip"), zip);
  EXPECT_EQ(storage->file("upd.zip.sig"), "SIG");
}

// The program serves, prints where, and stops cleanly on SIGTERM.
TEST_P(AdminTest, ServesUntilSigterm) {
  {
    auto storage = scratch_->open(1);
    storage->add({"Served", "Ann", 2, "2026-01-01", kLevel});
  }
  // Port 0 lets the system pick a free port, which the program prints on its first line.
  std::vector<std::string> all{FIZZSERVER_BIN, "--port", "0", "--threads", "2"};
  for (const std::string& a : scratch_->arguments()) all.push_back(a);
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // Standard output goes into a pipe so the test can read the listening line while the program
  // keeps running.
  posix_spawn_file_actions_adddup2(&files, out[1], 1);
  // The child has no use for the read end; only the parent reads it.
  posix_spawn_file_actions_addclose(&files, out[0]);
  const std::string err = (folder_ / "err.txt").string();
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&files);
  ::close(out[1]);
  std::string line;
  char c;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  const std::string prefix = "fizzserver listening on http://127.0.0.1:";
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  const std::string base = line.substr(std::string("fizzserver listening on ").size());

  HttpLimits limits;
  limits.totalMs = 10000;
  const HttpResult r = httpFetch(base + "fizzup/index.php", limits);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(parseCatalogue(r.body).size(), 1u);

  // SIGTERM must end the program with a normal exit and code 0.
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The request was logged: time, address, method, path, status, bytes.
  std::ifstream log(err);
  // The whole log is read after the program has exited, so every line it wrote is there.
  std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find(std::string(" 127.0.0.1 GET /fizzup/index.php 200 ") + std::to_string(r.body.size())), std::string::npos)
      << logged;
}

INSTANTIATE_TEST_SUITE_P(Engines, AdminTest, ::testing::Values("sqlite", "postgresql"), engineName);

}  // namespace
}  // namespace fizz::server::test
