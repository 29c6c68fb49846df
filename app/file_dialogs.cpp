/*
 * Both dialogs go through one helper. It opens the Qt dialog at the shared start folder, trims the
 * answer and checks its length against the engine's limit. For a save it also adds the chosen
 * type's extension and asks before replacing a file. The selected filter goes in and comes out
 * through its pointer, and the file is remembered only when a name is returned.
 */
#include "app/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include "app/modal_hint.h"
#include "app/user_messages.h"
#include "charts/file_type_name.h"
#include "qtshared/dialog_folder.h"

namespace zelvorin {

namespace {

/// QFileDialog::getOpenFileName or getSaveFileName.
using FileAsker = QString (*)(QWidget*, const QString&, const QString&, const QString&, QString*,
                              QFileDialog::Options);

QString ask_file(FileAsker asker, QWidget* parent, const QString& caption, const QString& filter,
                 QString* selected_filter, bool save) {
  // The modal hint stays up for the whole call, including any message shown after the dialog.
  const ModalHint hint;
  // A save asks about an existing file itself, once the name is the one to be written.
  const QFileDialog::Options options = save ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options{};
  // A null pointer starts the dialog with no filter preselected. The choice is still read back
  // into a local, because the save extension depends on it.
  QString chosen_filter = selected_filter != nullptr ? *selected_filter : QString();
  const QString chosen = asker(parent, caption, qtshared::dialog_start_folder(), filter, &chosen_filter, options);
  if (selected_filter != nullptr) *selected_filter = chosen_filter;
  QString name = qtshared::trimmed_file_name(chosen);
  if (name.isEmpty()) return {};
  // The file type chosen names a name typed without an extension.
  if (save) name = charts::name_for_file_type(name, chosen_filter);
  if (!charts::file_name_fits(name)) {
    user_messages().show(MessageKind::kError, charts::file_name_too_long_text());
    return {};
  }
  // Runs after the extension is added, so the question is about the name that will really be
  // written.
  if (save && QFileInfo::exists(name) &&
      !user_messages().ask(MessageKind::kWarning,
                           QFileInfo(name).fileName() + QStringLiteral(" already exists.\nDo you want to replace it?"),
                           Question::kYesNo))
    return {};
  qtshared::remember_dialog_file(name);
  return name;
}

}  // namespace

QString ask_open_file(QWidget* parent, const QString& caption, const QString& filter, QString* selected_filter) {
  return ask_file(&QFileDialog::getOpenFileName, parent, caption, filter, selected_filter, false);
}

QString ask_save_file(QWidget* parent, const QString& caption, const QString& filter, QString* selected_filter) {
  return ask_file(&QFileDialog::getSaveFileName, parent, caption, filter, selected_filter, true);
}

}  // namespace zelvorin
