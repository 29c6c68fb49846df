// The question exports driven as the engine calls them and as a user answers them.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <cstring>
#include <string>

#include "dialogs/check_button_group.h"
#include "dialogs/option_form.h"
#include "qtshared/dialog_folder.h"
#include "qtshared/help.h"
#include "shared/dialog_folder.h"
#include "shared/pravel_api.h"
#include "shared/temp_files.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/dialog_exports.h"

namespace {

using dialog_driver::child;
using dialog_driver::click;
using dialog_driver::DialogDriver;
using dialog_driver::screenshot;
using dialog_driver::type;
using zv_test::field;

/// Items of `width` characters each, as the engine passes option lines and names.
std::string items(std::initializer_list<std::string> list, std::size_t width) {
  std::string out;
  // Each name becomes a field of exactly `width` characters, so item i begins at offset i*width.
  // Three names at width 14 make a 42-character block, which the exports split back into names by
  // position.
  for (const std::string& s : list) out += field(s, width);
  return out;
}

TEST(QuestionForms, IntegerAnswers) {
  // One row per answer: the text typed into the edit box, the button pressed, and the value and
  // status the export must write back.
  struct Case {
    const char* typed;
    const char* button;
    int16_t value, status;
  };
  // Every refused answer, whether it is not a number, out of range, empty or cancelled, must set
  // the value to -999 and the status to 2. For example, 40000 is above 32767, the int16_t maximum,
  // so it is refused, while 32767 itself is accepted. " -17 " shows that blanks around a number do
  // not make it invalid.
  const Case cases[] = {
      {"42", "ok", 42, 1},       {" -17 ", "ok", -17, 1},    {"abc", "ok", -999, 2},
      {"40000", "ok", -999, 2},  {"32767", "ok", 32767, 1},  {"", "ok", -999, 2},
      {"12", "cancel", -999, 2},
  };
  const std::string msg = "How many lags?";
  const int16_t msglen = static_cast<int16_t>(msg.size());
  for (const Case& c : cases) {
    // A fresh driver for each case, so a handler left over from the previous case cannot answer
    // this form.
    DialogDriver driver;
    // The handler is keyed by the form's class name and runs while GetIntegerP is blocked showing
    // the form. That is why capturing `c` by reference is enough: the handler runs before the loop
    // moves on.
    driver.then("Tgetint", [&](QWidget* form) {
      if (std::string(c.typed) == "42") screenshot(form, "integer");
      type(form, "answer", c.typed);
      click(form, c.button);
    });
    // The starting value of 4 matches no expected result, so each check proves the export
    // overwrote it.
    int16_t value = 4, status = 2;
    const int16_t help = 0;
    GetIntegerP(&msglen, &help, &value, &status, msg.data());
    // finish() reports whether every queued handler ran. failure() explains why not, so a form
    // that never opened fails here and not as a wrong value.
    EXPECT_TRUE(driver.finish()) << driver.failure();
    EXPECT_EQ(value, c.value) << c.typed;
    EXPECT_EQ(status, c.status) << c.typed;
  }
}

TEST(QuestionForms, IntegerThatMustBeAnsweredCannotBeCancelled) {
  const std::string msg = "Order of the VAR:";
  const int16_t msglen = static_cast<int16_t>(msg.size());
  DialogDriver driver;
  driver.then("Tgetint", [](QWidget* form) {
    // A status of 1 on input makes the question compulsory: Cancel is disabled and Escape does
    // nothing. Only OK can close the form.
    EXPECT_FALSE(child<QPushButton>(form, "cancel")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(form, "answer")->text(), "3");  // the value passed in
    QTest::keyClick(form, Qt::Key_Escape);                     // ignored
    EXPECT_TRUE(form->isVisible());
    click(form, "ok");
  });
  // The value passed in (3) is shown as the default answer. Pressing OK without typing returns it
  // unchanged, with status 1.
  int16_t value = 3, status = 1;
  const int16_t help = 0;
  GetIntegerP(&msglen, &help, &value, &status, msg.data());
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(value, 3);
  EXPECT_EQ(status, 1);
}

TEST(QuestionForms, RealRefusesOkUntilTheAnswerIsANumber) {
  const std::string msg = "Damping factor:";
  const int16_t msglen = static_cast<int16_t>(msg.size());
  const int16_t help = 2019;
  DialogDriver driver;
  driver.then("Tgetfloat", [](QWidget* form) {
    screenshot(form, "real");
    // The incoming 0.01f is shown with three decimals, as "0.010", not in float's full precision.
    EXPECT_EQ(child<QLineEdit>(form, "answer")->text(), "0.010");  // 3 decimals
    // A help context of 2019 is passed, yet the real-number form keeps its Help button disabled.
    EXPECT_FALSE(child<QPushButton>(form, "help")->isEnabled());   // always off here
    type(form, "answer", "abc");
    click(form, "ok");
    // OK with "abc" leaves the form open instead of returning, so the second, valid answer is the
    // one that reaches the caller.
    EXPECT_TRUE(form->isVisible());  // refused
    type(form, "answer", "2.5");
    click(form, "ok");
  });
  int16_t status = 0;
  float value = 0.01f;
  GetRealP(&msglen, &help, &status, &value, msg.data());
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(value, 2.5f);

  // A second driver for a second call: each driver serves one export call. Cancelling writes -999
  // into the value and 2 into the status, as the integer form does.
  DialogDriver cancelled;
  cancelled.then("Tgetfloat", [](QWidget* form) { click(form, "cancel"); });
  GetRealP(&msglen, &help, &status, &value, msg.data());
  EXPECT_TRUE(cancelled.finish()) << cancelled.failure();
  EXPECT_EQ(status, 2);
  EXPECT_EQ(value, -999.0f);
}

TEST(QuestionForms, NumbersTypedUnderACommaLocale) {
  // The process-wide default locale switches to German, where "," is the decimal separator and "."
  // groups thousands. It is reset to C before the checks at the end of this test.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const std::string msg = "Damping factor:";
  const int16_t msglen = static_cast<int16_t>(msg.size()), help = 0;
  // Both the C-style "2.5" and the German "2,5" must parse to 2.5 under the comma locale, so a
  // user can type either.
  for (const char* typed : {"2.5", "2,5"}) {
    SCOPED_TRACE(typed);
    DialogDriver driver;
    driver.then("Tgetfloat", [typed](QWidget* form) {
      type(form, "answer", typed);
      click(form, "ok");
    });
    int16_t status = 0;
    float value = 0.01f;
    GetRealP(&msglen, &help, &status, &value, msg.data());
    EXPECT_TRUE(driver.finish()) << driver.failure();
    EXPECT_EQ(value, 2.5f);
  }

  // The grid reads its numbers under the same comma locale: "-0,25" is German decimal notation.
  // "1.234,5" uses "." as the thousands separator and parses to 1234.5. "2.5" is still taken as
  // 2.5.
  const std::string names = items({"A0", "A1", "B"}, 14);
  const int16_t n = 3, namewidth = 14;
  double values[3] = {0.0, 0.0, 0.0};
  DialogDriver driver;
  driver.then("Tvargrid", [](QWidget* form) {
    auto* grid = child<QTableWidget>(form, "grid");
    grid->item(0, 1)->setText("2.5");
    grid->item(1, 1)->setText("-0,25");
    grid->item(2, 1)->setText("1.234,5");
    click(form, "ok");
  });
  int16_t status = 0;
  GetValuesP(values, msg.data(), names.data(), &status, &msglen, &n, &namewidth, &help);
  EXPECT_TRUE(driver.finish()) << driver.failure();
  // The C locale is restored as soon as the form has closed, so later tests and the checks below
  // run with the default number format.
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(values[0], 2.5);
  EXPECT_EQ(values[1], -0.25);
  EXPECT_EQ(values[2], 1234.5);
}

TEST(QuestionForms, StringDefaultsAndWriteBack) {
  struct Case {
    const char* start;   // the caller's field
    const char* shown;   // what the edit box starts with
    const char* typed;   // nullptr: keep
    const char* button;
    const char* back;    // the field afterwards
    int16_t status;
  };
  // The width of 6 limits what can be written back: the typed "INVESTMENTS" is cut to "INVEST".
  // Cancel leaves the caller's field exactly as it was, and a start beginning with a blank means
  // the edit box opens empty.
  const Case cases[] = {
      {"GDP", "GDP", nullptr, "ok", "GDP", 1},
      {" GDP", "", "CONS", "ok", "CONS", 1},            // a leading blank means no default
      {"GDP", "GDP", "INVESTMENTS", "ok", "INVEST", 1},  // at most the field's width
      {"GDP", "GDP", "X", "cancel", "GDP", 2},          // left as it was
      {"", "", "caf\xc3\xa9", "ok", "caf\xe9", 1},      // Latin-1 in the field
  };
  const std::string msg = "Name of the new variable:";
  const int16_t msglen = static_cast<int16_t>(msg.size());
  const int16_t width = 6;
  for (const Case& c : cases) {
    DialogDriver driver;
    driver.then("Tgetstr", [&](QWidget* form) {
      if (std::string(c.start) == " GDP") screenshot(form, "string");
      EXPECT_EQ(child<QLineEdit>(form, "answer")->text(), QString(c.shown));
      // The typed text goes through QString::fromUtf8, so non-ASCII input reaches the form as
      // Unicode. What returns in the field is the encoding the caller's buffer holds.
      if (c.typed != nullptr) type(form, "answer", QString::fromUtf8(c.typed));
      click(form, c.button);
    });
    // The caller's buffer is exactly `width` characters, padded by field. GetStringP writes its
    // answer into this same buffer in place.
    std::string text = field(c.start, width);
    int16_t status = 0;
    const int16_t help = 0;
    GetStringP(&msglen, &width, &help, &status, msg.data(), text.data());
    EXPECT_TRUE(driver.finish()) << driver.failure();
    // The whole buffer is compared, padding included, so any stray characters past the answer also
    // fail the test.
    EXPECT_EQ(text, field(c.back, width)) << c.start;
    EXPECT_EQ(status, c.status) << c.start;
  }
}

TEST(QuestionForms, YesNoAnswers) {
  struct Case {
    const char* button;
    int16_t status, answer;
  };
  // The status uses 6 for yes, 7 for no and 2 for cancel. The answer flag is 1 only for yes: both
  // no and cancel write 0.
  const Case cases[] = {{"yes", 6, 1}, {"no", 7, 0}, {"cancel", 2, 0}};
  const std::string msg = "Are you sure you want to exit Zelvorin?";
  const int16_t msglen = static_cast<int16_t>(msg.size());
  for (const Case& c : cases) {
    DialogDriver driver;
    driver.then("Tgetlogical", [&](QWidget* form) {
      if (std::string(c.button) == "yes") screenshot(form, "yes_no");
      click(form, c.button);
    });
    // An answer of 5 is not a possible result, so each case proves the export wrote the flag.
    int16_t answer = 5, status = 0;
    const int16_t help = 0;
    GetLogP(&msglen, &answer, &help, &status, msg.data());
    EXPECT_TRUE(driver.finish()) << driver.failure();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(answer, c.answer);
  }
}

TEST(QuestionForms, SingleChoiceHeights) {
  // Heights grow by 24 pixels per option from a base of 200, up to 11 options: 24*11+200 = 464.
  // From 12 options on, the form stays at 464 and only the inner group grows, to 24n+24. For 30
  // options that is 744 pixels inside a 464-pixel form, which is why a scroll bar appears.
  for (const int n : {1, 5, 11, 12, 30}) {
    const pravel::OptionLayout l = pravel::option_layout(n);
    if (n < 12) {
      EXPECT_EQ(l.form_height, 24 * n + 200);
      EXPECT_EQ(l.group_height, 0);
    } else {
      EXPECT_EQ(l.form_height, 464);
      EXPECT_EQ(l.group_height, 24 * n + 24);
    }
  }
  // The shown forms follow the rule: 11 options fill the form, 12 scroll.
  for (const int n : {11, 12, 30}) {
    std::string options;
    // Each option is an 80-character field starting with a digit, the layout the engine uses for
    // menu lines.
    for (int i = 0; i < n; ++i) options += field(std::to_string(i % 10) + ". Option " + std::to_string(i), 80);
    const std::string title = "Menu of " + std::to_string(n);
    const int16_t titlelen = static_cast<int16_t>(title.size()), nopts = static_cast<int16_t>(n),
                  width = 80, help = 0;
    DialogDriver driver;
    driver.then("Tget1option", [n](QWidget* form) {
      // The real form must match what option_layout computes, so the layout function and the built
      // form cannot drift apart.
      EXPECT_EQ(form->height(), n < 12 ? 24 * n + 200 : 464);
      const QGroupBox* group = child<QGroupBox>(form, "options");
      if (n >= 12) {
        EXPECT_EQ(group->height(), 24 * n + 24);
        // Only at 30 options is the group (744 pixels) clearly taller than the scroll area. A
        // positive scroll-bar maximum shows the content really scrolls.
        if (n == 30) {
          EXPECT_GT(child<QScrollArea>(form, "scrollBox")->verticalScrollBar()->maximum(), 0);
        }
      }
      // Cancel is pressed in every case, so the expected status is 2 whatever the size.
      click(form, "cancel");
    });
    int16_t status = 0, index = 0;
    GET1OPTIONP(&titlelen, &nopts, &width, &help, &status, &index, title.data(), options.data());
    EXPECT_TRUE(driver.finish()) << driver.failure();
    EXPECT_EQ(status, 2);
  }
}

TEST(QuestionForms, SingleChoiceKeysAndHelpTopics) {
  const std::string title = "Backtracking Menu";
  const std::string options = items({"0. Return to Action Menu", "2. Choose estimation method",
                                     "3. Define new sample period", "Quit"},
                                    80);
  const int16_t titlelen = static_cast<int16_t>(title.size()), nopts = 4, width = 80, help = 2014;
  DialogDriver driver;
  driver.then("Tget1option", [](QWidget* form) {
    screenshot(form, "single_choice");
    EXPECT_EQ(form->windowTitle(), "Backtracking Menu");
    // An index of 2 passed in preselects the third radio button, "option2".
    EXPECT_TRUE(child<QRadioButton>(form, "option2")->isChecked());  // the index passed in
    QTest::keyClick(form, Qt::Key_F2);
    // F2 asks for help on the selected option: the menu's topic 2014, times 10, plus the option's
    // leading digit 3, gives 20143.
    EXPECT_EQ(qtshared::help::last_topic(), 20143);
    QTest::keyClick(form, Qt::Key_Down);
    // From option2, the first Down reaches option3 and the second finds no option below, so the
    // selection stays on option3.
    QTest::keyClick(form, Qt::Key_Down);  // stops at the last
    EXPECT_TRUE(child<QRadioButton>(form, "option3")->isChecked());
    // The selected "Quit" has no leading digit, so F2 falls back to the menu's own topic, 2014. F1
    // always uses 2014.
    QTest::keyClick(form, Qt::Key_F2);    // "Quit" starts with a letter
    EXPECT_EQ(qtshared::help::last_topic(), 2014);
    QTest::keyClick(form, Qt::Key_F1);
    EXPECT_EQ(qtshared::help::last_topic(), 2014);
    for (int i = 0; i < 5; ++i) QTest::keyClick(form, Qt::Key_Up);  // stops at the first
    EXPECT_TRUE(child<QRadioButton>(form, "option0")->isChecked());
    QTest::keyClick(form, Qt::Key_F2);  // topic 20140 is not in the help file: the menu's topic
    EXPECT_EQ(qtshared::help::last_topic(), 2014);
    // One Down from option0 selects option1. OK then returns index 1 with status 1.
    QTest::keyClick(form, Qt::Key_Down);
    click(form, "ok");
  });
  int16_t status = 0, index = 2;
  GET1OPTIONP(&titlelen, &nopts, &width, &help, &status, &index, title.data(), options.data());
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(index, 1);

  // option_topic applies the same rule directly: context 2019 with a line starting "3" gives
  // 20193. The small context 500 stays 500, so there F2 behaves like F1.
  EXPECT_EQ(pravel::option_topic(500, "3. x"), 500);  // small contexts: F2 acts as F1
  EXPECT_EQ(pravel::option_topic(2019, "3. x"), 20193);
}

TEST(QuestionForms, CheckGroupLayout) {
  // 7 items in one column of a group 228 pixels high with a 16-pixel font.
  std::vector<QRect> r = pravel::check_group_layout(7, 1, 200, 228, 16);
  ASSERT_EQ(r.size(), 7u);
  // The first box sits at (8, 19), 190 pixels wide with a 29-pixel row pitch. Row 6 is therefore
  // at 19 + 6*29 = 193, and seven rows end inside the 228-pixel group.
  EXPECT_EQ(r[0], QRect(8, 19, 190, 29));
  EXPECT_EQ(r[6].top(), 19 + 6 * 29);
  // 5 items in 2 columns fill column by column: rows 3.
  r = pravel::check_group_layout(5, 2, 210, 100, 10);
  EXPECT_EQ(r[2].left(), 8);
  EXPECT_EQ(r[3].left(), 100 + 8);
  EXPECT_EQ(r[3].top(), r[0].top());
  // Columns clamp to 1..16.
  pravel::CheckButtonGroup group;
  group.set_items({"a", "b", "c"});
  // Out-of-range column counts are clamped, not rejected: 0 becomes 1 and 20 becomes 16.
  group.set_columns(0);
  EXPECT_EQ(group.columns(), 1);
  group.set_columns(20);
  EXPECT_EQ(group.columns(), 16);
  // The item index clamps, checks its box and clears the previous one.
  group.set_item_index(1);
  // With three items, index 7 is clamped to the last, 2. Only that box stays checked, so box 1,
  // checked by the previous call, is cleared. set_checked with -1 gives 0 here, and checked() on a
  // missing index (9) returns 0.
  group.set_item_index(7);
  EXPECT_EQ(group.item_index(), 2);
  EXPECT_EQ(group.checked(1), 0);
  EXPECT_EQ(group.checked(2), 1);
  group.set_checked(0, -1);
  EXPECT_EQ(group.checked(0), 0);
  EXPECT_EQ(group.checked(9), 0);
  // A group too small for its items keeps rows as high as the font.
  r = pravel::check_group_layout(10, 1, 200, 50, 16);
  // Ten 16-pixel rows cannot fit in 50 pixels. The row pitch falls to the font height, 16, and
  // goes no lower, so the rows overflow the group instead of overlapping.
  EXPECT_EQ(r[1].top() - r[0].top(), 16);
}

TEST(QuestionForms, SeveralChoicesReadAndWriteTheFlags) {
  const std::string title = "Choose the variables to keep";
  const std::string options = items({"GDP", "CONS", "INV", "GOV"}, 40);
  const int16_t titlelen = static_cast<int16_t>(title.size()), nopts = 4, width = 40, help = 0;
  // Flags go in as 1, 0, -1, 0. The -1 shows that any non-zero value counts as checked, and on OK
  // each flag comes back as 0 or 1.
  int16_t flags[4] = {1, 0, -1, 0};
  DialogDriver driver;
  driver.then("Tgetsomeoptions", [](QWidget* form) {
    screenshot(form, "several_choices");
    // A check-box form is 120 pixels plus 24 per item, here 216 for four items.
    EXPECT_EQ(form->height(), 24 * 4 + 120);
    auto* group = child<pravel::CheckButtonGroup>(form, "options");
    EXPECT_TRUE(group->box(0)->isChecked());
    EXPECT_TRUE(group->box(2)->isChecked());  // any non-zero flag
    // Each click toggles a box: box 1 turns on and box 0 turns off. Box 2 is untouched, so after
    // OK the flags are 0, 1, 1, 0, with the -1 rewritten as 1.
    group->box(1)->click();
    group->box(0)->click();
    click(form, "ok");
  });
  int16_t status = 0;
  GETSOMEOPTIONSP(&titlelen, &nopts, &width, &help, &status, flags, title.data(), options.data());
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 1);
  EXPECT_EQ(flags[2], 1);
  EXPECT_EQ(flags[3], 0);

  DialogDriver cancelled;
  cancelled.then("Tgetsomeoptions", [](QWidget* form) {
    // The click on box 3 changes only the form. Cancel writes no flag back, so flags[3] is still
    // the 0 written by the previous call.
    child<pravel::CheckButtonGroup>(form, "options")->box(3)->click();
    click(form, "cancel");
  });
  GETSOMEOPTIONSP(&titlelen, &nopts, &width, &help, &status, flags, title.data(), options.data());
  EXPECT_TRUE(cancelled.finish()) << cancelled.failure();
  EXPECT_EQ(status, 2);
  EXPECT_EQ(flags[3], 0);  // left as they were
}

TEST(QuestionForms, ValueGrid) {
  const std::string msg = "Initial values of the parameters:";
  const std::string names = items({"A0", "A1", "B"}, 14);
  const int16_t msglen = static_cast<int16_t>(msg.size()), n = 3, namewidth = 14, help = 0;
  // 1e-20 checks that the grid shows very small values in exponent form ("1e-20") rather than
  // rounding them to zero, and that it reads them back exactly.
  double values[3] = {0.5, 1e-20, 3.0};
  DialogDriver driver;
  driver.then("Tvargrid", [](QWidget* form) {
    screenshot(form, "value_grid");
    auto* grid = child<QTableWidget>(form, "grid");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Parameters");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Estimates");
    EXPECT_EQ(grid->item(1, 0)->text(), "A1");
    EXPECT_EQ(grid->item(0, 1)->text(), "0.5");
    EXPECT_EQ(grid->item(1, 1)->text(), "1e-20");
    grid->item(2, 1)->setText("x");
    click(form, "ok");
    // A cell that is not a number keeps the form open, and the grid moves its current row to that
    // cell, row 2, so the user sees which value to correct.
    EXPECT_TRUE(form->isVisible());  // refused while a cell is not a number
    EXPECT_EQ(grid->currentRow(), 2);
    grid->item(2, 1)->setText("-4.25");
    click(form, "ok");
  });
  int16_t status = 0;
  GetValuesP(values, msg.data(), names.data(), &status, &msglen, &n, &namewidth, &help);
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(values[0], 0.5);
  EXPECT_EQ(values[1], 1e-20);
  EXPECT_EQ(values[2], -4.25);
}

TEST(QuestionForms, MessageBoxHelpDoesNotCloseIt) {
  const std::string msg = "The likelihood function is not defined!";
  // Kind 2 produces an "Error" title and an icon. A non-zero help context (1000) adds a Help
  // button.
  const int16_t msglen = static_cast<int16_t>(msg.size()), help = 1000, kind = 2;
  DialogDriver driver;
  driver.then("messageBox", [](QWidget* form) {
    screenshot(form, "message_box");
    EXPECT_EQ(form->windowTitle(), "Error");
    EXPECT_EQ(child<QLabel>(form, "text")->text(), "The likelihood function is not defined!");
    // Help opens a child "helpWindow" on topic 1000 but does not close the message box. Only OK
    // closes it, so the export returns after OK alone.
    click(form, "help");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(qtshared::help::last_topic(), 1000);
    QWidget* help_window = form->findChild<QWidget*>("helpWindow");
    ASSERT_NE(help_window, nullptr);
    EXPECT_TRUE(help_window->isVisible());
    screenshot(help_window, "help_window");
    click(form, "ok");
  });
  GetOKP(&msglen, &help, &kind, msg.data());
  EXPECT_TRUE(driver.finish()) << driver.failure();

  // With no help context there is no Help button, and kind 9 shows no icon label.
  const int16_t no_help = 0, plain = 9;
  DialogDriver second;
  second.then("messageBox", [](QWidget* form) {
    EXPECT_EQ(form->findChild<QPushButton*>("help"), nullptr);
    EXPECT_EQ(form->findChild<QLabel*>("icon"), nullptr);
    click(form, "ok");
  });
  GetOKP(&msglen, &no_help, &plain, msg.data());
  EXPECT_TRUE(second.finish()) << second.failure();
}

TEST(QuestionForms, InformationShowsEveryLineWithItsBlanks) {
  // Three 30-character lines, the last one all blanks.
  const std::string text = items({"  Critical values", "  5%    -2.86", ""}, 30);
  const int16_t nlines = 3, width = 30;
  DialogDriver driver;
  driver.then("Tinformation", [](QWidget* form) {
    screenshot(form, "information");
    // The memo joins the lines with "\n", keeps each line's trailing blanks up to 30 characters,
    // keeps the all-blank last line, and adds no newline at the end.
    EXPECT_EQ(child<QPlainTextEdit>(form, "memo")->toPlainText(),
              QString("  Critical values             \n  5%    -2.86                 \n") +
                  QString(30, ' '));
    EXPECT_TRUE(child<QPlainTextEdit>(form, "memo")->isReadOnly());
    click(form, "ok");
  });
  GetOKLongP(&nlines, &width, text.data());
  EXPECT_TRUE(driver.finish()) << driver.failure();
}

TEST(QuestionForms, FileDialogsFiltersAndWidths) {
  const QString dir = QString::fromLocal8Bit(std::getenv(temp_files::kSessionFolderVariable));
  {
    // A 1024-character blank field receives the chosen path, left-aligned and padded with blanks.
    std::string name = field("", 1024);
    const int16_t namelen = 1024, unused = 0;
    // Mode 2 asks for a save dialog. On success the export sets mode to 1.
    int16_t mode = 2;
    DialogDriver driver;
    driver.then("fileDialog", [&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      screenshot(w, "file_save");
      EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
      // The "LST" extension selects the variable-list filter first among four filters.
      EXPECT_EQ(d->selectedNameFilter(), "Variable list files (*.LST *.lst)");
      EXPECT_EQ(d->nameFilters().size(), 4);
      dialog_driver::choose_file(d, dir + "/regressors");
    });
    GetFileP(&namelen, &unused, &mode, name.data(), "LST");
    EXPECT_TRUE(driver.finish()) << driver.failure();
    EXPECT_EQ(mode, 1);
    // The name was chosen without an extension. The dialog appends ".lst", the lower-case form of
    // the filter's extension.
    EXPECT_EQ(name, field((dir + "/regressors.lst").toStdString(), 1024));
  }
  {
    // A path longer than the caller's field is refused with an error box; then cancelled.
    std::string name = field("", 20);
    const int16_t namelen = 20, unused = 0;
    // Mode 3 with a 20-character field: the dialog offers only the ZVD filter, and any path longer
    // than the field is refused.
    int16_t mode = 3;
    DialogDriver driver;
    driver.then("fileDialog", [&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      EXPECT_EQ(d->nameFilters(), QStringList{"Zelvorin data files (*.zvd)"});
      dialog_driver::choose_file(d, dir + "/a-rather-long-file-name.zvd");
      // The file dialog stays open after the refused choice, so reject() is needed to end the
      // call. Cancelling sets mode to 2 and leaves the field blank.
      EXPECT_TRUE(d->isVisible());
      d->reject();
    });
    // This handler is queued second because the error box opens after the file dialog, while the
    // too-long name is being refused. Its text names the 20-character limit.
    driver.then("messageBox", [](QWidget* form) {
      EXPECT_TRUE(child<QLabel>(form, "text")->text().contains("at most 20 characters"));
      click(form, "ok");
    });
    GetFileP(&namelen, &unused, &mode, name.data(), "ZVD");
    EXPECT_TRUE(driver.finish()) << driver.failure();
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(name, field("", 20));
  }
  {
    // A ZVD file opened to be added to the data set: an open dialog for ZVD files only,
    // which never offers to overwrite it.
    std::string name = field("", 1024);
    const int16_t namelen = 1024, unused = 0;
    // Mode 1 opens an existing file: an open dialog, not a save dialog, with the ZVD filter only.
    int16_t mode = 1;
    DialogDriver driver;
    driver.then("fileDialog", [&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
      EXPECT_EQ(d->nameFilters(), QStringList{"Zelvorin data files (*.zvd)"});
      d->reject();
    });
    GetFileP(&namelen, &unused, &mode, name.data(), "ZVD");
    EXPECT_TRUE(driver.finish()) << driver.failure();
    EXPECT_EQ(mode, 2);
  }
}

// A name typed with blanks at its ends is the name without them: the question about an
// existing file is about that file, and it is the name returned.
TEST(QuestionForms, AFileNameLosesItsEndBlanksBeforeTheExistenceQuestion) {
  const QString dir = QString::fromLocal8Bit(std::getenv(temp_files::kSessionFolderVariable));
  {
    QFile kept(dir + "/kept.zvd");
    // The file must exist for the overwrite question to appear. The inner scope closes it before
    // the dialog runs.
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  }
  std::string name = field("", 1024);
  const int16_t namelen = 1024, unused = 0;
  int16_t mode = 3;
  DialogDriver driver;
  // The leading and trailing blanks around "kept.zvd" are stripped before the existence check, so
  // the question is about the file just created.
  driver.then("fileDialog", [&](QWidget* w) { dialog_driver::choose_file(w, dir + "/ kept.zvd "); });
  driver.then("QMessageBox", [](QWidget* box) {
    EXPECT_TRUE(qobject_cast<QMessageBox*>(box)->text().startsWith("kept.zvd already exists."))
        << qobject_cast<QMessageBox*>(box)->text().toStdString();
    // Answering Yes accepts the existing file. The returned name is the stripped path, without the
    // typed blanks.
    qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
  });
  GetFileP(&namelen, &unused, &mode, name.data(), "ZVD");
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(name, field((dir + "/kept.zvd").toStdString(), 1024));
  // The file is removed so that no later test in the session folder meets it.
  QFile::remove(dir + "/kept.zvd");
}

// The engine's file dialogs open where the user last was: the folder of the data file or
// of the last file chosen in any file dialog of the process, and the file chosen here
// becomes the next starting point.
TEST(QuestionForms, FileDialogsOpenInTheLastFolderUsed) {
  const QString session = QString::fromLocal8Bit(std::getenv(temp_files::kSessionFolderVariable));
  QDir(session).mkpath("data");
  QDir(session).mkpath("results");
  // Registering a file in data/ makes data/ the start folder of the next file dialog.
  qtshared::remember_dialog_file(session + "/data/macro.zvd");
  std::string name = field("", 1024);
  const int16_t namelen = 1024, unused = 0;
  int16_t mode = 2;
  QString opened_in;
  DialogDriver driver;
  driver.then("fileDialog", [&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    // The folder is recorded inside the handler because it can only be read while the dialog is
    // open.
    opened_in = d->directory().absolutePath();
    dialog_driver::choose_file(d, session + "/results/run1");
  });
  GetFileP(&namelen, &unused, &mode, name.data(), "OUT");
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(opened_in.toStdString(), (session + "/data").toStdString());
  EXPECT_EQ(mode, 1);
  // The file just chosen in results/ replaces the start folder, so the next dialog of the process
  // would open there.
  EXPECT_EQ(qtshared::dialog_start_folder().toStdString(), (session + "/results").toStdString());
  ::unsetenv(dialog_folder::kFolderVariable);
}

// The engine's texts reach the screen as the engine wrote them: an "&" in a menu option, a
// check-box item, a group title or a message is shown, not read as a shortcut marker; the
// library's own captions keep their shortcuts.

/// What a button or group title shows for `caption`: a lone "&" marks the next letter as
/// the shortcut and is not drawn, "&&" draws one "&".
QString shown(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // A "&" followed by another character is skipped and that character is appended. For example,
    // "R&&D" gives "R&D" and "&OK" gives "OK". A "&" at the very end is kept.
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// QKeySequence::mnemonic returns the Alt+letter sequence for a lone "&" before a letter, and an
// empty sequence when there is none or when only "&&" pairs appear.
bool has_shortcut(const QString& caption) { return !QKeySequence::mnemonic(caption).isEmpty(); }

TEST(EngineTexts, MenuOptionsShowTheirAmpersands) {
  const std::string title = "Backtracking Menu";
  // Each option holds a bare " & ". Shown raw in a button, it would be taken as a shortcut marker.
  const std::string options = field("1. Return to Single Equation Estimation Window", 80) +
                              field("2.  Choose estimation method for existing equation & sample", 80) +
                              field("5.  Define & estimate new equation over a new sample period", 80) +
                              field("3. Unit root tests for residuals (OLS & NLS)", 80);
  const int16_t titlelen = static_cast<int16_t>(title.size()), nopts = 4, width = 80, help = 0;
  DialogDriver driver;
  driver.then("Tget1option", [](QWidget* form) {
    const char* expected[] = {"1. Return to Single Equation Estimation Window",
                              "2.  Choose estimation method for existing equation & sample",
                              "5.  Define & estimate new equation over a new sample period",
                              "3. Unit root tests for residuals (OLS & NLS)"};
    for (int i = 0; i < 4; ++i) {
      const QString caption = child<QRadioButton>(form, QStringLiteral("option%1").arg(i).toLatin1())->text();
      // The drawn text must equal the engine's line, and no shortcut may be found. Both checks
      // hold only if each engine "&" is doubled in the button caption.
      EXPECT_EQ(shown(caption), expected[i]);
      EXPECT_FALSE(has_shortcut(caption)) << expected[i];
    }
    screenshot(form, "menu_with_ampersands");
    // The form's own buttons keep theirs.
    EXPECT_TRUE(has_shortcut(child<QPushButton>(form, "ok")->text()));
    EXPECT_TRUE(has_shortcut(child<QPushButton>(form, "cancel")->text()));
    // Clicking option2 and pressing OK returns index 2, so escaping the captions does not change
    // which index an option stands for.
    child<QRadioButton>(form, "option2")->click();
    click(form, "ok");
  });
  int16_t status = 0, index = 0;
  GET1OPTIONP(&titlelen, &nopts, &width, &help, &status, &index, title.data(), options.data());
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(index, 2);
}

TEST(EngineTexts, CheckGroupItemsAndTitleShowTheirAmpersands) {
  const std::string title = "Choose R&D series & others";
  const std::string options = field("S&P 500", 40) + field("AT&T & co", 40) + field("GDP", 40);
  const int16_t titlelen = static_cast<int16_t>(title.size()), nopts = 3, width = 40, help = 0;
  int16_t flags[3] = {0, 1, 0};
  DialogDriver driver;
  driver.then("Tgetsomeoptions", [](QWidget* form) {
    auto* group = child<pravel::CheckButtonGroup>(form, "options");
    // The group title is escaped like the items: it is drawn with its "&" characters and offers no
    // shortcut.
    EXPECT_EQ(shown(group->title()), "Choose R&D series & others");
    EXPECT_FALSE(has_shortcut(group->title()));
    // items() returns the texts as the engine passed them. Only the boxes' captions carry the
    // escaping.
    EXPECT_EQ(group->items(), QStringList({"S&P 500", "AT&T & co", "GDP"}));  // the items as passed
    const char* expected[] = {"S&P 500", "AT&T & co", "GDP"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shown(group->box(i)->text()), expected[i]);
      EXPECT_FALSE(has_shortcut(group->box(i)->text())) << expected[i];
    }
    screenshot(form, "check_group_with_ampersands");
    group->box(0)->click();
    click(form, "ok");
  });
  int16_t status = 0;
  GETSOMEOPTIONSP(&titlelen, &nopts, &width, &help, &status, flags, title.data(), options.data());
  EXPECT_TRUE(driver.finish()) << driver.failure();
  // Box 0 was clicked on and box 1 was already set, so both come back as 1.
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 1);
}

TEST(EngineTexts, MessageBoxAndPromptsShowTheirAmpersands) {
  const std::string msg = "Tests for OLS & NLS only: R&D is not a valid name";
  const int16_t msglen = static_cast<int16_t>(msg.size()), help = 0, kind = 2;
  DialogDriver driver;
  driver.then("messageBox", [](QWidget* form) {
    const QLabel* text = child<QLabel>(form, "text");
    EXPECT_EQ(text->text(), "Tests for OLS & NLS only: R&D is not a valid name");
    // A plain-text label with no buddy draws every "&" as typed. Neither HTML nor shortcut
    // handling can change the engine's message.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(text->buddy(), nullptr);  // a label without buddy draws "&" as it stands
    click(form, "ok");
  });
  GetOKP(&msglen, &help, &kind, msg.data());
  EXPECT_TRUE(driver.finish()) << driver.failure();

  const std::string question = "Save R&D & GDP?";
  const int16_t qlen = static_cast<int16_t>(question.size());
  DialogDriver yes_no;
  yes_no.then("Tgetlogical", [](QWidget* form) {
    // The yes/no form's question label has no object name, so every label is searched for the
    // exact text with no buddy.
    const auto labels = form->findChildren<QLabel*>();
    bool found = false;
    for (const QLabel* l : labels)
      if (l->text() == "Save R&D & GDP?" && l->buddy() == nullptr) found = true;
    EXPECT_TRUE(found);
    click(form, "no");
  });
  int16_t answer = 0, status = 0;
  GetLogP(&qlen, &answer, &help, &status, question.data());
  EXPECT_TRUE(yes_no.finish()) << yes_no.failure();
}

TEST(EngineTexts, EditorTitleShowsTheSeparatorTheEngineMeans) {
  // The engine writes "&&" in its editor titles for the one "&" that separates two lists.
  const std::string msg = " Separate the two sets of variables by &&.";
  const std::string names = "GDP           ";
  const int16_t msglen = static_cast<int16_t>(msg.size()), linelen = 78, nlines = 40, help = 0, nnames = 1,
                mode = 0;
  // The editor buffer holds 40 lines of 78 characters each, all blank.
  std::string block(78 * 40, ' ');
  DialogDriver driver;
  driver.then("Teditor", [](QWidget* form) {
    // The engine's "&&" appears as a single "&", unlike the other forms, where each "&" is shown
    // as written.
    EXPECT_EQ(child<QLabel>(form, "message")->text().trimmed(), "Separate the two sets of variables by &.");
    // Cancel ends the call at once, because this test checks only the label.
    click(form, "cancel");
  });
  int16_t status = 0;
  GetTextP(&msglen, &linelen, &nlines, &help, &status, &nnames, msg.data(), block.data(), names.data(), &mode,
           "EQU");
  EXPECT_TRUE(driver.finish()) << driver.failure();
}

}  // namespace
