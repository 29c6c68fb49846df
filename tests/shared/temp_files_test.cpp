#include "shared/temp_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

/// Sets XDG_RUNTIME_DIR for its lifetime and puts back what was there.
class RuntimeVariable {
 public:
  explicit RuntimeVariable(const std::optional<std::string>& value) {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
    if (value)
      ::setenv("XDG_RUNTIME_DIR", value->c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }
  ~RuntimeVariable() {
    if (old_)
      ::setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }
  RuntimeVariable(const RuntimeVariable&) = delete;
  RuntimeVariable& operator=(const RuntimeVariable&) = delete;

 private:
  std::optional<std::string> old_;
};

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
  for (const Case& c : cases) {
    const RuntimeVariable set(c.value);
    EXPECT_EQ(temp_files::runtime_folder(), c.expected) << c.value.value_or("(unset)");
  }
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

}  // namespace
