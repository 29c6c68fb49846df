// The engine's editor shows its whole panel text above the text being edited, and a
// choice list is as wide as its caption, at the settings' fonts and at one and a half
// times them (pictures in the screenshots folder).
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QScrollBar>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "shared/ini_file.h"
#include "shared/pravel_api.h"
#include "shared/settings.h"
#include "shared/temp_files.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/dialog_exports.h"

namespace {

using dialog_driver::child;
using dialog_driver::click;
using dialog_driver::DialogDriver;
using zv_test::field;

/// Sets both font sets of the settings file to `size` points (the defaults are 10), the
/// main font to `family` when one is given.
void set_font_sizes(int size, const std::string& family = {}) {
  ini::IniFile file = ini::IniFile::load();
  settings::Font main = settings::main_font(file);
  settings::Font fixed = settings::fixed_font(file);
  main.size = size;
  fixed.size = size;
  if (!family.empty()) main.name = family;
  settings::set_main_font(file, main);
  settings::set_fixed_font(file, fixed);
  ASSERT_TRUE(file.save());
}

TEST(FormFit, EditorShowsItsWholePanel) {
  // The panel of the engine's equation editor: lines of up to 78 columns.
  const char* lines[] = {
      "",
      " List the dependent variable followed by the regressor(s) (separated by spaces).",
      " For example: Y INPT Y(-1) Y{2 5 7-9} X{0-2} Z specifies the linear regression of",
      " Y on the variables INPT, Y(-1), Y(-2), Y(-5), Y(-7), Y(-8), Y(-9), X, X(-1),",
      " X(-2) and Z.",
      "",
      " X(-1) stands for a one period lagged value of X.",
      "",
      " Variables: LC LY INFL R INPT",
      "",
      " Use the editor to specify/edit the equation, then press Ok."};
  std::string panel;
  for (const char* l : lines) panel += std::string(l) + "\r\n";
  const std::string temp = std::getenv(temp_files::kSessionFolderVariable);
  std::ofstream(temp + "/" + std::string(temp_files::kEditorPanel), std::ios::binary) << panel;

  for (const int size : {10, 15}) {
    SCOPED_TRACE(size);
    set_font_sizes(size);
    DialogDriver driver;
    driver.then("Teditor", [size](QWidget* form) {
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      const auto* shown = child<QPlainTextEdit>(form, "panel");
      EXPECT_EQ(shown->horizontalScrollBar()->maximum(), 0);  // no line cut at the right
      EXPECT_EQ(shown->verticalScrollBar()->maximum(), 0);    // no line below the box
      dialog_driver::screenshot(form, size == 10 ? "text_editor_reentry" : "text_editor_reentry_150");
      click(form, "cancel");
    });
    const std::string msg = " ";
    const std::string names = "LC            ";
    const int16_t msglen = 1, linelen = 78, nlines = 40, help = 0, nnames = 1, mode = 1;
    std::string block(78 * 40, ' ');
    int16_t status = 0;
    GetTextP(&msglen, &linelen, &nlines, &help, &status, &nnames, msg.data(), block.data(), names.data(), &mode,
             "LST");
    EXPECT_TRUE(driver.finish()) << driver.failure();
  }
  set_font_sizes(10);
}

TEST(FormFit, ChoiceListIsAsWideAsItsCaption) {
  // The list of a VAR's variables: short options under a long caption.
  const std::string title = "Choose variable to inspect its single equation results";
  const std::string options = "LC" + std::string(78, ' ') + "LY" + std::string(78, ' ');
  for (const int size : {10, 15}) {
    SCOPED_TRACE(size);
    set_font_sizes(size);
    DialogDriver driver;
    driver.then("Tget1option", [&](QWidget* form) {
      QApplication::processEvents();
      EXPECT_EQ(form->windowTitle().toStdString(), title);
      EXPECT_TRUE(dialog_driver::caption_fits(form)) << form->width();
      dialog_driver::screenshot(form, size == 10 ? "single_choice_caption" : "single_choice_caption_150");
      click(form, "cancel");
    });
    const int16_t titlelen = static_cast<int16_t>(title.size()), nopts = 2, width = 80, help = 0;
    int16_t status = 0, index = 0;
    GET1OPTIONP(&titlelen, &nopts, &width, &help, &status, &index, title.data(), options.data());
    EXPECT_TRUE(driver.finish()) << driver.failure();
  }
  set_font_sizes(10);
}

TEST(FormFit, MenuOptionsStayWholeAtALargerMainFont) {
  // The longest options of the Post Regression Menu.
  const std::vector<std::string> post_regression = {"1. Display regression results again",
                                                    "4. Standard, White and Newey-West adjusted variance matrices",
                                                    "5. Estimate/test (possibly non-linear) functions of parameters",
                                                    "7. Save the leverage measures of the regression (OLS)"};
  const std::string title = "Post Regression Menu";
  const std::string before = settings::main_font(ini::IniFile::load()).name;
  // A short menu fills the form; a long one (the same options four times) scrolls.
  for (const std::size_t count : {post_regression.size(), 4 * post_regression.size()}) {
    SCOPED_TRACE(count);
    set_font_sizes(13, "DejaVu Serif");
    std::string options;
    for (std::size_t i = 0; i < count; ++i) options += field(post_regression[i % post_regression.size()], 80);
    DialogDriver driver;
    driver.then("Tget1option", [](QWidget* form) {
      QApplication::processEvents();
      const auto* scroll = child<QScrollArea>(form, "scrollBox");
      EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
      EXPECT_LE(form->height(), form->screen()->availableGeometry().height());
      for (const QRadioButton* radio : form->findChildren<QRadioButton*>()) {
        SCOPED_TRACE(radio->text().toStdString());
        // The whole button, circle and text, lies inside the visible part of the box.
        const QRect shown(radio->mapTo(scroll->viewport(), QPoint(0, 0)), radio->size());
        EXPECT_GE(shown.left(), 0);
        EXPECT_LE(shown.right(), scroll->viewport()->width());
        EXPECT_GE(radio->width(), radio->sizeHint().width());
        EXPECT_GE(radio->height(), radio->fontMetrics().height());
      }
      click(form, "cancel");
    });
    const int16_t titlelen = static_cast<int16_t>(title.size()), nopts = static_cast<int16_t>(count), width = 80,
                  help = 0;
    int16_t status = 0, index = 0;
    GET1OPTIONP(&titlelen, &nopts, &width, &help, &status, &index, title.data(), options.data());
    EXPECT_TRUE(driver.finish()) << driver.failure();
  }
  set_font_sizes(10, before);
}

TEST(FormFit, ValueGridRowsHoldTheirTextAtALargerMainFont) {
  const std::string before = settings::main_font(ini::IniFile::load()).name;
  set_font_sizes(13, "DejaVu Serif");
  DialogDriver driver;
  driver.then("Tvargrid", [](QWidget* form) {
    const auto* grid = child<QTableWidget>(form, "grid");
    EXPECT_GE(grid->rowHeight(0), grid->fontMetrics().height());
    click(form, "cancel");
  });
  const std::string msg = "Initial values of the parameters:";
  const std::string names = field("A0", 14) + field("A1", 14);
  const int16_t msglen = static_cast<int16_t>(msg.size()), n = 2, namewidth = 14, help = 0;
  double values[2] = {0.5, 1.5};
  int16_t status = 0;
  GetValuesP(values, msg.data(), names.data(), &status, &msglen, &n, &namewidth, &help);
  EXPECT_TRUE(driver.finish()) << driver.failure();
  set_font_sizes(10, before);
}

}  // namespace
