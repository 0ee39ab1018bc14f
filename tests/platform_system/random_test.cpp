// Random integers: u from a 32-bit Mersenne Twister, scaled as
// floor(u * (n + 1) / 2^32).
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>

#include "platform/driver.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

using RandomTest = test::HeadlessTest;

// For each seed and n, the driver is reseeded and compared draw by draw with a std::mt19937 given
// the same seed, so any difference in seeding, stream position or scaling fails at a named draw.
TEST_F(RandomTest, FollowsTheTwisterWithTheScalingFormula) {
  const int ns[] = {0, 1, 2, 6, 99, 639, 65535, 1000000007, INT_MAX};
  for (std::uint32_t seed : {1u, 42u, 0xDEADBEEFu}) {
    for (int n : ns) {
      platform::driver::seedRandom(seed);
      std::mt19937 reference(seed);
      for (int i = 0; i < 200; ++i) {
        long double u = reference();
        // long double holds the product u * (n + 1), which nears 2^63 when n is INT_MAX; for
        // example u = 2^31 with n = 1 gives floor(2^32 / 2^32) = 1.
        auto expected = static_cast<long long>(std::floor(u * (static_cast<long double>(n) + 1) / 4294967296.0L));
        int got = platform::randomInt(n);
        ASSERT_EQ(got, expected) << "seed " << seed << " n " << n << " draw " << i;
        // Because u is below 2^32, the formula can reach n but never n + 1.
        ASSERT_GE(got, 0);
        ASSERT_LE(got, n);
      }
    }
  }
}

TEST_F(RandomTest, IsTheStandardTwister) {
  // The 10000th output of a twister seeded with 5489 is 4123659995; with
  // n = 2^31 - 1 the formula halves it.
  platform::driver::seedRandom(5489);
  int last = 0;
  for (int i = 0; i < 10000; ++i) last = platform::randomInt(INT_MAX);
  // With n + 1 = 2^31 the formula is floor(u / 2), so integer division of the known output gives
  // the expected value, which fits in an int.
  EXPECT_EQ(last, 4123659995u / 2);
}

TEST_F(RandomTest, SmallRangesCoverEveryValueAndNegativeGivesZero) {
  platform::driver::seedRandom(7);
  int seen[3] = {};
  // With n = 2 each draw is 0, 1 or 2 and indexes seen directly; 3000 draws give about 1000 each,
  // so 800 leaves room for chance.
  for (int i = 0; i < 3000; ++i) ++seen[platform::randomInt(2)];
  for (int count : seen) EXPECT_GT(count, 800);
  EXPECT_EQ(platform::randomInt(-1), 0);
  EXPECT_EQ(platform::randomInt(INT_MIN), 0);
}

}  // namespace
