/*
 * Builds a small game data folder on disk and drives scenes one frame at a time. SetUp writes
 * every picture, the sounds and the map before it applies the default options and loads the
 * assets, so the loader finds all of its files. Sound events raised while loading are then
 * cleared. Tests call frame, which sets the keys, samples them into the scene's input and runs one
 * update and draw, and read results back through pixel and playsOf.
 */
#include "scenes/scene_fixture.h"

#include <filesystem>

#include "shell/assets.h"
#include "shell/option_data.h"
#include "world/world_grid.h"

namespace test {

namespace {

// Encodes value as its low bytes, least significant first, as the RIFF header needs: le(22050, 4)
// gives 0x22, 0x56, 0x00, 0x00.
std::string le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// 8 samples of 16-bit mono silence.
std::string shortWav() {
  // PCM format 1 with one channel at 22050 samples per second; the byte rate of 44100 and block
  // size of 2 follow from 2 bytes per 16-bit sample.
  std::string fmt = le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2);
  std::string data(16, '\0');
  std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "data" + le(16, 4) + data;
  // The RIFF size counts everything after its own field: 4 + 8 + 16 + 8 + 16 = 52 bytes.
  return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// A picture with a one-pixel outline, so that it shows where it is drawn.
toolkit::Picture outlined(int width, int height, std::uint32_t colour) {
  toolkit::Picture picture(width, height);
  for (int x = 0; x < width; ++x) picture.at(x, 0) = picture.at(x, height - 1) = colour;
  for (int y = 0; y < height; ++y) picture.at(0, y) = picture.at(width - 1, y) = colour;
  return picture;
}

}  // namespace

void SceneTest::SetUp() {
  HeadlessTest::SetUp();
  lastSaveTime = 0;
  resetTint();
  std::filesystem::create_directory("data");
  const char* tiles[] = {"shock", "block_oneway", "block_dash", "block_save", "item_gps", "item_map",
                         "item_dashup", "item_dashdown", "item_afterjump", "item_gravitydown"};
  for (const char* name : tiles) {
    // ASSERT_TRUE returns from SetUp at the first failed write, which skips the map and the asset
    // loading.
    ASSERT_TRUE(toolkit::writeBmp(std::string("data/") + name + ".bmp", outlined(32, 32, toolkit::rgb(0, 200, 255))));
  }
  ASSERT_TRUE(toolkit::writeBmp("data/title.bmp", outlined(256, 128, toolkit::rgb(255, 128, 0))));
  for (const char* name : {"se_shock", "se_break", "se_itemget", "se_select", "bgm"}) {
    ASSERT_TRUE(writeFile(std::string("data/") + name + ".wav", shortWav()));
  }
  writeMap(standardMap());
  // As start-up does with no "option.dat": Z, X, Escape and both volumes 128.
  applyOptions(OptionData{});
  loadAssets();
  // Drops events raised while loading, so playsOf sees only the sounds the test itself causes.
  platform::driver::clearSoundEvents();
}

void SceneTest::TearDown() {
  // Undoes what a test may have saved or tinted, so the next test starts from the same state.
  lastSaveTime = 0;
  resetTint();
  HeadlessTest::TearDown();
}

toolkit::Picture SceneTest::emptyMap() {
  toolkit::Picture map(GridColumns, GridRows);
  for (int y = 0; y < GridRows; ++y) map.at(0, y) = MapWall;
  return map;
}

toolkit::Picture SceneTest::standardMap() {
  toolkit::Picture map = emptyMap();
  // Floor cells x 1 to 11 on row 17, directly under the start cell at (5, 16).
  for (int x = 1; x < 12; ++x) map.at(x, StartCellY + 1) = MapWall;
  map.at(StartCellX, StartCellY) = MapStart;
  return map;
}

void SceneTest::writeMap(const toolkit::Picture& map) { ASSERT_TRUE(toolkit::writeBmp("data/map.bmp", map)); }

std::vector<platform::driver::SoundEvent> SceneTest::playsOf(platform::SoundHandle sound) {
  std::vector<platform::driver::SoundEvent> plays;
  for (const auto& event : platform::driver::soundEvents()) {
    if (event.kind == platform::driver::SoundEvent::Kind::Play && event.sound == sound) plays.push_back(event);
  }
  return plays;
}

void SceneTest::writeSave(const SaveData& progress) {
  std::uint8_t bytes[SaveDataSize];
  encodeSaveData(progress, bytes);
  ASSERT_TRUE(writeFile("save.dat", std::string(reinterpret_cast<const char*>(bytes), sizeof bytes)));
}

void SceneTest::hold(const Keys& keys) {
  using platform::driver::setKey;
  // All seven keys are set on every call, so a key left out of keys is released.
  setKey(200, keys.up);
  setKey(208, keys.down);
  setKey(203, keys.left);
  setKey(205, keys.right);
  setKey(44, keys.a);
  setKey(45, keys.b);
  setKey(1, keys.c);
}

void SceneTest::frame(GameLoop& scene, const Keys& keys) {
  hold(keys);
  sampleInput(scene.input);
  scene.update();
  // A scene that ended during update is not drawn.
  if (!scene.done) scene.draw();
}

Keys keys(const char* held) {
  Keys k;
  for (const char* c = held; *c; ++c) {
    switch (*c) {
      case 'U': k.up = true; break;
      case 'D': k.down = true; break;
      case 'L': k.left = true; break;
      case 'R': k.right = true; break;
      case 'A': k.a = true; break;
      case 'B': k.b = true; break;
      case 'C': k.c = true; break;
      // An unknown letter records a failure and is skipped; the other letters still count.
      default: ADD_FAILURE() << "no key " << *c;
    }
  }
  return k;
}

std::uint32_t pixel(int x, int y) { return platform::driver::screenPixel(x, y) & 0xFFFFFFu; }

}  // namespace test
