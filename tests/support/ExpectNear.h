// A point compared with an expected one within a tolerance on each axis.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/Math.h"

namespace engine::testing {

inline void expectNear(Vec2 actual, Vec2 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace engine::testing
