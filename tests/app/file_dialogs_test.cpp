// The program's open and save dialogs: the name they give is the one that is checked,
// asked about and written.
#include "app/file_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "tests/app/app_test_support.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/qt/scratch_dir.h"

namespace {

using namespace zelvorin;
using zelvorin::testing::RecordedMessages;

/// What the save (or open) dialog gives when the user types `typed` into it.
QString typed_into(bool save, const QString& typed) {
  dialog_driver::DialogDriver driver;
  driver.then("QFileDialog", [&](QWidget* w) { dialog_driver::choose_file(w, typed); });
  const QString name = save ? ask_save_file(nullptr, QStringLiteral("Save"), QStringLiteral("All files (*)"))
                            : ask_open_file(nullptr, QStringLiteral("Open"), QStringLiteral("All files (*)"));
  EXPECT_TRUE(driver.finish()) << driver.failure();
  return name;
}

// A name typed with a blank at an end is the name without it, and the question about an
// existing file is about that file; a name the engine's field cannot hold is refused.
TEST(FileDialogs, TheNameGivenIsTheNameCheckedAndAskedAbout) {
  zv_qt_test::ScratchDir dir;
  for (const char* kept : {"trail.csv", "lead.csv"}) {
    QFile file(dir.filePath(QLatin1String(kept)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me\n");
  }
  // A new file in folders that exist, named by 1030 bytes.
  QString folder = dir.path();
  while (folder.size() < 1030 - 150) folder += QLatin1Char('/') + QString(100, QLatin1Char('d'));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString too_long =
      folder + QLatin1Char('/') + QString(1030 - folder.size() - 1 - 4, QLatin1Char('n')) + QStringLiteral(".csv");
  const QString refusal = QStringLiteral("The name of this file is too long: at most 1024 characters");
  const struct {
    bool save;
    QString typed;
    std::deque<bool> answers;  // to the question about replacing a file
    QString want;              // empty: nothing to write or read
    std::vector<QString> asked;
    std::vector<QString> shown;
  } cases[] = {
      {true, dir.filePath("trail.csv "), {false}, {}, {QStringLiteral("trail.csv already exists.\nDo you want to replace it?")}, {}},
      {true, dir.filePath("trail.csv "), {true}, dir.filePath("trail.csv"),
       {QStringLiteral("trail.csv already exists.\nDo you want to replace it?")}, {}},
      {true, dir.filePath(" lead.csv"), {false}, {}, {QStringLiteral("lead.csv already exists.\nDo you want to replace it?")}, {}},
      {true, dir.filePath(" new.csv "), {}, dir.filePath("new.csv"), {}, {}},
      {true, too_long, {}, {}, {}, {refusal}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.left(60).toStdString());
    RecordedMessages messages;
    messages.answers = c.answers;
    EXPECT_EQ(typed_into(c.save, c.typed), c.want);
    EXPECT_EQ(messages.asked, c.asked);
    EXPECT_EQ(messages.shown, c.shown);
  }
}

}  // namespace
