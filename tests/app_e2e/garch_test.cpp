// A GARCH(1,1) end to end: the reference series read from their text file, the
// estimation window's GARCH-M entry, the engine's menus, lag editor, initial values and
// damping factor answered on their forms, and the estimates read off the results page.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

#include <string>
#include <vector>

#include "app/estimation_window.h"
#include "app/main_window.h"
#include "tests/app/app_test_support.h"
#include "tests/app_e2e/engine_forms.h"
#include "tests/app_e2e/shown_window.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/engine/single/garch_reference.h"
#include "tests/engine/single/printed_numbers.h"

namespace {

using dialog_driver::child;
using dialog_driver::click;
using dialog_driver::DialogDriver;
using e2e::choose;
using namespace zelvorin;

TEST(GarchRoad, GarchFromTheEstimationWindow) {
  e2e::ShownWindow shown;
  ASSERT_TRUE(shown.open_reference("garch/data.csv"));

  EstimationWindow* estimation = shown.estimation_of(MethodMenu::kUnivariate, 19);
  ASSERT_NE(estimation, nullptr);
  // Index 1 of the start box is the second observation, so the page should report 1000
  // observations from 2 to 1001.
  estimation->period1()->setCurrentIndex(1);  // the sample starts at the second observation
  QTest::keyClicks(estimation->nonlin(), "YN INPT");

  std::string page;
  DialogDriver driver(std::chrono::seconds(60));
  // Each `.then` names the form class expected next and the answer a user would give; the menus
  // are chosen by a fragment of their option's caption, so a reworded option makes `choose` fail
  // and cancel.
  driver.then("Tget1option", [](QWidget* form) { choose(form, "GARCH, Auto-Regressive Conditional"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "normal distribution"); })
      .then("Teditor",
            [](QWidget* form) {
              // The two lag orders typed here are what the heading check below expects as
              // GARCH(1,1).
              child<QPlainTextEdit>(form, "editor")->setPlainText("1 ; 1");
              click(form, "ok");
            })
      .then("Teditor", [](QWidget* form) { click(form, "ok"); })
      .then("Tvargrid", [](QWidget* form) { click(form, "ok"); })
      .then("Tgetfloat", [](QWidget* form) { e2e::answer(form, "1.0"); })
      .then("Tbegfin",
            [&](QWidget* form) {
              // The results text is kept before the viewer is closed, since the checks below read
              // it after the run has ended.
              page = child<QPlainTextEdit>(form, "page")->toPlainText().toStdString();
              click(form, "close");
            })
      .then("Tget1option", [](QWidget* form) { choose(form, "Move to GARCH Estimation Menu"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Move to Backtracking Menu"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Return to Single Equation Estimation Window"); });
  ASSERT_TRUE(estimation->start());
  // The count of forms answered shows how far the chain got when a form came up out of order or
  // the time ran out.
  ASSERT_TRUE(driver.finish()) << driver.failure() << "\nforms answered: " << driver.seen().size();

  EXPECT_NE(page.find("GARCH(1,1) assuming a normal distribution"), std::string::npos) << page;
  EXPECT_NE(page.find(" 1000 observations used for estimation from    2 to 1001"), std::string::npos) << page;
  const auto expected = qorv::testing::garch_expected("GN", {"favoured"});
  // These are the row names as the results table prints them, and each also forms the reference
  // key, as in "coef:AR lag 1".
  for (const std::string name : {"INPT", "MA lag 1", "AR lag 1"}) {
    SCOPED_TRACE(name);
    const std::string row = e2e::coefficient_row(page, name);
    ASSERT_FALSE(row.empty()) << page;
    // The estimate is parsed from character columns 26 to 34 of the row and compared with the
    // reference value through `shows`.
    EXPECT_TRUE(qorv::testing::shows(qorv::testing::parse_number(qorv::testing::columns(row, 26, 34)),
                                     expected.at("coef:" + name)));
  }
}

}  // namespace
