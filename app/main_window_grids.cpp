// The main window's data editor and variables window, and data copied to and pasted from
// the clipboard.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>

#include "app/clipboard_dialogs.h"
#include "app/clipboard_text.h"
#include "app/command_editor.h"
#include "app/data_editor.h"
#include "app/engine_link.h"
#include "app/estimation_window.h"
#include "app/floating_place.h"
#include "app/main_window.h"
#include "app/modal_hint.h"
#include "app/name_drag.h"
#include "app/new_data_dialog.h"
#include "app/user_messages.h"
#include "app/variables_window.h"
#include "qtshared/window_place.h"
#include "shared/exchange_slots.h"

namespace zelvorin {

namespace {

// Help context handed to the new-data dialog when data is pasted from the clipboard.
constexpr int kClipboardHelp = 107;
/// The least height of the floating variables window's frame over the main window.
constexpr int kVariablesMinHeight = 160;

/// A child window the user can type into: shown and not minimised.
bool open_for_typing(const QMdiSubWindow* frame) {
  // The null test comes first, so a frame not yet created counts as closed.
  return frame != nullptr && frame->isVisible() && !frame->isMinimized();
}

// Maps the paste layout dialog's header-rows choice to the HeaderRows the clipboard reader takes;
// any value other than the two named choices gives no header rows.
HeaderRows header_rows(int rows) {
  switch (rows) {
    case PasteLayoutDialog::kNamesThenDescriptions: return HeaderRows::kNamesAndDescriptions;
    case PasteLayoutDialog::kNamesWithDescriptions: return HeaderRows::kNames;
    default: return HeaderRows::kNone;
  }
}

}  // namespace

// Minimises whichever other child is active, then maximises and activates `frame`; when `frame` is
// already active it is only maximised again.
void MainWindow::bring_forward(QMdiSubWindow* frame) {
  QMdiSubWindow* active = mdi_->activeSubWindow();
  if (active != nullptr && active != frame) active->showMinimized();
  frame->showMaximized();
  mdi_->setActiveSubWindow(frame);
}

// Builds the data editor and the variables window, each in its own MDI frame kept hidden until
// asked for, wires their callbacks back to this window, and lets names be dragged from the lists
// and dropped into the text boxes.
void MainWindow::create_data_windows() {
  data_editor_ = new DataEditor(state_);
  data_editor_->registered = [this] { data_registered(); };
  data_editor_->closed = [this] {
    // Closing the editor only hides its frame; the editor object stays and the command editor
    // comes forward.
    data_frame_->hide();
    show_command_editor();
  };
  data_frame_ = mdi_->addSubWindow(data_editor_);
  data_frame_->hide();

  variables_window_ = new VariablesWindow(state_.ws);
  variables_window_->registered = [this] { show_sample_status(); };
  variables_window_->insert_name = [this](const QString& name) { insert_name_into_boxes(name); };
  // Closed while floating, the window becomes a child as when the button is released; once
  // the close has run, so that the window it hides is no longer the one put in a frame.
  variables_window_->closed = [this] {
    QMetaObject::invokeMethod(this, [this] { variables_->setChecked(false); }, Qt::QueuedConnection);
  };
  variables_frame_ = mdi_->addSubWindow(variables_window_);
  variables_frame_->hide();
  // These four memos accept dropped variable names.
  for (QPlainTextEdit* memo : {editor_->memo(), estimation_->nonlin(), estimation_->varmemo(), estimation_->surememo()})
    accept_name_drops(memo);
  // Names can be dragged from these lists into the memos above.
  for (QComboBox* list : {estimation_->variables_box(), editor_->functions(), editor_->commands()})
    allow_name_drags(list);
}

void MainWindow::show_data_editor() {
  // Does nothing while the engine is busy or before data is loaded; the grid is refreshed before
  // its frame is maximised so it shows current values.
  if (state_.busy || !state_.data_loaded) return;
  data_editor_->refresh();
  bring_forward(data_frame_);
  data_editor_->grid()->setFocus();
  refresh_commands();
}

void MainWindow::data_registered() {
  // The values typed are the engine's now: the windows that work on them come back.
  for (QAction* a : {process_, single_, multi_}) a->setEnabled(state_.data_loaded);
  show_sample_status();
}

void MainWindow::refresh_data_windows() {
  data_editor_->refresh();
  variables_window_->refresh();
}

void MainWindow::insert_name_into_boxes(const QString& name) {
  // Each box gets the name only when its frame is open for typing, so a name can go to both
  // windows at once or to neither.
  if (open_for_typing(editor_frame_)) editor_->memo()->insertPlainText(name);
  if (open_for_typing(estimation_frame_)) estimation_->active_box()->insertPlainText(name);
}

void MainWindow::place_variables_window(bool on_top) {
  // A null frame pointer is what marks the window as floating; both branches below keep that
  // pointer in step.
  const bool floating = variables_frame_ == nullptr;
  if (on_top) {
    if (!floating) {
      variables_frame_->setWidget(nullptr);  // the window leaves its frame unharmed
      // The frame is removed and deleted later, and the pointer cleared at once, so later calls
      // see the window as floating.
      mdi_->removeSubWindow(variables_frame_);
      variables_frame_->deleteLater();
      variables_frame_ = nullptr;
      // Reparented as a tool window kept above the main window.
      variables_window_->setParent(this, Qt::Tool | Qt::WindowStaysOnTopHint);
    }
    const StoredGeometry& g = state_.settings.vars;
    // A stored place is used only when both its left and top are nonzero; otherwise, unless the
    // default place is asked for, the window keeps its current geometry.
    if (state_.settings.vars_default)
      variables_window_->setGeometry(default_variables_place());
    else if (g.left && g.top)
      variables_window_->setGeometry(qtshared::place_on_screen(g, QSize(320, 280)));
    variables_window_->showNormal();
    variables_window_->raise();
  } else {
    if (floating) {
      variables_window_->hide();
      variables_window_->setParent(nullptr);
      variables_frame_ = mdi_->addSubWindow(variables_window_);
      variables_window_->show();  // shown with its frame: a frame restored is never empty
    }
    // The frame takes the same fixed place whether it was just made or already existed.
    variables_frame_->setGeometry(0, 0, 600, 350);
  }
  // The blocker stops the check change from sending a signal, so setting the button's state here
  // does not call back into placing.
  const QSignalBlocker quiet(variables_);
  variables_->setChecked(on_top);
}

// Wanted place: the right half of the main window's client area from 200 pixels below its top, at
// least 100 high; a client area of 800x600 at (100,50) gives (500,250) sized 400x400. It is
// widened by the frame margins, passed to clear_of_buttons with the active child's visible buttons
// in global coordinates, the main frame and the screen area, then narrowed back.
QRect MainWindow::default_variables_place() const {
  const QRect main = geometry();
  const QRect wanted(main.left() + main.width() / 2, main.top() + 200, main.width() / 2,
                     std::max(main.height() - 200, 100));
  // The floating window's frame is taken to have the main window's margins.
  const QMargins frame(main.left() - frameGeometry().left(), main.top() - frameGeometry().top(),
                       frameGeometry().right() - main.right(), frameGeometry().bottom() - main.bottom());
  QList<QRect> buttons;
  if (const QMdiSubWindow* active = mdi_->activeSubWindow(); active != nullptr && active->widget() != nullptr) {
    for (const QAbstractButton* b : active->widget()->findChildren<QAbstractButton*>())
      if (b->isVisible()) buttons << QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
  }
  const QScreen* shown_on = screen();
  // Without a screen the main window's frame is used as the area.
  const QRect area = shown_on != nullptr ? shown_on->availableGeometry() : frameGeometry();
  return clear_of_buttons(wanted.marginsAdded(frame), buttons, frameGeometry(), area, kVariablesMinHeight)
      .marginsRemoved(frame);
}

void MainWindow::variables_button(bool pressed) {
  // Ignored while the engine is busy.
  if (state_.busy) return;
  if (pressed) {
    place_variables_window(true);
    return;
  }
  // The floating place is saved while the window still floats, before docking puts it into a
  // frame.
  state_.settings.vars = qtshared::place_of(variables_window_->geometry());
  QMdiSubWindow* former = mdi_->activeSubWindow();
  // The area may still name the variables window's own former frame, taken out of it when
  // the window was floated from a restored frame.
  if (!mdi_->subWindowList().contains(former) || former->widget() == nullptr) former = nullptr;
  // A frame joining the area takes over the maximised state of the active one.
  const bool was_maximised = former != nullptr && former->isMaximized();
  place_variables_window(false);
  // The docked frame starts minimised; the child active before comes back, maximised again if it
  // was, with the keyboard focus.
  variables_frame_->showMinimized();
  if (former != nullptr) {
    if (was_maximised) former->showMaximized();
    mdi_->setActiveSubWindow(former);
    former->widget()->setFocus();
  }
}

// A place to store exists only while the window floats at a chosen place; docked or at its default
// place there is nothing to store.
std::optional<StoredGeometry> MainWindow::variables_geometry() const {
  if (variables_frame_ != nullptr || state_.settings.vars_default) return std::nullopt;
  return qtshared::place_of(variables_window_->geometry());
}

bool MainWindow::copy_data_block() {
  const ModalHint hint;
  CopyDataDialog dialog(state_.ws, this);
  // A block selected in the grid is what the user means to copy.
  if (const std::optional<CopyBlock> selected = data_editor_->grid()->selected_block()) dialog.preset(*selected);
  // Cancelling copies nothing and returns false.
  if (dialog.exec() != QDialog::Accepted) return false;
  // Descriptions are tested first, so choosing them takes the place of names alone.
  CopyBlock block{dialog.first_variable(), dialog.last_variable(), dialog.first_observation(),
                  dialog.last_observation(),
                  dialog.with_descriptions() ? HeaderRows::kNamesAndDescriptions
                  : dialog.with_names()      ? HeaderRows::kNames
                                             : HeaderRows::kNone};
  return CopyDataToClipboard(block);
}

bool MainWindow::CopyDataToClipboard(const CopyBlock& block) {
  static const QString kTooMuch = QStringLiteral(
      "Too much data for the clipboard! Please either specify smaller sections of your data, or save it as a "
      "CSV format file using File|SaveAs. You can then read this CSV file directly into your spreadsheet package.");
  const DataShape& s = state_.ws.shape;
  // Bounds are 1-based and inclusive: with 5 variables, 2 to 5 passes, while 0 to 3 or 4 to 6
  // fails; first and last may be equal.
  if (block.first_var < 1 || block.first_var > block.last_var || block.last_var > s.nvars || block.first_obs < 1 ||
      block.first_obs > block.last_obs || block.last_obs > s.nobs) {
    user_messages().show(MessageKind::kError, QStringLiteral("Invalid data"));
    return false;
  }
  // The size is estimated before any text is built, so a block far too large is refused at once;
  // the built text is then checked against the clipboard limit too.
  if (copy_size_estimate(block) > kCopyEstimateLimit) {
    user_messages().show(MessageKind::kWarning, kTooMuch);
    return false;
  }
  // The wait cursor covers only building the text.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString text = copy_text(state_.ws, block);
  QApplication::restoreOverrideCursor();
  if (text.size() > kClipboardLimit) {
    user_messages().show(MessageKind::kWarning, kTooMuch);
    return false;
  }
  QApplication::clipboard()->setText(text);
  return true;
}

void MainWindow::paste_data_action() {
  if (state_.busy) return;
  const QString text = QApplication::clipboard()->text();
  // An empty clipboard is refused before any dialog opens.
  if (text.isEmpty()) {
    user_messages().show(MessageKind::kError, QStringLiteral("No compatible data in the clipboard!"));
    return;
  }
  // Replacing loaded data needs the user's OK; with nothing loaded no question is asked.
  if (state_.data_loaded &&
      !user_messages().ask(MessageKind::kWarning,
                           QStringLiteral("All currently loaded data will be lost. Ok to replace it with data from the clipboard?"),
                           Question::kOkCancel))
    return;
  // The loaded data's frequency is offered when there is data; otherwise the unset value lets the
  // dialog start at its own default.
  NewDataDialog dialog(QStringLiteral("Pasting data from the clipboard"), kClipboardHelp,
                       NewDataDialog::Road::kClipboard, state_.data_loaded ? state_.ws.shape.frequency : slots::kUnset,
                       this);
  PasteLayoutDialog layout_dialog(this);
  {
    const ModalHint hint;
    // The layout dialog opens only after the data dialog is accepted; cancelling either leaves the
    // loaded data untouched.
    if (dialog.exec() != QDialog::Accepted || layout_dialog.exec() != QDialog::Accepted) return;
  }
  DataShape shape = dialog.shape();
  // The counts typed in the first dialog go with the layout so the reader can compare them with
  // what it finds.
  const PasteLayout layout{header_rows(layout_dialog.rows()),
                           layout_dialog.columns() == PasteLayoutDialog::kDatesFirst, shape.nobs, shape.nvars};
  const PastedData pasted = PasteDataFromClipboard(text, layout);
  if (!pasted.error.isEmpty()) {
    user_messages().show(MessageKind::kError, pasted.error);
    return;
  }
  // A mismatch may still be accepted; the counts found in the text then replace those typed.
  if (pasted.mismatch &&
      !user_messages().ask(MessageKind::kWarning,
                           QStringLiteral("No. of observations or variables did not match specification"),
                           Question::kOkCancel))
    return;
  // The engine takes the counts found, then the values, names and descriptions.
  shape.nobs = pasted.nobs;
  shape.nvars = pasted.nvars;
  // A failed new_data_set stops here, before any value is copied.
  if (!new_data_set(shape)) return;
  std::copy(pasted.values.begin(), pasted.values.end(), state_.ws.data.begin());
  for (int i = 0; i < pasted.nvars; ++i) {
    const auto at = static_cast<std::size_t>(i);
    state_.ws.names[at] = pasted.names[at];
    state_.ws.descs[at] = pasted.descs[at];
    // Engine variables are numbered from 1.
    engine::register_vars(i + 1, pasted.names[at], pasted.descs[at]);
  }
  // The sample is registered before the editor and both data windows are refreshed and the editor
  // shown.
  RegisterSample(state_.ws.shape);
  data_editor_->go();
  refresh_data_windows();
  show_data_editor();
}

}  // namespace zelvorin
