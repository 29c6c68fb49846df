// The main window's data commands: open, save and add.
#include <filesystem>
#include <optional>

#include <QPlainTextEdit>
#include <QFileInfo>
#include <QStatusBar>
#include <QMdiSubWindow>

#include "app/engine_link.h"
#include "app/file_stamp.h"
#include "app/engine_request.h"
#include "app/modal_hint.h"
#include "app/command_editor.h"
#include "app/data_editor.h"
#include "app/estimation_window.h"
#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/new_data_dialog.h"
#include "app/program_name.h"
#include "app/small_dialogs.h"
#include "app/user_messages.h"
#include "app/variables_window.h"
#include "app/zvd_host.h"
#include "qtshared/dialog_folder.h"
#include "qtshared/text_bridge.h"
#include "shared/dialog_folder.h"
#include "shared/data_file_kinds.h"

namespace zelvorin {

namespace {

// These help context numbers are passed to NewDataDialog, one for each way of entering new data.
constexpr int kAsciiFileHelp = 20102;  ///< the new-data dialog of an ASCII file
constexpr int kKeyboardHelp = 20101;   ///< the new-data dialog of data typed in

/// The kind of data file `path` names, or null.
const data_files::FileKind* file_kind(const QString& path) {
  return data_files::kind_of_extension(QFileInfo(path).suffix().toStdString());
}

/// The kind of the program's own data files.
const data_files::FileKind& zvd_kind() { return *data_files::kind_of_extension("ZVD"); }

/// The file dialogs' filter list: the kinds' filters in table order, `first` put first; a
/// kind without this filter is left out.
QString filters(std::string_view data_files::FileKind::*filter, const data_files::FileKind& first) {
  QStringList list = {QString::fromUtf8(first.*filter)};
  for (const data_files::FileKind& kind : data_files::kFileKinds)
    if (&kind != &first && !(kind.*filter).empty()) list << QString::fromUtf8(kind.*filter);
  return list.join(QStringLiteral(";;"));
}

std::filesystem::path to_path(const QString& name) { return qtshared::path_from_qt(name); }

/// The name of a data set that has no file yet.
const std::filesystem::path kUntitled = "untitled";

}  // namespace

bool MainWindow::confirm_replace() {
  // With nothing loaded there is nothing to lose, so no question is asked.
  if (!state_.data_loaded) return true;
  return user_messages().ask(
      MessageKind::kWarning,
      QStringLiteral("All currently loaded data will be lost. Ok to replace it with data from another file?"),
      Question::kOkCancel);
}

bool MainWindow::open_data_file(const QString& path) { return open_data_path(to_path(path)); }

bool MainWindow::open_data_path(const std::filesystem::path& path) {
  if (state_.busy) return false;
  const data_files::FileKind* file = file_kind(qtshared::path_to_qt(path.string()));
  if (file == nullptr) return false;
  // ASCII files branch off before confirm_replace because open_ascii_file asks that question
  // itself; asking here would ask it twice.
  if (file->input == data_files::kInputAscii) return open_ascii_file(path);
  const bool zvd_file = file->input == data_files::kInputZvd;
  const int kind = file->input;
  if (!confirm_replace()) return false;

  DataShape registered = state_.ws.shape;  // the engine writes back the shape of the files it reads
  if (zvd_file) {
    const ZvdRead read = ReadZvdFile(path);
    if (!read.workspace) {
      user_messages().show(MessageKind::kError, read.message);
      return false;
    }
    registered = read.workspace->shape;
    // Invalid names do not stop the load. The data still goes through, and the warning tells the
    // user to fix the names first.
    if (!register_data_set(*read.workspace, path.string(), kind))
      user_messages().show(MessageKind::kWarning,
                           QStringLiteral("File contains invalid or duplicate variable names\nYou must edit them in "
                                          "the Variables window and press Go to register the new names before "
                                          "attempting to do any computation!"));
  } else {
    // For other kinds the engine reads the file itself, given only its name and input kind, and
    // registered keeps the current shape.
    engine::register_char(charset::kDataFile, path.string());
    engine::register_int(slots::kDataInputKind, kind);
  }

  return load_registered_data(path, registered);
}

bool MainWindow::load_registered_data(const std::filesystem::path& file, const DataShape& shape) {
  // A return of -1 means the engine refused the data. The old set is handed back, and the file
  // name and window state stay untouched.
  if (run_data_request(state_, shape) == -1) {
    restore_engine_data_set();
    return false;
  }
  // The file is recorded before after_data_load, because update_captions in that call reads
  // data_file_name.
  set_data_file(file);
  after_data_load();
  show_loaded_data();
  return true;
}

void MainWindow::restore_engine_data_set() {
  // The engine refused the new data: it gets the loaded data set back, unchanged.
  if (!state_.data_loaded) return;
  // The in-memory set is always handed back as a ZVD-kind set under the current path, whatever
  // kind of file it first came from.
  register_data_set(state_.ws, state_.data_file_path.string(), data_files::kInputZvd);
  run_request(state_, requests::kInputData);
}

bool MainWindow::open_ascii_file(const std::filesystem::path& path) {
  if (!confirm_replace()) return false;
  if (state_.data_loaded && state_.settings.clear_boxes) {
    estimation_->clear_boxes();
    editor_->memo()->clear();
  }
  // The current data's frequency is offered when data is loaded, and kUnset otherwise.
  NewDataDialog dialog(QStringLiteral("Loading data from an ASCII file"), kAsciiFileHelp, NewDataDialog::Road::kAsciiFile,
                       state_.data_loaded ? state_.ws.shape.frequency : slots::kUnset, this);
  {
    const ModalHint hint;
    if (dialog.exec() != QDialog::Accepted) return false;  // the dialog registered slots 2, 3 and 7
  }
  DataShape shape = dialog.shape();
  derive_end(shape);
  // These slots are registered before the naming step, which is why a refusal below has to restore
  // the engine's data set.
  engine::register_char(charset::kDataFile, path.string());
  engine::register_int(slots::kDataInputKind, data_files::kInputAscii);
  // The user names the variables, X1, X2, ... offered.
  bool named = false;
  {
    const ModalHint hint;
    named = name_variables(shape, this);
  }
  if (!named) {
    // The loaded data set stays as it was.
    restore_engine_data_set();
    return false;
  }
  // The estimation window is hidden only when it belonged to earlier data.
  if (state_.data_loaded) estimation_frame_->hide();
  engine::register_int(slots::kNumObservations, shape.nobs);
  engine::register_int(slots::kNumVariables, shape.nvars);
  RegisterSample(shape);
  return load_registered_data(path, shape);
}

void MainWindow::set_data_file(const std::filesystem::path& file) {
  state_.data_file_path = file;
  state_.data_file_name = qtshared::path_to_qt(file.string());
  // The file as it is now on disk is the one the data set was read from or written to.
  state_.data_file_stamp = file == kUntitled ? std::nullopt : stamp_of(file);
}

// The result is nullopt when the write may go ahead: no stamp, a different file, the file gone,
// the file unchanged, or the file in exactly the state the user already accepted. Otherwise the
// user is asked.
std::optional<ChangedFileAnswer> MainWindow::changed_data_file(const std::filesystem::path& target,
                                                               std::optional<FileStamp>& accepted) {
  if (!state_.data_file_stamp || !same_file_name(target, state_.data_file_path)) return std::nullopt;
  const std::optional<FileStamp> now = stamp_of(target);
  // Nothing there to lose, unchanged, or as the user has already said to write over.
  if (!now || *now == *state_.data_file_stamp || now == accepted) return std::nullopt;
  // The stamp is recorded before asking, so if the user answers Overwrite, the repeat check in
  // write_zvd finds now == accepted and goes ahead. It asks again only if the file changed once
  // more while the question was open.
  accepted = now;
  return user_messages().ask_changed_file(
      QStringLiteral("The file ") + state_.data_file_name +
      QStringLiteral(" has been changed since it was opened or saved here (by another program, or another "
                     "copy of Zelvorin).\nOverwrite it with this data set, save under another name, or cancel?"));
}

bool MainWindow::names_can_be_saved() {
  const QString refusal = refused_names_message(state_.ws);
  if (refusal.isEmpty()) return true;
  user_messages().show(MessageKind::kError, refusal);
  return false;
}

// Captions are rebuilt for the main window, estimation pages, data editor and command editor, all
// from data_file_name.
void MainWindow::update_captions() {
  setWindowTitle(main_window_title(state_.data_file_name));
  estimation_->set_up_pages();
  estimation_frame_->setWindowTitle(estimation_->windowTitle());
  data_editor_->set_caption();
  editor_->set_caption();
  // File dialogs open in the data file's folder from now on.
  std::error_code ec;
  // The error_code overload does not throw. An untitled set normally has no such file, so the
  // dialog folder stays as it was.
  if (std::filesystem::is_regular_file(state_.data_file_path, ec)) dialog_folder::remember_file(state_.data_file_path);
}

void MainWindow::new_action() {
  if (state_.busy) return;
  // This asks its own question, worded for new data, instead of calling confirm_replace.
  if (state_.data_loaded &&
      !user_messages().ask(MessageKind::kWarning,
                           QStringLiteral("All currently loaded data will be lost. Ok to start with new data?"),
                           Question::kOkCancel))
    return;
  NewDataDialog dialog(QStringLiteral("New data input from the keyboard"), kKeyboardHelp, NewDataDialog::Road::kKeyboard,
                       state_.data_loaded ? state_.ws.shape.frequency : slots::kUnset, this);
  bool accepted = false;
  {
    const ModalHint hint;
    accepted = dialog.exec() == QDialog::Accepted;
  }
  // A cancelled dialog or a refused data set leaves things as they were.
  if (!accepted || !new_data_set(dialog.shape())) return;
  // The user types the values into the data editor; without variables there is nothing to
  // type and the empty data set is handed over at once.
  if (state_.ws.shape.nvars > 0)
    show_data_editor();
  else
    data_editor_->go();
}

bool MainWindow::new_data_set(const DataShape& shape) {
  if (state_.busy) return false;
  HostWorkspace ws;
  ws.shape = shape;
  derive_end(ws.shape);
  if (state_.data_loaded) {
    if (state_.settings.clear_boxes) {
      estimation_->clear_boxes();
      editor_->memo()->clear();
    }
    // The estimation window and the command editor wait for the new data.
    estimation_frame_->hide();
    editor_frame_->hide();
    // These stay disabled until the new set loads. After a failure, refresh_commands below enables
    // them again from state_.
    for (QAction* a : {single_, multi_, process_}) a->setEnabled(false);
  }
  InitWorkspace(ws);
  // The variables are called X1, X2, ... with no descriptions until the user names them.
  for (int i = 1; i <= ws.shape.nvars; ++i) engine::register_vars(i, default_name(i), {});
  engine::register_int(slots::kDataInputKind, data_files::kInputKeyboard);
  engine::register_int(slots::kNumVariables, ws.shape.nvars);
  engine::register_int(slots::kFrequency, ws.shape.frequency);
  engine::register_int(slots::kNumObservations, ws.shape.nobs);
  RegisterSample(ws.shape);
  engine::register_int(slots::kStartYear, ws.shape.start_year);
  engine::register_int(slots::kStartPeriod, ws.shape.start_period);
  engine::register_int(slots::kCenturyBase, ws.shape.century_base);
  if (run_data_request(state_, ws.shape) == -1) {
    restore_engine_data_set();
    refresh_commands();
    return false;
  }
  // A typed-in set has no file yet, so it takes the untitled name and no stamp.
  set_data_file(kUntitled);
  after_data_load();
  return true;
}

void MainWindow::after_data_load() {
  const DataShape& s = state_.ws.shape;
  // nobs is registered again here because add_zvd and the ASCII route reach this point with a
  // shape set elsewhere.
  engine::register_int(slots::kNumObservations, s.nobs);
  state_.data_loaded = true;
  state_.sample_start = 1;
  // Every load resets the sample to the full range, so 40 observations give a sample from 1 to 40.
  state_.sample_end = s.nobs;
  for (QAction* a : data_actions_) a->setEnabled(true);
  update_captions();
  estimation_->fill_periods();
  place_variables_window(state_.settings.vars_on_top);
  show_sample_status();
}

void MainWindow::show_loaded_data() {
  show_data_editor();
  data_editor_->go();
}

// No change is accepted in advance, so any change on disk leads to a question.
bool MainWindow::save_zvd(const QString& path, int first, int last) { return write_zvd(to_path(path), first, last, {}); }

// first and last are zero-based indices: save_action passes 0 to nobs - 1, and save_data_as
// subtracts 1 from the dialog's values.
bool MainWindow::write_zvd(const std::filesystem::path& file, int first, int last, std::optional<FileStamp> accepted) {
  // The file is looked at again right before it is written: another copy may have saved
  // it while this one's questions were open, or while the question about that was.
  while (const std::optional<ChangedFileAnswer> answer = changed_data_file(file, accepted)) {
    // Save As returns the result of the new save, and Cancel returns false. Overwrite goes round
    // the loop again, which passes unless the file changed meanwhile.
    if (*answer == ChangedFileAnswer::kSaveAs) return save_under_new_name();
    if (*answer == ChangedFileAnswer::kCancel) return false;
  }
  // An empty message means the file was written.
  const QString message = WriteZvdFile(file, state_.ws, first, last);
  if (!message.isEmpty()) {
    user_messages().show(MessageKind::kError, message);
    return false;
  }
  // A fresh stamp is taken from the written file, so later saves from this window do not ask
  // again.
  set_data_file(file);
  update_captions();
  return true;
}

bool MainWindow::add_zvd(const QString& path) {
  if (state_.busy || !state_.data_loaded) return false;
  ZvdRead read = ReadZvdFile(to_path(path));
  if (!read.workspace) {
    user_messages().show(MessageKind::kError, read.message);
    return false;
  }
  // The join runs on a copy, so a refused join leaves state_.ws and the engine untouched.
  HostWorkspace joined = state_.ws;
  const QString refusal = join_data_sets(joined, *read.workspace);
  if (!refusal.isEmpty()) {
    user_messages().show(MessageKind::kError, refusal);
    return false;
  }
  // The joined set is registered under the current file's path, which add_action has made a ZVD
  // file.
  register_data_set(joined, state_.data_file_path.string(), data_files::kInputZvd);
  if (run_data_request(state_, joined.shape) == -1) {
    restore_engine_data_set();
    return false;
  }
  // after_data_load resets the sample to the whole of the joined set.
  after_data_load();
  user_messages().show(MessageKind::kInformation, QStringLiteral("The variables in file ") + path +
                                                      QStringLiteral(" have been successfully ") +
                                                      QStringLiteral("added to the workspace."));
  return true;
}

void MainWindow::open_action() {
  const QString name = ask_open_file(
      this, QStringLiteral("Select data file"),
      filters(&data_files::FileKind::open_filter, zvd_kind()) + QStringLiteral(";;All files (*)"));
  if (!name.isEmpty()) open_data_file(name);
}

void MainWindow::save_action() {
  const QFileInfo info(state_.data_file_name);
  // An untitled set, or a file of any kind other than ZVD, goes to Save As, because this path
  // writes only ZVD files.
  if (state_.data_file_name == QLatin1String("untitled") || info.suffix().toUpper() != QLatin1String("ZVD")) {
    save_as_action();
    return;
  }
  if (!state_.data_loaded) return;
  std::optional<FileStamp> accepted;
  const std::optional<ChangedFileAnswer> answer = changed_data_file(state_.data_file_path, accepted);
  if (answer == ChangedFileAnswer::kSaveAs) {
    save_under_new_name();
    return;
  }
  if (answer == ChangedFileAnswer::kCancel) return;
  // An unchanged file still needs a yes to the overwrite question. A file the user has just agreed
  // to overwrite does not need a second yes.
  if (!answer && !user_messages().ask(MessageKind::kWarning,
                                      QStringLiteral("This will overwrite current file (") + state_.data_file_name +
                                          QStringLiteral("). Are you sure?"),
                                      Question::kYesNo))
    return;
  // accepted carries that agreement into write_zvd, so it asks again only if the file changes once
  // more.
  write_zvd(state_.data_file_path, 0, state_.ws.shape.nobs - 1, accepted);
}

QString MainWindow::ask_data_file_name() {
  // The list starts with the DAT filter, but the ZVD filter is preselected.
  QString selected = QString::fromUtf8(zvd_kind().save_filter);
  return ask_save_file(this, QStringLiteral("Enter name for data file"),
                       filters(&data_files::FileKind::save_filter, *data_files::kind_of_extension("DAT")), &selected);
}

void MainWindow::save_as_action() { save_under_new_name(); }

bool MainWindow::save_under_new_name() {
  if (!state_.data_loaded) return false;
  const QString name = ask_data_file_name();
  // An empty name means the dialog was cancelled.
  return !name.isEmpty() && save_data_as(name);
}

bool MainWindow::save_data_as(QString name) {
  if (state_.busy || !state_.data_loaded || !names_can_be_saved()) return false;
  // A name with no extension becomes a ZVD file, so "results" is saved as "results.ZVD".
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".ZVD");
  std::optional<FileStamp> accepted;
  if (const std::optional<ChangedFileAnswer> answer = changed_data_file(to_path(name), accepted);
      answer && *answer != ChangedFileAnswer::kOverwrite)
    return *answer == ChangedFileAnswer::kSaveAs && save_under_new_name();
  const data_files::FileKind* file = file_kind(name);
  if (file != nullptr && file->save == data_files::kSaveZvd) {
    SaveSubsetDialog subset(state_.ws.shape, this);
    {
      const ModalHint hint;
      if (subset.exec() != QDialog::Accepted) return false;
    }
    // The dialog's observation numbers are one-based, so a choice from 1 to 40 is written as
    // indices 0 to 39.
    return write_zvd(to_path(name), subset.first() - 1, subset.last() - 1, accepted);
  }
  if (file == nullptr || file->save == data_files::kSaveNone) {
    user_messages().show(MessageKind::kError, QStringLiteral("Unable to save file - unrecognised file extension used!"));
    return false;
  }
  engine::register_int(slots::kActionPreset, actions::kDataProcessing);
  engine::register_int(slots::kDataProcessingPreset, data_processing::kSaveData);
  engine::register_int(slots::kDataSavingPreset, file->save);
  const std::filesystem::path target = to_path(name);
  engine::register_char(charset::kDataFile, target.string());
  // The engine asks the rest (period, layout, what to do with an existing file) and may
  // write nothing; the data set takes the new name only when the file was written.
  std::error_code ec;
  const auto before = std::filesystem::exists(target, ec) ? std::filesystem::last_write_time(target, ec)
                                                           : std::filesystem::file_time_type::min();
  if (run_engine_request(requests::kRunAction) == -1) return false;
  // An unchanged modification time is taken as "nothing written", and in that case the data set
  // keeps its old name.
  if (!std::filesystem::exists(target, ec) || std::filesystem::last_write_time(target, ec) == before) return false;
  set_data_file(target);
  update_captions();
  return true;
}

void MainWindow::add_action() {
  if (!state_.data_loaded) return;
  const auto is_zvd = [this] { return QFileInfo(state_.data_file_name).suffix().toUpper() == QLatin1String("ZVD"); };
  if (!is_zvd()) {
    if (!user_messages().ask(MessageKind::kInformation,
                             QStringLiteral("Before adding a file to the variables on the workspace you must save "
                                            "them in a ZVD file. Do you wish to continue?"),
                             Question::kYesNo))
      return;
    save_as_action();
    // The check runs again because Save As may have been cancelled or may have saved to another
    // kind, and in either case adding stops.
    if (!is_zvd()) return;
  }
  const QString name = ask_open_file(this, QStringLiteral("Select data file"), QString::fromUtf8(zvd_kind().open_filter));
  // An empty name means the dialog was cancelled, so nothing is added.
  if (!name.isEmpty()) add_zvd(name);
}

}  // namespace zelvorin
