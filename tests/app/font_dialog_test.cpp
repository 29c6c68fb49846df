// The font dialogs open on the stored font as it is: a font the system lacks ("Courier New",
// "MS Sans Serif" on most desktops) is not preset bold or italic unless stored so, and OK
// without a change keeps its family and style.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>

#include "app/app_settings.h"
#include "app/options_dialog.h"
#include "app/results_window.h"
#include "tests/app/app_test_support.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/qt/file_bytes.h"

namespace {

using namespace zelvorin;
using zelvorin::testing::TestHome;

TEST(FontDialog, OptionsPresetTheStoredFontsStyle) {
  TestHome home;
  const struct {
    const char* name;
    bool bold, italic, fixed;
  } cases[] = {
      {"Courier New", false, false, true},
      {"Courier New", true, false, true},
      {"Courier New", false, true, true},
      {"MS Sans Serif", false, false, false},
      {"DejaVu Sans Mono", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
    AppSettings stored;
    settings::Font& font = c.fixed ? stored.fixed_font : stored.main_font;
    font = settings::Font{c.name, 10, 0, c.bold, c.italic};
    OptionsDialog options(stored, home.path / "temp" / "run", 5);
    auto* chooser = options.findChild<QPushButton*>(c.fixed ? "chooseFixedFont" : "chooseMainFont");
    ASSERT_NE(chooser, nullptr);
    dialog_driver::DialogDriver driver;
    driver.then("QFontDialog", [&](QWidget* w) {
      auto* dialog = qobject_cast<QFontDialog*>(w);
      EXPECT_EQ(dialog->currentFont().bold(), c.bold);
      EXPECT_EQ(dialog->currentFont().italic(), c.italic);
      dialog->accept();
    });
    chooser->click();
    EXPECT_TRUE(driver.finish()) << driver.failure();
    const settings::Font& chosen = c.fixed ? options.settings().fixed_font : options.settings().main_font;
    EXPECT_EQ(chosen.name, c.name);  // not the family drawn in its place
    EXPECT_EQ(chosen.bold, c.bold);
    EXPECT_EQ(chosen.italic, c.italic);
    EXPECT_EQ(chosen.size, 10);
  }
}

// Another family chosen in the dialog replaces the stored one.
TEST(FontDialog, AFamilyChosenIsStored) {
  TestHome home;
  AppSettings stored;
  stored.main_font = settings::Font{"MS Sans Serif", 10, 0, false, false};
  OptionsDialog options(stored, home.path / "temp" / "run", 5);
  QString picked;
  dialog_driver::DialogDriver driver;
  driver.then("QFontDialog", [&](QWidget* w) {
    auto* dialog = qobject_cast<QFontDialog*>(w);
    const QString shown = dialog->currentFont().family();
    for (const QString& family : QFontDatabase::families())
      if (family != shown && picked.isEmpty()) picked = family;
    dialog->setCurrentFont(QFont(picked, 12));
    dialog->accept();
  });
  options.findChild<QPushButton*>("chooseMainFont")->click();
  ASSERT_TRUE(driver.finish()) << driver.failure();
  ASSERT_FALSE(picked.isEmpty());
  EXPECT_EQ(options.settings().main_font.name, picked.toStdString());
  EXPECT_EQ(options.settings().main_font.size, 12);
}

/// What a font dialog offered and showed: the largest size of its size list, and the size
/// it showed at OK after `typed` (when not null) was typed over its size box.
struct OfferedSizes {
  int largest = 0;
  int shown = 0;
};

OfferedSizes answer_font_dialog(QWidget* w, const char* typed) {
  auto* dialog = qobject_cast<QFontDialog*>(w);
  OfferedSizes offered;
  QLineEdit* size_box = nullptr;
  for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
    if (edit->text() == QString::number(dialog->currentFont().pointSize())) size_box = edit;
  for (const QListView* list : dialog->findChildren<QListView*>()) {
    const QAbstractItemModel* rows = list->model();
    bool sizes = rows->rowCount() > 0;
    for (int i = 0; i < rows->rowCount() && sizes; ++i) rows->index(i, 0).data().toString().toInt(&sizes);
    for (int i = 0; i < rows->rowCount() && sizes; ++i)
      offered.largest = std::max(offered.largest, rows->index(i, 0).data().toString().toInt());
  }
  if (typed != nullptr && size_box != nullptr) {
    size_box->selectAll();
    QTest::keyClicks(size_box, QString::fromLatin1(typed));
  }
  offered.shown = dialog->currentFont().pointSize();
  dialog->accept();
  return offered;
}

// The Options' font dialogs offer only the sizes that are kept, up to 16 points: the size
// list ends there, a larger size cannot be typed, and a larger stored size opens at 16, so
// the size stored is always the size the dialog showed.
TEST(FontDialog, OptionsOfferOnlyTheSizesThatAreKept) {
  TestHome home;
  const struct {
    const char* chooser;
    int stored_size;
    const char* typed;  // typed over the size box; nullptr: OK as opened
    int chosen_size;
  } cases[] = {
      {"chooseFixedFont", 10, "72", 7},  // the 2 of 72 is refused
      {"chooseMainFont", 10, "18", 1},
      {"chooseFixedFont", 20, nullptr, 16},  // a hand-edited settings file
      {"chooseFixedFont", 10, "16", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chooser) + " " + std::to_string(c.stored_size) + " " + (c.typed ? c.typed : "-"));
    const bool fixed = std::string(c.chooser) == "chooseFixedFont";
    AppSettings stored;
    (fixed ? stored.fixed_font : stored.main_font).size = c.stored_size;
    OptionsDialog options(stored, home.path / "temp" / "run", 5);
    OfferedSizes offered;
    dialog_driver::DialogDriver driver;
    driver.then("QFontDialog", [&](QWidget* w) { offered = answer_font_dialog(w, c.typed); });
    options.findChild<QPushButton*>(c.chooser)->click();
    ASSERT_TRUE(driver.finish()) << driver.failure();
    EXPECT_EQ(offered.largest, 16);
    EXPECT_EQ(offered.shown, c.chosen_size);
    EXPECT_EQ((fixed ? options.settings().fixed_font : options.settings().main_font).size, c.chosen_size);
  }
}

// The results window's Font button offers the same sizes, and its page takes the size shown.
TEST(FontDialog, TheResultsWindowOffersOnlyTheSizesThatAreKept) {
  QTemporaryDir dir;
  const QString path = zv_qt_test::write_file(dir.filePath("page.OUT"), "Ordinary Least Squares Estimation\n");
  std::unique_ptr<ResultsWindow> window(ResultsWindow::open(path));
  ASSERT_NE(window, nullptr);
  OfferedSizes offered;
  dialog_driver::DialogDriver driver;
  driver.then("QFontDialog", [&](QWidget* w) { offered = answer_font_dialog(w, "24"); });
  window->change_font();
  ASSERT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(offered.largest, 16);
  EXPECT_EQ(offered.shown, 2);
  EXPECT_EQ(window->text()->font().pointSize(), 2);
}

}  // namespace
