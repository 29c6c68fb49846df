// The error-parameter and GARCH parameter tables, and the forecast-page form of the
// predictive-failure and stability tests, on hand-made inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/channels.h"
#include "engine/diagnostics/chow_tests.h"
#include "engine/diagnostics/parameter_tables.h"
#include "shared/exchange_slots.h"
#include "tests/engine/diagnostics/estimate_fixture.h"
#include "tests/engine/single/printed_numbers.h"

using namespace qorv;
using namespace qorv::diagnostics;
using qorv::testing::trim;

namespace {

// Fixture that reuses the estimation test base, so each test gets its page capture and a fresh
// setting state.
class ParameterTables : public qorv::testing::EstimateTest {
 protected:
  // Captures the lines that `write` sends to the results page and strips trailing blanks so
  // expected lines can omit padding; an all-blank line becomes empty because npos + 1 wraps to
  // zero.
  std::vector<std::string> trimmed(const std::function<void()>& write) {
    auto lines = page(write);
    for (auto& l : lines) l = l.substr(0, l.find_last_not_of(' ') + 1);
    return lines;
  }
};

}  // namespace

// An exact AR(2) table in which every row is checked, including the frame of asterisks that closes
// it.
TEST_F(ParameterTables, ExactAr2WithBothLikelihoodRatios) {
  ErrorParameters t;
  t.method = 4;
  t.lags = {1, 2};
  t.values = {0.5, -0.25};
  // A missing standard error prints [NONE] both under its coefficient and in the t-ratio row,
  // while the first gives 0.5/0.1 = 5.0000.
  t.std_errors = {0.1, limits::kMissing};
  // Log-likelihoods of OLS, AR(1) and AR(2): the ratios are 2·(103 − 100) = 6 and 2·(103.5 − 103)
  // = 1.
  t.loglik = {100.0, 103.0, 103.5};
  const auto lines = trimmed([&] { ERRORPARAMETERTABLE(t, core::channel::kResultsPage); });
  // LR 6 on 1 d.f.: 2(1 − Φ(√6)) = .014; LR 1: 2(1 − Φ(1)) = .317.
  const std::vector<std::string> expected = {
      std::string(13, ' ') + "Parameters of the Autoregressive Error Specification",
      " U= .500000*U(-1)+ -.250000*U(-2)+ E",
      "    (.100000)      [NONE]",
      " Asymptotic T-Ratio    5.0000    [NONE]",
      " T-ratio(s) based on asymptotic standard errors in brackets",
      " Log-likelihood ratio test of AR(1) versus OLS   CHI-SQ(1)=    6.0000[.014]",
      " Log-likelihood ratio test of AR(2) versus AR(1) CHI-SQ(1)=    1.0000[.317]",
      std::string(79, '*')};
  EXPECT_EQ(lines, expected);
}

// One table for an AR process flagged unstable and one for an MA process with unit roots, checking
// warnings and how t-ratios are affected.
TEST_F(ParameterTables, UnstableArAndMaUnitRootWarnings) {
  ErrorParameters ar;
  ar.method = 3;
  ar.lags = {1};
  ar.values = {1.2};
  ar.std_errors = {0.1};
  // A missing AR(1) log-likelihood leaves the AR(1) versus OLS ratio as *NONE*, and with one lag
  // no AR(2) line is expected.
  ar.loglik = {100.0, limits::kMissing, 0.0};
  // With the unstable flag the t-ratio row prints [NONE] although a standard error of 0.1 is
  // given, and two warning lines follow.
  ar.unstable = true;
  auto lines = trimmed([&] { ERRORPARAMETERTABLE(ar, core::channel::kResultsPage); });
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[3], " Asymptotic T-Ratio    [NONE]");
  EXPECT_EQ(lines[5], " Log-likelihood ratio test of AR(1) versus OLS   CHI-SQ(1)=    *NONE*");
  EXPECT_EQ(lines[6], " ***WARNING*** The above autoregressive process is unstable!");
  EXPECT_EQ(lines[7], " T-ratio(s) are not calculated.");

  // MA t-ratios are −1/0.2 = −5 and 0.5/0.25 = 2; the root counts set the numbers quoted in the
  // two warnings.
  ErrorParameters ma;
  ma.method = 10;
  ma.lags = {1, 4};
  ma.values = {-1.0, 0.5};
  ma.std_errors = {0.2, 0.25};
  ma.roots_at_one = 1;
  ma.complex_unit_roots = 2;
  lines = trimmed([&] { ERRORPARAMETERTABLE(ma, core::channel::kResultsPage); });
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(trim(lines[0]), "Parameters of the Moving Average Error Specification");
  EXPECT_EQ(lines[1], " U=E+ -1.000000*E(-1)+ .500000*E(-4)");
  EXPECT_EQ(lines[2], "      (.200000)        (.250000)");
  EXPECT_EQ(lines[3], " Asymptotic T-Ratio   -5.0000    2.0000");
  EXPECT_EQ(lines[5], " *WARNING* The above MA process contains 1 root(s) of 1.");
  EXPECT_EQ(lines[6], " *WARNING* The above MA process contains 2 complex roots on the unit circle.");
}

// Twelve lags overflow one line, so the equation, bracket and t-ratio rows must wrap without
// passing 79 columns.
TEST_F(ParameterTables, LongErrorEquationsContinueOnTheNextLine) {
  ErrorParameters t;
  t.method = 6;
  for (int j = 1; j <= 12; ++j) {
    t.lags.push_back(j);
    t.values.push_back(-0.123456);
    t.std_errors.push_back(0.05);
  }
  const auto lines = trimmed([&] { ERRORPARAMETERTABLE(t, core::channel::kResultsPage); });
  for (const auto& l : lines) EXPECT_LE(l.size(), 79u) << l;
  EXPECT_TRUE(lines[3].starts_with("     -.123456*U(-"));  // a continued equation line
  EXPECT_EQ(lines[4].substr(0, 14), "     (.050000)");
  // Each t-ratio is −0.123456/0.05 = −2.46912, printed −2.4691, so all twelve must appear
  // somewhere across the wrapped rows.
  int tratios = 0;
  for (const auto& l : lines)
    for (size_t at = l.find("-2.4691"); at != std::string::npos; at = l.find("-2.4691", at + 1)) ++tratios;
  EXPECT_EQ(tratios, 12);
}

// A plain GARCH(1,1) with Student-t errors: values are the constant, the ARCH and GARCH terms,
// then the degrees of freedom.
TEST_F(ParameterTables, GarchTableRowsLegendsAndWarning) {
  GarchParameters g;
  g.form = GarchForm::kPlain;
  g.arch_lags = {1};
  g.garch_lags = {1};
  g.student_t = true;
  g.values = {0.01, 0.3, 0.75, 6.5};
  g.std_errors = {0.002, 0.05, 0.04, 1.25};
  auto lines = trimmed([&] { GARCHPARAMETERTABLE(g, core::channel::kResultsPage); });
  // Each row: the label, the estimate ending in column 35, the standard error in the
  // 9-column field of columns 51-59, compared at its printed digits.
  const std::vector<std::string> expected = {
      std::string(14, ' ') + "Parameters of the Conditional Heteroscedastic Model",
      std::string(10, ' ') + "Explaining H-SQ, the Conditional Variance of the Error Term",
      std::string(24, ' ') + "Coefficient       Asymptotic Standard Error",
      " Constant" + std::string(19, ' ') + ".010000",
      " E-SQ(-1)" + std::string(20, ' ') + ".30000",
      " H-SQ(-1)" + std::string(20, ' ') + ".75000",
      " D.F. of t-Dist." + std::string(13, ' ') + "6.5000",
      std::string(79, '*'),
      " H-SQ stands for the conditional variance of the error term.",
      " E-SQ stands for the square of the error term.",
      " *WARNING* The unconditional variance of the above GARCH processis undefined!"};
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Headings and legends are compared whole; rows 3 to 6 hold the four parameters and match
    // std_errors[i − 3].
    if (i < 3 || i > 6) {
      EXPECT_EQ(lines[i], expected[i]);
      continue;
    }
    // The label and estimate must fill exactly the first 50 columns, padded with blanks.
    EXPECT_EQ(lines[i].substr(0, 50), expected[i] + std::string(50 - expected[i].size(), ' '));
    EXPECT_EQ(lines[i].size(), 59u) << lines[i];
    EXPECT_TRUE(qorv::testing::shows(qorv::testing::parse_number(qorv::testing::columns(lines[i], 51, 59)),
                                     qorv::testing::Expected{g.std_errors[i - 3]}))
        << lines[i];
  }

  // An exponential GARCH with an asymmetric lag and one named extra term gives five parameter rows
  // and the longer legend about MEU.
  GarchParameters e;
  e.form = GarchForm::kExponential;
  e.arch_lags = {1};
  e.asymmetric_lags = {1};
  e.garch_lags = {1};
  e.names = {"H-SQ in mean"};
  e.values = {-0.5, 0.2, 0.1, 0.9, 0.05};
  e.std_errors = {0.1, 0.05, 0.04, 0.02, 0.01};
  lines = trimmed([&] { GARCHPARAMETERTABLE(e, core::channel::kResultsPage); });
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(trim(lines[1]), "Explaining the Logarithm of H-SQ, the Conditional Variance of the Error Term");
  EXPECT_EQ(trim(lines[4].substr(0, 24)), "(E/H)(-1)");
  EXPECT_EQ(trim(lines[5].substr(0, 24)), "ABS(E/H)(-1)-MEU");
  EXPECT_EQ(trim(lines[6].substr(0, 24)), "LOG(H-SQ(-1))");
  EXPECT_EQ(trim(lines[7].substr(0, 24)), "H-SQ in mean");
  EXPECT_EQ(lines[9], " H stands for the conditional standard error of the errorterm.");
  EXPECT_EQ(lines[11], " MEU stands for the expectation of the absolute value of the standardized");
  EXPECT_EQ(lines[13], " MEU= SQRT(2/3.14159)");
}

TEST_F(ParameterTables, ChowTestsAsTheForecastBlock) {
  // T1 = 20, T2 = 5, k = 2: F = 18·(12 − 9)/(9·5) = 1.2, CHSQ = 6;
  // stability F = 21·(12 − 9 − 1)/(10·2) = 2.1, CHSQ = 4.2.
  const auto lines =
      trimmed([] { CHOWTESTS(5, 20, 2, ChowSums{9.0, 1.0, 12.0}, 1e-11, core::channel::kResultsPage); });
  // Each test prints its chi-squared line and then an F line indented 27 columns beneath it.
  ASSERT_EQ(lines.size(), 4u);
  // Probabilities: chi-squared(5) above 6 = .306, F(5, 18) above 1.2 = .349, chi-squared(2)
  // above 4.2 = exp(−2.1) = .122, F(2, 21) above 2.1 = (1 + 2·2.1/21)^(−21/2) = .147.
  EXPECT_EQ(lines[0], " Predictive failure test     CHSQ(   5)=   6.0000[.306]");
  EXPECT_EQ(lines[1], std::string(27, ' ') + "F(   5,  18)=   1.2000[.349]");
  EXPECT_EQ(lines[2], " Structural stability test   CHSQ(   2)=   4.2000[.122]");
  EXPECT_EQ(lines[3], std::string(27, ' ') + "F(   2,  21)=   2.1000[.147]");
  // A zero first-part sum of squares gives no statistics.
  const auto none =
      trimmed([] { CHOWTESTS(2, 20, 2, ChowSums{0.0, 1.0, 12.0}, 1e-11, core::channel::kResultsPage); });
  // With a zero first-part sum only the predictive-failure block remains, still showing its
  // degrees of freedom, 20 − 2 = 18 for F.
  ASSERT_EQ(none.size(), 2u);
  EXPECT_EQ(none[0], " Predictive failure test     CHSQ(   2)=   *NONE*");
  EXPECT_EQ(none[1], std::string(27, ' ') + "F(   2,  18)=   *NONE*");
}
