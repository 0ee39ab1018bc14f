#include "shell/game_loop.h"

#include "platform/platform.h"
#include "shell/option_data.h"

namespace {

constexpr std::uint32_t PadDown = 1;
constexpr std::uint32_t PadLeft = 2;
constexpr std::uint32_t PadRight = 4;
constexpr std::uint32_t PadUp = 8;

bool keyHeld(const std::uint8_t keys[256], std::int32_t code) {
  // Codes come from option.dat unchecked; outside the array a key is never held.
  return code >= 0 && code < 256 && keys[code] == 1;
}

void count(std::int32_t& counter, bool held) { counter = held ? counter + 1 : 0; }

}  // namespace

void sampleInput(InputCounters& counters) {
  // Each read once a frame: a press since the last frame counts even when it is over.
  std::uint8_t keys[256];
  platform::readKeyState(keys);
  std::uint32_t pad = platform::readPadState();
  // A key and its pad button held together count once.
  auto held = [&keys, pad](std::int32_t keyCode, std::uint32_t padMask) {
    return keyHeld(keys, keyCode) || (pad & padMask) != 0;
  };
  count(counters.up, held(KeyCodeUp, PadUp));
  count(counters.down, held(KeyCodeDown, PadDown));
  count(counters.left, held(KeyCodeLeft, PadLeft));
  count(counters.right, held(KeyCodeRight, PadRight));
  count(counters.buttonA, held(keyCodeA, static_cast<std::uint32_t>(padMaskA)));
  count(counters.buttonB, held(keyCodeB, static_cast<std::uint32_t>(padMaskB)));
  count(counters.buttonC, held(keyCodeC, static_cast<std::uint32_t>(padMaskC)));
}

std::unique_ptr<GameLoop> runScene(GameLoop& scene, FrameObserver* observer) {
  if (platform::processMessages() != 0) return std::move(scene.successor);
  for (;;) {
    if (scene.done) return std::move(scene.successor);
    if (observer) observer->beforeFrame(scene);
    sampleInput(scene.input);
    scene.update();
    // A scene that finished in this frame is neither drawn nor presented.
    if (!scene.done) scene.draw();
    if (!scene.done) platform::presentFrame();
    if (observer) observer->afterFrame(scene);
    if (platform::processMessages() != 0) return std::move(scene.successor);
  }
}

void runSceneChain(std::unique_ptr<GameLoop> current, FrameObserver* observer) {
  if (!current) return;
  if (platform::processMessages() != 0) return;
  for (;;) {
    std::unique_ptr<GameLoop> next = runScene(*current, observer);
    current.reset();
    if (platform::processMessages() != 0) return;
    if (!next) return;
    current = std::move(next);
  }
}
