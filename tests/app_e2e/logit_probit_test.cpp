// A probit model end to end: the mtcars data read from its text file, the estimation
// window's "Logit and Probit models" entry, the engine's menus answered on their forms
// and the coefficients read off the results page.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

#include <map>
#include <string>
#include <vector>

#include "app/estimation_window.h"
#include "app/main_window.h"
#include "tests/app/app_test_support.h"
#include "tests/app_e2e/engine_forms.h"
#include "tests/app_e2e/shown_window.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/engine/single/logit_reference.h"
#include "tests/engine/single/printed_numbers.h"

namespace {

using dialog_driver::DialogDriver;
using e2e::choose;
using namespace zelvorin;

// The coefficient and standard error of each regressor but AM are checked against the reference;
// AM, typed first, has no row of its own looked for.
TEST(LogitProbitRoad, ProbitFromTheEstimationWindow) {
  e2e::ShownWindow shown;
  ASSERT_TRUE(shown.open_reference("logit-probit/mtcars.csv"));

  // Opens the univariate method tagged 71 and returns its estimation window, or nullptr when it
  // did not come up.
  EstimationWindow* estimation = shown.estimation_of(MethodMenu::kUnivariate, 71);
  ASSERT_NE(estimation, nullptr);
  QTest::keyClicks(estimation->nonlin(), "AM INPT WT HP");

  std::string page;
  DialogDriver driver(std::chrono::seconds(60));
  // The driver answers forms in this order, each matched by its form name. If the engine shows its
  // menus in any other sequence, finish fails. keep_page copies the results page into page before
  // the way back through the menus.
  driver.then("Tget1option", [](QWidget* form) { choose(form, "Estimate/Test/Forecast with a Probit model"); })
      .then("Tbegfin", e2e::keep_page(page))
      .then("Tget1option", [](QWidget* form) { choose(form, "Return to Logit/Probit Estimation Menu"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Move to Backtracking Menu"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Return to Single Equation Estimation Window"); });
  // start runs the whole request while the driver answers the forms as they appear. finish then
  // reports whether every queued answer was used within the driver's 60-second limit.
  ASSERT_TRUE(estimation->start());
  // The count of forms answered shows how far the sequence got before it went astray.
  ASSERT_TRUE(driver.finish()) << driver.failure() << "\nforms answered: " << driver.seen().size();

  EXPECT_NE(page.find("Probit Maximum Likelihood Estimation"), std::string::npos) << page;
  // The reference is keyed "coef:NAME" and "se:NAME", as the loop below builds.
  const auto expected = qorv::testing::logit_expected("MT_PROBIT");
  for (const char* name : {"INPT", "WT", "HP"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> row = qorv::testing::words(e2e::coefficient_row(page, name));
    // A coefficient row has four words, the name first, so row[1] is the coefficient and row[2]
    // its standard error.
    ASSERT_EQ(row.size(), 4u) << page;
    EXPECT_TRUE(qorv::testing::shows(qorv::testing::parse_number(row[1]), expected.at(std::string("coef:") + name)));
    EXPECT_TRUE(qorv::testing::shows(qorv::testing::parse_number(row[2]), expected.at(std::string("se:") + name)));
  }
  // The padded numbers are the page's fixed-width undated observation range; all 32 rows of the
  // file are used.
  EXPECT_NE(page.find(" 32 observations used for estimation from    1 to   32"), std::string::npos) << page;
}

}  // namespace
