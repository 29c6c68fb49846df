/*
 * Drives the dialog library's modal graph window through ShowGraphP, the entry the engine calls.
 * DialogDriver steps answer the window and any nested file or message dialogs in turn. ShowGraphP
 * reports through `keep` whether the plot file should be kept for later display. Tests write their
 * plot files into a ScratchDir and check afterwards that the files' bytes are unchanged and where
 * saved copies ended up.
 */
#include "dialogs/graph_form.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QPushButton>

#include "dialogs/message_dialog.h"
#include "shared/pravel_api.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/qt/file_bytes.h"
#include "tests/support/qt/scratch_dir.h"

namespace {

using dialog_driver::click;
using dialog_driver::DialogDriver;

// Two series of three points each. The series names are padded with spaces to a fixed width.
constexpr char kPlot[] =
    " Plot of actual and fitted values\n *\n 0 2 3 0\n 2 1990 1\n"
    " Y             \n 1\n 2\n 3\n Fitted        \n 1.5\n 2\n 2.5\n";

class GraphFormTest : public ::testing::Test {
 protected:
  QString write(const QString& name, const QByteArray& bytes) {
    return zv_qt_test::write_file(dir.filePath(name), bytes);
  }
  static QByteArray contents(const QString& path) { return zv_qt_test::file_bytes(path); }
  /// ShowGraphP on `path` as the engine calls it.
  static int16_t show(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const auto len = static_cast<int16_t>(name.size());
    // Starting at -1 makes a call that never sets `keep` show up as neither 0 nor 1.
    int16_t keep = -1;
    ShowGraphP(name.constData(), &len, &keep);
    return keep;
  }
  static QString message_text(QWidget* box) { return static_cast<pravel::MessageDialog*>(box)->text(); }

  zv_qt_test::ScratchDir dir;
};

TEST_F(GraphFormTest, DisplayLaterKeepsCloseDropsAndNeitherDeletes) {
  const QString path = write("plot1.$$$", kPlot);
  DialogDriver driver;
  driver.then("TGraForm", [](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), "Plot of actual and fitted values");  // the graph's title
    EXPECT_FALSE(form->isMaximized());
    dialog_driver::screenshot(form, "modal_graph");
    // In a narrow window the buttons go on to further rows, each whole.
    form->resize(380, 420);
    QApplication::processEvents();
    for (const QPushButton* b : form->findChildren<QPushButton*>()) {
      EXPECT_TRUE(form->rect().contains(b->geometry())) << b->text().toStdString();
      EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    }
    dialog_driver::screenshot(form, "modal_graph_narrow");
    click(form, "later");
  });
  // "later" returns 1 and "close" returns 0. In both cases the plot file stays byte for byte.
  EXPECT_EQ(show(path), 1);
  // The second step is queued only after the first show returns, so each call meets only its own
  // step.
  driver.then("TGraForm", [](QWidget* form) { click(form, "close"); });
  EXPECT_EQ(show(path), 0);
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(contents(path), QByteArray(kPlot));
}

TEST_F(GraphFormTest, SavedCopyAndThePlotFileBothStay) {
  const QString path = write("plot2.$$$", kPlot);
  const QString saved = dir.filePath("fit.QGX");
  DialogDriver driver;
  driver.then("TGraForm", [](QWidget* form) { click(form, "save"); })
      .then("fileDialog", [&](QWidget* w) { dialog_driver::choose_file(w, saved); })
      .then("TGraForm", [](QWidget* form) {
        // After saving, the caption names the saved file.
        EXPECT_EQ(form->windowTitle(), "Plot-fit.QGX");
        click(form, "later");
      });
  EXPECT_EQ(show(path), 1);
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(contents(saved), QByteArray(kPlot));
  EXPECT_EQ(contents(path), QByteArray(kPlot));
}

// The dialog library's graph window takes a name that fits the engine's 1024-byte name
// field and refuses a longer one in its save dialog, before anything is written.
TEST_F(GraphFormTest, SaveRefusesANameLongerThanTheNameField) {
  const QString path = write("plot4.$$$", kPlot);
  for (const int bytes : {1024, 1025}) {
    SCOPED_TRACE(bytes);
    // Builds a path of exactly `bytes` bytes inside the scratch folder. The 1024-byte path fits
    // the field, while the 1025-byte one triggers the message.
    const QString target = zv_qt_test::path_of_bytes(dir.path(), bytes, "g", ".QGX");
    const bool fits = bytes <= 1024;
    DialogDriver driver;
    driver.then("TGraForm", [](QWidget* form) { click(form, "save"); })
        .then("fileDialog", [&](QWidget* w) { dialog_driver::choose_file(w, target); });
    // A refused name is followed by the message box, then the file dialog again, which is
    // cancelled. The graph window comes back after that, and no file is written.
    if (!fits) {
      driver
          .then("messageBox", [](QWidget* box) {
            EXPECT_EQ(message_text(box), "The name of this file is too long: at most 1024 characters");
            click(box, "ok");
          })
          .then("fileDialog", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    }
    driver.then("TGraForm", [](QWidget* form) { click(form, "later"); });
    EXPECT_EQ(show(path), 1);
    EXPECT_TRUE(driver.finish()) << driver.failure();
    EXPECT_EQ(QFile::exists(target), fits);
  }
}

// Builds a plot text of `series` sets, each named S, with `points` values of 1. It is used to pass
// the set and value limits by one.
QByteArray plot_of(int series, int points) {
  QByteArray t = " t\n *\n 0 " + QByteArray::number(series) + " " + QByteArray::number(points) + " 0\n 1 1 1\n";
  for (int s = 0; s < series; ++s) {
    t += " S\n";
    for (int p = 0; p < points; ++p) t += " 1\n";
  }
  return t;
}

// Covers 16 sets, one set of 128001 values, and a file cut off after 60 bytes. Each produces a
// message box, and `keep` comes back 0. The file itself is left on disk.
TEST_F(GraphFormTest, RefusedAndUnreadableFilesAreNotKept) {
  const struct {
    QByteArray bytes;
    QString message;
  } cases[] = {
      {plot_of(16, 2), "More than 15 data sets - unable to display graph"},
      {plot_of(1, 128001), "More than 128000 data values - unable to display graph"},
      {QByteArray(kPlot).left(60), "Unable to read graph file "},
  };
  for (const auto& c : cases) {
    const QString path = write("plot3.$$$", c.bytes);
    DialogDriver driver;
    driver.then("messageBox", [&](QWidget* box) {
      EXPECT_TRUE(message_text(box).startsWith(c.message)) << message_text(box).toStdString();
      click(box, "ok");
    });
    EXPECT_EQ(show(path), 0);
    EXPECT_TRUE(driver.finish()) << driver.failure();
    EXPECT_TRUE(QFile::exists(path));
  }
}

// The file holds 64000 frequencies, then 64000 class labels, then 101 curve values.
TEST_F(GraphFormTest, ShowsAHistogramAtItsLimit) {
  // 64000 classes: the limit itself is still shown here (the main window refuses it).
  QByteArray t = " h\n *\n 4 1 64000 0\n 1 1 1\n X\n";
  for (int p = 0; p < 64000; ++p) t += " 1\n";
  for (int p = 0; p < 64000; ++p) t += " " + QByteArray::number(p) + "\n";
  for (int p = 0; p < 101; ++p) t += " 1\n";
  const QString path = write("plot4.$$$", t);
  DialogDriver driver;
  driver.then("TGraForm", [](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), "h");
    click(form, "later");
  });
  EXPECT_EQ(show(path), 1);
  EXPECT_TRUE(driver.finish()) << driver.failure();
}

}  // namespace
