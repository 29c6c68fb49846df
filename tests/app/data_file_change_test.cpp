// Saving over a data file that changed on disk since this copy of the program read or
// wrote it: another copy saved it, or another program wrote it. The user is asked before
// anyone's work is written over.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/zvd_host.h"
#include "tests/app/app_test_support.h"

namespace {

using namespace zelvorin;
using zelvorin::testing::AnswerDialogs;
using zelvorin::testing::RecordedMessages;
using zelvorin::testing::TestHome;
namespace fs = std::filesystem;

const QString kChangedFileQuestion = QStringLiteral("has been changed since it was opened or saved here");

/// One copy of the program with its own copy of usmacro.zvd open.
struct FirstCopy {
  FirstCopy() {
    fs::copy_file(zelvorin::testing::sample_folder() / "usmacro.zvd", file);
    window.resize(900, 640);
    window.show();
    EXPECT_TRUE(window.open_data_file(QString::fromStdString(file.string())));
  }
  /// The variables' names in the file as it is now.
  std::vector<std::string> names_on_disk() const {
    const ZvdRead read = ReadZvdFile(file);
    if (!read.workspace) return {};
    return {read.workspace->names.begin(), read.workspace->names.begin() + read.workspace->shape.nvars};
  }
  /// The second copy's work: it read the file, added a variable and saved.
  void other_copy_adds(const std::string& name) const {
    ZvdRead read = ReadZvdFile(file);
    ASSERT_TRUE(read.workspace);
    HostWorkspace& ws = *read.workspace;
    ws.names[static_cast<std::size_t>(ws.shape.nvars)] = name;
    ++ws.shape.nvars;
    ASSERT_TRUE(WriteZvdFile(file, ws, 0, ws.shape.nobs - 1).isEmpty());
  }
  bool asked_about_change() const {
    return std::any_of(messages.asked.begin(), messages.asked.end(), [](const QString& q) { return q.contains(kChangedFileQuestion); });
  }
  void save() {
    messages.asked.clear();
    window.menu_action("&File", "&Save")->trigger();
  }
  TestHome home;
  fs::path file = home.path / "macro.zvd";
  RecordedMessages messages;
  MainWindow window{home.ini()};
};

const std::vector<std::string> kMacroNames = {"INPT", "LC", "LY", "INFL", "R"};

/// Save As's dialogs answered: the file dialog with `file`, the subset of data as offered.
void answer_save_as(AnswerDialogs& dialogs, const QString& file) {
  dialogs
      .then("QFileDialog",
            [file](QDialog* d) {
              qobject_cast<QFileDialog*>(d)->selectFile(file);
              d->accept();
            })
      .then("saveSubsetDialog", [](QDialog* d) { d->accept(); });
}

TEST(ChangedDataFile, TheLaterSaverIsAskedAndEachAnswerKeepsSomeonesWork) {
  FirstCopy a;
  EXPECT_EQ(a.names_on_disk(), kMacroNames);
  // Nothing changed: the usual question only.
  a.save();
  EXPECT_EQ(a.messages.asked.size(), 1u);
  EXPECT_FALSE(a.asked_about_change());

  std::vector<std::string> with_b = kMacroNames;
  with_b.push_back("BVAR");
  a.other_copy_adds("BVAR");
  // Cancel: the other copy's work stays.
  a.save();
  EXPECT_EQ(a.messages.asked, std::vector<QString>{a.messages.asked.front()});
  EXPECT_TRUE(a.asked_about_change());
  EXPECT_TRUE(a.messages.asked.front().contains("macro.zvd"));
  EXPECT_EQ(a.names_on_disk(), with_b);

  // Save As: another name; the file the other copy saved stays as it wrote it.
  const QString other = QString::fromStdString((a.home.path / "mine.zvd").string());
  a.messages.changed_file_answers = {ChangedFileAnswer::kSaveAs};
  AnswerDialogs answer;
  answer_save_as(answer, other);
  a.save();
  EXPECT_TRUE(answer.done());
  EXPECT_TRUE(a.asked_about_change());
  EXPECT_EQ(a.names_on_disk(), with_b);
  ASSERT_TRUE(QFile::exists(other));
  EXPECT_EQ(a.window.state().data_file_path, fs::path(other.toStdString()));

  // Back on the shared file, changed again: Overwrite writes this copy's data set.
  ASSERT_TRUE(a.window.open_data_file(QString::fromStdString(a.file.string())));
  a.other_copy_adds("CVAR");
  a.messages.changed_file_answers = {ChangedFileAnswer::kOverwrite};
  a.save();
  EXPECT_TRUE(a.asked_about_change());
  EXPECT_EQ(a.names_on_disk(), with_b);  // what this copy read, B's variable among it
  // Written here, the file is this copy's again: no question about a change.
  a.save();
  EXPECT_FALSE(a.asked_about_change());
  EXPECT_EQ(a.messages.shown, std::vector<QString>{});
}

TEST(ChangedDataFile, SaveAsOverTheFileAnotherProgramWroteInPlaceAsksToo) {
  FirstCopy a;
  {
    QFile in_place(QString::fromStdString(a.file.string()));
    ASSERT_TRUE(in_place.open(QIODevice::Append));
    in_place.write("another program's bytes");
  }
  const auto size_before = fs::file_size(a.file);
  AnswerDialogs no_dialog;  // Cancel ends the save before the subset of data is asked
  EXPECT_FALSE(a.window.save_data_as(QString::fromStdString(a.file.string())));
  EXPECT_TRUE(no_dialog.done());
  EXPECT_TRUE(a.asked_about_change());
  EXPECT_EQ(fs::file_size(a.file), size_before);
}

}  // namespace

namespace {

const QString kOverwriteQuestion = QStringLiteral("This will overwrite current file");

// Both users at their question is the ordinary way two copies meet: the other copy saves
// while this one's question (or its subset dialog) is open. The file is looked at again
// right before the write, the changed-file question comes (again, when the file changes
// under it too), and each answer keeps someone's work.
TEST(ChangedDataFile, AnotherCopySavingWhileAQuestionIsOpenIsAskedAboutRightBeforeTheWrite) {
  enum class Open { kOverwriteQuestion, kSubsetDialog };
  struct Case {
    const char* name;
    Open open;                  // where this copy stands when the other saves first
    int other_saves;            // the later ones come while the changed-file question is open
    std::deque<ChangedFileAnswer> answers;
  };
  const Case cases[] = {
      {"Save, Overwrite", Open::kOverwriteQuestion, 1, {ChangedFileAnswer::kOverwrite}},
      {"Save, Cancel", Open::kOverwriteQuestion, 1, {ChangedFileAnswer::kCancel}},
      {"Save, Save As", Open::kOverwriteQuestion, 1, {ChangedFileAnswer::kSaveAs}},
      {"Save, changed again under the question", Open::kOverwriteQuestion, 2,
       {ChangedFileAnswer::kOverwrite, ChangedFileAnswer::kOverwrite}},
      {"Save As, Overwrite", Open::kSubsetDialog, 1, {ChangedFileAnswer::kOverwrite}},
      {"Save As, Cancel", Open::kSubsetDialog, 1, {ChangedFileAnswer::kCancel}},
      {"Save As, Save As", Open::kSubsetDialog, 1, {ChangedFileAnswer::kSaveAs}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FirstCopy a;
    int saves_left = c.other_saves;
    std::vector<std::string> theirs;
    const auto other_copy_saves = [&] {
      a.other_copy_adds("B" + std::to_string(saves_left--));
      theirs = a.names_on_disk();
    };
    a.messages.while_asked = [&](const QString& question) {
      const bool first = c.open == Open::kOverwriteQuestion && question.startsWith(kOverwriteQuestion);
      if (saves_left > 0 && (first || question.contains(kChangedFileQuestion))) other_copy_saves();
    };
    a.messages.changed_file_answers = c.answers;
    const QString mine = QString::fromStdString((a.home.path / "mine.zvd").string());
    AnswerDialogs dialogs;
    if (c.open == Open::kSubsetDialog)
      dialogs.then("saveSubsetDialog", [&](QDialog* d) {
        other_copy_saves();
        d->accept();
      });
    if (c.answers.back() == ChangedFileAnswer::kSaveAs) answer_save_as(dialogs, mine);

    if (c.open == Open::kOverwriteQuestion)
      a.save();
    else
      a.window.save_data_as(QString::fromStdString(a.file.string()));

    EXPECT_TRUE(dialogs.done());
    EXPECT_EQ(std::count_if(a.messages.asked.begin(), a.messages.asked.end(),
                            [](const QString& q) { return q.contains(kChangedFileQuestion); }),
              static_cast<long>(c.answers.size()));
    const bool overwritten = c.answers.back() == ChangedFileAnswer::kOverwrite;
    EXPECT_EQ(a.names_on_disk(), overwritten ? kMacroNames : theirs);
    if (c.answers.back() == ChangedFileAnswer::kSaveAs) {
      const ZvdRead saved = ReadZvdFile(mine.toStdString());
      ASSERT_TRUE(saved.workspace);
      EXPECT_EQ(saved.workspace->shape.nvars, static_cast<int>(kMacroNames.size()));
      EXPECT_EQ(a.window.state().data_file_path, fs::path(mine.toStdString()));
    }
    EXPECT_EQ(a.messages.shown, std::vector<QString>{});
  }
}

// One byte changed in place, the file's size and modification time put back as tools
// that keep times do (touch -r, rsync --inplace -t): still a change, and asked about.
TEST(ChangedDataFile, AByteChangedInPlaceWithItsTimePutBackIsAskedAbout) {
  FirstCopy a;
  struct stat before {};
  ASSERT_EQ(::stat(a.file.c_str(), &before), 0);
  {
    std::fstream in_place(a.file, std::ios::in | std::ios::out | std::ios::binary);
    in_place.seekg(-1, std::ios::end);
    const char last = static_cast<char>(in_place.get());
    in_place.seekp(-1, std::ios::end);
    in_place.put(static_cast<char>(last ^ 1));
  }
  const timespec times[2] = {before.st_atim, before.st_mtim};
  struct stat after {};
  // Put the time back until the clock has moved on from the copy's (the status-change
  // time takes a coarse clock's ticks): the change is then there to be seen.
  do {
    ASSERT_EQ(::utimensat(AT_FDCWD, a.file.c_str(), times, 0), 0);
    ASSERT_EQ(::stat(a.file.c_str(), &after), 0);
  } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
  ASSERT_EQ(after.st_size, before.st_size);
  ASSERT_EQ(after.st_ino, before.st_ino);
  ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  const auto changed_bytes = fs::file_size(a.file);

  a.save();  // Cancel: the other program's byte stays
  EXPECT_TRUE(a.asked_about_change());
  EXPECT_EQ(a.messages.asked.size(), 1u);
  EXPECT_EQ(fs::file_size(a.file), changed_bytes);
  struct stat kept {};
  ASSERT_EQ(::stat(a.file.c_str(), &kept), 0);
  EXPECT_EQ(kept.st_ino, before.st_ino);
}

}  // namespace
