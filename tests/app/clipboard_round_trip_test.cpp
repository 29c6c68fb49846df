// The program's own Copy pasted back with Paste Data, both dialogs left at their defaults:
// the same variables, descriptions and values at the same dates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>
#include <vector>

#include "app/clipboard_text.h"
#include "app/main_window.h"
#include "app/new_data_dialog.h"
#include "shared/zvd_file.h"
#include "tests/app/app_test_support.h"

namespace {

using namespace zelvorin;
using zelvorin::testing::AnswerDialogs;
using zelvorin::testing::RecordedMessages;
using zelvorin::testing::TestHome;

/// 1990Q1 to 1992Q4, 8 variables: variable v holds v + t / 100 at observation t (from 1).
zvd::DataSet quarterly_set(const std::vector<std::string>& descriptions) {
  zvd::DataSet set;
  set.shape.nobs = 12;
  set.shape.nvars = 8;
  set.shape.frequency = 4;
  set.shape.periods_per_year = 4;
  set.shape.start_year = 90;
  set.shape.start_period = 1;
  set.shape.century_base = 1900;
  // Values go variable after variable, twelve each: variable 3 at observation 5 holds 3.05 at
  // index 2 * 12 + 4 = 28, the layout the final check reads back.
  for (int v = 1; v <= 8; ++v) {
    set.names.push_back("V" + std::to_string(v));
    set.descriptions.push_back(descriptions[static_cast<std::size_t>(v - 1)]);
    for (int t = 1; t <= 12; ++t) set.data.push_back(v + t / 100.0);
  }
  return set;
}

/// Answers the new-data dialog as the user fills it for 8 variables, 1990 1 to 1992 4.
void fill_new_data(QDialog* form) {
  // When the dialog shown is not a NewDataDialog, the assertion leaves only this helper. The test
  // then fails on the checks that follow.
  auto* dialog = dynamic_cast<NewDataDialog*>(form);
  ASSERT_NE(dialog, nullptr);
  dialog->set_frequency(4);
  dialog->variables_box()->setText("8");
  dialog->start_year_box()->setText("1990");
  dialog->start_period_box()->setText("1");
  dialog->end_year_box()->setText("1992");
  dialog->end_period_box()->setText("4");
  // Accepting ends this dialog, so the paste goes on to the layout dialog that the next step
  // expects.
  dialog->accept();
}

// Runs twice, once with every description blank and once with the first and last set, each time
// with a fresh settings home, message recorder and window.
TEST(ClipboardRoundTrip, CopyThenPasteDataAtTheirDefaultsGivesTheSameDataSet) {
  const std::vector<std::string> blank(8);
  std::vector<std::string> some = blank;
  some[0] = "Gross product";
  some[7] = "Interest rate";
  for (const auto& descriptions : {blank, some}) {
    SCOPED_TRACE(descriptions[0].empty() ? "no descriptions" : "some descriptions");
    TestHome home;
    RecordedMessages messages;
    MainWindow window{home.ini()};
    window.resize(900, 640);
    window.show();
    const zvd::DataSet original = quarterly_set(descriptions);
    const std::string file = (home.path / "quarterly.zvd").string();
    ASSERT_TRUE(zvd::write_file(file, original).ok);
    ASSERT_TRUE(window.open_data_file(QString::fromStdString(file)));
    // Copy is triggered only once the opened file's data editor is the active subwindow.
    ASSERT_EQ(window.data_editor_frame(), window.findChild<QMdiArea*>()->activeSubWindow());

    AnswerDialogs copy;
    copy.then("copyDataDialog", [](QDialog* d) { d->accept(); });
    window.refresh_commands();
    window.menu_action("&Edit", "&Copy")->trigger();
    ASSERT_TRUE(copy.done());
    // The copied header row starts with a blank corner cell and a tab, then the names,
    // tab-separated.
    ASSERT_TRUE(QApplication::clipboard()->text().startsWith(" \tV1\tV2\tV3"));

    AnswerDialogs paste;
    // Steps match only the front of the queue, so the new-data dialog must come before the
    // paste-layout dialog, which is accepted as it stands.
    paste.then("newDataDialog", fill_new_data).then("pasteLayoutDialog", [](QDialog* d) { d->accept(); });
    window.menu_action("&Edit", "Paste &Data")->trigger();
    ASSERT_TRUE(paste.done());
    // The replace warning must be the only question asked; it is answered Yes because the
    // recorder's answer queue is empty.
    EXPECT_EQ(messages.asked, std::vector<QString>{
                                  "All currently loaded data will be lost. Ok to replace it with data from the clipboard?"});
    const HostWorkspace& ws = window.state().ws;
    ASSERT_EQ(ws.shape.nobs, 12);
    ASSERT_EQ(ws.shape.nvars, 8);
    EXPECT_EQ(observation_label(ws.shape, 1), "1990Q1");
    for (int v = 0; v < 8; ++v) {
      EXPECT_EQ(ws.names[static_cast<std::size_t>(v)], original.names[static_cast<std::size_t>(v)]);
      EXPECT_EQ(ws.descs[static_cast<std::size_t>(v)], original.descriptions[static_cast<std::size_t>(v)]);
      for (int t = 0; t < 12; ++t) {
        // Both sides keep variable after variable, so v = 7 and t = 11 give index 95, the last of
        // the 96 values.
        const auto at = static_cast<std::size_t>(v * 12 + t);
        EXPECT_DOUBLE_EQ(ws.data[at], original.data[at]) << "variable " << v + 1 << ", " << observation_label(ws.shape, t + 1);
      }
    }
  }
}

// In the first case the names row and one data row give 1 observation of 2 variables against the 5
// asked for. In the second, one column of three values gives 3 observations of 1 variable against
// the 2 variables given. A count of one takes the singular noun.
TEST(ClipboardRoundTrip, TheMismatchWarningNamesTheCountsFoundAndGiven) {
  const struct {
    const char* text;
    int nobs, nvars;
    const char* said;
  } cases[] = {
      {"A\tB\n1\t2\n", 5, 2, "the clipboard holds 1 observation of 2 variables, 5 observations of 2 variables were given."},
      {"A\n1\n2\n3\n", 3, 2, "the clipboard holds 3 observations of 1 variable, 3 observations of 2 variables were given."},
  };
  for (const auto& c : cases) {
    const PasteLayout layout{HeaderRows::kNames, false, c.nobs, c.nvars};
    const PastedData pasted = PasteDataFromClipboard(QString::fromLatin1(c.text), layout);
    ASSERT_TRUE(pasted.mismatch) << c.text;
    EXPECT_EQ(mismatch_text(pasted, layout),
              QStringLiteral("No. of observations or variables did not match specification: ") + QLatin1String(c.said));
  }
}

}  // namespace
