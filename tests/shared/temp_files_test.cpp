#include "shared/temp_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "tests/support/environment_variable.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

/// XDG_RUNTIME_DIR set (unset for nullopt) while it lives.
struct RuntimeVariable : zv_test::EnvironmentVariable {
  explicit RuntimeVariable(const std::optional<std::string>& value) : EnvironmentVariable("XDG_RUNTIME_DIR", value) {}
};

/// TMPDIR set while it lives.
struct TmpdirVariable : zv_test::EnvironmentVariable {
  explicit TmpdirVariable(const std::string& value) : EnvironmentVariable("TMPDIR", value) {}
};

/// Folders that `folder_is_writable` finds unwritable while it lives, whoever runs the
/// test (the superuser writes into a folder of mode 0500).
class UnwritableFolder {
 public:
  explicit UnwritableFolder(const fs::path& folder) {
    refused() = folder;
    old_ = temp_files::set_write_check([](const fs::path& f) { return f != refused() && ::access(f.c_str(), W_OK) == 0; });
  }
  ~UnwritableFolder() { temp_files::set_write_check(old_); }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

 private:
  static fs::path& refused() {
    static fs::path folder;
    return folder;
  }
  temp_files::WriteCheck old_;
};

std::string temp_file_text(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

mode_t mode_of(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

/// The id of a process that has ended.
pid_t ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST(RuntimeFolder, OnlyAPrivateFolderOfOursIsTaken) {
  const zv_test::ScratchFolder scratch("runtime-folder");
  const fs::path mine = scratch.path() / "mine", open = scratch.path() / "open", file = scratch.path() / "file";
  fs::create_directory(mine);
  fs::create_directory(open);
  ::chmod(mine.c_str(), 0700);
  ::chmod(open.c_str(), 0755);
  std::ofstream(file) << "x";
  struct Case {
    std::optional<std::string> value;
    fs::path expected;
  };
  const Case cases[] = {
      {std::nullopt, {}},
      {"", {}},
      {mine.string(), mine},
      {"relative/name", {}},
      {open.string(), {}},                                // others may read it
      {file.string(), {}},                                // not a folder
      {(scratch.path() / "gone").string(), {}},           // not there
  };
  const UnwritableFolder locked(scratch.path() / "locked");
  fs::create_directory(scratch.path() / "locked");
  ::chmod((scratch.path() / "locked").c_str(), 0700);
  for (const Case& c : cases) {
    const RuntimeVariable set(c.value);
    EXPECT_EQ(temp_files::runtime_folder(), c.expected) << c.value.value_or("(unset)");
  }
  const RuntimeVariable set((scratch.path() / "locked").string());  // ours, private, but read-only
  EXPECT_EQ(temp_files::runtime_folder(), fs::path());
}

TEST(RuntimeFolder, TemporaryFilesGoThereWhenNoFolderIsConfigured) {
  const zv_test::ScratchFolder scratch("runtime-folder");
  const fs::path runtime = scratch.path() / "runtime";
  fs::create_directory(runtime);
  ::chmod(runtime.c_str(), 0700);
  const RuntimeVariable set(runtime.string());
  const temp_files::TempFolder chosen = temp_files::resolve_temp_folder("");
  EXPECT_EQ(chosen.folder.parent_path(), runtime);
  EXPECT_TRUE(temp_files::folder_is_writable(chosen.folder));
  std::string why;
  EXPECT_EQ(temp_files::scratch_base(why), runtime);
  EXPECT_TRUE(why.empty());
}

// A read-only runtime folder counts as absent: the private folder goes under TMPDIR.
// With neither, there is no folder, and why is said.
TEST(RuntimeFolder, AnUnwritableOneFallsBackToAPrivateFolderUnderTmpdir) {
  const zv_test::ScratchFolder scratch("runtime-folder");
  const fs::path runtime = scratch.path() / "runtime", tmp = scratch.path() / "tmp";
  fs::create_directory(runtime);
  fs::create_directory(tmp);
  ::chmod(runtime.c_str(), 0700);
  const RuntimeVariable set(runtime.string());
  const TmpdirVariable tmpdir(tmp.string());
  const UnwritableFolder locked(runtime);
  const temp_files::TempFolder chosen = temp_files::resolve_temp_folder("");
  EXPECT_EQ(chosen.folder.parent_path(), tmp);
  EXPECT_TRUE(temp_files::folder_is_writable(chosen.folder));

  const TmpdirVariable none((scratch.path() / "missing").string());
  const temp_files::TempFolder nothing = temp_files::resolve_temp_folder("");
  EXPECT_EQ(nothing.folder, fs::path());
  EXPECT_NE(nothing.why, "");
}

// Someone else holding the per-user name in a shared TMPDIR (a link, a file, another
// user's folder) never sends us to TMPDIR itself: a new private folder of ours beside it.
TEST(PrivateUserFolder, ANameHeldBySomeoneElseGivesANewFolderOfOurs) {
  const zv_test::ScratchFolder scratch("user-folder");
  const RuntimeVariable no_runtime(std::nullopt);
  const TmpdirVariable tmpdir(scratch.string());
  const fs::path name = scratch.path() / ("zelvorin-" + std::to_string(::getuid()));
  const fs::path elsewhere = scratch.path() / "elsewhere";
  fs::create_directory(elsewhere);
  struct Holder {
    const char* what;
    std::function<void()> plant;
  };
  const Holder holders[] = {
      {"a link to a folder of ours", [&] { fs::create_directory_symlink(elsewhere, name); }},
      {"a file", [&] { std::ofstream(name) << "x"; }},
      {"another user's folder", [&] {
         fs::create_directory(name);
         if (::chown(name.c_str(), 4321, 4321) != 0) fs::remove(name);  // only the superuser can
       }},
  };
  for (const Holder& h : holders) {
    h.plant();
    const bool held = fs::exists(fs::symlink_status(name));
    const temp_files::TempFolder chosen = temp_files::resolve_temp_folder("");
    EXPECT_NE(chosen.folder, scratch.path()) << h.what;
    EXPECT_EQ(chosen.folder.parent_path(), scratch.path()) << h.what;
    if (held) {
      EXPECT_NE(chosen.folder, name) << h.what;
    }
    EXPECT_EQ(mode_of(chosen.folder), 0700u) << h.what;
    EXPECT_TRUE(fs::is_empty(elsewhere)) << h.what;
    std::error_code ec;
    fs::remove_all(chosen.folder, ec);
    fs::remove_all(name, ec);
  }
}

// A temporary file is made anew whatever stands under its name: a link planted there is
// replaced, never followed, and the file it leads to keeps its bytes.
TEST(CreateTempFile, NeverFollowsWhatStandsUnderTheName) {
  const zv_test::ScratchFolder scratch("create-temp");
  const fs::path victim = scratch.path() / "victim.txt";
  const fs::path name = scratch.path() / "plot1.$$$";
  struct Case {
    const char* what;
    std::function<void()> plant;
    int error;  ///< 0: made
  };
  const Case cases[] = {
      {"nothing", [] {}, 0},
      {"an old file", [&] { std::ofstream(name) << "old"; }, 0},
      {"a link to another file", [&] { fs::create_symlink(victim, name); }, 0},
      {"a dangling link", [&] { fs::create_symlink(scratch.path() / "nowhere", name); }, 0},
      {"a FIFO", [&] { ::mkfifo(name.c_str(), 0600); }, 0},
      {"a folder", [&] { fs::create_directory(name); }, EEXIST},
  };
  for (const Case& c : cases) {
    std::ofstream(victim) << "precious\n";
    c.plant();
    errno = 0;
    const int fd = temp_files::create_temp_file(name);
    EXPECT_EQ(fd < 0 ? errno : 0, c.error) << c.what;
    if (fd >= 0) {
      EXPECT_EQ(::write(fd, "plot", 4), 4);
      ::close(fd);
      EXPECT_EQ(temp_file_text(name), "plot") << c.what;
      EXPECT_EQ(mode_of(name), 0600u) << c.what;
    }
    EXPECT_EQ(temp_file_text(victim), "precious\n") << c.what;
    EXPECT_FALSE(fs::exists(scratch.path() / "nowhere")) << c.what;
    std::error_code ec;
    fs::remove_all(name, ec);
  }
  errno = 0;
  EXPECT_EQ(temp_files::create_temp_file("plot1.$$$"), -1);  // never in the working folder
  EXPECT_EQ(errno, ENOENT);
}

// A run folder is made by one mkdir that must succeed: a name someone took first (a
// folder open to all, a link to a folder of theirs) gives another name, and what they
// made is left alone.
TEST(PrivateFolder, ATakenNameIsNeverUsed) {
  const zv_test::ScratchFolder scratch("private-folder");
  const fs::path theirs = scratch.path() / "theirs";
  fs::create_directory(theirs);
  const fs::path name = scratch.path() / ("qorv-run-" + std::to_string(::getpid()));
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"free", [] {}},
      {"a folder open to all", [&] {
         fs::create_directory(name);
         ::chmod(name.c_str(), 0777);
       }},
      {"a link to a folder of theirs", [&] { fs::create_directory_symlink(theirs, name); }},
  };
  for (const Case& c : cases) {
    c.plant();
    const bool taken = fs::exists(fs::symlink_status(name));
    const temp_files::PrivateFolder made = temp_files::make_private_folder(scratch.path(), "qorv-run-");
    ASSERT_FALSE(made.folder.empty()) << c.what << ": " << made.why;
    EXPECT_EQ(made.folder.parent_path(), scratch.path()) << c.what;
    EXPECT_EQ(made.folder == name, !taken) << c.what;
    if (taken) {
      EXPECT_TRUE(made.folder.filename().string().starts_with(name.filename().string() + "-")) << c.what;
    }
    EXPECT_EQ(mode_of(made.folder), 0700u) << c.what;
    EXPECT_TRUE(fs::is_empty(theirs)) << c.what;
    std::error_code ec;
    fs::remove_all(made.folder, ec);
    fs::remove(name, ec);
  }
  const temp_files::PrivateFolder none = temp_files::make_private_folder(scratch.path() / "missing", "run-");
  EXPECT_EQ(none.folder, fs::path());
  EXPECT_NE(none.why.find("missing"), std::string::npos) << none.why;
}

// At start the run folders of our own programs that have ended go; nothing else does.
TEST(StaleRunFolders, OnlyOursOfEndedProcessesAreRemoved) {
  const zv_test::ScratchFolder scratch("stale-runs");
  const std::string dead = std::to_string(ended_process());
  const fs::path target = scratch.path() / "target";
  fs::create_directory(target);
  std::ofstream(target / "kept") << "x";
  struct Entry {
    std::string name;
    std::function<void(const fs::path&)> make;
    bool removed;
  };
  const auto folder = [](const fs::path& p) {
    fs::create_directory(p);
    std::ofstream(p / "J$.OOO") << "page";
  };
  const std::vector<Entry> entries = {
      {"run-" + dead, folder, true},
      {"run-" + dead + "-a1B2c3", folder, true},
      {"run-" + std::to_string(::getpid()), folder, false},  // this process
      {"run-" + std::to_string(::getppid()), folder, false},  // a live one
      {"run-" + dead + "x", folder, false},                   // not a name of ours
      {"zelvorin-" + dead, folder, false},
      {"run-" + dead + "-Lnk123", [&](const fs::path& p) { fs::create_directory_symlink(target, p); }, false},
      {"run-" + dead + "-File12", [](const fs::path& p) { std::ofstream(p) << "x"; }, false},
  };
  for (const Entry& e : entries) e.make(scratch.path() / e.name);
  EXPECT_EQ(temp_files::remove_stale_run_folders(scratch.path()), 2);
  for (const Entry& e : entries)
    EXPECT_EQ(fs::exists(fs::symlink_status(scratch.path() / e.name)), !e.removed) << e.name;
  EXPECT_TRUE(fs::exists(target / "kept"));
}

}  // namespace
