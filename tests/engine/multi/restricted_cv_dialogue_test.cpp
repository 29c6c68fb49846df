// The structural-modelling options on reference case C3 through the scripted dialogs: the
// editor, the starting values, the choice of algorithm, the damping factor, the iteration
// limit, the abandon paths and the results pages of general restrictions and fixed vectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/driver_state.h"
#include "engine/multi/cvar_post_estimation.h"
#include "engine/multi/cvar_session.h"
#include "shared/fixed_text.h"
#include "tests/engine/multi/coint_reference.h"
#include "tests/engine/single/macro_reference.h"
#include "tests/engine/single/printed_numbers.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/engine/engine_fixture.h"

namespace qorv::testing {
namespace {

using multi::CvarSession;
using multi::CvarVectorSource;
using dialog_script::line_with;
using Page = std::vector<std::string>;

// Counts recorded dialog calls of one kind whose text contains the given piece; an empty piece
// matches every call of that kind, because find("") always returns 0.
int count_of(const std::string& kind, const std::string& text) {
  int n = 0;
  for (const auto& c : dialog_script::calls())
    if (c.kind == kind && c.text.find(text) != std::string::npos) ++n;
  return n;
}

// Keeps the message texts in call order, so a test can compare the whole list and an extra or
// missing message fails the comparison.
std::vector<std::string> messages() {
  std::vector<std::string> out;
  for (const auto& c : dialog_script::calls())
    if (c.kind == "message") out.push_back(c.text);
  return out;
}

// Reads the named row of the reference file afresh on each call; at() throws when the quantity is
// absent, which fails the test instead of yielding a default.
double reference(const std::string& name, const std::string& quantity) {
  const auto e = read_expected(std::string(ZV_REFERENCE_DIR) + "/restricted-cv/expected.csv", name);
  return e.at(quantity).value;
}

// Each test gets a session on case C3 whose Johansen fit is computed once in SetUp; the tests then
// only vary the rank, the option and the dialog script.
class RestrictedCvDialogueTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    c3_ = reference_case("C3");
    s_.m = 3;
    s_.model_case = 3;
    s_.p = 2;
    // n agrees with the sample bounds below: 199 - 4 + 1 = 196 observations.
    s_.n = 196;
    s_.start = 4;
    s_.end = 199;
    s_.first_offset = 3;
    s_.names = c3_.endogenous;
    s_.vector_names = c3_.level_names;
    // ASSERT_EQ in SetUp stops the test before any option runs if the fit fails, so the tests
    // never see an empty fit.
    ASSERT_EQ(multi::johansen_estimate(c3_.data, multi::kJohansenTolerance, s_.fit), multi::JohansenFailure::kNone);
  }
  /// Runs `option` with rank r under `script`; true when restricted vectors were made current.
  bool run(int option, int r, const std::string& script) {
    // Resetting to the Johansen vectors before each run means a second run in the same test starts
    // from the unrestricted vectors, not from an earlier restricted result.
    s_.r = r;
    multi::use_johansen_vectors(s_);
    dialog_script::load(script);
    return multi::cvar_restricted_option(s_, option);
  }
  // An empty page is returned when nothing was written, so line_with searches an empty page rather
  // than calling back() on an empty list.
  static Page last_page() {
    const auto pages = dialog_script::pages();
    return pages.empty() ? Page{} : pages.back();
  }
  CointCase c3_;
  CvarSession s_;
};

TEST_F(RestrictedCvDialogueTest, OverIdentifiedByNewtonRaphsonWithItsDampingPrompt) {
  // The first exactly identifying set: five restrictions are one too many.
  dialog_script::load("text -> \"A1=1; A2=0; B1=0; B2=1; A3=B3\" once\ntext -> cancel\n");
  // identified_rank is still unset here, so the editor treats this as the first, exactly
  // identifying set; the five restrictions are refused with one beep, and the second scripted
  // answer cancels the editor.
  s_.r = 2;
  EXPECT_FALSE(multi::cvar_restricted_option(s_, 4));
  EXPECT_EQ(count_of("beep", ""), 1);
  // With identified_rank at 2 the same five restrictions are accepted as over-identifying, which
  // leads to the starting values and the algorithm menu.
  s_.identified_rank = 2;  // as after an exactly identified estimate
  ASSERT_TRUE(run(4, 2,
                  "text -> \"A1=1; A2=0; B1=0; B2=1; A3=B3\"\n"
                  "values -> keep\n"
                  "menu 1031 -> 2\n"
                  "real \"Damping factor\" -> 2.5 once\n"
                  "real \"Damping factor\" -> 0.01\n"
                  "results -> close\n"));
  // The prompt is counted twice: 2.5 is above the maximum 2.0 and is refused, then 0.01, the
  // minimum, is accepted.
  EXPECT_EQ(count_of("real", "Damping factor(Min 0.01 Max 2.0)?"), 2);  // 2.5 is asked again
  EXPECT_EQ(s_.source, CvarVectorSource::kRestricted);
  EXPECT_EQ(s_.restricted_option, 4);
  // vectors is stored vector by vector, three coefficients each, so index 2 is coefficient 3 of
  // vector 1, the reference's BETA:3:1.
  EXPECT_NEAR(s_.vectors[2], reference("G2O", "BETA:3:1"), 1e-6);
  EXPECT_NEAR(s_.restricted.lr, reference("G2O", "LR"), 1e-6);
  const Page page = last_page();
  EXPECT_FALSE(line_with(page, "ML estimates subject to over identifying restriction(s)").empty());
  EXPECT_FALSE(line_with(page, "Estimates of Restricted Cointegrating Relations (SE's in Brackets)").empty());
  EXPECT_FALSE(line_with(page, "Converged after").empty());
  EXPECT_FALSE(line_with(page, " A1=1; A2=0; B1=0; B2=1; A3=B3").empty());
  EXPECT_EQ(line_with(page, " LR Test of Restrictions"), " LR Test of Restrictions          CHSQ(   1)=   7.1313[.008]");
  // One degree of freedom: five restrictions typed, less the four needed for exact identification
  // at r = 2.
  EXPECT_EQ(line_with(page, " DF=Total no of restrictions("),
            " DF=Total no of restrictions(5) - no of just-identifying restrictions(4)");
  EXPECT_EQ(line_with(page, " LL subject to exactly identifying"),
            " LL subject to exactly identifying restrictions=   1771.3");
  EXPECT_EQ(line_with(page, " LL subject to over-identifying"), " LL subject to over-identifying restrictions=   1767.7");
  // The table: gretl's vectors, and in brackets gretl's scaled standard errors (0.022449
  // for the shared third coefficient, under both vectors); a fixed coefficient has none.
  const std::vector<std::string> table(std::find(page.begin(), page.end(), "                  Vector  1      Vector  2"),
                                       page.end());
  // Seven rows are needed: the vector label line, then a values row and a bracket row for each of
  // the three variables.
  ASSERT_GE(table.size(), 7u);
  const auto expected = read_expected(std::string(ZV_REFERENCE_DIR) + "/restricted-cv/expected.csv", "G2O");
  const char* const names[] = {" LC", " LY", " LI"};
  for (int i = 1; i <= 3; ++i) {
    // Rows alternate after the label: for variable i the values are at row 2i - 1 and its brackets
    // at row 2i, so LC uses rows 1 and 2.
    const std::string& values = table[static_cast<std::size_t>(2 * i - 1)];
    const std::string& brackets = table[static_cast<std::size_t>(2 * i)];
    EXPECT_TRUE(values.starts_with(names[i - 1])) << values;
    for (int j = 1; j <= 2; ++j) {
      const std::string cell = std::to_string(i) + ":" + std::to_string(j);
      SCOPED_TRACE(cell);
      // Values in columns 20-28 and 35-43; under them "(" in columns 19 and 34, ")" 10 on.
      EXPECT_TRUE(shows(parse_number(columns(values, 5 + 15 * j, 13 + 15 * j)), expected.at("BETA:" + cell)));
      // For j = 1 the bracket opens in column 19 and closes in column 29; for j = 2 it opens in 34
      // and closes in 44.
      const int open = 4 + 15 * j;
      EXPECT_EQ(columns(brackets, open, open), "(");
      EXPECT_EQ(columns(brackets, open + 10, open + 10), ")");
      const Printed se = parse_number(columns(brackets, open + 1, open + 9));
      // A zero standard error in the reference marks a coefficient the restrictions fix, and the
      // page prints it as missing rather than as a number.
      if (expected.at("SE:" + cell).value == 0.0) {
        EXPECT_TRUE(se.missing);
      } else {
        EXPECT_TRUE(shows(se, expected.at("SE:" + cell)));
      }
    }
  }
  // A second visit: the phase-2 panel, the text kept, and 2.0 accepted at once.
  ASSERT_TRUE(run(4, 2,
                  "text -> \"A1=1; A2=0; B1=0; B2=1; A3=B3\"\n"
                  "values -> keep\nmenu 1031 -> 2\n"
                  "real \"Damping factor\" -> 2.0\nresults -> close\n"));
  // The call log is not reset between the two visits, so the two prompts from the first visit plus
  // the one here give 3; 2.0 is at the maximum and is accepted first time.
  EXPECT_EQ(count_of("real", "Damping factor"), 3);
  // The results page is the last call, so accepting 2.0 leads straight to the estimate with no
  // further prompt.
  EXPECT_EQ(dialog_script::calls().back().kind, "results");
  EXPECT_EQ(s_.identified_rank, 2);
}

TEST_F(RestrictedCvDialogueTest, ExactlyIdentifiedNeedsNoAlgorithm) {
  // Exactly identifying restrictions go straight to the results, with no starting values or
  // algorithm menu in the script.
  ASSERT_TRUE(run(4, 2, "text -> \"A1=1; A2=0; B1=0; B2=1\"\nresults -> close\n"));
  EXPECT_EQ(count_of("menu", "Choice of Algorithm"), 0);
  // The restricted log-likelihood equals the Johansen log-likelihood at rank 2, checked to a
  // relative tolerance of 1e-9.
  EXPECT_NEAR(s_.restricted.loglik, 1771.3078818382935, 1e-9 * 1771.3);
  EXPECT_NEAR(s_.restricted.lr, 0.0, 1e-8);
  EXPECT_EQ(s_.restricted.df, 0);
  EXPECT_FALSE(line_with(last_page(), "ML estimates subject to exactly identifying restriction(s)").empty());
}

// Exactly identifying restrictions leave the likelihood where it was: the statistic on 0
// degrees of freedom prints 0, and the coefficients the restrictions fix print their values.
TEST_F(RestrictedCvDialogueTest, ExactlyIdentifiedPrintsAZeroStatisticAndTheFixedValues) {
  const struct {
    int r;
    const char* text;
    std::vector<std::string> rows;  ///< the table's rows that begin with these texts
  } cases[] = {{1, "A1=1", {" LC                   1.0000", "                  (   *NONE*)"}},
               {1, "A2=-1", {" LY                  -1.0000", "                  (   *NONE*)"}},
               {2, "A1=1; A2=0; B1=0; B2=1",
                {" LC                   1.0000           0.00", " LY                     0.00         1.0000"}},
               {2, "A1=1; A2=0; B1=0; B3=1",
                {" LC                   1.0000           0.00", "                  (   *NONE*)    (   *NONE*)",
                 " LY                     0.00 "}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dialog_script::reset();
    // The editor keeps its text between runs, so the stored text and identified_rank are cleared
    // to make each case a fresh, first exactly identifying set.
    core::driver_state().restriction_text.clear();
    s_.identified_rank = 0;
    ASSERT_TRUE(run(4, c.r, std::string("text -> \"") + c.text + "\"\nresults -> close\n"));
    EXPECT_EQ(s_.restricted.lr, 0.0);
    const Page page = last_page();
    EXPECT_EQ(line_with(page, " LR Test of Restrictions"), " LR Test of Restrictions          CHSQ(   0)=     0.00");
    for (const std::string& row : c.rows) {
      bool found = false;
      // rfind(row, 0) == 0 tests whether the line begins with row, so a row may be followed by
      // further columns.
      for (const auto& line : page) found = found || line.rfind(row, 0) == 0;
      EXPECT_TRUE(found) << row;
    }
  }
  // The third coefficient of the second vector, fixed at 1 by B3=1.
  const std::string li = line_with(last_page(), " LI ");
  ASSERT_GE(li.size(), 43u);
  EXPECT_EQ(li.substr(34, 9), "   1.0000") << li;
}

TEST_F(RestrictedCvDialogueTest, IterationLimitAndNonConvergentResults) {
  s_.identified_rank = 2;
  // The first vector fixed at (1, 0, 0): the back substitution creeps and never settles.
  ASSERT_TRUE(run(4, 2,
                  "text -> \"A1=1; A2=0; A3=0; B1=0; B2=1\"\n"
                  "values -> keep\nmenu 1031 -> 1\n"
                  "menu \"No convergence after 100 iterations\" -> 2\n"
                  "menu \"No convergence after 150 iterations\" -> 1\n"
                  "results -> close\n"));
  // The script continues at 100 iterations and accepts the results at 150, so the estimate is
  // kept; the negative count records that the limit, not convergence, ended the iteration.
  EXPECT_EQ(s_.restricted.iterations, -150);
  EXPECT_EQ(line_with(last_page(), "**Not converged after"), "**Not converged after 150 iterations**");
}

TEST_F(RestrictedCvDialogueTest, AbandonedAttemptsReturnToTheEditor) {
  struct Case {
    const char* what;
    const char* script;
    const char* message;
  };
  // Each script abandons the attempt at a different step; after it the editor opens again, and the
  // final cancel in run makes the option return false.
  const Case cases[] = {
      {"menu 1031 option 0", "values -> keep\nmenu 1031 -> 0\n", nullptr},
      {"starting values cancelled", "values -> cancel\n", nullptr},
      {"damping prompt cancelled", "values -> keep\nmenu 1031 -> 2\nreal -> cancel\n", nullptr},
      {"abandoned at the limit",
       "values -> keep\nmenu 1031 -> 1\nmenu \"No convergence\" -> 0\n", nullptr},
  };
  s_.identified_rank = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialog_script::reset();
    EXPECT_FALSE(run(4, 2,
                     std::string("text -> \"A1=1; A2=0; A3=0; B1=0; B2=1\" once\n") + c.script + "text -> cancel\n"));
    // Two editor calls, the first attempt and the editor reopened after abandoning, show that
    // every path returns to the editor rather than ending the option.
    EXPECT_EQ(count_of("text", ""), 2);
    // Nothing abandoned becomes current: the session still holds the Johansen vectors that run
    // installed.
    EXPECT_EQ(s_.source, CvarVectorSource::kJohansen);
  }
  // Vectors made equal: the collinearity message, then the editor again.
  dialog_script::reset();
  // The restrictions give both vectors the coefficients (1, 0, 1), so the estimate finds them
  // collinear and reports it before reopening the editor.
  EXPECT_FALSE(run(4, 2,
                   "text -> \"A1=1; A2=0; A3=1; B1=1; B2=0; B3=1\" once\nvalues -> keep\nmenu 1031 -> 2\n"
                   "real -> 1\ntext -> cancel\n"));
  EXPECT_EQ(messages(), std::vector<std::string>{"Two or more CV's are collinear! Specify another set of restrictions."});
  // Starting values edited into collinear vectors: refused before the damping factor is asked.
  dialog_script::reset();
  // The edited starting vectors (1, 0, 0) and (2, 0, 0) are proportional, so they are refused
  // before any damping prompt.
  EXPECT_FALSE(run(4, 2,
                   "text -> \"A1=1; A2=0; A3=0; B1=0; B2=1\" once\nvalues -> 1 0 0 2 0 0\nmenu 1031 -> 2\n"
                   "text -> cancel\n"));
  EXPECT_EQ(messages(), std::vector<std::string>{"Two or more CV's are collinear! Specify another set of restrictions."});
  EXPECT_EQ(count_of("real", "Damping factor"), 0);
  // Starting values far out: Q cannot be inverted at them, and the step fails.
  dialog_script::reset();
  // A third coefficient of 1e11 in the starting values leaves Q singular at the first step.
  EXPECT_FALSE(run(4, 2,
                   "text -> \"A1=1; A2=0; A3=0; B1=0; B2=1\" once\nvalues -> 1 0 0 0 1 1e11\nmenu 1031 -> 2\n"
                   "real -> 1\ntext -> cancel\n"));
  EXPECT_EQ(messages(), std::vector<std::string>{"Could not invert Q!"});
  EXPECT_EQ(s_.source, CvarVectorSource::kJohansen);
  // A check of the restrictions.
  dialog_script::reset();
  // B2=B3 is homogeneous, so vector 2 has no normalising restriction and the check rejects the set
  // before any starting values are asked.
  EXPECT_FALSE(run(4, 2, "text -> \"A1=1; A2=0; B1=0; B2=B3\" once\ntext -> cancel\n"));
  EXPECT_EQ(messages(), std::vector<std::string>{"There is no non-homogenous (normalisation) restriction on CV 2"});
}

TEST_F(RestrictedCvDialogueTest, FixedVectorPage) {
  // Option 6 takes the vector as plain coefficients, one per variable, instead of equations.
  ASSERT_TRUE(run(6, 1, "text -> \"1 -1 0\"\nresults -> close\n"));
  const Page page = last_page();
  EXPECT_FALSE(line_with(page, " Restricted Cointegrated Vectors in Johansen Estimation(Normalized in Brackets)").empty());
  // Fixed vectors are not iterated, so the page has no convergence line.
  EXPECT_TRUE(line_with(page, "Converged after").empty());
  // No bracket lines when every vector is fixed.
  const auto label = std::find(page.begin(), page.end(), "                  Vector  1");
  // The label must be followed by three rows, one per variable, with no bracket rows between them.
  ASSERT_LE(label + 4, page.end());
  EXPECT_EQ(std::vector<std::string>(label + 1, label + 4),
            (std::vector<std::string>{" LC                   1.0000", " LY                  -1.0000", " LI                     0.00"}));
  // Two degrees of freedom from fixing the single vector.
  EXPECT_EQ(line_with(page, " LR Test of Restrictions"), " LR Test of Restrictions          CHSQ(   2)=  22.5452[.000]");
  EXPECT_NEAR(s_.restricted.lr, reference("F1", "LR"), 1e-6);
}

TEST_F(RestrictedCvDialogueTest, SameKnownAndOneVectorOptions) {
  struct Case {
    int option, r;
    const char* text;
    const char* reference;
    const char* test_line;
  };
  // Options 2, 1 and 3 in turn; the last two cases share the F2 reference, so both give the same
  // statistic.
  const Case cases[] = {
      {2, 1, "A1+A2=0", "S1", " LR Test of Restrictions          CHSQ(   1)=  15.5354[.000]"},
      {2, 2, "A1+A2=0", "S2", " LR Test of Restrictions          CHSQ(   2)=  22.8284[.000]"},
      {1, 2, "1 -1 0", "F2", " LR Test of Restrictions          CHSQ(   1)=   7.1313[.008]"},
      {3, 2, "A1+A2=0; A3=0", "F2", " LR Test of Restrictions          CHSQ(   1)=   7.1313[.008]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("option ") + std::to_string(c.option) + " r " + std::to_string(c.r));
    dialog_script::reset();
    // Cleared for the same reason as in the exactly identified cases: the editor would otherwise
    // offer the previous case's text.
    core::driver_state().restriction_text.clear();
    ASSERT_TRUE(run(c.option, c.r, std::string("text -> \"") + c.text + "\"\nresults -> close\n"));
    EXPECT_NEAR(s_.restricted.lr, reference(c.reference, "LR"), 1e-6);
    const Page page = last_page();
    EXPECT_FALSE(line_with(page, " Restricted Cointegrated Vectors in Johansen Estimation(Normalized in Brackets)").empty());
    EXPECT_EQ(line_with(page, " LR Test of Restrictions"), c.test_line);
    // The first variable's bracket is -1 in every vector.
    const auto labels =
        std::find_if(page.begin(), page.end(), [](const std::string& l) { return l.rfind("                  Vector  1", 0) == 0; });
    // labels + 2 is the bracket row under the first variable's values.
    ASSERT_LT(labels + 2, page.end());
    // The first 30 columns hold the first vector's bracket, the value normalised on the first
    // variable, which prints as -1.
    EXPECT_EQ(fixed_text::trim((labels + 2)->substr(0, 30)), "(  -1.0000)");
  }
}

}  // namespace
}  // namespace qorv::testing
