/*
 * Fixed seeds make each run draw the same numbers, so a failure can be repeated. Integers include
 * both ends of their range, while reals leave out the top.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine {
namespace {

TEST(Random, IntegersCoverTheirRangeWithBothEnds) {
  Random random(11);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    const int value = random.integer(-2, 2);
    ASSERT_GE(value, -2);
    ASSERT_LE(value, 2);
    seen.insert(value);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(random.integer(4, 4), 4);
  // With the top below the bottom, the bottom is returned.
  EXPECT_EQ(random.integer(5, 1), 5);
}

TEST(Random, RealsStayBelowTheirTop) {
  Random random(11);
  for (int i = 0; i < 1000; ++i) {
    // The top is only two float steps above 0.5, so a result rounded up would land on it.
    const float value = random.real(0.5f, 0.5000001f);
    ASSERT_GE(value, 0.5f);
    ASSERT_LT(value, 0.5000001f);
  }
  EXPECT_EQ(random.real(3, 3), 3);
  EXPECT_EQ(random.real(3, 1), 3);
}

TEST(Random, TheSameSeedRepeatsTheSequence) {
  const auto draw = [](Random& random) {
    std::vector<float> values;
    for (int i = 0; i < 5; ++i) values.push_back(random.real(0, 100));
    return values;
  };
  Random first(42), second(7);
  // Seeding must replace the state left by the constructor's 7.
  second.seed(42);
  const std::vector<float> sequence = draw(first);
  EXPECT_EQ(draw(second), sequence);
  first.seed(43);
  EXPECT_NE(draw(first), sequence);
}

}  // namespace
}  // namespace engine
