/*
 * Builds a modal form that lists parameter names beside editable numeric estimates and hands the
 * estimates back after OK. The constructor lays out an optional message, the grid and the buttons,
 * then calls fit_to_font. fit_to_font sizes the rows and the window from the font and the screen.
 * try_ok closes the form with kOk only when every estimate parses. values() reads the cells back,
 * giving 0 for any cell that does not parse.
 */
#include "dialogs/values_form.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "qtshared/text_bridge.h"

namespace pravel {

// Worked example: 10 rows of 20 give 500; on a 600-high screen the cap is 400, so the form is 400
// high.
int values_form_height(int row_height, int count, int screen_height) {
  return std::min(row_height * count + 300, screen_height - 200);
}

ValuesForm::ValuesForm(QWidget* parent, const QString& message, const QStringList& names,
                       const std::vector<double>& values)
    : Form(parent, tr("Initial values")) {
  setObjectName("Tvargrid");
  auto* layout = new QVBoxLayout(this);
  // The label appears only for a message that is not blank, and plain-text format shows any markup
  // in it literally.
  if (!message.trimmed().isEmpty()) {
    auto* label = new QLabel(message, this);
    label->setObjectName("message");
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
  }
  // Row i shows names[i] and values[i], so `values` must hold at least as many entries as `names`.
  const int count = static_cast<int>(names.size());
  grid_ = new QTableWidget(count, 2, this);
  grid_->setObjectName("grid");
  grid_->setHorizontalHeaderLabels({tr("Parameters"), tr("Estimates")});
  grid_->horizontalHeader()->setDefaultSectionSize(150);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  for (int i = 0; i < count; ++i) {
    auto* name = new QTableWidgetItem(names[i].trimmed());
    // Only the estimates column can be edited.
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(i, 0, name);
    grid_->setItem(i, 1, new QTableWidgetItem(qtshared::general_number(values[static_cast<std::size_t>(i)])));
  }
  // Stretch factor 1 gives the grid any extra height of the form.
  layout->addWidget(grid_, 1);

  QPushButton* ok = make_button(tr("&Ok"), "ok");
  ok->setDefault(true);
  QPushButton* cancel = make_button(tr("&Cancel"), "cancel");
  layout->addLayout(button_row({ok, cancel, make_help_button()}));
  connect(ok, &QPushButton::clicked, this, &ValuesForm::try_ok);
  connect(cancel, &QPushButton::clicked, this, [this] { done(kCancel); });

  // This must come after the grid is filled, because the height depends on its row count.
  fit_to_font();
  if (count > 0) grid_->setCurrentCell(0, 1);
}

void ValuesForm::fit_to_font() {
  // pointSize() is -1 for a font sized in pixels, and the max keeps rows at least 2 high; a
  // 9-point font gives rows 18 high.
  const int row_height = 2 * std::max(1, font().pointSize());
  grid_->verticalHeader()->setDefaultSectionSize(row_height);
  // With no screen, the window is sized as if the screen were 768 high.
  const int screen_height = screen() != nullptr ? screen()->availableGeometry().height() : 768;
  resize(360, values_form_height(row_height, grid_->rowCount(), screen_height));
}

std::vector<double> ValuesForm::values() const {
  std::vector<double> out(static_cast<std::size_t>(grid_->rowCount()), 0.0);
  for (int i = 0; i < grid_->rowCount(); ++i) {
    double v = 0.0;
    // A missing or unparsable cell leaves that entry at 0.0.
    if (const QTableWidgetItem* item = grid_->item(i, 1); item && qtshared::parse_real(item->text(), v))
      out[static_cast<std::size_t>(i)] = v;
  }
  return out;
}

// Rows are checked in order, and the first bad cell is selected and focused so the user can
// correct it there.
void ValuesForm::try_ok() {
  for (int i = 0; i < grid_->rowCount(); ++i) {
    double v = 0.0;
    const QTableWidgetItem* item = grid_->item(i, 1);
    if (item == nullptr || !qtshared::parse_real(item->text(), v)) {
      QApplication::beep();
      grid_->setCurrentCell(i, 1);
      grid_->setFocus();
      return;
    }
  }
  done(kOk);
}

}  // namespace pravel
