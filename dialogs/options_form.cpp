/*
 * Builds a several-choice form: a check-box group holding the trimmed options inside a scroll
 * area, with OK, Cancel and help buttons. fit_to_font sizes the group to hold every row and then
 * keeps the form within the screen, so a long list scrolls.
 */
#include "dialogs/options_form.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/check_button_group.h"
#include "qtshared/text_bridge.h"

namespace pravel {

// For example, 10 options at 24 pixels give 360.
int options_form_height(int count, int row_height) { return row_height * count + 120; }

OptionsForm::OptionsForm(QWidget* parent, const QString& title, const QStringList& options)
    : Form(parent, tr("Select required options")) {
  setObjectName("Tgetsomeoptions");
  if (!title.trimmed().isEmpty()) setWindowTitle(title.trimmed());
  auto* layout = new QVBoxLayout(this);
  group_ = new CheckButtonGroup(this);
  group_->setObjectName("options");
  group_->setTitle(qtshared::literal_caption(title.trimmed()));
  // items_ keeps the trimmed texts so that fit_to_font measures exactly what the group shows.
  for (const QString& o : options) items_ << o.trimmed();
  group_->set_items(items_);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("scrollBox");
  scroll->setWidget(group_);
  scroll->setFrameShape(QFrame::NoFrame);
  layout->addWidget(scroll, 1);

  QPushButton* ok = make_button(tr("OK"), "ok");
  ok->setDefault(true);
  QPushButton* cancel = make_button(tr("Cancel"), "cancel");
  layout->addLayout(button_row({ok, cancel, make_help_button()}));
  connect(ok, &QPushButton::clicked, this, [this] { done(kOk); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(kCancel); });

  fit_to_font();
}

void OptionsForm::fit_to_font() {
  const QFontMetrics metrics(group_->font());
  int widest = 0;
  for (const QString& item : items_) widest = std::max(widest, metrics.horizontalAdvance(item));
  const int count = static_cast<int>(items_.size());
  // Rows are at least 24 pixels high, or the font height plus 8 when that is more.
  const int row_height = std::max(24, metrics.height() + 8);
  const int width = std::max(widest + 80, 380);
  // The group is fixed at all its rows plus 40 pixels, so the scroll area scrolls whenever the
  // form is shorter: 10 rows at 24 give 280.
  group_->setFixedSize(width - 30, row_height * count + 40);
  QSize size(width, options_form_height(count, row_height));
  // Never larger than the screen: the group scrolls instead.
  if (const QScreen* screen = this->screen())
    size = size.boundedTo(screen->availableGeometry().size() - QSize(0, 100));
  resize(size);
}

}  // namespace pravel
