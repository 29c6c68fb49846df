// The diagnostic tests table read off the results page by its columns, against the
// reference values of the US macro regressions, and its edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/channels.h"
#include "engine/core/workspace.h"
#include "engine/diagnostics/auxiliary_regression.h"
#include "engine/diagnostics/chow_tests.h"
#include "engine/diagnostics/diagnostic_rows.h"
#include "engine/diagnostics/diagnostic_tests.h"
#include "engine/single/estimation_state.h"
#include "tests/engine/diagnostics/estimate_fixture.h"
#include "tests/engine/single/printed_numbers.h"

using namespace qorv;
using namespace qorv::diagnostics;
using qorv::testing::agrees;
using qorv::testing::columns;
using qorv::testing::diagnostic_line;
using qorv::testing::Expected;
using qorv::testing::has_footnote;
using qorv::testing::parse_number;
using qorv::testing::shows;
using qorv::testing::trim;
namespace macro = qorv::testing::macro;

namespace {

// One reference regression: `name` keys its expected values, `equation` lists variable numbers
// with the dependent first, first..last is the sample, and `kept_back` counts the observations
// after `last` held back for the stability rows (0 for none).
struct Case {
  const char* name;
  std::vector<int> equation;
  int first, last, kept_back;
};

using qorv::testing::kStatic;
// The dynamic equation's cases start at observation 2, one later than the static ones.
const std::vector<int> kDynamic = {macro::kLc, macro::kIntercept, macro::kLcLag, macro::kLy, macro::kInfl, macro::kR};

// 1960Q1 is observation 1, 2006Q4 observation 188, 2008Q4 observation 196.
const Case kCases[] = {
    {"S", kStatic, 1, 196, 0},
    {"D", kDynamic, 2, 196, 0},
    {"S8", kStatic, 1, 188, 8},
    {"D8", kDynamic, 2, 188, 8},
};

// table() returns the lines DIAGNOSTICTESTS writes on a fresh results page for whatever estimate
// was made last.
class DiagnosticTable : public qorv::testing::EstimateTest {
 protected:
  std::vector<std::string> table() {
    return page([] { DIAGNOSTICTESTS(core::channel::kResultsPage); });
  }
};

/// Where the reference set keeps a row's statistics: the quantities' prefix and the name
/// of the chi-squared form.
struct RowReference {
  std::string_view name;
  const char* test;
  const char* lm;
};

// Expected-value keys are built from these prefixes: Serial Correlation gives "A_LM", "A_LM_DF",
// "A_LM_PROB", and for its F form "A_F", "A_F_DF1", "A_F_DF2", "A_F_PROB".
constexpr RowReference kRowReferences[] = {
    {"Serial Correlation", "A", "LM"}, {"Functional Form", "B", "LM"}, {"Normality", "C", "LM"},
    {"Heteroscedasticity", "D", "LM"}, {"Predictive Failure", "E", "CHSQ"}, {"Chow Test", "F", "CHSQ"},
};

/// The reference of the table's row `name`; a row with none fails the test.
const RowReference* reference_of(std::string_view name) {
  for (const RowReference& r : kRowReferences)
    if (r.name == name) return &r;
  // ADD_FAILURE does not stop the test, so callers follow with ASSERT_NE on the null it returns.
  ADD_FAILURE() << "no reference values for the row " << name;
  return nullptr;
}

// std::stoi throws on a blank or non-numeric field, so a missing degrees-of-freedom field ends the
// test with an exception, not a mismatch.
int integer(const std::string& text) { return std::stoi(trim(text)); }

}  // namespace

TEST_F(DiagnosticTable, EveryPrintedStatisticAgreesWithTheReference) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto ex = qorv::testing::macro_expected(c.name);
    estimate_ols(c.equation, c.first, c.last, c.kept_back);
    ASSERT_EQ(single::estimation().status, 0);
    const auto lines = table();
    // diagnostic_rows gives the rows in table order, and the loop below expects them lettered A,
    // B, … in that order.
    const auto rows = diagnostic_rows(c.kept_back);
    const auto listed = [&](std::string_view name) {
      return std::any_of(rows.begin(), rows.end(), [&](const DiagnosticRow& r) { return r.name == name; });
    };
    EXPECT_EQ(listed("Predictive Failure"), c.kept_back > 0);
    // Both stability rows appear for every case that keeps observations back, because all such
    // cases keep back 8.
    EXPECT_EQ(listed("Chow Test"), c.kept_back > 0);  // 8 kept back, more than k
    char letter = 'A';
    for (const DiagnosticRow& r : rows) {
      SCOPED_TRACE(std::string(r.name));
      const RowReference* ref = reference_of(r.name);
      ASSERT_NE(ref, nullptr);
      const std::string line = diagnostic_line(lines, r.name);
      SCOPED_TRACE(line);
      ASSERT_FALSE(line.empty());
      // Every row is exactly 79 characters, as wide as the rule of stars.
      ASSERT_EQ(line.size(), 79u);
      EXPECT_EQ(line[2], letter);
      EXPECT_TRUE(has_footnote(lines, r.footnote));
      ++letter;
      const std::string x = std::string(ref->test) + "_" + ref->lm;
      // LM field by columns: 24-28 "CHSQ(", 29-32 degrees of freedom, 33-34 ")=", 35-43 value, 44
      // "[", 45-48 probability, 49 "]", 50 "*".
      EXPECT_EQ(columns(line, 24, 28), "CHSQ(");
      EXPECT_EQ(integer(columns(line, 29, 32)), ex.at(x + "_DF").value);
      EXPECT_EQ(columns(line, 33, 34), ")=");
      EXPECT_TRUE(shows(parse_number(columns(line, 35, 43)), ex.at(x)));
      EXPECT_EQ(columns(line, 44, 44) + columns(line, 49, 50), "[]*");
      EXPECT_TRUE(shows(parse_number(columns(line, 45, 48)), ex.at(x + "_PROB")));
      // The F field repeats the LM field's layout 27 columns further right: 51-52 "F(", 53-56 and
      // 58-61 the two degrees of freedom, 64-72 value, 74-77 probability.
      if (r.f_applicable) {
        const std::string f = std::string(ref->test) + "_F";
        EXPECT_EQ(columns(line, 51, 52), "F(");
        EXPECT_EQ(integer(columns(line, 53, 56)), ex.at(f + "_DF1").value);
        EXPECT_EQ(columns(line, 57, 57), ",");
        EXPECT_EQ(integer(columns(line, 58, 61)), ex.at(f + "_DF2").value);
        EXPECT_EQ(columns(line, 62, 63), ")=");
        EXPECT_TRUE(shows(parse_number(columns(line, 64, 72)), ex.at(f)));
        EXPECT_EQ(columns(line, 73, 73) + columns(line, 78, 79), "[]*");
        EXPECT_TRUE(shows(parse_number(columns(line, 74, 77)), ex.at(f + "_PROB")));
      } else {
        EXPECT_EQ(columns(line, 51, 79), "       Not applicable       *");
      }
    }
  }
}
// Compares the values before rounding: the row's LM and F values must agree with the reference
// within its tolerances, and their degrees of freedom must match exactly.
TEST_F(DiagnosticTable, UnroundedStatisticsWithinTheReferenceTolerances) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto ex = qorv::testing::macro_expected(c.name);
    estimate_ols(c.equation, c.first, c.last, c.kept_back);
    for (const DiagnosticRow& r : diagnostic_rows(c.kept_back)) {
      SCOPED_TRACE(std::string(r.name));
      const RowReference* ref = reference_of(r.name);
      ASSERT_NE(ref, nullptr);
      const std::string x = std::string(ref->test) + "_" + ref->lm, f = std::string(ref->test) + "_F";
      EXPECT_PRED2(agrees, r.lm.value, ex.at(x));
      EXPECT_EQ(r.lm.df1, ex.at(x + "_DF").value);
      if (!r.f_applicable) continue;
      EXPECT_PRED2(agrees, r.f.value, ex.at(f));
      EXPECT_EQ(r.f.df1, ex.at(f + "_DF1").value);
      EXPECT_EQ(r.f.df2, ex.at(f + "_DF2").value);
    }
    // Only cases that keep observations back have the residual sums of the two sub-samples and of
    // the whole.
    if (c.kept_back == 0) continue;
    const ChowSums sums = chow_sums(c.kept_back);
    EXPECT_PRED2(agrees, sums.rss1, ex.at("RSS_T1"));
    EXPECT_PRED2(agrees, sums.rss, ex.at("RSS_ALL"));
    EXPECT_PRED2(agrees, sums.rss2, ex.at("RSS_T2"));
  }
}

// With 8 observations kept back, every row is present, so the complete heading, row and footnote
// layout can be checked.
TEST_F(DiagnosticTable, LayoutOfTheHeadingRowsAndFootnotes) {
  estimate_ols(kStatic, 1, 188, 8);
  const auto lines = table();
  const auto rows = diagnostic_rows(8);
  const size_t n = rows.size(), rule = 6 + 2 * n;
  const std::string stars(79, '*');
  ASSERT_EQ(lines.size(), rule + 1 + n);
  EXPECT_EQ(trim(lines[0]), "");
  EXPECT_EQ(trim(lines[1]), "");
  EXPECT_EQ(lines[2], std::string(31, ' ') + "Diagnostic Tests");
  EXPECT_EQ(lines[3], stars);
  EXPECT_EQ(lines[4], "*    Test Statistics  *        LM Version        *         F Version          *");
  EXPECT_EQ(lines[5], stars);
  // The spacer's runs of 21, 26 and 28 blanks match the widths of the header's three fields
  // between stars.
  const std::string spacer = "*" + std::string(21, ' ') + "*" + std::string(26, ' ') + "*" + std::string(28, ' ') + "*";
  for (size_t i = 0; i < n; ++i) {
    const std::string letter(1, static_cast<char>('A' + i));
    SCOPED_TRACE(letter);
    EXPECT_EQ(lines[6 + 2 * i], spacer);
    EXPECT_EQ(columns(lines[7 + 2 * i], 1, 4), "* " + letter + ":");
    EXPECT_EQ(trim(columns(lines[7 + 2 * i], 5, 22)), rows[i].name);
    EXPECT_EQ(lines[rule + 1 + i], "   " + letter + ":" + std::string(rows[i].footnote));
  }
  EXPECT_TRUE(lines[7].starts_with("* A:Serial Correlation*CHSQ(   4)="));
  // The last row, lettered 'A' + n − 1, is the Chow test.
  EXPECT_TRUE(lines[rule - 1].starts_with(std::string("* ") + static_cast<char>('A' + n - 1) +
                                          ":Chow Test         *CHSQ(   4)="));
  EXPECT_EQ(lines[rule], stars);
}

TEST(DiagnosticRow, MissingStatisticsAndTheAbsentFColumnKeepTheColumns) {
  // A missing LM value and an F value of −1 both print as *NONE*, while the degrees of freedom are
  // still printed and the columns keep their places.
  const std::string none = diagnostic_row("* B:Functional Form   *", {limits::kMissing, 1, 0}, {-1.0, 1, 30}, true);
  EXPECT_EQ(none, "* B:Functional Form   *CHSQ(   1)=   *NONE*      *F(   1,  30)=   *NONE*      *");
  // With f_applicable false, the F field is filled with "Not applicable", and the default F
  // statistic passed in is not shown.
  const std::string iv = diagnostic_row("* A:Serial Correlation*", {2.5, 4, 0}, {}, false);
  EXPECT_EQ(columns(iv, 24, 49), "CHSQ(   4)=   2.5000[.645]");
  EXPECT_EQ(columns(iv, 50, 79), "*       Not applicable       *");
}
