/*
 * A table model maps the grid directly onto the workspace's column-major values, showing each cell
 * as text and writing typed or pasted values back; any change counts as an edit until
 * mark_registered. DataGrid adds spreadsheet keys and can commit or drop an open editor, and its
 * delegate skips editors left unchanged. DataEditor joins them. Go commits the open cell and
 * registers the counts and values with the engine. Cancel drops the open cell and reads the
 * engine's copy back when anything was edited. Paste reads a clipboard block at the current cell
 * and lays it over the model.
 */
#include "app/data_editor.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "app/context_help.h"
#include "app/engine_link.h"
#include "app/user_messages.h"
#include "app/value_text.h"
#include "qtshared/help.h"
#include "shared/exchange_slots.h"

namespace zelvorin {

int DataGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ws_.shape.nobs; }

int DataGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ws_.shape.nvars; }

// Values are stored variable after variable: with nobs 50, row 3 of column 2 is element 2 x 50 + 3
// = 103. The reference points into ws_.data, so writes go straight into the workspace.
double& DataGridModel::cell(const QModelIndex& index) const {
  return ws_.data[static_cast<std::size_t>(index.column()) * static_cast<std::size_t>(ws_.shape.nobs) +
                  static_cast<std::size_t>(index.row())];
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  // Display and edit both give the shown text, so an editor opens on exactly what the cell shows.
  return cell_text(cell(index));
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  // Columns past nvars get an empty name; row headers come from observation_label with the 1-based
  // observation number.
  if (orientation == Qt::Horizontal)
    return section < ws_.shape.nvars ? QString::fromStdString(ws_.names[static_cast<std::size_t>(section)]) : QString();
  return QString::fromStdString(observation_label(ws_.shape, section + 1));
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool DataGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  // Text that is no number becomes the missing code. edited_ is set even when the value does not
  // change.
  cell(index) = TextToValue(value.toString(), limits::kMissing);
  edited_ = true;
  Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

// There is no bounds check here; read_grid_block has already refused any block that would not fit.
// An empty value, where a short line ended, leaves its cell unchanged.
void DataGridModel::paste(const GridBlock& block, int row, int column) {
  if (block.rows < 1 || block.columns < 1) return;
  for (int i = 0; i < block.rows; ++i)
    for (int j = 0; j < block.columns; ++j) {
      const auto& value = block.values[static_cast<std::size_t>(i) * static_cast<std::size_t>(block.columns) +
                                       static_cast<std::size_t>(j)];
      if (value) cell(index(row + i, column + j)) = *value;
    }
  edited_ = true;
  // One signal covers the whole rectangle, so views refresh once per paste.
  Q_EMIT dataChanged(index(row, column), index(row + block.rows - 1, column + block.columns - 1),
                   {Qt::DisplayRole, Qt::EditRole});
}

void DataGridModel::reload() {
  // Nothing happens between begin and end. The reset makes views ask again for the counts and
  // every cell after the workspace changed shape or values.
  beginResetModel();
  endResetModel();
}

namespace {

/// Hands a cell's text to the model only when the user changed it: the text shown has
/// fifteen digits, and writing it back unchanged would round the value to them.
class TypedTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    // Editors other than line edits are always written back.
    if (const auto* line = qobject_cast<const QLineEdit*>(editor); line != nullptr && !line->isModified()) return;
    QStyledItemDelegate::setModelData(editor, model, index);
  }
};

}  // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) { setItemDelegate(new TypedTextDelegate(this)); }

std::optional<CopyBlock> DataGrid::selected_block() const {
  if (selectionModel() == nullptr) return std::nullopt;
  long cells = 0;
  // The bounds start inverted (first at the highest index, last at 1) so min and max fix them.
  // Ranges over rows 2 to 4 of column 1 and row 7 of column 3 give variables 2 to 4, observations
  // 3 to 8 and 4 cells.
  CopyBlock block{model()->columnCount(), 1, model()->rowCount(), 1};
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    cells += static_cast<long>(range.width()) * range.height();
    block.first_var = std::min(block.first_var, range.left() + 1);
    block.last_var = std::max(block.last_var, range.right() + 1);
    block.first_obs = std::min(block.first_obs, range.top() + 1);
    block.last_obs = std::max(block.last_obs, range.bottom() + 1);
  }
  // With no selection, cells is 0, so the inverted start bounds are never returned.
  if (cells < 2) return std::nullopt;
  return block;
}

void DataGrid::move_down() {
  // On the last row the sibling is invalid, and the current cell stays put.
  const QModelIndex below = currentIndex().siblingAtRow(currentIndex().row() + 1);
  if (below.isValid()) setCurrentIndex(below);
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter with no modifier (the keypad flag allowed) only moves down while no editor is open.
  // While editing, the key reaches the editor, and closeEditor then moves down.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && state() != EditingState) {
    move_down();
    return;
  }
  QTableView::keyPressEvent(event);
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableView::closeEditor(editor, hint);
  // The delegate ends an edit with Enter by submitting; focus leaving, Escape and Tab
  // give other hints.
  if (hint == QAbstractItemDelegate::SubmitModelCache) move_down();
}

void DataGrid::commit_edit() {
  // Moving the current cell commits and closes an open editor; "moving" it onto itself
  // does the same without leaving the cell.
  if (state() == QAbstractItemView::EditingState) currentChanged(currentIndex(), currentIndex());
}

void DataGrid::drop_edit() {
  // reset() closes any open editor without storing its text.
  if (state() == QAbstractItemView::EditingState) reset();
}

DataEditor::DataEditor(HostState& state, QWidget* parent) : QWidget(parent), state_(state) {
  auto* layout = new QVBoxLayout(this);
  model_ = new DataGridModel(state_.ws, this);
  grid_ = new DataGrid;
  grid_->setModel(model_);
  // Fixed row heights and column widths: the grid opens at once on the largest data set.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Wide enough for the longest text of fifteen digits, and the cell's margins.
  grid_->horizontalHeader()->setDefaultSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("-0.000123456789012345")) +
                                                   2 * fontMetrics().averageCharWidth());
  // Row height is the font height plus an 8-pixel margin.
  grid_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  grid_->setWordWrap(false);
  layout->addWidget(grid_, 1);

  auto* buttons = new QHBoxLayout;
  auto* go_button = new QPushButton(QStringLiteral("&Go"));
  auto* close_button = new QPushButton(QStringLiteral("&Close"));
  auto* cancel_button = new QPushButton(QStringLiteral("Cancel"));
  auto* help = new QPushButton(QStringLiteral("&Help"));
  for (QPushButton* b : {go_button, close_button, cancel_button, help}) buttons->addWidget(b);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(go_button, &QPushButton::clicked, this, &DataEditor::go);
  connect(close_button, &QPushButton::clicked, this, &DataEditor::close_editor);
  connect(cancel_button, &QPushButton::clicked, this, &DataEditor::cancel);
  connect(help, &QPushButton::clicked, this, [this] { qtshared::help::show_topic(kDataEditorHelp, this); });
  context_help::set_topic(*this, kDataEditorHelp);
  // refresh() sets the caption and clears the edited flag, so a new editor starts clean.
  refresh();
}

void DataEditor::set_caption() {
  setWindowTitle(QStringLiteral("Data Editor - ") + QFileInfo(state_.data_file_name).fileName());
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->setWindowTitle(windowTitle());
}

void DataEditor::refresh() {
  set_caption();
  // After a reload the grid matches the data set as the engine has it, so nothing counts as
  // edited.
  model_->reload();
  model_->mark_registered();
}

void DataEditor::paste(const QString& text) {
  if (state_.busy) return;
  const QModelIndex at = grid_->currentIndex();
  if (!at.isValid()) {
    user_messages().show(MessageKind::kError, QStringLiteral("Please select the cell the pasted values start at."));
    return;
  }
  // The current cell is passed from 0, and read_grid_block checks that the block fits the data set
  // from there.
  const GridBlock block = read_grid_block(text, state_.ws, at.row(), at.column());
  if (!block.error.isEmpty()) {
    user_messages().show(MessageKind::kError, block.error);
    return;
  }
  model_->paste(block, at.row(), at.column());
}

void DataEditor::go() {
  if (state_.busy) return;
  // Committing first puts a cell still being typed into ws.data before the values are sent.
  grid_->commit_edit();
  const DataShape& s = state_.ws.shape;
  engine::register_int(slots::kNumObservations, s.nobs);
  // With no variables, only the observation count is sent.
  if (s.nvars > 0) {
    // The input kind (slot 1) is not sent: it is a preset the engine's next data input
    // would take, skipping its Data Input Menu long after these values were handed over.
    engine::register_int(slots::kNumVariables, s.nvars);
    engine::register_data(state_.ws.data, s.nobs, s.nvars);
  }
  model_->mark_registered();
  if (registered) registered();
}

void DataEditor::close_editor() {
  go();
  if (closed) closed();
}

void DataEditor::cancel() {
  if (state_.busy) return;
  grid_->drop_edit();
  // Nothing was typed since the last Go, so the engine is not asked for its copy.
  if (!model_->edited()) return;
  const DataShape& s = state_.ws.shape;
  // The engine's values overwrite ws.data using the current shape; reload then shows them.
  engine::retrieve_data(state_.ws.data, s.nobs, s.nvars);
  model_->reload();
  model_->mark_registered();
}

}  // namespace zelvorin
