/*
 * Tests open GraphWindow on plot files written into a scratch folder, with scripted services that
 * hand out save names, record each dialog's filter string and collect messages instead of showing
 * them. Most tests then check what became of the plot file: a plot file goes with its window, a
 * saved copy stays, and a failed save or a refused name leaves everything as it was. The fixture's
 * folder and services last for a whole test, so save_names must be filled before the call that
 * asks for a name, and messages cleared between cases that count them.
 */
#include "app/graph_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "qtshared/help.h"
#include "tests/support/qt/file_bytes.h"
#include "tests/support/qt/scratch_dir.h"
#include "tests/support/qt/scripted_graph_services.h"

namespace {

using zelvorin::GraphWindow;

// Parsed as two sets of four points each, as the test below checks; changing its first field to 9
// makes the file unreadable, and cutting its last 12 bytes does too.
constexpr char kPlot[] =
    " Actual and fitted values of C\n"
    " *\n"
    " 0 2 4 0\n"
    " 4 1990 1\n"
    " C             \n 101.5\n 102\n 8934567\n 104.25\n"
    " Fitted        \n 101\n 102.5\n 103\n 104\n";

class GraphWindowTest : public ::testing::Test {
 protected:
  // Returns the path written, so the same value serves as the file to open and the name to check
  // afterwards.
  QString write(const QString& name, const QByteArray& bytes) {
    return zv_qt_test::write_file(dir.filePath(name), bytes);
  }
  static QByteArray contents(const QString& path) { return zv_qt_test::file_bytes(path); }

  zv_qt_test::ScratchDir dir;
  testing_support::ScriptedGraphServices services;
};

// Closing removes the plot file at once, but the window itself goes only through deferred
// deletion, hence the posted events are sent before the guard is checked.
TEST_F(GraphWindowTest, ShowsAPlotFileAndDeletesItWhenClosed) {
  const QString path = write("plot3.$$$", kPlot);
  GraphWindow* w = GraphWindow::open(path, services);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Actual and fitted values of C");  // the graph's title, not the file's
  EXPECT_EQ(w->graph().model().num_sets(), 2);
  EXPECT_EQ(w->graph().model().num_points, 4);
  EXPECT_EQ(w->graph().model().bottom_title, "Quarters");
  EXPECT_TRUE(w->save_button()->isEnabled());
  QPointer<GraphWindow> guard(w);
  w->close();
  EXPECT_FALSE(QFile::exists(path));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
}

// The help file is set before the window opens; F1 pressed on a child button must reach the
// window's own topic, 1003.
TEST_F(GraphWindowTest, F1ShowsTheGraphHelp) {
  qtshared::help::set_file(std::filesystem::path(ZV_SOURCE_DIR) / "dialogs" / "help" / "zelvorin.hlp");
  GraphWindow* w = GraphWindow::open(write("plot4.$$$", kPlot), services);
  ASSERT_NE(w, nullptr);
  w->show();
  QApplication::setActiveWindow(w);
  w->save_button()->setFocus();
  QTest::keyClick(w->save_button(), Qt::Key_F1);
  EXPECT_EQ(qtshared::help::last_topic(), 1003);
  EXPECT_TRUE(qtshared::help::find_topic(1003).has_value());
  w->close();
}

// Saving copies the bytes unchanged and moves the window onto the copy: the temporary plot file is
// removed, the title names the saved file and Save is disabled until something changes.
TEST_F(GraphWindowTest, SavedGraphIsAByteCopyAndOpensAgain) {
  const QString path = write("plot1.$$$", kPlot);
  const QString saved = dir.filePath("fit.qgx");
  services.save_names = {saved};
  GraphWindow* w = GraphWindow::open(path, services);
  ASSERT_NE(w, nullptr);
  w->save();
  EXPECT_EQ(contents(saved), QByteArray(kPlot));
  EXPECT_FALSE(QFile::exists(path));  // the window now shows the saved file
  EXPECT_EQ(w->file_name(), saved);
  EXPECT_EQ(w->windowTitle(), "Plot-fit.qgx");
  EXPECT_FALSE(w->save_button()->isEnabled());
  EXPECT_EQ(services.filters.value(0), "Zelvorin files (*.qgx)|*.qgx");
  w->close();
  EXPECT_TRUE(QFile::exists(saved));  // a saved graph outlives its window

  GraphWindow* again = GraphWindow::open(saved, services);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->save_button()->isEnabled());
  // Index 3 of set C is its last value, which the opened copy must read back exactly.
  EXPECT_EQ(again->graph().model().sets[0].values[3], 104.25);
  again->close();
  EXPECT_TRUE(QFile::exists(saved));
  EXPECT_TRUE(services.messages.empty());
}

TEST_F(GraphWindowTest, FailedSaveKeepsThePlotFile) {
  const QString path = write("plot2.$$$", kPlot);
  // The folder "missing" is never created, so writing fails and the plot file must stay whole with
  // Save still enabled.
  const QString target = dir.filePath("missing/fit.qgx");
  services.save_names = {target};
  GraphWindow* w = GraphWindow::open(path, services);
  ASSERT_NE(w, nullptr);
  w->save();
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].second, "Unable to save " + target);
  EXPECT_EQ(contents(path), QByteArray(kPlot));
  EXPECT_TRUE(w->save_button()->isEnabled());
  delete w;
}

// Saving a graph and exporting a picture take a name that fits the engine's 1024-byte name
// field and refuse a longer one (counted in bytes, not characters) before writing anything.
TEST_F(GraphWindowTest, RefusesNamesLongerThanTheNameField) {
  const QString too_long = "The name of this file is too long: at most 1024 characters";
  struct Case {
    bool save;       // the Save button, else the picture export
    int bytes;
    QString last;    // the name's last characters before the extension
    bool written;
  };
  const Case cases[] = {
      {true, 1024, "a", true},
      {true, 1025, "a", false},
      {true, 1025, QString::fromUtf8("\xc3\xa9"), false},  // 1024 characters, 1025 bytes
      {false, 1024, "b", true},
      {false, 1025, "b", false},
  };
  // Gives each case a plot file name of its own.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.save ? "save " : "export ") << c.bytes);
    services.messages.clear();
    // Builds a name of exactly c.bytes bytes ending in c.last and the extension; in the third case
    // the last character takes two bytes in UTF-8, so 1024 characters make 1025 bytes and the name
    // is refused.
    const QString target = zv_qt_test::path_of_bytes(dir.path(), c.bytes, c.last, c.save ? ".qgx" : ".png");
    services.save_names = {target};
    GraphWindow* w = GraphWindow::open(write(QStringLiteral("plot%1.$$$").arg(++n), kPlot), services);
    ASSERT_NE(w, nullptr);
    if (c.save) w->save();
    else w->export_image();
    EXPECT_EQ(QFile::exists(target), c.written);
    if (c.written) {
      EXPECT_TRUE(services.messages.empty());
    } else {
      // A refusal gives exactly one error message and writes nothing.
      ASSERT_EQ(services.messages.size(), 1u);
      EXPECT_EQ(services.messages[0].first, charts::MessageKind::kError);
      EXPECT_EQ(services.messages[0].second, too_long);
    }
    delete w;
  }
}

TEST_F(GraphWindowTest, RefusesUnreadableAndOversizedFiles) {
  const QByteArray plot(kPlot);
  const QString truncated = write("cut.qgx", plot.left(plot.size() - 12));
  QString error;
  EXPECT_EQ(GraphWindow::open(truncated, services, nullptr, &error), nullptr);
  EXPECT_EQ(error, "Unable to read graph file " + truncated);
  // An unreadable file that was asked for by name is reported but not deleted.
  EXPECT_TRUE(QFile::exists(truncated));

  const QString kind9 = write("kind.qgx", QByteArray(kPlot).replace(" 0 2 4 0", " 9 2 4 0"));
  EXPECT_EQ(GraphWindow::open(kind9, services, nullptr, &error), nullptr);
  EXPECT_EQ(error, "Unable to read graph file " + kind9);

  // 2 sets x 64000 points reach the limit of 128000 values.
  QByteArray big = " t\n *\n 0 2 64000 0\n 1 1 1\n";
  // The header asks for 2 sets of 64000 points, and each set is a name line followed by 64000
  // values, 128000 values in all.
  for (int s = 0; s < 2; ++s) {
    big += " S\n";
    for (int p = 0; p < 64000; ++p) big += " 1\n";
  }
  const QString too_big = write("plot4.$$$", big);
  EXPECT_EQ(GraphWindow::open(too_big, services, nullptr, &error), nullptr);
  EXPECT_EQ(error, "More than 128000 data values - unable to plot");
  // This file is read far enough to open a window, which then closes and removes the file; the
  // error is the third of the three messages recorded.
  EXPECT_FALSE(QFile::exists(too_big));  // the window closed itself and took the file along
  ASSERT_EQ(services.messages.size(), 3u);
  EXPECT_EQ(services.messages[2].first, charts::MessageKind::kError);
}

// A missing plotdata.$$$ is refused with its own message; an existing one is renamed to a new pld
// name, skipping any name already on disk, so the next plotdata.$$$ can be written while the first
// window still shows its copy.
TEST_F(GraphWindowTest, TakesOverPlotdata) {
  QString error;
  EXPECT_EQ(GraphWindow::open(dir.filePath("plotdata.$$$"), services, nullptr, &error), nullptr);
  EXPECT_EQ(error, "plotdata.$$$ missing");

  const QString path = write("plotdata.$$$", kPlot);
  write("pld0001.$$$", "someone else's");  // an existing name is never taken
  GraphWindow* first = GraphWindow::open(path, services);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->renamed());
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(QFileInfo(first->file_name()).fileName().startsWith("pld"));
  EXPECT_NE(QFileInfo(first->file_name()).fileName(), "pld0001.$$$");
  EXPECT_EQ(contents(first->file_name()), QByteArray(kPlot));
  // The title is built from something other than the pld file name.
  EXPECT_TRUE(first->windowTitle().startsWith("Plot-"));
  EXPECT_FALSE(first->windowTitle().contains("pld"));

  write("plotdata.$$$", kPlot);
  GraphWindow* second = GraphWindow::open(path, services);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->file_name(), first->file_name());
  EXPECT_NE(second->windowTitle(), first->windowTitle());
  const QString taken = first->file_name();
  // Deleting a window removes the pld file it took over.
  delete first;
  EXPECT_FALSE(QFile::exists(taken));
  delete second;
}

TEST_F(GraphWindowTest, ExportsPrintsAndCopies) {
  GraphWindow* w = GraphWindow::open(write("plot5.$$$", kPlot), services);
  ASSERT_NE(w, nullptr);
  w->resize(700, 480);
  // Every picture format is written in the format its name says, at the window's size.
  const QString bmp = dir.filePath("fit.BMP"), wmf = dir.filePath("fit.wmf"), png = dir.filePath("fit.png"),
                jpg = dir.filePath("fit.jpg"), svg = dir.filePath("fit.svg"), pdf = dir.filePath("fit.pdf");
  // The names are used in order, one for each export call.
  services.save_names = {bmp, wmf, png, jpg, svg, pdf};
  for (int i = 0; i < 6; ++i) w->export_image();
  // Bitmap, PNG and JPEG exports must have the pixel size of the graph widget after the resize
  // above.
  EXPECT_EQ(QImage(bmp).size(), w->graph().size());
  EXPECT_EQ(QImage(png, "PNG").size(), w->graph().size());
  EXPECT_EQ(QImage(jpg, "JPEG").size(), w->graph().size());
  EXPECT_EQ(contents(wmf).left(4), QByteArray("\xD7\xCD\xC6\x9A", 4));
  EXPECT_TRUE(contents(svg).contains("<title>Actual and fitted values of C</title>"));
  EXPECT_EQ(contents(pdf).left(4), "%PDF");
  EXPECT_TRUE(services.messages.empty());
  // PNG, SVG and PDF are types of their own, ahead of the bitmap and the metafile.
  EXPECT_TRUE(services.filters.back().startsWith(
      "PNG images (*.png)|*.png|SVG drawings (*.svg)|*.svg|PDF documents (*.pdf)|*.pdf|Bitmap files"));
  EXPECT_TRUE(services.filters.back().contains("Other graphics files (*.*)|*.*"));

  // Any other name is printed to a file that says it holds PDF: never a PDF called ".ps".
  const QString other = dir.filePath("fit.ps");
  services.save_names = {other};
  w->export_image();
  EXPECT_FALSE(QFile::exists(other));
  EXPECT_EQ(contents(other + ".pdf").left(4), "%PDF");
  ASSERT_EQ(services.messages.size(), 2u);
  EXPECT_TRUE(services.messages[0].second.startsWith("Select the printer for which you want to produce a file."));
  EXPECT_EQ(services.messages[1].second, "The printer file was written in PDF format to " + other + ".pdf");
  services.messages.clear();

  // Printing goes to printer_file; with greyscale off the print is black and white, and draw_style
  // must be 1 again on screen afterwards.
  services.printer_file = dir.filePath("printed.pdf");
  services.greyscale_setting = false;
  w->graph().model().draw_style = 1;
  w->print();
  EXPECT_EQ(w->graph().model().draw_style, 1);  // the black-and-white print leaves the screen as it was
  // The check of the printed text runs only where pdftotext is installed; without it the print is
  // still made but its content is not read.
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (!pdftotext.isEmpty()) {
    QProcess run;
    run.start(pdftotext, {services.printer_file, "-"});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QByteArray text = run.readAllStandardOutput();
    EXPECT_TRUE(text.contains("Actual and fitted values of C")) << text.toStdString();
  }
  delete w;
}

TEST_F(GraphWindowTest, OpensMaximisedInTheMainWindowsArea) {
  QMdiArea area;
  area.resize(900, 600);
  GraphWindow* w = GraphWindow::open(write("plot6.$$$", kPlot), services);
  ASSERT_NE(w, nullptr);
  // add_to shows the window maximised in the area, and closing its sub-window removes the plot
  // file as closing the window would.
  QMdiSubWindow* sub = GraphWindow::add_to(area, w);
  EXPECT_TRUE(sub->isMaximized());
  const QString path = w->file_name();
  sub->close();
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
