// The core's layers point one way: a file includes only headers of its own layer or of the
// layers below it,
//   base < level < audio < sim < machines < render < ui < editor, campaign, online < shell < platform,
// the editor, the campaign and the online catalogue do not include one another, and SDL's
// headers are seen only by the platform and the surface's picture and text files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The rank of a folder of game/; game.h, the whole context, sits with the shell.
std::optional<int> rankOf(const std::string& folder) {
  static const std::map<std::string, int> kRanks = {
      {"base", 0},   {"level", 1},    {"audio", 2},  {"sim", 3},   {"machines", 4}, {"render", 5},
      {"ui", 6},     {"editor", 7},   {"campaign", 7}, {"online", 7}, {"shell", 8},  {"platform", 9},
      {"game.h", 8},
  };
  const auto it = kRanks.find(folder);
  if (it == kRanks.end()) return std::nullopt;
  return it->second;
}

// The layer a path below game/ belongs to: its first folder, or the file itself.
std::string layerOf(const std::string& relative) { return relative.substr(0, relative.find('/')); }

// Why the file at `from` (relative to game/) may not include `target`, or "" when it may.
std::string includeProblem(const std::string& from, const std::string& target) {
  const std::string a = layerOf(from), b = layerOf(target);
  const auto ra = rankOf(a), rb = rankOf(b);
  if (!ra) return "is in no layer";
  if (!rb) return "includes \"" + target + "\", which is in no layer";
  if (*rb > *ra) return "includes \"" + target + "\" from a layer above its own";
  if (*rb == *ra && a != b && b != "game.h" && a != "game.h")
    return "includes \"" + target + "\" from a layer beside its own";
  return "";
}

bool mayIncludeSdl(const std::string& relative) {
  return layerOf(relative) == "platform" || relative == "render/surface_io.cpp" ||
         relative == "render/surface_text.cpp";
}

TEST(IncludeOrder, TheRuleItself) {
  struct Case {
    const char* from;
    const char* target;
    bool allowed;
  };
  const Case cases[] = {
      {"sim/dots.cpp", "level/level.h", true},          {"sim/dots.cpp", "sim/sim_state.h", true},
      {"level/level.cpp", "sim/dots.h", false},         {"machines/motion.cpp", "render/surface.h", false},
      {"render/hud.cpp", "machines/wire_logic.h", true}, {"editor/selection.cpp", "campaign/tasks.h", false},
      {"shell/modes.cpp", "game.h", true},              {"campaign/tasks.cpp", "game.h", false},
      {"game.h", "online/online_state.h", true},        {"shell/modes.cpp", "platform/sdl_host.h", false},
      {"render/hud.cpp", "tools/anything.h", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(includeProblem(c.from, c.target).empty(), c.allowed) << c.from << " -> " << c.target;
}

TEST(IncludeOrder, NoIncludePointsUpTheLayers) {
  const fs::path root = fs::path(FIZZ_SOURCE_DIR) / "game";
  ASSERT_TRUE(fs::is_directory(root));
  const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  const std::regex angled(R"re(^\s*#\s*include\s*<(SDL[^>]*)>)re");
  std::vector<std::string> problems;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    ++files;
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (std::regex_search(line, m, quoted)) {
        const std::string why = includeProblem(relative, m[1]);
        if (!why.empty()) problems.push_back(relative + ":" + std::to_string(n) + ": " + why);
      } else if (std::regex_search(line, m, angled) && !mayIncludeSdl(relative)) {
        problems.push_back(relative + ":" + std::to_string(n) + ": includes <" + m[1].str() +
                           ">, which only the platform and the surface's files may");
      }
    }
  }
  EXPECT_GT(files, 50);
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace
