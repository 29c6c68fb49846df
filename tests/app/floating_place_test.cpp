// The floating window's place clear of the active editor's buttons, worked out by hand on
// a main window at (100, 50), 800 x 600, the window wanted over its right half from 200
// pixels down, 4 pixels kept between the window and a button or the main window.
#include <gtest/gtest.h>

#include <QList>
#include <QRect>

#include "app/floating_place.h"

namespace {

TEST(FloatingPlace, TheWindowKeepsClearOfTheButtonsOrGoesBeside) {
  const QRect main(100, 50, 800, 600);  // right 899, bottom 649
  const QRect wanted(500, 250, 400, 400);  // right 899, bottom 649, middle row 449
  const QRect wide(0, 0, 1600, 1000);
  const QRect narrow(100, 0, 800, 1000);
  const QRect go(800, 610, 80, 25);      // a button row at the bottom
  const QRect tool(520, 300, 60, 25);    // a button in the upper half
  const QRect left_only(150, 610, 80, 25);  // under the left half: not across the window
  const struct {
    const char* name;
    QList<QRect> buttons;
    QRect screen;
    int min_height;
    QRect placed;
  } cases[] = {
      {"no button", {}, wide, 160, wanted},
      {"none across it", {left_only}, wide, 160, wanted},
      {"a button below: the bottom above it", {go, left_only}, wide, 160, QRect(500, 250, 400, 357)},
      {"a button above: the top below it", {tool}, wide, 160, QRect(500, 328, 400, 322)},
      {"both", {go, tool}, wide, 160, QRect(500, 328, 400, 279)},
      {"too little left: beside on the right", {go, tool}, wide, 300, QRect(904, 50, 400, 600)},
      {"no room right: beside on the left", {go, tool}, QRect(-500, 0, 1450, 1000), 300, QRect(-304, 50, 400, 600)},
      {"no room beside: above the bottom buttons", {go, tool}, narrow, 300, QRect(500, 307, 400, 300)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zelvorin::clear_of_buttons(wanted, c.buttons, main, c.screen, c.min_height), c.placed);
  }
}

}  // namespace
