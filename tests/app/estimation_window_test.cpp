// The estimation window: what "&Start" sends, what it reads back, and the method menus.
#include "app/estimation_window.h"
#include "app/zvd_host.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QApplication>
#include <QTest>

#include <algorithm>
#include <map>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include "app/command_editor.h"
#include "app/engine_link.h"
#include "app/main_window.h"
#include "app/method_menus.h"
#include "tests/app/app_test_support.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/qt/scratch_dir.h"

namespace {

using namespace zelvorin;
using zelvorin::testing::RecordedEngine;
using zelvorin::testing::RecordedMessages;
using zelvorin::testing::TestHome;

/// The settings a start request carries: a slot and a character setting.
EngineSetting slot_setting(int code, int value) { return {code, false, value, {}}; }
// A text setting carries its string in the last field and a number of 0; the tests compare whole
// settings, so a helper must match build_start_request field for field.
EngineSetting text_setting(int code, const std::string& t) { return {code, true, 0, t}; }

// Searches the menu's items one by one and returns the first with the tag. A tag missing from the
// menu throws std::out_of_range, so a mistyped case fails loudly instead of comparing a wrong
// item.
const MethodItem& item_with_tag(MethodMenu menu, int tag) {
  for (const MethodItem& item : method_items(menu))
    if (item.tag == tag) return item;
  throw std::out_of_range("no such tag");
}

// Each case ties a menu tag to the method, option and caption it chooses. Across this table the
// tens digit less one is the method and the units digit less one the option: for example, tag 24
// gives method 1 and option 3.
TEST(MethodMenus, TagsChooseMethodOptionAndCaption) {
  struct Case {
    MethodMenu menu;
    int tag;
    int method;
    int option;
    const char* caption;
  };
  // Tags 11 and 22 appear in both menus with the same method and option, because method_of_tag is
  // given no menu; only the caption differs.
  const Case cases[] = {
      {MethodMenu::kUnivariate, 11, 0, 0, "Linear regression - Ordinary Least Squares"},
      {MethodMenu::kUnivariate, 22, 1, 1, "Recursive linear regression - 2-stage Recursive Least Squares"},
      {MethodMenu::kUnivariate, 33, 2, 2, "Rolling linear regression - Rolling 2-stage least squares"},
      {MethodMenu::kUnivariate, 43, 3, 2, "Non-linear regression - Nonlinear 2-stage least squares"},
      {MethodMenu::kUnivariate, 52, 4, 1, "Phillips-Hansen estimation - At least one regressor has a drift"},
      {MethodMenu::kUnivariate, 71, 6, 0, "Logit and Probit models"},
      {MethodMenu::kMultivariate, 11, 0, 0, "Unrestricted VAR"},
      {MethodMenu::kMultivariate, 22, 1, 1, "Cointegrating VAR - Restricted intercepts, no trends"},
      {MethodMenu::kMultivariate, 24, 1, 3, "Cointegrating VAR - Unrestricted intercepts, restricted trends"},
      {MethodMenu::kMultivariate, 41, 3, 0, "Restricted SURE method"},
  };
  for (const Case& c : cases) {
    // Labels any failure inside the loop with the case's tag.
    SCOPED_TRACE(c.tag);
    const MethodChoice choice = method_of_tag(c.tag);
    EXPECT_EQ(choice.method, c.method);
    EXPECT_EQ(choice.option, c.option);
    // The caption depends on the menu as well as the item: tag 11 reads "Linear regression -
    // Ordinary Least Squares" in the Univariate menu but "Unrestricted VAR" in the Multivariate
    // one.
    EXPECT_EQ(method_caption(c.menu, item_with_tag(c.menu, c.tag)), QString::fromLatin1(c.caption));
  }
}

// Checks the exact list and order of settings a start request carries for a single-equation and a
// system estimate.
TEST(StartRequest, RegistersSlotsAndTextsInOrder) {
  // Apart from the periods and lines, the defaults of StartInputs decide the four number settings
  // that lead the list.
  StartInputs ols;
  ols.period1 = "1947";
  ols.period2 = "1962";
  // Trailing blanks and runs of blanks collapse: the two lines become " Y INPT X1 ", joined by one
  // blank and padded with one blank at each end.
  ols.lines = {"Y INPT   ", "X1"};
  // Four number settings come first, then the period text with both ends joined by a blank, and
  // the specification text last.
  EXPECT_EQ(build_start_request(ols).settings,
            (std::vector<EngineSetting>{slot_setting(5, 2), slot_setting(6, 1), slot_setting(9, 1), slot_setting(15, 1),
                                        text_setting(2, "1947 1962"), text_setting(3, " Y INPT X1 ")}));

  StartInputs var;
  var.single_page = false;
  var.var_page = true;
  var.system_method = 1;
  var.system_option = 3;
  var.period1 = "1990M10";
  var.period2 = "1999M12";
  // The VAR order box is trimmed before it is sent: " 2 " becomes setting 18 with value 2.
  var.var_order = " 2 ";
  var.lines = {"Y X"};
  // For the system page, setting 5 is 3 instead of 2 and setting 9 is the system method plus one.
  // The VAR order and the option (sent as 3 + 1 = 4) go between the period text and the
  // specification text.
  EXPECT_EQ(build_start_request(var).settings,
            (std::vector<EngineSetting>{slot_setting(5, 3), slot_setting(6, 1), slot_setting(9, 2), slot_setting(15, 1),
                                        text_setting(2, "1990M10 1999M12"), slot_setting(18, 2), slot_setting(19, 4),
                                        text_setting(3, " Y X ")}));

  // SURE sends neither the VAR order nor its option.
  StartInputs sure = var;
  sure.var_page = false;
  sure.system_method = 2;
  // Dropping settings 18 and 19 leaves 6 of the VAR case's 8.
  EXPECT_EQ(build_start_request(sure).settings.size(), 6u);
}

// Checks when the number box of the single-equation page is sent as setting 24 and which value it
// carries.
TEST(StartRequest, NumberBoxes) {
  struct Case {
    int method;
    const char* box;
    int sent;  // slot 24, or 0 with `none`
    bool none;
  };
  // Method 4 sends "0" as it stands. Methods 2 and 5 send -999 for 0, for letters and for "1.5". A
  // padded " 12 " is trimmed to 12, and methods 0 and 3 send no setting 24 at all.
  const Case cases[] = {
      {4, "0", 0, false},      {2, "0", -999, false},   {5, "0", -999, false}, {5, "abc", -999, false},
      {2, " 12 ", 12, false},  {2, "1.5", -999, false}, {0, "12", 0, true},    {3, "12", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    StartInputs in;
    in.single_method = c.method;
    in.window_size = c.box;
    const StartRequest r = build_start_request(in);
    // Only a number setting with code 24 counts as a match.
    const auto it = std::find_if(r.settings.begin(), r.settings.end(),
                                 [](const EngineSetting& s) { return !s.is_text && s.code == 24; });
    if (c.none) {
      EXPECT_EQ(it, r.settings.end());
    } else {
      // ASSERT ends the case before the missing setting would be dereferenced.
      ASSERT_NE(it, r.settings.end());
      EXPECT_EQ(it->value, c.sent);
    }
  }
  // Unlike the number box, a VAR order of "0", letters or nothing leaves setting 18 out of the
  // request instead of sending -999.
  for (const char* order : {"0", "x", ""}) {
    StartInputs in;
    in.single_page = false;
    in.var_page = true;
    in.var_order = order;
    for (const EngineSetting& s : build_start_request(in).settings) EXPECT_NE(s.code, 18) << order;
  }
}

// The specification text, padding included, may hold at most 3117 characters.
TEST(StartRequest, SpecificationOfAtMost3117Characters) {
  StartInputs in;
  in.lines = {QString(3115, 'A')};  // " " + line + " " = 3117
  const StartRequest fits = build_start_request(in);
  ASSERT_FALSE(fits.refused);
  // The specification is always the last setting, so back() holds it.
  EXPECT_EQ(fits.settings.back().text.size(), 3117u);
  // One more character gives 3118, one past the limit.
  in.lines = {QString(3116, 'A')};
  EXPECT_TRUE(build_start_request(in).refused);
  // Sixty lines of 78 join into 60 × 78 + 59 + 2 = 4741 characters. A refused request carries no
  // settings at all, not only no specification.
  in.lines = QStringList(60, QString(78, 'B'));
  const StartRequest box = build_start_request(in);
  EXPECT_TRUE(box.refused);
  EXPECT_TRUE(box.settings.empty());
}

// equation_line puts one blank after each semicolon and drops trailing blanks. A text that already
// has a blank after its semicolon stays as it is, and a final ";" keeps the blank it gains.
TEST(EquationText, LoadedLinesAndTheEquationBoxFile) {
  EXPECT_EQ(equation_line("Y=A;B=C   "), "Y=A; B=C");
  EXPECT_EQ(equation_line("Y=A; B=C"), "Y=A; B=C");
  EXPECT_EQ(equation_line("Y=A;"), "Y=A; ");

  // The engine cuts its text every 78 characters: "GDP" spans columns 77 to 79.
  QString first = QString(76, ' ');
  // The first record ends with "GD" in its last two columns; the next record starts with "P", so
  // "GDP" joins only if records are concatenated without a separator.
  first.replace(0, 6, "Y INPT");
  first += "GD";
  ASSERT_EQ(first.size(), 78);
  QStringList records = {first, "P X;Z" + QString(73, ' ')};
  while (records.size() < 40) records << QString(78, ' ');
  // After joining, "X;Z" gains its blank after the semicolon, and the trailing blanks of every
  // record are dropped.
  EXPECT_EQ(equation_box_lines(records), (QStringList{"Y INPT GDP X; Z"}));

  // A long text breaks at blanks into lines of at most 78 characters.
  QString words;
  // Makes VAR000 to VAR029, 7 characters each with their blank, 210 in all. The chunks of 78, 78
  // and 54 characters cut through VAR011 and VAR022.
  for (int i = 0; i < 30; ++i) words += QStringLiteral("VAR%1 ").arg(i, 3, 10, QChar('0'));
  const QStringList lines = equation_box_lines({words.left(78), words.mid(78, 78), words.mid(156)});
  ASSERT_EQ(lines.size(), 3);
  for (const QString& line : lines) EXPECT_LE(line.size(), 78);
  // Joining the lines with blanks must give back the original words, so breaks fall only at blanks
  // and nothing is lost. Eleven words fill 76 characters, so the lines hold 11, 11 and 8 words.
  EXPECT_EQ(lines.join(' ') + ' ', words);
}

// A monthly data set of 120 observations from 1990M1 with two variables.
struct MonthlyWindow {
  // Builds a data set shape and registers it with the engine before fill_periods, so the period
  // boxes list every month.
  MonthlyWindow() {
    state.temp_folder = temp.path().toStdString();
    DataShape& s = state.ws.shape;
    s.nobs = 120;
    s.nvars = 2;
    s.frequency = 5;
    s.periods_per_year = 12;
    // A two-digit start year of 90 with base 1900 gives 1990.
    s.start_year = 90;
    s.start_period = 1;
    s.century_base = 1900;
    // derive_end works out the last period from the shape; 120 months from 1990M1 end at 1999M12,
    // which the start test reads back.
    derive_end(s);
    state.ws.names[0] = "Y";
    state.ws.names[1] = "GDP";
    state.data_file_name = "macro.zvd";
    register_data_set(state.ws, "macro.zvd", 3);  // the engine holds it, as after a load
    window.fill_periods();
  }
  // The scratch folder is state.temp_folder, where plot files and E$.TTT are looked for.
  zv_qt_test::ScratchDir temp;
  HostState state;
  // Declared after state, so state is built first and the window's reference to it is valid during
  // construction.
  EstimationWindow window{state};
};

TEST(EstimationWindow, TabAndShiftTabLeaveTheEquationAndSpecificationBoxes) {
  RecordedMessages messages;
  MonthlyWindow w;
  EstimationWindow& window = w.window;
  window.show_page(1);
  window.show();
  // The three boxes hold the single-equation, VAR and SURE text.
  for (QPlainTextEdit* box : {window.nonlin(), window.varmemo(), window.surememo()}) {
    box->setPlainText("Y GDP");
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      box->setFocus();
      // Backtab is sent with Shift, as the keyboard sends Shift+Tab.
      QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      QApplication::sendEvent(box, &press);
      EXPECT_EQ(box->toPlainText(), "Y GDP");  // no tab typed into the equation
      // Only the box shown on the current page can hold focus, so the focus check is made only for
      // a visible box.
      if (box->isVisible()) {
        EXPECT_NE(window.focusWidget(), box) << key;
      }
    }
  }
}

TEST(EstimationWindow, StartSendsTheRequestAndReadsTheAnswerBack) {
  RecordedMessages messages;
  MonthlyWindow w;
  EstimationWindow& window = w.window;
  // Index 9 counts ten months from 1990M1.
  EXPECT_EQ(window.period1()->itemText(9), "1990M10");
  EXPECT_EQ(window.period2()->currentText(), "1999M12");
  EXPECT_EQ(window.variables_box()->currentText(), "Y");
  EXPECT_EQ(window.windowTitle(), "Estimate/Predict - macro.zvd");

  w.state.single_method = 4;  // fully modified: a window length of 0 is sent as it stands
  window.show_page(1);
  window.window_size()->setText("0");
  window.period1()->setCurrentIndex(9);
  window.nonlin()->setPlainText("Y GDP");
  // Index 4 is the period text, after the four leading number settings.
  EXPECT_EQ(build_start_request(window.inputs()).settings[4], text_setting(2, "1990M10 1999M12"));

  // The period typed in small letters is upper-cased and found.
  window.period1()->lineEdit()->clear();
  // Typed as separate key events, so the combo box's own typing path upper-cases the text and
  // finds it.
  for (const QChar c : QStringLiteral("1990m10")) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(window.period1()->lineEdit(), &key);
  }

  std::vector<QString> opened;
  // Collects the plot paths instead of opening windows.
  window.open_plot = [&](const QString& path) { opened.push_back(path); };
  RecordedEngine engine_calls;
  // Stands in for the engine: it checks that busy is set during the call, registers sample 14 to
  // 100 and option 7, and reports 3 plots.
  engine_calls.driver = [&](int) {
    EXPECT_TRUE(w.state.busy);
    engine::register_int(slots::kSampleStart, 14);
    engine::register_int(slots::kSampleEnd, 100);
    engine::register_int(slots::kSingleEqOptionOut, 7);
    return 3;
  };
  // With the counter at 5 and 3 plots, the window opens plot8, plot7 and plot6, newest first, and
  // leaves the counter at 8.
  w.state.plot_counter = 5;
  ASSERT_TRUE(window.start());
  EXPECT_FALSE(w.state.busy);

  const QString folder = QString::fromStdString(w.state.temp_folder.string());
  EXPECT_EQ(opened, (std::vector<QString>{folder + "/plot8.$$$", folder + "/plot7.$$$", folder + "/plot6.$$$"}));
  EXPECT_EQ(w.state.plot_counter, 8);
  // Observation 14 from 1990M1 is 13 months later, 1991M2; observation 100 is 99 months later,
  // 1998M4.
  EXPECT_EQ(window.period1()->currentText(), "1991M2");
  EXPECT_EQ(window.period2()->currentText(), "1998M4");
  EXPECT_EQ(w.state.sample_start, 14);
  // The option the engine returned replaces the window-size box's text.
  EXPECT_EQ(window.window_size()->text(), "7");
  EXPECT_TRUE(messages.shown.empty());
}

TEST(EstimationWindow, BoxesReloadWithANameAcrossColumn78Whole) {
  MonthlyWindow w;
  w.window.nonlin()->setPlainText("old");
  // Without E$.TTT the reload reports false and leaves every box unchanged.
  EXPECT_FALSE(w.window.reload_equation_boxes());  // no file: the boxes stay
  EXPECT_EQ(w.window.nonlin()->toPlainText(), "old");
  QFile file(QDir(w.temp.path()).filePath("E$.TTT"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Puts "Y GDP" at the front and "GDP" in columns 76 to 78. The next record starts with "2", so
  // the name across the cut reads "GDP2".
  QString first = QString(75, ' ');
  first.replace(0, 5, "Y GDP");
  file.write((first + "GDP\n" + "2 INPT;X" + QString(70, ' ') + "\n").toLatin1());
  // Fills records 2 to 39 with blanks, 40 records in all.
  for (int i = 2; i < 40; ++i) file.write(QByteArray(78, ' ') + "\n");
  file.close();
  ASSERT_TRUE(w.window.reload_equation_boxes());
  // The reloaded text goes to all three boxes, whichever page is shown.
  for (QPlainTextEdit* box : {w.window.nonlin(), w.window.varmemo(), w.window.surememo()})
    EXPECT_EQ(box->toPlainText(), "Y GDP GDP2 INPT; X");
}

TEST(EstimationWindow, TooLongASpecificationIsRefusedWithoutCallingTheEngine) {
  RecordedMessages messages;
  MonthlyWindow w;
  int calls = 0;
  RecordedEngine engine_calls;
  // Counts each call and returns 0 through the comma operator.
  engine_calls.driver = [&](int) { return ++calls, 0; };
  // The same 4741 characters the StartRequest test refuses, entered here through the box.
  w.window.nonlin()->setPlainText(QStringList(60, QString(78, 'B')).join('\n'));
  EXPECT_FALSE(w.window.start());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(engine_calls.calls.empty());  // nothing registered, nothing cut
  EXPECT_EQ(messages.shown, (std::vector<QString>{"Specification too long: at most 3117 characters"}));
  // A refused start leaves busy cleared.
  EXPECT_FALSE(w.state.busy);
}

TEST(EstimationWindow, PagesFollowTheMethod) {
  MonthlyWindow w;
  w.window.show();
  struct Case {
    int method;
    const char* label;  // "" for no number box
  };
  // Methods 2, 4 and 5 show the number box; 0, 3 and 6 hide it. The loop checks only that the
  // label is non-empty, not its wording.
  const Case cases[] = {{0, ""}, {2, "Window length:"}, {3, ""}, {4, "Length of lag window:"},
                        {5, "Maximum lag to be used:"}, {6, ""}};
  for (const Case& c : cases) {
    w.state.single_method = c.method;
    w.window.show_page(1);
    // Hidden and disabled go together, so a hidden box can't be tabbed into.
    EXPECT_EQ(w.window.window_size()->isVisible(), *c.label != '\0') << c.method;
    EXPECT_EQ(w.window.window_size()->isEnabled(), *c.label != '\0') << c.method;
  }
  // System method 1 uses the VAR box and shows the order box; method 3 uses the SURE box and hides
  // the order box.
  w.state.system_method = 1;
  w.window.show_page(2);
  EXPECT_EQ(w.window.active_box(), w.window.varmemo());
  EXPECT_TRUE(w.window.var_order()->isVisible());
  w.state.system_method = 3;
  w.window.show_page(2);
  EXPECT_EQ(w.window.active_box(), w.window.surememo());
  EXPECT_FALSE(w.window.var_order()->isVisible());
}

// Runs a real estimate on the sample data and checks the engine's first results page.
TEST(EstimationWindow, StartEstimatesTheChosenMethodOverTheChosenPeriod) {
  // What the engine makes of the request: the method, equation and period of the window.
  TestHome home;
  RecordedMessages messages;
  MainWindow window(home.ini());
  ASSERT_TRUE(window.open_data_file(QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string())));
  window.method_action(MethodMenu::kUnivariate, 11)->trigger();  // least squares
  EstimationWindow* e = window.estimation();
  e->period1()->setCurrentIndex(e->period1()->findText("1970Q1"));
  e->period2()->setCurrentIndex(e->period2()->findText("1999Q4"));
  e->nonlin()->setPlainText("LC INPT LY");
  dialog_script::reset();
  // Scripts the engine's dialogs: it closes the results and answers menus 1002 and 1004, the same
  // answers that lead back to the estimation window in the GARCH-M test.
  dialog_script::load("results -> close\nmenu 1002 -> 0\nmenu 1004 -> 1\n");
  ASSERT_TRUE(e->start());
  const auto pages = dialog_script::pages();
  ASSERT_FALSE(pages.empty());
  // True when any line of the first results page contains the text.
  const auto holds = [&](const std::string& text) {
    return std::any_of(pages.front().begin(), pages.front().end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(holds("Ordinary Least Squares Estimation"));
  EXPECT_TRUE(holds("Dependent variable is LC"));
  // From 1970Q1 to 1999Q4 is 30 years of 4 quarters, 120 observations.
  EXPECT_TRUE(holds("120 observations used for estimation from 1970Q1 to 1999Q4"));
  EXPECT_TRUE(holds("INPT"));
  EXPECT_TRUE(holds("LY"));
  dialog_script::reset();
}

// The status line tells the sample of an estimate: the period the boxes hold while it runs
// and after it was cancelled, the sample the engine estimated over once it has.
TEST(EstimationWindow, TheStatusLineShowsTheBoxesPeriodAndThenTheEstimatedSample) {
  TestHome home;
  RecordedMessages messages;
  MainWindow window(home.ini());
  ASSERT_TRUE(window.open_data_file(QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string())));
  window.method_action(MethodMenu::kUnivariate, 11)->trigger();
  EstimationWindow* e = window.estimation();
  e->nonlin()->setPlainText("LC INPT LY");
  // Builds the expected status line; 1960Q1 to 2008Q4 is 49 × 4 = 196 observations.
  const auto status = [](const char* from, const char* to) {
    return QStringLiteral("Current sample from %1 to %2. Min 1960Q1 Max 2008Q4. (196 obs.) 5 variables, max 200.")
        .arg(QLatin1String(from), QLatin1String(to));
  };
  const struct {
    const char* start;
    const char* end;
    int estimated_start;  // observations from 1960Q1 = 1; 0 when the user cancelled
    int estimated_end;
    const char* shown_start;  // the status line afterwards
    const char* shown_end;
  } cases[] = {
      {"1960Q1", "2000Q4", 1, 164, "1960Q1", "2000Q4"},
      {"1960Q1", "2008Q4", 0, 0, "1960Q1", "2008Q4"},  // cancelled in the engine's dialogs
      {"1960Q1", "2008Q4", 2, 196, "1960Q2", "2008Q4"},  // the first observation went to a lag
      {"1970Q1", "1979Q4", 0, 0, "1970Q1", "1979Q4"},
  };
  RecordedEngine engine_calls;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end);
    e->period1()->setCurrentIndex(e->period1()->findText(c.start));
    e->period2()->setCurrentIndex(e->period2()->findText(c.end));
    QString meanwhile;
    // Captures the status line while the engine runs. The sample is registered only when a case
    // has one, which stands for a cancelled estimate.
    engine_calls.driver = [&](int) {
      meanwhile = window.status_text();
      if (c.estimated_start > 0) {
        engine::register_int(slots::kSampleStart, c.estimated_start);
        engine::register_int(slots::kSampleEnd, c.estimated_end);
      }
      return 0;
    };
    ASSERT_TRUE(e->start());
    // During the call the line always shows the boxes' period, whatever the engine later reports.
    EXPECT_EQ(meanwhile, status(c.start, c.end));
    EXPECT_EQ(window.status_text(), status(c.shown_start, c.shown_end));
    // The command editor's status line must mirror the main window's.
    EXPECT_EQ(window.command_editor()->status_line()->text(), window.status_text());
    EXPECT_EQ(e->period1()->currentText(), c.shown_start);
    EXPECT_EQ(e->period2()->currentText(), c.shown_end);
  }
  EXPECT_TRUE(messages.shown.empty());
}

// Backing out of an estimate and then typing another end, or picking one from the list,
// shows the new period in the status line at once, before "&Start"; a box that names no
// observation yet, or an end before the start, leaves the line as it was.
TEST(EstimationWindow, TheStatusLineFollowsThePeriodBoxesAsTheyChange) {
  TestHome home;
  RecordedMessages messages;
  MainWindow window(home.ini());
  window.show();
  ASSERT_TRUE(window.open_data_file(QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string())));
  window.method_action(MethodMenu::kUnivariate, 11)->trigger();
  EstimationWindow* e = window.estimation();
  e->nonlin()->setPlainText("LC INPT LY");
  // Sets the end to 2000Q4. The driver registers no sample, so after the start the line shows the
  // boxes' 1960Q1 to 2000Q4.
  e->period2()->setCurrentIndex(e->period2()->findText("2000Q4"));
  RecordedEngine engine_calls;
  engine_calls.driver = [](int) { return 0; };  // the user backed out in the engine's dialogs
  ASSERT_TRUE(e->start());
  const auto status = [](const char* from, const char* to) {
    return QStringLiteral("Current sample from %1 to %2. Min 1960Q1 Max 2008Q4. (196 obs.) 5 variables, max 200.")
        .arg(QLatin1String(from), QLatin1String(to));
  };
  ASSERT_EQ(window.status_text(), status("1960Q1", "2000Q4"));

  const struct {
    const char* typed_end;  // typed over the end box's text
    const char* shown_start;
    const char* shown_end;
  } typed[] = {
      {"2008Q4", "1960Q1", "2008Q4"},
      {"2005q2", "1960Q1", "2005Q2"},  // typed in lower case: the box takes it in capitals
      {"2007Q", "1960Q1", "2005Q2"},   // not yet a whole label
      {"1959Q4", "1960Q1", "2005Q2"},  // not an observation of the data set
  };
  // The cases run in order: a partial or unknown end leaves the 2005Q2 set by the case before it.
  for (const auto& c : typed) {
    SCOPED_TRACE(c.typed_end);
    // Selecting all first makes the typed text replace the box's text.
    e->period2()->lineEdit()->selectAll();
    QTest::keyClicks(e->period2()->lineEdit(), QString::fromLatin1(c.typed_end));
    EXPECT_EQ(window.status_text(), status(c.shown_start, c.shown_end));
    EXPECT_EQ(window.command_editor()->status_line()->text(), window.status_text());
  }

  // The start picked from its list with the arrow keys; an end before it shows nothing new.
  e->period2()->lineEdit()->selectAll();
  QTest::keyClicks(e->period2()->lineEdit(), QStringLiteral("1999Q4"));
  EXPECT_EQ(window.status_text(), status("1960Q1", "1999Q4"));
  e->period1()->setFocus();
  // Down moves the start from 1960Q1 to the next item in its list.
  QTest::keyClick(e->period1(), Qt::Key_Down);
  EXPECT_EQ(e->period1()->currentText(), "1960Q2");
  EXPECT_EQ(window.status_text(), status("1960Q2", "1999Q4"));
  e->period1()->lineEdit()->selectAll();
  // A start of 2001Q1 after the end 1999Q4 is ignored by the status line.
  QTest::keyClicks(e->period1()->lineEdit(), QStringLiteral("2001Q1"));
  EXPECT_EQ(window.status_text(), status("1960Q2", "1999Q4"));
  EXPECT_TRUE(messages.shown.empty());
}

// After a GARCH-M estimate the user moves to least squares in the engine's menus (the
// Backtracking Menu's "Choose estimation method"): least squares is then the window's
// method, in its heading, its help, the Univariate menu's check mark and the next "&Start".
TEST(EstimationWindow, AMethodChosenInTheEnginesMenusBecomesTheWindowsMethod) {
  TestHome home;
  RecordedMessages messages;
  MainWindow window(home.ini());
  ASSERT_TRUE(window.open_data_file(QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string())));
  // Tag 19 chooses GARCH-M estimation, as the heading check shows.
  window.method_action(MethodMenu::kUnivariate, 19)->trigger();
  EstimationWindow* e = window.estimation();
  EXPECT_EQ(e->status_text(), "Linear regression - GARCH-M estimation");
  e->nonlin()->setPlainText("LC INPT LY");
  dialog_script::reset();
  // The "once" entry answers only the first showing of menu 1004, which picks a new method; the
  // later "menu 1004 -> 1" returns to the window.
  dialog_script::load(
      "menu 1017 -> 0\n"         // GARCH Estimation Menu: to the Backtracking Menu
      "menu 1004 -> 2 once\n"    // choose estimation method for the same equation and sample
      "menu 1014 -> 1\n"         // ordinary least squares
      "results -> close\n"
      "menu 1002 -> 0\n"
      "menu 1004 -> 1\n");       // back to the estimation window
  ASSERT_TRUE(e->start());
  // On failure the whole dialog transcript is printed.
  EXPECT_TRUE(dialog_script::failures().empty()) << dialog_script::transcript_text();
  ASSERT_FALSE(dialog_script::pages().empty());
  EXPECT_TRUE(dialog_script::page_has(dialog_script::pages().front(), "Ordinary Least Squares Estimation"));
  EXPECT_EQ(e->status_text(), "Linear regression - Ordinary Least Squares");
  // The help context follows the method: 20141 for least squares.
  EXPECT_EQ(e->help_context(), 20141);
  EXPECT_TRUE(window.method_action(MethodMenu::kUnivariate, 11)->isChecked());
  // The check mark moves to the new method, so only one Univariate action is checked.
  EXPECT_FALSE(window.method_action(MethodMenu::kUnivariate, 19)->isChecked());
  // Least squares has option 0, as tag 11 gives in the MethodMenus table.
  EXPECT_EQ(e->inputs().single_option, 0);
  dialog_script::reset();
}

TEST(MainWindowMethods, MenuChoiceShowsTheEstimationWindow) {
  TestHome home;
  RecordedMessages messages;
  MainWindow window(home.ini());
  // A fixed size makes the saved screenshot the same on each run.
  window.resize(900, 640);
  window.show();
  ASSERT_TRUE(window.open_data_file(QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string())));
  ASSERT_GT(window.estimation()->period1()->count(), 0);

  // Tag 33 chooses rolling regression: method 2, option 2.
  QAction* rolling = window.method_action(MethodMenu::kUnivariate, 33);
  ASSERT_NE(rolling, nullptr);
  rolling->trigger();
  EXPECT_EQ(window.state().single_method, 2);
  EXPECT_EQ(window.state().single_option, 2);
  EXPECT_TRUE(rolling->isChecked());
  EXPECT_EQ(window.estimation()->status_text(), "Rolling linear regression - Rolling 2-stage least squares");
  EXPECT_EQ(window.estimation()->help_context(), 20473);
  EXPECT_TRUE(window.estimation_frame()->isVisible());
  window.estimation()->nonlin()->setPlainText("Y INPT X");

  // Tag 24 chooses the cointegrating VAR, method 1 with option 3, and switches the window to its
  // system page.
  QAction* coint = window.method_action(MethodMenu::kMultivariate, 24);
  coint->trigger();
  EXPECT_EQ(window.state().system_method, 1);
  EXPECT_EQ(window.state().system_option, 3);
  EXPECT_EQ(window.estimation()->outer_page(), 2);
  // Going back to a Univariate item returns to page 1 and unchecks the rolling action.
  window.method_action(MethodMenu::kUnivariate, 11)->trigger();
  EXPECT_FALSE(rolling->isChecked());
  EXPECT_EQ(window.estimation()->outer_page(), 1);
  // Creates the screenshot folder if it doesn't exist, so save() has somewhere to write.
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  QApplication::processEvents();  // lays out the status line after its last change
  window.grab().save(QString(ZV_SCREENSHOT_DIR) + "/main_window_estimation.png");
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
