// The settings store on any file: it reads what makes sense, and a value set afterwards
// (under a key that may come from a server) is written and read back as it was given.
#include <string>

#include "fuzz_support.h"
#include "shell/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fizz::fuzz::asText(data, size);
  const auto file = fizz::fuzz::scratchFile("settings.ini", text);
  fizz::SettingsStore store(file);
  // A key made of the file's own first line, then keys the game reads.
  const std::string key(text.substr(0, std::min<size_t>(text.find('\n'), 64)));
  (void)store.get("Fizzmarsh", "Options", "server", "");
  (void)store.getInt("Fizzmarsh", "Options", "speed", 2);
  (void)store.getInt("Fizzmarsh", "Options", key, 0);
  if (key.empty() || !store.set("Fizzmarsh", "Levels", key, text)) return 0;
  const fizz::SettingsStore reread(file);
  FIZZ_FUZZ_CHECK(reread.get("Fizzmarsh", "Levels", key, "") == text);
  return 0;
}
