// The SQL both engines share, and each engine's schema. Every value reaches the database as
// a bound parameter; nothing here is ever pasted together with outside text.
#pragma once

namespace fizz::server {

// seq is the upload order; id the game's number for the level; name_key the name in lower
// case, which keeps names unique without regard to letter case.
constexpr const char* kSqliteSchema = R"(
CREATE TABLE IF NOT EXISTS levels(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  id INTEGER NOT NULL UNIQUE,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL UNIQUE,
  author TEXT NOT NULL,
  difficulty INTEGER NOT NULL,
  uploaded TEXT NOT NULL,
  bytes BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS levels_by_name ON levels(name);
CREATE TABLE IF NOT EXISTS votes(
  level_id INTEGER NOT NULL REFERENCES levels(id) ON DELETE CASCADE,
  client TEXT NOT NULL,
  fun INTEGER,
  hard INTEGER,
  PRIMARY KEY(level_id, client));
CREATE TABLE IF NOT EXISTS files(key TEXT PRIMARY KEY, bytes BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);
INSERT OR IGNORE INTO meta(key, value) VALUES('generation', 0);
)";

constexpr const char* kPostgresSchema = R"(
CREATE TABLE IF NOT EXISTS levels(
  seq BIGSERIAL PRIMARY KEY,
  id INTEGER NOT NULL UNIQUE,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL UNIQUE,
  author TEXT NOT NULL,
  difficulty INTEGER NOT NULL,
  uploaded TEXT NOT NULL,
  bytes BYTEA NOT NULL);
CREATE INDEX IF NOT EXISTS levels_by_name ON levels(name);
CREATE TABLE IF NOT EXISTS votes(
  level_id INTEGER NOT NULL REFERENCES levels(id) ON DELETE CASCADE,
  client TEXT NOT NULL,
  fun INTEGER,
  hard INTEGER,
  PRIMARY KEY(level_id, client));
CREATE TABLE IF NOT EXISTS files(key TEXT PRIMARY KEY, bytes BYTEA NOT NULL);
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value BIGINT NOT NULL);
INSERT INTO meta(key, value) VALUES('generation', 0) ON CONFLICT DO NOTHING;
)";

// Every level in upload order with its votes counted and summed.
constexpr const char* kListLevels = R"(
SELECT l.id, l.name, l.author, l.difficulty, l.uploaded,
       COALESCE(v.nf, 0), COALESCE(v.sf, 0), COALESCE(v.nh, 0), COALESCE(v.sh, 0)
FROM levels l LEFT JOIN
  (SELECT level_id, COUNT(fun) AS nf, SUM(fun) AS sf, COUNT(hard) AS nh, SUM(hard) AS sh
   FROM votes GROUP BY level_id) v ON v.level_id = l.id
ORDER BY l.seq)";

// The highest id ever given ("lastid", kept so that a removed level's id, which players
// may have voted on, is not given again while higher ones are free) or in use.
constexpr const char* kHighestIdSqlite =
    "SELECT MAX(COALESCE((SELECT value FROM meta WHERE key = 'lastid'), 0), COALESCE((SELECT MAX(id) FROM levels), 0))";
constexpr const char* kHighestIdPostgres =
    "SELECT GREATEST(COALESCE((SELECT value FROM meta WHERE key = 'lastid'), 0), COALESCE((SELECT MAX(id) FROM levels), 0))";
constexpr const char* kRememberIdSqlite =
    "INSERT INTO meta(key, value) VALUES('lastid', ?1) "
    "ON CONFLICT(key) DO UPDATE SET value = MAX(value, excluded.value)";
constexpr const char* kRememberIdPostgres =
    "INSERT INTO meta(key, value) VALUES('lastid', $1::bigint) "
    "ON CONFLICT(key) DO UPDATE SET value = GREATEST(meta.value, excluded.value)";

// The lowest id not in use (NULL when every id up to 32767 is).
constexpr const char* kLowestFreeIdSqlite = R"(
SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM levels WHERE id = 1) THEN 1 ELSE
  (SELECT MIN(l.id + 1) FROM levels l
   WHERE l.id < 32767 AND NOT EXISTS (SELECT 1 FROM levels m WHERE m.id = l.id + 1)) END)";

}  // namespace fizz::server
