// Temporary files whose writing fails part way (a full disk, here a file size limit in a
// child process): none of them is shown or used, and the user is told which folder failed
// and why, on every road that writes one.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/channels.h"
#include "engine/core/dialog_bridge.h"
#include "engine/core/output_files.h"
#include "engine/core/plot_writer.h"
#include "engine/core/report_writer.h"
#include "engine/core/results_page.h"
#include "engine/core/screen_editor.h"
#include "engine/core/workspace.h"
#include "shared/exchange_slots.h"
#include "tests/engine/core/long_temp_folder.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using namespace qorv::core;

/// Room for a few lines only: every file below is longer.
constexpr rlim_t kRoom = 2048;

constexpr std::string_view kTryChanging =
    "Try changing temporary file location in Options Startup or consult system administrator";

class TempFileFailures : public qorv::testing::LongTempFolderTest {
 protected:
  /// "" when `line` is the message box of `first_line` naming the folder (its middle may be
  /// cut for length, never its end) and a full disk's reason, whole; else what is wrong.
  std::string check_message(const std::string& line, std::string_view first_line) const {
    const std::string start = "message error 0 " + std::string(first_line) + " ";
    const std::string tail = folder_.filename().string().substr(40) + ": File too large " + std::string(kTryChanging);
    if (line.starts_with(start) && line.find(tail) != std::string::npos) return "";
    return "said: " + line;
  }
  /// "" when the transcript holds that message and nothing else (no page shown).
  std::string only_message(std::string_view first_line) const {
    const std::vector<std::string> transcript = dialog_script::transcript();
    if (transcript.size() == 1) return check_message(transcript[0], first_line);
    std::string said = "the transcript holds:";
    for (const std::string& line : transcript) said += "\n  " + line;
    return said;
  }
};

/// The lines of a long page: more than `kRoom` bytes.
std::vector<std::string> long_lines() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 199; ++i) lines.push_back(" line " + std::to_string(i) + " 1234567890.123456789");
  return lines;
}

TEST_F(TempFileFailures, AResultsPageCutShortIsNotShown) {
  struct Road {
    const char* name;
    std::vector<std::string> page, model;
  };
  const Road roads[] = {
      {"results page", long_lines(), {}},
      {"model page", {" short"}, long_lines()},
  };
  for (const Road& road : roads) {
    const std::string said = zv_test::with_file_size_limit(kRoom, [&] {
      dialog_script::load("results -> close\n");
      SHOWRESULTS(kOpenPage);
      for (const std::string& line : road.page) WRITELINE(line, 6);
      for (const std::string& line : road.model) write_record(channel::kModelPage, line);
      SHOWRESULTS(kShowPageWithModel);
      if (std::string bad = only_message("Unable to create temporary file"); !bad.empty()) return bad;
      // The next page, small enough, is shown whole.
      dialog_script::take_transcript_text();
      SHOWRESULTS(kOpenPage);
      WRITELINE(" small", 6);
      SHOWRESULTS(kShowPage);
      const auto pages = dialog_script::pages();
      return pages.size() == 1 && dialog_script::page_has(pages[0], "small") ? std::string()
                                                                             : "the next page was not shown";
    });
    EXPECT_EQ(said, "") << road.name;
  }
}

TEST_F(TempFileFailures, APlotFileCutShortIsDeletedAndNotShown) {
  const std::string said = zv_test::with_file_size_limit(kRoom, [&] {
    globals().frequency = 1;
    set_slot(slots::kPlotCounters, slots::make_plot_counters(2, 7));
    set_slot(slots::kShowPlotsNow, 1);
    std::vector<double> data(2000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = 0.001 * static_cast<double>(i);
    const std::vector<int> columns = {1};
    const std::vector<std::string> names = {"X"};
    int type = 1, status = -1;
    std::string title = "A plot";
    PLOTSERIES(data, 2000, 2000, 0, 0, columns, 1, names, 0.0, 2000, type, title, status);
    if (status != kPlotNotCreated) return std::string("status ") + std::to_string(status);
    if (slot(slots::kPlotCounters) != slots::make_plot_counters(2, 7)) return std::string("counters moved");
    if (fs::exists(folder_ / "plot8.$$$")) return std::string("the cut file is left");
    return only_message("Unable to create temporary file - graph will not be shown!");
  });
  EXPECT_EQ(said, "");
}

TEST_F(TempFileFailures, AnEditorPanelCutShortIsEmptiedAndDropped) {
  const std::string said = zv_test::with_file_size_limit(kRoom, [&] {
    int status = -1;
    OPENTEMPFILE(kCreatePanel, status);
    for (const std::string& line : long_lines()) WRITELINE(line, channel::kEditorPanel);
    dialog_script::load("text -> \"Y X\"\n");
    std::string text(78 * 40, ' ');
    EDITTEXTFILE("Title", 78, 40, kNoHelp, status, 1, "LST", text);
    if (fs::file_size(folder_ / "J$.TTT") != 0) return std::string("the cut panel was left for the editor");
    if (channel_is_open(channel::kEditorPanel)) return std::string("the panel channel goes on after a gap");
    const std::vector<std::string> transcript = dialog_script::transcript();
    if (transcript.empty()) return std::string("no message before the editor");
    return check_message(transcript[0], "Unable to create temporary file");
  });
  EXPECT_EQ(said, "");
}

TEST_F(TempFileFailures, AnEquationBoxFileCutShortIsNotOffered) {
  const std::string said = zv_test::with_file_size_limit(kRoom, [&] {
    set_slot(slots::kEquationBoxRequest, slots::kTrue);
    dialog_script::load("text -> \"Y X\"\n");
    std::string text(78 * 40, ' ');
    EditorCursor cursor;
    SCREENEDITOR(text, cursor, 1, "LST", 2);
    if (slot(slots::kEquationBoxDone) != 0) return std::string("the program is told to read it");
    return check_message(dialog_script::transcript().back(), "Unable to create temporary file");
  });
  EXPECT_EQ(said, "");
}

// The message names the folder and the reason and keeps every word of its own: a long
// folder loses its middle (never inside a character), the box's 255 characters at most.
TEST_F(TempFileFailures, TheMessageKeepsItsWordsWhateverTheFolder) {
  const std::error_code full(ENOSPC, std::generic_category());
  set_char_setting(charset::kTempFolder, "/run/user/1000/zelvorin-1000/run-42/");
  EXPECT_EQ(temp_file_message(kTempFileMessage, full),
            "Unable to create temporary file\r/run/user/1000/zelvorin-1000/run-42: No space left on device\r"
            "Try changing temporary file location in Options Startup or consult system administrator.");
  for (const std::string lead : {"/", "/x"}) {  // the cut falls on either byte of a character
    std::string folder = lead;
    for (int i = 0; i < 150; ++i) folder += "\xC3\xA9";  // "é"
    set_char_setting(charset::kTempFolder, folder + "/run-42");
    const std::string said = temp_file_message(kTempFileMessage, full);
    EXPECT_LE(said.size(), static_cast<std::size_t>(kMessageWidth));
    EXPECT_TRUE(said.starts_with("Unable to create temporary file\r" + lead + "\xC3\xA9")) << said;
    EXPECT_TRUE(said.ends_with("\xC3\xA9/run-42: No space left on device\r" + std::string(kTryChanging) + "."))
        << said;
    EXPECT_NE(said.find("\xA9...\xC3"), std::string::npos) << said;
    for (std::size_t at = 0; at < said.size(); ++at) {
      if (said[at] == '\xC3') {
        EXPECT_EQ(said[at + 1], '\xA9') << at;
      } else if (said[at] == '\xA9') {
        EXPECT_EQ(said[at - 1], '\xC3') << at;
      }
    }
  }
}

// With no temporary folder at all (none could be made at start), no file is made in the
// working folder and the message says there is no folder.
TEST_F(TempFileFailures, NoFolderMakesNoFileInTheWorkingFolder) {
  set_char_setting(charset::kTempFolder, "");
  const fs::path working = fs::current_path();
  fs::current_path(folder_);
  SHOWRESULTS(kOpenPage);
  WRITELINE(" line", 6);
  SHOWRESULTS(kShowPage);
  int status = 0;
  OPENTEMPFILE(kCreatePanel, status);
  fs::current_path(working);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(fs::is_empty(folder_));
  const std::vector<std::string> transcript = dialog_script::transcript();
  ASSERT_EQ(transcript.size(), 2u);
  for (const std::string& line : transcript)
    EXPECT_EQ(line, "message error 0 Unable to create temporary file There is no folder for temporary files Try "
                    "changing temporary file location in Options Startup or consult system administrator.");
}

}  // namespace
