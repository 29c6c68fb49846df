// The main window: it hosts the child windows, owns the state the program shares with the
// engine, reads the settings at start-up and writes them back when it closes.
#pragma once

#include <QMainWindow>
#include <QSize>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/host_state.h"
#include "app/method_menus.h"
#include "app/user_messages.h"
#include "charts/graph_services.h"
#include "shared/request_codes.h"

class QAction;
class QMenu;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace zelvorin {

class CommandEditor;
class DataEditor;
class EstimationWindow;
class VariablesWindow;
struct CopyBlock;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  /// Creates the window: state reset, workspace registered, settings read, folders
  /// settled and registered with the engine. `ini_path` is the settings file. What the
  /// settings gave cause to warn about waits for `show_startup_messages`.
  explicit MainWindow(const std::filesystem::path& ini_path, QWidget* parent = nullptr);
  ~MainWindow() override;

  /// Shows the warnings of start-up (a working or temporary folder that is gone, a
  /// settings file that cannot be read), each waiting for its answer; called once the
  /// window and everything that must outlive the boxes are in place. The command-line
  /// file opens after them.
  void show_startup_messages();

  /// Joins the command-line parameters (the argument bytes as given) with single blanks
  /// and opens that file when it exists, else says so; called when both the splash has
  /// closed and the window has been shown.
  void OpenCommandLineFile(const std::vector<std::string>& parameters);

  /// The splash window has closed: open the command-line file now, or when shown. The
  /// parameters are the argument bytes, so that a name that is not UTF-8 opens its file.
  void splash_closed(const std::vector<std::string>& parameters);
  /// As above for parameters given as Qt strings (in the file system's encoding).
  void splash_closed(const QStringList& parameters);

  /// Opens a data file by its extension; false when nothing was loaded.
  bool open_data_file(const QString& path);
  /// As above for a name in the file system's bytes, which need not be valid UTF-8.
  bool open_data_path(const std::filesystem::path& file);
  /// Writes observations first..last (from 0) of the data set as a ZVD file.
  bool save_zvd(const QString& path, int first, int last);
  /// Joins a second ZVD file to the loaded data set.
  bool add_zvd(const QString& path);
  /// Starts a new data set of `shape` (from the new-data dialog): every value missing.
  bool new_data_set(const DataShape& shape);
  /// Save As to `name`: a name without extension gets ".ZVD", which the host writes (the
  /// subset dialog chooses the observations); the text formats are written by the engine.
  /// True, and the data set takes the name, only when the file was written.
  bool save_data_as(QString name);
  /// Runs engine request `request` (1 data input, 3 the road the slots registered before it
  /// name) for a window of the program; afterwards the program's copy is the engine's data
  /// set and the status line, the estimation window's lists and the data-dependent
  /// controls show it. The engine's result word.
  int run_engine_request(requests::Request request);
  /// Shows a text file in a results window, or a graph file (".QGX") in a graph window.
  bool open_text_file(const QString& path);

  /// The main menu's item with this caption (as shown, with its "&"), or nullptr.
  QAction* menu_action(const QString& menu, const QString& caption) const;
  /// The speed button with this caption ("Process", "Data", "Single", "Multi", "Variables").
  QAction* speed_button(const QString& caption) const;
  /// Sets the enabled state of the edit, file and window commands as the current focus,
  /// clipboard and child windows allow (run when a menu opens and on idle moments).
  void refresh_commands();

  const HostState& state() const { return state_; }
  /// The text of the status line.
  QString status_text() const;

  /// The estimation window (created with the main window, hidden until data is loaded).
  EstimationWindow* estimation() const { return estimation_; }
  QMdiSubWindow* estimation_frame() const { return estimation_frame_; }
  /// The item of a method menu with `tag`, or nullptr.
  QAction* method_action(MethodMenu menu, int tag) const;
  /// The command editor (created with the main window, hidden until "Process").
  CommandEditor* command_editor() const { return editor_; }
  QMdiSubWindow* command_editor_frame() const { return editor_frame_; }
  /// The "Process" button: the command editor comes forward maximised.
  void show_command_editor();
  /// The "Data" button: the data editor comes forward maximised, showing the data set.
  void show_data_editor();
  DataEditor* data_editor() const { return data_editor_; }
  QMdiSubWindow* data_editor_frame() const { return data_frame_; }
  /// The variables window; its frame is nullptr while it floats on top.
  VariablesWindow* variables_window() const { return variables_window_; }
  QMdiSubWindow* variables_frame() const { return variables_frame_; }
  /// The variables window floats on top (the Variables button pressed) or is a child.
  void place_variables_window(bool on_top);
  /// Copies a block of the data set to the clipboard as spreadsheet text; false when it
  /// was refused (with a message).
  bool CopyDataToClipboard(const CopyBlock& block);
  /// "Paste &Data": a new data set from the text on the clipboard.
  void paste_data_action();
  /// The "Single" (page 1) and "Multi" (page 2) buttons: the estimation window comes
  /// forward maximised at that page.
  void show_estimation(int page);
  /// Quits without the exit question (the session is ending: SIGTERM, SIGHUP): the
  /// settings are written and the temporary folder removed as at a normal exit. When a
  /// request or a dialog holds the program, nothing would return to the event loop in
  /// time, so the process ends here once both are done.
  void quit_without_question();

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  /// Writes the settings kept from one run to the next (window place, folders, fonts).
  void write_settings_at_exit();
  void create_menus();
  void create_edit_menu();
  void create_window_menu();
  void create_help_menu();
  void create_speed_buttons();
  /// `command` run from a menu or button: nothing while the engine runs a request.
  std::function<void()> host(void (MainWindow::*command)());
  /// Opens an ASCII file of numbers: the new-data dialog gives its shape, the engine reads it.
  bool open_ascii_file(const std::filesystem::path& file);
  void cut_action();
  void copy_action();
  void paste_action();
  void font_action();
  void arrange_icons();
  void fill_window_list();
  void help_contents();
  void help_search();
  void tutorial_action();
  /// Creates the command editor's window and its items in the Edit menu.
  void create_command_editor();
  /// Brings a child window forward maximised, minimising the active one.
  void bring_forward(QMdiSubWindow* frame);
  /// Creates the data editor and the variables window, and lets the editing boxes take
  /// dragged names.
  void create_data_windows();
  /// The data editor handed its values to the engine.
  void data_registered();
  /// The data editor and the variables window show the program's copy of the data set.
  void refresh_data_windows();
  /// A name from the variables window goes into the editing boxes open for typing.
  void insert_name_into_boxes(const QString& name);
  /// The Variables button pressed or released.
  void variables_button(bool pressed);
  /// The floating variables window's default place: the right half of the main window
  /// from 200 pixels below its top, clear of the buttons of the active child window.
  QRect default_variables_place() const;
  /// Copy while the data editor is active: the copy dialog chooses the block.
  bool copy_data_block();
  /// The variables window's geometry to store: while it floats and its place is not the
  /// default one.
  std::optional<StoredGeometry> variables_geometry() const;
  /// True when a child window is showing.
  bool has_child_window() const;
  void read_settings();
  void settle_folders();
  /// Removes this run's temporary folders: the one in use and those used before it.
  void remove_run_folders();
  /// A warning box, kept back while the window is being created (see `show_startup_messages`).
  void warn(const QString& text);
  /// Opens the command-line file once the splash window has closed, the window is shown
  /// and the warnings of start-up are answered.
  void open_pending_file();
  void place_window();
  /// Once the window is on the screen and its frame is known: a frame (title bar, borders)
  /// that does not fit the screen's free area brings the window within it, smaller where
  /// it must be. A size given to the window since it was placed is left alone.
  void keep_frame_on_screen();
  void after_data_load();
  /// After a file was read: the data editor comes forward on the data set and its Go
  /// hands the values to the engine.
  void show_loaded_data();
  /// The status line, the estimation window's lists and period boxes and the
  /// data-dependent controls show the program's copy of the data set.
  void show_sample_status();
  /// The status line and the command editor's show the data set's counts and the program's
  /// sample.
  void show_status_line();
  void open_action();
  void save_action();
  void save_as_action();
  /// Save As: the file dialog, then `save_data_as`; false when nothing was written.
  bool save_under_new_name();
  void add_action();
  void new_action();
  void view_action();
  /// After the engine refused new data: hands it the loaded data set again.
  void restore_engine_data_set();
  /// Data file name changed: the captions follow, and file dialogs open in its folder.
  void update_captions();
  /// The data set now has the file `file`: its name in the state, and in the captions
  /// shown lossily where it is not valid UTF-8.
  void set_data_file(const std::filesystem::path& file);
  /// Before writing over `target`: when it is the data file and it changed on disk since
  /// the program read or wrote it (another program, another copy of this one), and is not
  /// in the state `accepted` (one the user has already said to write over), the user's
  /// answer to the question what to do, `accepted` then holding the state asked about;
  /// empty when there is nothing to ask.
  std::optional<ChangedFileAnswer> changed_data_file(const std::filesystem::path& target,
                                                     std::optional<FileStamp>& accepted);
  /// False, with a message naming them, when a variable's name could not be read back
  /// from a saved file (blank, invalid or repeated).
  bool names_can_be_saved();
  /// The Save As dialog for the data file; empty when cancelled.
  QString ask_data_file_name();
  /// Writes observations first..last (from 0) of the data set as the ZVD file `file`. Right
  /// before, a change of the data file on disk that is not the state `accepted` is asked
  /// about (again as often as it changes under the question): Save As goes to another
  /// name, Cancel writes nothing.
  bool write_zvd(const std::filesystem::path& file, int first, int last, std::optional<FileStamp> accepted);
  /// Hands the data set registered with the engine (of `shape`) over to it; when it takes
  /// it, the data set has the name `file` and is shown, else the loaded one stays.
  bool load_registered_data(const std::filesystem::path& file, const DataShape& shape);
  void options_action(int page);
  void create_method_menu(MethodMenu menu);
  void choose_method(MethodMenu menu, const MethodItem& item, QAction* action);
  /// The method of `item` becomes the window's: its caption, help, option and check marks.
  void take_method(MethodMenu menu, const MethodItem& item, QAction* action);
  /// After an estimate: a method the user moved to in the engine's method menus becomes the
  /// window's, as if chosen from the Univariate menu.
  void follow_method_chosen();
  void open_plot(const QString& path);
  /// Asks before replacing a loaded data set; true to go on.
  bool confirm_replace();

  std::filesystem::path ini_path_;
  HostState state_;
  QMdiArea* mdi_ = nullptr;
  QLabel* status_label_ = nullptr;
  QLabel* hint_label_ = nullptr;   ///< the hint line
  QList<QAction*> data_actions_;   ///< enabled once data is loaded
  QAction* save_ = nullptr;        ///< File Save
  QAction* save_as_ = nullptr;     ///< File Save As (menu and tool button)
  QAction* cut_ = nullptr;         ///< Edit commands
  QAction* copy_ = nullptr;
  QAction* paste_ = nullptr;
  QAction* paste_data_ = nullptr;
  QMenu* window_menu_ = nullptr;   ///< Tile, Cascade, Arrange Icons and the child windows
  QList<QAction*> window_actions_; ///< Tile, Cascade, Arrange Icons
  QAction* process_ = nullptr;     ///< speed buttons
  QAction* data_button_ = nullptr;
  QAction* single_ = nullptr;
  QAction* multi_ = nullptr;
  QAction* variables_ = nullptr;
  QList<QAction*> method_actions_[2];  ///< Univariate and Multivariate items and submenus
  EstimationWindow* estimation_ = nullptr;
  CommandEditor* editor_ = nullptr;
  QMdiSubWindow* editor_frame_ = nullptr;
  QList<QAction*> editor_items_;   ///< the command editor's Edit items, shown while it is active
  QMdiSubWindow* estimation_frame_ = nullptr;
  DataEditor* data_editor_ = nullptr;
  QMdiSubWindow* data_frame_ = nullptr;
  VariablesWindow* variables_window_ = nullptr;
  QMdiSubWindow* variables_frame_ = nullptr;  ///< nullptr while the window floats on top
  charts::DesktopGraphServices graph_services_;  ///< the graph windows' dialogs
  std::vector<std::string> pending_parameters_;
  /// Run folders of temporary files in use before the Options dialog chose another folder.
  std::vector<std::filesystem::path> former_temp_folders_;
  /// The warnings of start-up, held until `show_startup_messages`.
  struct StartupWarnings {
    bool holding = true;          ///< while the window is being created
    bool showing = false;         ///< while `show_startup_messages` shows them
    std::vector<QString> texts;   ///< not yet shown
  } startup_warnings_;
  bool shown_ = false;
  QSize placed_size_;  ///< the size the window was placed at from its stored place
  bool frame_pending_ = false;  ///< shown, and the window manager has not told its frame yet
  bool quitting_ = false;  ///< the session ends: no exit question
};

}  // namespace zelvorin
