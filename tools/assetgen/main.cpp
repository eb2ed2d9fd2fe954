// assetgen FOLDER: makes the game's generated assets in FOLDER (created if needed).
// assetgen --icons FOLDER: makes the application icon's sizes in FOLDER instead.
// Exit status 0 when every file was written, 1 otherwise, 2 on bad arguments.
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "assetgen.h"
#include "pictures.h"

int main(int argc, char** argv) {
  const bool icons = argc == 3 && std::string_view(argv[1]) == "--icons";
  if (argc != 2 && !icons) {
    std::fprintf(stderr, "usage: assetgen [--icons] FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[argc - 1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) {
    std::fprintf(stderr, "assetgen: cannot create the folder %s\n", folder.c_str());
    return 1;
  }

  if (icons) return fizz::gen::generateIcons(folder) ? 0 : 1;
  bool ok = true;
  ok = fizz::gen::generateSounds(folder) && ok;
  ok = fizz::gen::generatePictures(folder) && ok;
  return ok ? 0 : 1;
}
