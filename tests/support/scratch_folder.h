// A folder of a test's own under the system's temporary folder (TMPDIR): made new and
// private on construction, removed with everything in it on destruction. Every file a
// test writes goes into one, so that a run leaves TMPDIR as it found it (scripts/test.sh
// runs the suite in an empty TMPDIR and fails on anything left there).
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zv_test {

class ScratchFolder {
 public:
  /// "<tag>-XXXXXX" under the temporary folder, the X's made unique by mkdtemp(3), so that
  /// tests running side by side, and the folders of an earlier run, never meet. Throws
  /// std::system_error (a failure of the test) when the folder cannot be made.
  explicit ScratchFolder(const std::string& tag) : path_(make(tag)) {}
  /// Removes the folder, also when a test made folders in it unwritable; a forked child
  /// (a death test) leaves its parent's folder alone.
  ~ScratchFolder() {
    if (::getpid() == owner_) remove(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::string string() const { return path_.string(); }

 private:
  static std::filesystem::path make(const std::string& tag) {
    if (tag.find('/') != std::string::npos) throw std::invalid_argument("a scratch folder's tag names no folder: " + tag);
    std::string name = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "cannot make the scratch folder " + name);
    return name;
  }

  /// Gives the owner every right on `folder` and the folders in it (never through a link).
  static void open_up(const std::filesystem::path& folder) {
    ::chmod(folder.c_str(), S_IRWXU);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->symlink_status(ec).type() == std::filesystem::file_type::directory) open_up(it->path());
  }

  static void remove(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (ec) {
      open_up(folder);
      ec.clear();
      std::filesystem::remove_all(folder, ec);
    }
    if (ec) ADD_FAILURE() << "the scratch folder " << folder << " is left behind: " << ec.message();
  }

  std::filesystem::path path_;  ///< the folder
  pid_t owner_ = ::getpid();    ///< the process that made it
};

}  // namespace zv_test
