/*
 * Names the temporary files shared by the deliverables, and finds, makes and cleans the private
 * folders that hold them. resolve_temp_folder picks a base: the configured folder, else the
 * runtime folder, else the system temporary directory. Inside that base it uses a per-user folder
 * named after the user id. make_process_folder makes a "run-" + process id folder for one process,
 * and remove_stale_run_folders deletes run folders whose process has gone. publish_session_folder
 * and session_folder pass the chosen folder through an environment variable so that every copy of
 * this module in the process agrees on it. write_check is process-wide state that set_write_check
 * swaps.
 */
#include "shared/temp_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace temp_files {

namespace fs = std::filesystem;

// Plain decimal with no padding: plot 12 is "plot12.$$$".
std::string plot_file_name(unsigned number) { return "plot" + std::to_string(number) + ".$$$"; }

std::string host_plot_copy_name(unsigned number) {
  static const char digits[] = "0123456789ABCDEF";
  std::string name = "pld";
  // Takes four hex digits from the top nibble down, so only the low 16 bits of number show: 31
  // gives "001F", and 65567 (0x1001F) also gives "001F".
  for (int shift = 12; shift >= 0; shift -= 4) name += digits[(number >> shift) & 0xFu];
  return name + ".$$$";
}

namespace {

bool may_write(const fs::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

// The process-wide check used by folder_is_writable; set_write_check replaces it, and passing null
// restores may_write.
WriteCheck write_check = may_write;

}  // namespace

WriteCheck set_write_check(WriteCheck check) {
  const WriteCheck old = write_check;
  write_check = check != nullptr ? check : may_write;
  return old;
}

bool folder_is_writable(const fs::path& folder) {
  std::error_code ec;
  // An empty path, a missing entry or a non-folder is refused before the check runs, so a replaced
  // check only ever sees existing folders.
  if (folder.empty() || !fs::is_directory(folder, ec)) return false;
  return write_check(folder);
}

int create_temp_file(const fs::path& path) {
  if (!path.is_absolute()) {
    errno = ENOENT;
    return -1;
  }
  ::unlink(path.c_str());  // whatever it was; a folder stays and is refused below
  // O_EXCL with O_NOFOLLOW makes the open fail with EEXIST if anything reappears under the name
  // between the unlink and the open, rather than opening it.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

PrivateFolder make_private_folder(const fs::path& base, std::string_view prefix) {
  PrivateFolder made;
  const fs::path first = base / (std::string(prefix) + std::to_string(::getpid()));
  int error = 0;
  // mkdir fails on any existing entry, a link included, so a name someone else took first is never
  // adopted.
  if (::mkdir(first.c_str(), 0700) == 0) {
    made.folder = first;
  } else if (error = errno; error == EEXIST) {
    // mkdtemp fills in the six X's, and on failure its errno becomes the reason. A first mkdir
    // failure other than EEXIST, such as a denied permission or a missing base, skips this step
    // and is reported with its own errno.
    std::string name = first.string() + "-XXXXXX";
    if (::mkdtemp(name.data()) != nullptr)
      made.folder = name;
    else
      error = errno;
  }
  if (made.folder.empty()) {
    made.why = "cannot make a folder in " + base.string() + ": " + std::strerror(error);
    return made;
  }
  ::chmod(made.folder.c_str(), 0700);  // whatever the umask took away
  return made;
}

std::string folder_text(const fs::path& folder) {
  std::string text = folder.generic_string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

namespace {

/// True when `folder` is a folder (not a link) of ours, made private now.
bool own_private_folder(const fs::path& folder) {
  struct stat st {};
  // lstat rather than stat, so a link to a folder fails S_ISDIR and is refused, as is a folder
  // owned by another user.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
  // A folder of ours with a looser mode is tightened to 0700; if that chmod fails, the folder is
  // not used.
  if ((st.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return false;
  return folder_is_writable(folder);
}

/// The private per-user folder under `base`: "zelvorin-" + user id, made if needed, when
/// it is ours; else a new folder of our own beside it.
TempFolder private_user_folder(const fs::path& base) {
  TempFolder result;
  // The user id in the name gives each user sharing a base a different folder.
  const std::string name = "zelvorin-" + std::to_string(::getuid());
  const fs::path folder = base / name;
  ::mkdir(folder.c_str(), 0700);  // an existing folder is fine when it is ours
  if (own_private_folder(folder)) {
    result.folder = folder;
    return result;
  }
  // Reached when the per-user name is held by another user, is a link or is unwritable. A fresh
  // folder named name + "-" + process id, or that plus a random suffix, is made beside it.
  const PrivateFolder beside = make_private_folder(base, name + "-");
  result.folder = beside.folder;
  result.why = beside.why;
  return result;
}

/// The process id of a run folder's `name` ("run-" + id, maybe "-" + suffix); 0 when the
/// name is not one of ours.
pid_t run_folder_process(std::string_view name) {
  // Examples: "run-4321" and "run-4321-a1B2c3" give 4321, while "run-4321x", "run-0" and "runs"
  // give 0.
  if (!name.starts_with(kRunFolderPrefix)) return 0;
  name.remove_prefix(kRunFolderPrefix.size());
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (ec != std::errc{} || pid <= 0 || end == name.data()) return 0;
  const std::string_view rest(end, static_cast<std::size_t>(name.data() + name.size() - end));
  // Seven characters means "-" plus the six that mkdtemp fills in.
  if (!rest.empty() && (rest.size() != 7 || rest.front() != '-')) return 0;
  return pid;
}

}  // namespace

fs::path runtime_folder() {
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  // Only an absolute name is considered. The folder must be ours, carry no group or other
  // permission bits and pass the write check.
  if (value == nullptr || value[0] != '/') return {};
  struct stat st {};
  if (::stat(value, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0 ||
      !folder_is_writable(value))
    return {};
  return value;
}

fs::path scratch_base(std::string& why) {
  if (fs::path runtime = runtime_folder(); !runtime.empty()) return runtime;
  std::error_code ec;
  // temp_directory_path consults TMPDIR and related variables before falling back to /tmp; on
  // error there is no base, and the reason is left in why.
  fs::path base = fs::temp_directory_path(ec);
  if (ec) {
    why = "no usable temporary folder (TMPDIR): " + ec.message();
    return {};
  }
  return base;
}

TempFolder resolve_temp_folder(std::string_view configured) {
  // The configured folder is the user's, and may hold anything: the program keeps to a
  // folder of its own inside it, as it does in the system's.
  bool configured_unusable = false;
  // An empty value means no folder was configured, and it does not set configured_unusable.
  if (!configured.empty()) {
    const fs::path wanted{std::string(configured)};
    if (folder_is_writable(wanted))
      if (TempFolder own = private_user_folder(wanted); !own.folder.empty()) return own;
    // Reached when the configured folder is unwritable or no private folder could be made in it;
    // the fallback below still runs.
    configured_unusable = true;
  }
  TempFolder own;
  const fs::path base = scratch_base(own.why);
  // When scratch_base fails, own keeps an empty folder and the reason scratch_base wrote into why.
  if (!base.empty()) own = private_user_folder(base);
  own.configured_unusable = configured_unusable;
  return own;
}

PrivateFolder make_process_folder(const fs::path& base) { return make_private_folder(base, kRunFolderPrefix); }

int remove_stale_run_folders(const fs::path& base) {
  std::error_code ec;
  std::vector<fs::path> stale;
  // Iteration stops at the first error, but the folders gathered so far are still removed.
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t pid = run_folder_process(it->path().filename().string());
    struct stat st {};
    // Skips names that are not run folders, this process's own folder, links, non-folders and
    // folders of other users.
    if (pid == 0 || pid == ::getpid() || ::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid())
      continue;
    // kill with signal 0 only probes for the process. ESRCH means no such process exists, while
    // EPERM (the id is alive under another user) keeps the folder.
    if (::kill(pid, 0) != 0 && errno == ESRCH) stale.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& folder : stale)
    if (fs::remove_all(folder, ec) > 0 && !ec) ++removed;
  return removed;
}

}  // namespace temp_files

namespace temp_files {

// Overwrites any earlier published value; the environment is the only state the separately linked
// copies share.
void publish_session_folder(const std::filesystem::path& folder) {
  ::setenv(kSessionFolderVariable, folder.c_str(), 1);
}

std::filesystem::path session_folder(std::string_view configured) {
  // A published non-empty value wins without any check that the folder still exists.
  if (const char* published = std::getenv(kSessionFolderVariable);
      published != nullptr && published[0] != '\0')
    return published;
  const std::filesystem::path base = resolve_temp_folder(configured).folder;
  if (base.empty()) return {};
  // Only the unsuffixed run folder name is looked for; when it is not found, the base folder
  // itself is returned.
  const std::filesystem::path own = base / (std::string(kRunFolderPrefix) + std::to_string(::getpid()));
  struct stat st {};
  // lstat is used so that a link under the name is not taken for our folder.
  const bool ours = ::lstat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
  return ours ? own : base;
}

}  // namespace temp_files
