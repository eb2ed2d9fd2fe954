// SQLite engine: one connection in WAL mode behind a mutex (the catalogue is read far more
// than it is written, and the listings are cached above this layer), a busy timeout so an
// admin command on the same file waits instead of failing, and statements prepared once.
#include <sqlite3.h>

#include <map>
#include <mutex>

#include "base/text.h"
#include "storage.h"
#include "storage_sql.h"

namespace fizz::server {

namespace {

class SqliteStorage;

// A prepared statement, reset and cleared when the use ends.
class Use {
 public:
  // Borrows a cached statement; the destructor's reset and clear_bindings let the next use start
  // fresh, with every parameter NULL.
  Use(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

  Use& bind(int i, int64_t v) {
    check(sqlite3_bind_int64(s_, i, v));
    return *this;
  }
  // 0 binds NULL: a vote that was not given.
  Use& bindOrNull(int i, int v) {
    check(v ? sqlite3_bind_int64(s_, i, v) : sqlite3_bind_null(s_, i));
    return *this;
  }
  Use& bind(int i, std::string_view v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as the toLower result may
    // end before step runs.
    check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Use& bindBlob(int i, std::string_view v) {
    check(sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // True while a row is there.
  bool step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any other code throws, SQLITE_BUSY after the busy timeout included.
    throw StorageError(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }
  void run() {
    // Steps to the end, discarding any rows.
    while (step()) {
    }
  }
  int64_t integer(int col) const { return sqlite3_column_int64(s_, col); }
  std::string text(int col) const {
    // Read through column_blob so text and blob columns both keep all their bytes; NULL gives an
    // empty string.
    const void* p = sqlite3_column_blob(s_, col);
    const int n = sqlite3_column_bytes(s_, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
  }

 private:
  void check(int rc) const {
    if (rc != SQLITE_OK) throw StorageError(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* s_;
};

class SqliteStorage final : public Storage {
 public:
  explicit SqliteStorage(const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder error is ignored here; if the file still cannot be made, the open below fails with
    // SQLite's message.
    std::filesystem::create_directories(folder, ec);
    const std::string file = (folder / "fizzserver.db").string();
    // FULLMUTEX serializes use of the handle inside SQLite as well as under m_.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      // sqlite3_close is called on the failure path too, so the handle from a failed open is
      // released.
      sqlite3_close(db_);
      throw StorageError("cannot open " + file + ": " + why);
    }
    // Waits up to 5000 ms for another writer's lock before a statement fails with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec("PRAGMA foreign_keys=ON");
    // The schema runs in one write transaction, so a failure rolls back every statement of it.
    exec("BEGIN IMMEDIATE");
    try {
      exec(kSqliteSchema);
      exec("COMMIT");
    } catch (...) {
      exec("ROLLBACK");
      throw;
    }
  }
  ~SqliteStorage() override {
    // Every cached statement is finalized before the close.
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  int64_t generation() override {
    std::lock_guard<std::mutex> lock(m_);
    Use q = use("SELECT value FROM meta WHERE key = 'generation'");
    return q.step() ? q.integer(0) : 0;
  }

  std::vector<LevelSummary> levels() override {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<LevelSummary> out;
    Use q = use(kListLevels);
    while (q.step()) {
      LevelSummary l;
      l.id = static_cast<int>(q.integer(0));
      l.name = q.text(1);
      l.author = q.text(2);
      l.difficulty = static_cast<int>(q.integer(3));
      l.date = q.text(4);
      l.funVotes = static_cast<int>(q.integer(5));
      l.funSum = q.integer(6);
      l.difficultyVotes = static_cast<int>(q.integer(7));
      l.difficultySum = q.integer(8);
      out.push_back(std::move(l));
    }
    return out;
  }

  AddResult add(const NewLevel& level) override {
    std::lock_guard<std::mutex> lock(m_);
    // The Transaction rolls back on any early return or throw; only the success path commits.
    Transaction t(*this);
    {
      // The block ends taken's use, resetting its statement before the insert runs.
      Use taken = use("SELECT 1 FROM levels WHERE name_key = ?1");
      taken.bind(1, toLower(level.name));
      if (taken.step()) return {AddOutcome::NameTaken, 0};
    }
    // 0 means every id is taken.
    const int id = freeId();
    if (id == 0) return {AddOutcome::Full, 0};
    Use insert = use(
        "INSERT INTO levels(id, name, name_key, author, difficulty, uploaded, bytes) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.bind(1, id).bind(2, level.name).bind(3, toLower(level.name)).bind(4, level.author);
    insert.bind(5, level.difficulty).bind(6, level.date).bindBlob(7, level.bytes);
    insert.run();
    // The temporary Use is destroyed at the end of the statement, resetting it at once.
    use(kRememberIdSqlite).bind(1, id).run();
    bump();
    t.commit();
    return {AddOutcome::Added, id};
  }

  bool remove(int id) override {
    std::lock_guard<std::mutex> lock(m_);
    Transaction t(*this);
    Use q = use("DELETE FROM levels WHERE id = ?1");
    q.bind(1, id).run();
    // sqlite3_changes counts rows from the last statement; at zero the function returns false and
    // the Transaction's destructor rolls back, so the generation stays unchanged.
    if (sqlite3_changes(db_) == 0) return false;
    bump();
    t.commit();
    return true;
  }

  std::optional<std::string> levelByName(std::string_view name) override {
    std::lock_guard<std::mutex> lock(m_);
    Use q = use("SELECT bytes FROM levels WHERE name = ?1");
    q.bind(1, name);
    if (!q.step()) return std::nullopt;
    return q.text(0);
  }

  std::optional<std::string> levelById(int id) override {
    std::lock_guard<std::mutex> lock(m_);
    Use q = use("SELECT bytes FROM levels WHERE id = ?1");
    q.bind(1, id);
    if (!q.step()) return std::nullopt;
    return q.text(0);
  }

  bool vote(int id, std::string_view client, int fun, int difficulty) override {
    std::lock_guard<std::mutex> lock(m_);
    Transaction t(*this);
    // WHERE EXISTS inserts nothing for an unknown level, leaving zero changes. A repeat vote from
    // the same client updates its row; COALESCE keeps the earlier fun or hard when the new one was
    // bound NULL.
    Use q = use(
        "INSERT INTO votes(level_id, client, fun, hard) SELECT ?1, ?2, ?3, ?4 "
        "WHERE EXISTS (SELECT 1 FROM levels WHERE id = ?1) "
        "ON CONFLICT(level_id, client) DO UPDATE SET "
        "fun = COALESCE(excluded.fun, votes.fun), hard = COALESCE(excluded.hard, votes.hard)");
    q.bind(1, id).bind(2, client).bindOrNull(3, fun).bindOrNull(4, difficulty).run();
    if (sqlite3_changes(db_) == 0) return false;
    bump();
    t.commit();
    return true;
  }

  std::optional<std::string> file(std::string_view key) override {
    std::lock_guard<std::mutex> lock(m_);
    Use q = use("SELECT bytes FROM files WHERE key = ?1");
    q.bind(1, key);
    if (!q.step()) return std::nullopt;
    return q.text(0);
  }

  void storeFile(std::string_view key, std::string_view bytes) override {
    std::lock_guard<std::mutex> lock(m_);
    Transaction t(*this);
    // Replaces the bytes when the key already exists.
    Use q = use("INSERT INTO files(key, bytes) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET bytes = excluded.bytes");
    q.bind(1, key).bindBlob(2, bytes).run();
    bump();
    t.commit();
  }

 private:
  // BEGIN IMMEDIATE takes the write lock at once, so two writers (this server and an admin
  // command) never deadlock halfway; rolled back unless committed.
  class Transaction {
   public:
    explicit Transaction(SqliteStorage& s) : s_(s) { s_.exec("BEGIN IMMEDIATE"); }
    ~Transaction() {
      // A destructor cannot throw, so the ROLLBACK result is not checked.
      if (!done_) sqlite3_exec(s_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
      s_.exec("COMMIT");
      // done_ is set only after COMMIT succeeds; if COMMIT throws, the destructor rolls back.
      done_ = true;
    }

   private:
    SqliteStorage& s_;
    bool done_ = false;
  };

  void exec(const char* sql) {
    char* error = nullptr;
    // SQLite allocates the message, so it is freed after copying and before the throw.
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::string why = error ? error : "unknown error";
      sqlite3_free(error);
      throw StorageError("sqlite: " + why);
    }
  }

  Use use(const char* sql) {
    // Callers hold m_; statements are prepared on first use and kept until the destructor, keyed
    // by their SQL text.
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
      sqlite3_stmt* s = nullptr;
      // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused.
      if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        throw StorageError(std::string("sqlite: ") + sqlite3_errmsg(db_));
      it = statements_.emplace(sql, s).first;
    }
    return Use(db_, it->second);
  }

  // Every write path calls this inside its transaction, so the generation rises only when the
  // change commits.
  void bump() { use("UPDATE meta SET value = value + 1 WHERE key = 'generation'").run(); }

  // The id after the highest ever given, else the lowest free one; 0 when all are taken.
  int freeId() {
    Use top = use(kHighestIdSqlite);
    top.step();
    // sqlite3_column_int64 reads NULL as 0, so an empty record gives highest 0 and id 1.
    const int64_t highest = top.integer(0);
    if (highest < kMaxLevelId) return static_cast<int>(highest + 1);
    Use gap = use(kLowestFreeIdSqlite);
    // The gap query is used only when the highest id has reached kMaxLevelId; no positive result
    // means the store is full.
    if (gap.step() && gap.integer(0) > 0) return static_cast<int>(gap.integer(0));
    return 0;
  }

  sqlite3* db_ = nullptr;
  std::mutex m_;
  std::map<std::string, sqlite3_stmt*> statements_;  // keyed by the SQL text
};

}  // namespace

std::unique_ptr<Storage> openSqliteStorage(const std::filesystem::path& folder) {
  return std::make_unique<SqliteStorage>(folder);
}

bool isStoredFile(std::string_view key) {
  // Linear scan; a key counts only when it equals an entry of kStoredFiles exactly.
  for (const char* k : kStoredFiles)
    if (key == k) return true;
  return false;
}

}  // namespace fizz::server
