// The data editor: a grid of observations by variables over the program's copy of the
// data set, where the user types values and hands them to the engine.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/clipboard_text.h"
#include "app/host_state.h"


namespace zelvorin {

/// The cells of the grid are the workspace's values; no item is kept per cell. A cell
/// shows its value in the general format (`cell_text`); the value keeps every bit until a
/// text is typed over it. Column headers are the names, row headers the observation labels.
class DataGridModel : public QAbstractTableModel {
 public:
  explicit DataGridModel(HostWorkspace& ws, QObject* parent = nullptr) : QAbstractTableModel(parent), ws_(ws) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  /// A typed text: its value in the user's locale, or the missing code.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  /// Lays `block` over the cells from `row`, `column` (from 0; the block fits there).
  void paste(const GridBlock& block, int row, int column);
  /// The data set changed shape or values.
  void reload();
  /// Values typed since the last `mark_registered`.
  bool edited() const { return edited_; }
  void mark_registered() { edited_ = false; }

 private:
  double& cell(const QModelIndex& index) const;
  HostWorkspace& ws_;
  bool edited_ = false;
};

/// The grid view, worked as a spreadsheet: Enter stores the cell typed and moves to the
/// cell below (Tab to the right), and a cell opened and left without a change is not
/// written back.
class DataGrid : public QTableView {
 public:
  explicit DataGrid(QWidget* parent = nullptr);
  /// Stores the text of a cell still being typed.
  void commit_edit();
  /// Drops the text of a cell still being typed.
  void drop_edit();
  /// The variables and observations (from 1) of a selection of two or more cells, the
  /// rectangle around it when scattered; empty for a single cell or none.
  std::optional<CopyBlock> selected_block() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  void move_down();
};

class DataEditor : public QWidget {
 public:
  explicit DataEditor(HostState& state, QWidget* parent = nullptr);

  /// "&Go": stores the cell being typed and hands the counts and values to the engine;
  /// then `registered` runs (the main window brings its windows back).
  void go();
  /// "&Close": Go, then `closed` runs.
  void close_editor();
  /// Cancel: drops the cell being typed and the values typed since the last Go, reading
  /// the engine's copy back.
  void cancel();
  /// Edit > Paste in the grid: the clipboard's block from the current cell on, as if typed;
  /// a block that does not fit or holds text is refused with a message and nothing changes.
  void paste(const QString& text);
  /// The data set changed: the grid follows it and the caption the file name.
  void refresh();
  /// The caption (and its frame's) names the data file: "Data Editor - " + its name.
  void set_caption();

  DataGrid* grid() const { return grid_; }
  DataGridModel* model() const { return model_; }

  std::function<void()> registered;
  std::function<void()> closed;

 private:
  HostState& state_;
  DataGridModel* model_ = nullptr;
  DataGrid* grid_ = nullptr;
};

/// Help context of the data editor.
inline constexpr int kDataEditorHelp = 105;

}  // namespace zelvorin
