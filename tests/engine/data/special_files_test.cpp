// Every engine road that reads a file the user names, given a path that is not a regular
// file: each ends at once with its own file-error message and the data set unchanged.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/channels.h"
#include "engine/core/dialog_bridge.h"
#include "engine/core/workspace.h"
#include "engine/data/data_adding.h"
#include "engine/data/data_commands.h"
#include "engine/data/data_input.h"
#include "engine/data/support_files.h"
#include "shared/exchange_slots.h"
#include "shared/file_reading.h"
#include "tests/engine/data/old_data_set.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/special_files.h"

namespace {

using namespace qorv;
namespace fs = std::filesystem;
using qorv::testing::expect_old_data_set;
using zv_test::Special;

// Drives each engine road that opens a file the user names against special paths built by
// ZV_MAKE_SPECIAL_OR_SKIP. The roads are data input in its ASCII, text and TSD forms, adding a ZVD
// file, a BATCH command, a support file, a message file and, when built, the runner's print
// target. Each test times the call against kAtOnce and matches the messages dialog_script
// recorded. The fixture installs the old data set first, so expect_old_data_set can show that a
// refusal left it untouched. kFileBox is the first line of the file-specification error box,
// matched whole against single transcript lines.
const std::string kFileBox = "    Error in file specification! This could be due to one of the following:";

// Parameterised over the kinds of special path; every special is made inside folder_, so it lives
// only as long as this test's scratch folder.
class SpecialFileRoads : public qorv::testing::EngineTest, public ::testing::WithParamInterface<Special> {
 protected:
  void SetUp() override {
    // The base setup runs first so the engine workspace exists before the old data set is
    // installed into it.
    EngineTest::SetUp();
    qorv::testing::install_old_data_set();
  }

  // True only when one recorded line equals the given line exactly; a longer message that merely
  // contains it does not count.
  static bool shown(const std::string& line) {
    for (const std::string& t : dialog_script::transcript())
      if (t == line) return true;
    return false;
  }

  zv_test::ScratchFolder folder_{"zv-special-roads"};
};

TEST_P(SpecialFileRoads, TextAsciiAndTsdInputShowTheFileBox) {
  // Each input kind is paired with a file name whose extension suits that kind; every road is
  // tried in turn on its own special.
  const struct {
    int kind;
    const char* name;
  } roads[] = {{data::kInputAscii, "data.dat"}, {data::kInputText, "data.csv"}, {data::kInputTsd, "data.tsd"}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    // As root the unreadable file opens, and the ASCII dialogue comes before its first read.
    if (GetParam() == Special::kUnreadable && zv_test::running_as_root() && road.kind == data::kInputAscii) continue;
    // Builds this test's kind of special at the road's path, or skips when that kind cannot be
    // made here.
    ZV_MAKE_SPECIAL_OR_SKIP(GetParam(), folder_ / road.name);
    // The transcript is cleared so the checks below see only this road's dialogue, not the
    // previous road's.
    dialog_script::reset();
    // Answers yes to the question about a long reading time, so a road that asks it goes on to
    // open the file rather than stopping at the question.
    dialog_script::load("yesno \"can take a long time\" -> yes\n");
    // The kind and the file name are set where the request road of DATAINPUTMENU takes them from,
    // since no file dialogue is scripted here.
    core::set_slot(slots::kDataInputKind, road.kind);
    core::set_char_setting(charset::kDataFile, (folder_ / road.name).string());
    // Timing starts just before the call, so only the engine road is measured.
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    data::DATAINPUTMENU(status, data::DataInputRoad::kRequest);
    // Opening a FIFO for reading blocks until a writer appears, so a road that waited on one would
    // not return within kAtOnce.
    EXPECT_LT(zv_test::seconds_since(start), zv_test::kAtOnce);
    EXPECT_EQ(status, data::kInputFailed);
    // A file that opens but cannot be read fails at its first record, with the reader's
    // own read error.
    const bool read_error = dialog_script::transcript_text().find("rror in reading") != std::string::npos;
    EXPECT_TRUE(shown(kFileBox) || (GetParam() == Special::kUnreadable && read_error))
        << dialog_script::transcript_text();
    // A closed data-input channel shows that the failing road did not keep the file open.
    EXPECT_FALSE(core::channel_is_open(core::channel::kDataInput));
    expect_old_data_set();
  }
}

TEST_P(SpecialFileRoads, AddingAZvdFileNamesTheReason) {
  ZV_MAKE_SPECIAL_OR_SKIP(GetParam(), folder_ / "more.zvd");
  // The scripted file dialogue answers with the special's path, so ADDDATAFILE goes straight to
  // opening it.
  dialog_script::load("file -> \"" + (folder_ / "more.zvd").string() + "\"\n");
  const auto start = std::chrono::steady_clock::now();
  data::ADDDATAFILE();
  EXPECT_LT(zv_test::seconds_since(start), zv_test::kAtOnce);
  // Exactly two entries are expected: the scripted file question and the single error message,
  // with no further prompt after the refusal.
  ASSERT_EQ(dialog_script::transcript().size(), 2u) << dialog_script::transcript_text();
  // The reason differs by kind: a dangling link reports no such file, an unreadable file reports
  // whatever unreadable_reason gives for this platform and user, and every other special reports
  // that it is not a regular file.
  EXPECT_EQ(dialog_script::transcript()[1], "message error 0 Could not open this file " +
                                                 std::string(GetParam() == Special::kDanglingLink ? "No such file or directory"
                                                             : GetParam() == Special::kUnreadable ? zv_test::unreadable_reason()
                                                                                                  : "Not a regular file"));
  expect_old_data_set();
}

TEST_P(SpecialFileRoads, ABatchFileShowsTheFileBoxAndTheCommandsGoOn) {
  ZV_MAKE_SPECIAL_OR_SKIP(GetParam(), folder_ / "run.bat");
  const auto start = std::chrono::steady_clock::now();
  // The semicolon puts an assignment after the BATCH command on the same command line, so the test
  // can see whether the line goes on after the refusal.
  data::run_commands("BATCH " + (folder_ / "run.bat").string() + "; A = 1");
  EXPECT_LT(zv_test::seconds_since(start), zv_test::kAtOnce);
  EXPECT_TRUE(shown(kFileBox)) << dialog_script::transcript_text();
  EXPECT_EQ(core::globals().nvars, 2);  // A = 1 ran after the refusal
}

TEST_P(SpecialFileRoads, SupportAndMessageFilesAreMissingOrCorrupt) {
  if (GetParam() == Special::kUnreadable && zv_test::running_as_root())
    GTEST_SKIP() << "as root the unreadable support file opens; only its reads fail";
  // The program folder holds the special in place of each file; the installed folder holds
  // no calendar file.
  ZV_MAKE_SPECIAL_OR_SKIP(GetParam(), folder_ / "DATES.CSV");
  ZV_MAKE_SPECIAL_OR_SKIP(GetParam(), folder_ / "ERROR4.ZQT");
  // The program folder setting points both OPENSUPPORTFILE and SHOWMSGFILE at the scratch folder
  // that holds the two specials.
  core::set_char_setting(charset::kProgramFolder, folder_.string());
  const auto start = std::chrono::steady_clock::now();
  // A support file that cannot be opened makes OPENSUPPORTFILE return false.
  EXPECT_FALSE(data::OPENSUPPORTFILE("DATES.CSV", core::channel::kSupport));
  core::SHOWMSGFILE(3, 3);
  EXPECT_LT(zv_test::seconds_since(start), zv_test::kAtOnce);
  const std::vector<std::string> expected = {
      "message error 0 The file DATES.CSV is missing or corrupt. Unable to proceed.",
      "message error 0 The message file " + (folder_ / "ERROR4.ZQT").string() + " cannot be opened to show line 3."};
  // The whole transcript is compared, so these two messages must appear in this order and nothing
  // else may be shown.
  EXPECT_EQ(dialog_script::transcript(), expected);
}

class FileBound : public qorv::testing::EngineTest {};

// Not parameterised: this test needs a regular file whose only fault is its size.
TEST_F(FileBound, AFileOverTheBoundIsRefusedWithItsSize) {
  // Sparse: the bound is checked on the size before any byte is read.
  zv_test::ScratchFolder folder{"zv-special-roads"};
  const fs::path path = folder / "huge.csv";
  // An empty file is created first, because resize_file needs an existing file to extend.
  std::ofstream(path).flush();
  // One byte past the bound; resize_file extends the file with zero bytes, which a file system
  // with sparse files stores without writing them.
  fs::resize_file(path, file_reading::kMaxFileBytes + 1);
  qorv::testing::install_old_data_set();
  core::set_slot(slots::kDataInputKind, data::kInputText);
  core::set_char_setting(charset::kDataFile, path.string());
  int status = 0;
  const auto start = std::chrono::steady_clock::now();
  data::DATAINPUTMENU(status, data::DataInputRoad::kRequest);
  EXPECT_LT(zv_test::seconds_since(start), zv_test::kAtOnce);
  EXPECT_EQ(status, data::kInputFailed);
  // Only the last message is checked, so any prompt shown before the refusal does not matter.
  EXPECT_EQ(dialog_script::transcript().back(), "message error 0 File too large: more than 64 MB");
  expect_old_data_set();
}

// Every kind in kSpecials is run through each road; SpecialName gives each instance a readable
// test name.
INSTANTIATE_TEST_SUITE_P(EveryReader, SpecialFileRoads, ::testing::ValuesIn(zv_test::kSpecials),
                         zv_test::SpecialName{});

#ifdef ZV_QORV_RUN
// Built only when ZV_QORV_RUN gives the path of the runner program.
class SpecialPrintTarget : public ::testing::TestWithParam<Special> {};

// The runner's --print-data on a folder, FIFO or device link: "cannot write" at once, the
// special left as it was.
TEST_P(SpecialPrintTarget, TheRunnerRefusesToPrintThere) {
  const zv_test::ScratchFolder folder{"zv-special-print"};
  const fs::path target = folder / "printed.csv", errors = folder / "errors.txt";
  ZV_MAKE_SPECIAL_OR_SKIP(GetParam(), target);
  // The timeout bounds a runner that blocks on the target; standard output is discarded, standard
  // error goes to a file for the check below, and every path is single-quoted for the shell.
  const std::string command = std::string("timeout 10 '") + ZV_QORV_RUN + "' --print-data '" + target.string() +
                              "' > /dev/null 2> '" + errors.string() + "'";
  const auto start = std::chrono::steady_clock::now();
  // std::system returns a wait status here, which the macros below take apart.
  const int status = std::system(command.c_str());
  EXPECT_LT(zv_test::seconds_since(start), zv_test::kAtOnce);
  // Fails if the runner was ended by a signal rather than exiting on its own.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream in(errors);
  std::string first;
  // Only the first line of standard error is checked.
  std::getline(in, first);
  EXPECT_EQ(first, "qorv-run: cannot write " + target.string());
  // symlink_status inspects a link itself without following it, so a device link must still be a
  // link and a folder or FIFO must still be that type.
  EXPECT_EQ(fs::symlink_status(target).type(), zv_test::kept_type(GetParam()));
}

// Only the kinds in kWriteSpecials are tried as print targets.
INSTANTIATE_TEST_SUITE_P(Runner, SpecialPrintTarget, ::testing::ValuesIn(zv_test::kWriteSpecials),
                         zv_test::SpecialName{});
#endif

}  // namespace
