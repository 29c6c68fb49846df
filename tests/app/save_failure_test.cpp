// A data file the system stops writing midway: the user is told why, and whether the old
// file is kept or there was none.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/zvd_host.h"
#include "tests/app/app_test_support.h"
#include "tests/support/file_size_limit.h"

namespace {

using namespace zelvorin;
namespace fs = std::filesystem;

// Under a file-size limit (ulimit -f) smaller than the data set, a ZVD save names the
// limit, not a full disk, and tells a new name from an existing file.
TEST(SaveFailure, AFileSizeLimitIsNamedForANewAndAnExistingZvdFile) {
  const TestHome home;
  const ZvdRead sample = ReadZvdFile(zelvorin::testing::sample_folder() / "usmacro.zvd");
  ASSERT_TRUE(sample.workspace);
  const HostWorkspace& ws = *sample.workspace;
  constexpr rlim_t kSmallerThanTheFile = 1024;
  const struct {
    const char* name;
    bool existing;
    const char* ending;
  } cases[] = {
      {"new.zvd", false, "and no file was made."},
      {"old.zvd", true, "the old file kept."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = home.path / c.name;
    if (c.existing) std::ofstream(file) << "old\n";
    const std::string said = zv_test::with_file_size_limit(kSmallerThanTheFile, [&] {
      return WriteZvdFile(file, ws, 0, ws.shape.nobs - 1).toStdString();
    });
    EXPECT_EQ(said, "An error occurred while writing the file " + file.string() +
                        " (it would be larger than the file-size limit set for this program, ulimit -f): nothing was "
                        "saved, " + c.ending);
    EXPECT_EQ(fs::exists(file), c.existing);
    if (c.existing) {
      EXPECT_EQ(fs::file_size(file), 4u);
    }
  }
  for (const auto& entry : fs::directory_iterator(home.path))
    EXPECT_EQ(entry.path().filename().string().find(".zv-save"), std::string::npos) << entry.path();
}

}  // namespace
