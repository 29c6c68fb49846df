// Reading a data file into the workspace through the entries of the data input menu, and
// finding support files.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/channels.h"
#include "engine/core/workspace.h"
#include "engine/data/data_import.h"
#include "engine/data/data_set.h"
#include "engine/data/support_files.h"
#include "engine/data/text_records.h"
#include "tests/engine/data/import_files.h"
#include "tests/support/address_space.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "shared/file_reading.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/sanitizers.h"
#include "tests/support/line_feed_file.h"
#include "tests/support/scratch_folder.h"

namespace qorv::data {
namespace {

using testing::corpus;

// Every import in these tests goes through the data-input channel.
constexpr int kUnit = core::channel::kDataInput;

// SetUp installs a two-observation data set named OLD at frequency 2 from 1950, so
// expect_old_data_set can show that a refused or declined import left the workspace as it was.
class DataImport : public qorv::testing::EngineTest {
 protected:
  /// A small annual data set in the workspace, to see whether a refusal leaves it.
  void SetUp() override {
    EngineTest::SetUp();
    DataSet old;
    old.nobs = 2;
    old.frequency = 2;
    old.start_year = 1950;
    old.names = {"OLD"};
    old.descs = {"kept"};
    old.values = {7, 8};
    install_data_set(old);
  }

  static void open(const std::string& name) { open_path(corpus(name)); }
  static void open_path(const std::filesystem::path& path) {
    ASSERT_TRUE(core::open_channel(kUnit, path, core::OpenMode::kOld));
  }

  static void expect_old_data_set() {
    const auto& g = core::globals();
    EXPECT_EQ(g.nobs, 2);
    EXPECT_EQ(g.nvars, 1);
    EXPECT_EQ(g.frequency, 2);
    EXPECT_EQ(g.start_year, 1950);
    EXPECT_EQ(core::variable_name(1), "OLD");
    EXPECT_EQ(core::data_at(2, 1), 8.0);
  }
};

TEST_F(DataImport, TextFileReplacesTheWorkspace) {
  dialog_script::load("yesno \"can take a long time\" -> yes");
  open("text/crlf_bom.csv");
  // The import closes the channel it read from, whether it succeeds or not.
  EXPECT_TRUE(IMPORTTEXTFILE(kUnit));
  EXPECT_FALSE(core::channel_is_open(kUnit));
  const auto& g = core::globals();
  EXPECT_EQ(g.nobs, 5);
  EXPECT_EQ(g.nvars, 2);
  EXPECT_EQ(g.frequency, 4);
  EXPECT_EQ(g.periods_per_year, 4);
  // The two-digit year 90 is stored with a century base of 1900.
  EXPECT_EQ(g.start_year, 90);
  EXPECT_EQ(g.start_period, 1);
  EXPECT_EQ(g.century_base, 1900);
  EXPECT_EQ(g.max_vars, 200);
  EXPECT_EQ(core::variable_name(1), "X");
  EXPECT_EQ(core::variable_desc(1), "Output");
  EXPECT_EQ(core::variable_name(2), "Y");
  // Only two variables were read, so variable slot 3 has an empty name.
  EXPECT_EQ(core::variable_name(3), "");
  EXPECT_EQ(core::data_at(4, 1), 400.0);
  EXPECT_EQ(core::data_at(5, 2), 50.0);
  EXPECT_EQ(dialog_script::transcript().back(),
            "message information 0  Text file imported successfully. Please check the "
            "imported data carefully before using it!");
}

TEST_F(DataImport, RefusedOrDeclinedFileLeavesTheWorkspace) {
  // The first yes/no question is answered yes once and every later one no, so gap.csv is read and
  // then refused, while clean.csv is declined before it is read.
  dialog_script::load("yesno -> yes once\nyesno -> no");
  open("text/gap.csv");
  EXPECT_FALSE(IMPORTTEXTFILE(kUnit));
  EXPECT_FALSE(core::channel_is_open(kUnit));
  expect_old_data_set();
  EXPECT_EQ(dialog_script::transcript().back(),
            "message information 0  Error in reading the file! Line 4, column 1: the date "
            "\"1993\" does not follow \"1991\".");

  // Declining the long-read question returns false and leaves the old data set, like a refusal.
  open("text/clean.csv");
  EXPECT_FALSE(IMPORTTEXTFILE(kUnit));
  EXPECT_FALSE(core::channel_is_open(kUnit));
  expect_old_data_set();

  open("tsd/blank_name.tsd");
  EXPECT_FALSE(IMPORTTSDFILE(kUnit));
  expect_old_data_set();
  EXPECT_EQ(dialog_script::transcript().back(),
            "message error 0 Blank name encountered in TSD file! Data not read. Line 4.");
}

TEST_F(DataImport, TsdFileReplacesTheWorkspace) {
  open("tsd/two_series.tsd");
  EXPECT_TRUE(IMPORTTSDFILE(kUnit));
  EXPECT_FALSE(core::channel_is_open(kUnit));
  EXPECT_EQ(core::globals().nobs, 44);
  EXPECT_EQ(core::globals().max_vars, 200);
  EXPECT_EQ(core::variable_name(2), "Y");
  // The first observation of Y is missing in the file's span, and is stored as the missing value.
  EXPECT_EQ(core::data_at(1, 2), limits::kMissing);
  EXPECT_EQ(core::data_at(9, 2), 101.0);
  EXPECT_EQ(dialog_script::transcript().back(),
            "message information 0  TSD File two_series.tsd imported successfully. Please "
            "check the imported data carefully before using it!");
}

/// Imports the file open on the data-input channel with at most `bytes` of address space,
/// shows the last message on the error stream and ends the process: 0 when the three rows
/// were read.
[[noreturn]] void import_within(std::size_t bytes) {
  // Only the soft limit on address space is lowered; the hard limit stays unlimited. The call runs
  // in the child process that EXPECT_EXIT forks.
  const rlimit limit{bytes, RLIM_INFINITY};
  ::setrlimit(RLIMIT_AS, &limit);
  const bool read = IMPORTTEXTFILE(kUnit);
  std::fputs(dialog_script::transcript().back().c_str(), stderr);
  // _Exit ends the child without running destructors. Exit code 0 needs the import to succeed with
  // three observations and a last X of 5.
  std::_Exit(read && core::globals().nobs == 3 && core::data_at(3, 1) == 5.0 ? 0 : 1);
}

// Memory follows the data, not the count of lines: the blank records are dropped as they
// are read (their lines still count), and a child process given no more address space than
// it holds plus four times the file's size reads the file.
TEST_F(DataImport, AFileOfLineFeedsUpToTheCapReadsInAFewTimesItsSize) {
  const zv_test::ScratchFolder folder("zv-line-feeds");
  const auto path = folder / "feeds.csv";
  ASSERT_TRUE(zv_test::write_line_feed_file(path));
  // The file is exactly as large as file_reading::kMaxFileBytes allows.
  ASSERT_EQ(std::filesystem::file_size(path), file_reading::kMaxFileBytes);
  open_path(path);
  // Blank records are dropped as they are read, but still counted, so size() and kept() differ.
  const auto records = read_all_records(kUnit, BlankRecords::kDrop);
  core::close_channel(kUnit);
  ASSERT_TRUE(records.has_value());
  // Every byte after the file's head is a line feed and yields one dropped line, on top of the
  // four lines that are kept.
  EXPECT_EQ(records->size(), 4 + file_reading::kMaxFileBytes - zv_test::kLineFeedFileHead.size());
  EXPECT_EQ(records->kept(), 4u);
  EXPECT_EQ((*records)[3], "3,5");

  // The second half measures address space, so it is skipped when the address sanitizer reserves
  // its own.
  if (zv_test::kAddressSanitizer) GTEST_SKIP() << "the sanitizer reserves address space of its own";
  dialog_script::load("yesno \"can take a long time\" -> yes");
  open_path(path);
  // The child's limit is what the process already uses plus four times the file size; the pattern
  // is matched against the last message it writes to the error stream.
  EXPECT_EXIT(import_within(zv_test::address_space_in_use() + 4 * file_reading::kMaxFileBytes),
              ::testing::ExitedWithCode(0), "imported successfully");
  core::close_channel(kUnit);
}

TEST_F(DataImport, SupportFilesComeFromTheProgramFolderOrAreReportedMissing) {
  const zv_test::ScratchFolder folder("zv-support");
  std::ofstream(folder / "TABLE.CSV") << "1,2\n";
  // The program-folder setting needs a trailing separator so that a file name can be appended to
  // it directly.
  core::set_char_setting(charset::kProgramFolder, folder.string() + "/");

  EXPECT_EQ(find_support_file("TABLE.CSV"), folder / "TABLE.CSV");
  ASSERT_TRUE(OPENSUPPORTFILE("TABLE.CSV", core::channel::kSupport));
  std::string record;
  // read_record returns the line without its line ending.
  EXPECT_EQ(core::read_record(core::channel::kSupport, record), core::ReadStatus::kOk);
  EXPECT_EQ(record, "1,2");
  core::close_channel(core::channel::kSupport);

  // A missing file makes find_support_file return nothing. OPENSUPPORTFILE then shows the
  // missing-file error and returns false.
  EXPECT_FALSE(find_support_file("ABSENT.CSV"));
  EXPECT_FALSE(OPENSUPPORTFILE("ABSENT.CSV", core::channel::kSupport));
  EXPECT_EQ(dialog_script::transcript().back(),
            "message error 0 The file ABSENT.CSV is missing or corrupt. Unable to proceed.");
}

}  // namespace
}  // namespace qorv::data
