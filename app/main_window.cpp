/*
 * Implements the main window that hosts every child window in an MDI area, keeps the program's
 * state shared with the engine, and reads and writes the settings file. Construction resets the
 * state, registers the workspace, builds the two-line status bar, menus and estimation window,
 * reads the settings, settles the temporary and program folders with the engine and places the
 * window; warnings raised meanwhile are queued. The command-line file waits until the splash has
 * closed, the window is shown and every queued warning is answered. Menu commands wrapped by
 * `host` do nothing while `state_.busy` is set, and closing writes the settings back.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdlib>

#include "app/engine_link.h"
#include "app/engine_request.h"
#include "app/command_editor.h"
#include "app/context_help.h"
#include "app/estimation_window.h"
#include "app/file_dialogs.h"
#include "app/graph_window.h"
#include "app/modal_hint.h"
#include "app/modal_stacking.h"
#include "app/options_dialog.h"
#include "app/program_icon.h"
#include "app/program_name.h"
#include "app/results_window.h"
#include "app/shared_mnemonics.h"
#include "app/small_dialogs.h"
#include "app/startup_folders.h"
#include "app/user_messages.h"
#include "qtshared/text_bridge.h"
#include "qtshared/window_place.h"
#include "shared/dialog_folder.h"
#include "shared/temp_files.h"

namespace zelvorin {

namespace fs = std::filesystem;

namespace {

/// The free area of the screen `window` is on.
QRect screen_room(const QWidget* window) {
  // Tries the screen under the window's centre first, then the window's own screen, and falls back
  // to a fixed 1024 x 768 rectangle when neither is known.
  const QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
  if (screen == nullptr) screen = window->screen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

/// The two lines of the status bar. The main window takes the status bar's minimum size,
/// not its hint, so the lines set that minimum themselves whenever their texts or font
/// change: the window is never narrower than the longer line.
class StatusLines : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // The base class handles the event first; on a layout request the parent's layout is invalidated
  // so that its minimum size hint is measured afresh, then taken as the parent's minimum width.
  bool event(QEvent* event) override {
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest) {
      if (QWidget* bar = parentWidget()) {
        if (bar->layout() != nullptr) bar->layout()->invalidate();
        bar->setMinimumWidth(bar->minimumSizeHint().width());
      }
    }
    return done;
  }
};

}  // namespace

MainWindow::MainWindow(const fs::path& ini_path, QWidget* parent)
    : QMainWindow(parent), ini_path_(ini_path) {
  setWindowTitle(kProgramName);
  mdi_ = new QMdiArea(this);
  setCentralWidget(mdi_);
  // The status line holds two lines, the data set's status above the hint, so that
  // neither cuts the other off; the window is never narrower than the longer one.
  auto* status_lines = new StatusLines(this);
  // No margins and no spacing, so the two labels stack directly on top of each other.
  auto* rows = new QVBoxLayout(status_lines);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  status_label_ = new QLabel(status_lines);
  status_label_->setObjectName("statusLine");
  hint_label_ = new QLabel(status_lines);
  hint_label_->setObjectName("hintLine");
  hint_label_->setToolTip(
      QStringLiteral("When the cursor points at a particular control, brief information about it appears here"));
  rows->addWidget(status_label_);
  rows->addWidget(hint_label_);
  // Stretch 1 gives the two lines the spare width of the status bar.
  statusBar()->addWidget(status_lines, 1);
  set_hint_line(hint_label_);
  setAcceptDrops(true);
  ModalStacking::install();  // the dialogs of every part of the program come up on top
  QApplication::setWindowIcon(program_icon());  // every window of the program shows it
  create_command_editor();  // before the menus, which hold its Edit items
  create_menus();
  new SharedMnemonics(*this);  // Alt+H presses the Help of the window at hand, at once
  // The edit commands follow the focus and the clipboard.
  connect(mdi_, &QMdiArea::subWindowActivated, this, &MainWindow::refresh_commands);
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::refresh_commands);
  connect(qApp, &QApplication::focusChanged, this, &MainWindow::refresh_commands);

  // The state is reset before `InitWorkspace` fills the workspace with the missing code, and both
  // happen before the estimation window, which is given `state_`, is created.
  state_ = HostState{};
  InitWorkspace(state_.ws);
  estimation_ = new EstimationWindow(state_);
  estimation_->open_plot = [this](const QString& path) { open_plot(path); };
  // After a request from the estimation window, a method the user picked in the engine's menus is
  // taken up first, then every view of the data set is refreshed.
  estimation_->request_done = [this] {
    follow_method_chosen();
    show_sample_status();
  };
  estimation_->sample_chosen = [this] { show_status_line(); };
  estimation_frame_ = mdi_->addSubWindow(estimation_);
  estimation_frame_->setWindowTitle(estimation_->windowTitle());
  // The frame stays hidden until data is loaded and `show_estimation` brings it forward.
  estimation_frame_->hide();
  create_data_windows();
  read_settings();
  // Runs after `read_settings`, which supplies the main font and its colour.
  estimation_->apply_font(to_qfont(state_.settings.main_font), text_colour(state_.settings.main_font));
  settle_folders();
  place_window();
  // From here on `warn` shows its box at once instead of queueing the text.
  startup_warnings_.holding = false;
}

void MainWindow::warn(const QString& text) {
  if (startup_warnings_.holding)
    startup_warnings_.texts.push_back(text);
  else
    user_messages().show(MessageKind::kWarning, text);
}

// The `showing` flag keeps a nested call, made from inside a box's event loop, from starting a
// second loop over the same queue.
void MainWindow::show_startup_messages() {
  if (startup_warnings_.showing) return;
  startup_warnings_.showing = true;
  // Taken one at a time: a box's own event loop may run what adds another.
  while (!startup_warnings_.texts.empty()) {
    // The text is copied before it is erased, because erasing the front element invalidates any
    // reference to it.
    const QString text = startup_warnings_.texts.front();
    startup_warnings_.texts.erase(startup_warnings_.texts.begin());
    user_messages().show(MessageKind::kWarning, text);
  }
  // The flag is cleared before `open_pending_file`, which does nothing while warnings are showing
  // or still queued.
  startup_warnings_.showing = false;
  open_pending_file();
}

MainWindow::~MainWindow() {
  // Closing the window below hides the sub-windows and moves the focus; those signals
  // must not reach a window that is already half destroyed.
  mdi_->disconnect(this);
  QApplication::clipboard()->disconnect(this);
  qApp->disconnect(this);
  // The hint line is unset before the label it points at is destroyed with the window.
  set_hint_line(nullptr);
  remove_run_folders();
}

void MainWindow::remove_run_folders() {
  std::error_code ec;
  // The error_code overload of remove_all does not throw; a folder that cannot be removed is
  // skipped without a message.
  for (const fs::path& folder : former_temp_folders_) fs::remove_all(folder, ec);
  former_temp_folders_.clear();
  // An empty temporary folder means none was chosen, so there is nothing to remove.
  if (!state_.temp_folder.empty()) fs::remove_all(state_.temp_folder, ec);
}

std::function<void()> MainWindow::host(void (MainWindow::*command)()) {
  // `busy` is checked when the command is triggered, not when the wrapper is made, so a menu item
  // built at start still follows the current state.
  return [this, command] {
    if (!state_.busy) (this->*command)();
  };
}

void MainWindow::create_menus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&New..."), this, host(&MainWindow::new_action));
  QAction* open = file->addAction(QStringLiteral("&Open..."), this, host(&MainWindow::open_action));
  open->setStatusTip(QStringLiteral("Select data file"));
  QAction* add = file->addAction(QStringLiteral("&Add..."), this, host(&MainWindow::add_action));
  save_ = file->addAction(QStringLiteral("&Save"), this, host(&MainWindow::save_action));
  save_as_ = file->addAction(QStringLiteral("Save &As..."), this, host(&MainWindow::save_as_action));
  file->addAction(QStringLiteral("&View..."), this, host(&MainWindow::view_action));
  file->addSeparator();
  // Exit goes straight to `close`, so `closeEvent` decides; it refuses while busy unless the
  // session is ending.
  file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
  connect(file, &QMenu::aboutToShow, this, &MainWindow::refresh_commands);
  data_actions_ = {add};

  create_edit_menu();

  QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
  const char* pages[] = {"&Startup...", "&Graphics...", "&Bubble help...", "&Results printing...",
                         "&Editor defaults..."};
  // Options page numbers run from 1 to 5, hence i + 1; `busy` is checked inline because `host`
  // wraps only members that take no argument.
  for (int i = 0; i < 5; ++i)
    options->addAction(QString::fromLatin1(pages[i]), this, [this, i] {
      if (!state_.busy) options_action(i + 1);
    });

  create_method_menu(MethodMenu::kUnivariate);
  create_method_menu(MethodMenu::kMultivariate);
  create_window_menu();
  create_help_menu();
  create_speed_buttons();
  // The toolbar is the one built by `create_speed_buttons`. After Open goes before the first
  // action, the old first action is at index 1, so Save As lands second. When the index is out of
  // range, `value` gives nullptr and the action is appended.
  QToolBar* tools = findChild<QToolBar*>();
  tools->insertAction(tools->actions().value(0), open);
  tools->insertAction(tools->actions().value(1), save_as_);
  // One refresh at the end gives the new items their starting enabled state.
  refresh_commands();
}

// Consecutive items whose group pointer matches share one submenu. The comparison is by pointer,
// so a group whose items are not adjacent gets a second submenu. Submenu actions are checkable and
// stored with the items, so `take_method` can clear their marks too.
void MainWindow::create_method_menu(MethodMenu menu) {
  const bool uni = menu == MethodMenu::kUnivariate;
  QMenu* top = menuBar()->addMenu(uni ? QStringLiteral("&Univariate") : QStringLiteral("&Multivariate"));
  context_help::set_topic(*top->menuAction(), method_menu_help(menu));
  QList<QAction*>& actions = method_actions_[uni ? 0 : 1];
  QMenu* group = nullptr;
  const char* group_caption = nullptr;
  for (const MethodItem& item : method_items(menu)) {
    QMenu* parent = top;
    if (item.group != nullptr) {
      if (group_caption != item.group) {
        group = top->addMenu(QString::fromLatin1(item.group));
        group->menuAction()->setCheckable(true);
        context_help::set_topic(*group->menuAction(), item.group_help);
        group_caption = item.group;
        actions << group->menuAction();
      }
      parent = group;
    }
    QAction* action = parent->addAction(QString::fromLatin1(item.caption));
    action->setCheckable(true);
    action->setData(item.tag);
    context_help::set_topic(*action, item.help);
    actions << action;
    connect(action, &QAction::triggered, this,
            [this, menu, &item, action] { choose_method(menu, item, action); });
  }
}

// Linear search for the first stored action whose data equals `tag`; nullptr when none matches.
QAction* MainWindow::method_action(MethodMenu menu, int tag) const {
  for (QAction* a : method_actions_[menu == MethodMenu::kUnivariate ? 0 : 1])
    if (a->data().toInt() == tag) return a;
  return nullptr;
}

void MainWindow::choose_method(MethodMenu menu, const MethodItem& item, QAction* action) {
  if (state_.busy) {
    // Qt has already toggled the checkable action by the time `triggered` fires, so the toggle is
    // undone to leave the menu as it was.
    action->setChecked(!action->isChecked());  // the click changed nothing
    return;
  }
  take_method(menu, item, action);
  // Univariate choices open estimation page 1 and multivariate choices open page 2, but only once
  // data is loaded.
  if (state_.data_loaded) show_estimation(menu == MethodMenu::kUnivariate ? 1 : 2);
}

void MainWindow::follow_method_chosen() {
  // Only the Univariate items are searched; when no item carries the engine's tag, the window's
  // method stays as it was.
  const int tag = engine::retrieve_int(slots::kMethodChosen);
  for (const MethodItem& item : method_items(MethodMenu::kUnivariate)) {
    if (item.tag != tag) continue;
    take_method(MethodMenu::kUnivariate, item, method_action(MethodMenu::kUnivariate, tag));
  }
}

void MainWindow::take_method(MethodMenu menu, const MethodItem& item, QAction* action) {
  const bool uni = menu == MethodMenu::kUnivariate;
  // Every item and group mark of this menu is cleared before the chosen one is checked, so at most
  // one item and its submenu stay marked.
  for (QAction* a : method_actions_[uni ? 0 : 1]) a->setChecked(false);
  action->setChecked(true);
  if (auto* group = qobject_cast<QMenu*>(action->parent()); group != nullptr && item.group != nullptr)
    group->menuAction()->setChecked(true);
  const MethodChoice choice = method_of_tag(item.tag);
  // The univariate and multivariate choices are kept in separate fields of the state, so choosing
  // in one menu leaves the other's method, option, caption and help alone.
  if (uni) {
    state_.single_method = choice.method;
    state_.single_option = choice.option;
    state_.univariate_caption = method_caption(menu, item);
    state_.single_help = item.help;
  } else {
    state_.system_method = choice.method;
    state_.system_option = choice.option;
    state_.multivariate_caption = method_caption(menu, item);
    state_.system_help = item.help;
  }
}

void MainWindow::show_estimation(int page) {
  // Does nothing while a request runs or before data is loaded.
  if (state_.busy || !state_.data_loaded) return;
  estimation_->show_page(page);
  estimation_frame_->setWindowTitle(estimation_->windowTitle());
  bring_forward(estimation_frame_);
  if (page == 1) estimation_->nonlin()->setFocus();
  refresh_commands();
}

bool MainWindow::open_text_file(const QString& path) {
  // The extension is compared in upper case, so ".qgx" and ".QGX" both open a graph window; any
  // other file is read as a results text.
  if (QFileInfo(path).suffix().toUpper() == QLatin1String("QGX")) {
    GraphWindow* graph = GraphWindow::open(path, graph_services_, nullptr);
    if (graph == nullptr) return false;
    GraphWindow::add_to(*mdi_, graph);
    return true;
  }
  ResultsWindow* results = ResultsWindow::open(path);
  if (results == nullptr) {
    user_messages().show(MessageKind::kError, QStringLiteral("Unable to read file ") + path);
    return false;
  }
  results->set_text_font(to_qfont(state_.settings.fixed_font));
  // The active child is minimised so the new results page can come up maximised; WA_DeleteOnClose
  // frees the page when its frame is closed.
  if (QMdiSubWindow* active = mdi_->activeSubWindow()) active->showMinimized();
  QMdiSubWindow* frame = mdi_->addSubWindow(results);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->showMaximized();
  return true;
}

void MainWindow::view_action() {
  const QString name = ask_open_file(
      this, QString(),
      charts::dialog_filter(QStringLiteral(
          "Results files (*.out)|*.out|Graph files (*.qgx)|*.qgx|Batch files (*.bat)|*.bat|Model files "
          "(*.mod)|*.mod|Equation files (*.equ)|*.equ|Variable list files (*.lst)|*.lst|Text files "
          "(*.txt)|*.txt|All files (*.*)|*.*")));
  // An empty name means the dialog was cancelled.
  if (!name.isEmpty()) open_text_file(name);
}

void MainWindow::open_plot(const QString& path) {
  GraphWindow* window = GraphWindow::open(path, graph_services_, nullptr);
  if (window != nullptr) GraphWindow::add_to(*mdi_, window);
}

void MainWindow::read_settings() {
  const ini::IniFile file = ini::IniFile::load(ini_path_);
  // A settings file that cannot be read still gives a full set of settings from
  // `read_app_settings`; only the warning is added.
  if (!file.read_error().empty())
    warn(QStringLiteral("Unable to read the settings file %1 (%2) - the default settings are used, and settings "
                        "will not be saved.")
             .arg(qtshared::path_to_qt(ini_path_.string()), QString::fromStdString(file.read_error())));
  state_.settings = read_app_settings(file);
  const AppSettings& s = state_.settings;
  // The bubble-help setting switches the tooltip duration between -1 and 0.
  setToolTipDuration(s.show_bubble ? -1 : 0);

  // A stored working folder that no longer exists leaves the current folder unchanged and queues a
  // warning.
  if (!s.workdir.empty()) {
    if (QDir(QString::fromStdString(s.workdir)).exists()) {
      QDir::setCurrent(QString::fromStdString(s.workdir));
    } else {
      warn(QStringLiteral("Unable to find last used directory\nThe current directory is kept."));
    }
  }
  register_engine_settings(s);
}

void MainWindow::settle_folders() {
  // When no usable folder is found, `message` explains why and `folder` is empty, which the engine
  // then receives as a blank setting.
  const TempChoice temp = choose_temp_folder(state_.settings.temp_dir);
  if (!temp.message.isEmpty()) warn(temp.message);
  state_.temp_folder = temp.folder;
  temp_files::publish_session_folder(temp.folder);  // the dialog library finds its panel file there
  // No folder leaves the setting blank: the engine then makes no temporary file at all.
  engine::register_char(charset::kTempFolder, temp.folder.empty() ? std::string() : temp_files::folder_text(temp.folder));
  // Plot files are numbered afresh in a new folder, on both sides of the exchange.
  state_.plot_counter = 0;
  engine::register_int(slots::kPlotCounters, 0);

  // The program folder is derived from the executable's folder and registered with the engine as
  // its own character setting.
  const fs::path exe_folder = QCoreApplication::applicationDirPath().toStdString();
  state_.program_folder = program_folder(exe_folder);
  engine::register_char(charset::kProgramFolder, temp_files::folder_text(state_.program_folder));
}

void MainWindow::place_window() {
  // The child windows are kept whole, which makes the main window at least as large as the
  // largest of them, where the screen has room. Where it has not (a large scale factor, a
  // small screen), the main window keeps to the screen and its area scrolls instead.
  const QSize whole = minimumSizeHint();
  const QRect room = screen_room(this);
  if (whole.width() > room.width() || whole.height() > room.height()) {
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->updateGeometry();  // the layout keeps the minimum measured above until told
    layout()->activate();
  }
  const AppSettings& s = state_.settings;
  // With the default position, the window gets the 640 x 480 design size and an empty stored
  // place; otherwise it gets the stored place, which `place_on_screen` fits to the screen.
  const QSize designed(640, 480);
  setGeometry(qtshared::place_on_screen(s.position_default ? StoredGeometry{{}, {}, designed.width(), designed.height()}
                                                           : s.main,
                                        designed));
  // Recorded so that `keep_frame_on_screen` can tell whether anything resized the window after
  // this placement.
  placed_size_ = size();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show restores the maximised state, starts the frame check and tries the pending
  // file.
  if (shown_) return;
  shown_ = true;
  // Maximising is restored only with a stored position; with the default position the window keeps
  // its design size.
  if (state_.settings.maximized && !state_.settings.position_default) showMaximized();
  // The window manager adds the frame once the window is shown, and tells its size at once
  // or with the move that puts the window into it.
  frame_pending_ = true;
  // The queued call and `moveEvent` both try the frame check; the first one that sees a known
  // frame clears `frame_pending_`, so the check runs once.
  QMetaObject::invokeMethod(this, &MainWindow::keep_frame_on_screen, Qt::QueuedConnection);
  open_pending_file();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (frame_pending_) keep_frame_on_screen();
}

void MainWindow::keep_frame_on_screen() {
  const QMargins frame = qtshared::frame_of(frameGeometry(), geometry());
  // A null frame means the window manager has not reported it yet, so the check stays pending for
  // a later move.
  if (!frame_pending_ || frame.isNull()) return;
  frame_pending_ = false;
  // The check is skipped when the size differs from `placed_size_` or the window is maximised,
  // full-screen or minimised.
  if (size() != placed_size_ ||
      (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) != 0)
    return;
  if (screen_room(this).contains(frameGeometry())) return;
  setGeometry(qtshared::place_on_screen(qtshared::place_of(geometry()), size(), frame));
}

void MainWindow::splash_closed(const QStringList& parameters) {
  std::vector<std::string> bytes;
  // Each Qt string is turned back into file-system bytes so that both overloads share the byte
  // path.
  for (const QString& p : parameters) bytes.push_back(qtshared::path_from_qt(p));
  splash_closed(bytes);
}

void MainWindow::splash_closed(const std::vector<std::string>& parameters) {
  state_.pending_open = true;
  pending_parameters_ = parameters;
  open_pending_file();
}

void MainWindow::open_pending_file() {
  // All three conditions must hold: the splash has closed, the window is shown, and no warning is
  // showing or queued. Whichever event completes them opens the file, and the flag is cleared
  // first so that the file opens only once.
  if (!state_.pending_open || !shown_ || startup_warnings_.showing || !startup_warnings_.texts.empty()) return;
  state_.pending_open = false;
  OpenCommandLineFile(pending_parameters_);
}

void MainWindow::OpenCommandLineFile(const std::vector<std::string>& parameters) {
  if (parameters.empty()) return;
  std::string joined = parameters.front();
  // For example, parameters "my" and "data.zvd" join to "my data.zvd".
  for (std::size_t i = 1; i < parameters.size(); ++i) joined += ' ' + parameters[i];
  const fs::path file = joined;
  std::error_code ec;
  // With the error_code overload, a path that cannot be examined counts as not being a regular
  // file and gets the error message.
  if (fs::is_regular_file(file, ec)) {
    open_data_path(file);
  } else {
    user_messages().show(MessageKind::kError, QStringLiteral("Unable to open file ") + qtshared::path_to_qt(joined) +
                                                  QStringLiteral("\nIt does not exist or is not a file."));
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // During a session end `quitting_` skips both the busy refusal and the question; otherwise a
  // running request refuses the close without asking.
  if (!quitting_ &&
      (state_.busy ||
       !user_messages().ask(MessageKind::kWarning,
                            QStringLiteral("Are you sure you want to exit? All unsaved data will be lost."),
                            Question::kYesNo))) {
    event->ignore();
    return;
  }
  write_settings_at_exit();
  event->accept();
}

void MainWindow::write_settings_at_exit() {
  ini::IniFile file = ini::IniFile::load(ini_path_);
  AppSettings s = state_.settings;
  // `normalGeometry` is stored, so a maximised window keeps its restored place for the next run,
  // while `maximized` records the state.
  s.maximized = isMaximized();
  // The next run starts where this one worked: the last folder used, else the current one.
  s.workdir = dialog_folder::start().string();
  write_exit_settings(file, s, qtshared::place_of(normalGeometry()), variables_geometry());
  file.save();
}

void MainWindow::quit_without_question() {
  quitting_ = true;
  // When nothing holds the event loop, `close` runs `closeEvent`, which writes the settings
  // without asking, and the destructor removes the folders.
  if (!state_.busy && QApplication::activeModalWidget() == nullptr) {
    close();
    return;
  }
  write_settings_at_exit();
  remove_run_folders();
  // std::_Exit ends the process without running destructors or exit handlers, so the settings and
  // folders are handled just before it.
  std::_Exit(0);
}

QString MainWindow::status_text() const { return status_label_->text(); }

int MainWindow::run_engine_request(requests::Request request) {
  // The program's copy and its views are refreshed before the engine's result word is returned.
  const int result = run_request(state_, request);
  show_sample_status();
  return result;
}

void MainWindow::show_sample_status() {
  // The estimation window follows the data set first; the data windows, captions, commands and
  // status line then show the same state.
  estimation_->follow_data_set();
  refresh_data_windows();
  estimation_frame_->setWindowTitle(estimation_->windowTitle());
  editor_->set_caption();
  refresh_commands();
  show_status_line();
}

void MainWindow::show_status_line() {
  const DataShape& s = state_.ws.shape;
  // With no data or no observations, the status line is cleared instead of showing a sample.
  if (!state_.data_loaded || s.nobs < 1) {
    status_label_->clear();
    return;
  }
  const int limit = limits::max_vars_for(s.nobs);
  const auto label = [&](int obs) { return QString::fromStdString(observation_label(s, obs)); };
  // The first `arg` fills %1 to %4 with labels and the later ones fill %5 to %7. For example,
  // quarterly data starting 1985Q2 with 40 observations gives Min 1985Q2 and Max 1995Q1.
  status_label_->setText(QStringLiteral("Current sample from %1 to %2. Min %3 Max %4. (%5 obs.) %6 variables, max %7.")
                             .arg(label(state_.sample_start), label(state_.sample_end), label(1),
                                  label(s.nobs))
                             .arg(s.nobs)
                             .arg(s.nvars)
                             .arg(limit));
  editor_->set_status(status_label_->text());
}

void MainWindow::options_action(int page) {
  OptionsDialog dialog(state_.settings, state_.temp_folder, page, this);
  {
    // The hint object lives only while the dialog runs; a cancelled dialog leaves every setting
    // untouched.
    const ModalHint hint;
    if (dialog.exec() != QDialog::Accepted) return;
  }
  state_.settings = dialog.settings();
  if (dialog.temp_folder_changed()) {
    // Files made from now on go to the new folder; the old one still holds the files of
    // open graphs, pages and editors, and goes at exit.
    if (!state_.temp_folder.empty()) former_temp_folders_.push_back(state_.temp_folder);
    // `settle_folders` resets the plot counter on both sides and registers the new folder with the
    // engine.
    settle_folders();
  }
  setToolTipDuration(state_.settings.show_bubble ? -1 : 0);
  ini::IniFile file = ini::IniFile::load(ini_path_);
  const QRect r = geometry();
  // The current geometry is written with the options, so the settings file always holds a window
  // place.
  write_option_settings(file, state_.settings, {r.left(), r.top(), r.width(), r.height()}, variables_geometry());
  std::string error;
  // A file that could not be read at start was announced then, and is never written.
  if (!file.save(&error) && file.read_error().empty())
    warn(QStringLiteral("Unable to save the settings file %1 (%2) - the new options hold until Zelvorin is closed.")
             .arg(qtshared::path_to_qt(ini_path_.string()), QString::fromStdString(error)));
  // The engine is given the new settings even when saving them to the file failed.
  register_engine_settings(state_.settings);
}

}  // namespace zelvorin
