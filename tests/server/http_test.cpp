// fizzserver through real HTTP on the loopback, on each storage engine: every path in the
// formats the game parses (read back with the game's own parsers and client), uploads and
// their refusals, votes, and what HTTP/1.0 clients need of an answer.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "base/text.h"
#include "online/catalogue.h"
#include "online/http_client.h"
#include "online/upload.h"
#include "server_fixture.h"

namespace fizz::server::test {
namespace {

HttpResult fetch(const std::string& url) {
  HttpLimits limits;
  limits.totalMs = 10000;
  return httpFetch(url, limits);
}

using CatalogueTest = ServerTest;

TEST_P(CatalogueTest, UploadsAndVotesReadBackThroughTheGamesParser) {
  ASSERT_EQ(uploadLevel(port_, "First Level", "Ann", "2").status, 200);
  ASSERT_EQ(uploadLevel(port_, "Second", "Bob Smith", "8").status, 200);
  ASSERT_EQ(uploadLevel(port_, "Third", "Cy", "5").status, 200);
  // Fun votes on level 2 from three addresses, a difficulty vote of 1 on level 3.
  EXPECT_EQ(get(port_, "/fizzup/incr.php?id=2&v=5", "127.0.0.1").status, 200);
  EXPECT_EQ(get(port_, "/fizzup/incr.php?id=2&v=3", "127.0.0.2").status, 200);
  EXPECT_EQ(get(port_, "/fizzup/incr.php?id=2&v=2", "127.0.0.3").status, 200);
  EXPECT_EQ(get(port_, "/fizzup/incr.php?id=3&h=1", "127.0.0.2").status, 200);

  const HttpResult r = fetch(base() + "fizzup/index.php");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body,
            "1 : First Level : Ann : 0 : easy<br>\r\n"
            "2 : Second : Bob Smith : 3.333 : hard<br>\r\n"
            "3 : Third : Cy : 0 : easy<br>\r\n");
  const auto entries = parseCatalogue(r.body);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].id, 2);
  EXPECT_EQ(entries[1].name, "Second");
  EXPECT_EQ(entries[1].author, "Bob Smith");
  EXPECT_NEAR(entries[1].rating, 3.333f, 1e-4);
  EXPECT_EQ(entries[1].difficulty, "hard");
  EXPECT_EQ(entries[2].difficulty, "easy");  // voted 1, though uploaded as 5

  // The level file comes back byte for byte from the address the game forms.
  const HttpResult level = fetch(catalogueLevelUrl(base(), entries[0].name));
  ASSERT_TRUE(level.ok) << level.error;
  EXPECT_EQ(level.body, kLevel);
  EXPECT_EQ(fetch(catalogueLevelUrl(base(), "No Such Level")).status, 404);
}

TEST_P(CatalogueTest, EmptyCatalogueIsAnEmptyBody) {
  const HttpResult r = fetch(base() + "fizzup/index.php");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "");
}

// A change made by another server or the admin command on the same storage shows at once.
TEST_P(CatalogueTest, ChangesByAnotherConnectionShowAtTheNextRequest) {
  addLevel("Kept");
  const int gone = addLevel("Gone");
  EXPECT_EQ(parseCatalogue(fetch(base() + "fizzup/index.php").body).size(), 2u);
  auto other = scratch_->open(1);
  ASSERT_TRUE(other->remove(gone));
  const auto entries = parseCatalogue(fetch(base() + "fizzup/index.php").body);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "Kept");
  EXPECT_EQ(fetch(catalogueLevelUrl(base(), "Gone")).status, 404);
}

using PagedListTest = ServerTest;

TEST_P(PagedListTest, PagesCountsOrdersAndFilters) {
  // 23 levels: difficulty 1..10 in turn, level i uploaded on day i.
  for (int i = 1; i <= 23; ++i) {
    char date[16];
    std::snprintf(date, sizeof date, "2026-01-%02d", i);
    addLevel(std::string("Level ") + std::to_string(i), (i - 1) % 10 + 1, std::string("Au ") + std::to_string(i), date);
  }
  // Level 5 rated 4 by three voters; level 7 and level 2 rated 4.5 (tie: 7 is newer).
  for (const char* from : {"127.0.0.1", "127.0.0.2", "127.0.0.3"}) ASSERT_EQ(get(port_, "/fizzup/incr.php?id=5&v=4", from).status, 200);
  for (const int id : {7, 2}) {
    get(port_, std::string("/fizzup/incr.php?id=") + std::to_string(id) + "&v=5", "127.0.0.1");
    get(port_, std::string("/fizzup/incr.php?id=") + std::to_string(id) + "&v=4", "127.0.0.2");
  }

  struct Case {
    const char* file;
    std::vector<int> ids;  // the page's levels in order; {} = empty page
  };
  const Case cases[] = {
      {"recent_0.txt", {23, 22, 21, 20, 19, 18, 17, 16, 15, 14}},
      {"recent_2.txt", {3, 2, 1}},
      {"recent_3.txt", {}},
      {"rated_0.txt", {7, 2, 5, 23, 22, 21, 20, 19, 18, 17}},
      {"upcoming_0.txt", {23, 22, 21, 20, 19, 18, 17, 16, 15, 14}},
      {"upcoming_1.txt", {13, 12, 11, 10, 9, 8, 7, 6, 4, 3}},
      {"recent_0_easy.txt", {23, 22, 21, 13, 12, 11, 3, 2, 1}},
      {"recent_0_medium.txt", {16, 15, 14, 6, 5, 4}},
      {"rated_0_hard.txt", {7, 20, 19, 18, 17, 10, 9, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const HttpResult r = fetch(base() + "fizzlevels/" + c.file);
    ASSERT_TRUE(r.ok) << r.error;
    const auto entries = parsePagedList(r.body);
    std::vector<int> ids;
    for (const PagedEntry& e : entries) ids.push_back(std::atoi(e.file.c_str()));
    EXPECT_EQ(ids, c.ids);
  }
  const struct {
    const char* file;
    const char* body;
  } counts[] = {{"recent.txt", "2"}, {"recent_easy.txt", "0"}, {"recent_hard.txt", "0"}};
  for (const auto& c : counts) EXPECT_EQ(fetch(base() + "fizzlevels/" + c.file).body, c.body) << c.file;

  // A record in full, as the game shows it, and its file.
  const std::string page = fetch(pagedListUrl(base(), "rated", 0, "")).body;
  EXPECT_EQ(page.substr(0, page.find('^') + 1), "4.5_7_2026-01-07_Level+7_Au+7_7.physm^");
  const auto top = parsePagedList(page).front();
  EXPECT_EQ(top.title, "Level 7");
  EXPECT_EQ(top.date, "January 07, 2026");
  EXPECT_EQ(top.difficultyText, "Hard (7)");
  EXPECT_FLOAT_EQ(top.rating, 4.5f);
  const HttpResult level = fetch(base() + "fizzlevels/" + top.file);
  ASSERT_TRUE(level.ok) << level.error;
  EXPECT_EQ(level.body, kLevel + "Level 7");
}

TEST_P(PagedListTest, LevelFileNamesMustMatchTheRecord) {
  addLevel("Some Level", 4, "Ann", "2026-03-07");
  EXPECT_EQ(fetch(base() + "fizzlevels/1_2026-03-07_Some+Level_Ann_4.physm").body, kLevel + "Some Level");
  for (const char* wrong : {"1_2026-03-07_Some+Level_Ann_5.physm", "1_2026-03-08_Some+Level_Ann_4.physm",
                            "2_2026-03-07_Some+Level_Ann_4.physm", "1_2026-03-07_Other_Ann_4.physm", "1_x.physm",
                            "rated.txt", "recent_x.txt", "recent_-1.txt", "recent_0_tough.txt", "..%2Ffizzserver.db"}) {
    SCOPED_TRACE(wrong);
    EXPECT_EQ(get(port_, std::string("/fizzlevels/") + wrong).status, 404);
  }
  EXPECT_EQ(fetch(base() + "fizzlevels/recent.txt").body, "0");
  EXPECT_EQ(fetch(base() + "fizzlevels/upcoming_0_medium.txt").body, "0_1_2026-03-07_Some+Level_Ann_4.physm^");
}

using UploadTest = ServerTest;

TEST_P(UploadTest, FormPageAndAcceptedUpload) {
  const Answer form = get(port_, "/fizzup/upload.html");
  EXPECT_EQ(form.status, 200);
  EXPECT_NE(form.headers.at("content-type").find("text/html"), std::string::npos);
  for (const char* field : {"name=\"title\"", "name=\"author\"", "name=\"difficulty\"", "name=\"level\"",
                            "multipart/form-data"})
    EXPECT_NE(form.body.find(field), std::string::npos) << field;
  EXPECT_EQ(form.body.find("<script"), std::string::npos);

  const Answer a = uploadLevel(port_, "My Level", "Ann", "10");
  EXPECT_EQ(a.status, 200);
  EXPECT_NE(a.body.find("in the catalogue as level number 1"), std::string::npos) << a.body;
  EXPECT_EQ(uploadLevel(port_, "Another", "Ann", "1").status, 200);
  const auto levels = storage_->levels();
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[1].id, 2);
  EXPECT_EQ(levels[0].difficulty, 10);
}

TEST_P(UploadTest, RefusalsSayWhyAndStoreNothing) {
  ASSERT_EQ(uploadLevel(port_, "Taken Name").status, 200);
  const std::string skipped = replaceAll(kLevel, "$&!#wire", "$&!6000:-1:0:0:10:100:0:0:0:0:0:spout:10:0:0:30:30:False::False::0:False:$&!#wire");
  struct Case {
    UploadFields form;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{"", "Ann", "5", kLevel}, 400, "Error: You must have a map title!"},
      {{"Title", "", "5", kLevel}, 400, "Error: You must have a author name!"},
      {{"   ", "Ann", "5", kLevel}, 400, "Error: Map title isn&#39;t alphanumeric"},
      {{"A+B", "Ann", "5", kLevel}, 400, "Error: Map title isn&#39;t alphanumeric"},
      {{"Title", "<b>Ann</b>", "5", kLevel}, 400, "Error: Author name isn&#39;t alphanumeric"},
      {{"abcdefghijklmnopqrstuvwx", "Ann", "5", kLevel}, 400, "Error: Map title too long"},
      {{"Title", "abcdefghij klmnopqrstuvw", "5", kLevel}, 400, "Error: Author name too long"},
      {{"Title", "Ann", "0", kLevel}, 400, "difficulty must be a whole number from 1 to 10"},
      {{"Title", "Ann", "11", kLevel}, 400, "difficulty"},
      {{"Title", "Ann", "5.5", kLevel}, 400, "difficulty"},
      {{"Title", "Ann", "", kLevel}, 400, "difficulty"},
      {{"Title", "Ann", std::nullopt, kLevel}, 400, "difficulty"},
      {{"Title", "Ann", "5", std::nullopt}, 400, "no map file"},
      {{"Title", "Ann", "5", "just some text, not a level"}, 400, "holds no level objects"},
      {{"Title", "Ann", "5", skipped}, 400, "would skip"},
      {{"taken name", "Bob", "3", kLevel}, 409, "a level named &quot;taken name&quot; is already in the catalogue"},
      {{"Title", "Ann", "5", std::string(kMaxLevelBytes + 1, 'x')}, 413, "larger than 2 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const Answer a = upload(port_, c.form);
    EXPECT_EQ(a.status, c.status);
    EXPECT_NE(a.body.find(c.says), std::string::npos) << a.body;
    EXPECT_EQ(a.body.find("<b>"), std::string::npos);  // echoed text is escaped
  }
  EXPECT_EQ(storage_->levels().size(), 1u);
}

TEST_P(UploadTest, BodyOverTheLimitIsRefused) {
  const std::string body(3 * 1024 * 1024, 'x');
  const Answer a = rawRequest(port_,
                              std::string("POST /fizzup/upload.html HTTP/1.0\r\nContent-Type: multipart/form-data; boundary=x\r\n") +
                                  "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(a.status, 413);
  EXPECT_NE(a.body.find("larger than 2 MiB"), std::string::npos) << a.body;
  EXPECT_TRUE(storage_->levels().empty());
}

// The game asks for the plain answer; a browser, whose Accept names text/html, keeps the page.
TEST_P(UploadTest, APlainAnswerForWhoAsksForIt) {
  const std::string browser = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
  struct Case {
    UploadFields form;
    std::string accept;
    int status;
    std::string body;  // the whole plain body, or a piece of the page
  };
  const Case cases[] = {
      {{"Plain One", "Ann", "5", kLevel}, "text/plain", 200, "stored 1\n"},
      {{"Page Two", "Ann", "5", kLevel}, browser, 200, "in the catalogue as level number 2"},
      {{"plain one", "Bob", "5", kLevel}, "TEXT/PLAIN; charset=utf-8", 409,
       "refused a level named \"plain one\" is already in the catalogue\n"},
      {{"Title", "<b>Ann</b>", "5", kLevel}, "text/plain", 400, "refused Error: Author name isn't alphanumeric\n"},
      {{"Title", "Ann", "5", "$&!#info$&!#plat$&!0:-1:0:0:10:100:0:0:0:0:0:spout:10:0:0:30:30:False::False::0:False:"
                            "$&!9000:bad\r\nrow"},
       "text/plain", 400, "refused the file does not load as a level: "},
      {{"Title", "Ann", "5", std::string(kMaxLevelBytes + 1, 'x')}, "text/plain", 413,
       "refused the level file is larger than 2 MiB\n"},
      {{"Title", "Ann", "5", std::string(kMaxLevelBytes + 1, 'x')}, browser, 413, "<p class=\"refused\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form.title.value_or("") + " / " + c.accept);
    Answer a = upload(port_, c.form, c.accept);
    EXPECT_EQ(a.status, c.status);
    if (c.accept == browser) {
      EXPECT_NE(a.headers["content-type"].find("text/html"), std::string::npos);
      EXPECT_NE(a.body.find(c.body), std::string::npos) << a.body;
    } else if (c.body.back() == '\n') {
      EXPECT_NE(a.headers["content-type"].find("text/plain"), std::string::npos);
      EXPECT_EQ(a.body, c.body);
    } else {
      // One line, whatever the reason quotes of the file.
      EXPECT_EQ(a.body.rfind(c.body, 0), 0u) << a.body;
      EXPECT_EQ(a.body.find('\n'), a.body.size() - 1) << a.body;
      EXPECT_EQ(a.body.find('\r'), std::string::npos) << a.body;
    }
  }
  EXPECT_EQ(storage_->levels().size(), 2u);
}

// The game's own upload request, read back as the game reads it.
TEST_P(UploadTest, TheGamesUploadIsStoredOrRefusedWithTheServersReason) {
  HttpLimits limits;
  limits.totalMs = 10000;
  // Lines before the first section are no part of the level: this one holds the game's
  // first boundary, so the form must pick another.
  const std::string level = "fizzmarsh-upload-0" + kLevel;
  const LevelUpload upload{"Game Upload", "Ann Smith", 7, level};
  const UploadOutcome stored = readUploadAnswer(httpSend(uploadRequest(base(), upload), limits), limits);
  EXPECT_EQ(stored.result, UploadResult::Stored) << stored.reason;
  EXPECT_EQ(stored.id, 1);
  EXPECT_EQ(storage_->levelByName("Game Upload"), level);
  const auto levels = storage_->levels();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].author, "Ann Smith");
  EXPECT_EQ(levels[0].difficulty, 7);

  const UploadOutcome again = readUploadAnswer(httpSend(uploadRequest(base(), upload), limits), limits);
  EXPECT_EQ(again.result, UploadResult::Refused);
  EXPECT_EQ(again.reason, "a level named \"Game Upload\" is already in the catalogue");
  LevelUpload hard = upload;
  hard.title = "Too Hard";
  hard.difficulty = 11;
  const UploadOutcome refused = readUploadAnswer(httpSend(uploadRequest(base(), hard), limits), limits);
  EXPECT_EQ(refused.result, UploadResult::Refused);
  EXPECT_EQ(refused.reason, "the difficulty must be a whole number from 1 to 10");
  EXPECT_EQ(storage_->levels().size(), 1u);
}

using VoteTest = ServerTest;

TEST_P(VoteTest, OneVoteOfEachKindPerAddressAndBadRequestsCountNothing) {
  const int id = addLevel("Voted", 5);
  const std::string at = std::string("/fizzup/incr.php?id=") + std::to_string(id);
  const auto summary = [&] { return storage_->levels().at(0); };

  struct Step {
    std::string query;  // after "id=<id>", or a whole query when it starts with "?"
    const char* from;
    int status;
    int funVotes;
    int64_t funSum;
    int difficultyVotes;
    int64_t difficultySum;
  };
  const Step steps[] = {
      {"&v=4", "127.0.0.1", 200, 1, 4, 0, 0},
      {"&v=2", "127.0.0.1", 200, 1, 2, 0, 0},        // replaces the first
      {"&h=3", "127.0.0.1", 200, 1, 2, 1, 3},        // only the difficulty vote
      {"&v=5&h=1", "127.0.0.2", 200, 2, 7, 2, 4},    // another address counts apart
      {"&v=6", "127.0.0.3", 400, 2, 7, 2, 4},
      {"&v=0", "127.0.0.3", 400, 2, 7, 2, 4},
      {"&v=3&h=4", "127.0.0.3", 400, 2, 7, 2, 4},    // one bad value voids the whole request
      {"&v=3&h=", "127.0.0.3", 400, 2, 7, 2, 4},
      {"&v=2.5", "127.0.0.3", 400, 2, 7, 2, 4},
      {"", "127.0.0.3", 400, 2, 7, 2, 4},            // nothing to count
      {"?id=abc&v=3", "127.0.0.3", 400, 2, 7, 2, 4},
      {"?id=0&v=3", "127.0.0.3", 400, 2, 7, 2, 4},
      {"?id=99999&v=3", "127.0.0.3", 400, 2, 7, 2, 4},
      {"?id=77&v=3", "127.0.0.3", 404, 2, 7, 2, 4},  // no such level
      {"?id=1;DROP%20TABLE%20levels&v=3", "127.0.0.3", 400, 2, 7, 2, 4},
      {"?id=1'%20OR%20'1'='1&v=3", "127.0.0.3", 400, 2, 7, 2, 4},
      {"?id=1%20OR%201=1&v=3", "127.0.0.3", 400, 2, 7, 2, 4},
      {"?v=3", "127.0.0.3", 400, 2, 7, 2, 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.query);
    const std::string path = s.query.rfind('?', 0) == 0 ? "/fizzup/incr.php" + s.query : at + s.query;
    const Answer a = get(port_, path, s.from);
    EXPECT_EQ(a.status, s.status);
    EXPECT_FALSE(a.body.empty());
    const LevelSummary l = summary();
    EXPECT_EQ(l.funVotes, s.funVotes);
    EXPECT_EQ(l.funSum, s.funSum);
    EXPECT_EQ(l.difficultyVotes, s.difficultyVotes);
    EXPECT_EQ(l.difficultySum, s.difficultySum);
  }
  // The tables are intact and the game's own vote address counts.
  ASSERT_EQ(storage_->levels().size(), 1u);
  EXPECT_TRUE(fetch(voteUrl(base(), std::to_string(id), 1, 2)).ok);
  EXPECT_EQ(parseCatalogue(fetch(base() + "fizzup/index.php").body).at(0).rating, 3.0f);  // (1 + 5) / 2
}

TEST_P(VoteTest, RemovingALevelTakesItsVotes) {
  const int id = addLevel("Short Lived");
  ASSERT_TRUE(storage_->vote(id, "127.0.0.9", 5, 3));
  ASSERT_TRUE(storage_->remove(id));
  EXPECT_FALSE(storage_->vote(id, "127.0.0.9", 5, 3));
  // A removed level's id is not given again: players' vote memory is kept by id.
  EXPECT_EQ(addLevel("Next"), id + 1);
  const auto levels = storage_->levels();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].funVotes, 0);
}

using StorageTest = ServerTest;

// Two servers on one storage (two storage objects: their own connections) taking uploads
// at the same time: every id once, a name once.
TEST_P(StorageTest, UploadsFromTwoServersAtOnce) {
  auto other = scratch_->open(4);
  Storage* servers[2] = {storage_.get(), other.get()};
  std::atomic<int> sameAdded{0}, sameTaken{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int k = 0; k < 10; ++k) {
        Storage& s = *servers[(t + k) % 2];
        EXPECT_EQ(s.add({std::string("L") + std::to_string(t) + " " + std::to_string(k), "A", 1, "2026-01-01", kLevel}).outcome,
                  AddOutcome::Added);
        if (k == 5) {
          const AddOutcome o = s.add({t % 2 ? "same name" : "Same Name", "A", 1, "2026-01-01", kLevel}).outcome;
          (o == AddOutcome::Added ? sameAdded : sameTaken)++;
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(sameAdded, 1);
  EXPECT_EQ(sameTaken, 3);
  const auto levels = other->levels();
  ASSERT_EQ(levels.size(), 41u);
  std::set<int> ids;
  for (const LevelSummary& l : levels) ids.insert(l.id);
  EXPECT_EQ(ids.size(), 41u);
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), 41);
}

// Ids are 1..32767 (the game reads them as 16-bit numbers): past the top a new level takes
// the lowest free id, and a catalogue with every id taken refuses uploads.
TEST_P(StorageTest, IdsPastTheTopFillGapsThenTheCatalogueIsFull) {
  ASSERT_TRUE(scratch_->execute(
      "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 32767) "
      "INSERT INTO levels(id, name, name_key, author, difficulty, uploaded, bytes) "
      "SELECT i, 'L' || i, 'l' || i, 'A', 1, '2026-01-01', x'00' FROM n",
      "INSERT INTO levels(id, name, name_key, author, difficulty, uploaded, bytes) "
      "SELECT i, 'L' || i, 'l' || i, 'A', 1, '2026-01-01', '\\x00'::bytea FROM generate_series(2, 32767) i"));
  EXPECT_EQ(addLevel("Into The Gap"), 1);
  EXPECT_EQ(storage_->add({"One Too Many", "A", 1, "2026-01-01", kLevel}).outcome, AddOutcome::Full);
  EXPECT_EQ(uploadLevel(port_, "One Too Many").status, 503);
  ASSERT_TRUE(storage_->remove(500));
  EXPECT_EQ(addLevel("Where 500 Was"), 500);
  // The catalogue lists them in upload order, whatever their ids.
  const auto entries = parseCatalogue(fetch(base() + "fizzup/index.php").body);
  ASSERT_EQ(entries.size(), 32767u);
  EXPECT_EQ(entries[entries.size() - 2].id, 1);
  EXPECT_EQ(entries.back().id, 500);
  EXPECT_EQ(entries.back().name, "Where 500 Was");
}

// A stop that comes before the listener runs is not lost.
TEST(LevelServerLife, StopBeforeListen) {
  ScratchStorage scratch("sqlite");
  auto storage = scratch.open();
  ServerConfig config;
  config.port = 0;
  config.log = false;
  LevelServer server(*storage, config);
  ASSERT_GT(server.bind(), 0);
  server.stop();
  EXPECT_TRUE(server.listen());
}

// A storage that holds the next listings build until let go, and counts the builds and the
// generation readings (so a test knows when a request has come).
class HeldStorage final : public Storage {
 public:
  explicit HeldStorage(Storage& inner) : inner_(inner) {}
  int64_t generation() override {
    ++generationReads;
    return inner_.generation();
  }
  std::vector<LevelSummary> levels() override {
    ++builds;
    if (failNext.exchange(false)) throw StorageError("the database went away");
    std::unique_lock<std::mutex> lock(m_);
    if (hold_) {
      held_ = true;
      cv_.notify_all();
      cv_.wait(lock, [this] { return !hold_; });
    }
    return inner_.levels();
  }
  AddResult add(const NewLevel& level) override { return inner_.add(level); }
  bool remove(int id) override { return inner_.remove(id); }
  std::optional<std::string> levelByName(std::string_view name) override { return inner_.levelByName(name); }
  std::optional<std::string> levelById(int id) override { return inner_.levelById(id); }
  bool vote(int id, std::string_view client, int fun, int difficulty) override {
    return inner_.vote(id, client, fun, difficulty);
  }
  std::optional<std::string> file(std::string_view key) override { return inner_.file(key); }
  void storeFile(std::string_view key, std::string_view bytes) override { inner_.storeFile(key, bytes); }

  void hold() {
    std::lock_guard<std::mutex> lock(m_);
    hold_ = true;
    held_ = false;
  }
  void waitUntilHeld() {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [this] { return held_; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(m_);
    hold_ = false;
    cv_.notify_all();
  }
  // Waits up to 5 s for the generation to have been read more than `reads` times.
  bool readsPass(int reads) {
    for (int i = 0; i < 5000 && generationReads <= reads; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return generationReads > reads;
  }

  std::atomic<int> builds{0}, generationReads{0};
  std::atomic<bool> failNext{false};  // the next build throws

 private:
  Storage& inner_;
  std::mutex m_;
  std::condition_variable cv_;
  bool hold_ = false, held_ = false;
};

// While a build runs, votes keep coming and so do catalogue requests, each after a vote of
// its own: they wait for the build, then share one more, which holds every vote. (One build
// each would keep the requests queued behind one another under a steady stream of votes.)
TEST(ListingsCache, RequestsQueuedBehindABuildShareTheNextOne) {
  ScratchStorage scratch("sqlite");
  auto inner = scratch.open();
  HeldStorage storage(*inner);
  const int id = storage.add({"Voted", "Tester", 5, "2026-01-02", kLevel}).id;
  ServerConfig config;
  config.log = false;
  LevelServer server(storage, config);

  constexpr int kQueued = 6;
  std::vector<std::shared_ptr<const Listings>> seen(kQueued + 1);
  std::vector<std::thread> requests;
  storage.hold();
  requests.emplace_back([&] { seen[0] = server.listings(); });
  storage.waitUntilHeld();
  for (int i = 1; i <= kQueued; ++i) {
    EXPECT_TRUE(storage.vote(id, "10.0.0." + std::to_string(i), 5, 0));
    const int reads = storage.generationReads;
    requests.emplace_back([&, i] { seen[static_cast<size_t>(i)] = server.listings(); });
    EXPECT_TRUE(storage.readsPass(reads)) << "request " << i;
  }
  storage.release();
  for (std::thread& t : requests) t.join();

  EXPECT_EQ(storage.builds.load(), 2);
  for (int i = 1; i <= kQueued; ++i) {
    ASSERT_NE(seen[static_cast<size_t>(i)]->find(id), nullptr);
    EXPECT_EQ(seen[static_cast<size_t>(i)]->find(id)->funVotes, kQueued) << "request " << i;
  }
  // Nothing changed since: the next request builds nothing.
  EXPECT_EQ(server.listings(), seen[kQueued]);
  EXPECT_EQ(storage.builds.load(), 2);
}

// A build that fails keeps nothing: the next request builds again and sees the change.
TEST(ListingsCache, FailedBuildIsTriedAgain) {
  ScratchStorage scratch("sqlite");
  auto inner = scratch.open();
  HeldStorage storage(*inner);
  ServerConfig config;
  config.log = false;
  LevelServer server(storage, config);
  EXPECT_TRUE(server.listings()->levels().empty());
  storage.add({"New", "Tester", 5, "2026-01-02", kLevel});
  storage.failNext = true;
  EXPECT_THROW(server.listings(), StorageError);
  EXPECT_EQ(server.listings()->levels().size(), 1u);
  EXPECT_EQ(storage.builds.load(), 3);
}

using FilesTest = ServerTest;

TEST_P(FilesTest, OperatorFilesAsStoredElse404) {
  for (const char* key : kStoredFiles) EXPECT_EQ(get(port_, std::string("/") + key).status, 404) << key;
  const std::string zip("PK\3\4\0\0binary\r\n\xff", 15);
  storage_->storeFile("news.txt", "Fresh levels every week");
  storage_->storeFile("onversion.txt", "16");
  storage_->storeFile("updinfo.txt", "New blocks\r\nand fixes");
  storage_->storeFile("upd.zip", zip);
  storage_->storeFile("upd.zip.sig", std::string(64, '\x01'));
  EXPECT_EQ(fetch(base() + "news.txt").body, "Fresh levels every week");
  EXPECT_EQ(fetch(base() + "onversion.txt").body, "16");
  EXPECT_EQ(fetch(base() + "updinfo.txt").body, "New blocks\r\nand fixes");
  EXPECT_EQ(fetch(base() + "upd.zip").body, zip);
  EXPECT_EQ(fetch(base() + "upd.zip.sig").body, std::string(64, '\x01'));
  storage_->storeFile("onversion.txt", "17");
  EXPECT_EQ(fetch(base() + "onversion.txt").body, "17");
}

using HttpTest = ServerTest;

// The game's requests are HTTP/1.0 with absolute targets; every answer must carry its
// length and end the connection.
TEST_P(HttpTest, AbsoluteTargetsLengthsAndClosing) {
  addLevel("Some Level");
  const std::string host = std::string("127.0.0.1:") + std::to_string(port_);
  struct Case {
    std::string request;
    int status;
  };
  const Case cases[] = {
      {"GET http://" + host + "/fizzup/index.php HTTP/1.0\r\n\r\n", 200},
      {"GET http://" + host + "/fizzup/index.php HTTP/1.0\r\nHost: " + host + "\r\n\r\n", 200},
      {"GET /fizzup/index.php HTTP/1.0\r\nHost: " + host + "\r\n\r\n", 200},
      {"GET /fizzup/index.php HTTP/1.0\r\n\r\n", 200},
      {"GET http://" + host + "/fizzup/upload/Some%20Level.physm HTTP/1.0\r\n\r\n", 200},
      {"GET http://" + host + "/fizzlevels/recent.txt HTTP/1.0\r\n\r\n", 200},
      {"GET http://" + host + "/fizzlevels/recent_3.txt HTTP/1.0\r\n\r\n", 200},  // an empty page
      {"GET http://" + host + "/fizzup/nothing.php HTTP/1.0\r\n\r\n", 404},
      {"GET http://" + host + "/ HTTP/1.0\r\n\r\n", 404},
      {"GET http://" + host + "/news.txt HTTP/1.0\r\n\r\n", 404},
      {"GET /fizzup/upload/..%2F..%2Ffizzserver.db.physm HTTP/1.0\r\n\r\n", 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const Answer a = rawRequest(port_, c.request);
    EXPECT_EQ(a.status, c.status);
    ASSERT_TRUE(a.headers.count("content-length"));
    EXPECT_EQ(a.headers.at("content-length"), std::to_string(a.body.size()));
    EXPECT_FALSE(a.headers.count("transfer-encoding"));
    EXPECT_TRUE(a.closed);
  }
  // The game's own client reads the same.
  const HttpResult r = fetch(catalogueLevelUrl(base(), "Some Level"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, kLevel + "Some Level");
}

INSTANTIATE_TEST_SUITE_P(Engines, CatalogueTest, ::testing::Values("sqlite", "postgresql"), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, PagedListTest, ::testing::Values("sqlite", "postgresql"), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, UploadTest, ::testing::Values("sqlite", "postgresql"), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, VoteTest, ::testing::Values("sqlite", "postgresql"), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, StorageTest, ::testing::Values("sqlite", "postgresql"), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, FilesTest, ::testing::Values("sqlite", "postgresql"), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, HttpTest, ::testing::Values("sqlite", "postgresql"), engineName);

}  // namespace
}  // namespace fizz::server::test
