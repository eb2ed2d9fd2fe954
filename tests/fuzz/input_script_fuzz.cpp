// fizzsim's input-script reader on any script: it reads every line or names the first bad
// one, and the frames it reads never go back.
#include <string>
#include <vector>

#include "../../tools/fizzsim/input_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fizz::fuzz::scratchFile("input.txt", fizz::fuzz::asText(data, size));
  std::vector<fizz::ScriptLine> lines;
  std::string error;
  if (!fizz::readInputScript(file.string(), lines, error)) {
    FIZZ_FUZZ_CHECK(error.rfind(file.string() + ":", 0) == 0);
    return 0;
  }
  for (size_t i = 1; i < lines.size(); ++i) FIZZ_FUZZ_CHECK(lines[i - 1].frame <= lines[i].frame);
  return 0;
}
