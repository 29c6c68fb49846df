/*
 * Shrinks a floating window's frame away from the buttons it overlaps, or moves the frame beside
 * the main window when too little height would be left.
 */
#include "app/floating_place.h"

#include <algorithm>

namespace zelvorin {

namespace {

constexpr int kGap = 4;  ///< pixels left between the frame and a button or the main window

}  // namespace

QRect clear_of_buttons(const QRect& wanted, const QList<QRect>& buttons, const QRect& main, const QRect& screen,
                       int min_height) {
  QRect clear = wanted;
  const int middle = wanted.center().y();
  // Buttons that do not touch the wanted frame, edges included, are skipped.
  for (const QRect& b : buttons) {
    if (b.right() < wanted.left() || b.left() > wanted.right() || b.bottom() < wanted.top() ||
        b.top() > wanted.bottom())
      continue;
    // Example: wanted spans y 0 to 299 (middle 149). A button at y 250 to 279 lies below the
    // middle, so the bottom becomes 246.
    if (b.center().y() >= middle) clear.setBottom(std::min(clear.bottom(), b.top() - kGap));
    else clear.setTop(std::max(clear.top(), b.bottom() + kGap));
  }
  if (clear.height() >= min_height) return clear;
  const int width = wanted.width();
  const int height = std::min(main.height(), screen.height());
  // Keeps the moved frame on screen: an 800-high frame on a screen ending at 1079 starts no lower
  // than 280.
  const int top = std::clamp(main.top(), screen.top(), screen.bottom() - height + 1);
  if (screen.right() - main.right() - kGap >= width) return {main.right() + 1 + kGap, top, width, height};
  if (main.left() - screen.left() - kGap >= width) return {main.left() - kGap - width, top, width, height};
  clear.setTop(clear.bottom() - min_height + 1);
  return clear;
}

}  // namespace zelvorin
