// The non-linear estimator through the estimation state: every figure of the reference
// runs' pages (coefficients, fit and statistics blocks, the residual tests of the
// diagnostics table), failures that leave the parameters' values as they were, and the
// formula's place on the page.
#include "engine/single/nonlinear_estimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/diagnostics/diagnostic_tests.h"
#include "engine/single/estimation_state.h"
#include "engine/single/result_report.h"
#include "tests/engine/single/macro_reference.h"
#include "tests/engine/single/nls_fixture.h"
#include "tests/engine/single/nls_reference.h"
#include "tests/support/engine/engine_fixture.h"

namespace {

using namespace qorv;
using namespace qorv::single;
using qorv::testing::agrees;

class NonLinearEstimate : public qorv::testing::EngineTest {
 protected:
  /// Installs the case's data as the workspace and its formula as the session's equation.
  void install(const qorv::testing::NlsCase& c) {
    ASSERT_TRUE(qorv::testing::install_nonlinear(c.variables, c.data, c.n, c.periods_per_year, c.formula, c.start));
  }

  /// Estimates the installed equation by method 14 without dialogues.
  void estimate() {
    estimation().eqvarlist = {nonlinear_equation().formula.dependent};
    begin_estimate(method::kNls);
    ASSERT_TRUE(load_sample());
    estimate_nonlinear(false);
  }
};

TEST_F(NonLinearEstimate, ConvergingRunsGiveEveryFigureOfTheirPage) {
  for (const auto& c : qorv::testing::nls_cases()) {
    if (!c.converges) continue;
    SCOPED_TRACE(c.name);
    install(c);
    estimate();
    const auto& s = estimation();
    ASSERT_EQ(s.status, status::kEstimated);
    const auto e = qorv::testing::reference_expected("nls", c.name);
    const int m = s.nregs;
    EXPECT_EQ(m, static_cast<int>(e.at("M").value));
    for (int i = 1; i <= m; ++i) {
      const std::string& name = s.eqvarnames[static_cast<std::size_t>(i)];
      const double se = std::sqrt(coefficient_variance(i, i));
      EXPECT_PRED2(agrees, coefficient(i), e.at("coef:" + name)) << name;
      EXPECT_PRED2(agrees, se, e.at("se:" + name)) << name;
      EXPECT_PRED2(agrees, coefficient(i) / se, e.at("t:" + name)) << name;
      // The estimates are the next run's start.
      EXPECT_EQ(nonlinear_equation().values[static_cast<std::size_t>(i - 1)], coefficient(i));
    }
    const FitStatistics fit = FITSTATS(s.method, series_block(block::kResiduals), m, 0, s.depvar,
                                       limits::kMissing, false, 0);
    const std::pair<const char*, double> figures[] = {
        {"R2", fit.r2}, {"RBAR2", fit.rbar2}, {"SE_REG", fit.sigma}, {"F", fit.f}, {"DW", fit.dw},
        {"RSS", s.rss}, {"SE_REG", s.sigma}, {"LL", s.loglik}, {"AIC", s.loglik - m},
        {"SBC", s.loglik - 0.5 * m * std::log(s.nused)}, {"MEAN_Y", s.depmean}, {"SD_Y", std::sqrt(s.depvar)}};
    for (const auto& [quantity, value] : figures) EXPECT_PRED2(agrees, value, e.at(quantity)) << quantity;
    // The set holds the residual tests of the diagnostics table, under the letters they
    // had when it was made.
    const std::pair<std::string_view, const char*> tests[] = {
        {"Serial Correlation", "A"}, {"Functional Form", "B"}, {"Normality", "C"}, {"Heteroscedasticity", "D"}};
    const auto rows = diagnostics::diagnostic_rows(0);
    for (const auto& [name, letter] : tests) {
      SCOPED_TRACE(std::string(name));
      const std::string_view wanted = name;
      const auto r = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.name == wanted; });
      ASSERT_NE(r, rows.end());
      EXPECT_EQ(r->lm.df1, static_cast<int>(e.at(std::string(letter) + "_LM_DF").value));
      EXPECT_PRED2(agrees, r->lm.value, e.at(std::string(letter) + "_LM"));
      if (r->f_applicable) {
        EXPECT_PRED2(agrees, r->f.value, e.at(std::string(letter) + "_F"));
      }
    }
  }
}

TEST_F(NonLinearEstimate, FailingRunsKeepTheStartingValues) {
  for (const auto& c : qorv::testing::nls_cases()) {
    if (c.converges) continue;
    SCOPED_TRACE(c.name);
    install(c);
    estimate();
    EXPECT_EQ(estimation().status, status::kFailed);
    EXPECT_EQ(nonlinear_equation().values, c.start);
  }
}

}  // namespace
