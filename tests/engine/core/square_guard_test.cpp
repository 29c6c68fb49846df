// The scale of a column: whether its cross products can be formed in doubles.
#include "engine/core/square_guard.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using qorv::core::Scale;

TEST(SquareGuard, ColumnScaleAtTheEdgesOfTheDoubles) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    std::vector<double> values;
    Scale want;
    const char* why;
  } cases[] = {
      {{1e-300, -2e-300}, Scale::kTooSmall, "squares 1e-600: zero in doubles"},
      {{-1e-160}, Scale::kTooSmall, "square 1e-320: below the smallest normal 2.2250738585072014e-308"},
      {{1e-154}, Scale::kTooSmall, "square 1e-308: still below it"},
      {{1.5e-154}, Scale::kUsable, "square 2.25e-308: above it"},
      {{1e-300, 1.0}, Scale::kUsable, "one value of usual size carries the cross products"},
      {{0.0, 0.0}, Scale::kUsable, "zeros are collinearity's business, not scale's"},
      {{}, Scale::kUsable, "no values"},
      {{1e154, 1e154}, Scale::kTooLarge, "sum of squares 2e308 overflows"},
      {{1e300}, Scale::kTooLarge, "square 1e600 overflows"},
      {{1.0, inf}, Scale::kTooLarge, "not finite"},
      {{nan}, Scale::kTooLarge, "not a number"},
  };
  for (const auto& c : cases) EXPECT_EQ(qorv::core::column_scale(c.values), c.want) << c.why;
}

}  // namespace
