// What the game hands to the player's browser: web addresses only.
#include "base/host.h"

#include <gtest/gtest.h>

namespace fizz {
namespace {

TEST(WebAddress, OnlyHttpAndHttpsWithAHost) {
  const struct {
    const char* url;
    bool web;
  } cases[] = {
      {"http://127.0.0.1:8642/upload", true},
      {"HTTPS://levels.example/catalogue?page=2", true},
      {"https://", false},
      {"http:///etc/passwd", false},
      {"file:///home/player/.bashrc", false},
      {"javascript:alert(1)", false},
      {"-oProxyCommand=x", false},
      {"http://a b/", false},
      {"http://host/\n--flag", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isWebAddress(c.url), c.web) << c.url;
}

}  // namespace
}  // namespace fizz
