// The main window's Edit, Window and Help menus, its speed buttons, the enabling of its
// commands, and data files dropped onto it.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include "app/command_editor.h"
#include "app/data_editor.h"
#include "app/estimation_window.h"
#include "app/graph_window.h"
#include "app/help_index.h"
#include "app/main_window.h"
#include "app/modal_hint.h"
#include "app/small_dialogs.h"
#include "app/user_messages.h"
#include "qtshared/font_choice.h"
#include "qtshared/help.h"
#include "shared/data_file_kinds.h"

namespace zelvorin {

namespace {

/// Help topics the Help menu opens.
constexpr int kOverviewTopic = 1000;
// These context numbers are handed to qtshared::help::show_topic through the topic closures in
// create_help_menu.
constexpr int kFunctionsTopic = 102;
constexpr int kCommandsTopic = 101;
constexpr int kHelpOnHelpTopic = 100;

/// True for the extensions Open reads (any letter case).
bool is_data_file(const QString& path) {
  // Only the text after the last dot is looked up, so "run.old.zvd" is judged by "zvd". A name
  // with no dot gives an empty suffix, and that is looked up in the same way.
  return data_files::kind_of_extension(QFileInfo(path).suffix().toStdString()) != nullptr;
}

/// The one local file a drag carries, or "".
QString dragged_file(const QMimeData* mime) {
  // A drag of two or more items is refused outright rather than cut down to its first item, and
  // null mime data is refused as well.
  if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1) return {};
  const QUrl url = mime->urls().front();
  // A URL that is not a local file, such as an http link, gives the empty string, which both drag
  // handlers reject.
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

// A null mimeData counts as "no text", so Paste and Paste Data stay disabled.
bool clipboard_has_text() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  return mime != nullptr && mime->hasText();
}

/// The focused one-line edit box, memo or rich text box, if any.
QWidget* focused_text_box() {
  // Any other focused widget, such as a grid or a graph, gives null. Cut then does nothing, and
  // Copy and Paste fall back to the graph or data editor routes.
  QWidget* w = QApplication::focusWidget();
  // Each of these three types has cut, copy and paste slots and a readOnly property, which the
  // name-based calls and refresh_commands depend on.
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) return w;
  return nullptr;
}

// A null box makes every qobject_cast fail, so the result is false.
bool has_selection(QWidget* box) {
  if (auto* e = qobject_cast<QLineEdit*>(box)) return e->hasSelectedText();
  if (auto* m = qobject_cast<QPlainTextEdit*>(box)) return m->textCursor().hasSelection();
  if (auto* r = qobject_cast<QTextEdit*>(box)) return r->textCursor().hasSelection();
  return false;
}

}  // namespace

// editor_ must already exist, because generated_item is called on it here, so
// create_command_editor has to run before this.
void MainWindow::create_edit_menu() {
  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  cut_ = edit->addAction(QStringLiteral("Cu&t"), this, host(&MainWindow::cut_action));
  cut_->setShortcut(QKeySequence::Cut);
  copy_ = edit->addAction(QStringLiteral("&Copy"), this, host(&MainWindow::copy_action));
  copy_->setShortcut(QKeySequence::Copy);
  paste_ = edit->addAction(QStringLiteral("&Paste"), this, host(&MainWindow::paste_action));
  paste_->setShortcut(QKeySequence::Paste);
  paste_data_ = edit->addAction(QStringLiteral("Paste &Data"), this, host(&MainWindow::paste_data_action));
  // editor_items_ starts with the separator just added to the menu, followed by editor items 1 and
  // 2. refresh_commands shows or hides every entry in this list together.
  editor_items_ = {edit->addSeparator(), editor_->generated_item(1), editor_->generated_item(2)};
  edit->addActions({editor_items_[1], editor_items_[2]});
  QMenu* seasonal = edit->addMenu(QStringLiteral("&Seasonal dummies"));
  // Items 3 to 5 go into the submenu, and the submenu's own action is added to editor_items_ so
  // that the whole submenu hides with the rest.
  for (int tag = 3; tag <= 5; ++tag) seasonal->addAction(editor_->generated_item(tag));
  editor_items_ << seasonal->menuAction();
  edit->addSeparator();
  edit->addAction(QStringLiteral("&Font..."), this, host(&MainWindow::font_action));
  // Cut, Copy, Paste and the save commands are enabled or disabled each time this menu is about to
  // open.
  connect(edit, &QMenu::aboutToShow, this, &MainWindow::refresh_commands);
}

void MainWindow::create_window_menu() {
  window_menu_ = menuBar()->addMenu(QStringLiteral("&Window"));
  connect(window_menu_, &QMenu::aboutToShow, this, &MainWindow::fill_window_list);
  // The menu is filled once here as well, so window_actions_ and its entries exist before the menu
  // is first opened.
  fill_window_list();
}

void MainWindow::fill_window_list() {
  // clear() deletes the actions the menu owns, so the list and its lambdas are rebuilt on every
  // opening and never point to a closed window.
  window_menu_->clear();
  window_actions_ = {window_menu_->addAction(QStringLiteral("&Tile"), mdi_, &QMdiArea::tileSubWindows),
                     window_menu_->addAction(QStringLiteral("&Cascade"), mdi_, &QMdiArea::cascadeSubWindows),
                     window_menu_->addAction(QStringLiteral("&Arrange Icons"), this, &MainWindow::arrange_icons)};
  const bool children = has_child_window();
  // Tile, Cascade and Arrange Icons are disabled while no child window is visible.
  for (QAction* a : window_actions_) a->setEnabled(children);
  bool separated = false;
  for (QMdiSubWindow* frame : mdi_->subWindowList()) {
    if (!frame->isVisible()) continue;
    // The separator goes in only before the first visible window, so the menu has no trailing
    // separator when no window is visible.
    if (!separated) window_menu_->addSeparator();
    separated = true;
    QAction* item = window_menu_->addAction(frame->windowTitle(), this, [this, frame] {
      // A minimised window is restored before it is activated, so that choosing it from the menu
      // brings it into view.
      if (frame->isMinimized()) frame->showNormal();
      mdi_->setActiveSubWindow(frame);
    });
    item->setCheckable(true);
    // A check mark is shown against the active child window only.
    item->setChecked(frame == mdi_->activeSubWindow());
  }
}

void MainWindow::arrange_icons() {
  // Minimised child windows line up along the bottom of the area, left to right.
  int left = 0;
  for (QMdiSubWindow* frame : mdi_->subWindowList()) {
    if (!frame->isVisible() || !frame->isMinimized()) continue;
    const QSize size = frame->size();
    // The left > 0 test stops an icon wider than the viewport from being reset forever. For
    // example, with a viewport 500 wide and icons 200 wide, the icons go to x = 0 and x = 200, and
    // since 400 + 200 > 500 the third goes to x = 0 again.
    if (left > 0 && left + size.width() > mdi_->viewport()->width()) left = 0;
    // Each icon's bottom edge meets the viewport's bottom edge.
    frame->move(left, mdi_->viewport()->height() - size.height());
    left += size.width();
  }
}

void MainWindow::create_help_menu() {
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  // The outer lambda returns a new slot that captures one context number by value, so each menu
  // item opens its own topic.
  const auto topic = [](int context) { return [context] { qtshared::help::show_topic(context); }; };
  help->addAction(QStringLiteral("&Overview"), this, topic(kOverviewTopic));
  help->addAction(QStringLiteral("&Contents"), this, &MainWindow::help_contents);
  help->addAction(QStringLiteral("Help on &Functions"), this, topic(kFunctionsTopic));
  help->addAction(QStringLiteral("Help on Co&mmands"), this, topic(kCommandsTopic));
  help->addAction(QStringLiteral("&Tutorial"), this, &MainWindow::tutorial_action);
  help->addAction(QStringLiteral("&Search for Help On"), this, &MainWindow::help_search);
  help->addAction(QStringLiteral("&How to Use Help"), this, topic(kHelpOnHelpTopic));
  help->addSeparator();
  help->addAction(QStringLiteral("&About..."), this, [this] {
    // The hint object lives exactly as long as the modal box, as it does around each modal dialog
    // opened in these files.
    const ModalHint hint;
    show_about_box(this);
  });
}

void MainWindow::help_contents() {
  const ModalHint hint;
  HelpIndexDialog index(HelpIndexDialog::Mode::kContents, this);
  index.exec();
}

// This differs from help_contents only in the mode it passes to the dialog.
void MainWindow::help_search() {
  const ModalHint hint;
  HelpIndexDialog index(HelpIndexDialog::Mode::kSearch, this);
  index.exec();
}

void MainWindow::tutorial_action() {
  user_messages().show(MessageKind::kInformation,
                       QStringLiteral("The tutorial lessons are in the book that accompanies Zelvorin: work through "
                                      "them with the data files of its lessons."));
}

void MainWindow::create_speed_buttons() {
  QToolBar* tools = addToolBar(QStringLiteral("Tools"));
  // Process ignores clicks while a request is busy, and show_command_editor also returns at once
  // when no data is loaded.
  process_ = tools->addAction(QStringLiteral("Process"), this, [this] { if (!state_.busy) show_command_editor(); });
  data_button_ = tools->addAction(QStringLiteral("Data"), this, [this] { show_data_editor(); });
  single_ = tools->addAction(QStringLiteral("Single"), this, [this] { show_estimation(1); });
  multi_ = tools->addAction(QStringLiteral("Multi"), this, [this] { show_estimation(2); });
  variables_ = tools->addAction(QStringLiteral("Variables"));
  variables_->setCheckable(true);
  // Variables is the only checkable button, and its toggled state, not a click, drives
  // variables_button.
  connect(variables_, &QAction::toggled, this, &MainWindow::variables_button);
  process_->setToolTip(QStringLiteral("Process data"));
  data_button_->setToolTip(QStringLiteral("Edit data"));
  single_->setToolTip(QStringLiteral("Single equation estimation"));
  multi_->setToolTip(QStringLiteral("System estimation"));
  variables_->setToolTip(QStringLiteral("Variables"));
  // All five buttons start disabled. refresh_commands, and for Data and Variables the presence of
  // variables, later enable them.
  for (QAction* a : {process_, data_button_, single_, multi_, variables_}) a->setEnabled(false);
}

void MainWindow::create_command_editor() {
  editor_ = new CommandEditor(state_);
  // The editor reaches the window only through these two callbacks: one to open plots and one to
  // refresh the sample status after a request.
  editor_->open_plot = [this](const QString& path) { open_plot(path); };
  editor_->request_done = [this] { show_sample_status(); };
  editor_frame_ = mdi_->addSubWindow(editor_);
  // The frame starts hidden, so has_child_window does not count it until show_command_editor
  // brings it forward.
  editor_frame_->hide();
  editor_->set_caption();
}

void MainWindow::show_command_editor() {
  if (!state_.data_loaded) return;
  // The caption is set again on each showing because the data file name may have changed since the
  // last one.
  editor_->set_caption();
  bring_forward(editor_frame_);
  editor_->memo()->setFocus();
}

// The text is compared exactly, ampersands included, so a caller must pass "&Edit" and "Cu&t". The
// first match is returned, or null.
QAction* MainWindow::menu_action(const QString& menu, const QString& caption) const {
  for (QAction* top : menuBar()->actions()) {
    if (top->text() != menu || top->menu() == nullptr) continue;
    for (QAction* a : top->menu()->actions())
      if (a->text() == caption) return a;
  }
  return nullptr;
}

// The captions carry no ampersands, for example "Data" returns data_button_, and an unknown
// caption gives null.
QAction* MainWindow::speed_button(const QString& caption) const {
  for (QAction* a : {process_, data_button_, single_, multi_, variables_})
    if (a->text() == caption) return a;
  return nullptr;
}

// Hidden frames, such as the command editor before it is first shown, do not count as open
// windows.
bool MainWindow::has_child_window() const {
  for (QMdiSubWindow* frame : mdi_->subWindowList())
    if (frame->isVisible()) return true;
  return false;
}

void MainWindow::refresh_commands() {
  const bool children = has_child_window();
  QWidget* box = focused_text_box();
  // selection can only be true when box is non-null, so the readOnly lookup below relies on the
  // short-circuit of &&.
  const bool selection = box != nullptr && has_selection(box);
  const bool graph = mdi_->activeSubWindow() != nullptr &&
                     dynamic_cast<GraphWindow*>(mdi_->activeSubWindow()->widget()) != nullptr;
  // Copy in the data editor copies a block of the data set, chosen in a dialog.
  const bool data_editor =
      data_frame_ != nullptr && mdi_->activeSubWindow() == data_frame_ && data_frame_->isVisible();
  cut_->setEnabled(children && selection && !box->property("readOnly").toBool());
  // Copy works for a graph window or the data editor even without a text selection.
  copy_->setEnabled(children && (selection || graph || data_editor));
  // Paste needs clipboard text plus one of three things: no visible child window, the data editor
  // active, or a focused text box.
  paste_->setEnabled(clipboard_has_text() && (!children || data_editor || box != nullptr));
  paste_data_->setEnabled(clipboard_has_text());
  save_->setEnabled(children && state_.data_loaded);
  save_as_->setEnabled(children && state_.data_loaded);
  // "Data" needs a child window and a variable; "Variables" follows it.
  data_button_->setEnabled(state_.data_loaded && children && state_.ws.shape.nvars > 0);
  variables_->setEnabled(data_button_->isEnabled());
  // Process, Single and Multi depend only on whether data is loaded, not on any open window.
  for (QAction* a : {process_, single_, multi_}) a->setEnabled(state_.data_loaded);
  const bool editing = mdi_->activeSubWindow() == editor_frame_ && editor_frame_->isVisible();
  // The editor-only Edit items appear only while the command editor is the active, visible child
  // window.
  for (QAction* a : editor_items_) a->setVisible(editing);
}

void MainWindow::cut_action() {
  // Calling the slot by name lets the same line serve all three text box types.
  if (QWidget* box = focused_text_box()) QMetaObject::invokeMethod(box, "cut");
}

// The checks run in priority order: a graph window first, then a block from the data editor, then
// the selected text in the focused box.
void MainWindow::copy_action() {
  QMdiSubWindow* active = mdi_->activeSubWindow();
  if (auto* graph = active != nullptr ? dynamic_cast<GraphWindow*>(active->widget()) : nullptr) {
    graph->copy();
    return;
  }
  if (active != nullptr && active == data_frame_) {
    copy_data_block();
    return;
  }
  if (QWidget* box = focused_text_box()) QMetaObject::invokeMethod(box, "copy");
}

void MainWindow::paste_action() {
  if (!clipboard_has_text()) {
    user_messages().show(MessageKind::kError, QStringLiteral("No compatible data in the clipboard!"));
    return;
  }
  // A focused text box takes the paste ahead of the data grid, so text typed into a cell is not
  // handled as a block.
  if (QWidget* box = focused_text_box()) {
    QMetaObject::invokeMethod(box, "paste");
    return;
  }
  // The grid itself, not a cell being typed: the block goes in from the current cell.
  if (data_frame_ != nullptr && mdi_->activeSubWindow() == data_frame_ && data_frame_->isVisible())
    data_editor_->paste(QApplication::clipboard()->text());
}

void MainWindow::font_action() {
  bool ok = false;
  QFont chosen;
  {
    const ModalHint hint;
    // The estimation window's current font is the starting choice. If the dialog is cancelled, ok
    // stays false and nothing changes.
    chosen = qtshared::choose_font(&ok, estimation_->font(), this);
  }
  if (!ok) return;
  // The estimation window keeps its current text colour; only the font is replaced.
  estimation_->apply_font(chosen, estimation_->palette().color(QPalette::Text));
  editor_->setFont(chosen);
  // The memo gets the font directly as well as through the editor.
  editor_->memo()->setFont(chosen);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QString path = dragged_file(event->mimeData());
  // If the event is not accepted, the drop is refused. This happens while busy, for a non-local or
  // multiple drag, and for an unknown extension.
  if (!state_.busy && !path.isEmpty() && is_data_file(path)) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = dragged_file(event->mimeData());
  // The same tests run again at drop time, because the busy state can change between the drag
  // entering and the drop.
  if (state_.busy || path.isEmpty() || !is_data_file(path)) return;
  event->acceptProposedAction();
  // Opened once the drop has finished: opening may ask questions in modal dialogs.
  QTimer::singleShot(0, this, [this, path] { open_data_file(path); });
}

}  // namespace zelvorin
