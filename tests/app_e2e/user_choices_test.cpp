// What the user chose stays chosen, end to end with the real engine and dialog library: a
// request that estimated nothing leaves the sample as it was before Start, and the file
// type picked in Save As decides the format and the extension of the file written.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "app/command_editor.h"
#include "app/estimation_window.h"
#include "app/main_window.h"
#include "tests/app/app_test_support.h"
#include "tests/app_e2e/engine_forms.h"
#include "tests/app_e2e/shown_window.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/qt/scratch_dir.h"

namespace {

using dialog_driver::child;
using dialog_driver::click;
using dialog_driver::DialogDriver;
using e2e::choose;
using zelvorin::testing::RecordedMessages;
using namespace zelvorin;

/// Least squares of LC on INPT and LY over 1960Q1-2000Q4, answered as a user answers it.
::testing::AssertionResult estimate_subsample(MainWindow& window) {
  window.method_action(MethodMenu::kUnivariate, 11)->trigger();
  EstimationWindow* estimation = window.estimation();
  estimation->nonlin()->setPlainText("LC INPT LY");
  estimation->period2()->lineEdit()->clear();
  QTest::keyClicks(estimation->period2()->lineEdit(), "2000q4");
  DialogDriver driver(std::chrono::seconds(60));
  driver.then("Tgetint", [](QWidget* form) { e2e::answer(form, "0"); })  // no predictive failure test
      .then("Tbegfin", [](QWidget* form) { click(form, "close"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Move to Backtracking Menu"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Return to Single Equation Estimation Window"); });
  if (!estimation->start()) return ::testing::AssertionFailure() << "not started";
  if (!driver.finish()) return ::testing::AssertionFailure() << driver.failure();
  if (window.state().sample_end != 164) return ::testing::AssertionFailure() << "sample end " << window.state().sample_end;
  return ::testing::AssertionSuccess();
}

// After a subsample estimate the user returns to the whole sample (by a command, or by
// reading a data file again), then starts an equation with an unknown variable and
// cancels the engine's editor: the period boxes, the status line and the next Start keep
// the whole sample, not the old estimate's.
TEST(UserChoices, CancellingARefusedEquationLeavesTheSampleAsItWas) {
  const struct {
    const char* name;
    bool command;  ///< SAMPLE in the command editor, else the data file read again
  } cases[] = {{"SAMPLE command", true}, {"data file read again", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::ShownWindow s;
    RecordedMessages messages;  // answers Yes to "All currently loaded data will be lost."
    ASSERT_TRUE(s.window.open_data_file(e2e::sample_file()));
    ASSERT_TRUE(estimate_subsample(s.window));
    if (c.command) {
      s.window.show_command_editor();
      s.window.command_editor()->memo()->setPlainText("SAMPLE 1960Q1 2008Q4");
      DialogDriver none;
      ASSERT_TRUE(s.window.command_editor()->go());
      ASSERT_TRUE(none.finish()) << none.failure();
    } else {
      ASSERT_TRUE(s.window.open_data_file(e2e::sample_file()));
    }
    s.window.method_action(MethodMenu::kUnivariate, 11)->trigger();
    EstimationWindow* estimation = s.window.estimation();
    ASSERT_EQ(estimation->period2()->currentText(), "2008Q4");

    estimation->nonlin()->setPlainText("LC INPT NOSUCH");
    QString refused;
    DialogDriver driver(std::chrono::seconds(60));
    driver
        .then("messageBox", e2e::keep_message(refused))
        .then("Teditor", [](QWidget* form) { click(form, "cancel"); });
    ASSERT_TRUE(estimation->start());
    ASSERT_TRUE(driver.finish()) << driver.failure() << "\nforms answered: " << driver.seen().size();
    EXPECT_TRUE(refused.contains("Invalid or nonexistent variable name")) << refused.toStdString();
    EXPECT_EQ(s.window.state().sample_start, 1);
    EXPECT_EQ(s.window.state().sample_end, 196);
    EXPECT_EQ(estimation->period1()->currentText(), "1960Q1");
    EXPECT_EQ(estimation->period2()->currentText(), "2008Q4");
    EXPECT_TRUE(s.window.status_text().startsWith("Current sample from 1960Q1 to 2008Q4."))
        << s.window.status_text().toStdString();
  }
}

// In the same file: after a subsample estimate the user types another end, starts an
// equation with an unknown variable and cancels the engine's editor. The boxes keep what
// was typed, and the next Start estimates over it.
TEST(UserChoices, CancellingARefusedEquationKeepsTheTypedSample) {
  e2e::ShownWindow s;
  RecordedMessages messages;
  ASSERT_TRUE(s.window.open_data_file(e2e::sample_file()));
  ASSERT_TRUE(estimate_subsample(s.window));
  EstimationWindow* estimation = s.window.estimation();
  ASSERT_EQ(estimation->period2()->currentText(), "2000Q4");
  estimation->period2()->lineEdit()->clear();
  QTest::keyClicks(estimation->period2()->lineEdit(), "2008Q4");

  estimation->nonlin()->setPlainText("LC INPT NOSUCH");
  QString refused;
  DialogDriver cancelled(std::chrono::seconds(60));
  cancelled.then("messageBox", e2e::keep_message(refused))
      .then("Teditor", [](QWidget* form) { click(form, "cancel"); });
  ASSERT_TRUE(estimation->start());
  ASSERT_TRUE(cancelled.finish()) << cancelled.failure() << "\nforms answered: " << cancelled.seen().size();
  EXPECT_TRUE(refused.contains("NOSUCH")) << refused.toStdString();
  EXPECT_EQ(estimation->period1()->currentText(), "1960Q1");
  EXPECT_EQ(estimation->period2()->currentText(), "2008Q4");
  EXPECT_EQ(estimation->nonlin()->toPlainText(), "LC INPT NOSUCH");

  estimation->nonlin()->setPlainText("LC INPT LY");
  std::string page;
  DialogDriver estimated(std::chrono::seconds(60));
  estimated.then("Tbegfin", e2e::keep_page(page))
      .then("Tget1option", [](QWidget* form) { choose(form, "Move to Backtracking Menu"); })
      .then("Tget1option", [](QWidget* form) { choose(form, "Return to Single Equation Estimation Window"); });
  ASSERT_TRUE(estimation->start());
  ASSERT_TRUE(estimated.finish()) << estimated.failure() << "\nforms answered: " << estimated.seen().size();
  EXPECT_NE(page.find("observations used for estimation from 1960Q1 to 2008Q4"), std::string::npos) << page;
  EXPECT_EQ(s.window.state().sample_end, 196);
  EXPECT_EQ(estimation->period2()->currentText(), "2008Q4");
}

/// Save As as the user answers it: the file type chosen in the dialog, a name typed in
/// its box, Enter.
void save_as_typed(QWidget* dialog, const QString& type, const QString& typed) {
  auto* files = qobject_cast<QFileDialog*>(dialog);
  ASSERT_NE(files, nullptr);
  files->selectNameFilter(type);
  ASSERT_EQ(files->selectedNameFilter(), type);
  dialog_driver::choose_file(dialog, typed);
}

// The type chosen in Save As decides the format and the extension given to a bare name,
// in the letter case of the type; a bare name whose file of that type is already there
// in the other letter case names that file.
TEST(UserChoices, SaveAsWritesTheFileTypeChosenInTheDialog) {
  e2e::ShownWindow s;
  RecordedMessages messages;
  zv_qt_test::ScratchDir dir;
  ASSERT_TRUE(s.window.open_data_file(e2e::sample_file()));

  {
    SCOPED_TRACE("CSV chosen, a bare name typed");
    DialogDriver driver(std::chrono::seconds(60));
    driver.then("QFileDialog", [&](QWidget* w) { save_as_typed(w, "CSV files (*.csv)", dir.filePath("work2")); })
        .then("Tgetstr", [](QWidget* form) { e2e::answer(form, ""); })  // every observation
        .then("messageBox", [](QWidget* form) { click(form, "ok"); });  // saved
    s.window.menu_action("&File", "Save &As...")->trigger();
    ASSERT_TRUE(driver.finish()) << driver.failure() << "\nforms answered: " << driver.seen().size();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"work2.csv"});
    QFile written(dir.filePath("work2.csv"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readLine().startsWith("Date,")) << "a CSV file starts with its names row";
    EXPECT_EQ(s.window.state().data_file_name, dir.filePath("work2.csv"));
  }
  {
    SCOPED_TRACE("the data file type chosen, the file there in upper case");
    QFile existing(dir.filePath("work1.ZVD"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    DialogDriver driver(std::chrono::seconds(60));
    driver.then("QFileDialog", [&](QWidget* w) { save_as_typed(w, "Zelvorin data files (*.zvd)", dir.filePath("work1")); })
        .then("saveSubsetDialog", [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    s.window.menu_action("&File", "Save &As...")->trigger();
    ASSERT_TRUE(driver.finish()) << driver.failure() << "\nforms answered: " << driver.seen().size();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"work1.ZVD", "work2.csv"}));
    EXPECT_GT(QFileInfo(dir.filePath("work1.ZVD")).size(), 0);
    EXPECT_EQ(s.window.state().data_file_name, dir.filePath("work1.ZVD"));
    ASSERT_EQ(messages.asked.size(), 1u);  // the file the name found is replaced only when the user agrees
    EXPECT_TRUE(messages.asked.front().startsWith("work1.ZVD already exists.")) << messages.asked.front().toStdString();
  }
}

}  // namespace
