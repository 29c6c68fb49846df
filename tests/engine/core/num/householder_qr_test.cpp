// Householder QR: least squares through R, and what it refuses.
#include "engine/core/num/householder_qr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace qorv::core;

TEST(HouseholderQr, SolvesLeastSquaresThroughR) {
  // The line through (0, 1), (1, 2), (2, 4): X'X = [3 3; 3 5], X'z = (7, 10), so by hand
  // a = (5·7 − 3·10)/6 = 5/6, b = (3·10 − 3·7)/6 = 3/2, residual sum of squares 1/6.
  const std::vector<double> X = {1, 1, 1, 0, 1, 2};
  std::vector<double> z = {1, 2, 4}, x(2);
  HouseholderQr qr;
  ASSERT_TRUE(householder_qr(X, 3, 2, qr));
  apply_qt(qr, z);
  ASSERT_TRUE(solve_upper(qr, z, x));
  EXPECT_NEAR(x[0], 5.0 / 6.0, 1e-15);
  EXPECT_NEAR(x[1], 1.5, 1e-15);
  EXPECT_NEAR(z[2] * z[2], 1.0 / 6.0, 1e-15);
  // R'R = X'X, so R'(Rx) = X'X·x = X'z: the transposed solve of X'z gives Rx back.
  std::vector<double> rx = {qr.a[0] * x[0] + qr.a[3] * x[1], qr.a[4] * x[1]}, back(2);
  ASSERT_TRUE(solve_upper_transposed(qr, std::vector<double>{7, 10}, back));
  EXPECT_NEAR(back[0], rx[0], 1e-14);
  EXPECT_NEAR(back[1], rx[1], 1e-14);
}

TEST(HouseholderQr, ShapesAndValuesItRefuses) {
  HouseholderQr qr;
  EXPECT_FALSE(householder_qr(std::vector<double>{1, 2}, 1, 2, qr));       // fewer rows than columns
  EXPECT_FALSE(householder_qr(std::vector<double>{1, 2, 3}, 2, 2, qr));    // short
  EXPECT_FALSE(householder_qr(std::vector<double>{1, NAN}, 2, 1, qr));     // not finite
  // A zero column leaves a zero diagonal: no solution through R.
  ASSERT_TRUE(householder_qr(std::vector<double>{1, 1, 0, 0}, 2, 2, qr));
  std::vector<double> x(2);
  EXPECT_FALSE(solve_upper(qr, std::vector<double>{1, 1}, x));
}

}  // namespace
