// Spreadsheet text on the clipboard, the data editor, the variables window, and the main
// window's copy and Paste Data around them.
#include "app/clipboard_text.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "app/clipboard_dialogs.h"
#include "app/command_editor.h"
#include "app/data_editor.h"
#include "app/engine_link.h"
#include "app/estimation_window.h"
#include "app/main_window.h"
#include "app/name_drag.h"
#include "app/new_data_dialog.h"
#include "app/variables_window.h"
#include "app/zvd_host.h"
#include "shared/exchange_slots.h"
#include "tests/app/app_test_support.h"
#include "tests/dialogs/dialog_driver.h"

namespace {

using namespace zelvorin;
using engine::Call;
using zelvorin::testing::RecordedEngine;
using zelvorin::testing::RecordedMessages;
using zelvorin::testing::TestHome;
using zelvorin::testing::slot;

// Short name for the missing value in expected data and entries.
constexpr double kNone = limits::kMissing;

/// The user's locale for one test.
struct LocaleScope {
  // Sets the default locale for one test; the destructor puts back the C locale, not whatever was
  // default before.
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

/// A quarterly data set from 1990Q1: GDP (described) and R, R missing in the second quarter.
std::unique_ptr<HostWorkspace> quarterly() {
  auto ws = std::make_unique<HostWorkspace>();
  DataShape& s = ws->shape;
  s.nobs = 3;
  s.nvars = 2;
  s.frequency = 4;
  s.periods_per_year = 4;
  s.start_year = 90;
  s.start_period = 1;
  s.century_base = 1900;
  derive_end(s);
  ws->names[0] = "GDP";
  ws->descs[0] = "Gross domestic product";
  ws->names[1] = "R";
  // Values go variable by variable: GDP's three quarters, then R's, with R missing at 1990Q2.
  const double values[] = {1234.5, -0.25, 1e-7, 5.0, kNone, 6.125};
  std::copy(std::begin(values), std::end(values), ws->data.begin());
  return ws;
}

TEST(ClipboardText, CopyThenPasteRestoresTheBlockInEveryLayout) {
  const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
  const auto ws = quarterly();
  struct Case {
    HeaderRows header;
    bool label_column;
  };
  const Case cases[] = {{HeaderRows::kNamesAndDescriptions, true}, {HeaderRows::kNames, true},
                        {HeaderRows::kNone, true},   {HeaderRows::kNamesAndDescriptions, false},
                        {HeaderRows::kNames, false}, {HeaderRows::kNone, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.header) * 10 + c.label_column);
    // Variables 1 to 2 and observations 1 to 3, counted from 1, with the header rows of the case.
    QString text = copy_text(*ws, {1, 2, 1, 3, c.header});
    if (!c.label_column) {  // a spreadsheet block without the date column
      QStringList lines = text.split(QStringLiteral("\r\n"));
      // Drops everything up to and including each line's first tab, the date or blank label cell.
      for (QString& line : lines) line = line.mid(line.indexOf(QLatin1Char('\t')) + 1);
      text = lines.join(QStringLiteral("\r\n"));
    }
    // The paste is told the layout and the expected 3 observations of 2 variables; with no header
    // rows the names come back as X1 and X2.
    const PastedData back = PasteDataFromClipboard(text, {c.header, c.label_column, 3, 2});
    ASSERT_TRUE(back.error.isEmpty()) << back.error.toStdString();
    EXPECT_FALSE(back.mismatch);
    EXPECT_EQ(back.values, std::vector<double>(ws->data.begin(), ws->data.begin() + 6));
    const bool named = c.header != HeaderRows::kNone;
    EXPECT_EQ(back.names, (named ? std::vector<std::string>{"GDP", "R"} : std::vector<std::string>{"X1", "X2"}));
    EXPECT_EQ(back.descs[0], c.header == HeaderRows::kNamesAndDescriptions ? "Gross domestic product" : "");
  }
  // Header rows start with a blank corner cell, a missing description is a blank cell, lines end
  // in CR LF, 1e-7 is written 1E-07 and a missing value *NONE*.
  EXPECT_EQ(copy_text(*ws, {1, 2, 1, 3, HeaderRows::kNamesAndDescriptions}),
            " \tGDP\tR\r\n \tGross domestic product\t \r\n1990Q1\t1234.5\t5\r\n"
            "1990Q2\t-0.25\t*NONE*\r\n1990Q3\t1E-07\t6.125\r\n");
  EXPECT_EQ(copy_size_estimate({1, 2, 1, 100, HeaderRows::kNames}), 4184);
}

TEST(ClipboardText, SpreadsheetTextAndItsRefusals) {
  const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
  // Typed by hand: LF line ends, trailing tabs, a description after the name, lower case, a
  // short row and an empty cell.
  const PastedData typed = PasteDataFromClipboard(
      "GDP Gross domestic product\tx1\t\n1,234.5\t2\t\n3\n\t4\n", {HeaderRows::kNames, false, 3, 2});
  // The name cell "GDP Gross domestic product" gives the name GDP and the rest as its description,
  // "x1" comes back upper case, and "1,234.5" is read with the English group separator.
  ASSERT_TRUE(typed.error.isEmpty()) << typed.error.toStdString();
  EXPECT_EQ(typed.names, (std::vector<std::string>{"GDP", "X1"}));
  EXPECT_EQ(typed.descs, (std::vector<std::string>{"Gross domestic product", ""}));
  // By variable: GDP is 1234.5, 3 and missing (the row "\t4" starts with an empty cell); X1 is 2,
  // missing (the short row "3") and 4.
  EXPECT_EQ(typed.values, (std::vector<double>{1234.5, 3, kNone, 2, kNone, 4}));
  EXPECT_FALSE(typed.mismatch);
  // One observation where 5 were expected sets mismatch rather than an error.
  EXPECT_TRUE(PasteDataFromClipboard("A\tB\n1\t2\n", {HeaderRows::kNames, false, 5, 2}).mismatch);

  struct Refusal {
    QString text;
    HeaderRows header;
    const char* message;
  };
  // DOS and EDIT are refused as names, and "a" repeats "A" once upper-cased. 3101 rows or 201
  // columns are too many, 32767 characters are too much text, and a lone line break holds no data.
  const Refusal refusals[] = {
      {"A\tDOS\n1\t2\n", HeaderRows::kNames, "*Duplicate, invalid or blank variable name DOS"},
      {"EDIT\n1\n", HeaderRows::kNames, "*Duplicate, invalid or blank variable name EDIT"},
      {"A\ta\n1\t2\n", HeaderRows::kNames, "*Duplicate, invalid or blank variable name A"},
      {QString("1\n").repeated(3101), HeaderRows::kNone, "Too many observations/variables!"},
      {QString("1\t").repeated(201) + "\n", HeaderRows::kNone, "Too many observations/variables!"},
      {QString(32767, QLatin1Char('1')), HeaderRows::kNone,
       "Too much data on the clipboard - unable to paste data.Please copy a smaller section of your data, or save "
       "it as a CSV file which can be read by Zelvorin."},
      {"\n", HeaderRows::kNone, "No compatible data in the clipboard!"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.message);
    EXPECT_EQ(PasteDataFromClipboard(r.text, {r.header, false, 1, 1}).error, QString::fromLatin1(r.message));
  }
}

TEST(ClipboardText, AThousandObservationsAreCopiedWhole) {
  // The size estimate is far below the text this block takes: nothing may be cut.
  auto ws = std::make_unique<HostWorkspace>();
  ws->shape.nobs = 1000;
  ws->shape.nvars = 1;
  derive_end(ws->shape);
  ws->names[0] = "Y";
  for (int i = 0; i < 1000; ++i) ws->data[static_cast<std::size_t>(i)] = 1.0 / (i + 3);
  const QString text = copy_text(*ws, {1, 1, 1, 1000, HeaderRows::kNames});
  EXPECT_GT(text.size(), copy_size_estimate({1, 1, 1, 1000, HeaderRows::kNames}));
  const PastedData back = PasteDataFromClipboard(text, {HeaderRows::kNames, true, 1000, 1});
  ASSERT_TRUE(back.error.isEmpty());
  EXPECT_EQ(back.values, std::vector<double>(ws->data.begin(), ws->data.begin() + 1000));
}

/// A data editor over a quarterly data set the engine holds.
struct QuarterlyDataEditor {
  QuarterlyDataEditor() {
    // A copy of the quarterly set, registered under 3; refresh then fills the grid from state.
    state.ws = *quarterly();
    state.data_file_name = "q.zvd";
    register_data_set(state.ws, "q.zvd", 3);
    editor.refresh();
  }
  HostState state;
  DataEditor editor{state};
  QModelIndex cell(int row, int column) const { return editor.model()->index(row, column); }
  QString shown(int row, int column) const { return editor.model()->data(cell(row, column), Qt::DisplayRole).toString(); }
};

TEST(DataEditor, TypedValuesAreReadInTheUsersLocaleAndRegisteredByGo) {
  struct Case {
    QLocale locale;
    const char* typed;
    double stored;
    const char* shown;
  };
  // Text is read in the current locale: German takes "1.234,5" and also "2.5" as 2.5, while in
  // English "2,5" and plain text give the missing value. Shown values use the locale's decimal
  // sign without group separators.
  const Case cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "1,234.5", 1234.5, "1234.5"},
                        {QLocale(QLocale::German, QLocale::Germany), "1.234,5", 1234.5, "1234,5"},
                        {QLocale(QLocale::German, QLocale::Germany), "2.5", 2.5, "2,5"},
                        {QLocale(QLocale::German, QLocale::Germany), "2,5", 2.5, "2,5"},
                        {QLocale(QLocale::French, QLocale::France), "-0,25", -0.25, "-0,25"},
                        {QLocale(QLocale::English, QLocale::UnitedStates), "2,5", kNone, "*NONE*"},
                        {QLocale(QLocale::English, QLocale::UnitedStates), "abc", kNone, "*NONE*"},
                        {QLocale(QLocale::English, QLocale::UnitedStates), "*NONE*", kNone, "*NONE*"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const LocaleScope locale(c.locale);
    // Built after the locale is set, so the editor reads and shows values in it.
    auto e = std::make_unique<QuarterlyDataEditor>();
    EXPECT_EQ(e->editor.windowTitle(), "Data Editor - q.zvd");
    EXPECT_EQ(e->editor.model()->headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), "1990Q2");
    EXPECT_EQ(e->editor.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "GDP");
    // Cell (2, 1) is R at 1990Q3, stored at index 1 × 3 + 2 = 5.
    ASSERT_TRUE(e->editor.model()->setData(e->cell(2, 1), QString::fromLatin1(c.typed), Qt::EditRole));
    RecordedEngine engine_calls;
    // Go sends the two slot stores and then all 3 × 2 values in one data call; reading the engine
    // back gives the stored value.
    e->editor.go();
    EXPECT_EQ(e->shown(2, 1), QString::fromLatin1(c.shown));
    EXPECT_EQ(e->state.ws.data[5], c.stored);
    EXPECT_EQ(engine_calls.calls, (std::vector<Call>{slot(8, 3), slot(4, 2),
                                                     {Call::Kind::kData, 3, 2, {}}}));
    std::vector<double> engine_copy(6);
    engine::retrieve_data(engine_copy, 3, 2);
    EXPECT_EQ(engine_copy[5], c.stored);
  }
}

TEST(DataEditor, CancelUndoesWhatWasTypedSinceGo) {
  QuarterlyDataEditor e;
  e.editor.model()->setData(e.cell(0, 0), "7", Qt::EditRole);
  e.editor.go();
  e.editor.model()->setData(e.cell(0, 0), "8", Qt::EditRole);
  e.editor.model()->setData(e.cell(1, 1), "9", Qt::EditRole);
  // Cancel goes back to what the last Go registered: cell (0, 0) to 7, not its first value 1234.5,
  // and R at 1990Q2, data[4], to missing again.
  e.editor.cancel();
  EXPECT_EQ(e.state.ws.data[0], 7.0);
  EXPECT_EQ(e.state.ws.data[4], kNone);
  EXPECT_EQ(e.shown(0, 0), "7");
}

/// A variables window over the quarterly data set.
std::unique_ptr<HostWorkspace> three_names() {
  auto ws = quarterly();
  ws->names[2] = "X1";
  ws->shape.nvars = 3;
  return ws;
}

struct Names {
  RecordedMessages messages;
  // Declared before window, which is built on *ws; messages come earlier still, so every message
  // shown by the window is recorded.
  std::unique_ptr<HostWorkspace> ws = three_names();
  VariablesWindow window{*ws};
  /// Renames the row and lets the refusal, shown once the cell is stored, come up.
  void rename(int row, const char* name) {
    window.grid()->item(row, 0)->setText(QString::fromLatin1(name));
    QCoreApplication::sendPostedEvents();
  }
};

TEST(VariablesWindow, RefusedNamesGiveTheOldNameBack) {
  Names n;
  EXPECT_EQ(n.window.grid()->horizontalHeaderItem(0)->text(), "Variables");
  EXPECT_EQ(n.window.grid()->item(0, 1)->text(), "Gross domestic product");
  // Each of these is refused with the same message and the cell gets GDP back.
  for (const char* refused : {"R", "LOG", "EDIT", "Q", "1X", "", "DOS"}) {
    SCOPED_TRACE(refused);
    n.messages.shown.clear();
    n.rename(0, refused);
    EXPECT_EQ(n.window.grid()->item(0, 0)->text(), "GDP");
    EXPECT_EQ(n.messages.shown, (std::vector<QString>{"Duplicate, invalid or blank variable names not allowed!"}));
  }
  n.messages.shown.clear();
  // "A.B" is accepted and "gnp" is stored as GNP.
  n.rename(0, "A.B");
  n.rename(1, "gnp");
  n.window.grid()->item(1, 1)->setText("Gross national product");
  EXPECT_TRUE(n.messages.shown.empty());
  RecordedEngine engine_calls;
  n.window.ok();
  // OK sends one kVars call per row, numbered from 1, with each name as stored, the unchanged X1
  // included.
  EXPECT_EQ(engine_calls.calls, (std::vector<Call>{{Call::Kind::kVars, 1, 0, "A.B"},
                                                   {Call::Kind::kVars, 2, 0, "GNP"},
                                                   {Call::Kind::kVars, 3, 0, "X1"}}));
  EXPECT_EQ(n.ws->names[1], "GNP");
  EXPECT_EQ(n.ws->descs[1], "Gross national product");
  // The new description reaches the engine as well.
  EXPECT_EQ(engine::retrieve_vars(2).desc, "Gross national product");
}

/// The main window with the sample data set, its messages recorded.
struct Program {
  // home is declared before window, which reads home.ini(), and messages before window so its
  // messages are recorded from the start.
  Program() {
    window.resize(900, 640);
    window.show();
    EXPECT_TRUE(window.open_data_file(
        QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string())));
  }
  TestHome home;
  RecordedMessages messages;
  MainWindow window{home.ini()};
};

/// The window is shown with its grid: a frame restored is never empty.
::testing::AssertionResult shows_its_grid(const VariablesWindow* names) {
  // Each failure names the part that is missing, so the test output says why.
  if (!names->isVisible()) return ::testing::AssertionFailure() << "the window is hidden";
  if (!names->grid()->isVisible()) return ::testing::AssertionFailure() << "the grid is hidden";
  if (names->grid()->rowCount() == 0) return ::testing::AssertionFailure() << "the grid is empty";
  return ::testing::AssertionSuccess();
}

TEST(VariablesButton, FollowsTheFloatingWindowClosedByItsTitleBar) {
  Program p;
  VariablesWindow* names = p.window.variables_window();
  // The first press floats the window with its grid.
  p.window.speed_button("Variables")->trigger();
  ASSERT_TRUE(p.window.speed_button("Variables")->isChecked());
  ASSERT_TRUE(names->isWindow());
  ASSERT_TRUE(shows_its_grid(names));

  // Closing from the title bar unchecks the button and docks the window as a minimised child, the
  // same as releasing the button.
  names->close();
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(p.window.speed_button("Variables")->isChecked());
  // Closed, it is a minimised child, as after the button is released.
  QMdiSubWindow* frame = p.window.variables_frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isMinimized());
  frame->showNormal();
  EXPECT_TRUE(shows_its_grid(names));

  // The next press floats it again, the one after makes it a child that restores whole.
  p.window.speed_button("Variables")->trigger();
  EXPECT_TRUE(p.window.speed_button("Variables")->isChecked());
  EXPECT_TRUE(names->isWindow());
  EXPECT_TRUE(shows_its_grid(names));
  p.window.speed_button("Variables")->trigger();
  EXPECT_FALSE(p.window.speed_button("Variables")->isChecked());
  ASSERT_NE(p.window.variables_frame(), nullptr);
  EXPECT_TRUE(p.window.variables_frame()->isMinimized());
  p.window.variables_frame()->showNormal();
  EXPECT_TRUE(shows_its_grid(names));
  EXPECT_TRUE(p.messages.shown.empty());
}

// Back in the main window, by the button released or by the floating window closed from
// its title bar, the variables window hands the child window that was active its state and
// the focus again.
TEST(VariablesButton, TheActiveChildGetsItsStateAndTheFocusBack) {
  const struct {
    const char* child;
    // Each entry brings its child forward and returns its frame; the captureless lambdas convert
    // to these function pointers.
    QMdiSubWindow* (*bring_forward)(MainWindow&);
  } children[] = {
      {"data editor", [](MainWindow& w) { w.show_data_editor(); return w.data_editor_frame(); }},
      {"command editor", [](MainWindow& w) { w.show_command_editor(); return w.command_editor_frame(); }},
  };
  const struct {
    const char* way;
    void (*dock)(MainWindow&);
  } ways[] = {
      {"button released", [](MainWindow& w) { w.speed_button("Variables")->trigger(); }},
      {"closed from its title bar",
       [](MainWindow& w) {
         w.variables_window()->close();
         QCoreApplication::sendPostedEvents();
       }},
  };
  for (const auto& child : children) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(child.child) + ", " + way.way);
      Program p;
      // Makes the main window active so the focus can be checked after docking; it is set again
      // before that check.
      QApplication::setActiveWindow(&p.window);
      QMdiSubWindow* frame = child.bring_forward(p.window);
      ASSERT_TRUE(frame->isMaximized());
      const QSize maximised = frame->size();
      // Floating and docking the variables window must leave the active child as it was:
      // maximised, the same size, active, with the focus inside.
      p.window.speed_button("Variables")->trigger();
      ASSERT_TRUE(p.window.variables_window()->isWindow());
      way.dock(p.window);
      EXPECT_FALSE(p.window.speed_button("Variables")->isChecked());
      ASSERT_NE(p.window.variables_frame(), nullptr);
      EXPECT_TRUE(p.window.variables_frame()->isMinimized());
      EXPECT_TRUE(frame->isMaximized());
      EXPECT_EQ(frame->size(), maximised);
      EXPECT_EQ(p.window.findChild<QMdiArea*>()->activeSubWindow(), frame);
      QApplication::setActiveWindow(&p.window);
      EXPECT_TRUE(frame->isAncestorOf(QApplication::focusWidget()));
    }
  }
}

TEST(VariablesButton, TheFloatingWindowCoversNoButtonOfTheActiveEditor) {
  const struct {
    const char* editor;
    void (*show)(MainWindow&);
  } cases[] = {
      {"command editor", [](MainWindow& w) { w.show_command_editor(); }},
      {"estimation window", [](MainWindow& w) { w.show_estimation(1); }},
      {"data editor", [](MainWindow& w) { w.show_data_editor(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.editor);
    Program p;
    c.show(p.window);
    QMdiSubWindow* active = p.window.findChild<QMdiArea*>()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    p.window.speed_button("Variables")->trigger();
    const QRect placed = p.window.variables_window()->frameGeometry();
    // At least 300 by 150, yet clear of every visible button of the active child.
    EXPECT_GE(placed.height(), 150);
    EXPECT_GE(placed.width(), 300);
    int buttons = 0;
    for (const QAbstractButton* b : active->widget()->findChildren<QAbstractButton*>()) {
      if (!b->isVisible()) continue;
      ++buttons;
      const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
      EXPECT_FALSE(placed.intersects(at)) << b->text().toStdString();
    }
    // Makes sure visible buttons were found, so the overlap check did not run over nothing.
    EXPECT_GT(buttons, 0);
  }
}

TEST(VariablesWindow, ANameDoubleClickedOrDraggedGoesIntoTheEditingBoxes) {
  Program p;
  MainWindow& window = p.window;
  window.show_estimation(1);
  // Process opens the command editor; the estimation window is restored so it too can take names.
  window.speed_button("Process")->trigger();
  window.estimation_frame()->showNormal();
  QTableWidget* grid = window.variables_window()->grid();
  ASSERT_EQ(grid->item(1, 0)->text(), "LC");
  Q_EMIT grid->cellDoubleClicked(1, 0);
  // A double-clicked name goes into the command editor and into the estimation window's nonlin
  // box, with a blank on each side.
  EXPECT_EQ(window.command_editor()->memo()->toPlainText(), " LC ");
  EXPECT_EQ(window.estimation()->nonlin()->toPlainText(), " LC ");
  // A minimised window takes nothing.
  window.estimation_frame()->showMinimized();
  Q_EMIT grid->cellDoubleClicked(2, 0);
  // The minimised estimation window keeps " LC ".
  EXPECT_EQ(window.estimation()->nonlin()->toPlainText(), " LC ");

  grid->setCurrentCell(2, 0);
  // Dragging from the grid carries the current row's name.
  std::unique_ptr<QMimeData> dragged(grid->model()->mimeData({grid->model()->index(2, 0)}));
  ASSERT_NE(dragged, nullptr);
  EXPECT_TRUE(AcceptNameDrag(dragged.get()));
  QPlainTextEdit* memo = window.estimation()->varmemo();
  EXPECT_TRUE(DropNameIntoMemo(memo, dragged.get()));
  // A dropped name gets one trailing blank and no leading blank.
  EXPECT_EQ(memo->toPlainText(), "LY ");
  QMimeData plain;
  plain.setText("LY");
  // Plain text with the same name is not taken as a name drag.
  EXPECT_FALSE(AcceptNameDrag(&plain));
  EXPECT_TRUE(p.messages.shown.empty());
}

TEST(NameLists, ADragCarriesTheSelectedNameAndAClickStillOpensTheList) {
  QComboBox box;
  box.addItems({"INPT", "LC", "LY"});
  box.setCurrentIndex(2);
  box.resize(120, 24);
  box.show();
  std::vector<std::unique_ptr<QMimeData>> dragged;
  allow_name_drags(&box, [&](QComboBox* source, std::unique_ptr<QMimeData> data) {
    EXPECT_EQ(source, &box);
    dragged.push_back(std::move(data));
  });
  const QPoint at(10, 10);
  QTest::mousePress(&box, Qt::LeftButton, {}, at);
  QTest::mouseMove(&box, at + QPoint(2, 0));  // within the drag distance: not yet a drag
  EXPECT_TRUE(dragged.empty());
  QTest::mouseMove(&box, at + QPoint(QApplication::startDragDistance() + 5, 0));
  QTest::mouseRelease(&box, Qt::LeftButton, {}, at + QPoint(QApplication::startDragDistance() + 5, 0));
  // Past the drag distance one drag reaches the callback and the list stays closed.
  ASSERT_EQ(dragged.size(), 1u);
  EXPECT_FALSE(box.view()->isVisible());
  QPlainTextEdit memo;
  EXPECT_TRUE(DropNameIntoMemo(&memo, dragged.front().get()));
  EXPECT_EQ(memo.toPlainText(), "LY ");

  // A plain click opens the list without starting a drag.
  QTest::mouseClick(&box, Qt::LeftButton, {}, at);
  EXPECT_EQ(dragged.size(), 1u);
  EXPECT_TRUE(box.view()->isVisible());
  box.hidePopup();
}

TEST(PasteData, ACopiedBlockPastesAsANewDataSetTheEngineHolds) {
  const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
  Program p;
  const auto original = std::make_unique<HostWorkspace>(p.window.state().ws);
  // Variables 2 to 3 are LC and LY, observations 1 to 8, with names and descriptions.
  ASSERT_TRUE(p.window.CopyDataToClipboard({2, 3, 1, 8, HeaderRows::kNamesAndDescriptions}));
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(" \tLC\tLY\r\n"));

  dialog_driver::DialogDriver driver;
  // Quarterly from 1960Q1 to 1961Q4: eight quarters of two variables, matching the copied block.
  driver.then("newDataDialog", [](QWidget* w) {
    auto* dialog = dynamic_cast<NewDataDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Pasting data from the clipboard");
    dialog->set_frequency(4);
    dialog->variables_box()->setText("2");
    dialog->start_year_box()->setText("60");
    dialog->start_period_box()->setText("1");
    dialog->end_year_box()->setText("61");
    dialog->end_period_box()->setText("4");
    dialog->accept();
  });
  driver.then("pasteLayoutDialog", [](QWidget* w) {
    auto* dialog = dynamic_cast<PasteLayoutDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // The layout the copy used: a names row, then a descriptions row, dates in the first column.
    dialog->rows_group()->button(PasteLayoutDialog::kNamesThenDescriptions)->click();
    dialog->columns_group()->button(PasteLayoutDialog::kDatesFirst)->click();
    dialog->accept();
  });
  p.window.paste_data_action();
  ASSERT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(p.messages.asked,
            (std::vector<QString>{"All currently loaded data will be lost. Ok to replace it with data from the clipboard?"}));
  const HostWorkspace& ws = p.window.state().ws;
  ASSERT_EQ(ws.shape.nobs, 8);
  ASSERT_EQ(ws.shape.nvars, 2);
  EXPECT_EQ(ws.names[0], "LC");
  EXPECT_EQ(ws.descs[1], original->descs[2]);
  for (int i = 0; i < 8; ++i) {
    // Pasted LC is the original's variable 2, which starts nobs values in; LY, variable 3, starts
    // at 2 × nobs.
    EXPECT_EQ(ws.data[static_cast<std::size_t>(i)], original->data[static_cast<std::size_t>(original->shape.nobs + i)]);
    EXPECT_EQ(ws.data[static_cast<std::size_t>(8 + i)], original->data[static_cast<std::size_t>(2 * original->shape.nobs + i)]);
  }
  // The engine holds the pasted data set: a request reads it back unchanged.
  EXPECT_EQ(engine::retrieve_vars(2).name, "LY");
  std::vector<double> engine_copy(16);
  engine::retrieve_data(engine_copy, 8, 2);
  EXPECT_EQ(engine_copy, std::vector<double>(ws.data.begin(), ws.data.begin() + 16));
  // After the paste the data editor is shown maximised.
  EXPECT_TRUE(p.window.data_editor_frame()->isMaximized());
  EXPECT_EQ(p.window.status_text(), "Current sample from 1960Q1 to 1961Q4. Min 1960Q1 Max 1961Q4. (8 obs.) 2 variables, max 200.");
}

TEST(PasteData, CancelInTheMismatchWarningKeepsTheLoadedData) {
  Program p;
  // One observation of two variables, while the dialog below gives five observations.
  QApplication::clipboard()->setText("A\tB\n1\t2\n");
  dialog_driver::DialogDriver driver;
  driver.then("newDataDialog", [](QWidget* w) {
    auto* dialog = dynamic_cast<NewDataDialog*>(w);
    dialog->set_frequency(1);
    dialog->variables_box()->setText("2");
    dialog->observations_box()->setText("5");
    dialog->accept();
  });
  driver.then("pasteLayoutDialog", [](QWidget* w) {
    auto* dialog = dynamic_cast<PasteLayoutDialog*>(w);
    dialog->rows_group()->button(PasteLayoutDialog::kNamesWithDescriptions)->click();
    dialog->columns_group()->button(PasteLayoutDialog::kDataColumnsOnly)->click();
    dialog->accept();
  });
  // Answers are used in order: the first for the replace question, the second for the mismatch
  // warning.
  p.messages.answers = {true, false};  // replace the data set; then Cancel the mismatch
  p.window.paste_data_action();
  ASSERT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(p.messages.asked.back(),
            "No. of observations or variables did not match specification: the clipboard holds 1 observation of 2 "
            "variables, 5 observations of 2 variables were given.");
  // Still the sample data set, five variables, with LC second in the engine.
  EXPECT_EQ(p.window.state().ws.shape.nvars, 5);
  EXPECT_EQ(engine::retrieve_vars(2).name, "LC");
}

TEST(DataWindows, TheDataEditorOpensTheLargestDataSetAtOnce) {
  Program p;
  MainWindow& window = p.window;
  DataShape shape;
  shape.nobs = 3100;
  shape.nvars = 40;
  ASSERT_TRUE(window.new_data_set(shape));
  QElapsedTimer clock;
  clock.start();
  // Enabled by hand before the editor is shown over the new data set.
  window.speed_button("Data")->setEnabled(true);
  window.show_data_editor();
  QApplication::processEvents();
  const qint64 ms = clock.elapsed();
  std::printf("data editor on 3100 x 40: %lld ms\n", static_cast<long long>(ms));
  // Milliseconds from showing the editor through one pass of events.
  EXPECT_LT(ms, 500);
  EXPECT_EQ(window.data_editor()->model()->rowCount(), 3100);
}

TEST(DataWindows, Screenshots) {
  Program p;
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  p.window.show_data_editor();
  QApplication::processEvents();
  p.window.grab().save(QString(ZV_SCREENSHOT_DIR) + "/data_editor.png");
  // true floats the variables window for its picture; false docks it as a child, which is then
  // maximised.
  p.window.place_variables_window(true);
  QApplication::processEvents();
  p.window.variables_window()->grab().save(QString(ZV_SCREENSHOT_DIR) + "/variables_floating.png");
  p.window.place_variables_window(false);
  p.window.variables_frame()->showMaximized();
  QApplication::processEvents();
  p.window.grab().save(QString(ZV_SCREENSHOT_DIR) + "/variables_child.png");
  EXPECT_TRUE(p.messages.shown.empty());
}

}  // namespace
