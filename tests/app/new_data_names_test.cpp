// The names of a data set typed in (File > New), and the save that never writes a name
// the program could not read back.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <filesystem>
#include <string>
#include <vector>

#include "app/data_editor.h"
#include "app/engine_link.h"
#include "app/main_window.h"
#include "app/new_data_dialog.h"
#include "app/zvd_host.h"
#include "tests/app/app_test_support.h"
#include "tests/support/qt/scratch_dir.h"

namespace {

using namespace zelvorin;
using zelvorin::testing::AnswerDialogs;
using zelvorin::testing::RecordedMessages;
using zelvorin::testing::TestHome;

/// File > New for 2 undated variables of 4 observations, the dialog filled as the user does.
void file_new_two_variables(MainWindow& window) {
  AnswerDialogs answer;
  // The answer is queued before the menu action runs, because the dialog is modal and only returns
  // once it has been accepted; a failed ASSERT inside the lambda ends just the lambda.
  answer.then("newDataDialog", [](QDialog* form) {
    auto* dialog = dynamic_cast<NewDataDialog*>(form);
    ASSERT_NE(dialog, nullptr);
    dialog->set_frequency(1);
    dialog->variables_box()->setText("2");
    dialog->observations_box()->setText("4");
    dialog->accept();
  });
  window.menu_action("&File", "&New...")->trigger();
  // done() is true only if a dialog named "newDataDialog" was actually shown and reached the end
  // of this answer.
  EXPECT_TRUE(answer.done());
}

TEST(NewDataNames, AKeyboardDataSetIsNamedX1X2WithNoDescriptions) {
  // The second pass starts from a window that already holds usmacro, so the new names must not
  // carry over from the data set that was there before.
  for (const bool loaded : {false, true}) {
    SCOPED_TRACE(loaded ? "usmacro loaded before" : "no data loaded before");
    TestHome home;
    RecordedMessages messages;
    MainWindow window{home.ini()};
    window.resize(900, 640);
    window.show();
    if (loaded) {
      ASSERT_TRUE(window.open_data_file(
          QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string())));
    }
    file_new_two_variables(window);
    const HostWorkspace& ws = window.state().ws;
    ASSERT_EQ(ws.shape.nvars, 2);
    EXPECT_EQ(ws.names[0], "X1");
    EXPECT_EQ(ws.names[1], "X2");
    EXPECT_EQ(ws.descs[0], "");
    EXPECT_EQ(ws.descs[1], "");
    // The engine holds the same names: its commands know the variables by them.
    EXPECT_EQ(engine::retrieve_vars(1).name, "X1");
    EXPECT_EQ(engine::retrieve_vars(2).desc, "");
    const DataGridModel* grid = window.data_editor()->model();
    EXPECT_EQ(grid->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "X1");
    EXPECT_EQ(grid->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "X2");

    // Saved and read back as it was.
    const std::filesystem::path file = home.path / "typed.zvd";
    ASSERT_TRUE(window.save_zvd(QString::fromStdString(file.string()), 0, 3));
    const ZvdRead read = ReadZvdFile(file);
    ASSERT_TRUE(read.workspace);
    EXPECT_EQ(read.workspace->names[1], "X2");
    // front() is streamed only when the check fails, and the list is never empty then.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().toStdString();
  }
}

TEST(NewDataNames, NoSaveWritesANameThatCouldNotBeReadBack) {
  const struct {
    std::vector<std::string> names;
    const char* named;
  } cases[] = {
      {{"", ""}, "variable 1 (blank name), variable 2 (blank name)"},
      {{"GDP", "gdp"}, "variable 2 (gdp)"},
      {{"LOG", "Y"}, "variable 1 (LOG)"},
      {{"2X", "Y"}, "variable 1 (2X)"},
  };
  zv_qt_test::ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    HostWorkspace ws;
    ws.shape.nobs = 3;
    ws.shape.nvars = 2;
    ws.names[0] = c.names[0];
    ws.names[1] = c.names[1];
    // Every case reuses one path; because no case may create the file, the check below stays
    // meaningful for each case in turn.
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "refused.zvd";
    const QString refusal = WriteZvdFile(file, ws, 0, 2);
    EXPECT_TRUE(refusal.contains(QLatin1String(c.named))) << refusal.toStdString();
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

}  // namespace
