// Keyboard and pad state.
#include <cstring>

#include "platform/driver.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {
std::uint8_t headlessKeys[256] = {};
std::uint32_t headlessPad = 0;
}  // namespace

void readKeyState(std::uint8_t keys[256]) { std::memcpy(keys, headlessKeys, sizeof headlessKeys); }

std::uint32_t readPadState() { return headlessPad; }

namespace driver {

void setKey(int code, bool held) {
  if (code >= 0 && code < 256) headlessKeys[code] = held ? 1 : 0;
}

void releaseAllKeys() { std::memset(headlessKeys, 0, sizeof headlessKeys); }

void setPad(std::uint32_t bits) { headlessPad = bits; }

}  // namespace driver

}  // namespace platform
