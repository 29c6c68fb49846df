// Where a window opens from the place the settings file keeps for it, wherever that place
// came from: a screen unplugged since, a hand-edited file, a size that was never valid.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include "shared/settings.h"

namespace qtshared {

/// The geometry a window stored as `place` opens at. A width or height that is not
/// positive takes `designed`'s; the size is cut so that the window with its `frame` (the
/// title bar and borders the window manager draws around it, where known) fits the free
/// area of the screen it opens on (the one under its stored centre, else the primary
/// screen). The stored left and top are kept while the top of the frame, where the title
/// bar is, can be reached on some screen; a window off every screen, or with no left or
/// top, is centred with its frame on the screen it opens on.
QRect place_on_screen(const settings::WindowPlace& place, QSize designed, const QMargins& frame = {});

/// The frame `window` has on the screen around its geometry (none before it is shown, or
/// where the window manager has not told it yet).
QMargins frame_of(const QRect& frame_geometry, const QRect& geometry);

/// `geometry` as a place to store.
settings::WindowPlace place_of(const QRect& geometry);

}  // namespace qtshared
