// Messages that name a file keep their own words whole however long the name: the name is
// shortened in its middle so that the sentence fits the message box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/dialog_bridge.h"
#include "engine/core/file_names.h"
#include "engine/core/results_page.h"
#include "engine/core/workspace.h"
#include "engine/data/data_import.h"
#include "engine/data/data_saving.h"
#include "engine/data/data_set.h"
#include "shared/exchange_slots.h"
#include "shared/qorv_api.h"
#include "tests/engine/data/import_files.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/scratch_folder.h"

namespace qorv::data {
namespace {

namespace fs = std::filesystem;

/// One road to a message that names a file.
struct PathRoad {
  const char* name;
  std::function<void()> run;  ///< takes the road (dialogs answered by the script loaded)
  std::string script;         ///< the stand-in's answers
  std::string line_start;     ///< the transcript line up to the message text
  std::string before;         ///< the message's words before the name
  std::string path;           ///< the name as the message would give it whole
  std::string after;          ///< the message's words after the name
  std::string line_end;       ///< the transcript line after the message text
};

/// The text of the first transcript line of `road`'s message: the line that starts with
/// its start and its words before the name.
std::string message_of(const PathRoad& road) {
  for (const std::string& line : dialog_script::transcript()) {
    if (!line.starts_with(road.line_start + road.before) || !line.ends_with(road.line_end)) continue;
    return line.substr(road.line_start.size(), line.size() - road.line_start.size() - road.line_end.size());
  }
  return {};
}

class PathMessages : public qorv::testing::EngineTest {
 protected:
  zv_test::ScratchFolder folder_{"zv-path-messages"};
};

TEST_F(PathMessages, ALongNameIsShortenedInItsMiddleAndTheSentenceKeptWhole) {
  // Names of 251 to 255 bytes, and paths of several such folders.
  const std::string long_name = std::string(251, 'n') + ".ZVD";
  const fs::path saved = folder_ / long_name;
  const std::string tsd_name = std::string(246, 't') + "_end.tsd";
  const fs::path tsd = folder_ / tsd_name;
  fs::copy_file(testing::corpus("tsd/two_series.tsd"), tsd);
  const fs::path deep_folder = folder_ / std::string(200, 'a') / std::string(200, 'b');
  const fs::path existing = folder_ / (std::string(250, 'r') + ".OUT");
  std::ofstream(existing) << "old\n";
  const std::string blank_ended = (folder_ / (std::string(240, 'x') + ".csv ")).string();

  DataSet data;
  data.nobs = 2;
  data.names = {"X"};
  data.descs = {""};
  data.values = {1, 2};
  install_data_set(data);

  const std::vector<PathRoad> roads = {
      {"saved", [] { SAVEDATA(kSaveZvd); }, "file -> \"" + saved.string() + "\"\n",
       "message information 0 ", "File ", saved.string(), " saved successfully.", ""},
      {"imported", [&tsd] {
         ASSERT_TRUE(core::open_channel(core::channel::kDataInput, tsd, core::OpenMode::kOld));
         IMPORTTSDFILE(core::channel::kDataInput);
       },
       "", "message information 0 ", " TSD File ", tsd_name,
       " imported successfully. Please check the imported data carefully before using it!", ""},
      {"refused: a name that ends with a blank", [&blank_ended] {
         const int16_t length = static_cast<int16_t>(blank_ended.size()), code = charset::kDataFile;
         REGISTERCHAR(blank_ended.data(), &length, &code);
         std::string name;
         EXPECT_FALSE(core::GETFILENAME(name, "CSV", core::kOpenFile));
       },
       "", "message error 0 ", "File name \"", blank_ended,
       "\" begins or ends with a blank. Nothing was read or written.", ""},
      {"refused: a results file that cannot be written", [] {
         core::SHOWRESULTS(core::kOpenPage);
         core::SHOWRESULTS(core::kShowPage);
       },
       "results -> save-results \"" + (deep_folder / "run.OUT").string() + "\"\n", "message error 0 ",
       "Could not save to this file ", (deep_folder / "run.OUT").string(), "", ""},
      {"refused: no message file", [&deep_folder] {
         core::set_char_setting(charset::kProgramFolder, deep_folder.string() + "/");
         core::SHOWMSGFILE(2, 3);
       },
       "", "message error 0 ", "The message file ", (deep_folder / "ERROR4.ZQT").string(),
       " cannot be opened to show lines 2 to 3.", ""},
      {"exists question", [] {
         core::SHOWRESULTS(core::kOpenPage);
         core::SHOWRESULTS(core::kShowPage);
       },
       "results -> save-results \"" + existing.string() + "\"\nmenu \"exists\" -> \"Quit\"\n", "menu 0 ",
       "File ", existing.string(), " exists", " -> \"Quit\""},
  };
  for (const PathRoad& road : roads) {
    SCOPED_TRACE(road.name);
    ASSERT_GT(road.before.size() + road.path.size() + road.after.size(), core::kMessageWidth);
    dialog_script::reset();
    dialog_script::load(road.script);
    road.run();
    const std::string text = message_of(road);
    if (text.empty()) {
      ADD_FAILURE() << "no message:\n" << dialog_script::transcript_text();
      continue;
    }
    EXPECT_LE(text.size(), static_cast<std::size_t>(core::kMessageWidth)) << text;
    if (!text.ends_with(road.after)) {
      ADD_FAILURE() << "the sentence is cut: " << text;
      continue;
    }
    // The name's start and end stand on either side of "...".
    const std::string name = text.substr(road.before.size(), text.size() - road.before.size() - road.after.size());
    const std::size_t dots = name.find("...");
    if (dots == std::string::npos) {
      ADD_FAILURE() << "not shortened: " << text;
      continue;
    }
    EXPECT_GE(dots, 60u) << text;
    EXPECT_TRUE(road.path.starts_with(name.substr(0, dots))) << text;
    EXPECT_TRUE(road.path.ends_with(name.substr(dots + 3))) << text;
    EXPECT_GE(name.size() - dots - 3, 60u) << text;
  }
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_EQ(core::globals().nobs, 44);  // the TSD file was read
}

}  // namespace
}  // namespace qorv::data
