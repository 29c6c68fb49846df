// The data editor's grid as a user works in it, with the real engine and dialog library:
// a block pasted from the clipboard goes in from the selected cell (or is refused whole,
// with the first bad cell named), a block selected is what the copy dialog offers, Enter
// moves down, and cells show values as a user reads them while keeping every bit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <vector>

#include "app/clipboard_dialogs.h"
#include "app/clipboard_text.h"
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
  /// A new undated data set of `nobs` x `nvars` missing values, the editor in front.
  ::testing::AssertionResult open_undated(int nobs, int nvars) {
    DataShape shape;
    shape.nobs = nobs;
    shape.nvars = nvars;
    if (!s.window.new_data_set(shape)) return ::testing::AssertionFailure() << "no new data set";
    s.window.show_data_editor();
    s.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&s.window)) return ::testing::AssertionFailure() << "not active";
    return ::testing::AssertionSuccess();
  }
  QTableView* grid() const { return s.window.data_editor()->grid(); }
  /// A cell's editor holds the keyboard.
  static bool typing() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }
  /// A click on the cell `row`, `column`, with the Shift key to extend the selection.
  void click(int row, int column, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, keys,
                      grid()->visualRect(grid()->model()->index(row, column)).center());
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

// A spreadsheet block whose first cell is empty is data: the empty field is a missing
// value, and a first row or column of numbers is neither names nor observation labels,
// even where the numbers are the labels of undated data.
TEST(DataGrid, ABlockStartingWithAnEmptyCellPastesEveryValue) {
  const QString n = "*NONE*";
  const struct {
    const char* name;
    bool undated;  ///< an undated 3 x 2 set, else the sample file
    int row, column;
    QString text;
    std::vector<QString> cells;  ///< the 3 x 2 block from the selected cell afterwards
  } cases[] = {
      {"undated, two rows", true, 0, 0, "\t2\r\n3\t4", {n, "2", "3", "4", n, n}},
      {"undated, three rows", true, 0, 0, "\t2\r\n\t4\r\n5\t6", {n, "2", n, "4", "5", "6"}},
      {"quarterly", false, 10, 2, "\t1.5\r\n\t\t\r\n2.5\t3.5\r\n", {n, "1.5", n, n, "2.5", "3.5"}},
      // The grid's own copy of undated data: the names row over the labels 2 and 3.
      {"undated, copied from the grid", true, 1, 0, " \tX1\tX2\r\n2\t7\t8\r\n3\t9\t10\r\n",
       {n, n, "7", "8", "9", "10"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridSession g;
    ASSERT_TRUE(c.undated ? g.open_undated(3, 2) : g.open());
    const int top = c.undated ? 0 : c.row;
    g.select(c.row, c.column);
    g.paste(c.text);
    EXPECT_TRUE(g.messages.shown.empty()) << g.messages.shown.front().toStdString();
    EXPECT_EQ(g.block(top, c.column, 3, 2), c.cells);
  }
}

// Ctrl+C on a block selected with the mouse opens the copy dialog on that block's
// variables and observations; on a single cell, on the whole data set.
TEST(DataGrid, CopyDialogOpensOnTheSelectedBlock) {
  const struct {
    const char* name;
    int row, column, last_row, last_column;  ///< clicked, then Shift-clicked
    QStringList preset;                      ///< first and last variable, first and last observation
  } cases[] = {
      {"a block", 2, 1, 4, 2, {"LC", "LY", "1960Q3", "1961Q1"}},
      {"a block selected upwards", 6, 3, 5, 0, {"INPT", "INFL", "1961Q2", "1961Q3"}},
      {"one cell", 3, 1, 3, 1, {"INPT", "R", "1960Q1", "2008Q4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridSession g;
    ASSERT_TRUE(g.open());
    g.select(0, 0);
    g.click(c.row, c.column);
    g.click(c.last_row, c.last_column, Qt::ShiftModifier);
    QStringList preset;
    DialogDriver copy;
    copy.then("copyDataDialog", [&preset](QWidget* w) {
      auto* dialog = dynamic_cast<CopyDataDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      for (QComboBox* box : {dialog->first_variable_box(), dialog->last_variable_box(),
                             dialog->first_observation_box(), dialog->last_observation_box()})
        preset << box->currentText();
      dialog->reject();
    });
    QTest::keyClick(g.grid(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(copy.finish()) << copy.failure();
    EXPECT_EQ(preset, c.preset);
  }
}

// Enter stores the cell typed and moves to the cell below, Tab to the cell on the right,
// as in a spreadsheet; Enter on a cell not being typed moves down too.
TEST(DataGrid, EnterMovesDownAndTabMovesRight) {
  GridSession g;
  ASSERT_TRUE(g.open());
  g.select(3, 1);
  QTest::keyClicks(g.grid()->focusWidget(), "5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(g.cell(3, 1), "5");
  EXPECT_EQ(g.grid()->currentIndex(), g.grid()->model()->index(4, 1));
  QTest::keyClicks(QApplication::focusWidget(), "6");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
  QApplication::processEvents();
  EXPECT_EQ(g.cell(4, 1), "6");
  EXPECT_EQ(g.grid()->currentIndex(), g.grid()->model()->index(5, 1));
  QTest::keyClicks(QApplication::focusWidget(), "7");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(g.cell(5, 1), "7");
  EXPECT_EQ(g.grid()->currentIndex(), g.grid()->model()->index(5, 2));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTest::keyClick(g.grid(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(g.grid()->currentIndex(), g.grid()->model()->index(6, 2));
  EXPECT_FALSE(g.typing());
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

// Values show in the general format with fifteen significant digits, as a user typed them
// or reads them, while the value stored keeps every bit: a cell opened and left without a
// change keeps it, and a copy carries every digit that reads back to it.
TEST(DataGrid, CellsShowFifteenSignificantDigitsAndKeepEveryBit) {
  GridSession g;
  ASSERT_TRUE(g.open());
  g.s.window.show_command_editor();
  g.s.window.command_editor()->memo()->setPlainText(
      "X1 = 0.005 - 0.01; X2 = 0.000947; X3 = 0.1 * 3; X4 = 101.751 - 100.841;\n"
      "X5 = 1 / 3; X6 = 123456789 + 0.012345; X7 = 2 / 3");
  DialogDriver none;
  ASSERT_TRUE(g.s.window.command_editor()->go());
  ASSERT_TRUE(none.finish()) << none.failure();
  g.s.window.show_data_editor();
  g.grid()->scrollTo(g.s.window.data_editor()->model()->index(0, 11));
  dialog_driver::screenshot(&g.s.window, "data_editor_formula_values");
  const HostWorkspace& ws = g.s.window.state().ws;
  ASSERT_EQ(ws.shape.nvars, 12);
  // By hand: 0.1 * 3 is 0.30000000000000004441, 101.751 - 100.841 is 0.91000000000001080025
  // (the round-off of both operands sits in the difference's fifteenth digit), 1/3 and 2/3
  // round at the fifteenth digit, and 123456789.012345 needs all fifteen.
  const struct {
    const char* shown;
    double stored;
  } cells[] = {{"-0.005", 0.005 - 0.01},        {"0.000947", 0.000947},
               {"0.3", 0.1 * 3},                {"0.910000000000011", 101.751 - 100.841},
               {"0.333333333333333", 1.0 / 3},  {"123456789.012345", 123456789 + 0.012345},
               {"0.666666666666667", 2.0 / 3}};
  for (int j = 0; j < 7; ++j) {
    SCOPED_TRACE(cells[j].shown);
    EXPECT_EQ(g.cell(0, 5 + j), QString(cells[j].shown));
    EXPECT_EQ(g.cell(195, 5 + j), QString(cells[j].shown));
    EXPECT_EQ(ws.data[static_cast<std::size_t>(5 + j) * 196], cells[j].stored);
  }

  // Opened for typing and left with Enter, or with Go, unchanged: nothing is written back.
  g.select(0, 7);
  QTest::keyClick(g.grid(), Qt::Key_F2);
  ASSERT_TRUE(g.typing());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  g.select(0, 8);
  QTest::keyClick(g.grid(), Qt::Key_F2);
  g.s.window.data_editor()->go();
  EXPECT_EQ(ws.data[7 * 196], 0.1 * 3);
  EXPECT_EQ(ws.data[8 * 196], 101.751 - 100.841);
  EXPECT_FALSE(g.s.window.data_editor()->model()->edited());

  // The clipboard gets the shortest texts that read back to the values stored.
  ASSERT_TRUE(g.s.window.CopyDataToClipboard({8, 9, 1, 1, HeaderRows::kNone}));
  EXPECT_EQ(QApplication::clipboard()->text(), "1960Q1\t0.30000000000000004\t0.9100000000000108\r\n");
}

}  // namespace
