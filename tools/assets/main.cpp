// zanvelt-assetgen FOLDER: writes the game's pictures and sounds into FOLDER,
// creating it if needed. Exit code 1 on any failure.
#include <cstdio>
#include <filesystem>

#include "assets/assetgen.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zanvelt-assetgen FOLDER\n");
    return 1;
  }
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  if (error || !assetgen::writeAll(argv[1])) {
    std::fprintf(stderr, "zanvelt-assetgen: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
