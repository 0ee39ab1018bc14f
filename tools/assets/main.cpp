// zanvelt-assetgen FOLDER: writes the game's pictures and sounds into FOLDER.
// zanvelt-assetgen --icons FOLDER: writes the desktop icons (icon-SIZE.png).
// Either creates FOLDER if needed. Exit code 1 on any failure.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "assets/assetgen.h"

int main(int argc, char** argv) {
  bool icons = argc == 3 && std::strcmp(argv[1], "--icons") == 0;
  if (argc != 2 && !icons) {
    std::fprintf(stderr, "usage: zanvelt-assetgen FOLDER | zanvelt-assetgen --icons FOLDER\n");
    return 1;
  }
  const char* folder = argv[argc - 1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !(icons ? assetgen::writeIcons(folder) : assetgen::writeAll(folder))) {
    std::fprintf(stderr, "zanvelt-assetgen: cannot write into %s\n", folder);
    return 1;
  }
  return 0;
}
