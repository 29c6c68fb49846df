// The folders the program settles at start-up: the program folder (where the message and
// help files are) and this run's temporary folder.
#pragma once

#include <QString>

#include <filesystem>
#include <string>

namespace zelvorin {

/// The executable's folder when it holds the engine's message file, else the data folder
/// fixed when the program was installed.
std::filesystem::path program_folder(const std::filesystem::path& executable_folder);

/// Said at start when no folder for temporary files can be had (%1: why).
inline constexpr const char* kNoTempFolderMessage =
    "Unable to make a folder for temporary files (%1) - results pages, graphs and editor panels cannot be "
    "shown. Choose another location for temporary files via the Options dialog.";

struct TempChoice {
  std::filesystem::path folder;  ///< this run's own folder, created; empty when none could be made
  QString message;               ///< a warning to show, or empty
};

/// The private per-user folder in the configured folder when that is usable, else in the
/// system's (`temp_files::resolve_temp_folder`); inside it a folder of this process's own,
/// so that two running copies never share files. The run folders left in the per-user
/// folder by this user's programs that have ended are removed first; nothing else is. With
/// no folder, the message says so.
TempChoice choose_temp_folder(const std::string& configured);

}  // namespace zelvorin
