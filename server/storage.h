// The level server's storage: the uploaded levels (their map files as uploaded), the votes
// on them and the files the operator stores (news, version, update archive). Two engines
// sit behind this one interface: SQLite in a data folder (the default) and PostgreSQL, so
// several servers can share one catalogue.
//
// A level's `id` is its number for the game (1..kMaxLevelId, used for votes and the paged
// list's file names); `name` is its title and its file name, unique without regard to
// letter case. Levels are listed in upload order, which is not always id order: once the
// ids above the highest are used up, a new level takes the lowest free one.
//
// Every change (a level added or removed, a vote, a stored file) raises `generation`, kept
// in the database itself, so a server that caches the listings sees changes made by another
// server or by the admin command on the same storage.
//
// Failures of the database itself throw StorageError; the answers below cover only what a
// caller can cause (a taken name, a full catalogue, an unknown id).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fizz::server {

constexpr int kMaxLevelId = 32767;

struct StorageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A level as the listings need it, with its votes summed.
struct LevelSummary {
  int id = 0;
  std::string name;
  std::string author;
  int difficulty = 1;       // the uploader's 1..10
  std::string date;         // upload day, "YYYY-MM-DD" (UTC)
  int funVotes = 0;         // fun votes (1..5) and their sum
  int64_t funSum = 0;
  int difficultyVotes = 0;  // difficulty votes (1..3) and their sum
  int64_t difficultySum = 0;
};

struct NewLevel {
  std::string name;
  std::string author;
  int difficulty = 1;
  std::string date;         // "YYYY-MM-DD"
  std::string bytes;        // the map file
};

enum class AddOutcome { Added, NameTaken, Full };
struct AddResult {
  AddOutcome outcome = AddOutcome::Added;
  int id = 0;               // the new level's id when Added
};

// The files the operator stores and the server serves as they are.
constexpr const char* kStoredFiles[] = {"news.txt", "onversion.txt", "updinfo.txt", "upd.zip", "upd.zip.sig"};
bool isStoredFile(std::string_view key);

class Storage {
 public:
  virtual ~Storage() = default;

  virtual int64_t generation() = 0;
  // Every level, in upload order.
  virtual std::vector<LevelSummary> levels() = 0;
  virtual AddResult add(const NewLevel& level) = 0;
  // False when no level has that id. The level's votes go with it.
  virtual bool remove(int id) = 0;
  virtual std::optional<std::string> levelByName(std::string_view name) = 0;
  virtual std::optional<std::string> levelById(int id) = 0;
  // One client's votes on a level, replacing that client's earlier ones: fun 1..5 and
  // difficulty 1..3, 0 for "not given" (the other vote then stays as it was). False (and
  // nothing counted) when no level has that id.
  virtual bool vote(int id, std::string_view client, int fun, int difficulty) = 0;
  // An operator's file by its served name (kStoredFiles), nothing when none is stored.
  virtual std::optional<std::string> file(std::string_view key) = 0;
  virtual void storeFile(std::string_view key, std::string_view bytes) = 0;
};

// SQLite in folder/fizzserver.db, folder and file created when missing.
std::unique_ptr<Storage> openSqliteStorage(const std::filesystem::path& folder);
// PostgreSQL at a "postgresql://" URL (libpq's connection string), with up to `connections`
// connections open at once; the tables are made when missing. Throws StorageError when
// the server was built without libpq.
std::unique_ptr<Storage> openPostgresStorage(const std::string& url, int connections);

}  // namespace fizz::server
