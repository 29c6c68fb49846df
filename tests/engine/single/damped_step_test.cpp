// The damped step's geodesic acceleration, checked by hand on one parameter.
#include "engine/single/damped_step.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace qorv::single;

TEST(DampedStep, AccelerationIsTheDampedFitOfTheCurvatureWithTheSignReversed) {
  // One column x = (1, 1, 1): D = x'x = 3, and for any λ the step is x'z/(3(1 + λ)) and
  // the acceleration −x'c/(3(1 + λ)); with x'z = 6 and x'c = 3 the acceleration is minus
  // half the step, whatever λ the region asked for.
  const std::vector<double> x = {1, 1, 1}, z = {1, 2, 3}, c = {2, -1, 2};
  for (const double radius : {0.5, 1.0}) {
    SCOPED_TRACE(radius);
    StepSystem system;
    ASSERT_TRUE(build_step_system(x, z, 3, 1, system));
    TrustRegion region{radius, 0.0};
    std::vector<double> v(1), a(1);
    ASSERT_TRUE(levenberg_step(system, region, v));
    EXPECT_TRUE(reaches_radius(system, region, v));
    ASSERT_TRUE(accelerate(system, c, a));
    EXPECT_NEAR(a[0], -0.5 * v[0], 1e-14);
  }
  // The plain step, 2, is shorter than a radius of 10 in the damping's scale (2·√3).
  StepSystem system;
  ASSERT_TRUE(build_step_system(x, z, 3, 1, system));
  TrustRegion region{10.0, 0.0};
  std::vector<double> v(1), a(1);
  ASSERT_TRUE(levenberg_step(system, region, v));
  EXPECT_FALSE(reaches_radius(system, region, v));
  // A curvature of the wrong length is refused.
  EXPECT_FALSE(accelerate(system, std::vector<double>{1, 2}, a));
}

}  // namespace
