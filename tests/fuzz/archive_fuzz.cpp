// The updater's archive checks on any archive. The first byte chooses how the rest is read:
// even, as the bytes of a ZIP file as they stand (damaged archives); odd, as the entries of
// an archive the harness writes (any name, Unix type and mode, declared size), so the
// checks see well-formed archives that carry hostile entries. An archive that passes
// names only safe paths below the game folder, never the updater itself, and no mode bit
// beyond the owner's.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>

#include "../update/zip_writer.h"
#include "archive.h"
#include "fuzz_support.h"

namespace {

constexpr const char* kGameFolderNames[] = {
    "Fizzmarsh_/game/", "Fizzmarsh_/game/version.txt", "Fizzmarsh_/game/fizzmarsh", "Fizzmarsh_/game/update/update",
    "Fizzmarsh_/game/gfx/", "Fizzmarsh_/game/../x", "Fizzmarsh_/", "/etc/x", "Fizzmarsh_/game/a/../../b"};
constexpr uint32_t kTypes[] = {0, S_IFREG, S_IFDIR, S_IFLNK, S_IFIFO, S_IFCHR, S_IFBLK, S_IFSOCK};

std::string writtenArchive(FuzzedDataProvider& in) {
  std::vector<updatetest::ZipEntry> entries;
  const size_t count = in.ConsumeIntegralInRange<size_t>(0, 12);
  for (size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    updatetest::ZipEntry e;
    // A known name, perhaps with more after it, or a name of the input's own.
    if (in.ConsumeBool()) e.name = kGameFolderNames[in.ConsumeIntegralInRange<size_t>(0, std::size(kGameFolderNames) - 1)];
    e.name += in.ConsumeRandomLengthString(48);
    e.mode = kTypes[in.ConsumeIntegralInRange<size_t>(0, std::size(kTypes) - 1)] | in.ConsumeIntegral<uint16_t>() % 07777;
    e.data = in.ConsumeRandomLengthString(32);
    if (in.ConsumeBool()) e.declared = in.ConsumeIntegral<uint64_t>();
    entries.push_back(std::move(e));
  }
  return updatetest::makeZip(entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string bytes;
  if (data[0] % 2 == 0) {
    bytes = std::string(fizz::fuzz::asText(data + 1, size - 1));
  } else {
    FuzzedDataProvider in(data + 1, size - 1);
    bytes = writtenArchive(in);
  }
  const auto file = fizz::fuzz::scratchFile("update.zip", bytes);
  fizzupdate::ArchiveLimits limits;
  limits.maxEntries = 10;
  limits.maxBytes = 1 << 20;
  fizzupdate::CheckedArchive checked;
  std::string error;
  if (!fizzupdate::checkArchive(file, limits, checked, error)) {
    FIZZ_FUZZ_CHECK(!error.empty());
    return 0;
  }
  FIZZ_FUZZ_CHECK(checked.version >= 0 && checked.entries.size() <= limits.maxEntries);
  uint64_t total = 0;
  for (const fizzupdate::ArchiveEntry& e : checked.entries) {
    FIZZ_FUZZ_CHECK(fizzupdate::safeEntryName(e.path) && fizzupdate::safeEntryName(fizzupdate::kArchiveGameFolder + e.path));
    FIZZ_FUZZ_CHECK(e.path != "update/update" && e.path.rfind("update/update/", 0) != 0);
    FIZZ_FUZZ_CHECK((e.mode & ~0700u) == 0);
    total += e.size;
  }
  FIZZ_FUZZ_CHECK(total <= limits.maxBytes);
  return 0;
}
