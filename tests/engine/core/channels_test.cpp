// Numbered channels and free-format records: what reaches the file, what comes back, and
// that a closed channel never creates one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/channels.h"
#include "engine/core/engine_state.h"
#include "engine/core/list_directed.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace qorv::core;

// Adds a scratch folder to the engine fixture for the files the channel tests create.
class ChannelsTest : public qorv::testing::EngineTest {
 protected:
  void TearDown() override {
    // Channels are engine state, so they are closed before the base teardown; a test that stops
    // early then leaves no channel open for the next test.
    close_all_channels();
    EngineTest::TearDown();
  }

  fs::path file(const std::string& name) const { return dir_ / name; }

  // Read in binary so carriage returns and NUL bytes are compared exactly as they sit on disk.
  static std::string bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Inode of the file, or 0 when stat fails (for instance, the file is absent). It tells rewriting
  // a file in place apart from putting a new file at the same path.
  static ino_t ino(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  }
  // Written in binary so the CRLF endings a test supplies reach the disk untranslated.
  static void put(const fs::path& p, const std::string& content) {
    std::ofstream(p, std::ios::binary) << content;
  }
  // Collects records until read_record returns anything other than kOk, so both the end of the
  // file and an error stop the loop.
  static std::vector<std::string> records(int unit) {
    std::vector<std::string> out;
    std::string r;
    while (read_record(unit, r) == ReadStatus::kOk) out.push_back(r);
    return out;
  }

  zv_test::ScratchFolder dir_{"zv-channels"};
};

// Each write_record adds one newline after the record and nothing else. The expected 14 bytes
// trace as 8 for the first record plus its newline (9), one newline for the empty record (10), and
// 3 bytes plus newline for the record with the NUL (14). Reading it back with kOld returns the
// same three records, trailing blanks and all.
TEST_F(ChannelsTest, RecordsKeepTrailingBlanksAndHighBytes) {
  const fs::path p = file("page.txt");
  ASSERT_TRUE(open_channel(57, p, OpenMode::kReplace));
  EXPECT_TRUE(write_record(57, " Caf\xE9   "));
  EXPECT_TRUE(write_record(57, ""));
  // Built with an explicit length of 3 so the NUL stays inside the record instead of ending the
  // literal.
  EXPECT_TRUE(write_record(57, std::string("A\0B", 3)));
  close_channel(57);
  EXPECT_EQ(bytes(p), std::string(" Caf\xE9   \n\nA\0B\n", 14));

  ASSERT_TRUE(open_channel(57, p, OpenMode::kOld));
  EXPECT_EQ(records(57), (std::vector<std::string>{" Caf\xE9   ", "", std::string("A\0B", 3)}));
}

// The second file has the leading byte order mark, CRLF endings and a final line end; the first
// has LF only and no end after "last". Both must give the same four records, the empty one
// included.
TEST_F(ChannelsTest, CrlfWithByteOrderMarkReadsLikeItsLfTwin) {
  put(file("lf.txt"), "X Y \n1,2\n\nlast");
  put(file("crlf.txt"), "\xEF\xBB\xBFX Y \r\n1,2\r\n\r\nlast\r\n");
  ASSERT_TRUE(open_channel(8, file("lf.txt"), OpenMode::kOld));
  ASSERT_TRUE(open_channel(18, file("crlf.txt"), OpenMode::kOld));
  const std::vector<std::string> expected{"X Y ", "1,2", "", "last"};
  EXPECT_EQ(records(8), expected);
  EXPECT_EQ(records(18), expected);
  std::string r;
  // After the last record a further read reports kEnd, not an error.
  EXPECT_EQ(read_record(18, r), ReadStatus::kEnd);
}

TEST_F(ChannelsTest, OpenModes) {
  const fs::path p = file("data.txt");
  EXPECT_FALSE(open_channel(9, p, OpenMode::kOld)) << "an absent file is not old";
  EXPECT_FALSE(channel_is_open(9));

  put(p, "old\n");
  // kNew fails on a file that exists and must leave its contents untouched.
  EXPECT_FALSE(open_channel(9, p, OpenMode::kNew)) << "a present file is not new";
  EXPECT_EQ(bytes(p), "old\n");

  ASSERT_TRUE(open_channel(9, p, OpenMode::kAppend));
  write_record(9, "more");
  // Re-opening a channel closes (and keeps) what it had.
  ASSERT_TRUE(open_channel(9, file("other.txt"), OpenMode::kNew));
  EXPECT_EQ(bytes(p), "old\nmore\n");
  // channel_path follows the channel to its new file.
  EXPECT_EQ(channel_path(9), file("other.txt"));

  ASSERT_TRUE(open_channel(10, p, OpenMode::kReplace));
  write_record(10, "new");
  // kKeep leaves the file on disk; kDelete, used further down, removes it.
  close_channel(10, CloseMode::kKeep);
  EXPECT_EQ(bytes(p), "new\n");

  ASSERT_TRUE(open_channel(10, p, OpenMode::kOld));
  // A channel opened kOld refuses writes, and write_record reports that as false.
  EXPECT_FALSE(write_record(10, "x")) << "a channel opened old is read only";
  close_channel(10, CloseMode::kDelete);
  EXPECT_FALSE(fs::exists(p));
  EXPECT_FALSE(channel_is_open(10));

  // Opening fails when the folder does not exist; no folder is created.
  EXPECT_FALSE(open_channel(10, dir_ / "missing-folder" / "x.txt", OpenMode::kReplace));
}

// In the safe modes the records go elsewhere until the close, and the named file changes only when
// the close succeeds.
TEST_F(ChannelsTest, SafeModesReplaceTheFileOnlyWhenComplete) {
  const fs::path p = file("saved.OUT");
  put(p, "old\n");
  ASSERT_TRUE(open_channel(10, p, OpenMode::kReplaceSafely));
  write_record(10, "new");
  EXPECT_EQ(bytes(p), "old\n") << "the old file stands while the new one is written";
  EXPECT_EQ(channel_path(10), p);
  EXPECT_TRUE(close_channel(10));
  EXPECT_EQ(bytes(p), "new\n");

  ASSERT_TRUE(open_channel(10, p, OpenMode::kAppendSafely));
  write_record(10, "more");
  EXPECT_TRUE(close_channel(10));
  EXPECT_EQ(bytes(p), "new\nmore\n");

  // Dropped records, or a reset, leave the file as it was.
  ASSERT_TRUE(open_channel(9, p, OpenMode::kReplaceSafely));
  write_record(9, "dropped");
  // A deleting close of a safe channel throws away its records and leaves the saved file as it
  // was.
  close_channel(9, CloseMode::kDelete);
  ASSERT_TRUE(open_channel(9, p, OpenMode::kReplaceSafely));
  write_record(9, "dropped");
  // Resetting the engine with a safe channel still open drops its records in the same way.
  reset_engine_state();
  EXPECT_EQ(bytes(p), "new\nmore\n");
  // The saved file should be the folder's only entry, so any leftover temporary file would make
  // this first entry differ from p.
  EXPECT_EQ(fs::directory_iterator(dir_)->path(), p) << "no temporary file is left behind";

  // A failed safe open must not leave the channel marked open.
  EXPECT_FALSE(open_channel(9, dir_ / "missing-folder" / "x.OUT", OpenMode::kReplaceSafely));
  EXPECT_FALSE(channel_is_open(9));
}

// A scratch file is made once: later uses rewrite the same file, a close ends it at what
// was written, a deleting close empties it, and the reset deletes it. A name whose file
// went away or was replaced gets a file of its own again.
TEST_F(ChannelsTest, ScratchFilesAreMadeOnceAndRewrittenInPlace) {
  const fs::path p = file("J$.OOO");
  // Called fresh each time, so each check compares the inode that is there now with the one
  // recorded at the first close.
  const auto inode = [&] { return ino(p); };
  // A file left at the scratch path before its first use is overwritten, not appended to.
  put(p, "left by an earlier session\n");
  ASSERT_TRUE(open_channel(57, p, OpenMode::kScratch));
  write_record(57, "a longer first page");
  EXPECT_TRUE(close_channel(57));
  EXPECT_EQ(bytes(p), "a longer first page\n");
  const ino_t first = inode();

  ASSERT_TRUE(open_channel(57, p, OpenMode::kScratch));
  write_record(57, "short");
  EXPECT_TRUE(close_channel(57));
  // The shorter second page leaves no tail of the longer first one, because the close cuts the
  // file at what was written.
  EXPECT_EQ(bytes(p), "short\n") << "nothing of the longer page is left";
  ASSERT_TRUE(open_channel(57, p, OpenMode::kAppend));
  write_record(57, "more");
  EXPECT_TRUE(close_channel(57));
  EXPECT_EQ(bytes(p), "short\nmore\n");
  // Appending and rewriting both kept the same inode, so the scratch file was reused, not made
  // again.
  EXPECT_EQ(inode(), first);

  ASSERT_TRUE(open_channel(57, p, OpenMode::kScratch));
  write_record(57, "dropped");
  EXPECT_TRUE(close_channel(57, CloseMode::kDelete));
  // A deleting close empties the scratch file but keeps it, with the same inode, checked below.
  EXPECT_EQ(bytes(p), "");
  // Discarding the engine's own scratch file leaves it empty and in place.
  discard_scratch_file(p);
  EXPECT_EQ(bytes(p), "");
  EXPECT_EQ(inode(), first);

  // Replaced by another file (as the results viewer writes an edited page back): that file
  // is not written through the old one, and the next opening puts a file of its own there.
  put(file("edited"), "edited page\n");
  // The rename puts a different file, with a different inode, at the scratch path.
  fs::rename(file("edited"), p);
  // The discard leaves the replacing file alone.
  discard_scratch_file(p);
  EXPECT_EQ(bytes(p), "edited page\n");
  // The next scratch open writes a file of its own rather than going through the replaced one.
  ASSERT_TRUE(open_channel(57, p, OpenMode::kScratch));
  write_record(57, "again");
  EXPECT_TRUE(close_channel(57));
  EXPECT_EQ(bytes(p), "again\n");
  fs::remove(p);
  // After removal, a scratch open and close recreates the file even with no record written.
  ASSERT_TRUE(open_channel(57, p, OpenMode::kScratch));
  EXPECT_TRUE(close_channel(57));
  EXPECT_TRUE(fs::exists(p));

  // The reset removes every scratch file, so the folder ends empty.
  reset_engine_state();
  EXPECT_TRUE(fs::is_empty(dir_)) << "the reset deletes the scratch files";
}

// A file system with little room left: a channel that writes its file directly reports
// the failed writing at its close, in every mode, and says why.
TEST_F(ChannelsTest, EveryWritingModeReportsAFullDiskAtItsClose) {
  const struct {
    const char* name;
    OpenMode mode;
  } modes[] = {{"new", OpenMode::kNew}, {"append", OpenMode::kAppend}, {"scratch", OpenMode::kScratch},
               {"temporary", OpenMode::kTemporary}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.name);
    const fs::path path = file(std::string(m.name) + ".txt");
    // With a 1024-byte limit, 200 records of 61 bytes each (12200 bytes) cannot fit. The lambda
    // returns an empty string only if the close reports the failure with file_too_large, and
    // otherwise names the step that went wrong.
    const std::string said = zv_test::with_file_size_limit(1024, [&]() -> std::string {
      if (!open_channel(20, path, m.mode)) return "not opened";
      for (int i = 0; i < 200; ++i) write_record(20, std::string(60, 'x'));
      if (close_channel(20)) return "the close said the file was whole";
      // The reason must be the file-too-large error itself, not just any failure.
      if (last_channel_failure() != std::errc::file_too_large) return "reason " + last_channel_failure().message();
      return "";
    });
    EXPECT_EQ(said, "");
  }
}

TEST_F(ChannelsTest, ClosedChannelTakesNothingAndCreatesNoFile) {
  const fs::path panel = file("J$.TTT");
  ASSERT_TRUE(open_channel(55, panel, OpenMode::kReplace));
  close_channel(55, CloseMode::kDelete);

  const fs::path old_cwd = fs::current_path();
  fs::current_path(dir_);  // where a "fort.55" would appear
  EXPECT_FALSE(write_record(55, "lost"));
  EXPECT_FALSE(write_list(55, std::vector<ListValue>{1.0}));
  std::string r;
  // Reading a closed channel is an error, not an end of file.
  EXPECT_EQ(read_record(55, r), ReadStatus::kError);
  fs::current_path(old_cwd);

  EXPECT_TRUE(fs::is_empty(dir_));
  // A closed channel reports no path.
  EXPECT_TRUE(channel_path(55).empty());
}

TEST_F(ChannelsTest, ResetClosesEveryChannel) {
  ASSERT_TRUE(open_channel(57, file("a"), OpenMode::kReplace));
  ASSERT_TRUE(open_channel(58, file("b"), OpenMode::kReplace));
  qorv::core::reset_engine_state();
  EXPECT_FALSE(channel_is_open(57));
  EXPECT_FALSE(channel_is_open(58));
}

constexpr double kUnread = -77.0;  // what a null leaves in its target

// count is the number of targets, items the number the reader reports it filled, and status how
// the statement ended.
struct ListCase {
  const char* text;
  int count;
  ListStatus status;
  int items;
  std::vector<double> values;  // the targets afterwards
};

// Lets gtest name a failing case by its input text.
void PrintTo(const ListCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ListReadTable : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListReadTable, ReadsOneStatement) {
  const ListCase& c = GetParam();
  // Each target starts at kUnread, so any target a null or a missing item leaves alone stays
  // visible.
  std::vector<double> v(c.count, kUnread);
  const ListReadResult r = read_numbers(c.text, v);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.items, c.items);
  EXPECT_EQ(v, c.values);
}

// Short name that keeps the table rows readable.
const double U = kUnread;
// In these rows r*v repeats v r times, r* alone gives r nulls, a slash ends the statement and
// leaves the remaining targets null, and line breaks separate items. D or d marks an exponent. Too
// few items gives kEnd with the count read so far. An error leaves the item count at the items
// before the bad field. A zero repeat count, an overflowing exponent, nan or inf, and quoted text
// read as a number are all errors.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListReadTable,
    ::testing::Values(
        ListCase{"1 2\t3", 3, ListStatus::kOk, 3, {1, 2, 3}},
        ListCase{"1, 2 ,3 , 4", 4, ListStatus::kOk, 4, {1, 2, 3, 4}},
        ListCase{"1,,3", 3, ListStatus::kOk, 3, {1, U, 3}},
        ListCase{",2", 2, ListStatus::kOk, 2, {U, 2}},
        ListCase{"3*1.5 2* 4", 6, ListStatus::kOk, 6, {1.5, 1.5, 1.5, U, U, 4}},
        ListCase{"4*7", 2, ListStatus::kOk, 2, {7, 7}},
        ListCase{"1.5D3 -2.5d-2 1E2 2e-1 +.5 5. -7", 7, ListStatus::kOk, 7,
                 {1500, -0.025, 100, 0.2, 0.5, 5, -7}},
        ListCase{"1 2 / 9", 4, ListStatus::kOk, 2, {1, 2, U, U}},
        ListCase{"1\n2\r\n\n  3 4 5", 3, ListStatus::kOk, 3, {1, 2, 3}},
        ListCase{"1,\n,3", 3, ListStatus::kOk, 3, {1, U, 3}},
        ListCase{"1 2", 3, ListStatus::kEnd, 2, {1, 2, U}},
        ListCase{"", 1, ListStatus::kEnd, 0, {U}},
        ListCase{"1 x 3", 3, ListStatus::kError, 1, {1, U, U}},
        ListCase{"1.5.2", 1, ListStatus::kError, 0, {U}},
        ListCase{"+-1", 1, ListStatus::kError, 0, {U}},
        ListCase{"0*5", 1, ListStatus::kError, 0, {U}},
        ListCase{"1e400", 1, ListStatus::kError, 0, {U}},
        ListCase{"nan inf", 1, ListStatus::kError, 0, {U}},
        ListCase{"'1'", 1, ListStatus::kError, 0, {U}}));

// Each statement starts reading at the next record, and whatever is left on the last record it
// used is dropped.
TEST_F(ChannelsTest, EachStatementStartsANewRecordAndDropsTheRestOfItsLast) {
  put(file("in.dat"), "1 2\r\n3 4 5\r\n6 7\r\n\r\n");
  ASSERT_TRUE(open_channel(8, file("in.dat"), OpenMode::kOld));
  std::vector<double> a(3), b(2), c(1, kUnread);
  EXPECT_EQ(read_numbers(8, a).status, ListStatus::kOk);
  EXPECT_EQ(a, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(read_numbers(8, b).status, ListStatus::kOk);  // "4 5" are dropped
  EXPECT_EQ(b, (std::vector<double>{6, 7}));
  EXPECT_EQ(read_numbers(8, c).status, ListStatus::kEnd);  // a blank record, then nothing
  EXPECT_EQ(c[0], kUnread);
}

TEST_F(ChannelsTest, TextAndIntegerItems) {
  std::string name = "keep", quoted, path;
  int n = 0, m = 9;
  double x = 0;
  // Each target points at a string, an int or a double, and the item is read according to that
  // type.
  const std::vector<ListTarget> t{&quoted, &n, &x, &path, &name, &m};
  // Traced: the doubled quote inside the quotes gives one quote, 3 goes to n, 2*0.5 fills x and
  // path, and the two empty fields that follow are nulls for name and m. "q" falls past the sixth
  // target, and the status is still kOk.
  const ListReadResult r = read_list("'it''s, here' 3 2*0.5,, ,\"q\"", t);
  EXPECT_EQ(r.status, ListStatus::kOk);
  EXPECT_EQ(quoted, "it's, here");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(x, 0.5);
  EXPECT_EQ(path, "0.5");  // the second copy goes to a text item as its word
  EXPECT_EQ(name, "keep");
  EXPECT_EQ(m, 9) << "an empty field before a quoted text is a null";

  int k = 0;
  const std::vector<ListTarget> one{&k};
  // A value with a fraction is refused for an int target.
  EXPECT_EQ(read_list("1.5", one).status, ListStatus::kError);
  // A quote that is never closed is an error.
  EXPECT_EQ(read_list("'open", std::vector<ListTarget>{&name}).status, ListStatus::kError);
}

TEST_F(ChannelsTest, WrittenListReadsBackExactly) {
  const double third = 1.0 / 3.0;
  const std::vector<ListValue> items{1.0, third, -2.5e-12, 3, std::string_view("AB"),
                                     std::numeric_limits<double>::quiet_NaN()};
  // The record begins with a blank before the first item.
  EXPECT_EQ(list_record(items).substr(0, 3), " 1 ");
  // Text is written bare, and the NaN is written as the number the read back below expects.
  EXPECT_TRUE(list_record(items).ends_with(" AB 8934567"));

  const fs::path p = file("list.txt");
  ASSERT_TRUE(open_channel(66, p, OpenMode::kReplace));
  ASSERT_TRUE(write_list(66, items));
  close_channel(66);
  ASSERT_TRUE(open_channel(66, p, OpenMode::kOld));
  double a = 0, b = 0, c = 0, f = 0;
  int d = 0;
  std::string e;
  const std::vector<ListTarget> t{&a, &b, &c, &d, &e, &f};
  EXPECT_EQ(read_list(66, t).status, ListStatus::kOk);
  EXPECT_EQ(a, 1.0);
  // Exact equality for 1/3 requires every digit needed to restore the double to be written.
  EXPECT_EQ(b, third);
  EXPECT_EQ(c, -2.5e-12);
  EXPECT_EQ(d, 3);
  EXPECT_EQ(e, "AB");
  EXPECT_EQ(f, 8934567.0);
}

}  // namespace
