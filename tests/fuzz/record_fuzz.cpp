// The record reader on any text: what it reads is written back as a record that reads the same.
#include "campaign/progress.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fizz::ProgressRecord record = fizz::parseRecord(fizz::fuzz::asText(data, size));
  FIZZ_FUZZ_CHECK(fizz::parseRecord(fizz::recordText(record)) == record);
  return 0;
}
