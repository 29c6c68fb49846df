// The windows as a user first meets them: names that fit the platform, and layouts that
// show every text, button and caption whole at the default font and at one and a half times it
// (pictures of each in the screenshots folder).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <optional>

#include "app/app_settings.h"
#include "app/clipboard_dialogs.h"
#include "app/estimation_window.h"
#include "app/graph_window.h"
#include "app/main_window.h"
#include "app/modal_hint.h"
#include "app/new_data_dialog.h"
#include "app/options_dialog.h"
#include "app/small_dialogs.h"
#include "shared/ini_file.h"
#include "tests/app/app_test_support.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/qt/file_bytes.h"
#include "tests/support/qt/scratch_dir.h"
#include "tests/support/qt/scripted_graph_services.h"

namespace {

using namespace zelvorin;
using zelvorin::testing::RecordedMessages;
using zelvorin::testing::TestHome;

/// Gives `w` (and its children) its font scaled by `factor` and lets the layouts follow.
void scale_font(QWidget* w, double factor) {
  // Starting from the application font rather than the widget's own makes each call absolute: a
  // call with 1.5 after one with 1.0 gives 1.5 times the default size, not 1.5 × 1.5 = 2.25.
  QFont font = QApplication::font();
  font.setPointSizeF(font.pointSizeF() * factor);
  w->setFont(font);
  // Several rounds let the layout requests the font change posts, and any that those post in turn,
  // run before the caller measures.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

/// True when `label` is wide enough for its whole text.
bool whole(const QLabel* label) {
  // Compares the room inside the label's frame and margins with the pixel width of its text in the
  // label's own font. A wrapped label is measured as one line, so callers leave wrapped labels
  // out.
  return label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text());
}

TEST(WindowNames, TitlesAboutBoxAndFiltersNameTheProgram) {
  TestHome home;
  RecordedMessages messages;
  zv_qt_test::ScratchDir dir;
  // A long folder name with spaces checks that only the file's name, not its folder, reaches the
  // window title.
  const QString path = dir.filePath("a folder with a long name/usmacro.zvd");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  ASSERT_TRUE(QFile::copy(QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string()), path));
  MainWindow window(home.ini());
  EXPECT_EQ(window.windowTitle(), "Zelvorin");
  ASSERT_TRUE(window.open_data_file(path));
  // The data editor comes forward maximised, so its caption joins the window's.
  EXPECT_EQ(window.windowTitle(), "Zelvorin - usmacro.zvd - [Data Editor - usmacro.zvd]");
  EXPECT_EQ(window.estimation_frame()->windowTitle(), "Estimate/Predict - usmacro.zvd");

  QString about;
  QStringList filters;
  // The handlers answer in the order the two menu items below open their dialogs. Each records
  // what it needs, then closes its dialog so that trigger() returns.
  dialog_driver::DialogDriver driver;
  driver
      .then("aboutBox",
            [&](QWidget* box) {
              about = box->findChild<QLabel*>("programName")->text();
              dialog_driver::screenshot(box, "about_box");
              qobject_cast<QDialog*>(box)->accept();
            })
      .then("QFileDialog", [&](QWidget* w) {
        filters = qobject_cast<QFileDialog*>(w)->nameFilters();
        qobject_cast<QDialog*>(w)->reject();
      });
  window.menu_action("&Help", "&About...")->trigger();
  window.menu_action("&File", "&Open...")->trigger();
  // Fails if either dialog never appeared, with the driver's account of which.
  ASSERT_TRUE(driver.finish()) << driver.failure();
  // The name must start the text and be followed by at least a major and minor number, e.g.
  // "Zelvorin version 3.2".
  EXPECT_TRUE(about.contains(QRegularExpression("^Zelvorin version \\d+\\.\\d+"))) << about.toStdString();
  // value(0) gives an empty string rather than crashing when the dialog lists no filters, so that
  // case fails as a mismatch.
  EXPECT_EQ(filters.value(0), "Zelvorin data files (*.zvd)");
}

TEST(WindowFit, StatusLineShowsTheSampleAndTheHintWhole) {
  TestHome home;
  RecordedMessages messages;
  MainWindow window(home.ini());
  window.show();
  ASSERT_TRUE(window.open_data_file(QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string())));
  const auto* status = window.findChild<QLabel*>("statusLine");
  const auto* hint = window.findChild<QLabel*>("hintLine");
  ASSERT_NE(status, nullptr);
  ASSERT_NE(hint, nullptr);
  // scale_font works from the default font each time, so the second round is 1.5 times the
  // default.
  for (const double factor : {1.0, 1.5}) {
    SCOPED_TRACE(factor);
    scale_font(&window, factor);
    // The status label is checked again under each hint, since the hint beside it changes between
    // rounds.
    for (const QString& text : {kModalHint, kHelpHint}) {
      show_hint(text);
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      EXPECT_TRUE(whole(hint)) << text.toStdString();
      EXPECT_TRUE(whole(status));
    }
    // The modal hint is left showing for the screenshot.
    show_hint(kModalHint);
    QApplication::processEvents();
    dialog_driver::screenshot(&window, factor == 1.0 ? "main_window_status" : "main_window_status_150");
  }
}

// The main window's frame, with the title bar a user drags it by, lies on the screen: on
// a screen smaller than the window's designed size (1600 x 900 at a scale of 2, which the
// ctest test app.main_window_at_scale_2 runs this on) and for a stored place as large as
// the screen or larger.
TEST(WindowFit, TheMainWindowsFrameLiesOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The screen's size is known only in the scale-2 run; other runs accept whatever screen the
  // platform reports.
  if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")) {
    ASSERT_EQ(screen.size(), QSize(800, 450));  // 1600 x 900 at a scale of 2
  }
  const struct {
    const char* name;
    std::optional<QRect> stored;  // none: the designed place, centred
  } cases[] = {
      {"designed place", std::nullopt},
      {"the whole screen", screen},
      {"larger than the screen", QRect(screen.topLeft(), QSize(50000, 40000))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestHome home;
    RecordedMessages messages;
    // The stored place is written before the window is built, so the constructor reads it. The
    // designed case writes no position at all.
    if (c.stored) {
      ini::IniFile file(home.ini());
      file.set_string("Position", "Default", "0");
      file.set_int("Position", "Left", c.stored->left());
      file.set_int("Position", "Top", c.stored->top());
      file.set_int("Position", "Width", c.stored->width());
      file.set_int("Position", "Height", c.stored->height());
      ASSERT_TRUE(file.save());
    }
    MainWindow window(home.ini());
    window.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    // If frame and geometry were equal, the containment check below would say nothing about the
    // title bar.
    EXPECT_NE(window.frameGeometry(), window.geometry());  // the platform draws a frame
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << "frame " << window.frameGeometry().top() << "+" << window.frameGeometry().height() << " on "
        << screen.top() << "+" << screen.height();
  }
}

TEST(WindowFit, OptionsDialogIsAsWideAsItsTabs) {
  TestHome home;
  RecordedMessages messages;
  for (const double factor : {1.0, 1.5}) {
    SCOPED_TRACE(factor);
    // A fresh dialog is built for each factor, with its run folder under the test's home.
    OptionsDialog dialog(AppSettings{}, home.path / "temp" / "run", 1);
    scale_font(&dialog, factor);
    dialog.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const QTabBar* bar = dialog.findChild<QTabWidget*>("pages")->tabBar();
    // Each tab must lie inside the bar, none pushed out of sight, and be at least as wide as its
    // text.
    for (int i = 0; i < bar->count(); ++i) {
      EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << bar->tabText(i).toStdString();
      EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
    }
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      // Hidden labels are skipped, and so are wrapped labels, which can be narrower than their
      // one-line text and still show all of it.
      if (label->isVisible() && !label->wordWrap()) {
        EXPECT_TRUE(whole(label)) << label->text().toStdString();
      }
    }
    dialog_driver::screenshot(&dialog, factor == 1.0 ? "options_dialog" : "options_dialog_150");
  }
}

TEST(WindowFit, GraphWindowButtonsGoOnToAnotherRowInANarrowWindow) {
  zv_qt_test::ScratchDir dir;
  // The plot is written to a file in the scratch folder because GraphWindow::open reads from a
  // path.
  const QString path = zv_qt_test::write_file(dir.filePath("plot1.$$$"),
                                              " Actual and fitted values\n *\n 0 1 3 0\n 4 1990 1\n C\n 1\n 2\n 3\n");
  testing_support::ScriptedGraphServices services;
  QMdiArea area;
  // The area is kept small so the graph's buttons cannot all fit on one row.
  area.resize(420, 420);
  area.show();
  GraphWindow* graph = GraphWindow::open(path, services);
  ASSERT_NE(graph, nullptr);
  GraphWindow::add_to(area, graph);
  for (const double factor : {1.0, 1.5}) {
    SCOPED_TRACE(factor);
    scale_font(graph, factor);
    const QRect inside = graph->rect();
    // Each push button must lie inside the graph's own rectangle and be no narrower than its size
    // hint, so no caption is cut.
    for (const QPushButton* b : graph->findChildren<QPushButton*>()) {
      EXPECT_TRUE(inside.contains(b->geometry())) << b->text().toStdString();
      EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    }
    dialog_driver::screenshot(&area, factor == 1.0 ? "graph_window_narrow" : "graph_window_narrow_150");
  }
}

TEST(WindowFit, DialogsAreAsWideAsTheirCaptions) {
  RecordedMessages messages;
  // Factories rather than dialogs: each font round builds its dialogs anew, and the unique_ptr
  // deletes each one after its checks.
  const std::function<std::unique_ptr<QDialog>()> dialogs[] = {
      [] { return std::make_unique<SaveSubsetDialog>(zelvorin::testing::quarters_from_1990(8)); },
      [] { return std::make_unique<PasteLayoutDialog>(); },
      [] {
        return std::make_unique<NewDataDialog>(QStringLiteral("New data input from the keyboard"), 20101,
                                               NewDataDialog::Road::kKeyboard, 4);
      },
  };
  for (const double factor : {1.0, 1.5}) {
    for (const auto& make : dialogs) {
      const std::unique_ptr<QDialog> dialog = make();
      // The trace names the dialog by its title and the factor, since the same three dialogs
      // repeat in both rounds.
      SCOPED_TRACE(dialog->windowTitle().toStdString() + " at " + std::to_string(factor));
      scale_font(dialog.get(), factor);
      dialog->show();
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      EXPECT_TRUE(dialog_driver::caption_fits(dialog.get())) << dialog->width();
      // Only the subset dialog is photographed, once at each size.
      if (dynamic_cast<SaveSubsetDialog*>(dialog.get()) != nullptr)
        dialog_driver::screenshot(dialog.get(), factor == 1.0 ? "save_subset" : "save_subset_150");
      dialog->hide();
    }
  }
}

}  // namespace
