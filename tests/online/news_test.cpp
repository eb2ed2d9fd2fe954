// The start-up check against a loopback server: the update panel for a newer version, the
// news line, the home address when the server cannot be reached, and the developer setting.
#include "online/news.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../support/loopback_server.h"
#include "../support/test_support.h"
#include "online/online_state.h"

namespace fizz {
namespace {

using namespace std::chrono_literals;

// Runs the check against base and waits for its end.
void check(Game& game, const std::string& base, bool developer, bool keys) {
  // Server and home are the same base address, so the unreachable case shows that address in the
  // ticker.
  game.online.server = game.online.home = base;
  // Short connect and idle limits let a failing check end within the polling loop below.
  game.online.limits.connectMs = 500;
  game.online.limits.idleMs = 500;
  checkNewsAndVersion(game, developer, keys);
  // pollOnline advances the check by one step per call, for at most 300 × 5 ms of sleep. A failed
  // ASSERT here ends only this helper, not the calling test.
  for (int i = 0; i < 300 && game.online.newsStep != NewsStep::Done; ++i) {
    pollOnline(game);
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_EQ(game.online.newsStep, NewsStep::Done);
}

TEST(NewsAndVersion, TheServersVersionDecidesThePanelAndTheNewsFillsTheTicker) {
  struct Case {
    const char* version;
    bool panel;
    const char* ticker;
  };
  // With these cases, the panel appears only for a version above 15. Surrounding whitespace and
  // line ends are ignored, and a reply that is not a number leaves both the panel and the ticker
  // empty.
  const Case cases[] = {
      {"15", false, "Fresh levels every week"},
      {"16\r\n", true, "Fresh levels every week"},
      {"15.5", true, "Fresh levels every week"},
      {" 14 ", false, "Fresh levels every week"},
      {"<html>oops</html>", false, ""},  // no number: nothing shown at all
  };
  for (const Case& c : cases) {
    test::LoopbackServer server({{"onversion.txt", c.version},
                                 {"updinfo.txt", "Version 16: pistons sing."},
                                 {"news.txt", "Fresh levels every week\r\n"}});
    auto game = test::makeGame();
    buildUpdatePanel(*game);
    check(*game, server.base(), false, false);
    EXPECT_EQ(isShown(game->ui, game->online.updatePanel), c.panel) << c.version;
    EXPECT_EQ(game->render.tickerText, c.ticker) << c.version;
    if (c.panel) {
      EXPECT_EQ(control(game->ui, game->online.txtupd).caption, "Version 16: pistons sing.");
    }
  }
}

TEST(NewsAndVersion, AnUnreachableServerShowsTheHomeAddress) {
  auto game = test::makeGame();
  buildUpdatePanel(*game);
  // Nothing listens on port 1 of the loopback address, so the ticker falls back to the home
  // address.
  check(*game, "http://127.0.0.1:1/", false, false);
  EXPECT_EQ(game->render.tickerText, "http://127.0.0.1:1/");
  EXPECT_FALSE(isShown(game->ui, game->online.updatePanel));
}

TEST(NewsAndVersion, TheDeveloperSettingAsksOnlyWithCtrlF11AndNeverForNews) {
  test::LoopbackServer server({{"onversion.txt", "15"}, {"news.txt", "news"}});
  auto game = test::makeGame();
  check(*game, server.base(), true, false);
  // Developer setting without the keys: no request is made at all.
  EXPECT_TRUE(server.paths().empty());
  EXPECT_EQ(game->render.tickerText, "");
  check(*game, server.base(), true, true);
  // With the keys, only the version file is asked for, never the news, and the ticker shows the
  // home address.
  EXPECT_EQ(server.paths(), std::vector<std::string>{"onversion.txt"});
  EXPECT_EQ(game->render.tickerText, server.base());
}

TEST(NewsAndVersion, TheServerAddressComesFromTheEnvironmentTheSettingOrTheGame) {
  // A non-empty, valid second argument wins over the first. A trailing slash is added when it is
  // missing, and anything that is not an address falls back to kDefaultServer.
  EXPECT_EQ(serverAddress("", nullptr), kDefaultServer);
  EXPECT_EQ(serverAddress("http://example.org", nullptr), "http://example.org/");
  EXPECT_EQ(serverAddress("http://example.org/", "http://127.0.0.1:8642"), "http://127.0.0.1:8642/");
  EXPECT_EQ(serverAddress("not an address", ""), kDefaultServer);
}

}  // namespace
}  // namespace fizz
