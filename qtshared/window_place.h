// Where a window opens from the place the settings file keeps for it, wherever that place
// came from: a screen unplugged since, a hand-edited file, a size that was never valid.
#pragma once

#include <QRect>
#include <QSize>

#include "shared/settings.h"

namespace qtshared {

/// The geometry a window stored as `place` opens at. A width or height that is not
/// positive takes `designed`'s; the size is cut to the free area of the screen the window
/// opens on (the one under its stored centre, else the primary screen). The stored left
/// and top are kept while the window's title strip can be reached on some screen; a
/// window off every screen, or with no left or top, is centred on the screen it opens on.
QRect place_on_screen(const settings::WindowPlace& place, QSize designed);

/// `geometry` as a place to store.
settings::WindowPlace place_of(const QRect& geometry);

}  // namespace qtshared
