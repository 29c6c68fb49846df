/*
 * Fills a two-column grid from the host workspace. It checks each name typed into column 0 against
 * the other rows' last accepted names. On OK it registers every row's name and description with
 * the engine and writes them back to the workspace. A refused name is put back at once and
 * reported later through a queued call, so no modal box opens while the grid is storing a cell.
 * name_variables wraps the window in a modal dialog over a scratch workspace with default names.
 */
#include "app/variables_window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "app/context_help.h"
#include "app/engine_link.h"
#include "app/name_drag.h"
#include "app/user_messages.h"
#include "qtshared/help.h"

namespace zelvorin {

namespace {

constexpr int kDescriptionMax = 80;

const char* const kFrequencyNames[] = {"Undated", "Annual", "Half-yearly", "Quarterly", "Monthly"};

QString frequency_name(int frequency) {
  // Frequencies 1 to 5 map to table entries 0 to 4, so 4 gives "Quarterly"; any other value gives
  // empty text.
  return frequency >= 1 && frequency <= 5 ? QString::fromLatin1(kFrequencyNames[frequency - 1]) : QString();
}

QString cell_text(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  // A cell never filled has no item, so a null item reads as empty text.
  return item != nullptr ? item->text() : QString();
}

}  // namespace

void VariablesGrid::commit_edit() {
  // Calling currentChanged with the same index makes the view commit the open editor's text to its
  // item, which fires itemChanged before the caller reads the grid. Outside the editing state
  // nothing happens.
  if (state() == QAbstractItemView::EditingState) currentChanged(currentIndex(), currentIndex());
}

QStringList VariablesGrid::mimeTypes() const { return {QString::fromLatin1(kNameMimeType)}; }

QMimeData* VariablesGrid::mimeData(const QList<QTableWidgetItem*>&) const {
  const int row = currentRow();
  // A drag carries the current row's column-0 name whatever items Qt passes; with no current row
  // there is no drag data.
  return row < 0 ? nullptr : name_drag_data(cell_text(this, row, 0));
}

VariablesWindow::VariablesWindow(HostWorkspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
  setWindowTitle(QStringLiteral("Variables"));
  auto* layout = new QVBoxLayout(this);
  frequency_ = new QLabel;
  frequency_->setObjectName(QStringLiteral("frequency"));
  layout->addWidget(frequency_);
  grid_ = new VariablesGrid(0, 2);
  grid_->setHorizontalHeaderLabels({QStringLiteral("Variables"), QStringLiteral("Descriptions")});
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setDragEnabled(true);
  grid_->setDragDropMode(QAbstractItemView::DragOnly);
  // Editing starts only from a key press or a click on an already selected cell, which leaves a
  // double click free to insert the name.
  grid_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                         QAbstractItemView::SelectedClicked);
  layout->addWidget(grid_, 1);
  // The filter sees the viewport's resizes, so the columns are refitted whenever the grid's
  // visible width changes.
  grid_->viewport()->installEventFilter(this);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("OK"));
  auto* help = new QPushButton(QStringLiteral("&Help"));
  buttons->addWidget(ok_);
  buttons->addWidget(help);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &VariablesWindow::ok);
  connect(help, &QPushButton::clicked, this, [this] { qtshared::help::show_topic(kVariablesHelp, this); });
  context_help::set_topic(*this, kVariablesHelp);
  // Only column-0 edits are checked; descriptions are read as they stand when OK is pressed.
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() == 0) check_name(item->row());
  });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    const QString name = cell_text(grid_, row, 0).trimmed();
    if (!name.isEmpty() && insert_name) insert_name(QLatin1Char(' ') + name + QLatin1Char(' '));
  });
  refresh();
}

void VariablesWindow::refresh() {
  // A negative count is treated as zero rows.
  const int n = std::max(ws_.shape.nvars, 0);
  // Blocking the grid's signals keeps the setItem calls below from reaching check_name through
  // itemChanged.
  const QSignalBlocker quiet(grid_);
  grid_->setRowCount(n);
  accepted_.assign(static_cast<std::size_t>(n), QString());
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    accepted_[at] = QString::fromStdString(ws_.names[at]).trimmed();
    grid_->setItem(i, 0, new QTableWidgetItem(accepted_[at]));
    grid_->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(ws_.descs[at]).trimmed()));
  }
  frequency_->setText(frequency_name(ws_.shape.frequency));
  if (n > 0) grid_->scrollToItem(grid_->item(n - 1, 0));
}

std::vector<std::string> VariablesWindow::names() const {
  std::vector<std::string> out;
  for (int i = 0; i < grid_->rowCount(); ++i) out.push_back(cell_text(grid_, i, 0).toStdString());
  return out;
}

void VariablesWindow::check_name(int row) {
  // checking_ stops re-entry, because the setText at the end changes the item again and fires
  // itemChanged. Rows outside accepted_ are ignored.
  if (checking_ || row < 0 || row >= static_cast<int>(accepted_.size())) return;
  const QString typed = cell_text(grid_, row, 0).trimmed().toUpper();
  std::vector<std::string> others;
  // Other rows are compared by their last accepted names, not by any text still in their cells.
  for (int i = 0; i < static_cast<int>(accepted_.size()); ++i)
    if (i != row) others.push_back(accepted_[static_cast<std::size_t>(i)].toStdString());
  checking_ = true;
  if (name_allowed(typed.toStdString(), others)) {
    // The stored name is what ValidateVarName returns for the trimmed, upper-cased text.
    accepted_[static_cast<std::size_t>(row)] = QString::fromStdString(ValidateVarName(typed.toStdString()));
  } else if (!refusal_pending_) {
    refusal_pending_ = true;
    QMetaObject::invokeMethod(this, &VariablesWindow::show_refusal, Qt::QueuedConnection);
  }
  // Writes the accepted name, new or former, back into the cell, so a refused name reverts and an
  // accepted one shows upper-cased.
  grid_->item(row, 0)->setText(accepted_[static_cast<std::size_t>(row)]);
  checking_ = false;
}

void VariablesWindow::show_refusal() {
  // The queued call does nothing when ok() has already shown this refusal.
  if (!refusal_pending_) return;
  refusal_pending_ = false;
  user_messages().show(MessageKind::kError, QStringLiteral("Duplicate, invalid or blank variable names not allowed!"));
}

void VariablesWindow::ok() {
  // Committing first sends a name still being typed through check_name before anything is
  // registered.
  grid_->commit_edit();
  if (refusal_pending_) {
    // The user meant the name refused: the old one is back in its cell, to be typed again.
    show_refusal();
    return;
  }
  const int n = static_cast<int>(accepted_.size());
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::string name = accepted_[at].toStdString();
    // The description is cut to 80 characters before trimming, so an 85-character description
    // keeps its first 80 characters less any surrounding blanks. The engine numbers variables from
    // 1.
    const std::string desc = cell_text(grid_, i, 1).left(kDescriptionMax).trimmed().toStdString();
    engine::register_vars(i + 1, name, desc);
    ws_.names[at] = name;
    ws_.descs[at] = desc;
  }
  if (registered) registered();
}

void VariablesWindow::changeEvent(QEvent* event) {
  // Leaving the window checks the name still being typed.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) grid_->commit_edit();
  QWidget::changeEvent(event);
}

void VariablesWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Only a top-level window whose close was accepted reports it; inside name_variables' dialog the
  // window is not a window of its own.
  if (isWindow() && event->isAccepted() && closed) closed();
}

bool VariablesWindow::eventFilter(QObject* watched, QEvent* event) {
  // The grid's own width, not the window's: a window laid out before it is shown resizes
  // its grid only once shown.
  if (watched == grid_->viewport() && event->type() == QEvent::Resize) fit_columns();
  return QWidget::eventFilter(watched, event);
}

void VariablesWindow::fit_columns() {
  const int width = grid_->viewport()->width();
  // Column 0 takes a third of the viewport and the last column stretches over the rest, so a
  // 300-pixel viewport gives 100 pixels to names.
  grid_->setColumnWidth(0, width / 3);
  grid_->horizontalHeader()->setStretchLastSection(true);
}

bool name_variables(const DataShape& shape, QWidget* parent) {
  auto ws = std::make_unique<HostWorkspace>();
  ws->shape = shape;
  // Rows get the default names X1..Xn; for nvars 3 these are X1, X2 and X3. The workspace is
  // declared before the dialog, so it outlives the window that refers to it.
  for (int i = 1; i <= shape.nvars; ++i) ws->names[static_cast<std::size_t>(i - 1)] = "X" + std::to_string(i);
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("variablesDialog"));
  dialog.setWindowTitle(QStringLiteral("Variables"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* window = new VariablesWindow(*ws);
  layout->addWidget(window);
  auto* cancel = new QDialogButtonBox(QDialogButtonBox::Cancel);
  layout->addWidget(cancel);
  // OK registers the names and then accepts the dialog through this callback; a refused name
  // leaves the dialog open. Cancel rejects it without registering anything.
  window->registered = [&dialog] { dialog.accept(); };
  QObject::connect(cancel, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  dialog.resize(360, 320);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace zelvorin
