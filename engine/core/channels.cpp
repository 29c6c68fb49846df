#include "engine/core/channels.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/engine_state.h"
#include "shared/atomic_file.h"
#include "shared/file_reading.h"
#include "shared/temp_files.h"

namespace qorv::core {

namespace {

using file_reading::FileHandle;

/// The size of a stream's buffer, the library's own default.
constexpr std::size_t kBufferBytes = BUFSIZ;

/// An open stream with a buffer of our own (which spares the library the status call it
/// makes to size one).
struct Stream {
  Stream() = default;
  Stream(Stream&&) noexcept = default;
  /// The old stream is closed (and flushed into its buffer) before that buffer goes.
  Stream& operator=(Stream&& other) noexcept {
    file = std::move(other.file);
    buffer = std::move(other.buffer);
    return *this;
  }
  ~Stream() = default;

  std::unique_ptr<char[]> buffer;  ///< declared first, so it outlives the stream
  FileHandle file;
};

/// Where a scratch file stands: the file it was made as, its length and the stream's
/// position, so that reusing it asks the system for no more than the check of its name.
struct ScratchState {
  dev_t device = 0;
  ino_t inode = 0;
  long length = 0;  ///< bytes in the file
  long at = 0;      ///< the stream's position in it
};

struct Channel {
  Stream stream;                ///< the open stream (none for the safe modes)
  std::filesystem::path path;   ///< the file it is open on
  bool for_reading = false;     ///< opened kOld; the others write
  bool at_start = true;         ///< no record read yet (the byte-order mark check)
  bool safe = false;            ///< a safe mode: records collect in `pending`
  bool scratch = false;         ///< a scratch file: kept open when the channel closes
  ScratchState state;           ///< a scratch file's place (`at` follows the writing)
  bool temporary = false;       ///< opened kTemporary
  int error = 0;                ///< the system's error of the first failed write
  std::size_t bytes_read = 0;   ///< bytes taken so far, bounded by file_reading::kMaxFileBytes
  std::string pending;          ///< the new file's bytes, written on a clean close
};

/// A scratch file between its uses.
struct KeptScratch {
  Stream stream;
  ScratchState state;
};

/// The scratch files kept open, by name. They are deleted when the table goes: when the
/// engine returns to its load-time state, and when the process ends.
class ScratchFiles {
 public:
  ScratchFiles() = default;
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;
  ~ScratchFiles() { clear(); }

  /// The kept file of `path`, taken out of the table; none when there is none or the name
  /// no longer leads to it (removed, or replaced by another file).
  std::optional<KeptScratch> take(const std::filesystem::path& path) {
    auto it = kept_.find(path);
    if (it == kept_.end()) return std::nullopt;
    KeptScratch kept = std::move(it->second);
    kept_.erase(it);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_dev != kept.state.device || st.st_ino != kept.state.inode)
      return std::nullopt;
    return kept;
  }

  /// True when a file is kept for `path`.
  bool holds(const std::filesystem::path& path) const { return kept_.contains(path); }

  void keep(const std::filesystem::path& path, KeptScratch kept) { kept_[path] = std::move(kept); }

  /// Empties the kept file of `path`; false when none is kept. A file that replaced it
  /// under its name is deleted when the name is next opened, or with the table.
  bool empty(const std::filesystem::path& path) {
    auto it = kept_.find(path);
    if (it == kept_.end()) return false;
    ScratchState& state = it->second.state;
    if (state.length > 0 && ::ftruncate(::fileno(it->second.stream.file.get()), 0) == 0) state.length = 0;
    return true;
  }

  /// Closes every kept file and deletes what stands under its name.
  void clear() {
    for (const auto& [path, kept] : kept_) ::unlink(path.c_str());
    kept_.clear();
  }

 private:
  std::map<std::filesystem::path, KeptScratch> kept_;
};

struct ChannelTable {
  std::map<int, Channel> open;  ///< open channels by number
  ScratchFiles scratch;         ///< scratch files between their uses
  int failure = 0;              ///< the error of the last failed open or close
};

ChannelTable& table() {
  static ChannelTable t;
  return t;
}

const ResetRegistration kReset{close_all_channels};

const char* fopen_mode(OpenMode mode) {
  switch (mode) {
    case OpenMode::kOld: return "rb";
    case OpenMode::kNew: return "wbx";
    case OpenMode::kReplace: return "wb";
    case OpenMode::kAppend: return "ab";
    case OpenMode::kReplaceSafely:
    case OpenMode::kAppendSafely:
    case OpenMode::kScratch:
    case OpenMode::kTemporary: break;
  }
  return "rb";
}

Channel* find(int unit) {
  auto it = table().open.find(unit);
  return it == table().open.end() ? nullptr : &it->second;
}

/// `file` with a buffer of its own.
Stream buffered(FileHandle file) {
  Stream s;
  s.file = std::move(file);
  if (!s.file) return s;
  s.buffer = std::make_unique_for_overwrite<char[]>(kBufferBytes);
  std::setvbuf(s.file.get(), s.buffer.get(), _IOFBF, kBufferBytes);
  return s;
}

/// A stream on the temporary file `path`, made anew (see temp_files::create_temp_file).
Stream create_temporary(const std::filesystem::path& path) {
  const int fd = temp_files::create_temp_file(path);
  if (fd < 0) return {};
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) ::close(fd);
  return buffered(FileHandle{f});
}

/// Puts `c` on the scratch file of `path`: the kept one, positioned at its start (or at
/// its end, `at_end`), else one made anew in place of whatever stands under the name.
void open_scratch(Channel& c, const std::filesystem::path& path, bool at_end) {
  c.scratch = true;
  if (std::optional<KeptScratch> kept = table().scratch.take(path)) {
    const long to = at_end ? kept->state.length : 0;
    if (kept->state.at == to || std::fseek(kept->stream.file.get(), to, SEEK_SET) == 0) {
      std::clearerr(kept->stream.file.get());
      c.stream = std::move(kept->stream);
      c.state = kept->state;
      c.state.at = to;
      return;
    }
  }
  c.stream = create_temporary(path);
  struct stat st {};
  if (c.stream.file && ::fstat(::fileno(c.stream.file.get()), &st) != 0) c.stream = {};
  c.state = ScratchState{st.st_dev, st.st_ino, 0, 0};
}

/// Records in `error`, unless it holds an earlier one, the system's error of a failure
/// (EIO when it set none) and returns false.
bool failed(int& error) {
  if (error == 0) error = errno != 0 ? errno : EIO;
  return false;
}

/// Records the failure of an opening and returns false.
bool open_failed() {
  table().failure = 0;
  return failed(table().failure);
}

/// Closes a scratch channel: its file ends where the writing stopped (emptied for
/// `emptied`) and stays open for its next use. False when a record, the flush or the
/// ending failed.
bool close_scratch(Channel& c, bool emptied) {
  std::FILE* f = c.stream.file.get();
  errno = 0;
  if (std::fflush(f) != 0) failed(c.error);
  // An incomplete file is emptied: nobody reads half of it.
  const long end = emptied || c.error != 0 ? 0 : c.state.at;
  if (end < std::max(c.state.length, c.state.at) && ::ftruncate(::fileno(f), end) != 0) failed(c.error);
  c.state.length = end;
  table().scratch.keep(c.path, KeptScratch{std::move(c.stream), c.state});
  if (c.error != 0) table().failure = c.error;
  return c.error == 0;
}

/// Closes a temporary channel, deleting its file unless it was written whole and is kept.
bool close_temporary(Channel& c, CloseMode mode) {
  errno = 0;
  const bool closed = std::fclose(c.stream.file.release()) == 0;
  if (!closed) failed(c.error);
  const bool done = c.error == 0;
  if (!done || mode == CloseMode::kDelete) ::unlink(c.path.c_str());
  if (!done) table().failure = c.error;
  return done || mode == CloseMode::kDelete;
}

/// Opens `unit` for a safe mode: nothing touches the disk before the close.
bool open_safely(int unit, const std::filesystem::path& path, OpenMode mode) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!temp_files::folder_is_writable(folder)) return false;
  Channel c;
  c.path = path;
  c.safe = true;
  if (mode == OpenMode::kAppendSafely && std::filesystem::exists(path, ec)) {
    FileHandle old = file_reading::open(path).file;
    if (!old) return false;
    char buf[8192];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, old.get())) > 0) c.pending.append(buf, n);
    if (std::ferror(old.get())) return false;
  }
  table().open[unit] = std::move(c);
  return true;
}

}  // namespace

bool open_channel(int unit, const std::filesystem::path& path, OpenMode mode) {
  close_channel(unit);
  errno = 0;
  // Appending to a kept scratch file takes it up again at its end.
  const bool scratch = mode == OpenMode::kScratch || (mode == OpenMode::kAppend && table().scratch.holds(path));
  const bool temporary = mode == OpenMode::kTemporary;
  // A folder, FIFO or device behind the name is never written to (nor waited on). A new
  // file is created exclusively, which refuses anything already there by itself; so is a
  // scratch or temporary file, in place of whatever stood there, unless it is the scratch
  // file made so before.
  if (mode != OpenMode::kOld && mode != OpenMode::kNew && !scratch && !temporary &&
      file_reading::writable_target(path) != file_reading::Failure::kNone)
    return open_failed();
  if (mode == OpenMode::kReplaceSafely || mode == OpenMode::kAppendSafely) {
    if (open_safely(unit, path, mode)) return true;
    return open_failed();
  }
  Channel c;
  if (scratch) {
    open_scratch(c, path, mode == OpenMode::kAppend);
  } else if (temporary) {
    c.stream = create_temporary(path);
    c.temporary = true;
  } else if (mode == OpenMode::kOld) {
    c.stream = buffered(file_reading::open(path).file);
  } else {
    c.stream = buffered(FileHandle{std::fopen(path.c_str(), fopen_mode(mode))});
  }
  if (!c.stream.file) return open_failed();
  c.path = path;
  c.for_reading = mode == OpenMode::kOld;
  table().open[unit] = std::move(c);
  return true;
}

bool close_channel(int unit, CloseMode mode) {
  auto it = table().open.find(unit);
  if (it == table().open.end()) return true;
  Channel c = std::move(it->second);
  table().open.erase(it);
  if (c.safe) {
    if (mode == CloseMode::kDelete) return true;
    const atomic_file::Outcome outcome = atomic_file::replace(c.path, c.pending);
    if (outcome.failure != atomic_file::Failure::kNone) table().failure = outcome.error != 0 ? outcome.error : EIO;
    return outcome.failure == atomic_file::Failure::kNone;
  }
  if (c.scratch) return close_scratch(c, mode == CloseMode::kDelete) || mode == CloseMode::kDelete;
  if (c.temporary) return close_temporary(c, mode);
  errno = 0;
  if (c.stream.file && std::fclose(c.stream.file.release()) != 0 && !c.for_reading) failed(c.error);
  if (mode == CloseMode::kDelete) {
    std::error_code ec;
    std::filesystem::remove(c.path, ec);
    return true;
  }
  if (c.error != 0) table().failure = c.error;
  return c.error == 0;
}

std::error_code last_channel_failure() { return {table().failure, std::generic_category()}; }

bool channel_is_open(int unit) { return find(unit) != nullptr; }

std::filesystem::path channel_path(int unit) {
  const Channel* c = find(unit);
  return c ? c->path : std::filesystem::path{};
}

bool write_record(int unit, std::string_view record) {
  Channel* c = find(unit);
  if (c == nullptr || c->for_reading) return false;
  if (c->safe) {
    c->pending.append(record);
    c->pending.push_back('\n');
    return true;
  }
  if (c->error != 0) return false;
  std::FILE* f = c->stream.file.get();
  errno = 0;
  if (!record.empty() && std::fwrite(record.data(), 1, record.size(), f) != record.size()) return failed(c->error);
  if (std::fputc('\n', f) == EOF) return failed(c->error);
  c->state.at += static_cast<long>(record.size()) + 1;
  return true;
}

ReadStatus read_record(int unit, std::string& record) {
  Channel* c = find(unit);
  if (c == nullptr || !c->for_reading) return ReadStatus::kError;
  std::FILE* f = c->stream.file.get();
  record.clear();
  int ch = std::getc(f);
  if (ch == EOF) return std::ferror(f) ? ReadStatus::kError : ReadStatus::kEnd;
  while (ch != EOF && ch != '\n') {
    // A file that grows past the bound while it is read fails, as a longer one is refused at open.
    if (c->bytes_read + record.size() >= file_reading::kMaxFileBytes) return ReadStatus::kError;
    record.push_back(static_cast<char>(ch));
    ch = std::getc(f);
  }
  c->bytes_read += record.size() + 1;
  if (std::ferror(f)) return ReadStatus::kError;
  if (!record.empty() && record.back() == '\r') record.pop_back();
  if (c->at_start) {
    c->at_start = false;
    if (record.starts_with("\xEF\xBB\xBF")) record.erase(0, 3);
  }
  return ReadStatus::kOk;
}

void discard_scratch_file(const std::filesystem::path& path) {
  if (table().scratch.empty(path)) return;
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

void close_all_channels() {
  table().open.clear();
  table().scratch.clear();
}

}  // namespace qorv::core
