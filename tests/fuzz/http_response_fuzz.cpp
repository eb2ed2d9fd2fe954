// The HTTP client's answer reader on any bytes, cut into receives as the input's first bytes
// say: a whole answer is a 2xx within the limits, and the bytes arriving in pieces never
// change a whole answer read in one piece.
#include "fuzz_support.h"
#include "online/http_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Small limits, so the fuzzer reaches them.
  fizz::HttpLimits limits;
  limits.maxHeader = 256;
  limits.maxBody = 1024;
  const size_t piece = 1 + data[0] % 64;  // bytes per receive
  const std::string_view bytes = fizz::fuzz::asText(data + 1, size - 1);

  const fizz::HttpResult whole = fizz::parseHttpResponse(bytes, limits);
  fizz::HttpAnswerReader reader(limits);
  std::optional<fizz::HttpResult> failed;
  for (size_t at = 0; at < bytes.size() && !reader.complete() && !failed; at += piece)
    failed = reader.feed(bytes.substr(at, piece));
  const fizz::HttpResult pieces = failed ? *failed : reader.finish();

  for (const fizz::HttpResult* r : {&whole, &pieces}) {
    FIZZ_FUZZ_CHECK(r->ok == r->error.empty());
    if (!r->ok) FIZZ_FUZZ_CHECK(r->body.empty());
    if (r->ok) FIZZ_FUZZ_CHECK(r->status >= 200 && r->status <= 299 && r->body.size() <= limits.maxBody);
  }
  if (whole.ok) {
    FIZZ_FUZZ_CHECK(pieces.ok);
    FIZZ_FUZZ_CHECK(pieces.status == whole.status && pieces.body == whole.body);
  }
  return 0;
}
