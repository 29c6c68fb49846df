/*
 * Implements the desktop side of the graph windows' services: converting filters for Qt's file
 * dialog, refusing save names that are too long, and the Qt dialogs, message boxes and ini reads
 * behind DesktopGraphServices. A save goes ask_save_name → save_file_name → dialog_filter. The
 * dialog opens in the folder dialog_folder gives, and the chosen file is passed back to
 * dialog_folder::remember_file for the next dialog.
 */
#include "charts/graph_services.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStringList>

#include "charts/file_type_name.h"
#include "charts/print_choice.h"
#include "shared/dialog_folder.h"
#include "shared/ini_file.h"

namespace charts {

QString dialog_filter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList out;
  // Text and pattern come in pairs, so a trailing text with no pattern is dropped: "A|*.a|B"
  // yields only the "A" entry.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts[i];
    const qsizetype paren = text.indexOf('(');
    // The written pattern list after "(" is cut off because the rebuilt list replaces it:
    // "Zelvorin files (*.qgx)" becomes "Zelvorin files".
    if (paren >= 0) text = text.left(paren).trimmed();
    QStringList patterns;
    // The pattern as written first: its letter case is the one a typed name is given.
    for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      const QString written = p.trimmed();
      patterns << written;
      // Lower and upper forms are added only when they differ from what is already listed, so
      // "*.Qgx" gives "*.Qgx *.qgx *.QGX" and "*.*" stays single.
      for (const QString& other : {written.toLower(), written.toUpper()})
        if (!patterns.contains(other)) patterns << other;
    }
    out << text + " (" + patterns.join(' ') + ")";
  }
  // Qt's name-filter syntax separates entries with ";;".
  return out.join(";;");
}

QString ask_save_name(GraphServices& services, QWidget* parent, const QString& filter,
                      const QString& default_suffix) {
  const QString name = services.save_file_name(parent, filter, default_suffix);
  // A cancelled dialog yields an empty name and passes through silently; only a non-empty name
  // that does not fit gets the error box.
  if (name.isEmpty() || file_name_fits(name)) return name;
  services.message(parent, MessageKind::kError, file_name_too_long_text());
  return {};
}

QString DesktopGraphServices::save_file_name(QWidget* parent, const QString& filter,
                                             const QString& default_suffix) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(dialog_filter(filter));
  // A name typed without an extension takes the chosen type's; `default_suffix` serves
  // types without one ("Other files").
  const auto follow_type = [&dialog, &default_suffix](const QString& type) {
    const QString extension = filter_extension(type);
    dialog.setDefaultSuffix((extension.isEmpty() ? default_suffix : extension).toLower());
  };
  // Applied once for the filter shown at start, then again each time the user switches type.
  follow_type(dialog.selectedNameFilter());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow_type);
  dialog.setDirectory(QFile::decodeName(dialog_folder::start().c_str()));
  // Cancelling or accepting with no file both give an empty name, which callers treat as cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString chosen = dialog.selectedFiles().front();
  dialog_folder::remember_file(QFile::encodeName(chosen).toStdString());
  return chosen;
}

bool DesktopGraphServices::choose_printer(QWidget* parent, QPrinter& printer) {
  return charts::choose_printer(printer, parent);
}

bool DesktopGraphServices::set_up_printer(QWidget* parent, QPrinter& printer) {
  QPageSetupDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

void DesktopGraphServices::message(QWidget* parent, MessageKind kind, const QString& text) {
  const QString title = QStringLiteral("Zelvorin");
  switch (kind) {
    case MessageKind::kInformation: QMessageBox::information(parent, title, text); break;
    case MessageKind::kWarning: QMessageBox::warning(parent, title, text); break;
    case MessageKind::kError: QMessageBox::critical(parent, title, text); break;
  }
}


GraphSettings DesktopGraphServices::graph_settings() {
  // Read at each use: the options dialog may have changed the file meanwhile.
  const ini::IniFile ini = ini::IniFile::load();
  // The defaults match GraphSettings' own, so a missing ini file or key gives the same settings as
  // a default-built struct.
  return {ini.get_bool("Graphics", "Patterns", false), ini.get_bool("Graphics", "Lastlabel", true)};
}

bool DesktopGraphServices::greyscale() {
  return ini::IniFile::load().get_bool("Printing", "Greyscale", true);
}

}  // namespace charts
