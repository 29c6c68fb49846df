// Where a window floating over the main window opens, so that it hides none of the buttons
// of the editor the user works in.
#pragma once

#include <QList>
#include <QRect>

namespace zelvorin {

/// The frame `wanted` kept clear of `buttons` (frames and buttons in screen coordinates):
/// its bottom is lifted above the buttons across it below its middle, its top put below
/// those above its middle. When less than `min_height` is left, the frame goes beside
/// `main` (the main window's frame) at `wanted`'s width and `main`'s height, on the right
/// where `screen` has room, else on the left; without room on either side it keeps
/// `min_height` above the buttons below it.
QRect clear_of_buttons(const QRect& wanted, const QList<QRect>& buttons, const QRect& main, const QRect& screen,
                       int min_height);

}  // namespace zelvorin
