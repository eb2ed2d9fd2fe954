// The map editor's Upload button through the window's own loop against loopback servers:
// the level in the tables goes out as the upload form, a progress line stands while the
// request runs and the frames go on, and the answer comes in a message box: stored with its
// number, refused with the server's reason, no server (with the offer of the upload page),
// a server gone quiet, an answer that is no answer. No outcome touches the author's map.
#include "online/upload.h"

#include <gtest/gtest.h>

#include "../editor/editor_fixture.h"
#include "../support/loopback_server.h"
#include "editor/history.h"
#include "editor/properties.h"
#include "editor/write_rules.h"
#include "level/map_file.h"
#include "online/online_state.h"
#include "ui/dialogs.h"

namespace fizz::test {
namespace {

// An HTTP/1.0 answer with this status line and body.
std::string answer(const std::string& status, const std::string& body) {
  return "HTTP/1.0 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

constexpr const char* kPage = "fizzup/upload.html";

class UploadTest : public EditorFixture {
 protected:
  // The author's map: a level file loaded into the editor, with edits not yet saved.
  void SetUp() override {
    EditorFixture::SetUp();
    file = dir / "drop_zone.physm";
    writeFile(file, readFile(std::filesystem::path(FIZZ_TEST_DATA) / "button_goal.physm"));
    ASSERT_TRUE(loadLevel(*game, file).ok);
    modeMapEdit(*game);
    pause();
    game->level.info.difficulty = 4;
    game->editor.history.unsaved = kTrue;
    game->editor.history.lastFile = file;
    game->online.upload.limits = {1000, 1000, 3000};
    mapText = levelText(*game, authorWriteRules(false));
    tables = hash();
  }

  Control& ctl(const char* name) { return control(game->ui, findControl(game->ui, name)); }
  bool shown(const char* name) { return isShown(game->ui, findControl(game->ui, name)); }
  // File > Level Properties, the title and author typed, Upload.
  void pressUpload(const std::string& title = "Drop Zone", const std::string& author = "Ann") {
    if (!levelPropertiesOpen(*game)) {
      clickControl("mnuFile");
      clickControl("mnuLevelProperties");
    }
    for (const auto& [box, text] : {std::pair{"txtMapTitle", title}, std::pair{"txtAuthor", author}}) {
      clickControl(box);
      key("A", kCtrlHeld);
      typeText(text);
    }
    mapText = levelText(*game, authorWriteRules(false));  // the title and author typed are the level's
    tables = hash();
    soundNames();  // only the upload's own from here
    clickControl("cmdUpload");
  }
  // The upload's end: its answer taken at the next turn.
  void finish() {
    waitForUpload(*game);
    turns(1);
    ASSERT_FALSE(uploadRunning(*game));
  }
  std::string message() { return shown("msgbox") ? ctl("txtMessage").caption : std::string("(no message box)"); }
  // Nothing of the author's map changed, and the window stayed.
  void expectMapUntouched() {
    EXPECT_EQ(hash(), tables);
    EXPECT_EQ(levelText(*game, authorWriteRules(false)), mapText);
    EXPECT_EQ(game->editor.history.unsaved, kTrue);
    EXPECT_EQ(game->editor.history.lastFile, file);
    EXPECT_EQ(readFile(file), readFile(std::filesystem::path(FIZZ_TEST_DATA) / "button_goal.physm"));
    EXPECT_FALSE(host->isMinimised);
  }

  std::filesystem::path file;
  std::string mapText;
  uint64_t tables = 0;
};

TEST_F(UploadTest, SendsTheLevelInTheTablesWithAProgressLineAndShowsItsNumber) {
  LoopbackServer server({});
  server.answerRaw(kPage, answer("200 OK", "stored 7\n"));
  server.hold();
  game->online.server = server.base();
  const int drawnBefore = host->framesPresented;
  pressUpload();

  // Under way: the line on the status line and in the panel, Upload resting, frames running.
  turns(3);
  const std::string progress = "Uploading \"Drop Zone\" to the level server\u2026";
  EXPECT_TRUE(uploadRunning(*game));
  EXPECT_EQ(ctl("lblStatus").caption, progress);
  EXPECT_EQ(ctl("lblLMessage").caption, progress);
  EXPECT_FALSE(ctl("cmdUpload").enabled);
  EXPECT_GE(host->framesPresented, drawnBefore + 3);
  EXPECT_FALSE(shown("msgbox"));
  clickControl("cmdUpload");  // a second press while one runs sends nothing
  EXPECT_EQ(soundNames(), std::vector<std::string>{"mouse"});

  server.release();
  finish();
  EXPECT_EQ(message(), "\"Drop Zone\" was uploaded: it is in the catalogue as level number 7.");
  EXPECT_NE(ctl("lblStatus").caption, progress);
  EXPECT_EQ(ctl("lblLMessage").caption, "");
  EXPECT_TRUE(ctl("cmdUpload").enabled);
  EXPECT_TRUE(host->opened.empty());
  expectMapUntouched();

  // One request: the upload form, its file the map as Save Map writes it.
  const std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& r = requests[0];
  EXPECT_EQ(r.rfind("POST " + server.base() + kPage + " HTTP/1.0\r\n", 0), 0u) << r.substr(0, 200);
  EXPECT_NE(r.find("\r\nAccept: text/plain\r\n"), std::string::npos);
  const std::string boundary = "fizzmarsh-upload-0";
  EXPECT_NE(r.find("\r\nContent-Type: multipart/form-data; boundary=" + boundary + "\r\n"), std::string::npos);
  const std::string body = r.substr(r.find("\r\n\r\n") + 4);
  EXPECT_NE(r.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
  const auto field = [&](const std::string& name, const std::string& value) {
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
  };
  EXPECT_EQ(body, field("title", "Drop Zone") + field("author", "Ann") + field("difficulty", "4") + "--" + boundary +
                      "\r\nContent-Disposition: form-data; name=\"level\"; filename=\"Drop Zone.physm\"\r\n"
                      "Content-Type: application/octet-stream\r\n\r\n" +
                      mapText + "\r\n\r\n--" + boundary + "--\r\n");
}

TEST_F(UploadTest, EveryOtherOutcomeSaysWhatHappenedAndLeavesTheMapAlone) {
  struct Case {
    const char* what;
    std::string raw;       // the server's answer; "" for a server that never answers
    const char* message;
  };
  const Case cases[] = {
      {"refused", answer("409 Conflict", "refused a level named \"Drop Zone\" is already in the catalogue\n"),
       "The level server refused \"Drop Zone\": a level named \"Drop Zone\" is already in the catalogue"},
      {"stalled", "",
       "The level server did not answer within 1 second, so \"Drop Zone\" may not have been uploaded. Look for it "
       "in the catalogue before you send it again."},
      {"no HTTP at all", "garbage\r\n\r\nmore garbage",
       "The level server's answer could not be read (the answer has no HTTP status line), so \"Drop Zone\" may not have been "
       "uploaded."},
      {"a page without a result", answer("200 OK", "<html><body>Thanks!</body></html>"),
       "The level server's answer could not be read (the server answered 200 with no upload result in it), so "
       "\"Drop Zone\" may not have been uploaded."},
      {"cut short", "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nstored 3",
       "The level server's answer could not be read (the answer ended early), so \"Drop Zone\" may not have been "
       "uploaded."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<SilentServer> silent;
    if (c.raw.empty()) {
      silent = std::make_unique<SilentServer>();
    } else {
      server = std::make_unique<LoopbackServer>(std::map<std::string, std::string>{});
      server->answerRaw(kPage, c.raw);
    }
    game->online.server = server ? server->base() : silent->base();
    pressUpload();
    finish();
    EXPECT_EQ(message(), c.message);
    EXPECT_TRUE(host->opened.empty());
    EXPECT_TRUE(ctl("cmdUpload").enabled);
    expectMapUntouched();
    clickControl("cmdMsgOK");
  }
}

TEST_F(UploadTest, WithoutAServerThePageIsOfferedAndTheWindowStepsAsideOnlyForABrowser) {
  game->online.server = "http://127.0.0.1:9/";  // nobody listens there
  const std::string page = game->online.server + kPage;

  pressUpload();
  finish();
  EXPECT_NE(message().find("The level server at " + game->online.server + " cannot be reached ("), std::string::npos)
      << message();
  EXPECT_NE(message().find("Open the upload page in the web browser instead?"), std::string::npos);
  EXPECT_TRUE(shown("cmdMsgYes"));
  EXPECT_TRUE(shown("cmdMsgNo"));
  clickControl("cmdMsgNo");
  EXPECT_TRUE(host->opened.empty());
  expectMapUntouched();

  // No browser takes the address: the window stays and the author is told.
  host->browser = false;
  pressUpload();
  finish();
  clickControl("cmdMsgYes");
  EXPECT_EQ(message(), "No web browser took the address " + page +
                           ". Open it in a browser yourself to upload the map file.");
  expectMapUntouched();
  clickControl("cmdMsgOK");

  host->browser = true;
  pressUpload();
  finish();
  clickControl("cmdMsgYes");
  EXPECT_EQ(host->opened, std::vector<std::string>{page});
  EXPECT_TRUE(host->isMinimised);
  EXPECT_FALSE(shown("msgbox"));
}

// The answer's first line decides; anything else is no result, whatever its status.
TEST(UploadAnswer, OnlyAStoredOrRefusedLineCounts) {
  const HttpLimits limits;
  const auto whole = [](int status, std::string body) {
    HttpResult r;
    r.ok = true;
    r.status = status;
    r.body = std::move(body);
    return r;
  };
  struct Case {
    HttpResult answer;
    UploadResult result;
    int id;
    const char* reason;
  };
  HttpResult silent, refusedConnection;
  silent.fault = HttpFault::TimedOut;
  silent.error = "the server fell silent";
  refusedConnection.fault = HttpFault::Unreachable;
  const Case cases[] = {
      {whole(200, "stored 12\r\n"), UploadResult::Stored, 12, ""},
      {whole(200, "stored 12"), UploadResult::Stored, 12, ""},
      {whole(200, "stored 0\n"), UploadResult::Unreadable, 0, nullptr},
      {whole(200, "stored 12abc\n"), UploadResult::Unreadable, 0, nullptr},
      {whole(200, "stored 99999999999\n"), UploadResult::Unreadable, 0, nullptr},
      {whole(500, "stored 12\n"), UploadResult::Unreadable, 0, nullptr},
      {whole(400, "refused Error: Map title too long\n"), UploadResult::Refused, 0, "Error: Map title too long"},
      {whole(400, "refused  \n"), UploadResult::Unreadable, 0, nullptr},
      {whole(200, "refused why\n"), UploadResult::Unreadable, 0, nullptr},
      {whole(413, "refused big\x01\x7F" "file\xFF\n"), UploadResult::Refused, 0, "big  file?"},
      {whole(404, "Not found\n"), UploadResult::Unreadable, 0, nullptr},
      {silent, UploadResult::TimedOut, 0, nullptr},
      {refusedConnection, UploadResult::Unreachable, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.body);
    const UploadOutcome out = readUploadAnswer(c.answer, limits);
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.id, c.id);
    if (c.reason) {
      EXPECT_EQ(out.reason, c.reason);
    }
  }
  const std::string longReason(1000, 'x');
  EXPECT_EQ(readUploadAnswer(whole(400, "refused " + longReason), limits).reason, std::string(300, 'x') + "...");
  EXPECT_EQ(readUploadAnswer(silent, limits).seconds, 5);
}

}  // namespace
}  // namespace fizz::test
