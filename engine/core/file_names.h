// File names the user gives the engine: taken from the main program's data-file setting
// or asked with the file dialog, checked and opened on a channel; the file-error box; and
// deleting a file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qorv::core {

/// A file name for `mode` (`core::FileMode`: 1 open, 2 save, 3 save a data file). When the
/// data-file setting (character setting 1) is not blank it is the name, without leading
/// and trailing blanks, with "." + `extension` appended when its last path component
/// holds no "." (for opening, as `with_extension` finds it); the setting is then blanked
/// and no dialog is shown. Otherwise the file
/// dialog asks, offering `extension`. Returns false when the dialog was cancelled
/// (`name` unchanged), and when the host's last data-file name was refused: the refusal
/// is then shown in an error box.
bool GETFILENAME(std::string& name, std::string_view extension, int mode);

/// Why a file name the host passed as the `given` bytes cannot be stored in a blank-padded
/// name field of `width` bytes, as the text of an error box; empty when it can. A name
/// longer than the field would be cut to another file's name, and a blank at its start or
/// end would be lost in the field, so that another file than the one named were read or
/// written. Blanks after the name that pad it to the field's width or beyond are padding.
std::string name_field_refusal(std::string_view given, std::size_t width);

/// The file `typed` (trimmed) names: itself when its last path component holds a ".";
/// otherwise the first readable file of NAME.EXT, NAME.ext and a file of the same folder
/// whose name matches NAME.EXT ignoring case; NAME.EXT when none exists (EXT being
/// `extension` in upper case).
std::filesystem::path with_extension(std::string_view typed, std::string_view extension);

/// Opens for reading, on channel `unit`, the file `GETFILENAME` gives in open mode. A
/// file that does not exist or cannot be opened shows `FILEREFUSED`. Returns true when
/// the channel is open on the file; false on cancel or failure (the channel closed).
bool OPENOUTFILE(int unit, std::string_view extension);

/// The ten-line box of the reasons a file cannot be read or written.
void FILEERRORBOX();

/// Tells why `path` could not be opened for reading: "File too large: more than 64 MB"
/// for a file past the readers' bound, else `FILEERRORBOX`.
void FILEREFUSED(const std::filesystem::path& path);

/// Removes `path` when it exists; a file that cannot be removed stays, silently.
void DELETEFILE(const std::filesystem::path& path);

}  // namespace qorv::core
