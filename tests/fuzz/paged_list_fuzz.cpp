// The paged-list reader on any server answer: every record it keeps names a file that is
// safe to ask the server for and to save under its name.
#include <cmath>

#include "fuzz_support.h"
#include "online/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const fizz::PagedEntry& e : fizz::parsePagedList(fizz::fuzz::asText(data, size))) {
    FIZZ_FUZZ_CHECK(fizz::isSafeServerFile(e.file));
    FIZZ_FUZZ_CHECK(e.file.find("..") == std::string::npos && e.file.find('/') == std::string::npos);
    FIZZ_FUZZ_CHECK(std::isfinite(e.rating));
  }
  return 0;
}
