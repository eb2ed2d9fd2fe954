/*
 * Maps a level file to its record name, turns records to and from their one-line text, and keeps
 * the empty marker files in the saves folder. loadProgress and loadProgressByName set the campaign
 * state's recordName and record together. saveProgress later writes that record back under the
 * same name, so a load has to come first. An empty recordName, left by a level outside "levels" or
 * a rejected server name, makes the save do nothing.
 */
#include "campaign/progress.h"

#include <array>
#include <fstream>

#include "base/paths.h"
#include "base/text.h"

namespace fizz {

namespace fs = std::filesystem;

std::string recordNameFor(const fs::path& levelsFolder, const fs::path& level) {
  if (level.extension() != ".physm") return {};
  std::error_code ec;
  // weakly_canonical resolves "." and ".." (and links of the parts that exist), so a path such as
  // levels/../other.physm is judged where it really lies rather than by its spelling.
  const fs::path base = fs::weakly_canonical(levelsFolder, ec);
  if (ec) return {};
  const fs::path file = fs::weakly_canonical(level, ec);
  if (ec) return {};
  // The level must lie below the levels folder, step by step (not merely share a prefix).
  auto b = base.begin();
  auto f = file.begin();
  // f advances with b; if the level's path runs out before the folder's does, the level sits above
  // the folder and gets no name.
  for (; b != base.end(); ++b, ++f)
    if (f == file.end() || *f != *b) return {};
  std::string name;
  for (; f != file.end(); ++f) {
    // Each remaining step is joined with "$_$", so task1/simplepuzzle01.physm becomes
    // "task1$_$simplepuzzle01.physm" before its extension is swapped.
    if (!name.empty()) name += "$_$";
    name += f->string();
  }
  if (name.empty()) return {};
  // Dropping the last 6 characters removes ".physm", which the extension check guarantees is
  // there: "task1$_$simplepuzzle01.physm" gives "task1$_$simplepuzzle01.sav".
  return name.substr(0, name.size() - 6) + ".sav";
}

ProgressRecord parseRecord(std::string_view text) {
  ProgressRecord r;
  const std::vector<std::string_view> parts = splitText(text, ',');
  if (parts.size() < 2) return r;
  std::array<int16_t*, 6> fields{&r.besttime, &r.bestents, &r.besteff, &r.timemedal, &r.entsmedal, &r.effmedal};
  for (size_t i = 0; i < fields.size() && i < parts.size(); ++i) {
    std::string_view field = parts[i];
    while (!field.empty() && (field.back() == '\r' || field.back() == '\n')) field.remove_suffix(1);
    const auto v = parseInteger(field, -32768, 32767);
    // Stopping here leaves this field and every later one at ProgressRecord's defaults.
    if (!v) break;
    *fields[i] = static_cast<int16_t>(*v);
  }
  return r;
}

std::string recordText(const ProgressRecord& r) {
  std::string out;
  // The fields go out in the same order parseRecord reads them; for example {12, 5, 80, 1, 2,
  // -123} is written as "12,5,80,1,2,-123" followed by CR LF.
  for (const int16_t v : {r.besttime, r.bestents, r.besteff, r.timemedal, r.entsmedal, r.effmedal}) {
    if (!out.empty()) out += ',';
    out += std::to_string(v);
  }
  out += "\r\n";
  return out;
}

fs::path savesFolder(const CampaignContext& game) { return game.folders.user / "saves"; }

ProgressRecord readRecord(const CampaignContext& game, const std::string& name) {
  if (name.empty()) return {};
  const auto text = readFileBytes(savesFolder(game) / name);
  return text ? parseRecord(*text) : ProgressRecord{};
}

void loadProgress(CampaignContext& game, const fs::path& path) {
  CampaignState& c = game.campaign;
  c.recordName = recordNameFor(game.folders.app / "levels", path);
  c.record = readRecord(game, c.recordName);
}

void loadProgressByName(CampaignContext& game, std::string_view name) {
  CampaignState& c = game.campaign;
  // Cleared first so that a rejected name leaves no record name: readRecord then returns the empty
  // record and saveProgress writes nothing.
  c.recordName.clear();
  // The name comes from the server: it names a file in "saves" and nothing else.
  if (!name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
      name != "." && name != "..") {
    c.recordName = std::string(name) + ".sav";
  }
  c.record = readRecord(game, c.recordName);
}

bool saveProgress(CampaignContext& game) {
  const CampaignState& c = game.campaign;
  // keepRecords off suppresses the write even for a level that has a record name.
  if (c.recordName.empty() || !c.keepRecords) return false;
  const fs::path file = savesFolder(game) / c.recordName;
  return ensureParentFolder(file) && writeFileAtomically(file, recordText(c.record));
}

bool markerExists(const CampaignContext& game, std::string_view name) {
  std::error_code ec;
  return fs::exists(savesFolder(game) / std::string(name), ec);
}

bool createMarker(const CampaignContext& game, std::string_view name) {
  const fs::path file = savesFolder(game) / std::string(name);
  if (!ensureParentFolder(file)) return false;
  std::error_code ec;
  // An existing marker counts as success without being opened.
  if (fs::exists(file, ec)) return true;
  // Opened for appending: a marker made meanwhile by another run is never truncated.
  std::ofstream out(file, std::ios::binary | std::ios::app);
  return static_cast<bool>(out);
}

}  // namespace fizz
