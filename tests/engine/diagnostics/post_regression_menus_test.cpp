// The Post Regression Menu and the residuals menu, whose options follow the method of
// the current estimate.
#include "engine/diagnostics/post_regression_menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/engine/engine_fixture.h"

using namespace qorv;
using Lines = std::vector<std::string>;

namespace {

// Adds nothing to EngineTest; the menu functions are called directly with a method code rather
// than through the post-regression dialogue.
class PostRegressionMenus : public qorv::testing::EngineTest {};

/// The option lines the menu showed, without the transcript's indent.
Lines shown_options(const std::function<int(int&)>& show, int& help) {
  // Clears any earlier script and record, so that calls().at(0) and the transcript below belong to
  // this one menu.
  dialog_script::reset();
  // Every menu is answered with option 1, which is why the caller expects the menu function to
  // return 1.
  dialog_script::load("menu -> 1\n");
  int choice = 1;
  EXPECT_EQ(show(choice), 1);
  // The help context of the first recorded call is passed back through `help`, so the caller can
  // check which help page the menu is tied to.
  help = dialog_script::calls().at(0).help_context;
  // The transcript's first line is skipped, so only the lines after it are compared with the
  // option lists.
  Lines shown(dialog_script::transcript().begin() + 1, dialog_script::transcript().end());
  // Drops the two-character indent the transcript puts before each option line.
  for (std::string& line : shown) line.erase(0, 2);
  return shown;
}

TEST_F(PostRegressionMenus, OptionsFollowTheMethod) {
  // The Post Regression Menu as method code 1 shows it; each case below replaces only option 0.
  const Lines post = {"0. Move to Backtracking Menu",
                      "1. Display regression results again",
                      "2. Move to Hypothesis Testing Menu",
                      "3. List/plot/save residuals and fitted values",
                      "4. Standard, White and Newey-West adjusted variance matrices",
                      "5. Estimate/test (possibly non-linear) functions of parameters",
                      "6. Plot the leverage measures of the regression (OLS)",
                      "7. Save the leverage measures of the regression (OLS)",
                      "8. Forecast",
                      "9. Plot of forecast values only"};
  struct Case {
    int code;
    const char* option0;
  };
  // Codes that share option 0 are grouped: 1 and 5 lead back to backtracking, 70 to GARCH, 17 and
  // 82 to 84 to choosing another equation, and 78 to 80 to the ARDL menu.
  const Case cases[] = {
      {1, "0. Move to Backtracking Menu"},
      {5, "0. Move to Backtracking Menu"},
      {70, "0. Move to GARCH Estimation Menu"},
      {17, "0. Choose another equation to inspect"},
      {82, "0. Choose another equation to inspect"},
      {83, "0. Choose another equation to inspect"},
      {84, "0. Choose another equation to inspect"},
      {78, "0. Move to Post ARDL Model Selection Menu"},
      {79, "0. Move to Post ARDL Model Selection Menu"},
      {80, "0. Move to Post ARDL Model Selection Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    int help = 0;
    Lines expected = post;
    expected[0] = c.option0;
    EXPECT_EQ(shown_options([&](int& choice) { return diagnostics::POSTREGMENU(choice, c.code); }, help), expected);
    // Help context 2002 for every code; menu_calls in the dialogue tests finds this menu as 1002,
    // that is 2002 minus 1000.
    EXPECT_EQ(help, 2002);
  }

  const Lines residuals = {"0. Return to Post Regression Menu",
                           "1. List residuals and fitted values",
                           "2. Plot actual and fitted values",
                           "3. Plot residuals",
                           "4. Plot the autocorrelation function and the spectrum of residuals",
                           "5. Plot the histogram of residuals",
                           "6. Save residuals (and forecast errors if any)",
                           "7. Save fitted values (and forecasts if any)"};
  // The GARCH variant has 10 options: option 5 reads "scaled residuals" and options 8 and 9 are
  // appended.
  Lines garch = residuals;
  garch[5] = "5. Plot the histogram of scaled residuals";
  garch.push_back("8. Plot conditional standard errors of GARCH model (values of h-hats)");
  garch.push_back("9. Save conditional standard errors of GARCH (& forecasts if any)");
  for (const auto& [code, expected] : {std::pair{1, residuals}, {71, residuals}, {70, garch}}) {
    SCOPED_TRACE(code);
    int help = 0;
    // The init-capture copies the structured binding `code` into the lambda.
    EXPECT_EQ(shown_options([&, code = code](int& choice) { return diagnostics::RESIDMENU(choice, code); }, help), expected);
    EXPECT_EQ(help, 2037);
  }
}

}  // namespace
