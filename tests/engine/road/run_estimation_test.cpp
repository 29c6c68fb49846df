// The estimation dialogue from the current equation to an estimate, and the page the
// post-regression dialogue shows for it (as the options dialogue hands it on).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/driver_state.h"
#include "engine/core/workspace.h"
#include "engine/diagnostics/post_regression.h"
#include "engine/road/run_estimation.h"
#include "engine/single/estimation_runner.h"
#include "engine/single/estimation_state.h"
#include "shared/exchange_slots.h"
#include "tests/engine/single/macro_fixture.h"
#include "tests/support/dialog_script/dialog_script.h"

using namespace qorv;
using namespace qorv::single;
using namespace qorv::road;
namespace macro = qorv::testing::macro;

namespace {

// Each test drives RUNESTIMATION on the macro fixture's data with scripted dialog answers and,
// when the status comes back estimated, POSTREGRESSION to show the results page. Each case first
// sets the shared estimation state: the equation through take_equation, the method code, and the
// AR/MA lags or instruments. It then runs the estimate and reads the status and the dialog
// transcript. The transcript shows which messages, menus and pages appeared; a "--- page 1 ---"
// must appear exactly when the status is 0. Further tests check refuse_method's message for codes
// without an estimator and limit_text's padding of a number.
class RunEstimation : public qorv::testing::MacroTest {};

/// The estimation dialogue and, for an estimate, the post-regression dialogue, as the
/// options dialogue runs them.
void run_and_review(bool interactive) {
  // Unattended runs skip every menu, so the estimate must proceed from the preset lags without
  // asking.
  RUNESTIMATION(interactive);
  // Only an estimated status reaches POSTREGRESSION, so a failed estimate never shows a results
  // page.
  if (estimation().status == status::kEstimated) diagnostics::POSTREGRESSION();
}

TEST_F(RunEstimation, OlsEstimateIsShownAndFailuresShowNoPage) {
  struct Row {
    const char* what;
    int code;
    std::vector<int> equation;
    int status;
    const char* seen;  ///< a text the transcript must hold
  };
  // Status 0 marks an estimate, the only row expected to show page 1; LY instrumented by INPT and
  // LY reproduces LY exactly, hence the perfect-fit refusal.
  const Row rows[] = {
      {"OLS", method::kOls, {macro::kLc, macro::kIntercept, macro::kLy}, 0, "Ordinary Least Squares Estimation"},
      {"singular", method::kOls, {macro::kLc, macro::kIntercept, macro::kLy, macro::kLy}, 1,
       "A matrix of the computation is singular"},
      {"IV perfect fit", method::kIv, {macro::kLy, macro::kIntercept, macro::kLy}, 1,
       "The equation fits the data exactly"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Resetting per row keeps earlier rows' calls out of this row's transcript.
    dialog_script::reset();
    dialog_script::load("results -> close\nmenu 1002 -> 0\n");
    take_equation(r.equation);
    // The instrument list, its names and its count are set together; the count 2 matches both
    // lists.
    estimation().instrlist = {macro::kIntercept, macro::kLy};
    estimation().instrnames = {"INPT", "LY"};
    estimation().ninstr = 2;
    estimation().method = r.code;
    RUNESTIMATION(true);
    EXPECT_EQ(estimation().status, r.status);
    if (estimation().status == status::kEstimated) diagnostics::POSTREGRESSION();
    const std::string text = dialog_script::transcript_text();
    EXPECT_NE(text.find(r.seen), std::string::npos) << text;
    // Ties the page to success both ways: no page on failure, and a page on status 0.
    EXPECT_EQ(text.find("--- page 1 ---") != std::string::npos, r.status == 0) << text;
  }
}

TEST_F(RunEstimation, AMethodWithoutAnEstimatorIsRefusedByName) {
  const std::pair<int, const char*> refused[] = {
      {method::kLogit, "Logit and probit estimation"},
      {99, "This estimation method"},
  };
  // Code 99 has no method name of its own, so it falls back to the generic wording.
  for (const auto& [code, name] : refused) {
    SCOPED_TRACE(code);
    dialog_script::reset();
    refuse_method(code);
    // The exact match proves the refusal is the single line written, with no menu or page.
    EXPECT_EQ(dialog_script::transcript_text(),
              "message information 0 " + std::string(name) + " is not available in this version of Zelvorin.\n");
  }
}

TEST_F(RunEstimation, ArAndMaModelsStartFromTheInitialValueMenu) {
  // Two AR lags: the program's or the user's values (no likelihood plot). The user's
  // values start the Gauss-Newton iteration, whose estimate reaches the results page.
  take_equation(std::vector<int>{macro::kLc, macro::kIntercept, macro::kLy});
  // Lags 1 and 4 make a restricted AR(4); answer 2 picks the user's values, given as 0.5 for lag 1
  // and 0.25 for lag 4.
  estimation().method = method::kGaussNewtonArGaps;
  estimation().arma_lags = {1, 4};
  dialog_script::load("menu 1023 -> 2\nvalues -> 0.5 0.25\nresults -> close\nmenu 1002 -> 0\n");
  run_and_review(true);
  EXPECT_EQ(estimation().status, status::kEstimated);
  std::string text = dialog_script::transcript_text();
  EXPECT_EQ(text.find("Plot of concentrated"), std::string::npos) << text;
  EXPECT_NE(text.find("Error TERM : Restricted AR(4) converged after"), std::string::npos) << text;
  std::vector<std::string> grid;
  for (const auto& call : dialog_script::calls())
    if (call.kind == "values")
      for (const auto& item : call.items) grid.push_back(item.substr(0, item.find_last_not_of(' ') + 1));
  EXPECT_EQ(grid, (std::vector<std::string>{"AR lag 1", "AR lag 4"}));
  // A singular first regression explains itself and brings the menu back until the user
  // leaves it.
  take_equation(std::vector<int>{macro::kLc, macro::kIntercept, macro::kIntercept});
  dialog_script::reset();
  // The intercept listed twice makes the first regression singular; the menu returns after it, so
  // "once" answers 1 the first time and 0 then leaves.
  dialog_script::load("menu 1023 -> 1 once\nmenu 1023 -> 0\n");
  run_and_review(true);
  EXPECT_EQ(estimation().status, status::kFailed);
  text = dialog_script::transcript_text();
  EXPECT_NE(text.find("The first regression of the autoregressive-error estimation failed"), std::string::npos) << text;
  // One MA lag offers the plot: the menu comes back with the user's values offered, and
  // the estimate's page is followed by the plot again.
  take_equation(std::vector<int>{macro::kLc, macro::kIntercept, macro::kLy});
  estimation().method = method::kMa;
  estimation().arma_lags = {2};
  dialog_script::reset();
  // Strict mode requires each answer to be consumed in order: the plot (3) first, then the
  // program's values (1).
  dialog_script::load("strict\nmenu 1023 -> 3\nmenu 1023 -> 1\nresults -> close\nmenu 1002 -> 0\n");
  run_and_review(true);
  EXPECT_EQ(estimation().status, status::kEstimated);
  text = dialog_script::transcript_text();
  EXPECT_NE(text.find("3.  Plot of concentrated log-likelihood/IV minimand"), std::string::npos) << text;
  std::vector<int> preselected;
  for (const auto& call : dialog_script::calls())
    if (call.kind == "menu" && call.help_context == 2023) preselected.push_back(call.detail);
  EXPECT_EQ(preselected, (std::vector<int>{3, 2}));
  // Two plot files: the menu's and the page's.
  EXPECT_EQ(static_cast<uint32_t>(core::slot(slots::kPlotCounters)) >> 16, 2u);
}

TEST_F(RunEstimation, ErrorModelFailuresAndTheirMessages) {
  enum class Data { kMacro, kExactFit, kQuadraticTrend };
  struct Row {
    const char* what;
    int code;
    std::vector<int> equation;
    std::vector<int> lags;
    Data data;
    bool interactive;
    const char* script;
    int status;
    const char* seen;  ///< a text the transcript must hold ("" none)
  };
  const std::vector<int> consumption = {macro::kLc, macro::kIntercept, macro::kLcLag, macro::kLy, macro::kInfl, macro::kR};
  const Row rows[] = {
      {"singular first regression", method::kGaussNewtonAr, {macro::kLc, macro::kIntercept, macro::kIntercept}, {1, 2},
       Data::kMacro, true, "menu 1023 -> 1 once\nmenu 1023 -> 0\n", 1,
       "The first regression of the autoregressive-error estimation failed"},
      {"zero residuals in the iteration", method::kGaussNewtonAr, {macro::kInfl, macro::kIntercept, macro::kR}, {1, 2},
       Data::kExactFit, true, "menu 1023 -> 1 once\nmenu 1023 -> 0\n", 1,
       "The iterations of the autoregressive-error estimation failed"},
      {"no start of the MA recursion", method::kMa, {macro::kInfl, macro::kIntercept, macro::kR}, {1},
       Data::kExactFit, true, "menu 1023 -> 1 once\nmenu 1023 -> 0\n", 1,
       "The moving-average error process could not be estimated"},
      {"likelihood rising to an end", method::kExactAr1, {macro::kInfl, macro::kIntercept}, {1},
       Data::kQuadraticTrend, true, "results -> close\nmenu 1002 -> 0\n", 0,
       "Exact AR(1) Inverse Interpolation Method **Numerical Method Failed**"},
      {"same, unattended", method::kExactAr1, {macro::kInfl, macro::kIntercept}, {1}, Data::kQuadraticTrend, false, "",
       1, ""},
      {"iteration limit, unattended", method::kExactAr2, consumption, {1, 2}, Data::kMacro, false,
       "menu 1023 -> 1 once\nmenu 1023 -> 0\n", 1, ""},
      {"iteration limit raised", method::kExactAr2, consumption, {1, 2}, Data::kMacro, true,
       "menu 1023 -> 1\nmenu \"No convergence after 40 iterations\" -> 2\nresults -> close\nmenu 1002 -> 0\n", 0,
       "Exact AR(2) Newton-Raphson Iterative Method converged after"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Reinstalling the data each row undoes the INFL overwrites below, so one row's data never
    // reaches the next.
    qorv::testing::install_macro_data();
    auto& g = core::globals();
    g.sample_start = r.equation == consumption ? 2 : 1;
    for (int t = 1; t <= g.nobs; ++t) {
      // INFL = 2·R makes INFL on INPT and R fit exactly, leaving zero residuals.
      if (r.data == Data::kExactFit) core::data_at(t, macro::kInfl) = 2.0 * core::data_at(t, macro::kR);
      // A quadratic trend, e.g. t = 10 gives 1.0, on which the exact AR(1) likelihood rises to the
      // end of its range.
      if (r.data == Data::kQuadraticTrend) core::data_at(t, macro::kInfl) = 0.01 * t * t;
    }
    dialog_script::reset();
    dialog_script::load(r.script);
    core::driver_state().interactive = r.interactive;
    take_equation(r.equation);
    estimation().method = r.code;
    estimation().arma_lags = r.lags;
    run_and_review(r.interactive);
    core::driver_state().interactive = true;
    EXPECT_EQ(estimation().status, r.status);
    const std::string text = dialog_script::transcript_text();
    // An empty seen text means the row checks only status and page.
    if (*r.seen != '\0') {
      EXPECT_NE(text.find(r.seen), std::string::npos) << text;
    }
    EXPECT_EQ(text.find("--- page 1 ---") != std::string::npos, r.status == 0) << text;
    // Unattended runs must not offer the no-convergence menu; the iteration limit simply fails
    // them.
    if (!r.interactive) {
      EXPECT_EQ(text.find("No convergence"), std::string::npos) << text;
    }
  }
}

TEST(LimitText, NumberRightJustifiedInSixColumns) {
  // The number fills six columns right-justified: 102 becomes "   102" after "(>".
  EXPECT_EQ(limit_text("Total number of parameters too large (>", 102),
            "Total number of parameters too large (>   102)");
}

}  // namespace
