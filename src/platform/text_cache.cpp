// Texts kept ready to draw, whichever backend renders them.
#include <string>
#include <unordered_map>

#include "platform/canvas_hooks.h"

namespace platform::canvas {

namespace {

// Texts already drawn stay ready to draw: every text of the game is fixed
// or made of digits, so a few dozen cover all it shows. Past this many bytes
// the store starts again empty, so odd texts cannot pile up.
constexpr std::size_t MaxPreparedBytes = 4u << 20;

struct PreparedTexts {
  // By pixel size and text.
  std::unordered_map<std::string, PreparedText> prepared;
  std::size_t bytes = 0;
};

PreparedTexts store;

}  // namespace

const PreparedText* preparedText(const char* utf8, int pixelSize) {
  if (utf8 == nullptr || utf8[0] == '\0') return nullptr;
  std::string key(reinterpret_cast<const char*>(&pixelSize), sizeof pixelSize);
  key += utf8;
  const auto found = store.prepared.find(key);
  if (found != store.prepared.end()) return &found->second;
  TextMask mask;
  if (!renderText(utf8, pixelSize, mask)) return nullptr;
  PreparedText prepared = prepareText(mask);
  if (store.bytes + prepared.bytes() > MaxPreparedBytes) forgetPreparedTexts();
  store.bytes += prepared.bytes();
  return &store.prepared.emplace(std::move(key), std::move(prepared)).first->second;
}

void forgetPreparedTexts() {
  store.prepared.clear();
  store.bytes = 0;
}

}  // namespace platform::canvas
