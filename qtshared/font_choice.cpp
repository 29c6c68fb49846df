#include "qtshared/font_choice.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QIntValidator>
#include <QLineEdit>
#include <QListView>
#include <QValidator>

#include <algorithm>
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

namespace {

/// The dialog's size list: the list whose entries are all numbers.
QListView* size_list(const QFontDialog& dialog) {
  for (QListView* list : dialog.findChildren<QListView*>()) {
    const QAbstractItemModel* model = list->model();
    if (model == nullptr || model->rowCount() == 0) continue;
    bool numbers = true;
    for (int row = 0; row < model->rowCount() && numbers; ++row)
      model->index(row, 0).data().toString().toInt(&numbers);
    if (numbers) return list;
  }
  return nullptr;
}

/// Removes the sizes above `largest` from the dialog's size list (the list is in ascending
/// order).
void cut_sizes(QAbstractItemModel& sizes, int largest) {
  int kept = 0;
  while (kept < sizes.rowCount() && sizes.index(kept, 0).data().toString().toInt() <= largest) ++kept;
  if (kept < sizes.rowCount()) sizes.removeRows(kept, sizes.rowCount() - kept);
}

/// Point sizes from 1 to `largest` typed in the size box: a digit that would make a larger
/// number is refused as it is typed (an integer validator lets "72" stand while it could
/// still be corrected, and the dialog takes it as it stands).
class SizeValidator final : public QValidator {
 public:
  SizeValidator(int largest, QObject* parent) : QValidator(parent), largest_(largest) {}
  State validate(QString& input, int& /*position*/) const override {
    if (input.isEmpty()) return Intermediate;
    if (input.size() > 3 || !std::all_of(input.begin(), input.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
      return Invalid;
    const int size = input.toInt();
    if (size > largest_) return Invalid;
    return size >= 1 ? Acceptable : Intermediate;
  }

 private:
  int largest_;
};

/// Holds the dialog's size list and size box to `largest` points. The dialog fills its
/// list again for every family and style, so the list is cut each time.
void offer_sizes_up_to(QFontDialog& dialog, int largest) {
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
    if (qobject_cast<const QIntValidator*>(edit->validator()) != nullptr)
      edit->setValidator(new SizeValidator(largest, edit));
  QListView* list = size_list(dialog);
  if (list == nullptr) return;
  QAbstractItemModel* sizes = list->model();
  cut_sizes(*sizes, largest);
  QObject::connect(sizes, &QAbstractItemModel::modelReset, &dialog, [sizes, largest] { cut_sizes(*sizes, largest); });
}

}  // namespace

QFont choose_font(bool* ok, const QFont& current, QWidget* parent, const QString& title,
                  QFontDialog::FontDialogOptions options, int largest_size) {
  QFont shown = as_installed(current, options.testFlag(QFontDialog::MonospacedFonts));
  if (largest_size > 0) {
    // A desktop's own font dialog cannot be held to the sizes kept.
    options |= QFontDialog::DontUseNativeDialog;
    if (shown.pointSize() > largest_size) shown.setPointSize(largest_size);
  }
  QFontDialog dialog(parent);
  dialog.setOptions(options);
  dialog.setCurrentFont(shown);
  if (!title.isEmpty()) dialog.setWindowTitle(title);
  if (largest_size > 0) offer_sizes_up_to(dialog, largest_size);
  const bool accepted = dialog.exec() == QDialog::Accepted || options.testFlag(QFontDialog::NoButtons);
  if (ok != nullptr) *ok = accepted;
  if (!accepted) return current;
  QFont chosen = dialog.selectedFont();
  // The family drawn in place of the font's own is no choice of the user's: left as shown,
  // the font keeps its family, and the style names of the family shown go with it.
  if (chosen.family() == shown.family()) {
    chosen.setFamilies(current.families());
    chosen.setStyleName(current.styleName());
  }
  return chosen;
}

}  // namespace qtshared
