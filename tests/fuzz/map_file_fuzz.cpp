// The map reader on any text: it loads what fits the tables and notes the rest, and what it
// loaded is written as a file that loads again row for row and writes back the same text.
#include <memory>

#include "fuzz_support.h"
#include "game.h"
#include "level/map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<fizz::Game> game = [] {
    auto g = std::make_unique<fizz::Game>();
    g->view.drawwidth = 1024;
    g->view.drawheight = 768;
    return g;
  }();
  const fizz::LoadReport report = fizz::readLevelText(*game, fizz::fuzz::asText(data, size));
  if (!report.ok) return 0;
  const std::string saved = fizz::levelText(*game);
  const fizz::LoadReport again = fizz::readLevelText(*game, saved);
  FIZZ_FUZZ_CHECK(again.ok);
  FIZZ_FUZZ_CHECK(again.platformsRead == report.platformsRead);
  FIZZ_FUZZ_CHECK(fizz::levelText(*game) == saved);
  return 0;
}
