#include "qtshared/font_choice.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <cstdlib>
#include <limits>
#include <utility>

namespace qtshared {

QFont as_installed(const QFont& font, bool fixed_pitch) {
  QString family = QFontInfo(font).family();
  if (fixed_pitch && !QFontDatabase::isFixedPitch(family))
    family = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
  QFont out = font;
  out.setFamilies({family});
  // The style of the same slant (italic or oblique) nearest in weight, and of normal width
  // before a condensed or expanded one.
  const int width = font.stretch() == QFont::AnyStretch ? QFont::Unstretched : font.stretch();
  QString nearest;
  std::pair<int, int> best{std::numeric_limits<int>::max(), 0};
  for (const QString& style : QFontDatabase::styles(family)) {
    const QFont candidate = QFontDatabase::font(family, style, 10);
    if (candidate.italic() != font.italic()) continue;
    const int stretch = candidate.stretch() == QFont::AnyStretch ? QFont::Unstretched : candidate.stretch();
    const std::pair<int, int> distance{std::abs(static_cast<int>(candidate.weight()) - static_cast<int>(font.weight())),
                                       std::abs(stretch - width)};
    if (distance < best) {
      best = distance;
      nearest = style;
    }
  }
  if (!nearest.isEmpty()) out.setStyleName(nearest);
  return out;
}

QFont choose_font(bool* ok, const QFont& current, QWidget* parent, const QString& title,
                  QFontDialog::FontDialogOptions options) {
  const QFont shown = as_installed(current, options.testFlag(QFontDialog::MonospacedFonts));
  QFont chosen = QFontDialog::getFont(ok, shown, parent, title, options);
  // The family drawn in place of the font's own is no choice of the user's: left as shown,
  // the font keeps its family, and the style names of the family shown go with it.
  if (chosen.family() == shown.family()) {
    chosen.setFamilies(current.families());
    chosen.setStyleName(current.styleName());
  }
  return chosen;
}

}  // namespace qtshared
