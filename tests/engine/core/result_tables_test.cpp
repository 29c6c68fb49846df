// The shared table writers, checked against layouts worked out by hand from their column
// rules: covariance pages in blocks, the fitted-value listing, name lists, heading rows,
// the F-statistic line, the cointegration header and rank table, the restriction text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/channels.h"
#include "engine/core/menu_options.h"
#include "engine/core/report_lines.h"
#include "engine/core/report_writer.h"
#include "engine/core/result_tables.h"
#include "engine/core/results_page.h"
#include "engine/core/system_headers.h"
#include "engine/core/text_format.h"
#include "shared/fixed_text.h"
#include "tests/engine/core/long_temp_folder.h"
#include "tests/support/dialog_script/dialog_script.h"

namespace {

using namespace qorv::core;
using Lines = std::vector<std::string>;

using limits::kMissing;
constexpr int kPage = 6;  // any channel but 10 and 55 reaches the page

const std::string kStars(79, '*');
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

class ResultTablesTest : public qorv::testing::LongTempFolderTest {
 protected:
  void SetUp() override {
    LongTempFolderTest::SetUp();
    // The script answers the viewer by closing it, so each shown page is recorded in the
    // transcript and nothing is saved.
    dialog_script::load("results -> close\n");
  }
  /// Runs `write` on an open page and returns the page's lines without the final form feed.
  template <typename Write>
  static Lines page_of(Write write) {
    // Opening the page first is what lets the writer's lines land on it; showing it closes the
    // page and records it in the transcript that last_page reads.
    SHOWRESULTS(kOpenPage);
    write();
    SHOWRESULTS(kShowPage);
    return last_page();
  }
  /// The lines of the last page the viewer showed, without the final form feed.
  static Lines last_page() {
    // Each "--- page " marker clears what was gathered, so only the final page survives; the end
    // marker itself is skipped.
    Lines page;
    for (const std::string& line : dialog_script::transcript()) {
      if (line.starts_with("--- page ")) {
        page.clear();
      } else if (line != "--- end page ---") {
        page.push_back(line);
      }
    }
    // A leading line that starts with "results " and the trailing form feed are dropped, so
    // expected pages list only the written text.
    if (!page.empty() && page.front().starts_with("results ")) page.erase(page.begin());
    if (!page.empty() && page.back() == "\f") page.pop_back();
    return page;
  }
  // A two-digit start year of 90 on a century base of 1900 gives 1990, so quarterly labels begin
  // at 1990Q1.
  static void quarterly_from_1990q1() {
    Globals& g = globals();
    g.frequency = 4;
    g.periods_per_year = 4;
    g.start_year = 90;
    g.start_period = 1;
    g.century_base = 1900;
  }
};

/// Packed symmetric storage of the k x k matrix with element (i, j) = f(i, j), from 1.
template <typename F>
std::vector<double> packed(int k, F f) {
  // Lower triangle row by row: for k = 3 the order is (1,1), (2,1), (2,2), (3,1), (3,2), (3,3),
  // which is k(k+1)/2 = 6 elements.
  std::vector<double> m;
  for (int i = 1; i <= k; ++i)
    for (int j = 1; j <= i; ++j) m.push_back(f(i, j));
  return m;
}

// Eight variables with six columns per block, the sixth argument here, split into blocks for
// columns 1–6 and 7–8; both blocks hold all eight rows.
TEST_F(ResultTablesTest, CorrelationMatrixOfEightVariablesInTwoBlocks) {
  std::vector<std::string> names = {"V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8"};
  const std::vector<double> m = packed(8, [](int i, int j) { return i == j ? 1.0 : 0.1 * std::abs(i - j); });
  // Hand layout: names centred in 9 columns from column 14, ten apart; numbers as
  // 10-column fields from column 12; 1.0 prints "1.0000", 0.k prints ".k0000".
  const auto field = [](int i, int j) {
    // For example, i = 3 and j = 1 gives "    .20000": the leading zero is dropped.
    return i == j ? std::string("    1.0000") : "    ." + std::to_string(std::abs(i - j)) + "0000";
  };
  const auto block = [&](int c0, int c1) {
    // Every block repeats the two blank lines, the title and the rule before its column heading.
    Lines lines = {"", "", blanks(19) + "Estimated Correlation Matrix of Variables", "", kStars};
    std::string heading = blanks(13);
    // The last name in a heading gets no trailing blanks.
    for (int j = c0; j <= c1; ++j) heading += "    V" + std::to_string(j) + (j < c1 ? "    " : "");
    lines.push_back(heading);
    for (int i = 1; i <= 8; ++i) {
      std::string row = " V" + std::to_string(i) + blanks(8);
      for (int j = c0; j <= c1; ++j) row += field(i, j);
      lines.push_back(row);
      // Each row is followed by a blank line.
      lines.emplace_back("");
    }
    return lines;
  };
  Lines expected = block(1, 6);
  const Lines second = block(7, 8);
  expected.insert(expected.end(), second.begin(), second.end());
  // The closing rule comes once, after the last block only.
  expected.push_back(kStars);

  int k = 8;
  // No page_of here: this call shows its own page, and copy_flag is expected to be clear
  // afterwards.
  PRINTCOVMATRIX(1, {}, names, k, kCorrelationMatrix, 6, 1.0, m, 8);
  EXPECT_EQ(last_page(), expected);
  EXPECT_FALSE(report_writer().copy_flag);
}

TEST_F(ResultTablesTest, ParameterMatrixWithAdjustedVarianceAndHeader) {
  // The Newey-West kind with a truncation lag of 2 adds the adjusted-estimates line to each block
  // header.
  globals().adjusted_variance_kind = variance::kNeweyWestEqual;
  globals().truncation_lag = 2;
  std::vector<std::string> names = {"Y", "INPT", "X1", "X2", "X3", "X4"};
  // Five parameters take names[1] to names[5]; names[0], "Y", appears only in the callback's
  // heading line.
  const std::vector<double> m = packed(5, [](int i, int j) { return i == j ? double(i) : -0.5; });
  // Scale 2 multiplies every element by 4: diagonal 4, 8, 12, 16, 20 and -2 elsewhere.
  const std::string minus2 = "   -2.0000";
  const Lines head = {blanks(14) + "Estimated Variance-Covariance Matrix of parameters",
                      blanks(8) + "Newey-West adjusted estimates, equal weights, truncation lag= 2",
                      " Based on OLS regression of Y on:"};
  Lines expected = {"", ""};
  expected.insert(expected.end(), head.begin(), head.end());
  // Four columns per block, from the argument 4, so the first block holds INPT to X3 and the
  // second holds X4 alone.
  expected.push_back(blanks(18) + "   INPT" + blanks(8) + "    X1" + blanks(9) + "    X2" + blanks(9) + "    X3");
  // Row labels fill 18 columns: a blank, the name, and padding.
  const std::vector<std::string> labels = {" INPT" + blanks(13), " X1" + blanks(15), " X2" + blanks(15),
                                           " X3" + blanks(15), " X4" + blanks(15)};
  const std::vector<std::string> diagonal = {"    4.0000", "    8.0000", "   12.0000", "   16.0000", "   20.0000"};
  for (int i = 0; i < 5; ++i) {
    std::string row = labels[static_cast<std::size_t>(i)];
    // Fields here are five blanks apart, a 15-column pitch, where the correlation matrix uses 10.
    for (int j = 0; j < 4; ++j) row += (j > 0 ? blanks(5) : "") + (i == j ? diagonal[static_cast<std::size_t>(i)] : minus2);
    expected.push_back(row);
    expected.emplace_back("");
  }
  expected.insert(expected.end(), {"", ""});
  // The second block repeats the callback's line, so the callback runs once per block.
  expected.insert(expected.end(), head.begin(), head.end());
  expected.push_back(blanks(18) + "    X4");
  for (int i = 0; i < 5; ++i) {
    expected.push_back(labels[static_cast<std::size_t>(i)] + (i == 4 ? diagonal[4] : minus2));
    expected.emplace_back("");
  }
  expected.push_back(kStars);

  int k = 5;
  // The callback writes to the page channel, so its line lands inside each block header.
  PRINTCOVMATRIX(1, [] { WRITELINE(" Based on OLS regression of Y on:", kPage); }, names, k, kParameterMatrix, 4, 2.0, m,
                 5);
  EXPECT_EQ(last_page(), expected);
}

// With ardl_long_run_count = 1 and a first argument of 80, the matrix shrinks to the single
// long-run coefficient named names[1].
TEST_F(ResultTablesTest, ArdlLongRunMatrixUsesTheLongRunCountAndRestoresK) {
  globals().ardl_long_run_count = 1;
  std::vector<std::string> names = {"Y", "X", "W"};
  // Only the first element is read for one coefficient: 0.25 prints as ".25000".
  const std::vector<double> m = {0.25, 0.0, 0.0};
  int k = 2;
  PRINTCOVMATRIX(80, {}, names, k, kParameterMatrix, 4, 1.0, m, 4);
  // k is passed by reference, and the call is expected to put it back after using the long-run
  // count.
  EXPECT_EQ(k, 2);
  const Lines page = last_page();
  ASSERT_GE(page.size(), 7u);
  EXPECT_EQ(fixed_text::trim(page[2]), "Estimated Variance-Covariance Matrix of Long Run Coefficients (ARDL Approach)");
  EXPECT_EQ(page[3], "");  // no adjusted variance: a blank line
  EXPECT_EQ(page[4], blanks(18) + "    X");
  EXPECT_EQ(page[5], " X" + blanks(16) + "    .25000");
  EXPECT_EQ(page.size(), 8u);  // one row, its blank line and the rule
}

TEST_F(ResultTablesTest, FittedValueListing) {
  quarterly_from_1990q1();
  // Actuals start at offset 0, fitted values at 15000 and residuals at 18000; 18003 elements just
  // cover three observations at the last offset.
  std::vector<double> values(18003, 0.0);
  const double actual[] = {1.5, 2.25, -0.75}, fitted[] = {1.25, 2.5, kMissing}, residual[] = {0.25, -0.25, kMissing};
  for (int t = 0; t < 3; ++t) {
    values[static_cast<std::size_t>(t)] = actual[t];
    values[static_cast<std::size_t>(t) + 15000] = fitted[t];
    values[static_cast<std::size_t>(t) + 18000] = residual[t];
  }
  // Starting at -1 shows that the call sets the status itself.
  int status = -1;
  const Lines page = page_of([&] { PRINTFITTED(3, 0, values, 1, kPage, status); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(page, (Lines{
                      " Observation" + blanks(13) + "Actual" + blanks(13) + "Fitted" + blanks(13) + "Residual",
                      "  1990Q1" + blanks(14) + "    1.5000" + blanks(9) + "    1.2500" + blanks(10) + "    .25000",
                      "  1990Q2" + blanks(14) + "    2.2500" + blanks(9) + "    2.5000" + blanks(10) + "   -.25000",
                      "  1990Q3" + blanks(14) + "   -.75000" + blanks(9) + "    *NONE*" + blanks(10) + "    *NONE*",
                      kStars,
                  }));

  // Other methods head the last column "Transformed Residual"; an undated label leaves
  // blank columns that the numbers move into.
  globals().frequency = 1;
  // The subspan starts two elements in, so the actual, fitted and residual come from offsets 2,
  // 15002 and 18002; the last two are missing and print *NONE*. Method 2 gives the "Transformed
  // Residual" heading.
  const Lines other = page_of([&] { PRINTFITTED(1, 6, std::span(values).subspan(2), 2, kPage, status); });
  ASSERT_EQ(other.size(), 3u);
  EXPECT_EQ(other[0], " Observation" + blanks(13) + "Actual" + blanks(13) + "Fitted" + blanks(7) + "Transformed Residual");
  EXPECT_EQ(other[1], "     7" + blanks(14) + "   -.75000" + blanks(9) + "    *NONE*" + blanks(10) + "    *NONE*");

  // With method 0, five observations would need residual offsets up to 18004, far beyond the 100
  // elements given.
  PRINTFITTED(5, 0, std::span(values).first(100), 1, kPage, status);
  EXPECT_EQ(status, 1);  // too short for the fitted values and residuals
}

TEST_F(ResultTablesTest, NameListsAndHeadingRows) {
  const std::vector<std::string> items = {"ALPHA", "BETA", "GAMMA", "DELTA", "EPSILON", "ZETA", "A_VERY_LONG_NAME"};
  // ALPHA padded to 14 columns plus two blanks is the same 16-column slot that the other names
  // get.
  const std::string slot1 = fixed_text::pad("ALPHA", 14) + blanks(2);
  std::vector<std::string> heads = {"R", "DP", "LONGNAME9"};
  const Lines page = page_of([&] {
    // Seven names go five to a line in 16-column slots; a name longer than 14 characters is cut to
    // 14, and a count of 0 writes no line at all.
    WRITENAMELIST(items, 7, kPage);
    WRITENAMELIST(items, 0, kPage);
    const std::vector<int> index = {7, 2};
    // The indices count from 1, so 7 and 2 pick A_VERY_LONG_NAME, cut to 14, and BETA.
    WRITENAMELIST2(items, index, 2, kPage);
    WRITETABLEROW(" Horizon", 1, heads, 3, 6, 9, 3, kPage);
    // The label is padded to 13 columns; the first two names are centred in 9-column fields with
    // one blank between them.
    WRITETABLEROW(" ", 13, heads, 3, 2, 9, 1, kPage);
  });
  EXPECT_EQ(page, (Lines{
                      " " + slot1 + fixed_text::pad("BETA", 16) + fixed_text::pad("GAMMA", 16) +
                          fixed_text::pad("DELTA", 16) + "EPSILON",
                      " " + fixed_text::pad("ZETA", 16) + "A_VERY_LONG_NA",
                      " A_VERY_LONG_NA  BETA",
                      " Horizon    R" + blanks(11) + "DP" + blanks(6) + "LONGNAME9",
                      blanks(13) + "    R    " + " " + "    DP",
                  }));
  EXPECT_EQ(heads[0], "R");  // centring left-justifies the caller's names
}

TEST_F(ResultTablesTest, OrderLineKeepsTheStarInOneColumn) {
  // The line is padded to 79 columns so the writer can fill its columns in place.
  std::string missing = fixed_text::pad(" Statistic", 79);
  // A missing statistic prints *NONE* with blanks where "[p]" would go, so the star stays in the
  // same column as in the computed case.
  PRINTORDERLINE(missing, 2, 30, kMissing, kMissing);
  EXPECT_EQ(fixed_text::trim_right(missing), " StatisticF(   2,  30)=   *NONE*      *");

  std::string computed = fixed_text::pad(" Statistic", 79);
  PRINTORDERLINE(computed, 2, 30, 3.32, kMissing);  // P(F(2,30) > 3.32) = (1 + 3.32/15)^-15 = .0498
  // .0498 rounds to three decimals as [.050].
  EXPECT_EQ(fixed_text::trim_right(computed), " StatisticF(   2,  30)=   3.3200[.050]*");
}

TEST_F(ResultTablesTest, SystemModelTitles) {
  const Lines page = page_of([] {
    // Code 4 replaces the line's contents with the trend-case title, centred: (79 − 74) / 2 = 2
    // leading blanks.
    std::string line(79, ' ');
    SYSTEMMODELTITLE(line, 4, kPage);
    // Code -1 gives the seemingly unrelated regressions title, with (79 − 42) / 2 = 18 blanks.
    SYSTEMMODELTITLE(line, -1, kPage);
    line = fixed_text::pad("Kept text", 79);
    // Code 9 keeps the text already in the line and centres it: (79 − 9) / 2 = 35 blanks.
    SYSTEMMODELTITLE(line, 9, kPage);
  });
  const std::string trend = "Cointegration with unrestricted intercepts and restricted trendsin the VAR";
  EXPECT_EQ(page, (Lines{blanks((79 - 74) / 2) + trend, blanks((79 - 42) / 2) + "Seemingly Unrelated Regressions Estimation",
                         blanks(35) + "Kept text"}));
}

TEST_F(ResultTablesTest, CointegrationHeader) {
  quarterly_from_1990q1();
  const std::vector<std::string> names = {"Y1", "Y2", "Y3", "Y4", "X1", "Intercept"};
  const std::vector<std::string> exogenous = {"X1", "D1"};
  const std::vector<double> eigen = {0.5, 0.25, 0.125, 0.0625, kMissing, 0.01};
  // A start of 4 quarters after 1990Q1 gives 1991Q1, and 40 quarters end at 2000Q4. Six names and
  // six eigenvalues match k = 6. One I(1) and one I(0) exogenous name produce their own lists.
  CointHeaderArgs args{names, 40, 4, 6, eigen, 2, 0, exogenous, 1, 1, 4};
  const Lines page = page_of([&] {
    COINTHEADER(args, kPage, true);
    // The second header picks rank 1, drops both exogenous lists, lists four variables, and with
    // false omits the eigenvalues; "chosen r = 1" is then added to the first line.
    args.r = 1;
    args.d = args.e = 0;
    args.k = 4;
    COINTHEADER(args, kPage, false);
  });
  EXPECT_EQ(page, (Lines{
                      kStars,
                      " 40 observations from 1991Q1 to 2000Q4. Order of VAR = 2.",
                      " List of variables included in the cointegrating vector:",
                      " Y1              Y2              Y3              Y4              X1",
                      " Intercept",
                      " List of I(1) exogenous variables included in the VAR:",
                      " X1",
                      " List of I(0) variables included in the VAR:",
                      " D1",
                      " List of eigenvalues in descending order:",
                      ".50000     .25000     .12500    .062500     *NONE*    .010000",
                      kStars,
                      kStars,
                      " 40 observations from 1991Q1 to 2000Q4. Order of VAR = 2, chosen r = 1.",
                      " List of variables included in the cointegrating vector:",
                      " Y1              Y2              Y3              Y4",
                      kStars,
                  }));
}

TEST_F(ResultTablesTest, EigenvaluesRunToASecondLineAfterSeven) {
  const std::vector<std::string> names(9, "Y");
  const std::vector<double> eigen = {0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1};
  // Nine eigenvalues print seven to a line and two on the next.
  const CointHeaderArgs args{names, 10, 0, 9, eigen, 1, 0, {}, 0, 0, 9};
  const Lines page = page_of([&] { COINTHEADER(args, kPage, true); });
  ASSERT_EQ(page.size(), 9u);
  EXPECT_EQ(page[6], ".90000     .80000     .70000     .60000     .50000     .40000     .30000");
  EXPECT_EQ(page[7], ".20000     .10000");
}

// The second eigenvalue line runs to m, not k: the restricted term's eigenvalue (k = m + 1)
// never gets a line of its own.
TEST_F(ResultTablesTest, SecondEigenvalueLineStopsAtM) {
  const std::vector<std::string> names(10, "Y");
  const std::vector<double> eigen = {0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.05};
  // Here k = 10 and m = 9, so .05, the tenth value, is not printed.
  const CointHeaderArgs nine{names, 10, 0, 10, eigen, 1, 0, {}, 0, 0, 9};
  const Lines page = page_of([&] { COINTHEADER(nine, kPage, true); });
  ASSERT_EQ(page.size(), 9u);
  EXPECT_EQ(page[7], ".20000     .10000");
  // With m = 7 the second line would be empty, so the rule follows the first eigenvalue line
  // directly.
  const CointHeaderArgs seven{names, 10, 0, 8, eigen, 1, 0, {}, 0, 0, 7};
  const Lines short_page = page_of([&] { COINTHEADER(seven, kPage, true); });
  ASSERT_EQ(short_page.size(), 8u);
  EXPECT_EQ(short_page[6], ".90000     .80000     .70000     .60000     .50000     .40000     .30000");
  EXPECT_EQ(short_page[7], kStars);
}

TEST_F(ResultTablesTest, RankSelectionTable) {
  // n = 100, m = kb = 2, p = 2, case 1, rank-0 log-likelihood 100, eigenvalues .3 and .1:
  //   r = 0: LL 100,       P 4: AIC 96,        SBC 100 - 2 ln 100,      HQC 100 - 4 ln ln 100
  //   r = 1: LL 100 - 50 ln .7 = 117.833747,  P 7
  //   r = 2: LL 117.833747 - 50 ln .9 = 123.101773,  P 8
  const std::vector<std::string> names = {"Y1", "Y2"};
  const std::vector<double> eigen = {0.3, 0.1};
  const CointHeaderArgs args{names, 100, 0, 2, eigen, 2, 0, {}, 0, 0, 2};
  // The tolerance is 1e-8; 100.0 is the rank-0 log-likelihood from which each rank's LL is built
  // by adding −(n/2) ln(1 − λ).
  const Lines page = page_of([&] { PRINTCOINTRANK(1, args, 1e-8, kMissing, 100.0, kPage); });
  ASSERT_EQ(page.size(), 18u);
  EXPECT_EQ(page[2], blanks(13) + "Cointegration with no intercepts or trends in the VAR");
  EXPECT_EQ(page[3], "Choice of the Number of Cointegrating Relations Using Model Selection Criteria");
  EXPECT_EQ(page[4], kStars);
  EXPECT_EQ(page[11], " Rank      Maximized LL        AIC             SBC             HQC");
  EXPECT_EQ(page[12], " r = 0" + blanks(5) + "  100.0000" + blanks(6) + "   96.0000" + blanks(6) + "   90.7897" + blanks(6) +
                          "   93.8913");
  // Penalties are P for AIC, (P/2) ln n for SBC and P ln ln n for HQC. At r = 1: 117.8337 − 7 =
  // 110.8337; 117.8337 − 3.5 × 4.6052 = 101.7157; 117.8337 − 7 × 1.5272 = 107.1435.
  EXPECT_EQ(page[13], " r = 1" + blanks(5) + "  117.8337" + blanks(6) + "  110.8337" + blanks(6) + "  101.7157" +
                          blanks(6) + "  107.1435");
  EXPECT_EQ(page[14], " r = 2" + blanks(5) + "  123.1018" + blanks(6) + "  115.1018" + blanks(6) + "  104.6811" +
                          blanks(6) + "  110.8843");
  EXPECT_EQ(page[15], kStars);
  EXPECT_EQ(page[16], " AIC = Akaike Information Criterion    SBC = Schwarz Bayesian Criterion");
  EXPECT_EQ(page[17], " HQC = Hannan-Quinn Criterion");

  // A rank whose 1 - eigenvalue falls below the tolerance, and every higher one, print the rank alone.
  const std::vector<double> unit = {1.0, 0.1};
  // With λ1 = 1, 1 − λ1 = 0 is below the tolerance, so the cut starts at r = 1.
  const CointHeaderArgs degenerate{names, 100, 0, 2, unit, 2, 0, {}, 0, 0, 2};
  const Lines cut = page_of([&] { PRINTCOINTRANK(1, degenerate, 1e-8, kMissing, 100.0, kPage); });
  ASSERT_GE(cut.size(), 15u);
  EXPECT_EQ(cut[13], " r = 1");
  EXPECT_EQ(cut[14], " r = 2");
}

TEST_F(ResultTablesTest, RestrictionText) {
  // PACKLINES joins the three lines into one block; printing drops the empty line and gives each
  // kept line a leading blank.
  const std::string block = PACKLINES(std::vector<std::string>{"A1 = 1;", "", "B2 + B3 = 0"});
  const Lines page = page_of([&] { PRINTTEXTBLOCK(block); });
  EXPECT_EQ(page, (Lines{" A1 = 1;", " B2 + B3 = 0", kStars}));
}

}  // namespace
