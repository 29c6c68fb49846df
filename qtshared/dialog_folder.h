// The folder file dialogs open in, as Qt strings (the folder itself is kept by
// shared/dialog_folder.h), and the names they give.
#pragma once

#include <QString>

namespace qtshared {

/// The folder to open a file dialog in: the folder of the last data file or chosen file,
/// else the current working folder.
QString dialog_start_folder();

/// A file was chosen in a dialog, opened or saved: the next file dialog opens in its
/// folder. An empty name changes nothing.
void remember_dialog_file(const QString& file);

/// The name a file dialog gave without blanks at either end of its last component, so
/// that the name checked, asked about and written is one and the same (the engine's
/// blank-padded name field keeps no blank at an end); empty when nothing is left of it.
QString trimmed_file_name(const QString& path);

}  // namespace qtshared
