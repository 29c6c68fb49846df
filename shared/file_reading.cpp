#include "shared/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace file_reading {

namespace {

/// A result that says why nothing was opened or read.
template <class Result>
Result refusal(Failure failure, std::string message) {
  Result out;
  out.failure = failure;
  out.system_message = std::move(message);
  return out;
}

/// A descriptor that closes itself.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = other.release();
    }
    return *this;
  }
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

/// A regular file open for reading and the size it had when opened, or why there is none.
struct RegularFile {
  Descriptor descriptor;
  std::size_t size = 0;
  Failure failure = Failure::kNone;
  std::string system_message;
};

/// `path` opened read-only if it is a regular file of at most `limit` bytes.
RegularFile open_regular(const std::filesystem::path& path, std::size_t limit) {
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer; it is refused below.
  // On the regular files accepted the flag changes nothing, so it stays.
  Descriptor descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (descriptor.get() < 0) return refusal<RegularFile>(Failure::kCannotOpen, std::strerror(errno));
  struct stat info {};
  if (::fstat(descriptor.get(), &info) != 0) return refusal<RegularFile>(Failure::kCannotOpen, std::strerror(errno));
  if (!S_ISREG(info.st_mode))
    return refusal<RegularFile>(Failure::kNotRegular, describe(Failure::kNotRegular, limit));
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit)
    return refusal<RegularFile>(Failure::kTooLarge, describe(Failure::kTooLarge, limit));
  RegularFile out;
  out.descriptor = std::move(descriptor);
  out.size = static_cast<std::size_t>(info.st_size);
  return out;
}

}  // namespace

Opened open(const std::filesystem::path& path, std::size_t limit) {
  RegularFile regular = open_regular(path, limit);
  if (regular.failure != Failure::kNone) return refusal<Opened>(regular.failure, std::move(regular.system_message));
  std::FILE* stream = ::fdopen(regular.descriptor.get(), "rb");
  if (stream == nullptr) return refusal<Opened>(Failure::kCannotOpen, std::strerror(errno));
  regular.descriptor.release();
  Opened out;
  out.file.reset(stream);
  return out;
}

Contents read_all(const std::filesystem::path& path, std::size_t limit) {
  RegularFile regular = open_regular(path, limit);
  if (regular.failure != Failure::kNone) return refusal<Contents>(regular.failure, std::move(regular.system_message));
  Contents out;
  try {
    // Room for one byte more than the file holds, so that the read after the one that
    // takes the whole file finds its end; a file that grew meanwhile gets more room, up to
    // one byte past the limit.
    out.bytes.resize(regular.size + 1);
    std::size_t have = 0;
    for (;;) {
      if (have == out.bytes.size()) out.bytes.resize(std::min(limit + 1, 2 * have));
      const ssize_t got = ::read(regular.descriptor.get(), out.bytes.data() + have, out.bytes.size() - have);
      if (got < 0) {
        if (errno == EINTR) continue;
        return refusal<Contents>(Failure::kCannotRead, std::strerror(errno));
      }
      if (got == 0) break;
      have += static_cast<std::size_t>(got);
      if (have > limit) return refusal<Contents>(Failure::kTooLarge, describe(Failure::kTooLarge, limit));
    }
    out.bytes.resize(have);
  } catch (const std::bad_alloc&) {
    return refusal<Contents>(Failure::kCannotRead, std::strerror(ENOMEM));
  }
  return out;
}

bool is_readable_file(const std::filesystem::path& path) { return open(path).failure == Failure::kNone; }

Failure writable_target(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Failure::kNone;
  return S_ISREG(info.st_mode) ? Failure::kNone : Failure::kNotRegular;
}

std::string describe(Failure failure, std::size_t limit) {
  switch (failure) {
    case Failure::kNone: return {};
    case Failure::kCannotOpen:
    case Failure::kCannotRead: return "The file could not be read";
    case Failure::kNotRegular: return "Not a regular file";
    case Failure::kTooLarge:
      if (limit >= (std::size_t{1} << 20)) return "File too large: more than " + std::to_string(limit >> 20) + " MB";
      return "File too large: more than " + std::to_string(limit) + " bytes";
  }
  return {};
}

}  // namespace file_reading
