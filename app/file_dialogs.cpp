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
                 QString* selected_filter) {
  const ModalHint hint;
  const QString name = asker(parent, caption, qtshared::dialog_start_folder(), filter, selected_filter, {});
  qtshared::remember_dialog_file(name);
  return name;
}

}  // namespace

QString ask_open_file(QWidget* parent, const QString& caption, const QString& filter, QString* selected_filter) {
  return ask_file(&QFileDialog::getOpenFileName, parent, caption, filter, selected_filter);
}

QString ask_save_file(QWidget* parent, const QString& caption, const QString& filter, QString* selected_filter) {
  QString chosen_filter = selected_filter != nullptr ? *selected_filter : QString();
  const QString typed = ask_file(&QFileDialog::getSaveFileName, parent, caption, filter, &chosen_filter);
  if (selected_filter != nullptr) *selected_filter = chosen_filter;
  // The file type chosen names a name typed without an extension; the dialog asked about
  // the name as typed, so a file the new name finds is asked about here.
  const QString name = charts::name_for_file_type(typed, chosen_filter);
  if (name != typed && QFileInfo::exists(name) &&
      !user_messages().ask(MessageKind::kWarning,
                           QFileInfo(name).fileName() + QStringLiteral(" already exists.\nDo you want to replace it?"),
                           Question::kYesNo))
    return {};
  return name;
}

}  // namespace zelvorin
