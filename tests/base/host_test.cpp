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

// The windowed game fits its screen, title bar and all: the wanted 1280 x 800 where there is
// room, less where the frame would push it off, never below 800 x 600 unless the display
// itself is smaller.
TEST(WindowFit, TheWholeWindowFitsTheUsableArea) {
  const PixelSize wanted{1280, 800}, minimum{800, 600};
  const struct {
    const char* what;
    PixelSize usable, frame, display, fit;
  } cases[] = {
      {"1280x800 with a 30 px title bar", {1280, 800}, {0, 30}, {1280, 800}, {1280, 770}},
      {"1280x800, a panel and a framed window", {1280, 768}, {8, 34}, {1280, 800}, {1272, 734}},
      {"1024x768 with a title bar", {1024, 768}, {0, 30}, {1024, 768}, {1024, 738}},
      {"a large display keeps the wanted size", {2560, 1400}, {4, 30}, {2560, 1440}, {1280, 800}},
      {"no frame known yet", {1280, 800}, {0, 0}, {1280, 800}, {1280, 800}},
      {"800x600: the minimum, though the bar pushes it", {800, 600}, {0, 30}, {800, 600}, {800, 600}},
      {"640x480, below the minimum: as large as fits", {640, 480}, {0, 30}, {640, 480}, {640, 450}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fitWindowSize(wanted, c.usable, c.frame, c.display, minimum), c.fit) << c.what;
}

}  // namespace
}  // namespace fizz
