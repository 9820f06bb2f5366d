#pragma once

#include <gtest/gtest.h>

#include "engine/math/vector.h"

namespace test {

/// For `EXPECT_TRUE(Near(position, {1, 2, 3}))`, which prints both vectors when it fails.
template <engine::FloatVector V>
testing::AssertionResult Near(V actual, std::type_identity_t<V> expected, float tolerance = 1e-4f) {
  if (engine::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << fmt::format("{} is not near {}", actual, expected);
}

}  // namespace test
