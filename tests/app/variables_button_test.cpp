// The Variables button and the floating variables window: the button follows the window,
// and the window floats where it hides none of the buttons of the editor the user works in.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

#include "app/main_window.h"
#include "app/variables_window.h"
#include "tests/app/app_test_support.h"

namespace {

using namespace zelvorin;
using zelvorin::testing::RecordedMessages;
using zelvorin::testing::TestHome;

/// The main window as the user sees it, with the sample data set read.
struct SampleProgram {
  SampleProgram() {
    window.resize(900, 640);
    window.show();
    EXPECT_TRUE(window.open_data_file(
        QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string())));
  }
  TestHome home;
  RecordedMessages messages;
  MainWindow window{home.ini()};
  QAction* button() const { return window.speed_button("Variables"); }
};

/// The window is shown with its grid: a frame restored is never empty.
::testing::AssertionResult shows_its_grid(const VariablesWindow* names) {
  if (!names->isVisible()) return ::testing::AssertionFailure() << "the window is hidden";
  if (!names->grid()->isVisible()) return ::testing::AssertionFailure() << "the grid is hidden";
  if (names->grid()->rowCount() == 0) return ::testing::AssertionFailure() << "the grid is empty";
  return ::testing::AssertionSuccess();
}

TEST(VariablesButton, FollowsTheFloatingWindowClosedByItsTitleBar) {
  SampleProgram p;
  VariablesWindow* names = p.window.variables_window();
  p.button()->trigger();
  ASSERT_TRUE(p.button()->isChecked());
  ASSERT_TRUE(names->isWindow());
  ASSERT_TRUE(shows_its_grid(names));

  names->close();
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(p.button()->isChecked());
  // Closed, it is a minimised child, as after the button is released.
  QMdiSubWindow* frame = p.window.variables_frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isMinimized());
  frame->showNormal();
  EXPECT_TRUE(shows_its_grid(names));

  // The next press floats it again, the one after makes it a child that restores whole.
  p.button()->trigger();
  EXPECT_TRUE(p.button()->isChecked());
  EXPECT_TRUE(names->isWindow());
  EXPECT_TRUE(shows_its_grid(names));
  p.button()->trigger();
  EXPECT_FALSE(p.button()->isChecked());
  ASSERT_NE(p.window.variables_frame(), nullptr);
  EXPECT_TRUE(p.window.variables_frame()->isMinimized());
  p.window.variables_frame()->showNormal();
  EXPECT_TRUE(shows_its_grid(names));
  EXPECT_TRUE(p.messages.shown.empty());
}

TEST(VariablesButton, TheFloatingWindowCoversNoButtonOfTheActiveEditor) {
  const struct {
    const char* editor;
    void (*show)(MainWindow&);
  } cases[] = {
      {"command editor", [](MainWindow& w) { w.show_command_editor(); }},
      {"estimation window", [](MainWindow& w) { w.show_estimation(1); }},
      {"data editor", [](MainWindow& w) { w.show_data_editor(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.editor);
    SampleProgram p;
    c.show(p.window);
    QMdiSubWindow* active = p.window.findChild<QMdiArea*>()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    p.button()->trigger();
    const QRect placed = p.window.variables_window()->frameGeometry();
    EXPECT_GE(placed.height(), 150);
    EXPECT_GE(placed.width(), 300);
    int buttons = 0;
    for (const QAbstractButton* b : active->widget()->findChildren<QAbstractButton*>()) {
      if (!b->isVisible()) continue;
      ++buttons;
      const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
      EXPECT_FALSE(placed.intersects(at)) << b->text().toStdString();
    }
    EXPECT_GT(buttons, 0);
  }
}

}  // namespace
