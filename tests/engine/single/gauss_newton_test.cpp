// Gauss-Newton least squares on the NIST non-linear reference sets and the power
// consumption function, with the model written in the formula language.
#include "engine/single/gauss_newton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/single/nonlinear_formula.h"
#include "tests/engine/single/macro_reference.h"
#include "tests/engine/single/nls_reference.h"

namespace {

using namespace qorv::single;
using qorv::testing::agrees;
using qorv::testing::NlsCase;
using qorv::testing::nls_cases;

/// The case's formula read and estimated from its start.
struct Estimated {
  NonLinearFormula formula;
  NonLinearFit fit;
};

Estimated estimate(const NlsCase& c, const std::vector<double>& start) {
  Estimated r;
  EXPECT_EQ(read_nonlinear_formula(c.formula, c.variables, r.formula), NonLinearFormulaStatus::kOk) << c.name;
  const qorv::data::FormulaData data{c.data, c.n, static_cast<int>(c.variables.size()), {}, limits::kMissing};
  const auto y = std::span<const double>(c.data).subspan(static_cast<std::size_t>(r.formula.dependent - 1) *
                                                             static_cast<std::size_t>(c.n),
                                                         static_cast<std::size_t>(c.n));
  NonLinearProblem problem;
  problem.y = y;
  problem.model = formula_model(r.formula, data, 1, c.n, 100);
  r.fit = GAUSSNEWTON(problem, start);
  return r;
}

TEST(GaussNewton, ReferenceRunsConvergeToTheCertifiedValues) {
  // Iterations of the transcriptions in nls/transcription.csv: the undamped iteration's
  // where every full step lowers the sum of squares or the step after an overshoot puts it
  // right (CONS: the first step raises the sum, the second ends below the start), the
  // halving variant's where a step has to be cut (MGH10_S2, BOXBOD_S1).
  const std::map<std::string, int> iterations = {{"MISRA1A_S1", 8}, {"MISRA1A_S2", 4}, {"MGH10_S2", 9},
                                                 {"BOXBOD_S1", 12}, {"BOXBOD_S2", 11}, {"CONS", 6}};
  for (const NlsCase& c : nls_cases()) {
    if (!iterations.contains(c.name)) continue;
    SCOPED_TRACE(c.name);
    const Estimated r = estimate(c, c.start);
    ASSERT_EQ(r.fit.status, NonLinearStatus::kConverged);
    EXPECT_NEAR(r.fit.iterations, iterations.at(c.name), 1);
    const auto expected = qorv::testing::reference_expected("nls", c.name);
    const int m = static_cast<int>(r.formula.parameters.size());
    const double sigma2 = r.fit.rss / (c.n - m);
    for (int i = 0; i < m; ++i) {
      const std::string& name = r.formula.parameters[static_cast<std::size_t>(i)];
      EXPECT_PRED2(agrees, r.fit.theta[static_cast<std::size_t>(i)], expected.at("coef:" + name)) << name;
      const double element = r.fit.inverse[static_cast<std::size_t>((i + 1) * (i + 2) / 2 - 1)];
      EXPECT_PRED2(agrees, std::sqrt(sigma2 * element), expected.at("se:" + name)) << name;
    }
    EXPECT_PRED2(agrees, r.fit.rss, expected.at("RSS"));
    // The fitted values and derivatives are those at the estimates.
    EXPECT_EQ(r.fit.fitted.size(), static_cast<std::size_t>(c.n));
    EXPECT_EQ(r.fit.jacobian.size(), static_cast<std::size_t>(c.n * m));
  }
}

TEST(GaussNewton, DerivativeStepIsTheCubeRootOfEpsilonRelativeWithAFloorOnlyAtZero) {
  // (2^-52)^(1/3) = 2^-17.333... = 6.0554544523933395e-6.
  EXPECT_EQ(derivative_step(0.0), 0.0001);
  EXPECT_DOUBLE_EQ(derivative_step(100.0), 6.0554544523933395e-4);
  EXPECT_DOUBLE_EQ(derivative_step(-5.5e-4), 5.5e-4 * 6.0554544523933395e-6);
}

/// A least-squares problem, or a two-stage one with l instruments.
NonLinearProblem problem(std::span<const double> y, NonLinearModel model, std::span<const double> instruments = {},
                         int l = 0) {
  NonLinearProblem p;
  p.y = y;
  p.model = std::move(model);
  p.instruments = instruments;
  p.l = l;
  return p;
}

/// y = a + b·x + c·z: linear in its parameters, so one step reaches least squares.
class LinearModel : public ::testing::Test {
 protected:
  std::vector<double> x = {1, 2, 3, 4, 5, 6, 7, 8}, z = {2, 1, 4, 3, 6, 5, 8, 9},
                      y = {3.1, 4.2, 7.9, 8.1, 12.2, 11.8, 16.1, 18.3};
  NonLinearModel model = [this](std::span<const double> b, std::span<double> f) {
    for (std::size_t t = 0; t < f.size(); ++t) f[t] = b[0] + b[1] * x[t] + b[2] * z[t];
    return true;
  };
};

TEST_F(LinearModel, LeastSquaresAndInstrumentsGiveTheLinearEstimates) {
  // Normal equations by hand: X'X = [8 36 38; 36 204 216; 38 216 236], X'y = (81.7, 458.5,
  // 492), solved exactly in fractions: a = 277/510, b = 2437/2040, c = 461/510.
  const NonLinearFit ols = GAUSSNEWTON(problem(y, model), std::vector<double>{0, 0, 0});
  ASSERT_EQ(ols.status, NonLinearStatus::kConverged);
  EXPECT_NEAR(ols.theta[0], 277.0 / 510.0, 1e-9);
  EXPECT_NEAR(ols.theta[1], 2437.0 / 2040.0, 1e-9);
  EXPECT_NEAR(ols.theta[2], 461.0 / 510.0, 1e-9);
  EXPECT_LE(ols.iterations, 2);
  // With the regressors themselves as instruments two-stage least squares is least squares.
  std::vector<double> instruments(8, 1.0);
  instruments.insert(instruments.end(), x.begin(), x.end());
  instruments.insert(instruments.end(), z.begin(), z.end());
  const NonLinearFit iv = GAUSSNEWTON(problem(y, model, instruments, 3),
                                      std::vector<double>{0, 0, 0});
  ASSERT_EQ(iv.status, NonLinearStatus::kConverged);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(iv.theta[i], ols.theta[i], 1e-9);
}

TEST_F(LinearModel, FailuresOfTheIteration) {
  // A parameter the model never reads leaves a zero derivative column: singular.
  const NonLinearModel idle = [this](std::span<const double> b, std::span<double> f) {
    for (std::size_t t = 0; t < f.size(); ++t) f[t] = b[0] + b[1] * x[t];
    return true;
  };
  EXPECT_EQ(GAUSSNEWTON(problem(y, idle), std::vector<double>{1, 1, 1}).status, NonLinearStatus::kSingular);
  const NonLinearModel missing = [](std::span<const double>, std::span<double> f) {
    std::fill(f.begin(), f.end(), limits::kMissing);
    return true;
  };
  EXPECT_EQ(GAUSSNEWTON(problem(y, missing), std::vector<double>{1}).status, NonLinearStatus::kMissingValue);
  const NonLinearModel steep = [](std::span<const double> b, std::span<double> f) {
    for (double& v : f) v = 1e25 * b[0];
    return true;
  };
  EXPECT_EQ(GAUSSNEWTON(problem(y, steep), std::vector<double>{1}).status,
            NonLinearStatus::kDerivativeTooLarge);
  // f = θ − 10¹²(θ − 1)² fitted to 2 from θ = 1: the derivative there is 1 and the step +1,
  // but the sum of squares falls only for moves below 10⁻¹², past the last halving
  // (2⁻³⁰ ≈ 9.3e-10); the full step after the full one (slope 1 − 2·10¹² at θ = 2) comes
  // back only to θ ≈ 1.5, where the sum is about 10²³; damped steps can then lower the sum
  // only as far as f's peak, 1 + 2.5e-13 (at θ = 1 + 5e-13), where no damping descends.
  const std::vector<double> twos(5, 2.0);
  const NonLinearModel ridge = [](std::span<const double> b, std::span<double> f) {
    for (double& v : f) v = b[0] - 1e12 * (b[0] - 1.0) * (b[0] - 1.0);
    return true;
  };
  const NonLinearFit stuck = GAUSSNEWTON(problem(twos, ridge), std::vector<double>{1});
  EXPECT_EQ(stuck.status, NonLinearStatus::kNoDescent);
  EXPECT_TRUE(stuck.theta.empty());
  // Fewer instruments than parameters, or no room for the parameters: nothing estimated.
  EXPECT_EQ(GAUSSNEWTON(problem(y, model, x, 1), std::vector<double>{0, 0, 0}).status,
            NonLinearStatus::kBadShape);
  EXPECT_EQ(GAUSSNEWTON(problem(std::span<const double>(y).first(3), model), std::vector<double>{0, 0, 0}).status,
            NonLinearStatus::kBadShape);
}

TEST(GaussNewton, SingularCrossProductsAreLeftByDampedSteps) {
  // f = exp(b1·x) + 2·exp(b2·x) from b1 = b2 = 0: the derivative columns x·exp(b1·x) and
  // 2x·exp(b2·x) are proportional, so the plain step regression is singular at once. The
  // damped step (J'J + λD)⁻¹J'e moves b1 twice as far as b2 (with columns c and 2c it is
  // k/(2 + λ)·(2, 1)), which parts the columns; the data are exact at b1 = 0.3, b2 = −0.2,
  // so the minimum is there, with or without instruments (1, x, x²).
  std::vector<double> x, y, instruments;
  for (int t = 0; t <= 20; ++t) x.push_back(0.1 * t);
  for (const double v : x) y.push_back(std::exp(0.3 * v) + 2.0 * std::exp(-0.2 * v));
  for (int power = 0; power <= 2; ++power)
    for (const double v : x) instruments.push_back(std::pow(v, power));
  const NonLinearModel model = [&x](std::span<const double> b, std::span<double> f) {
    for (std::size_t t = 0; t < f.size(); ++t) f[t] = std::exp(b[0] * x[t]) + 2.0 * std::exp(b[1] * x[t]);
    return true;
  };
  for (const int l : {0, 3}) {
    SCOPED_TRACE(l == 0 ? "least squares" : "instruments");
    const NonLinearFit fit =
        GAUSSNEWTON(problem(y, model, l == 0 ? std::span<const double>{} : std::span<const double>(instruments), l),
                    std::vector<double>{0, 0});
    ASSERT_EQ(fit.status, NonLinearStatus::kConverged);
    EXPECT_NEAR(fit.theta[0], 0.3, 1e-7);
    EXPECT_NEAR(fit.theta[1], -0.2, 1e-7);
    EXPECT_LT(fit.iterations, kGaussNewtonLimit);
  }
  // A parameter the model never reads has a zero column at every point: no damping makes
  // its cross products regular, and the run ends as singular (FailuresOfTheIteration).
}

TEST(GaussNewton, IterationLimitWithoutPermissionAbandons) {
  // f = θ³ fitted to zeros: each step takes θ to 2θ/3 and lowers the sum of squares, but
  // is a third of θ, never small beside it: from 10⁶ the limit comes first.
  const NonLinearModel cube = [](std::span<const double> b, std::span<double> f) {
    for (double& v : f) v = b[0] * b[0] * b[0];
    return true;
  };
  const std::vector<double> zeros(5, 0.0);
  const NonLinearFit r = GAUSSNEWTON(problem(zeros, cube), std::vector<double>{1e6});
  EXPECT_EQ(r.status, NonLinearStatus::kAbandoned);
  EXPECT_EQ(r.iterations, kGaussNewtonLimit);
  EXPECT_TRUE(r.theta.empty());
}

}  // namespace
