// Plots of estimation results as the user asks for them, with the real engine and dialog
// library: the regressor of a recursive coefficient plot is chosen among the equation's
// regressors, impulse responses are drawn against their horizons and the residuals'
// autocorrelations against the order of lags.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

#include "app/estimation_window.h"
#include "app/main_window.h"
#include "charts/graph_widget.h"
#include "tests/app/app_test_support.h"
#include "tests/app_e2e/engine_forms.h"
#include "tests/app_e2e/shown_window.h"
#include "tests/dialogs/dialog_driver.h"

namespace {

using dialog_driver::click;
using dialog_driver::DialogDriver;
using e2e::choose;
using zelvorin::testing::RecordedMessages;
using namespace zelvorin;

/// The options of an engine menu as their lines start (the first word), and the one ticked.
struct Offered {
  QStringList names;
  QString ticked;
};

Offered offered(QWidget* form) {
  Offered out;
  for (QRadioButton* option : form->findChildren<QRadioButton*>()) {
    const QString name = option->text().trimmed().section(QLatin1Char(' '), 0, 0);
    out.names << name;
    if (option->isChecked()) out.ticked = name;
  }
  return out;
}

/// The graph of a modal graph window.
const charts::GraphModel* graph_of(QWidget* form) {
  const auto* graph = form->findChild<charts::GraphWidget*>();
  return graph != nullptr ? &graph->model() : nullptr;
}

// "Choose Regressor" offers the equation's regressors (a lag by its lag name) with the
// first one ticked, and OK on it draws that coefficient's plot.
TEST(ResultPlots, RecursiveCoefficientPlotOffersTheEquationsRegressors) {
  e2e::ShownWindow s;
  RecordedMessages messages;
  ASSERT_TRUE(s.window.open_data_file(e2e::sample_file()));
  s.window.method_action(MethodMenu::kUnivariate, 21)->trigger();
  s.window.estimation()->nonlin()->setPlainText("LC INPT LC(-1) LY");

  Offered regressors;
  QString title;
  DialogDriver driver(std::chrono::seconds(60));
  driver.then("Tget1option", [](QWidget* form) { choose(form, "Plot recursive coefficients and their standard errors"); })
      .then("Tget1option",
            [&](QWidget* form) {
              regressors = offered(form);
              click(form, "ok");
            })
      .then("TGraForm",
            [&](QWidget* form) {
              if (const charts::GraphModel* m = graph_of(form)) title = m->graph_title;
              dialog_driver::screenshot(form, "recursive_coefficient");
              click(form, "close");
            })
      .then("Tget1option", [](QWidget* form) { choose(form, "Move to Backtracking Menu"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Return to Single Equation Estimation Window"); });
  ASSERT_TRUE(s.window.estimation()->start());
  ASSERT_TRUE(driver.finish()) << driver.failure() << "\nforms answered: " << driver.seen().size();
  EXPECT_EQ(regressors.names, (QStringList{"INPT", "LC(-1)", "LY"}));
  EXPECT_EQ(regressors.ticked, "INPT");
  EXPECT_EQ(title, "Coef. of INPT and its 2 S.E. bands based on recursive OLS");
  EXPECT_TRUE(messages.shown.empty());
}

// Generalised impulse responses of a VAR to horizon 24: the graph's axis is numbered by
// the horizon 0..24, not by dates of the data set.
TEST(ResultPlots, ImpulseResponsesArePlottedAgainstTheHorizon) {
  e2e::ShownWindow s;
  ASSERT_TRUE(s.open_reference("var/data.csv"));
  s.window.method_action(MethodMenu::kMultivariate, 11)->trigger();
  EstimationWindow* estimation = s.window.estimation();
  QTest::keyClicks(estimation->varmemo(), "DLY DLC DLI & INPT");
  estimation->var_order()->setText("2");

  std::vector<QString> labels;
  DialogDriver driver(std::chrono::seconds(60));
  driver.then("Tget1option", [](QWidget* form) { choose(form, "Impulse Response and Forecast Error Variance"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Generalized IR of variables to shocks in equations"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "DLY"); })
      .then("Tgetint", [](QWidget* form) { e2e::answer(form, "24"); })
      .then("Tbegfin", [](QWidget* form) { click(form, "close"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Graph"); })
      .then("Tgetsomeoptions", [](QWidget* form) { click(form, "ok"); })
      .then("TGraForm",
            [&](QWidget* form) {
              if (const charts::GraphModel* m = graph_of(form)) labels = m->labels;
              dialog_driver::screenshot(form, "impulse_responses");
              click(form, "close");
            })
      .then("Tget1option", [](QWidget* form) { choose(form, "Move back"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Return to VAR Post Estimation Menu"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Move to Backtracking Menu"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Return to System Estimation Window"); });
  ASSERT_TRUE(estimation->start());
  ASSERT_TRUE(driver.finish()) << driver.failure() << "\nforms answered: " << driver.seen().size();
  ASSERT_EQ(labels.size(), 25u);
  for (std::size_t h = 0; h < labels.size(); ++h) EXPECT_EQ(labels[h], QString::number(h));
}

// The residual correlogram of a quarterly regression over 1960Q1-2008Q4 (196 observations,
// so 28 orders): its bottom axis counts the orders 1..28, not the sample's quarters.
TEST(ResultPlots, ResidualCorrelogramIsPlottedAgainstTheOrderOfLags) {
  e2e::ShownWindow s;
  ASSERT_TRUE(s.window.open_data_file(e2e::sample_file()));
  s.window.method_action(MethodMenu::kUnivariate, 11)->trigger();
  EstimationWindow* estimation = s.window.estimation();
  QTest::keyClicks(estimation->nonlin(), "LC INPT LY INFL R");
  estimation->period2()->setCurrentIndex(0);
  estimation->period2()->lineEdit()->clear();
  QTest::keyClicks(estimation->period2()->lineEdit(), "2008q4");

  std::vector<QString> labels;
  QString bottom_title;
  DialogDriver driver(std::chrono::seconds(60));
  driver.then("Tbegfin", [](QWidget* form) { click(form, "close"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "List/plot/save residuals and fitted values"); })
      .then("Tget1option",
            [](QWidget* form) { choose(form, "Plot the autocorrelation function and the spectrum of residuals"); })
      .then("TGraForm",
            [&](QWidget* form) {
              if (const charts::GraphModel* m = graph_of(form)) {
                labels = m->labels;
                bottom_title = m->bottom_title;
              }
              dialog_driver::screenshot(form, "residual_correlogram");
              click(form, "close");
            })
      .then("TGraForm", [](QWidget* form) { click(form, "close"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Return to Post Regression Menu"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Move to Backtracking Menu"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Return to Single Equation Estimation Window"); });
  ASSERT_TRUE(estimation->start());
  ASSERT_TRUE(driver.finish()) << driver.failure() << "\nforms answered: " << driver.seen().size();
  EXPECT_EQ(bottom_title, "Order of lags");
  ASSERT_EQ(labels.size(), 28u);
  for (std::size_t j = 0; j < labels.size(); ++j) EXPECT_EQ(labels[j], QString::number(j + 1));
}

}  // namespace
