// The name a save dialog's answer stands for: the file type chosen in the dialog decides
// the extension of a name typed without one.
#pragma once

#include <QString>

namespace charts {

/// `typed` (a path as a save dialog returned it) with the extension of `name_filter` (a
/// Qt name filter, "CSV files (*.csv)") when the name has none: the first pattern's
/// extension in its own letter case, or, when a file of the name with one of the
/// filter's extensions in another letter case is already there ("work1.zvd" beside a
/// typed "work1"), that file. A name with an extension keeps it; a filter without an
/// extension pattern ("*", "*.*") leaves the name alone.
QString name_for_file_type(const QString& typed, const QString& name_filter);

/// The first "*.ext" pattern's extension of a Qt name filter ("csv"), or "" when it has
/// none.
QString filter_extension(const QString& name_filter);

}  // namespace charts
