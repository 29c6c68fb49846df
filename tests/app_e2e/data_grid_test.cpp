// The data editor's grid as a user works in it, with the real engine and dialog library:
// a block pasted from the clipboard goes in from the selected cell (or is refused whole,
// with the first bad cell named), and values made by formulas show as the shortest text
// that reads back to them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <vector>

#include "app/clipboard_dialogs.h"
#include "app/command_editor.h"
#include "app/data_editor.h"
#include "app/host_workspace.h"
#include "app/main_window.h"
#include "tests/app/app_test_support.h"
#include "tests/app_e2e/shown_window.h"
#include "tests/dialogs/dialog_driver.h"

namespace {

using dialog_driver::DialogDriver;
using zelvorin::testing::RecordedMessages;
using namespace zelvorin;

/// The main window on the sample file with the data editor in front and its grid focused
/// on the cell `row`, `column` (from 0), not in edit mode.
struct GridSession {
  GridSession() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  ~GridSession() { QLocale::setDefault(QLocale::c()); }
  ::testing::AssertionResult open() {
    if (!s.window.open_data_file(e2e::sample_file())) return ::testing::AssertionFailure() << "not opened";
    s.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&s.window)) return ::testing::AssertionFailure() << "not active";
    return ::testing::AssertionSuccess();
  }
  void select(int row, int column) {
    s.window.activateWindow();  // as the user clicks on the grid, after a dialog too
    EXPECT_TRUE(QTest::qWaitForWindowActive(&s.window));
    QTableView* grid = s.window.data_editor()->grid();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
  }
  QString cell(int row, int column) const {
    return s.window.data_editor()->model()->index(row, column).data().toString();
  }
  /// The cells of the block from `row`, `column`, `rows` by `columns`.
  std::vector<QString> block(int row, int column, int rows, int columns) const {
    std::vector<QString> out;
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < columns; ++j) out.push_back(cell(row + i, column + j));
    return out;
  }
  void paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    s.window.refresh_commands();
    QTest::keyClick(s.window.data_editor()->grid(), Qt::Key_V, Qt::ControlModifier);
  }
  e2e::ShownWindow s;
  RecordedMessages messages;
};

// Ctrl+V on a selected cell lays the clipboard's block over the grid from that cell:
// tab- or comma-separated numbers, one row per observation, "*NONE*" for a missing value;
// the values reach the engine with Go as typed values do.
TEST(DataGrid, PasteLaysTheClipboardBlockFromTheSelectedCell) {
  const struct {
    const char* name;
    QString text;
    std::vector<QString> cells;  ///< the 2 x 2 block from the selected cell afterwards
  } cases[] = {
      {"tabs", "1.5\t-2\r\n0.25\t*NONE*\r\n", {"1.5", "-2", "0.25", "*NONE*"}},
      {"commas", "3,4\n5e-3,1e+20\n", {"3", "4", "0.005", "1E+20"}},
      {"trailing tabs and blanks", " 7 \t 8\t\n9\t10\t\n", {"7", "8", "9", "10"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridSession g;
    ASSERT_TRUE(g.open());
    const QString below = g.cell(12, 2);
    g.select(10, 2);
    g.paste(c.text);
    EXPECT_TRUE(g.messages.shown.empty()) << g.messages.shown.front().toStdString();
    EXPECT_EQ(g.block(10, 2, 2, 2), c.cells);
    EXPECT_EQ(g.cell(12, 2), below);  // nothing beyond the block
    EXPECT_TRUE(g.s.window.data_editor()->model()->edited());
  }
}

// A block with text in a cell, or reaching past the last observation or variable, is
// refused with one message naming its first bad cell, and nothing changes.
TEST(DataGrid, PasteRefusesTextAndCellsOutsideTheDataSetWhole) {
  const struct {
    const char* name;
    int row, column;
    QString text;
    QString message;
  } cases[] = {
      {"text in a cell", 0, 0, "1\t2\n3\tabc\n",
       "Unable to paste: \"abc\" in line 2, field 2 of the clipboard is not a number. Nothing was pasted."},
      {"past the last observation", 194, 0, "1\n2\n3\n",
       "Unable to paste: line 3, field 1 of the clipboard would fall outside the data set. Nothing was pasted."},
      {"past the last variable", 0, 3, "1\t2\t3\n",
       "Unable to paste: line 1, field 3 of the clipboard would fall outside the data set. Nothing was pasted."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridSession g;
    ASSERT_TRUE(g.open());
    const std::vector<QString> before = g.block(c.row, c.column, 2, 2);
    g.select(c.row, c.column);
    g.paste(c.text);
    ASSERT_EQ(g.messages.shown.size(), 1u);
    EXPECT_EQ(g.messages.shown.front(), c.message);
    EXPECT_EQ(g.block(c.row, c.column, 2, 2), before);
    EXPECT_FALSE(g.s.window.data_editor()->model()->edited());
  }
}

// What Copy in the grid puts on the clipboard (a names row over the observation labels)
// pastes back unchanged: copied, overwritten, pasted over the block, the values are the
// file's again.
TEST(DataGrid, ACopyFromTheGridPastesBackUnchanged) {
  GridSession g;
  ASSERT_TRUE(g.open());
  g.select(0, 1);
  DialogDriver copy;
  copy.then("copyDataDialog", [](QWidget* w) {
    auto* dialog = dynamic_cast<CopyDataDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->first_variable_box()->setCurrentIndex(1);
    dialog->last_variable_box()->setCurrentIndex(2);
    dialog->first_observation_box()->setCurrentIndex(0);
    dialog->last_observation_box()->setCurrentIndex(2);
    dialog->descriptions_box()->setChecked(true);
    dialog->accept();
  });
  QTest::keyClick(g.s.window.data_editor()->grid(), Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(copy.finish()) << copy.failure();
  const QString copied = QApplication::clipboard()->text();
  const std::vector<QString> original = g.block(0, 1, 3, 2);

  g.select(0, 1);
  g.paste("0\t0\n0\t0\n0\t0\n");
  ASSERT_EQ(g.block(0, 1, 3, 2), std::vector<QString>(6, "0"));
  g.select(0, 1);
  g.paste(copied);
  EXPECT_TRUE(g.messages.shown.empty()) << g.messages.shown.front().toStdString();
  EXPECT_EQ(g.block(0, 1, 3, 2), original);
  EXPECT_EQ(original.front(), "7.47901727155");  // the sample file's first LC
  g.select(10, 2);
  g.paste("1.5\t-2\r\n0.25\t*NONE*\r\n");
  dialog_driver::screenshot(&g.s.window, "data_editor_pasted_block");
}

// Values made by formulas show as the shortest text that reads back to the same double:
// no round-off digits of the decimal fractions, and the value stored is not changed.
TEST(DataGrid, FormulaValuesShowAsTheShortestTextThatReadsBack) {
  GridSession g;
  ASSERT_TRUE(g.open());
  g.s.window.show_command_editor();
  g.s.window.command_editor()->memo()->setPlainText(
      "X1 = 0.005 - 0.01; X2 = 0.000947; X3 = 0.1 + 0.2; X4 = 1.1 * 1.1; X5 = 1 / 3");
  DialogDriver none;
  ASSERT_TRUE(g.s.window.command_editor()->go());
  ASSERT_TRUE(none.finish()) << none.failure();
  g.s.window.show_data_editor();
  g.s.window.data_editor()->grid()->scrollTo(g.s.window.data_editor()->model()->index(0, 9));
  dialog_driver::screenshot(&g.s.window, "data_editor_formula_values");
  const HostWorkspace& ws = g.s.window.state().ws;
  ASSERT_EQ(ws.shape.nvars, 10);
  // By hand: the nearest doubles of 0.005 and 0.01 differ by exactly the nearest double
  // of -0.005; 0.1 + 0.2 and 1.1 * 1.1 are not the doubles nearest to 0.3 and 1.21, so
  // their shortest texts need seventeen digits.
  const char* shown[] = {"-0.005", "0.000947", "0.30000000000000004", "1.2100000000000002", "0.3333333333333333"};
  for (int j = 0; j < 5; ++j) {
    SCOPED_TRACE(shown[j]);
    EXPECT_EQ(g.cell(0, 5 + j), QString(shown[j]));
    EXPECT_EQ(g.cell(195, 5 + j), QString(shown[j]));
    EXPECT_EQ(ws.data[static_cast<std::size_t>(5 + j) * 196], QString(shown[j]).toDouble());
  }
}

}  // namespace
