// The font dialog opened on a font as it is. A stored family the system lacks ("Courier
// New" on most desktops) is drawn with another, whose styles the toolkit's dialog matches
// by name; left to itself it opens on that family's first style, often "Bold". Opened on
// the family the font is drawn with and that family's style of the font's weight and
// slant, OK without a change gives the font's style and family back.
#pragma once

#include <QFont>
#include <QFontDialog>
#include <QString>

class QWidget;

namespace qtshared {

/// `font` with the family it is drawn with (a fixed-pitch one when `fixed_pitch`) and that
/// family's style name of the nearest weight and the same slant, where the family has one.
QFont as_installed(const QFont& font, bool fixed_pitch);

/// The font dialog opened on `as_installed(current)`; `ok` is false when the user cancelled
/// (`current` is then returned). The font chosen keeps `current`'s family unless the user
/// chose another. With `largest_size` (points, above 0) the dialog is the toolkit's own,
/// whose size list offers no larger size and whose size box takes none; it opens at most
/// at that size.
QFont choose_font(bool* ok, const QFont& current, QWidget* parent, const QString& title = QString(),
                  QFontDialog::FontDialogOptions options = {}, int largest_size = 0);

}  // namespace qtshared
