// The font dialogs open on the stored font as it is: a font the system lacks ("Courier New",
// "MS Sans Serif" on most desktops) is not preset bold or italic unless stored so, and OK
// without a change keeps its family and style.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontDialog>
#include <QPushButton>

#include "app/app_settings.h"
#include "app/options_dialog.h"
#include "tests/app/app_test_support.h"
#include "tests/dialogs/dialog_driver.h"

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

}  // namespace
