// Names of every temporary file the three deliverables share, and the resolver of the
// temporary folder they live in.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace temp_files {

inline constexpr std::string_view kResultsPage = "J$.OOO";   ///< the results page being shown
inline constexpr std::string_view kModelPage = "J$.MMM";     ///< the model page of the results
inline constexpr std::string_view kEditorPanel = "J$.TTT";   ///< the editor's panel text
inline constexpr std::string_view kEquationBox = "E$.TTT";   ///< the estimation window's boxes
inline constexpr std::string_view kRecursiveScratch = "J$.JNK";
inline constexpr std::string_view kHostPlotData = "plotdata.$$$";
inline constexpr std::string_view kMessageFile = "ERROR4.ZQT";  ///< in the program folder

/// "plot" + plain decimal number + ".$$$": plot 9 is "plot9.$$$".
std::string plot_file_name(unsigned number);

/// The name a graph window gives the host's "plotdata.$$$" when it takes the file over:
/// "pld" + `number` as four hexadecimal digits + ".$$$" ("pld001F.$$$").
std::string host_plot_copy_name(unsigned number);

/// The text shown when the configured folder cannot be used.
inline constexpr std::string_view kUnusableFolderMessage =
    "Unable to find directory specified for temporary files - Zelvorin will use the TEMP "
    "directory.";

struct TempFolder {
  std::filesystem::path folder;     ///< the folder to use; empty when none can be had
  bool configured_unusable = false; ///< a folder was configured but cannot be written
  std::string why;                  ///< why there is no folder, when `folder` is empty
};

/// The desktop's per-user runtime folder, $XDG_RUNTIME_DIR, when it may hold our files: an
/// absolute name of an existing folder that is ours, that nobody else can read, write or
/// enter (mode 0700, as the desktop makes it) and that we can write. It lives in memory on
/// most desktops, so the short-lived files of a request cost no disk work there. Empty
/// when unset or unfit.
std::filesystem::path runtime_folder();

/// The folder under which the private folders of temporary files are made: the runtime
/// folder when there is one, else the system's temporary directory (TMPDIR, /tmp). Empty,
/// with `why` said, when neither can be had.
std::filesystem::path scratch_base(std::string& why);

/// The folder for temporary files, a private per-user folder: the folder "zelvorin-" +
/// user id, made if needed, when it is ours (a folder, not a link) and writable, kept at
/// mode 0700; else, when someone else holds that name, a new folder of our own beside it.
/// It is made in `configured` (the ini key Directories/TempDir) when that is set and
/// writable, else under `scratch_base`. Never the configured folder or `scratch_base`
/// itself, which hold files of the user's or of others: no folder (empty, `why` said) when
/// no private one can be made.
TempFolder resolve_temp_folder(std::string_view configured);

/// True when `folder` exists and a file can be created in it.
bool folder_is_writable(const std::filesystem::path& folder);

/// The test `folder_is_writable` puts to a folder that exists: by default access(2) for
/// writing and entering. The superuser passes it for any folder that is not on a
/// read-only file system, so tests stand in a check of their own for an unwritable
/// folder. Returns the check it replaces.
using WriteCheck = bool (*)(const std::filesystem::path& folder);
WriteCheck set_write_check(WriteCheck check);

/// Creates the temporary file `path` afresh for writing and returns its descriptor, or -1
/// with errno set. Whatever stands under the name (a file, a link, a FIFO) is removed
/// first and the file is created exclusively without following links (O_CREAT | O_EXCL |
/// O_NOFOLLOW, mode 0600), so a link planted there is never followed and no file that was
/// there is ever written. A name that is not absolute is refused (ENOENT): a temporary
/// file is never put in the working folder. Every temporary file is made here.
int create_temp_file(const std::filesystem::path& path);

struct PrivateFolder {
  std::filesystem::path folder;  ///< the folder made; empty when none could be
  std::string why;               ///< why not, when `folder` is empty
};

/// Makes a new folder of our own (mode 0700) in `base`: `prefix` + process id, or, when
/// that name is taken, `prefix` + process id + "-" + six random characters. The folder is
/// made by one mkdir that must succeed: a folder or link someone made first under the
/// name is never used. Every run folder is made here.
PrivateFolder make_private_folder(const std::filesystem::path& base, std::string_view prefix);

/// `folder` as text with "/" separators and one trailing "/".
std::string folder_text(const std::filesystem::path& folder);

/// The prefix of the program's run folders.
inline constexpr std::string_view kRunFolderPrefix = "run-";

/// A private subfolder of `base` for this process (`make_private_folder` with "run-").
PrivateFolder make_process_folder(const std::filesystem::path& base);

/// Removes from `base` the run folders of this user's programs that have ended without
/// removing theirs (killed, or their session gone): folders (never links) that are ours,
/// named "run-" + process id (with or without the suffix `make_private_folder` adds), whose
/// process no longer exists. The number removed.
int remove_stale_run_folders(const std::filesystem::path& base);

}  // namespace temp_files

namespace temp_files {

/// The environment variable through which the process's temporary folder is published to
/// every library loaded in it (the engine and the dialog library each link their own copy
/// of this module, so a variable of the process is the one place they share).
inline constexpr const char* kSessionFolderVariable = "ZELVORIN_TEMP_FOLDER";

/// Publishes `folder` as the temporary folder of this process.
void publish_session_folder(const std::filesystem::path& folder);

/// The temporary folder of this process: the published one; else the folder
/// `resolve_temp_folder(configured)` gives, or its "run-" + process id subfolder when that
/// exists. Empty when there is none.
std::filesystem::path session_folder(std::string_view configured);

}  // namespace temp_files
