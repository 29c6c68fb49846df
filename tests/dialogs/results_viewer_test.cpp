// The results viewer: its buttons, the page written back, the names and action returned,
// and printing.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <QGuiApplication>
#include <QScreen>

#include "qtshared/page_printer.h"
#include "shared/ini_file.h"
#include "shared/settings.h"
#include "shared/pravel_api.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/dialog_exports.h"

namespace {

using dialog_driver::child;
using dialog_driver::click;
using dialog_driver::DialogDriver;
using dialog_driver::screenshot;
using zv_test::field;
using zv_test::session_folder;

// Reads the whole file in binary mode, so single Latin-1 bytes and the trailing form feed come
// back unchanged; a file that cannot be opened gives an empty string.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A results page as the engine writes it: 78-column records, a form feed record last.
std::string write_page(const std::string& name) {
  // Each test passes its own page name (J$.OOO, J$.OOP, J$.OOQ, WIDE.OUT), so a test that rewrites
  // or replaces a page does not disturb the file another test reads.
  const std::string path = session_folder() + "/" + name;
  std::ofstream out(path, std::ios::binary);
  // Written in binary so each record is exactly 78 characters plus one newline; record n therefore
  // starts at offset 79 × n, which the copy test's cursor positions rely on. The 0xE9 byte in the
  // last text record is one Latin-1 byte, not UTF-8.
  out << field("                       Ordinary Least Squares Estimation", 78) << "\n"
      << std::string(78, '*') << "\n"
      << field(" Dependent variable is C", 78) << "\n"
      << field(" 40 observations used for estimation from 1985Q2 to 1995Q1", 78) << "\n"
      << std::string(78, '*') << "\n"
      << field(" Regressor      Coefficient       Standard Error         T-Ratio[Prob]", 78) << "\n"
      << field(" INPT              4.2137             1.1235              3.7505[.001]", 78) << "\n"
      << field(" Y                 0.7712            0.031802             24.2500[.000]", 78) << "\n"
      << field(" Caf\xe9 au lait", 78) << "\n"
      << "\f\n";
  return path;
}

// The buffers handed to ShowResultsP by pointer; action is both the starting action the test
// chooses and the action the viewer returns (0 after Escape or close, 3 after a results save, 2
// after a model save, in these tests).
struct Call {
  std::string page, results, model;
  int16_t action;
};

/// Calls ShowResultsP with 1024-wide names.
void show(Call& c) {
  // len1 is the page name's true length, while the two names are declared as 1024-byte buffers so
  // the viewer can return a longer name than it was given. Both names are padded before data() is
  // taken, because field() replaces the strings and would leave earlier pointers dangling.
  const int16_t len1 = static_cast<int16_t>(c.page.size()), len2 = 1024, len3 = 1024;
  c.results = field(c.results, 1024);
  c.model = field(c.model, 1024);
  ShowResultsP(c.page.data(), &len1, c.results.data(), &len2, c.model.data(), &len3, &c.action);
}

// Each case gives the starting names and action and the expected enabled state of three buttons;
// resultsNew is expected enabled in every case.
TEST(ResultsViewer, DisabledButtonsFollowTheNamesAndTheAction) {
  struct Case {
    const char* results;
    const char* model;
    int16_t action;
    bool results_current, model_new, model_current;
  };
  // From these three rows, resultsCurrent is enabled only when a results name is given,
  // modelCurrent only when a model name is given, and modelNew only in the two rows with action 1.
  const Case cases[] = {
      {"", "", 0, false, false, false},
      {"/tmp/a.out", "", 1, true, true, false},
      {"", "/tmp/m.mod", 1, false, true, true},
  };
  const std::string page = write_page("J$.OOO");
  for (const Case& c : cases) {
    // A new driver is made for each case, because each show() call is a separate run of the viewer
    // that the driver must see from the start.
    DialogDriver driver;
    driver.then("Tbegfin", [&](QWidget* form) {
      // Only the second case has both action 1 and a results name, so exactly one picture is
      // taken, with the results buttons enabled.
      if (c.action == 1 && *c.results != '\0') screenshot(form, "results_viewer");
      EXPECT_EQ(form->windowTitle(), "Results");
      // The viewer must be a top-level window, not a child of any caller window.
      EXPECT_EQ(form->parentWidget(), nullptr);
      EXPECT_TRUE(child<QToolButton>(form, "resultsNew")->isEnabled());
      EXPECT_EQ(child<QToolButton>(form, "resultsCurrent")->isEnabled(), c.results_current);
      EXPECT_EQ(child<QToolButton>(form, "modelNew")->isEnabled(), c.model_new);
      EXPECT_EQ(child<QToolButton>(form, "modelCurrent")->isEnabled(), c.model_current);
      EXPECT_EQ(child<QToolButton>(form, "resultsNew")->toolTip(), "Save to a new results file");
      const QString text = child<QPlainTextEdit>(form, "page")->toPlainText();
      EXPECT_TRUE(text.contains("Caf\u00e9 au lait"));  // one byte in the file
      // The file ends with a form feed followed by a newline; the text box keeps the form feed but
      // drops that final newline.
      EXPECT_TRUE(text.endsWith("\f"));
      QTest::keyClick(form, Qt::Key_Escape);
    });
    Call call{page, c.results, c.model, c.action};
    show(call);
    EXPECT_TRUE(driver.finish()) << driver.failure();
    // Escape returns action 0 whatever the starting action was, and the results name comes back
    // unchanged, still padded to 1024.
    EXPECT_EQ(call.action, 0);
    EXPECT_EQ(call.results, field(c.results, 1024));
  }
}

TEST(ResultsViewer, CopyTakesTheWholePageOrTheSelectionAndTabMovesOn) {
  const std::string page = write_page("J$.OOO");
  DialogDriver driver;
  driver.then("Tbegfin", [](QWidget* form) {
    auto* box = child<QPlainTextEdit>(form, "page");
    // The clipboard is cleared first, so the checks below cannot pass on text left by an earlier
    // copy.
    QApplication::clipboard()->clear();
    click(form, "copy");  // nothing selected: the whole page, without the page break
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(copied->text().startsWith("                       Ordinary Least Squares Estimation"));
    EXPECT_TRUE(copied->text().contains("\n Y                 0.7712            0.031802"));
    // " Café au lait" is 13 characters, and 65 spaces bring it to 78, so copied records keep their
    // padding. The newline before the page break stays, but the form feed record is dropped.
    EXPECT_TRUE(copied->text().endsWith("Caf\u00e9 au lait" + QString(65, ' ') + "\n"));
    EXPECT_FALSE(copied->text().contains('\f'));
    // The rich-text flavour keeps the columns: a preformatted block in a fixed-pitch font.
    const QString html = copied->html();
    EXPECT_TRUE(html.contains("<pre style=\"font-family: ")) << html.toStdString();
    EXPECT_TRUE(html.contains("monospace"));
    // The font family must appear in the HTML only when the box's font really is fixed-pitch;
    // otherwise the generic monospace family is enough.
    if (QFontInfo(box->font()).fixedPitch()) {
      EXPECT_TRUE(html.contains(QFontInfo(box->font()).family()));
    }
    EXPECT_FALSE(html.contains('\f'));

    QTextCursor cursor = box->textCursor();
    // Two 79-character records precede the third, so 158 is its first character and 159 skips its
    // leading space. The end, 158 + 24 = 182, takes the 23 characters "Dependent variable is C".
    cursor.setPosition(79 * 2 + 1);  // " Dependent variable is C"
    cursor.setPosition(79 * 2 + 24, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    click(form, "copy");
    EXPECT_EQ(QApplication::clipboard()->text(), "Dependent variable is C");
    box->selectAll();
    // Copying through the text box itself must also drop the form feed and offer the HTML flavour,
    // so both ways of copying give the same clipboard.
    box->copy();  // Ctrl+C gives the same flavours
    EXPECT_FALSE(QApplication::clipboard()->text().contains('\f'));
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->html().contains("monospace"));

    // Tab and Shift+Tab leave the page; nothing is typed into it.
    const QString before = box->toPlainText();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      box->setFocus();
      QTest::keyClick(box, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      EXPECT_NE(form->focusWidget(), box);
    }
    EXPECT_EQ(box->toPlainText(), before);
    QTest::keyClick(form, Qt::Key_Escape);
  });
  // Empty names with action 0 open the viewer in the state where no name-bound button is enabled.
  Call call{page, "", "", 0};
  show(call);
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(call.action, 0);
}

TEST(ResultsViewer, EditedPageIsWrittenBackByCurrentResultsFile) {
  const std::string page = write_page("J$.OOO");
  DialogDriver driver;
  driver.then("Tbegfin", [](QWidget* form) {
    auto* box = child<QPlainTextEdit>(form, "page");
    QTextCursor cursor = box->textCursor();
    cursor.movePosition(QTextCursor::Start);
    // The inserted note comes before the first record, so the written-back file must begin with
    // it.
    cursor.insertText("My note\n");
    box->setTextCursor(cursor);
    // Saving to the current results file writes the edited text back into the page file, not into
    // the results file named below.
    click(form, "resultsCurrent");
  });
  // The name contains a space, and it must come back unchanged.
  Call call{page, "/tmp/old results.out", "", 0};
  show(call);
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(call.action, 3);
  EXPECT_EQ(call.results, field("/tmp/old results.out", 1024));
  const std::string bytes = read_all(page);
  // rfind with position 0 only matches at the start, so this is a starts-with check.
  EXPECT_EQ(bytes.rfind("My note\n                       Ordinary", 0), 0u);
  // The é is written back as the same single Latin-1 byte it was read as.
  EXPECT_NE(bytes.find(" Caf\xe9 au lait"), std::string::npos);
  // The file still ends with the form feed record the engine wrote.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\f\n");
}

TEST(ResultsViewer, NewResultsAndModelFilesAreNamed) {
  const std::string page = write_page("J$.OOO");
  const QString out = QString::fromStdString(session_folder() + "/run1");
  DialogDriver driver;
  driver.then("Tbegfin", [](QWidget* form) { click(form, "resultsNew"); });
  driver.then("fileDialog", [&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    // The filter offers both letter cases of the extension.
    EXPECT_EQ(d->nameFilters(), QStringList{"Results file (*.OUT *.out)"});
    dialog_driver::choose_file(d, out);
  });
  Call call{page, "", "", 1};
  show(call);
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(call.action, 3);
  // The bare name "run1" comes back with ".out" added in lower case, and the action is 3 for a new
  // results file.
  EXPECT_EQ(call.results, field((out + ".out").toStdString(), 1024));

  DialogDriver model;
  model.then("Tbegfin", [](QWidget* form) { click(form, "modelNew"); });
  model.then("fileDialog", [&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    EXPECT_EQ(d->nameFilters(), QStringList{"Model file (*.MOD *.mod)"});
    dialog_driver::choose_file(d, out + ".MOD");
  });
  Call second{page, call.results, "", 1};
  show(second);
  EXPECT_TRUE(model.finish()) << model.failure();
  EXPECT_EQ(second.action, 2);
  // A name typed with ".MOD" keeps its upper-case extension; a model save returns action 2.
  EXPECT_EQ(second.model, field((out + ".MOD").toStdString(), 1024));
  EXPECT_EQ(second.results, call.results);
}

// A bare name whose results file is already there in the other letter case names that
// file: the replace question is about it, and it is the file the engine is given.
TEST(ResultsViewer, ABareNameFindsItsResultsFileInTheOtherCase) {
  const std::string page = write_page("J$.OOP");
  const QString there = QString::fromStdString(session_folder() + "/run2.out");
  {
    // The existing file is created in lower case, while the filter also lists "*.OUT".
    std::ofstream out(there.toStdString());
    out << "old results\n";
  }
  QString asked;
  DialogDriver driver;
  driver.then("Tbegfin", [](QWidget* form) { click(form, "resultsNew"); })
      .then("fileDialog", [&](QWidget* w) { dialog_driver::choose_file(w, QString::fromStdString(session_folder() + "/run2")); })
      .then("QMessageBox", [&](QWidget* w) {
        // The label text is kept so it can be checked after show() returns. Clicking Yes confirms
        // the replacement, which lets the viewer go on to return the name.
        asked = child<QLabel>(w, "qt_msgbox_label")->text();
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Yes)->click();
      });
  Call call{page, "", "", 1};
  show(call);
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_TRUE(asked.contains("run2.out already exists")) << asked.toStdString();
  EXPECT_EQ(call.action, 3);
  // The returned name is the existing lower-case file, not the bare name as typed.
  EXPECT_EQ(call.results, field(there.toStdString(), 1024));
}

// The viewer opens where the user left it, brought onto the screen when that place is off
// every screen or its size is not positive, and keeps the place it is given for next time.
TEST(ResultsViewer, KeepsItsPlaceOnTheScreenBetweenPages) {
  const std::string page = write_page("J$.OOQ");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  {
    ini::IniFile file = ini::IniFile::load();
    // The stored place is far off every screen, with a negative width and a zero height, so the
    // viewer has to bring it back onto the screen.
    settings::set_window_place(file, "Results", {-4000, -4000, -20, 0});
    ASSERT_TRUE(file.save());
  }
  QRect first, given;
  DialogDriver driver;
  driver.then("Tbegfin", [&](QWidget* form) {
    first = form->geometry();
    form->setGeometry(screen.x() + 30, screen.y() + 40, 500, 300);  // no narrower than its buttons
    // The geometry is read back after it is set, so the comparison below uses whatever the window
    // actually accepted.
    given = form->geometry();
    click(form, "close");
  });
  Call call{page, "", "", 1};
  show(call);
  ASSERT_TRUE(driver.finish()) << driver.failure();
  EXPECT_TRUE(screen.contains(first)) << first.x() << "," << first.y() << " " << first.width() << "x" << first.height();
  EXPECT_GT(first.width(), 0);
  EXPECT_GT(first.height(), 0);
  // Closing the viewer stores its geometry under "Results" in the settings file, and that stored
  // place is what the next run reads.
  const settings::WindowPlace stored = settings::window_place(ini::IniFile::load(), "Results", {});
  EXPECT_EQ(stored, (settings::WindowPlace{given.x(), given.y(), given.width(), given.height()}));
  EXPECT_EQ(given.topLeft(), QPoint(screen.x() + 30, screen.y() + 40));

  QRect second;
  DialogDriver again;
  again.then("Tbegfin", [&](QWidget* form) {
    second = form->geometry();
    click(form, "close");
  });
  Call next{page, "", "", 1};
  show(next);
  ASSERT_TRUE(again.finish()) << again.failure();
  // The second run must open exactly where the first was left.
  EXPECT_EQ(second, given);
}

TEST(ResultsViewer, MissingPageStillAnswersTheNamesAndAction) {
  DialogDriver driver;
  // With no page to read, no viewer opens; only the error box appears.
  driver.then("messageBox", [](QWidget* box) {
    EXPECT_TRUE(child<QLabel>(box, "text")->text().contains("Unable to read the results page"));
    click(box, "ok");
  });
  Call call{session_folder() + "/no-such-page", "/tmp/r.out", "/tmp/m.mod", 1};
  show(call);
  EXPECT_TRUE(driver.finish()) << driver.failure();
  // The action comes back as 0, while both names are returned unchanged and padded to 1024.
  EXPECT_EQ(call.action, 0);
  EXPECT_EQ(call.results, field("/tmp/r.out", 1024));
  EXPECT_EQ(call.model, field("/tmp/m.mod", 1024));
}

TEST(ResultsViewer, PageFileThatCannotBeWrittenReturnsNoAction) {
  // A page that can be read but not replaced, even by the superuser.
  DialogDriver driver;
  driver.then("Tbegfin", [&](QWidget* form) {
    child<QPlainTextEdit>(form, "page")->setPlainText("edited");
    click(form, "resultsCurrent");
    // A failed save leaves the viewer open, so the user can still close it.
    EXPECT_TRUE(form->isVisible());
    click(form, "close");
  });
  driver.then("messageBox", [](QWidget* box) {
    EXPECT_TRUE(child<QLabel>(box, "text")->text().startsWith("Could not save to this file\n"));
    click(box, "ok");
  });
  Call call{"/proc/version", "/tmp/r.out", "", 0};
  show(call);
  EXPECT_TRUE(driver.finish()) << driver.failure();
  // The attempted save still returns action 0, because nothing was written.
  EXPECT_EQ(call.action, 0);
}

TEST(PagePrinter, MarginDateAndPages) {
  // Eight inches at 1/12 inch per column gives 96 columns, 18 more than a 78-column record, and
  // the expected margin is 9.
  EXPECT_EQ(qtshared::left_margin(8 * 25.4, 1.0 / 12.0), 9);
  EXPECT_EQ(qtshared::left_margin(210.0, 0.1), 1);   // A4 is 8 inches: 80 columns
  EXPECT_EQ(qtshared::left_margin(210.0, 0.11), 0);  // fewer than 78 columns: no margin
  // The date has no zero padding, and the month is given as a three-letter name.
  EXPECT_EQ(qtshared::print_date(QDateTime(QDate(2026, 3, 9), QTime(7, 5, 30))), "9/Mar/2026 7:5:30");

  settings::Printing p;
  // The name is stored as UTF-8 bytes and is expected back decoded in the header below.
  p.user_name = "J\xc3\xb6rg M\xc3\xbcller";  // UTF-8, as the settings file holds it
  QStringList lines;
  for (int i = 1; i <= 130; ++i) lines << QString("line %1").arg(i);
  std::vector<QStringList> pages = qtshared::paginate(lines, p, 2, "1/Jan/2026 0:0:0");
  ASSERT_EQ(pages.size(), 3u);
  // The first page's header has 10 lines: five blanks, the page number, a blank, the user name,
  // the date and a blank. It is followed by 60 body lines, the default page length.
  EXPECT_EQ(pages[0].mid(0, 10), (QStringList{"", "", "", "", "", "  Page 1", "",
                                              QString::fromUtf8("  J\xc3\xb6rg M\xc3\xbcller"),
                                              "  1/Jan/2026 0:0:0", ""}));
  EXPECT_EQ(pages[0][10], "  line 1");
  EXPECT_EQ(pages[0].size(), 10 + 60);
  EXPECT_EQ(pages[1].mid(0, 8), (QStringList{"", "", "", "", "", "  Page 2", "", "  line 61"}));
  // 130 lines give 60 + 60 + 10, so page 3 has 7 header lines and 10 body lines.
  EXPECT_EQ(pages[2].size(), 7 + 10);
  EXPECT_EQ(pages[2].back(), "  line 130");

  // A form feed starts a page; a final one adds none; exactly full pages leave none empty.
  p.page_numbers = false;
  p.print_date = false;
  p.lines_per_page = 2;
  // With numbers and date turned off, the header is only five blank lines. "a" and "b" fill page 1
  // and "c" goes to page 2; the form feed then puts "d" on page 3, and the final form feed adds no
  // page.
  pages = qtshared::paginate({"a", "b", "c", "\f", "d", "\f"}, p, 0, "");
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].mid(5), (QStringList{"a", "b"}));
  EXPECT_EQ(pages[1].mid(5), (QStringList{"c"}));
  EXPECT_EQ(pages[2].mid(5), (QStringList{"d"}));
  // Four lines at two per page give exactly two pages, with no empty third one.
  pages = qtshared::paginate({"a", "b", "c", "d"}, p, 0, "");
  EXPECT_EQ(pages.size(), 2u);
  p.lines_per_page = 0;  // counts as 60
  // 130 lines at the default 60 per page give three pages.
  EXPECT_EQ(qtshared::paginate(lines, p, 0, "").size(), 3u);
}

/// The text of a PDF file as pdftotext lays it out.
std::string pdf_text(const std::string& pdf) {
  const std::string command = "pdftotext -layout '" + pdf + "' -";
  // The pclose deleter closes the pipe on every return path.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  // If popen fails, the text is empty, so every find() the callers make fails.
  if (!pipe) return text;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) text += buffer;
  return text;
}

/// Answers the print dialog as a user does who picks "Print to File (PDF)" and types `pdf`.
void print_to_file(QWidget* dialog, const std::string& pdf) {
  auto* printers = child<QComboBox>(dialog, "printers");
  // This picks the last printer entry, which the tests treat as printing to a PDF file.
  printers->setCurrentIndex(printers->count() - 1);
  child<QLineEdit>(dialog, "filename")->setText(QString::fromStdString(pdf));
  qobject_cast<QDialog*>(dialog)->accept();
}

/// Prints `page` from the viewer, answering its print dialog with `answer`.
void print_page(const std::string& page, const std::function<void(QWidget*)>& answer) {
  DialogDriver driver;
  driver.then("Tbegfin", [](QWidget* form) {
    // Print opens the print dialog, which is answered by the handler registered below; close then
    // ends the viewer.
    click(form, "print");
    click(form, "close");
  });
  driver.then("printDialog", answer);
  // Printing needs no names, so both are empty and the action starts at 0.
  Call call{page, "", "", 0};
  show(call);
  EXPECT_TRUE(driver.finish()) << driver.failure();
}

TEST(ResultsViewer, PrintsThroughThePrintDialogWhichKeepsTheLastChoice) {
  const std::string page = write_page("J$.OOO");
  const std::string pdf = session_folder() + "/page.pdf";
  print_page(page, [&](QWidget* dialog) { print_to_file(dialog, pdf); });
  const std::string text = pdf_text(pdf);
  EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
  EXPECT_EQ(text.find("Page 2"), std::string::npos) << text;  // the final form feed adds none
  EXPECT_NE(text.find("Ordinary Least Squares Estimation"), std::string::npos) << text;
  // pdftotext gives the é as UTF-8, although the page file holds it as one Latin-1 byte.
  EXPECT_NE(text.find("Caf\xc3\xa9 au lait"), std::string::npos) << text;

  // The next print opens on the file chosen, not on a default name.
  print_page(page, [&](QWidget* dialog) {
    const auto* printers = child<QComboBox>(dialog, "printers");
    // The print dialog must reopen on the last printer entry and the file name chosen before;
    // reject() then closes it without printing.
    EXPECT_EQ(printers->currentIndex(), printers->count() - 1);
    EXPECT_EQ(child<QLineEdit>(dialog, "filename")->text().toStdString(), pdf);
    qobject_cast<QDialog*>(dialog)->reject();
  });
}

TEST(ResultsViewer, PrintsWholeLinesAtTheLargestFixedFontWithTheNameAsTyped) {
  ini::IniFile file = ini::IniFile::load();
  // A copy of the settings is kept so they can be restored after this test's print.
  const ini::IniFile before = file;
  settings::Font fixed = settings::fixed_font(file);
  fixed.name = "FreeMono";
  fixed.size = 16;  // the largest size the font dialogs offer
  // The largest fixed font is used to check that even at that size no record is cut short.
  settings::set_fixed_font(file, fixed);
  file.set_string("User", "UserName", "J\xc3\xb6rg M\xc3\xbcller");
  file.set_bool("User", "PrintDate", true);
  // The settings are saved before the viewer opens, so the printing reads these values.
  ASSERT_TRUE(file.save());

  const std::string pdf = session_folder() + "/wide.pdf";
  print_page(write_page("WIDE.OUT"), [&](QWidget* dialog) { print_to_file(dialog, pdf); });
  // The saved settings are restored straight after printing, before any check can fail.
  ASSERT_TRUE(before.save());
  const std::string text = pdf_text(pdf);
  // These strings come from the rightmost columns of the 78-column records, so finding them shows
  // that whole lines were printed.
  EXPECT_NE(text.find("T-Ratio[Prob]"), std::string::npos) << text;
  EXPECT_NE(text.find("3.7505[.001]"), std::string::npos) << text;
  EXPECT_NE(text.find("24.2500[.000]"), std::string::npos) << text;
  // The user name is printed as typed, with its non-ASCII letters intact.
  EXPECT_NE(text.find("J\xc3\xb6rg M\xc3\xbcller"), std::string::npos) << text;
}

}  // namespace
