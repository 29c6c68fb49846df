/*
 * Thin Qt-string wrappers over shared/dialog_folder, converting paths through text_bridge in both
 * directions.
 */
#include "qtshared/dialog_folder.h"

#include "qtshared/text_bridge.h"
#include "shared/dialog_folder.h"

namespace qtshared {

QString dialog_start_folder() { return path_to_qt(dialog_folder::start().string()); }

void remember_dialog_file(const QString& file) {
  if (!file.isEmpty()) dialog_folder::remember_file(path_from_qt(file));
}

// With no slash, lastIndexOf gives -1, so the whole string is the name and no folder is kept. For
// example, "/d/ a.csv " gives "/d/a.csv".
QString trimmed_file_name(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  QString name = path.mid(slash + 1);
  while (name.startsWith(QLatin1Char(' '))) name.remove(0, 1);
  while (name.endsWith(QLatin1Char(' '))) name.chop(1);
  return name.isEmpty() ? QString() : path.left(slash + 1) + name;
}

}  // namespace qtshared
