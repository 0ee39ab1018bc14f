// Random integers from a 32-bit Mersenne Twister.
#include <chrono>
#include <cstdint>
#include <random>

#include "platform/driver.h"
#include "platform/platform.h"

namespace platform {

namespace {
std::mt19937 twister;
}  // namespace

namespace internal {
void seedRandomFromClock() {
  auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  twister.seed(static_cast<std::uint32_t>(now));
}
}  // namespace internal

int randomInt(int n) {
  if (n < 0) return 0;
  std::uint64_t u = twister();
  return static_cast<int>((u * (static_cast<std::uint64_t>(n) + 1)) >> 32);
}

namespace driver {
void seedRandom(std::uint32_t seed) { twister.seed(seed); }
}  // namespace driver

}  // namespace platform
