// A refused variable name, as the user meets it: typed into the grid's cell editor, left
// with Tab, Enter or OK, and answered in a real modal message box. The cell gets the old
// name back, in the variables window and in the grid that names an ASCII file's variables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/engine_link.h"
#include "app/main_window.h"
#include "app/variables_window.h"
#include "tests/app/app_test_support.h"
#include "tests/dialogs/dialog_driver.h"

namespace {

using dialog_driver::DialogDriver;
using namespace zelvorin;
using zelvorin::testing::RecordedEngine;
using zelvorin::testing::TestHome;

const QString kRefused = QStringLiteral("Duplicate, invalid or blank variable names not allowed!");

/// How the user leaves the cell.
enum class Leave { kTab, kEnter, kOk };

struct RefusedCase {
  const char* typed;
  Leave leave;
};

/// A duplicate (in another letter case), a reserved word and a blank, each left every way.
const RefusedCase kRefusedCases[] = {
    {"ly", Leave::kTab},   {"LOG", Leave::kEnter}, {"", Leave::kOk},
    {"ly", Leave::kEnter}, {"LOG", Leave::kOk},    {"", Leave::kTab},
    {"ly", Leave::kOk},    {"LOG", Leave::kTab},   {"", Leave::kEnter},
};

/// An action for the message box: keeps its text and presses OK.
dialog_driver::Action keep_box_text(QStringList& texts) {
  return [&texts](QWidget* form) {
    auto* box = qobject_cast<QMessageBox*>(form);
    ASSERT_NE(box, nullptr);
    texts << box->text();
    box->button(QMessageBox::Ok)->click();
  };
}

/// Types `text` over the name in `row` in the cell's own editor and leaves it as `leave` says.
void type_name(VariablesWindow* window, int row, const QString& text, Leave leave) {
  VariablesGrid* grid = window->grid();
  grid->setCurrentCell(row, 0);
  grid->editItem(grid->item(row, 0));
  // The cell's editor; those of cells left before may still wait for their deletion.
  QLineEdit* editor = nullptr;
  for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
    if (e->isVisible() && e->geometry().intersects(grid->visualItemRect(grid->item(row, 0)))) editor = e;
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Delete);
  QTest::keyClicks(editor, text);
  switch (leave) {
    case Leave::kTab: QTest::keyClick(editor, Qt::Key_Tab); break;
    case Leave::kEnter: QTest::keyClick(editor, Qt::Key_Return); break;
    case Leave::kOk: window->ok_button()->click(); break;
  }
  // Enter stores the cell from a posted event, and the refusal comes up from another: both
  // run here, before the next step looks for the box.
  QCoreApplication::sendPostedEvents();
}

TEST(RefusedNames, TheVariablesWindowGivesTheOldNameBackAfterItsMessage) {
  TestHome home;
  MainWindow main{home.ini()};
  main.resize(900, 640);
  main.show();
  ASSERT_TRUE(main.open_data_file(
      QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string())));
  main.place_variables_window(true);
  VariablesWindow* window = main.variables_window();
  window->activateWindow();
  const std::vector<std::string> before = window->names();
  ASSERT_EQ(window->grid()->item(1, 0)->text(), "LC");
  for (const RefusedCase& c : kRefusedCases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\", left by " + std::to_string(static_cast<int>(c.leave)));
    QStringList shown;
    DialogDriver driver;
    driver.then("QMessageBox", keep_box_text(shown));
    type_name(window, 1, QString::fromLatin1(c.typed), c.leave);
    EXPECT_TRUE(QTest::qWaitFor([&] { return driver.done(); }, 5000)) << driver.failure();
    QTest::qWait(20);  // anything the box left behind runs
    ASSERT_TRUE(driver.finish()) << driver.failure();
    EXPECT_EQ(shown, QStringList{kRefused});
    EXPECT_EQ(window->grid()->item(1, 0)->text(), "LC");
    EXPECT_EQ(window->names(), before);
    EXPECT_EQ(main.state().ws.names[1], "LC");
  }
  // The grid still takes a sound name.
  DialogDriver none;
  type_name(window, 1, "cons", Leave::kOk);
  QTest::qWait(20);
  EXPECT_TRUE(none.finish()) << none.failure();
  EXPECT_EQ(main.state().ws.names[1], "CONS");
}

TEST(RefusedNames, TheGridNamingAnAsciiFilesVariablesGivesTheOldNameBack) {
  QStringList shown;
  DialogDriver driver(std::chrono::seconds(30));
  const auto names_window = [](QWidget* form) { return form->findChild<VariablesWindow*>(); };
  // X1 X2 X3 offered; X2's row is renamed LY first, so that "ly" is a duplicate.
  driver.then("variablesDialog", [&](QWidget* form) { type_name(names_window(form), 1, "LY", Leave::kTab); });
  for (const RefusedCase& c : kRefusedCases) {
    driver.then("variablesDialog", [&](QWidget* form) {
      type_name(names_window(form), 0, QString::fromLatin1(c.typed), c.leave);
    });
    driver.then("QMessageBox", keep_box_text(shown));
  }
  std::vector<std::string> kept;
  driver.then("variablesDialog", [&](QWidget* form) {
    kept = names_window(form)->names();
    type_name(names_window(form), 2, "gdp", Leave::kOk);
  });
  RecordedEngine engine_calls;
  DataShape three;
  three.nvars = 3;
  EXPECT_TRUE(name_variables(three, nullptr));
  EXPECT_TRUE(driver.finish()) << driver.failure() << "\nforms answered: " << driver.seen().size();
  // The refusals the OK button met closed no dialog: the dialog ends on the last OK.
  EXPECT_EQ(shown, QStringList(std::size(kRefusedCases), kRefused));
  EXPECT_EQ(kept, (std::vector<std::string>{"X1", "LY", "X3"}));
  using Vars = engine::Call;
  EXPECT_EQ(engine_calls.calls, (std::vector<Vars>{{Vars::Kind::kVars, 1, 0, "X1"},
                                                   {Vars::Kind::kVars, 2, 0, "LY"},
                                                   {Vars::Kind::kVars, 3, 0, "GDP"}}));
}

}  // namespace
