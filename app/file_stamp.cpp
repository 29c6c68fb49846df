/*
 * Reads a file's identity, size and times with stat, and compares two file names after resolving
 * them as far as the file system allows.
 */
#include "app/file_stamp.h"

#include <sys/stat.h>

namespace zelvorin {

std::optional<FileStamp> stamp_of(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::int64_t>(st.st_size);
  // Seconds and nanoseconds are joined into one count: 1 s and 500000000 ns give 1500000000.
  const auto nanoseconds = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  stamp.modified_ns = nanoseconds(st.st_mtim);
  stamp.status_changed_ns = nanoseconds(st.st_ctim);
  return stamp;
}

bool same_file_name(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ea;
  std::error_code eb;
  const std::filesystem::path full_a = std::filesystem::weakly_canonical(a, ea);
  const std::filesystem::path full_b = std::filesystem::weakly_canonical(b, eb);
  // If either name cannot be resolved, only a lexical comparison is left, without links resolved
  // or an absolute name.
  if (ea || eb) return a.lexically_normal() == b.lexically_normal();
  return full_a == full_b;
}

}  // namespace zelvorin
