// Least squares and IV against the macro reference and small exact fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/num/numerical_state.h"
#include "engine/core/workspace.h"
#include "engine/single/estimation_state.h"
#include "engine/single/failure_notice.h"
#include "engine/single/least_squares.h"
#include "tests/engine/single/macro_fixture.h"
#include "tests/support/dialog_script/dialog_script.h"

using namespace qorv;
using namespace qorv::single;
using qorv::testing::macro_expected;
namespace macro = qorv::testing::macro;

namespace {

// One reference case. `labels` follows the regressors of `equation` in order, so label j-1 names
// coefficient j.
struct MacroCase {
  const char* name;                 ///< case of expected.csv
  int first;                        ///< sample start
  std::vector<int> equation;        ///< dependent first
  std::vector<std::string> labels;  ///< regressor names of expected.csv
};

// The D case starts one observation later than S and adds LC(-1) after the intercept. Its five
// labels line up with the five regressors after LC.
const MacroCase kCases[] = {
    {"S", 1, {macro::kLc, macro::kIntercept, macro::kLy, macro::kInfl, macro::kR},
     {"INPT", "LY", "INFL", "R"}},
    {"D", 2, {macro::kLc, macro::kIntercept, macro::kLcLag, macro::kLy, macro::kInfl, macro::kR},
     {"INPT", "LC(-1)", "LY", "INFL", "R"}},
};

// Must run in this order: equation stored, OLS estimate begun, sample loaded. A failed ASSERT_TRUE
// here leaves only this helper, so the calling test keeps running.
void set_equation(std::vector<int> equation, int first) {
  core::globals().sample_start = first;
  auto& s = estimation();
  s.eqvarlist = std::move(equation);
  begin_estimate(method::kOls);
  ASSERT_TRUE(load_sample());
}

class LeastSquares : public qorv::testing::MacroTest {};

// Both cases run on the same fixture. Each pass calls set_equation again, which replaces the
// equation and sample left by the previous case.
TEST_F(LeastSquares, OlsAgreesWithTheReferenceInEveryStoredNumber) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto expected = macro_expected(c.name);
    set_equation(c.equation, c.first);
    double mean_square = 0, loglik = 0;
    // Fills mean_square and loglik through its reference arguments. The check below shows that
    // mean_square is rss divided by nused, not by nused minus the regressors.
    RESIDUALSUMMARY(mean_square, loglik, true);
    const auto& s = estimation();
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(s.nused, expected.at("N").value);
    EXPECT_EQ(s.nregs, expected.at("K").value);
    // Coefficients are numbered from 1. The t-ratio is formed here as b/se and compared with the
    // stored t, so all three must agree at once.
    for (int j = 1; j <= s.nregs; ++j) {
      const std::string& label = c.labels[static_cast<size_t>(j - 1)];
      const double b = coefficient(j);
      const double se = std::sqrt(coefficient_variance(j, j));
      EXPECT_PRED2(qorv::testing::agrees, b, expected.at("coef:" + label)) << label;
      EXPECT_PRED2(qorv::testing::agrees, se, expected.at("se:" + label)) << label;
      EXPECT_PRED2(qorv::testing::agrees, b / se, expected.at("t:" + label)) << label;
    }
    EXPECT_PRED2(qorv::testing::agrees, s.rss, expected.at("RSS"));
    EXPECT_PRED2(qorv::testing::agrees, s.sigma, expected.at("SE_REG"));
    EXPECT_PRED2(qorv::testing::agrees, loglik, expected.at("LL"));
    EXPECT_PRED2(qorv::testing::agrees, s.depmean, expected.at("MEAN_Y"));
    // depvar holds a variance, while the reference stores a standard deviation, hence the square
    // root.
    EXPECT_PRED2(qorv::testing::agrees, std::sqrt(s.depvar), expected.at("SD_Y"));
    EXPECT_DOUBLE_EQ(mean_square, s.rss / s.nused);
    // Fitted values and residuals lie 15000 and 18000 after the actual value.
    for (int t : {1, s.nused}) {
      // Checks actual = fitted + residual, only at the first and the last used observation.
      const double* y = &s.result[static_cast<size_t>(t - 1)];
      EXPECT_NEAR(y[15000] + y[18000], *y, 1e-12);
    }
  }
}

// Instruments identical to the regressors make the problem exactly identified. IV must then
// reproduce the OLS coefficients, variances and residual sum of squares.
TEST_F(LeastSquares, IvWithTheRegressorsAsInstrumentsIsOls) {
  const auto& c = kCases[1];
  set_equation(c.equation, c.first);
  double ms = 0, ll = 0;
  RESIDUALSUMMARY(ms, ll, true);
  // `auto` without `&` copies the state, so ols keeps the OLS numbers while LSQCORE overwrites s.
  const auto ols = estimation();
  auto& s = estimation();
  // Skips the first entry, the dependent variable, so the instruments are exactly the regressors.
  s.instrlist.assign(c.equation.begin() + 1, c.equation.end());
  s.ninstr = static_cast<int>(s.instrlist.size());
  // The method is switched on the state already loaded, without calling begin_estimate or
  // load_sample again.
  s.method = method::kIv;
  LSQCORE(true);
  ASSERT_EQ(s.status, 0);
  for (int j = 1; j <= s.nregs; ++j) {
    EXPECT_NEAR(coefficient(j), ols.result[static_cast<size_t>(block::kCoefficients + j - 1)],
                1e-9 * std::fabs(coefficient(j)));
    // The OLS variance is a packed lower triangle, with diagonal j at index j(j+1)/2-1 (j=1→0,
    // j=2→2, j=3→5), and lacks the σ² factor. It is scaled by σ² here and compared as a ratio near
    // 1.
    EXPECT_NEAR(coefficient_variance(j, j) / (ols.variance[static_cast<size_t>(j * (j + 1) / 2 - 1)] *
                                              ols.sigma * ols.sigma),
                1.0, 1e-8);
  }
  EXPECT_NEAR(s.rss, ols.rss, 1e-9 * ols.rss);
  EXPECT_NEAR(s.grss, ols.rss, 1e-9 * ols.rss);
  EXPECT_NEAR(s.sigma, ols.sigma, 1e-9 * ols.sigma);
  // Exactly identified, so the residuals are orthogonal to the instruments and the minimand is
  // zero up to rounding.
  EXPECT_LT(s.iv_minimand, 1e-12);
  for (int t = 1; t <= s.nused; ++t)
    EXPECT_NEAR(s.result[static_cast<size_t>(block::kGeneralisedResiduals + t - 1)], residual(t), 1e-10);
}

/// y = 1 + 2x + u on x = 1..6 with instrument z: hand-checked 2SLS fixture.
class SmallIv : public qorv::testing::EngineTest {
 protected:
  // Every test starts from Y on INPT and X as an IV estimate. Each test supplies its own
  // instrument list before calling LSQCORE.
  void SetUp() override {
    EngineTest::SetUp();
    load_data();
    estimation().eqvarlist = {1, 2, 3};
    begin_estimate(method::kIv);
    ASSERT_TRUE(load_sample());
  }

  /// Y, INPT, X, Z and Z2 over observations 1-6, the sample.
  static void load_data() {
    auto& g = core::globals();
    g.nobs = 6;
    g.nvars = 5;
    g.frequency = 1;
    g.periods_per_year = 1;
    const double y[] = {3.1, 4.9, 7.2, 8.8, 11.1, 13.0};
    const double x[] = {1, 2, 3, 4, 5, 6};
    const double z[] = {1, 3, 2, 5, 4, 6};
    for (int t = 1; t <= 6; ++t) {
      core::data_at(t, 1) = y[t - 1];
      core::data_at(t, 2) = 1.0;
      core::data_at(t, 3) = x[t - 1];
      core::data_at(t, 4) = z[t - 1];
      // Z2 = 2·Z − INPT, so any list holding INPT, Z and Z2 is exactly collinear.
      core::data_at(t, 5) = 2.0 * z[t - 1] - 1.0;  // an exact combination of INPT and Z
    }
    const char* const names[] = {"Y", "INPT", "X", "Z", "Z2"};
    for (int v = 1; v <= 5; ++v) core::set_variable(v, names[v - 1], "");
    g.sample_start = 1;
    g.sample_end = 6;
  }
};

// Two instruments for two regressors. The expected values follow by Cramer's rule with determinant
// 6·89 − 21² = 93: b1 = 110.3/93 ≈ 1.186 and b2 = 181.5/93 ≈ 1.952.
TEST_F(SmallIv, JustIdentifiedIvSolvesTheInstrumentEquations) {
  estimation().instrlist = {2, 4};
  estimation().ninstr = 2;
  LSQCORE(true);
  ASSERT_EQ(estimation().status, 0);
  // Just identified: b = (Z'X)^-1 Z'y with Z'X = [[6, 21], [21, 89]], Z'y = [48.1, 198.6].
  const double det = 6.0 * 89.0 - 21.0 * 21.0;
  const double b1 = (89.0 * 48.1 - 21.0 * 198.6) / det;
  const double b2 = (6.0 * 198.6 - 21.0 * 48.1) / det;
  EXPECT_NEAR(coefficient(1), b1, 1e-12);
  EXPECT_NEAR(coefficient(2), b2, 1e-12);
  // Just identified: the residuals are orthogonal to the instruments, the minimand is 0.
  EXPECT_NEAR(estimation().iv_minimand, 0.0, 1e-20);
}

// INPT, Z and Z2 are linearly dependent (Z2 = 2Z − INPT), so the instrument cross-product matrix
// is singular. The fit must fail and record failure 1.
TEST_F(SmallIv, AnInstrumentThatIsACombinationOfOthersFails) {
  estimation().instrlist = {2, 4, 5};
  estimation().ninstr = 3;
  LSQCORE(true);
  EXPECT_EQ(estimation().status, status::kFailed);
  EXPECT_EQ(core::numerical_state().failure, 1);
}

// A failed fit shows nothing itself: asked for its notice, it leaves the message-file lines
// of a singular matrix, or the error box naming the first variable out of scale (before any
// collinearity test could blame it); a quiet fit leaves nothing.
TEST_F(SmallIv, AFailedFitLeavesItsNoticeAndShowsNothing) {
  // Zero first and last lines stand for no message-file lines, used by the cases that expect an
  // error box instead.
  const core::MessageLines none{0, 0};
  const struct {
    const char* why;
    std::vector<int> equation, instruments;  ///< no instruments: OLS
    int t, variable;  ///< observation t of the variable set to value; t 0: all of it times value
    double value;
    core::MessageLines lines;
    std::string text;
  } cases[] = {
      {"OLS on INPT, Z and Z2 = 2Z - 1", {1, 2, 4, 5}, {}, 0, 0, 0.0, core::msg::kSingularMatrix, ""},
      {"OLS, a regressor too large", {1, 2, 3}, {}, 3, 3, 1e300, none,
       "The values of X are too large to be used - please scale them!"},
      {"OLS, the dependent variable too small", {1, 2, 3}, {}, 0, 1, 1e-300, none,
       "The values of Y are too small to be used - please scale them!"},
      {"OLS, too large ahead of collinear", {1, 2, 4, 5}, {}, 2, 5, -1e300, none,
       "The values of Z2 are too large to be used - please scale them!"},
      {"IV, instruments INPT, Z and Z2", {1, 2, 3}, {2, 4, 5}, 0, 0, 0.0, core::msg::kSingularInstruments, ""},
      {"IV, an instrument too large", {1, 2, 3}, {2, 4}, 3, 4, -1e300, none,
       "The values of Z are too large to be used - please scale them!"},
  };
  for (const auto& c : cases) {
    for (const bool with_notice : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.why << (with_notice ? ", with its notice" : ", quiet"));
      // Reloaded on every pass, undoing the previous pass's changed value and its settings of the
      // estimation state.
      load_data();
      // A positive t sets one value. t 0 with a variable scales that whole column. t 0 with
      // variable 0 leaves the data as loaded, which is how the collinear cases run.
      if (c.t > 0) core::data_at(c.t, c.variable) = c.value;
      if (c.t == 0 && c.variable > 0)
        for (int t = 1; t <= 6; ++t) core::data_at(t, c.variable) *= c.value;
      auto& s = estimation();
      s.eqvarlist = c.equation;
      s.instrlist = c.instruments;
      s.ninstr = static_cast<int>(c.instruments.size());
      begin_estimate(c.instruments.empty() ? method::kOls : method::kIv);
      ASSERT_TRUE(load_sample());
      // Cleared so that the transcript holds only what this fit shows; it must stay empty either
      // way.
      dialog_script::reset();
      if (c.instruments.empty())
        EXPECT_EQ(ORDINARYLEASTSQUARES(with_notice), 1);
      else
        LSQCORE(with_notice);
      EXPECT_EQ(s.status, status::kFailed);
      EXPECT_EQ(dialog_script::transcript_text(), "");
      // Taking the notice empties it for the next pass. A quiet fit must leave kNone, whatever the
      // failure.
      const FailureNotice notice = take_notice();
      if (!with_notice) {
        EXPECT_EQ(notice.kind, FailureNotice::Kind::kNone);
      } else if (c.text.empty()) {
        EXPECT_EQ(notice.kind, FailureNotice::Kind::kMessageFile);
        EXPECT_EQ(notice.lines.first, c.lines.first);
        EXPECT_EQ(notice.lines.last, c.lines.last);
      } else {
        EXPECT_EQ(notice.kind, FailureNotice::Kind::kError);
        EXPECT_EQ(notice.text, c.text);
      }
    }
  }
}

}  // namespace
