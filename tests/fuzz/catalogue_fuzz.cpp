// The catalogue reader on any server answer: every entry it keeps fits the rules an entry
// must pass, and both display orders name each kept entry at most once.
#include <cmath>
#include <vector>

#include "fuzz_support.h"
#include "online/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<fizz::CatalogueEntry> entries = fizz::parseCatalogue(fizz::fuzz::asText(data, size));
  for (const fizz::CatalogueEntry& e : entries) {
    FIZZ_FUZZ_CHECK(e.id >= 1);
    FIZZ_FUZZ_CHECK(std::isfinite(e.rating));
    FIZZ_FUZZ_CHECK(e.difficulty == "easy" || e.difficulty == "medium" || e.difficulty == "hard");
    for (const char c : e.name) FIZZ_FUZZ_CHECK(fizz::isUploadCharacter(c));
    const std::string url = fizz::catalogueLevelUrl("http://127.0.0.1/", e.name);
    FIZZ_FUZZ_CHECK(url.find_first_of(" \r\n") == std::string::npos);
    (void)fizz::voteUrl("http://127.0.0.1/", std::to_string(e.id), 3, 2);
  }
  for (int f = 0; f < 8; ++f) {
    const fizz::CatalogueFilter filter{(f & 1) != 0, (f & 2) != 0, (f & 4) != 0};
    for (const auto& order : {fizz::recentOrder(entries, filter), fizz::popularOrder(entries, filter)}) {
      std::vector<bool> seen(entries.size(), false);
      for (const int16_t i : order) {
        FIZZ_FUZZ_CHECK(i >= 0 && static_cast<size_t>(i) < entries.size() && !seen[static_cast<size_t>(i)]);
        seen[static_cast<size_t>(i)] = true;
      }
    }
  }
  return 0;
}
