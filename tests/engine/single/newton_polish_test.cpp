// Damped Newton steps after the conjugate-direction search: where each way they can end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/single/newton_polish.h"

namespace {

using namespace qorv::single;

const Admissible kAnywhere = [](std::span<const double>) { return true; };

TEST(NewtonPolish, EndsWhereTheGradientVanishesOrAtTheRegionsEdge) {
  struct Case {
    const char* name;
    Objective f;
    Admissible region;
    std::vector<double> start, expected;
    PolishEnd end;
  };
  const Objective rosenbrock = [](std::span<const double> x, int&) {
    const double a = 1.0 - x[0], b = x[1] - x[0] * x[0];
    return a * a + 100.0 * b * b;
  };
  // The minimum (2, -1) lies outside x0 < 1.5: the steps stop at the edge.
  const Objective bowl = [](std::span<const double> x, int&) {
    return (x[0] - 2.0) * (x[0] - 2.0) + 3.0 * (x[1] + 1.0) * (x[1] + 1.0) + x[0] * x[1];
  };
  const Case cases[] = {
      // Part-way along the curved valley, where a derivative-free search may stop.
      {"valley", rosenbrock, kAnywhere, {-0.5, 0.3}, {1.0, 1.0}, PolishEnd::kStationary},
      {"indefinite start", rosenbrock, kAnywhere, {0.0, 1.0}, {1.0, 1.0}, PolishEnd::kStationary},
      {"edge", bowl, [](std::span<const double> x) { return x[0] < 1.5; }, {0.0, 0.0}, {1.5, -1.25}, PolishEnd::kBoundary},
  };
  for (const auto& c : cases) {
    std::vector<double> x = c.start;
    const PolishRun run = newton_polish(c.f, c.region, x, 100, 1e-13);
    EXPECT_EQ(run.end, c.end) << c.name << " after " << run.steps << " steps, decrement " << run.decrement;
    EXPECT_GT(run.steps, 0) << c.name;
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], c.expected[i], c.end == PolishEnd::kBoundary ? 1e-3 : 1e-6) << c.name << " " << i;
    int fail = 0;
    EXPECT_DOUBLE_EQ(run.f, c.f(x, fail)) << c.name;
  }
}

TEST(NewtonPolish, ReportsWhatItCannotDo) {
  // The criterion fails away from its start: no derivative, the point stays as it was.
  const Objective only_here = [](std::span<const double> x, int& fail) {
    if (x[0] != 0.25) fail = 1;
    return x[0] * x[0];
  };
  std::vector<double> x{0.25};
  EXPECT_EQ(newton_polish(only_here, kAnywhere, x, 100, 1e-13).end, PolishEnd::kStuck);
  EXPECT_EQ(x[0], 0.25);
  // A start outside the region, or where the criterion fails, is no start.
  EXPECT_EQ(newton_polish(only_here, [](std::span<const double>) { return false; }, x, 100, 1e-13).end,
            PolishEnd::kFailed);
  x[0] = 1.0;
  EXPECT_EQ(newton_polish(only_here, kAnywhere, x, 100, 1e-13).end, PolishEnd::kFailed);
  // The step limit ends a descent that has not finished.
  const Objective far = [](std::span<const double> v, int&) { return std::cosh(v[0]); };
  std::vector<double> y{30.0};
  const PolishRun run = newton_polish(far, kAnywhere, y, 3, 1e-13);
  EXPECT_EQ(run.end, PolishEnd::kStuck);
  EXPECT_EQ(run.steps, 3);
  EXPECT_LT(y[0], 30.0);
}

}  // namespace
