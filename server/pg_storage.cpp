// PostgreSQL engine: the level files live in the database (bytea) with everything else, so
// several fizzservers behind a load balancer serve one catalogue. A small pool of
// connections, one per request at a time; every query goes through PQexecParams with its
// values as parameters. The tables are made when missing, under an advisory lock so that
// servers starting together do not trip over each other.
#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "base/text.h"
#include "storage.h"
#include "storage_sql.h"

namespace fizz::server {

namespace {

// Advisory lock keys: making the schema, handing out ids.
constexpr int64_t kSchemaLock = 0x46495a5a01;
// Held only for the length of an add transaction, so it is released by commit or rollback.
constexpr int64_t kAddLock = 0x46495a5a02;

// A bound value: text, bytes (sent binary, for bytea) or NULL.
struct Param {
  std::string value;
  bool binary = false;
  bool null = false;
};
Param text(std::string_view v) { return {std::string(v), false, false}; }
Param number(int64_t v) { return {std::to_string(v), false, false}; }
// A zero vote goes out as SQL NULL, which the COALESCE in vote reads as "keep the earlier value".
Param numberOrNull(int v) { return v ? number(v) : Param{{}, false, true}; }
// Binary format makes PQexecParams pass the bytes unchanged into bytea, zero bytes included.
Param bytes(std::string_view v) { return {std::string(v), true, false}; }

class Result {
 public:
  // Owns a PGresult and clears it when destroyed; a moved-from Result holds null, which PQclear
  // ignores.
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  PGresult* get() const { return r_; }
  int rows() const { return PQntuples(r_); }
  bool null(int row, int col) const { return PQgetisnull(r_, row, col); }
  std::string value(int row, int col) const {
    // Copies by the reported length, so binary bytea values with zero bytes survive.
    return std::string(PQgetvalue(r_, row, col), static_cast<size_t>(PQgetlength(r_, row, col)));
  }
  // A NULL column reads as 0; any other text goes through stoll, which throws if the text is not a
  // number.
  int64_t integer(int row, int col) const { return null(row, col) ? 0 : std::stoll(value(row, col)); }
  int affected() const {
    const char* n = PQcmdTuples(r_);
    // PQcmdTuples gives an empty string for commands without a row count; that reads as 0.
    return n && *n ? std::atoi(n) : 0;
  }

 private:
  PGresult* r_;
};

class PostgresStorage;

// One pooled connection for the length of a call.
class Connection {
 public:
  // Borrowed from owner's pool; the destructor always hands c_ back, marked broken or not.
  Connection(PostgresStorage& owner, PGconn* c) : owner_(owner), c_(c) {}
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // binaryResult: the columns come back as raw bytes (for bytea).
  Result run(const char* sql, const std::vector<Param>& params = {}, bool binaryResult = false) {
    // A null parameter passes a null pointer, which libpq sends as SQL NULL; formats hold 1 for
    // binary parameters and 0 for text.
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const Param& p : params) {
      values.push_back(p.null ? nullptr : p.value.data());
      lengths.push_back(static_cast<int>(p.value.size()));
      formats.push_back(p.binary ? 1 : 0);
    }
    Result r(PQexecParams(c_, sql, static_cast<int>(params.size()), nullptr, values.data(), lengths.data(),
                          formats.data(), binaryResult ? 1 : 0));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      // A dead connection is marked broken so the destructor closes it instead of pooling it; the
      // error is thrown either way.
      if (PQstatus(c_) != CONNECTION_OK) broken_ = true;
      throw StorageError(std::string("postgresql: ") + PQerrorMessage(c_));
    }
    return r;
  }
  void begin() {
    run("BEGIN");
    // open_ is set only after BEGIN succeeds, so a failed BEGIN triggers no rollback.
    open_ = true;
  }
  void commit() {
    run("COMMIT");
    open_ = false;
  }

 private:
  PostgresStorage& owner_;
  PGconn* c_;
  bool open_ = false;    // a transaction to roll back if the call ends early
  bool broken_ = false;  // the connection died: drop it, the next call opens another
};

class PostgresStorage final : public Storage {
 public:
  // A pool size of zero or less becomes 1. The session advisory lock is released on both paths,
  // and a schema failure is rethrown after the unlock; the connection then goes back to the idle
  // pool.
  PostgresStorage(std::string url, int connections) : url_(std::move(url)), max_(connections > 0 ? connections : 1) {
    Connection c = connection();
    c.run("SELECT pg_advisory_lock($1::bigint)", {number(kSchemaLock)});
    try {
      for (const auto statement : splitText(kPostgresSchema, ';'))
        if (!trimSpaces(replaceAll(statement, "\n", " ")).empty()) c.run(std::string(statement).c_str());
    } catch (...) {
      c.run("SELECT pg_advisory_unlock($1::bigint)", {number(kSchemaLock)});
      throw;
    }
    c.run("SELECT pg_advisory_unlock($1::bigint)", {number(kSchemaLock)});
  }
  ~PostgresStorage() override {
    for (PGconn* c : idle_) PQfinish(c);
  }

  int64_t generation() override {
    Connection c = connection();
    Result r = c.run("SELECT value FROM meta WHERE key = 'generation'");
    // A missing generation row reads as 0.
    return r.rows() ? r.integer(0, 0) : 0;
  }

  std::vector<LevelSummary> levels() override {
    Connection c = connection();
    // Columns 0 to 8 are read in kListLevels' select order; NULL counts and sums read as 0.
    Result r = c.run(kListLevels);
    std::vector<LevelSummary> out;
    out.reserve(static_cast<size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
      LevelSummary l;
      l.id = static_cast<int>(r.integer(i, 0));
      l.name = r.value(i, 1);
      l.author = r.value(i, 2);
      l.difficulty = static_cast<int>(r.integer(i, 3));
      l.date = r.value(i, 4);
      l.funVotes = static_cast<int>(r.integer(i, 5));
      l.funSum = r.integer(i, 6);
      l.difficultyVotes = static_cast<int>(r.integer(i, 7));
      l.difficultySum = r.integer(i, 8);
      out.push_back(std::move(l));
    }
    return out;
  }

  AddResult add(const NewLevel& level) override {
    Connection c = connection();
    c.begin();
    // One upload at a time across every server: the name check and the id stay true
    // until the insert commits.
    c.run("SELECT pg_advisory_xact_lock($1::bigint)", {number(kAddLock)});
    // The check is case-insensitive through name_key. Committing here also releases the
    // transaction lock.
    if (c.run("SELECT 1 FROM levels WHERE name_key = $1::text", {text(toLower(level.name))}).rows()) {
      c.commit();
      return {AddOutcome::NameTaken, 0};
    }
    // The next id is one past the stored highest; above kMaxLevelId the lowest free id is asked
    // for instead, and 0 from it means none is left.
    int id = static_cast<int>(c.run(kHighestIdPostgres).integer(0, 0)) + 1;
    if (id > kMaxLevelId) id = static_cast<int>(c.run(kLowestFreeIdSqlite).integer(0, 0));
    if (id == 0) {
      c.commit();
      return {AddOutcome::Full, 0};
    }
    c.run(
        "INSERT INTO levels(id, name, name_key, author, difficulty, uploaded, bytes) "
        "VALUES($1::int, $2::text, $3::text, $4::text, $5::int, $6::text, $7::bytea)",
        {number(id), text(level.name), text(toLower(level.name)), text(level.author), number(level.difficulty),
         text(level.date), bytes(level.bytes)});
    c.run(kRememberIdPostgres, {number(id)});
    // bump raises the generation, so the listings cached per generation are rebuilt at the next
    // request on any server.
    bump(c);
    c.commit();
    return {AddOutcome::Added, id};
  }

  bool remove(int id) override {
    Connection c = connection();
    c.begin();
    // Nothing was deleted: commit without touching the generation.
    if (c.run("DELETE FROM levels WHERE id = $1::int", {number(id)}).affected() == 0) {
      c.commit();
      return false;
    }
    bump(c);
    c.commit();
    return true;
  }

  std::optional<std::string> levelByName(std::string_view name) override {
    Connection c = connection();
    Result r = c.run("SELECT bytes FROM levels WHERE name = $1::text", {text(name)}, true);
    if (!r.rows()) return std::nullopt;
    return r.value(0, 0);
  }

  std::optional<std::string> levelById(int id) override {
    Connection c = connection();
    Result r = c.run("SELECT bytes FROM levels WHERE id = $1::int", {number(id)}, true);
    if (!r.rows()) return std::nullopt;
    return r.value(0, 0);
  }

  bool vote(int id, std::string_view client, int fun, int difficulty) override {
    Connection c = connection();
    c.begin();
    // The SELECT ... WHERE EXISTS inserts nothing for an unknown level, so 0 affected rows means
    // no such level. A repeat vote from the same client updates its row; COALESCE keeps the
    // earlier fun or hard when the new one is NULL.
    const Result r = c.run(
        "INSERT INTO votes(level_id, client, fun, hard) SELECT $1::int, $2::text, $3::int, $4::int "
        "WHERE EXISTS (SELECT 1 FROM levels WHERE id = $1::int) "
        "ON CONFLICT(level_id, client) DO UPDATE SET "
        "fun = COALESCE(excluded.fun, votes.fun), hard = COALESCE(excluded.hard, votes.hard)",
        {number(id), text(client), numberOrNull(fun), numberOrNull(difficulty)});
    if (r.affected() == 0) {
      c.commit();
      return false;
    }
    bump(c);
    c.commit();
    return true;
  }

  std::optional<std::string> file(std::string_view key) override {
    Connection c = connection();
    Result r = c.run("SELECT bytes FROM files WHERE key = $1::text", {text(key)}, true);
    if (!r.rows()) return std::nullopt;
    return r.value(0, 0);
  }

  void storeFile(std::string_view key, std::string_view content) override {
    Connection c = connection();
    c.begin();
    // Replaces the bytes when the key already exists.
    c.run("INSERT INTO files(key, bytes) VALUES($1::text, $2::bytea) ON CONFLICT(key) DO UPDATE SET bytes = excluded.bytes",
          {text(key), bytes(content)});
    bump(c);
    c.commit();
  }

  // A connection from the pool, a new one while fewer than max_ are open, else the next
  // one given back.
  Connection connection() {
    std::unique_lock<std::mutex> lock(m_);
    // Waits until an idle connection exists or another may be opened; idle ones are reused last
    // in, first out.
    cv_.wait(lock, [&] { return !idle_.empty() || open_ < max_; });
    if (!idle_.empty()) {
      PGconn* c = idle_.back();
      idle_.pop_back();
      return Connection(*this, c);
    }
    // The slot is counted under the lock and the slow connect runs outside it; on failure
    // giveBack(nullptr, true) frees the slot and wakes a waiter.
    ++open_;
    lock.unlock();
    PGconn* c = PQconnectdb(url_.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
      std::string why = c ? PQerrorMessage(c) : "out of memory";
      PQfinish(c);
      giveBack(nullptr, true);
      throw StorageError("postgresql: cannot connect: " + why);
    }
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);  // "already exists, skipping"
    return Connection(*this, c);
  }

  void giveBack(PGconn* c, bool broken) {
    {
      std::lock_guard<std::mutex> lock(m_);
      // A broken connection is closed and its slot freed; a healthy one waits in idle_. Either way
      // one waiter is woken.
      if (broken) {
        --open_;
        if (c) PQfinish(c);
      } else {
        idle_.push_back(c);
      }
    }
    cv_.notify_one();
  }

 private:
  void bump(Connection& c) { c.run("UPDATE meta SET value = value + 1 WHERE key = 'generation'"); }

  std::string url_;
  int max_;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<PGconn*> idle_;
  // Connections counted against max_, whether idle or lent out.
  int open_ = 0;
};

Connection::~Connection() {
  // A call that threw inside a transaction leaves open_ set; rolling back here keeps pooled
  // connections free of open transactions, and a failed ROLLBACK marks the connection broken.
  if (open_ && !broken_) {
    PGresult* r = PQexecParams(c_, "ROLLBACK", 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) broken_ = true;
    PQclear(r);
  }
  // Also catches a connection lost during a call that did not throw.
  if (PQstatus(c_) != CONNECTION_OK) broken_ = true;
  owner_.giveBack(c_, broken_);
}

}  // namespace

std::unique_ptr<Storage> openPostgresStorage(const std::string& url, int connections) {
  return std::make_unique<PostgresStorage>(url, connections);
}

}  // namespace fizz::server
