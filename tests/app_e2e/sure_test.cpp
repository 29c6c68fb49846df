// SURE end to end: the Grunfeld investment data read from their text file, the system
// typed on the estimation window's SURE page, one equation's results chosen from the SURE
// Post Estimation Menu and its coefficients read off the page.
#include <gtest/gtest.h>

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
#include "tests/engine/single/printed_numbers.h"

namespace {

using dialog_driver::DialogDriver;
using e2e::choose;
using namespace zelvorin;

TEST(SureRoad, EquationResultsFromTheEstimationWindow) {
  e2e::ShownWindow shown;
  ASSERT_TRUE(shown.open_reference("sure/data.csv"));

  EstimationWindow* estimation = shown.estimation_of(MethodMenu::kMultivariate, 31);
  ASSERT_NE(estimation, nullptr);
  QTest::keyClicks(estimation->surememo(), "I_GE INPT F_GE C_GE; I_WH INPT F_WH C_WH");

  std::string page;
  DialogDriver driver(std::chrono::seconds(60));
  driver.then("Tget1option", [](QWidget* form) { choose(form, "Display individual equation estimation results"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "I_GE"); })
      .then("Tbegfin", e2e::keep_page(page))
      .then("Tget1option", [](QWidget* form) { choose(form, "Choose another equation to inspect"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Quit"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Move back to System Estimation Menu"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Move to Action Menu"); });
  ASSERT_TRUE(estimation->start());
  ASSERT_TRUE(driver.finish()) << driver.failure() << "\nforms answered: " << driver.seen().size();

  // The equation of I_GE: estimates, standard errors and t-ratios of the reference set's S2.
  EXPECT_NE(page.find("Seemingly Unrelated Regressions Estimation"), std::string::npos) << page;
  const auto expected = qorv::testing::reference_expected("sure", "S2");
  for (const char* name : {"INPT", "F_GE", "C_GE"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> row = qorv::testing::words(e2e::coefficient_row(page, name));
    ASSERT_EQ(row.size(), 4u) << page;
    const std::string key = std::string(":I_GE:") + name;
    EXPECT_TRUE(qorv::testing::shows(qorv::testing::parse_number(row[1]), expected.at("coef" + key)));
    EXPECT_TRUE(qorv::testing::shows(qorv::testing::parse_number(row[2]), expected.at("se" + key)));
    const std::string t = row[3].substr(0, row[3].find('['));
    EXPECT_TRUE(qorv::testing::shows(qorv::testing::parse_number(t), expected.at("t" + key)));
  }
  EXPECT_NE(page.find("   System Log-likelihood        -158.3031"), std::string::npos) << page;
}

}  // namespace
