// The new-data dialog, the save-subset and clipboard dialogs, the results window and the
// File commands that use them.
#include "app/new_data_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "app/clipboard_dialogs.h"
#include "app/engine_link.h"
#include "app/estimation_window.h"
#include "app/main_window.h"
#include "app/results_window.h"
#include "app/small_dialogs.h"
#include "tests/app/app_test_support.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/qt/scratch_dir.h"

namespace {

using namespace zelvorin;
using zelvorin::testing::RecordedMessages;
using zelvorin::testing::TestHome;

TEST(NewData, EntriesAreCheckedAndCounted) {
  struct Case {
    NewDataEntry entry;
    const char* message;  // "" when accepted
    int nobs;
    int century;
  };
  // The first case is the quarterly entry the main window test below turns into 1990Q1 to 1999Q4:
  // 10 years × 4 = 40 observations with a 1900 century base. At frequency 2, 1950 to 1999 gives
  // 50; at frequency 1 the observations box gives 250 directly. 100 variables × 1300 observations,
  // or one variable over 3200 years, are too many in all; 201 or unreadable variables fail on
  // their own; reversed or out-of-range dates and zero observations are invalid.
  const Case cases[] = {
      {{4, "3", "", "90", "1", "99", "4"}, "", 40, 1900},
      {{4, " 3 ", "", "1 990", "1", "1999", "4"}, "", 40, 1900},  // blanks inside numbers are removed
      {{2, "1", "", "1950", "", "1999", ""}, "", 50, 0},
      {{5, "1", "", "2005", "11", "2006", "2"}, "", 4, 2000},
      {{1, "2", "250", "", "", "", ""}, "", 250, 0},
      {{1, "100", "1300", "", "", "", ""}, "Too many observations/variables!", 0, 0},
      {{2, "1", "", "1", "", "3200", ""}, "Too many observations/variables!", 0, 0},
      {{4, "201", "", "90", "1", "99", "4"}, "Too many variables!", 0, 0},
      {{4, "x", "", "90", "1", "99", "4"}, "Too many variables!", 0, 0},
      {{4, "3", "", "99", "1", "90", "4"}, "Invalid data", 0, 0},
      {{4, "3", "", "90", "2", "90", "1"}, "Invalid data", 0, 0},
      {{4, "3", "", "90", "5", "99", "4"}, "Invalid data", 0, 0},
      {{3, "3", "", "90", "0", "99", "2"}, "Invalid data", 0, 0},
      {{1, "3", "0", "", "", "", ""}, "Invalid data", 0, 0},
      {{2, "3", "", "10000", "", "10001", ""}, "Invalid data", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.entry.start_year + "/" + c.entry.variables + "/" + c.entry.observations).toStdString());
    const NewDataCheck r = check_new_data(c.entry);
    EXPECT_EQ(r.message, QString::fromLatin1(c.message));
    // clear_variables is set exactly for "Too many variables!", the refusal after which the dialog
    // empties the variables box.
    EXPECT_EQ(r.clear_variables, r.message == "Too many variables!");
    // The shape is compared only for accepted entries.
    if (r.message.isEmpty()) {
      EXPECT_EQ(r.shape.nobs, c.nobs);
      EXPECT_EQ(r.shape.century_base, c.century);
    }
  }
}

TEST(NewData, DialogStaysOpenOnARefusalAndRegistersTheFileLayout) {
  RecordedMessages messages;
  NewDataDialog dialog("Loading data from an ASCII file", 20102, NewDataDialog::Road::kAsciiFile, -999);
  EXPECT_EQ(dialog.entry().frequency, 4);  // none yet: quarterly offered
  dialog.variables_box()->setText("500");
  // A refused accept shows the message, empties the variables box and leaves the result short of
  // Accepted.
  dialog.accept();
  EXPECT_EQ(messages.shown, (std::vector<QString>{"Too many variables!"}));
  EXPECT_TRUE(dialog.variables_box()->text().isEmpty());
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  dialog.set_frequency(2);
  // After the accepted entry below, the engine slots hold these two layout values and the chosen
  // frequency.
  dialog.set_file_layout(2, 1);
  dialog.variables_box()->setText("2");
  dialog.start_year_box()->setText("1950");
  dialog.end_year_box()->setText("1999");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.shape().nobs, 50);
  EXPECT_EQ(engine::retrieve_int(slots::kNewDataOrganisation), 2);
  EXPECT_EQ(engine::retrieve_int(slots::kNewDataFormat), 1);
  EXPECT_EQ(engine::retrieve_int(slots::kFrequency), 2);
}

TEST(SaveSubset, RangeMustLieInsideTheDataSet) {
  // valid_range(first, last, count) holds for 1 ≤ first ≤ last ≤ count: one observation (7, 7)
  // passes, while 0, a reversed pair or 41 of 40 fail.
  EXPECT_TRUE(valid_range(1, 40, 40));
  EXPECT_TRUE(valid_range(7, 7, 40));
  EXPECT_FALSE(valid_range(0, 4, 40));
  EXPECT_FALSE(valid_range(5, 4, 40));
  EXPECT_FALSE(valid_range(1, 41, 40));

  RecordedMessages messages;
  SaveSubsetDialog dialog(zelvorin::testing::quarters_from_1990(8));
  // The last box starts at the final one of eight quarters from 1990Q1.
  EXPECT_EQ(dialog.last_box()->currentText(), "1991Q4");
  // First after last (indices 5 and 2) is refused with "Invalid data" and the dialog is not
  // accepted.
  dialog.first_box()->setCurrentIndex(5);
  dialog.last_box()->setCurrentIndex(2);
  dialog.accept();
  EXPECT_EQ(messages.shown, (std::vector<QString>{"Invalid data"}));
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST(ResultsWindow, ShowsAndSavesTheTextWithTheFiltersOfItsKind) {
  struct Case {
    const char* name;
    const char* filter;
    const char* hint;
  };
  // Extensions match regardless of case (".out", ".BAT"); ".lst" has its own filter but the
  // results hint, and an unknown extension gets all files. Each filter pairs a label and a pattern
  // with '|'.
  const Case cases[] = {
      {"a.out", "Results files (*.OUT)|*.OUT", "Save to a new results file"},
      {"a.BAT", "Batch files (*.BAT)|*.BAT", "Save to a new batch file"},
      {"a.mod", "Model files (*.MOD)|*.MOD", "Save to a new model file"},
      {"a.equ", "Equation files (*.EQU)|*.EQU", "Save to a new equation file"},
      {"a.lst", "Variable list files (*.LST)|*.LST", "Save to a new results file"},
      {"a.txt", "All files (*.*)|*.*", "Save to a new file"},
  };
  for (const Case& c : cases) {
    const SaveChoice choice = save_choice_for(c.name);
    EXPECT_EQ(choice.filter, c.filter);
    EXPECT_EQ(choice.hint, c.hint);
  }

  RecordedMessages messages;
  zv_qt_test::ScratchDir dir;
  const QString path = dir.filePath("ols.OUT");
  const QString line1 = QString(78, '-');
  // Padded to 78 columns like the first line: 21 characters plus 57 blanks.
  const QString line2 = QStringLiteral("  INPT      1.2345   ") + QString(57, ' ');
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // CR LF records ending with a page-break record.
    f.write((line1 + "\r\n" + line2 + "\r\n\f\r\n").toLatin1());
  }
  // A file that does not exist gives no window.
  EXPECT_EQ(ResultsWindow::open(dir.filePath("none.OUT")), nullptr);
  std::unique_ptr<ResultsWindow> window(ResultsWindow::open(path));
  ASSERT_NE(window, nullptr);
  // Lines come back without their CR LF; the form feed stays a line of its own.
  EXPECT_EQ(window->lines(), (QStringList{line1, line2, "\f"}));
  EXPECT_EQ(window->save_choice().filter, "Results files (*.OUT)|*.OUT");
  // save_to writes the same lines back with LF endings only.
  ASSERT_TRUE(window->save_to(dir.filePath("copy.OUT")));
  QFile copy(dir.filePath("copy.OUT"));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), (line1 + "\n" + line2 + "\n\f\n").toLatin1());  // 78-column records kept
  // A folder that does not exist makes save_to fail, with one message shown.
  EXPECT_FALSE(window->save_to(dir.filePath("no/such/folder/x.OUT")));
  EXPECT_EQ(messages.shown.size(), 1u);

  // Copy with nothing selected takes the page, without its page break, in a fixed font.
  QApplication::clipboard()->clear();
  // With nothing selected the copied text is each line up to the page break, each ending in "\n";
  // the HTML form of the copy names a monospace font.
  window->copy();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  EXPECT_EQ(copied->text(), line1 + "\n" + line2 + "\n");
  EXPECT_TRUE(copied->html().contains("monospace")) << copied->html().toStdString();
  QTextCursor cursor = window->text()->textCursor();
  // line1 takes positions 0 to 77 and the block break 78, so line2 starts at 79; positions 81 to
  // 85 cover its characters 2 to 5, "INPT".
  cursor.setPosition(line1.size() + 3);
  cursor.setPosition(line1.size() + 7, QTextCursor::KeepAnchor);
  window->text()->setTextCursor(cursor);
  window->copy();
  EXPECT_EQ(QApplication::clipboard()->text(), "INPT");
}

TEST(ResultsWindow, PrintOpensThePrintDialogOnTheFileChosenLast) {
  TestHome home;
  const QString path = home.dir.filePath("ols.OUT");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(" Ordinary Least Squares Estimation\r\n");
  }
  std::unique_ptr<ResultsWindow> window(ResultsWindow::open(path));
  ASSERT_NE(window, nullptr);
  const QString pdf = home.dir.filePath("printed.pdf");
  // First the user picks a file; the next print opens on it, and the user cancels.
  for (const bool first : {true, false}) {
    dialog_driver::DialogDriver driver;
    // On the first print the last printer entry is chosen with the PDF name and accepted; on the
    // second the dialog must open with both still set, and it is cancelled.
    driver.then("printDialog", [&](QWidget* dialog) {
      auto* printers = dialog_driver::child<QComboBox>(dialog, "printers");
      auto* name = dialog_driver::child<QLineEdit>(dialog, "filename");
      if (first) {
        printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)"
        name->setText(pdf);
        qobject_cast<QDialog*>(dialog)->accept();
      } else {
        EXPECT_EQ(printers->currentIndex(), printers->count() - 1);
        EXPECT_EQ(name->text(), pdf);
        qobject_cast<QDialog*>(dialog)->reject();
      }
    });
    window->print();
    EXPECT_TRUE(driver.finish()) << driver.failure();
  }
  // Only the first, accepted print wrote the PDF.
  EXPECT_GT(QFile(pdf).size(), 0);
}

TEST(MainWindowFiles, NewDataSetSaveAsAndView) {
  TestHome home;
  {
    // The fixed-font settings the results window is expected to take.
    ini::IniFile file(home.ini());
    file.set_string("Fonts", "Fixedfontname", "DejaVu Sans Mono");
    file.set_string("Fonts", "Fixedfontsize", "12");
    file.set_string("Fonts", "Fixedfontbold", "1");
    ASSERT_TRUE(file.save());
  }
  RecordedMessages messages;
  MainWindow window(home.ini());
  NewDataEntry entry{4, "3", "", "90", "1", "99", "4"};
  // The same entry the NewData test accepts: 40 quarters from 1990Q1 and 3 variables; the new data
  // set is named "untitled" and the estimation window and status line follow it.
  ASSERT_TRUE(window.new_data_set(check_new_data(entry).shape));
  EXPECT_TRUE(window.state().data_loaded);
  EXPECT_EQ(window.state().ws.shape.nobs, 40);
  EXPECT_EQ(window.state().data_file_name, "untitled");
  EXPECT_EQ(window.estimation()->period1()->itemText(0), "1990Q1");
  EXPECT_EQ(window.estimation()->period2()->currentText(), "1999Q4");
  EXPECT_EQ(window.estimation()->windowTitle(), "Estimate/Predict - untitled");
  EXPECT_EQ(window.status_text(),
            "Current sample from 1990Q1 to 1999Q4. Min 1990Q1 Max 1999Q4. (40 obs.) 3 variables, max 200.");

  zv_qt_test::ScratchDir dir;
  // An unknown extension makes save_data_as fail with this message.
  EXPECT_FALSE(window.save_data_as(dir.filePath("data.xyz")));
  EXPECT_EQ(messages.shown.back(), "Unable to save file - unrecognised file extension used!");

  const QString out = dir.filePath("r.out");
  {
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("results\n");
  }
  QMdiArea* mdi = window.findChild<QMdiArea*>();
  const auto before = mdi->subWindowList().size();
  // Opening a text file adds one MDI child holding a ResultsWindow; the file's trailing newline
  // does not show in its text.
  ASSERT_TRUE(window.open_text_file(out));
  ASSERT_EQ(mdi->subWindowList().size(), before + 1);
  auto* results = dynamic_cast<ResultsWindow*>(mdi->subWindowList().back()->widget());
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->text()->toPlainText(), "results");
  EXPECT_EQ(results->text()->font().family(), "DejaVu Sans Mono");  // the fixed font of the settings
  EXPECT_EQ(results->text()->font().pointSize(), 12);
  EXPECT_TRUE(results->text()->font().bold());
}

}  // namespace

namespace {

using namespace zelvorin;
using zelvorin::testing::RecordedMessages;

TEST(ClipboardDialogs, CopyRangesAreCheckedAndDescriptionsNeedNames) {
  RecordedMessages messages;
  HostWorkspace ws;
  ws.shape.nobs = 8;
  ws.shape.nvars = 3;
  ws.shape.frequency = 4;
  ws.shape.periods_per_year = 4;
  // A two-digit start year of 90 with a 1900 base: the eight quarters run 1990Q1 to 1991Q4.
  ws.shape.start_year = 90;
  ws.shape.century_base = 1900;
  derive_end(ws.shape);
  ws.names[0] = "A";
  ws.names[1] = "B";
  ws.names[2] = "C";
  CopyDataDialog dialog(ws);
  EXPECT_EQ(dialog.last_variable_box()->currentText(), "C");
  EXPECT_EQ(dialog.last_observation_box()->currentText(), "1991Q4");
  EXPECT_TRUE(dialog.with_descriptions());
  // Without names there are no descriptions: their box is cleared and disabled, and enabled again
  // with names.
  dialog.names_box()->setChecked(false);
  EXPECT_FALSE(dialog.descriptions_box()->isChecked());
  EXPECT_FALSE(dialog.descriptions_box()->isEnabled());
  dialog.names_box()->setChecked(true);
  EXPECT_TRUE(dialog.descriptions_box()->isEnabled());

  struct Case {
    int first_var, last_var, first_obs, last_obs;  // box indices, from 0
    bool accepted;
  };
  // Box indices from 0: the whole block and a single cell pass; last variable before first, or
  // last observation before first, fail.
  const Case cases[] = {{0, 2, 0, 7, true}, {1, 1, 3, 3, true}, {2, 1, 0, 7, false}, {0, 2, 5, 4, false}};
  for (const Case& c : cases) {
    messages.shown.clear();
    // Reset before each accept so that an earlier accepted case does not leave Accepted behind.
    dialog.setResult(QDialog::Rejected);
    dialog.first_variable_box()->setCurrentIndex(c.first_var);
    dialog.last_variable_box()->setCurrentIndex(c.last_var);
    dialog.first_observation_box()->setCurrentIndex(c.first_obs);
    dialog.last_observation_box()->setCurrentIndex(c.last_obs);
    dialog.accept();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.first_var << c.last_var << c.first_obs;
    EXPECT_EQ(messages.shown, c.accepted ? std::vector<QString>{} : std::vector<QString>{"Invalid data"});
  }
  // Reads the box as it stands after the last, refused case: index 5 is observation 6, counted
  // from 1.
  EXPECT_EQ(dialog.first_observation(), 6);

  PasteLayoutDialog paste;
  // Defaults: names with descriptions, dates first.
  EXPECT_EQ(paste.rows(), PasteLayoutDialog::kNamesWithDescriptions);
  EXPECT_EQ(paste.columns(), PasteLayoutDialog::kDatesFirst);
  // Buttons are found by their id in each group; ids 3 and 2 select the data-only layouts.
  paste.rows_group()->button(3)->click();
  paste.columns_group()->button(2)->click();
  EXPECT_EQ(paste.rows(), PasteLayoutDialog::kDataRowsOnly);
  EXPECT_EQ(paste.columns(), PasteLayoutDialog::kDataColumnsOnly);
}

}  // namespace
