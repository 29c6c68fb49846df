// Help in the program's windows and the dialog library's forms: every help context they use
// has a topic in the help file, and the estimation window and the command editor open theirs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/command_editor.h"
#include "app/data_editor.h"
#include "app/estimation_window.h"
#include "app/help_index.h"
#include "app/host_state.h"
#include "app/main_window.h"
#include "app/method_menus.h"
#include "app/new_data_dialog.h"
#include "app/variables_window.h"
#include "qtshared/help.h"
#include "tests/app/app_test_support.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/help_contexts.h"

namespace {

using namespace zelvorin;
using zelvorin::testing::RecordedMessages;
using zelvorin::testing::TestHome;
namespace help = zv_test::help_contexts;

TEST(HelpTopics, EveryContextOfTheProgramAndTheDialogsHasATopic) {
  help::Uses uses;
  for (const MethodMenu menu : {MethodMenu::kUnivariate, MethodMenu::kMultivariate}) {
    uses[method_menu_help(menu)].insert("method menu");
    for (const MethodItem& item : method_items(menu)) {
      if (item.group_help != 0) uses[item.group_help].insert(std::string("method group ") + item.group);
      uses[item.help].insert(std::string("method item ") + item.caption);
    }
  }
  const HostState defaults;
  uses[defaults.single_help].insert("estimation window, single equation");
  uses[defaults.system_help].insert("estimation window, systems");
  help::scan_sources(
      {"app", "dialogs", "qtshared"},
      {
          {"help constant", R"(constexpr\s+int\s+k\w*(?:Help|Topic|HelpContext)\s*=\s*(\d+)\s*;)", help::as_is},
          {"help member", R"(\b[a-z_]*help(?:_context)?_?\s*=\s*(\d+)\s*;)", help::as_is},
      },
      uses);
  help::expect_topics(uses);
}

struct OpenWindow {
  TestHome home;
  RecordedMessages messages;
  MainWindow window{home.ini()};
  OpenWindow() {
    qtshared::help::set_file(std::filesystem::path(ZV_SOURCE_DIR) / "dialogs" / "help" / "zelvorin.hlp");
    window.resize(900, 640);
    window.show();
    EXPECT_TRUE(window.open_data_file(
        QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string())));
  }
  /// F1 in `box` of the estimation window, which has the focus: the topic it opened.
  int f1_in(QWidget* box) {
    QApplication::setActiveWindow(&window);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F1);
    return qtshared::help::last_topic();
  }
};

TEST(HelpTopics, F1InTheEstimationWindowOpensTheChosenMethodsTopic) {
  OpenWindow w;
  EstimationWindow* estimation = w.window.estimation();
  struct Case {
    MethodMenu menu;
    int tag;
    int topic;
  };
  const Case cases[] = {
      {MethodMenu::kUnivariate, 11, 20141},    // ordinary least squares, the first topic a user meets
      {MethodMenu::kUnivariate, 61, 20396},    // ARDL
      {MethodMenu::kMultivariate, 11, 20321},  // unrestricted VAR
      {MethodMenu::kMultivariate, 23, 20253},  // cointegrating VAR
      {MethodMenu::kMultivariate, 31, 20323},  // SURE
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    w.window.method_action(c.menu, c.tag)->trigger();
    EXPECT_EQ(w.f1_in(estimation->active_box()), c.topic);
    EXPECT_TRUE(qtshared::help::find_topic(c.topic).has_value());
  }
}

TEST(HelpTopics, VarPagesTellHowToTypeTheListAndTheDeterministicPart) {
  OpenWindow w;
  EstimationWindow* estimation = w.window.estimation();
  for (const int tag : {11, 21}) {
    SCOPED_TRACE(tag);
    w.window.method_action(MethodMenu::kMultivariate, tag)->trigger();
    const QLabel* text = estimation->var_explanation();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(text->text().contains("Separate the two sets of variables by &.")) << text->text().toStdString();
    EXPECT_TRUE(text->text().contains("For example:")) << text->text().toStdString();
    dialog_driver::screenshot(estimation, tag == 11 ? "estimation_var_page" : "estimation_cointegration_page");
  }
  EXPECT_TRUE(estimation->var_explanation()->text().contains("Do not include an intercept or a trend"));
}

TEST(HelpTopics, CommandEditorHelpOpensItsTopic) {
  OpenWindow w;
  CommandEditor* editor = w.window.command_editor();
  ASSERT_NE(editor, nullptr);
  QPushButton* help_button = nullptr;
  for (QPushButton* b : editor->findChildren<QPushButton*>())
    if (b->text() == "&Help") help_button = b;
  ASSERT_NE(help_button, nullptr);
  help_button->click();
  EXPECT_EQ(qtshared::help::last_topic(), 3000);
  EXPECT_TRUE(qtshared::help::find_topic(3000).has_value());
}

// Alt+H, which both the Help menu and each child window's Help button take, pressed once
// in a child window: that window's Help topic at once, not the focus moved to a button
// for a second press; nothing is typed and the Help menu stays shut.
TEST(HelpTopics, AltHOnceInAChildWindowOpensItsTopic) {
  OpenWindow w;
  EstimationWindow* estimation = w.window.estimation();
  const auto garch = [&w] { w.window.method_action(MethodMenu::kUnivariate, 19)->trigger(); };  // topic 20149
  const auto commands = [&w] { w.window.show_command_editor(); };
  const struct {
    const char* where;
    std::function<void()> bring_forward;
    QWidget* box;
    int topic;
  } cases[] = {
      {"estimation box", garch, estimation->nonlin(), 20149},
      {"command editor", commands, w.window.command_editor()->memo(), 3000},
      {"estimation period box", garch, estimation->period1(), 20149},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    c.bring_forward();
    QApplication::setActiveWindow(&w.window);
    c.box->setFocus();
    ASSERT_TRUE(c.box->hasFocus() || c.box->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(qtshared::help::last_topic(), c.topic);
    EXPECT_EQ(w.window.menuBar()->activeAction(), nullptr);
  }
  EXPECT_TRUE(estimation->nonlin()->toPlainText().isEmpty());
  EXPECT_TRUE(w.window.command_editor()->memo()->toPlainText().isEmpty());

  // Outside every child window the key opens the Help menu, also at the first press.
  garch();
  QWidget* area = w.window.centralWidget();
  area->setFocus();
  ASSERT_TRUE(area->hasFocus());
  QTest::keyClick(area, Qt::Key_H, Qt::AltModifier);
  ASSERT_NE(w.window.menuBar()->activeAction(), nullptr);
  EXPECT_EQ(w.window.menuBar()->activeAction()->text(), "&Help");
  if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
}

/// The help window open now, or nullptr.
QWidget* open_help_window() {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String("helpWindow") && w->isVisible()) return w;
  return nullptr;
}

/// Closes the help window, so that the next topic asked for is seen to open.
void close_help_window() {
  if (QWidget* help = open_help_window()) help->close();
}

// F1 anywhere in a window or dialog that has a help topic opens it; a word list of the
// command editor opens help on its words.
TEST(HelpTopics, F1OpensTheTopicOfTheWindowOrDialogWithTheFocus) {
  OpenWindow w;
  const struct {
    const char* place;
    void (*bring_forward)(MainWindow&);
    QWidget* (*box)(MainWindow&);
    int topic;
  } places[] = {
      {"command editor's text box", [](MainWindow& m) { m.show_command_editor(); },
       [](MainWindow& m) -> QWidget* { return m.command_editor()->memo(); }, 3000},
      {"command editor's status line", [](MainWindow& m) { m.show_command_editor(); },
       [](MainWindow& m) -> QWidget* { return m.command_editor()->status_line(); }, 3000},
      {"command editor's functions", [](MainWindow& m) { m.show_command_editor(); },
       [](MainWindow& m) -> QWidget* { return m.command_editor()->functions(); }, 102},
      {"command editor's commands", [](MainWindow& m) { m.show_command_editor(); },
       [](MainWindow& m) -> QWidget* { return m.command_editor()->commands(); }, 101},
      {"data editor's grid", [](MainWindow& m) { m.show_data_editor(); },
       [](MainWindow& m) -> QWidget* { return m.data_editor()->grid(); }, 105},
  };
  for (const auto& p : places) {
    SCOPED_TRACE(p.place);
    close_help_window();
    p.bring_forward(w.window);
    EXPECT_EQ(w.f1_in(p.box(w.window)), p.topic);
    EXPECT_NE(open_help_window(), nullptr);
  }

  // File > New: the dialog for data typed in.
  close_help_window();
  int opened = 0;
  dialog_driver::DialogDriver driver;
  driver.then("newDataDialog", [&](QWidget* form) {
    auto* dialog = dynamic_cast<NewDataDialog*>(form);
    ASSERT_NE(dialog, nullptr);
    dialog->variables_box()->setFocus();
    QTest::keyClick(dialog->variables_box(), Qt::Key_F1);
    if (open_help_window() != nullptr) opened = qtshared::help::last_topic();
    dialog->reject();
  });
  w.window.menu_action("&File", "&New...")->trigger();
  ASSERT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(opened, 20101);
  close_help_window();
}

// F1 in an open method menu shows the highlighted item's topic (a submenu's own when the
// submenu is highlighted, the menu's when nothing is), closes the menus and opens the help
// over the main window.
TEST(HelpTopics, F1InAMethodMenuOpensTheHighlightedItemsTopic) {
  OpenWindow w;
  QApplication::setActiveWindow(&w.window);
  QAction* univariate = w.window.menu_action(QStringLiteral("&Univariate"), QStringLiteral("&1 Linear regression menu"));
  ASSERT_NE(univariate, nullptr);
  QMenu* linear = univariate->menu();
  QMenu* top = nullptr;
  for (QAction* a : w.window.findChildren<QMenuBar*>().value(0)->actions())
    if (a->text() == QStringLiteral("&Univariate")) top = a->menu();
  ASSERT_NE(top, nullptr);
  QAction* iv = nullptr;
  for (QAction* a : linear->actions())
    if (a->text() == QStringLiteral("&2 Gen. Inst. Var. Method")) iv = a;
  ASSERT_NE(iv, nullptr);
  const struct {
    const char* highlighted;
    QMenu* menu;
    QAction* item;
    int topic;
  } cases[] = {
      {"nothing", top, nullptr, 2039},
      {"the linear regression submenu", top, univariate, 2014},
      {"the IV item", linear, iv, 20142},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.highlighted);
    close_help_window();
    top->popup(w.window.mapToGlobal(QPoint(10, 10)));
    if (c.menu != top) c.menu->popup(w.window.mapToGlobal(QPoint(60, 30)));
    c.menu->setActiveAction(c.item);
    QTest::keyClick(c.menu, Qt::Key_F1);
    EXPECT_EQ(qtshared::help::last_topic(), c.topic);
    QWidget* help = open_help_window();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parentWidget(), &w.window);
    EXPECT_FALSE(top->isVisible());
    EXPECT_FALSE(linear->isVisible());
  }
  close_help_window();
}

// A topic asked for from the floating Variables window opens above it: the help window
// belongs to that window and, as it does, stays on top.
TEST(HelpTopics, ATopicOpensAboveTheFloatingVariablesWindow) {
  OpenWindow w;
  w.window.place_variables_window(true);
  VariablesWindow* variables = w.window.variables_window();
  variables->show();
  QApplication::setActiveWindow(&w.window);  // the click need not make it the active window
  QPushButton* help_button = nullptr;
  for (QPushButton* b : variables->findChildren<QPushButton*>())
    if (b->text() == "&Help") help_button = b;
  ASSERT_NE(help_button, nullptr);
  help_button->click();
  QWidget* help = open_help_window();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->parentWidget(), variables);
  EXPECT_TRUE(help->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  help->close();
}

/// Help > Search over the help file, `word` typed into its search box.
struct HelpSearch {
  explicit HelpSearch(const char* word) {
    qtshared::help::set_file(std::filesystem::path(ZV_SOURCE_DIR) / "dialogs" / "help" / "zelvorin.hlp");
    dialog = std::make_unique<HelpIndexDialog>(HelpIndexDialog::Mode::kSearch);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    dialog->search_box()->setFocus();
    QTest::keyClicks(dialog->search_box(), word);
  }
  std::unique_ptr<HelpIndexDialog> dialog;
};

// Enter in Help > Search shows the selected topic and leaves the list open for another.
TEST(HelpTopics, EnterInTheSearchShowsTheSelectedTopic) {
  HelpSearch typed("variables");
  HelpIndexDialog& search = *typed.dialog;
  ASSERT_GT(search.list()->count(), 0);
  search.list()->setCurrentRow(search.list()->count() - 1);
  const int chosen = search.list()->currentItem()->data(Qt::UserRole).toInt();
  QTest::keyClick(search.search_box(), Qt::Key_Return);
  EXPECT_TRUE(search.isVisible());
  EXPECT_EQ(qtshared::help::last_topic(), chosen);
  ASSERT_NE(open_help_window(), nullptr);
  EXPECT_EQ(open_help_window()->parentWidget(), &search);
  open_help_window()->close();
}

// Help > Search: the topics whose title starts with the word typed come first, so that
// Enter opens one of them.
TEST(HelpTopics, SearchListsTitlesStartingWithTheWordFirst) {
  HelpSearch typed("Data");
  HelpIndexDialog& search = *typed.dialog;
  QStringList titles;
  for (int i = 0; i < search.list()->count(); ++i) titles << search.list()->item(i)->text();
  // The help file's titles that start with "Data", in its order, then the rest.
  const QStringList leading = {"Data editor",          "Data Frequency Menu", "Data Processing Menu",
                               "Data Saving Menu",     "Data Input Menu",     "Data Format Menu"};
  ASSERT_GT(titles.size(), leading.size());
  EXPECT_EQ(titles.mid(0, leading.size()), leading);
  EXPECT_TRUE(titles.contains("How to use help"));
  EXPECT_EQ(search.list()->currentRow(), 0);
  close_help_window();
  QTest::keyClick(search.search_box(), Qt::Key_Return);
  EXPECT_EQ(qtshared::help::last_topic(), 105);
  close_help_window();

  // In small letters, and followed by more words, the title that starts so comes first.
  search.search_box()->setText("data input");
  ASSERT_GT(search.list()->count(), 0);
  EXPECT_EQ(search.list()->item(0)->text(), "Data Input Menu");
}

}  // namespace
