/*
 * Supplies the PostgreSQL URL for the test run and gives each test its own scratch storage.
 * postgresUrl decides once per process: FIZZ_PG_URL, else the URL file, kept only if it answers
 * SELECT 1, else a cluster started by the script, which a gtest global environment stops after all
 * tests. ScratchStorage takes a fresh SQLite folder or creates a schema and points the URL's
 * search_path at it. execute runs raw SQL there, and the destructor removes the folder or drops
 * the schema.
 */
#include "server_fixture.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>

namespace fizz::server::test {

namespace {

// Only the first line is read; a missing file gives an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

// A cluster this process started, stopped when the tests end.
struct OwnCluster : ::testing::Environment {
  std::string folder;
  void TearDown() override {
    if (folder.empty()) return;
    const std::string stop = std::string("bash '") + FIZZ_PG_SCRIPT + "' stop '" + folder + "' >/dev/null 2>&1";
    if (std::system(stop.c_str()) != 0) std::fprintf(stderr, "could not stop the cluster in %s\n", folder.c_str());
  }
};
// Registered during static initialisation so gtest calls TearDown after every test; folder stays
// empty unless startCluster succeeded.
OwnCluster* ownCluster = static_cast<OwnCluster*>(::testing::AddGlobalTestEnvironment(new OwnCluster));

std::string startCluster(std::string& why) {
  const std::string folder = std::string("/tmp/fizzpg-") + std::to_string(::getpid());
  const std::string start = std::string("bash '") + FIZZ_PG_SCRIPT + "' start '" + folder + "' 2>&1";
  FILE* p = ::popen(start.c_str(), "r");
  if (!p) {
    why = "cannot run pg_cluster.sh";
    return {};
  }
  std::string out, last;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) {
    out += buf;
    last = buf;
  }
  const int status = ::pclose(p);
  while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
  // Trailing CR/LF is stripped first, so the script's last output line must itself be the URL.
  if (status != 0 || last.rfind("postgresql://", 0) != 0) {
    why = "pg_cluster.sh could not start a cluster: " + out;
    return {};
  }
  ownCluster->folder = folder;
  return last;
}

}  // namespace

// The statics cache the first outcome: a failure is reported again on every later call without
// retrying.
const std::string& postgresUrl(std::string& why) {
  static std::string url, failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
#ifndef FIZZ_HAVE_LIBPQ
    failure = "fizzserver was built without libpq";
#else
    if (const char* u = std::getenv("FIZZ_PG_URL"); u && *u) url = u;
    if (url.empty()) url = readFile(FIZZ_PG_URL_FILE);
    std::string ignored;
    // A URL that cannot run a statement is dropped, so a stale URL file still leads to starting a
    // cluster.
    if (!url.empty() && !postgresRun(url, "SELECT 1", ignored)) url.clear();
    if (url.empty()) url = startCluster(failure);
#endif
  }
  why = failure;
  return url;
}

ScratchStorage::ScratchStorage(const std::string& engine) : engine_(engine) {
  static std::atomic<int> serial{0};
  // Process id plus a counter, e.g. "4321_1" for the second storage in process 4321, keeps folders
  // and schemas distinct.
  const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(serial++);
  if (engine == "sqlite") {
    folder_ = std::filesystem::temp_directory_path() / ("fizzserver-test-" + tag);
    std::filesystem::remove_all(folder_);
    return;
  }
  const std::string& url = postgresUrl(why);
  if (url.empty()) {
    why = "PostgreSQL cases skipped: no cluster (set FIZZ_PG_URL or install postgresql): " + why;
    return;
  }
#ifdef FIZZ_HAVE_LIBPQ
  schema_ = "fizz_test_" + tag;
  serverUrl_ = url;
  if (!postgresRun(url, "CREATE SCHEMA " + schema_, why)) return;
  // %3D encodes '=', so libpq gets -csearch_path=schema and unqualified tables land in the scratch
  // schema.
  url_ = url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
#endif
}

bool ScratchStorage::execute(const std::string& sqlite, const std::string& postgres) const {
  if (engine_ == "sqlite") {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open((folder_ / "fizzserver.db").c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sqlite.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
  }
#ifdef FIZZ_HAVE_LIBPQ
  std::string ignored;
  return postgresRun(url_, postgres, ignored);
#else
  return false;
#endif
}

ScratchStorage::~ScratchStorage() {
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
#ifdef FIZZ_HAVE_LIBPQ
  std::string ignored;
  // serverUrl_ lacks the search_path option; CASCADE also drops the tables inside.
  if (!schema_.empty()) postgresRun(serverUrl_, "DROP SCHEMA IF EXISTS " + schema_ + " CASCADE", ignored);
#endif
}

}  // namespace fizz::server::test
