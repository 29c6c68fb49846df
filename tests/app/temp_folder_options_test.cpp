// The Options dialog's folder for temporary files: OK with the folder as shown changes
// nothing, and a folder chosen anew takes the files made from then on while the graphs
// already open keep theirs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_editor.h"
#include "app/graph_window.h"
#include "app/main_window.h"
#include "shared/ini_file.h"
#include "tests/app/app_test_support.h"
#include "tests/support/qt/scratch_dir.h"

namespace {

using namespace zelvorin;
using zelvorin::testing::AnswerDialogs;
using zelvorin::testing::RecordedMessages;
using zelvorin::testing::TestHome;
namespace fs = std::filesystem;

/// The main window over a fresh configuration, usmacro.zvd read and `commands` run in the
/// command editor.
struct GraphsOpen {
  explicit GraphsOpen(const QString& commands) {
    window.resize(900, 640);
    window.show();
    const bool opened = window.open_data_file(
        QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string()));
    EXPECT_TRUE(opened);
    window.speed_button("Process")->trigger();
    window.command_editor()->memo()->setPlainText(commands);
    EXPECT_TRUE(window.command_editor()->go());
    QApplication::processEvents();
  }
  std::vector<GraphWindow*> graphs() const {
    std::vector<GraphWindow*> out;
    for (QMdiSubWindow* f : window.findChild<QMdiArea*>()->subWindowList())
      if (auto* g = dynamic_cast<GraphWindow*>(f->widget())) out.push_back(g);
    return out;
  }
  TestHome home;
  RecordedMessages messages;
  MainWindow window{home.ini()};
};

/// Saves `graph` through its Save button's file dialog as `target`; true when written.
bool save_graph(GraphWindow* graph, const QString& target) {
  AnswerDialogs answer;
  answer.then("QFileDialog", [&](QDialog* d) {
    qobject_cast<QFileDialog*>(d)->selectFile(target);
    d->accept();
  });
  graph->save();
  return answer.done() && QFile::exists(target);
}

TEST(OptionsTempFolder, OkWithTheFolderAsShownKeepsEveryOpenGraphsFile) {
  GraphsOpen p("PLOT INFL R");
  ASSERT_EQ(p.graphs().size(), 1u);
  GraphWindow* graph = p.graphs().front();
  const QString plot = graph->file_name();
  ASSERT_TRUE(QFile::exists(plot));
  const fs::path run = p.window.state().temp_folder;
  for (const char* page : {"&Startup...", "&Graphics...", "&Bubble help...", "&Results printing...",
                           "&Editor defaults..."}) {
    SCOPED_TRACE(page);
    AnswerDialogs answer;
    answer.then("zelvorin::OptionsDialog", [](QDialog* d) { d->accept(); });
    p.window.menu_action("&Options", page)->trigger();
    EXPECT_TRUE(answer.done());
    EXPECT_TRUE(QFile::exists(plot));
    EXPECT_EQ(p.window.state().temp_folder, run);
  }
  // The blank setting stays blank: the next run chooses its folder as this one did.
  EXPECT_EQ(ini::IniFile::load(p.home.ini()).get_string("Directories", "TempDir"), "");
  const QString target = QString::fromStdString((p.home.path / "infl.qgx").string());
  EXPECT_TRUE(save_graph(graph, target));
  EXPECT_TRUE(p.messages.shown.empty()) << p.messages.shown.front().toStdString();
}

TEST(OptionsTempFolder, AFolderChosenAnewTakesTheNextPlotsAndTheOldGoesAtExit) {
  zv_qt_test::ScratchDir chosen;
  fs::path old_run;
  {
    GraphsOpen p("PLOT INFL");
    ASSERT_EQ(p.graphs().size(), 1u);
    GraphWindow* first = p.graphs().front();
    old_run = p.window.state().temp_folder;
    {
      AnswerDialogs answer;
      answer.then("zelvorin::OptionsDialog", [&](QDialog* d) {
        auto* folder = d->findChild<QLineEdit*>("tempFolder");
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->text(), QString::fromStdString(old_run.parent_path().string()));
        folder->setText(chosen.path());  // as the folder chooser leaves it
        d->accept();
      });
      p.window.menu_action("&Options", "&Startup...")->trigger();
      ASSERT_TRUE(answer.done());
    }
    const fs::path new_run = p.window.state().temp_folder;
    EXPECT_EQ(new_run.parent_path(), fs::path(chosen.path().toStdString()) / ("zelvorin-" + std::to_string(::getuid())));
    EXPECT_TRUE(QFile::exists(first->file_name()));  // the open graph keeps its file

    p.window.command_editor()->memo()->setPlainText("PLOT R");
    ASSERT_TRUE(p.window.command_editor()->go());
    QApplication::processEvents();
    ASSERT_EQ(p.graphs().size(), 2u);
    EXPECT_EQ(fs::path(p.graphs().back()->file_name().toStdString()).parent_path(), new_run);
    EXPECT_TRUE(save_graph(first, QString::fromStdString((p.home.path / "infl.qgx").string())));
    EXPECT_TRUE(p.messages.shown.empty()) << p.messages.shown.front().toStdString();
    EXPECT_TRUE(fs::exists(old_run));
  }
  EXPECT_FALSE(fs::exists(old_run));  // both run folders went with the program
  EXPECT_TRUE(fs::is_empty(fs::path(chosen.path().toStdString()) / ("zelvorin-" + std::to_string(::getuid()))));
}

// The folder chosen is the user's: the program works in a folder of its own inside it,
// and the user's folders there, however they are named, stay whole while it runs and
// after it ends.
TEST(OptionsTempFolder, TheUsersFoldersInAFolderChosenAnewAreKept) {
  QTemporaryDir chosen;
  const fs::path folder = chosen.path().toStdString();
  const zelvorin::testing::UsersRunNamedFolders users(folder);
  const fs::path own = folder / ("zelvorin-" + std::to_string(::getuid()));
  {
    TestHome home;
    RecordedMessages messages;
    MainWindow window(home.ini());
    window.show();
    AnswerDialogs answer;
    answer.then("zelvorin::OptionsDialog", [&](QDialog* d) {
      d->findChild<QLineEdit*>("tempFolder")->setText(chosen.path());
      d->accept();
    });
    window.menu_action("&Options", "&Startup...")->trigger();
    ASSERT_TRUE(answer.done());
    EXPECT_EQ(window.state().temp_folder.parent_path(), own);
    EXPECT_TRUE(fs::is_directory(window.state().temp_folder));
    EXPECT_EQ(users.lost(), std::vector<std::string>{});
    EXPECT_TRUE(messages.shown.empty());
  }
  EXPECT_EQ(users.lost(), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_empty(own));
}

}  // namespace
