// The name a save dialog's answer stands for: the file type chosen in the dialog decides
// the extension of a name typed without one, and whether the name fits the engine's name
// field at all.
#pragma once

#include <QString>

namespace charts {

/// `typed` (a path as a save dialog returned it) with the extension of `name_filter` (a
/// Qt name filter, "Results files (*.OUT)") when the name has none: the first pattern's
/// extension in lower case ("res.out"), or, when a file of the name with one of the
/// filter's extensions in any letter case is already there ("work1.ZVD" beside a typed
/// "work1"), that file. A name with an extension keeps it; a filter without an extension
/// pattern ("*", "*.*") leaves the name alone.
QString name_for_file_type(const QString& typed, const QString& name_filter);

/// `typed` with ".`extension`" in lower case when it has no extension of its own; else
/// `typed` as it is. The rule of every save dialog for a bare name.
QString with_extension(const QString& typed, const QString& extension);

/// The first "*.ext" pattern's extension of a Qt name filter ("csv"), or "" when it has
/// none.
QString filter_extension(const QString& name_filter);

/// True when `path` in the file system's bytes fits the engine's name field
/// (`charset::kPathWidth` bytes); a longer one would be cut to another file's name.
bool file_name_fits(const QString& path);

/// The message that refuses a name `file_name_fits` does not take.
QString file_name_too_long_text();

}  // namespace charts
