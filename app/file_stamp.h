// What tells one state of a file on disk from another: the program notes it when it reads
// or writes its data file, and compares before writing over that file again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace zelvorin {

struct FileStamp {
  std::uint64_t device = 0;  ///< the file system and the file on it: a file put in place
  std::uint64_t inode = 0;   ///< under the name by another program is another file
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;  ///< last modification, nanoseconds since the epoch
  /// Last change of contents or attributes, nanoseconds since the epoch. Unlike the
  /// modification time, which tools put back after writing in place (touch -r, rsync -t,
  /// editors that keep times), no user's tool can set it.
  std::int64_t status_changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

/// The stamp of the regular file `file` (links followed); empty when there is none.
std::optional<FileStamp> stamp_of(const std::filesystem::path& file);

/// True when `a` and `b` name the same file by their absolute, normalised names (links in
/// folders resolved where they exist), whether or not the file exists now.
bool same_file_name(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace zelvorin
