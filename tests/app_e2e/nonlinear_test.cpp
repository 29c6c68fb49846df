// Non-linear least squares end to end: NIST's Misra1a data read from their text file, the
// model typed in the estimation window's formula box, NIST's first start typed in the
// initial-value grid, and the certified estimates read off the results page.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include <string>
#include <vector>

#include "app/estimation_window.h"
#include "app/main_window.h"
#include "tests/app/app_test_support.h"
#include "tests/app_e2e/engine_forms.h"
#include "tests/app_e2e/shown_window.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/engine/single/macro_reference.h"
#include "tests/engine/single/printed_numbers.h"

namespace {

using dialog_driver::child;
using dialog_driver::click;
using dialog_driver::DialogDriver;
using e2e::choose;
using namespace zelvorin;

// Checks the estimate of both parameters, coefficient and standard error, against the certified
// values.
TEST(NonLinearRoad, Misra1aTypedInTheFormulaBox) {
  e2e::ShownWindow shown;
  MainWindow& window = shown.window;
  // The file is read as text data from the source tree rather than from the sample folder.
  ASSERT_TRUE(e2e::open_text_data(window, QString(ZV_SOURCE_DIR) + "/tests/tools/misra1a.csv"));

  // Tag 42 is the non-linear least squares entry of the univariate menu, as in the main road
  // tests.
  EstimationWindow* estimation = shown.estimation_of(MethodMenu::kUnivariate, 42);
  ASSERT_NE(estimation, nullptr);
  // The formula's unknowns B1 and B2 become the rows of the initial-value grid that the engine
  // shows next.
  QTest::keyClicks(estimation->nonlin(), "Y = B1*(1-EXP(-B2*X))");

  std::string page;
  DialogDriver driver(std::chrono::seconds(60));
  driver
      .then("Tvargrid",
            [](QWidget* form) {
              auto* grid = child<QTableWidget>(form, "grid");
              // These checks confirm row 0 is B1 and row 1 is B2 before any value is written.
              // Otherwise the starting values could land on the wrong parameter and still converge
              // to a different answer.
              EXPECT_EQ(grid->item(0, 0)->text(), "B1");
              EXPECT_EQ(grid->item(1, 0)->text(), "B2");
              // Column 1 holds the starting value beside each parameter name in column 0.
              grid->item(0, 1)->setText("500");
              grid->item(1, 1)->setText("0.0001");
              // Pressing ok hands the grid back to the engine, which then estimates and shows the
              // results page caught by keep_page.
              click(form, "ok");
            })
      .then("Tbegfin", e2e::keep_page(page))
      .then("Tget1option", [](QWidget* form) { choose(form, "Move to Backtracking Menu"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Return to Single Equation Estimation Window"); });
  ASSERT_TRUE(estimation->start());
  ASSERT_TRUE(driver.finish()) << driver.failure() << "\nforms answered: " << driver.seen().size();
  EXPECT_NE(page.find("Non-Linear Least Squares Estimation"), std::string::npos) << page;
  // The 14 observations, numbered 1 to 14 in padded fields, show the whole undated file entered
  // the estimate.
  EXPECT_NE(page.find(" 14 observations used for estimation from    1 to   14"), std::string::npos) << page;
  // MISRA1A_S1 selects the reference row for this start, with keys "coef:NAME" and "se:NAME".
  const auto expected =
      qorv::testing::read_expected(std::string(ZV_REFERENCE_DIR) + "/nls/expected.csv", "MISRA1A_S1");
  for (const char* name : {"B1", "B2"}) {
    SCOPED_TRACE(name);
    // Each row splits into four words: name, coefficient, standard error, and one more field.
    const std::vector<std::string> row = qorv::testing::words(e2e::coefficient_row(page, name));
    ASSERT_EQ(row.size(), 4u) << page;
    EXPECT_TRUE(qorv::testing::shows(qorv::testing::parse_number(row[1]), expected.at(std::string("coef:") + name)));
    EXPECT_TRUE(qorv::testing::shows(qorv::testing::parse_number(row[2]), expected.at(std::string("se:") + name)));
  }
}

}  // namespace
