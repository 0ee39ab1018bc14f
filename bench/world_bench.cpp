// How long the world takes: decoding a full map picture (every new play scene
// and every restart), drawing a busy room and running a full effect list
// (every frame).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "effects/effects.h"
#include "platform/platform.h"
#include "play/save_data.h"
#include "world/world_grid.h"

namespace {

// A 24-bit bottom-up BMP of the picture (0x00RRGGBB, row by row from the top).
bool writeBmp(const char* path, int width, int height, const std::vector<std::uint32_t>& pixels) {
  const int rowBytes = (width * 3 + 3) & ~3;
  const std::uint32_t fileSize = 54 + static_cast<std::uint32_t>(rowBytes * height);
  std::vector<unsigned char> out(fileSize, 0);
  auto put = [&](int at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(at + i)] = static_cast<unsigned char>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put(2, fileSize, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      int at = 54 + (height - 1 - y) * rowBytes + x * 3;
      put(at, p & 0xFFFFFF, 3);
    }
  }
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return std::fclose(file) == 0 && ok;
}

// A world where every room is busy: walls on the rim, and a mix of every
// kind of cell inside.
const std::uint32_t Mix[] = {0xFFFFFF, 0x00FF00, 0xFFFF00, 0xFF00FF, 0xBF9F7F, 0x7F9FBF, 0x9F7FBF, 0x9FBF7F,
                             0x804000, 0x004080, 0x400080, 0x408000, 0x9F6F3F, 0x3F6F9F, 0x6F3F9F, 0x6F9F3F,
                             0x0000FF, 0x00FFFF, 0xFF0000, 0x008000, 0x800000, 0x000080, 0x800080, 0x000000};

struct Fixture {
  Fixture() {
    platform::initialise(platform::Backend::Headless);
    std::vector<std::uint32_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        bool rim = x % 20 == 0 || x % 20 == 19 || y % 15 == 0 || y % 15 == 14;
        pixels[static_cast<std::size_t>(y) * 640 + x] = rim ? 0xFFFFFF : Mix[(x * 7 + y * 3) % 24];
      }
    }
    dir = std::filesystem::temp_directory_path() / "zanvelt-world-bench";
    std::filesystem::create_directories(dir / "data");
    writeBmp((dir / "data" / "map.bmp").c_str(), 640, 480, pixels);
  }
  std::filesystem::path dir;
};

// Made once; each benchmark then runs in the fixture's folder, where data/ is.
Fixture& fixture() {
  static Fixture f;
  std::filesystem::current_path(f.dir);
  return f;
}


void BM_DecodeFullMap(benchmark::State& state) {
  fixture();
  auto grid = std::make_unique<WorldGrid>();
  std::uint8_t roomMap[RoomMapSize] = {};
  SaveData progress;
  for (auto _ : state) {
    grid->decode(progress, roomMap);
    benchmark::DoNotOptimize(grid->cells[1000]);
  }
}
BENCHMARK(BM_DecodeFullMap)->Unit(benchmark::kMillisecond);

void BM_DrawBusyRoom(benchmark::State& state) {
  fixture();
  auto grid = std::make_unique<WorldGrid>();
  std::uint8_t roomMap[RoomMapSize] = {};
  grid->decode(SaveData(), roomMap);
  grid->snapCamera(640 * 5, 480 * 1);  // a room in row 1: the glow is drawn too
  for (auto _ : state) {
    platform::clearScreen();
    grid->stepTint();
    grid->draw();
  }
}
BENCHMARK(BM_DrawBusyRoom)->Unit(benchmark::kMicrosecond);

void BM_FullEffectList(benchmark::State& state) {
  fixture();
  EffectList list;
  int made = 0;
  for (auto _ : state) {
    // Keep every slot taken with a mix of kinds, as after a burst of breaks.
    for (int k = 0; k < 8; ++k, ++made) {
      switch (made % 4) {
        case 0: list.add(std::make_unique<Effect_Break>(100 + made % 500, 200)); break;
        case 1: list.add(std::make_unique<Effect_Dash>(50, 300, 600, 300, true)); break;
        case 2: list.add(std::make_unique<Effect_Field>(470)); break;
        default: list.add(std::make_unique<Effect_ItemGet>(320, 240)); break;
      }
    }
    list.updateAll();
    list.drawAll(0, 0);
  }
}
BENCHMARK(BM_FullEffectList)->Unit(benchmark::kMicrosecond);

}  // namespace
