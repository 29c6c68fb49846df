// The editor panel file and its modes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/channels.h"
#include "engine/core/output_files.h"
#include "engine/core/report_writer.h"
#include "tests/engine/core/long_temp_folder.h"
#include "tests/support/dialog_script/dialog_script.h"

namespace {

namespace fs = std::filesystem;
using namespace qorv::core;

class EditorPanelTest : public qorv::testing::LongTempFolderTest {
 protected:
  fs::path panel() const { return folder_ / "J$.TTT"; }
};

// Creating the panel a second time must truncate it and zero panel_lines: the two lines already
// written are lost, and the file, read after close_channel, holds only the line written after the
// second create.
TEST_F(EditorPanelTest, CreatingTwiceStartsAnEmptyFileAndCounter) {
  int status = -1;
  OPENTEMPFILE(kCreatePanel, status);
  EXPECT_EQ(status, 0);
  WRITELINE("%Syntax:", channel::kEditorPanel);
  WRITELINE(" Y X", channel::kEditorPanel);
  EXPECT_EQ(report_writer().panel_lines, 2);
  OPENTEMPFILE(kCreatePanel, status);
  EXPECT_EQ(report_writer().panel_lines, 0);
  WRITELINE(" Z", channel::kEditorPanel);
  close_channel(channel::kEditorPanel);
  EXPECT_EQ(contents(panel()), " Z\n");
}

TEST_F(EditorPanelTest, DeletingClosesAndEmptiesAndOtherModesDoNothing) {
  int status = -1;
  OPENTEMPFILE(kCreatePanel, status);
  WRITELINE(" kept", channel::kEditorPanel);
  OPENTEMPFILE(2, status);  // no such mode: file, channel and counter untouched
  EXPECT_TRUE(channel_is_open(channel::kEditorPanel));
  EXPECT_EQ(report_writer().panel_lines, 1);
  // fs::file_size throws when the file is absent, so these checks also require that deleting
  // leaves the panel file in place with zero bytes rather than removing it.
  OPENTEMPFILE(kDeletePanel, status);
  EXPECT_FALSE(channel_is_open(channel::kEditorPanel));
  EXPECT_EQ(fs::file_size(panel()), 0u) << "nothing of the panel is left";
  // A second delete, with the channel already closed, must leave the empty file as it is.
  OPENTEMPFILE(kDeletePanel, status);  // nothing left to delete
  EXPECT_EQ(fs::file_size(panel()), 0u);
}

// The temp folder setting points at a directory that does not exist. panel_lines is preset to 5 so
// that the failed create can be seen to reset it to 0 anyway. The single message box carries the
// system's error text for the path.
TEST_F(EditorPanelTest, AFolderThatCannotTakeTheFileGivesStatusOne) {
  set_char_setting(charset::kTempFolder, (root_ / "missing").string());
  report_writer().panel_lines = 5;
  int status = 0;
  OPENTEMPFILE(kCreatePanel, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(report_writer().panel_lines, 0);
  ASSERT_EQ(dialog_script::transcript().size(), 1u);
  EXPECT_EQ(dialog_script::transcript()[0],
            "message error 0 Unable to create temporary file " + (root_ / "missing").string() +
                ": No such file or directory Try changing temporary file location in Options Startup or consult "
                "system administrator.");
  // A line written to the panel channel after the failed create must not bring the missing folder
  // into existence.
  WRITELINE(" lost", channel::kEditorPanel);
  EXPECT_FALSE(fs::exists(root_ / "missing"));
}

class OutputFileTest : public qorv::testing::LongTempFolderTest {};

// The dialog script answers the save dialog with target. The test checks that the old contents
// stay until close_channel, and that the file then holds only the records written through
// kUserOutput.
TEST_F(OutputFileTest, AnExistingFileIsReplacedByTheCallersRecordsOnly) {
  const fs::path target = root_ / "saved data.DAT";
  std::ofstream(target) << "old contents\n";
  dialog_script::load("file \"save data DAT\" -> \"" + target.string() + "\"\n");
  int kind = kTextDataFile;
  std::string name;
  OPENFILE(kind, "DAT", name);
  EXPECT_EQ(kind, kTextDataFile);
  EXPECT_EQ(name, target.string());
  ASSERT_TRUE(channel_is_open(channel::kUserOutput));
  write_record(channel::kUserOutput, "1 2 3");
  EXPECT_EQ(contents(target), "old contents\n");  // untouched until the new file is complete
  EXPECT_TRUE(close_channel(channel::kUserOutput));
  EXPECT_EQ(contents(target), "1 2 3\n");
}

// The ZVD kind is still named through the dialog, but OPENFILE opens no user output channel and
// creates nothing at the chosen path.
TEST_F(OutputFileTest, ZvdKindLeavesNoChannelAndNoFile) {
  const fs::path target = root_ / "new.ZVD";
  dialog_script::load("file -> \"" + target.string() + "\"\n");
  int kind = kZvdDataFile;
  std::string name;
  OPENFILE(kind, "ZVD", name);
  EXPECT_EQ(kind, kZvdDataFile);
  EXPECT_FALSE(channel_is_open(channel::kUserOutput));
  EXPECT_FALSE(fs::exists(target));
}

// With kDataFile set, the name is that setting plus the requested extension, and the empty
// transcript shows no dialog was opened.
TEST_F(OutputFileTest, TheDataFileSettingNamesTheFileWithoutADialog) {
  set_char_setting(charset::kDataFile, (root_ / "MYEQ").string());
  int kind = kEditorTextFile;
  std::string name;
  OPENFILE(kind, "EQU", name);
  EXPECT_EQ(kind, kEditorTextFile);
  EXPECT_EQ(name, (root_ / "MYEQ.EQU").string());
  EXPECT_TRUE(dialog_script::transcript().empty());
}

TEST_F(OutputFileTest, CancelOrAFolderThatCannotTakeTheFileReturnsKindZero) {
  // The first dialog is cancelled once. Later dialogs return a path inside a folder that does not
  // exist, so all three calls end with kind 0 and no open channel.
  dialog_script::load("file -> cancel once\nfile -> \"" + (root_ / "no folder" / "x.LST").string() + "\"\n");
  for (int start : {kEditorTextFile, kEditorTextFile, kZvdDataFile}) {
    int kind = start;
    std::string name;
    OPENFILE(kind, "LST", name);
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(channel_is_open(channel::kUserOutput));
  }
  const std::string transcript = dialog_script::transcript_text();
  // Two of the three calls reach the bad folder, so the error box must appear exactly twice; the
  // cancel gives none.
  std::size_t boxes = 0;
  for (std::size_t at = transcript.find("Error in file specification!"); at != std::string::npos;
       at = transcript.find("Error in file specification!", at + 1))
    ++boxes;
  EXPECT_EQ(boxes, 2u);  // not after the cancel
  EXPECT_FALSE(fs::exists(root_ / "no folder"));
}

}  // namespace
