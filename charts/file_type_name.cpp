/*
 * Turns a save dialog's answer into the path to write. The "*.ext" patterns are taken from the
 * last parenthesised group of a Qt name filter. A bare typed name then either takes the name of a
 * file already in its folder, when the base name matches and the suffix matches one of those
 * extensions ignoring case, or gets the first extension in lower case. `file_name_fits` measures
 * the name in file-system bytes against `charset::kPathWidth`.
 */
#include "charts/file_type_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "shared/exchange_slots.h"

namespace charts {

namespace {

/// The extensions of the filter's "*.ext" patterns, in their order.
QStringList filter_extensions(const QString& name_filter) {
  // The last "(" and ")" are used. "Results files (*.OUT)" yields "OUT", while "*" and "*.*" fail
  // the pattern and are dropped.
  const qsizetype open = name_filter.lastIndexOf(QLatin1Char('('));
  const qsizetype close = name_filter.lastIndexOf(QLatin1Char(')'));
  if (open < 0 || close <= open) return {};
  QStringList out;
  static const QRegularExpression plain(QStringLiteral("^\\*\\.([A-Za-z0-9_]+)$"));
  for (const QString& pattern : name_filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch m = plain.match(pattern);
    if (m.hasMatch()) out << m.captured(1);
  }
  return out;
}

}  // namespace

// `value(0)` gives an empty string when no pattern matched.
QString filter_extension(const QString& name_filter) { return filter_extensions(name_filter).value(0); }

QString name_for_file_type(const QString& typed, const QString& name_filter) {
  const QFileInfo info(typed);
  // An empty name, a name with a suffix, or a folder path ending in a separator comes back
  // unchanged.
  if (typed.isEmpty() || !info.suffix().isEmpty() || info.fileName().isEmpty()) return typed;
  const QStringList extensions = filter_extensions(name_filter);
  if (extensions.isEmpty()) return typed;
  // The folder part is kept as typed, relative or not, so a matching entry is appended to the same
  // text.
  const QString folder_part = typed.left(typed.size() - info.fileName().size());
  for (const QString& entry : info.absoluteDir().entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QFileInfo candidate(entry);
    // The base name must match exactly in case; only the suffix comparison ignores case.
    if (candidate.completeBaseName() != info.fileName()) continue;
    for (const QString& ext : extensions)
      if (candidate.suffix().compare(ext, Qt::CaseInsensitive) == 0) return folder_part + entry;
  }
  return with_extension(typed, extensions.front());
}

QString with_extension(const QString& typed, const QString& extension) {
  const QFileInfo info(typed);
  if (extension.isEmpty() || typed.isEmpty() || !info.suffix().isEmpty() || info.fileName().isEmpty()) return typed;
  return typed + QLatin1Char('.') + extension.toLower();
}

// `encodeName` gives the local 8-bit bytes, so a character needing several bytes counts several
// times.
bool file_name_fits(const QString& path) { return QFile::encodeName(path).size() <= charset::kPathWidth; }

QString file_name_too_long_text() {
  return QStringLiteral("The name of this file is too long: at most %1 characters").arg(charset::kPathWidth);
}

}  // namespace charts
