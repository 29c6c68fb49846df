#include "engine/core/channels.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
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

struct Channel {
  Stream stream;                ///< the open stream (none for the safe modes)
  std::filesystem::path path;   ///< the file it is open on
  bool for_reading = false;     ///< opened kOld; the others write
  bool at_start = true;         ///< no record read yet (the byte-order mark check)
  bool safe = false;            ///< a safe mode: records collect in `pending`
  bool scratch = false;         ///< a scratch file: kept open when the channel closes
  std::size_t bytes_read = 0;   ///< bytes taken so far, bounded by file_reading::kMaxFileBytes
  std::string pending;          ///< the new file's bytes, written on a clean close
};

/// A scratch file between its uses: the open stream and the file it was created as.
struct KeptScratch {
  Stream stream;
  dev_t device = 0;
  ino_t inode = 0;
};

/// True when `path` still names the file `kept` has open (nobody removed or replaced it).
bool still_named(const KeptScratch& kept, const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_dev == kept.device && st.st_ino == kept.inode;
}

/// The scratch files kept open, by name. They are deleted when the table goes: when the
/// engine returns to its load-time state, and when the process ends.
class ScratchFiles {
 public:
  ScratchFiles() = default;
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;
  ~ScratchFiles() { clear(); }

  /// The kept stream of `path`, taken out of the table; none when there is none or the
  /// name no longer leads to it.
  Stream take(const std::filesystem::path& path) {
    auto it = kept_.find(path);
    if (it == kept_.end()) return {};
    const bool usable = still_named(it->second, path);
    Stream stream = std::move(it->second.stream);
    kept_.erase(it);
    return usable ? std::move(stream) : Stream{};
  }

  /// True when a stream is kept for `path`.
  bool holds(const std::filesystem::path& path) const { return kept_.contains(path); }

  /// Keeps `stream`, open on `path`, for the next use of that name.
  void keep(const std::filesystem::path& path, Stream stream) {
    KeptScratch kept;
    struct stat st {};
    if (::fstat(::fileno(stream.file.get()), &st) != 0) return;  // closed: the file stays as it is
    kept.device = st.st_dev;
    kept.inode = st.st_ino;
    kept.stream = std::move(stream);
    kept_[path] = std::move(kept);
  }

  /// Empties the kept file of `path`; false when there is none.
  bool empty(const std::filesystem::path& path) {
    auto it = kept_.find(path);
    if (it == kept_.end() || !still_named(it->second, path)) return false;
    return ::ftruncate(::fileno(it->second.stream.file.get()), 0) == 0;
  }

  /// Closes and deletes every kept file that its name still leads to.
  void clear() {
    for (auto& [path, kept] : kept_) {
      if (still_named(kept, path)) ::unlink(path.c_str());
    }
    kept_.clear();
  }

 private:
  std::map<std::filesystem::path, KeptScratch> kept_;
};

struct ChannelTable {
  std::map<int, Channel> open;  ///< open channels by number
  ScratchFiles scratch;         ///< scratch files between their uses
};

ChannelTable& table() {
  static ChannelTable t;
  return t;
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

/// The stream of a scratch channel: the kept one rewound (or at its end for appending),
/// else a file made anew in its place.
Stream scratch_stream(const std::filesystem::path& path, bool at_end) {
  Stream s = table().scratch.take(path);
  if (s.file) {
    std::clearerr(s.file.get());
    if (std::fseek(s.file.get(), 0, at_end ? SEEK_END : SEEK_SET) == 0) return s;
  }
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return buffered(FileHandle{std::fopen(path.c_str(), "wbx")});
}

/// Flushes a scratch channel's stream and ends its file where the writing stopped.
bool end_scratch_file(std::FILE* f) {
  const long end = std::fflush(f) == 0 ? std::ftell(f) : -1L;
  return end >= 0 && ::ftruncate(::fileno(f), end) == 0;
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
    case OpenMode::kScratch: break;
  }
  return "rb";
}

Channel* find(int unit) {
  auto it = table().open.find(unit);
  return it == table().open.end() ? nullptr : &it->second;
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
  // A folder, FIFO or device behind the name is never written to (nor waited on); a new
  // file is created exclusively, which refuses anything already there by itself.
  if (mode != OpenMode::kOld && mode != OpenMode::kNew &&
      file_reading::writable_target(path) != file_reading::Failure::kNone)
    return false;
  if (mode == OpenMode::kReplaceSafely || mode == OpenMode::kAppendSafely) return open_safely(unit, path, mode);
  Channel c;
  if (mode == OpenMode::kScratch) {
    c.stream = scratch_stream(path, false);
    c.scratch = true;
  } else if (mode == OpenMode::kAppend && table().scratch.holds(path)) {
    c.stream = scratch_stream(path, true);  // a kept scratch file goes on at its end
    c.scratch = true;
  } else if (mode == OpenMode::kOld) {
    c.stream = buffered(file_reading::open(path).file);
  } else {
    c.stream = buffered(FileHandle{std::fopen(path.c_str(), fopen_mode(mode))});
  }
  if (!c.stream.file) return false;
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
    return mode == CloseMode::kDelete || atomic_file::replace(c.path, c.pending).failure == atomic_file::Failure::kNone;
  }
  if (c.scratch) {
    std::FILE* f = c.stream.file.get();
    const bool ended = mode == CloseMode::kDelete ? std::fflush(f) == 0 && ::ftruncate(::fileno(f), 0) == 0
                                                  : end_scratch_file(f);
    table().scratch.keep(c.path, std::move(c.stream));
    return ended || mode == CloseMode::kDelete;
  }
  c.stream = {};  // closes the stream
  if (mode == CloseMode::kDelete) {
    std::error_code ec;
    std::filesystem::remove(c.path, ec);
  }
  return true;
}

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
  std::FILE* f = c->stream.file.get();
  if (!record.empty() && std::fwrite(record.data(), 1, record.size(), f) != record.size()) {
    return false;
  }
  return std::fputc('\n', f) != EOF;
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
