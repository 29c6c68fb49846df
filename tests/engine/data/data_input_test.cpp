// Request 1 through the data input handler: each input kind with the dialogue it runs,
// the shape it leaves in the engine and the exchange slots, and its refusals.
#include "engine/data/data_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/channels.h"
#include "engine/core/menu_system.h"
#include "engine/core/temp_variables.h"
#include "engine/core/workspace.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"
#include "shared/obs_calendar.h"
#include "shared/qorv_api.h"
#include "tests/engine/data/old_data_set.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace qorv;
namespace fs = std::filesystem;
using zv_test::M;
using qorv::testing::expect_old_data_set;

// Each test gets a scratch folder with a numbered message file in it and the old data set in the
// engine; the long refusals quote lines of that message file.
class DataInput : public qorv::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    qorv::testing::install_numbered_message_file(folder_, 60);
    qorv::testing::install_old_data_set();  // the data set in the engine before the request
  }
  // Writes `text` in binary mode, so the bytes are exactly those given, and returns the path.
  std::string file(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Returns the status that DATAINPUTMENU writes. kRequest is the road of a request started by the
  // main program; kNewData is the Data Processing Menu's road.
  static int input(data::DataInputRoad road = data::DataInputRoad::kRequest) {
    int status = 0;
    data::DATAINPUTMENU(status, road);
    return status;
  }

  /// The main program's registration of a data set read from a ZVD file.
  static void register_zvd(int nobs, int nvars, int frequency, int year, int period, int century) {
    core::set_slot(slots::kNumObservations, nobs);
    core::set_slot(slots::kNumVariables, nvars);
    core::set_slot(slots::kFrequency, frequency);
    core::set_slot(slots::kPeriodsPerYear, obs_calendar::periods_per_year(frequency));
    core::set_slot(slots::kStartYear, year);
    core::set_slot(slots::kStartPeriod, period);
    core::set_slot(slots::kCenturyBase, century);
    // Sets a data-file name so the test can check that the request clears it afterwards.
    core::set_char_setting(charset::kDataFile, "/data/sample.zvd");
    core::set_slot(slots::kDataInputKind, data::kInputZvd);
  }

  zv_test::ScratchFolder folder_{"zv-data-input"};  ///< data files and the message file
};

TEST_F(DataInput, RegisteredZvdThroughTheDriver) {
  // Period 0 and century 0 are stored as period 1 and century 1900, as the expectations below
  // check.
  register_zvd(6, 2, 4, 60, 0, 0);  // quarterly from 1960Q1: period 0 and century 0 mean 1 and 1900
  // The leading blank and lower case are normalised to "GDP".
  core::set_variable(1, " gdp", "Gross product");
  core::set_variable(2, "Cons", "");
  // The work array is read column by column: 1..6 become variable 1 and 7..12 become variable 2,
  // so data_at(6, 2) is 12.
  for (int t = 1; t <= 12; ++t) core::work_array()[static_cast<std::size_t>(t - 1)] = t;
  const std::vector<int> old_temporary = {1};
  core::register_temporaries(old_temporary);  // left by the old data set: forgotten
  int16_t request = 1;
  // Request 1 sends the driver into data input; it writes 0 back into the request.
  DRIVER(&request);
  EXPECT_EQ(request, 0);
  const auto& g = core::globals();
  EXPECT_EQ(g.nobs, 6);
  EXPECT_EQ(g.nvars, 2);
  EXPECT_EQ(g.frequency, 4);
  EXPECT_EQ(g.periods_per_year, 4);
  EXPECT_EQ(g.start_year, 60);
  EXPECT_EQ(g.start_period, 1);
  EXPECT_EQ(g.century_base, 1900);
  EXPECT_EQ(g.max_vars, 200);
  EXPECT_EQ(core::variable_name(1), "GDP");
  EXPECT_EQ(core::variable_desc(1), "Gross product");
  EXPECT_EQ(core::variable_name(2), "CONS");
  EXPECT_EQ(core::data_at(6, 2), 12.0);
  // The temporaries registered for the old data set are dropped.
  EXPECT_EQ(core::temporaries_registered(), 0u);
  EXPECT_EQ(core::slot(slots::kSampleStart), 1);
  EXPECT_EQ(core::slot(slots::kSampleEnd), 6);
  // Once read, the input kind is reset to kUnset and the data-file name is cleared, so the next
  // request starts with neither.
  EXPECT_EQ(core::slot(slots::kDataInputKind), slots::kUnset);
  EXPECT_TRUE(fixed_text::trim(core::char_setting(charset::kDataFile)).empty());
  EXPECT_EQ(dialog_script::transcript_text(), "busy begin Reading data, please wait...\nbusy end\n");
}

TEST_F(DataInput, RegisteredZvdRefusals) {
  // Every refused variable is named, with its name as the file holds it.
  const std::string box =
      "message error 0 There are invalid or duplicate names in your Zelvorin file! It cannot be read. The names "
      "refused: ";
  const std::string rule = ".";
  const struct {
    int nobs, nvars;
    const char* names[3];
    const char* shown;
  } cases[] = {
      {5, 3, {"X", "Y", "x"}, "variable 3 (x)"},
      {5, 3, {"A", "", "B"}, "variable 2 (blank name)"},
      {5, 3, {"", "", "B"}, "variable 1 (blank name), variable 2 (blank name)"},
      {5, 2, {"LOG", "Y", ""}, "variable 1 (LOG)"},                      // a reserved word
      {5, 2, {"ABCDEFGHIJ", "Y", ""}, "variable 1 (ABCDEFGHIJ)"},        // ten characters
      {3101, 1, {"X", "", ""}, nullptr},                               // beyond 3100 observations
      {0, 1, {"X", "", ""}, nullptr},                                  // no observations
      {1000, 125, {"X", "", ""}, nullptr},                             // beyond 124000 values
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown ? c.shown : std::to_string(c.nobs));
    dialog_script::reset();
    register_zvd(c.nobs, c.nvars, 1, 1, 1, 0);
    // Overwrites the names of the engine's variables as well, which is why variable 1 is renamed
    // OLD at the end of each pass.
    for (int j = 0; j < 3; ++j) core::set_variable(j + 1, c.names[j], "");
    EXPECT_EQ(input(), data::kInputFailed);
    const auto& t = dialog_script::transcript();
    ASSERT_FALSE(t.empty());
    if (c.shown) {
      EXPECT_EQ(t.back(), box + c.shown + rule);
    } else {
      EXPECT_EQ(t.front(), "message long");
      EXPECT_EQ(t[1], "  Line 52");
      EXPECT_EQ(t.back(), "  Line 54");
    }
    // The old data set has three observations, and it is still in place after each refusal.
    EXPECT_EQ(core::globals().nobs, 3);  // the engine's data set stands
    core::set_variable(1, "OLD", "");
  }
}

TEST_F(DataInput, KeyboardUndatedAtTheLimits) {
  // The main program presets the frequency and 3101 observations: refused, then asked.
  core::set_slot(slots::kDataInputKind, data::kInputKeyboard);
  core::set_slot(slots::kFrequency, 1);
  // A preset of 3101 observations is refused with a message, and the count is then asked for in a
  // dialog.
  core::set_slot(slots::kNumObservations, 3101);
  dialog_script::load(R"S(strict
integer 1017 -> 0
integer 1017 -> 3100
integer "How many variables" -> 41
integer "How many variables" -> 40
)S");
  // 0 observations and 41 variables each produce a beep and the question again. With 3100
  // observations, 40 variables is the most allowed.
  EXPECT_EQ(input(), 0);
  const auto& g = core::globals();
  EXPECT_EQ(g.nobs, 3100);
  EXPECT_EQ(g.nvars, 40);
  EXPECT_EQ(g.max_vars, 40);
  EXPECT_EQ(g.frequency, 1);
  EXPECT_EQ(dialog_script::transcript_text(),
            "message error 0  Too many observations. A max of 3100 allowed!\n"
            "integer 1017 Input the number of observations -> 0\n"
            "beep\n"
            "integer 1017 Input the number of observations -> 3100\n"
            "integer 0 How many variables (Maximum 40 Can be zero)? -> 41\n"
            "beep\n"
            "integer 0 How many variables (Maximum 40 Can be zero)? -> 40\n");
  // Keyboard data are typed in the main program: no shape is written back.
  EXPECT_EQ(core::slot(slots::kNumVariables), slots::kUnset);
}

TEST_F(DataInput, KeyboardDatedAndNoVariables) {
  core::set_slot(slots::kDataInputKind, data::kInputKeyboard);
  // A preset of zero variables makes the request return kInputNoVariables instead of 0.
  core::set_slot(slots::kNumVariables, 0);
  // Menu option 5 is a monthly frequency: 12 periods a year. The first date pair ends before it
  // starts. The second has three dates and only beeps. The empty answer is asked again. The last
  // pair, February 1975 to January 1976, gives 12 observations.
  dialog_script::load(R"S(strict
menu 1007 -> 5
string "(e.g. 75M2 84M11 or 1975M2 2010M12)" -> "1975M2 1975M1"
string "start and finish" -> "75m2,1976M1 1977M1"
string "start and finish" -> ""
string "start and finish" -> "1975M2 76M1"
)S");
  EXPECT_EQ(input(), data::kInputNoVariables);
  const auto& g = core::globals();
  EXPECT_EQ(g.nobs, 12);
  EXPECT_EQ(g.nvars, 0);
  EXPECT_EQ(g.frequency, 5);
  EXPECT_EQ(g.periods_per_year, 12);
  EXPECT_EQ(g.start_year, 75);
  EXPECT_EQ(g.start_period, 2);
  EXPECT_EQ(g.century_base, 1900);
  const auto& t = dialog_script::transcript();
  EXPECT_NE(dialog_script::transcript_text().find(
                "string 0 Type the start and finish dates of your data (e.g. 75M2 84M11 or 1975M2 2010M12) "
                "(Q to cancel) -> \"1975M2 1975M1\"\n"
                "message error 0  Finish less than start!\n"
                "string 0 Type the start and finish dates of your data (e.g. 75M2 84M11 or 1975M2 2010M12) "
                "(Q to cancel) -> \"75m2,1976M1 1977M1\"\n"
                "beep\n"),
            std::string::npos)
      << dialog_script::transcript_text();
  EXPECT_TRUE(t.back().ends_with("-> \"1975M2 76M1\"")) << t.back();
}

TEST_F(DataInput, DatesFromTheMainProgramAndCancels) {
  // The dates preset is used once; "q" cancels and leaves the data set as it was.
  core::set_slot(slots::kDataInputKind, data::kInputKeyboard);
  core::set_slot(slots::kFrequency, 2);
  // The preset dates end before they start, so they are refused once and then asked for.
  core::set_char_setting(charset::kSampleText, "1990 1989");
  dialog_script::load(R"S(strict
string "(e.g. 1964 1978)" -> "q"
)S");
  EXPECT_EQ(input(), data::kInputFailed);
  EXPECT_EQ(dialog_script::transcript().front(), "message error 0  Finish less than start!");
  // The preset sample text is cleared after being used once, even on a cancel.
  EXPECT_TRUE(fixed_text::trim(core::char_setting(charset::kSampleText)).empty());
  expect_old_data_set();

  dialog_script::reset();
  core::set_slot(slots::kDataInputKind, data::kInputKeyboard);
  // Cancelling the frequency menu fails the request and leaves the data set.
  dialog_script::load("strict\nmenu 1007 -> cancel\n");
  EXPECT_EQ(input(), data::kInputFailed);
  expect_old_data_set();
}

TEST_F(DataInput, NoKindShowsTheNoticeAndTheMenu) {
  dialog_script::load("strict\nmenu 1010 -> 0\n");
  EXPECT_EQ(input(), data::kInputFailed);
  const auto& t = dialog_script::transcript();
  ASSERT_FALSE(t.empty());
  // With no kind named on the request road, an internal-error notice comes first and the menu
  // follows.
  EXPECT_EQ(t.at(0), "message information 0  Internal error: no data input was named. Please report to the Zelvorin "
                     "developers what you did just before this message.");
  EXPECT_EQ(t.at(1), "menu 2010 Data Input Menu -> 0");
  EXPECT_EQ(t.at(2), "  0. Exit from Zelvorin");
  EXPECT_EQ(t.at(5), "  3. Input data from a special Zelvorin file saved previously");
  // The last option is the table's last, whatever kinds it has gained.
  const core::MenuTable& menu = *core::find_menu_table(1010);
  EXPECT_EQ(t.back(), "  " + std::to_string(menu.last()) + ". " + std::string(menu.options.back()));
  // Option 3 is preselected.
  EXPECT_EQ(dialog_script::calls()[1].detail, 3);

  // The Data Processing Menu's road asks without the notice.
  dialog_script::reset();
  dialog_script::load("strict\nmenu 1010 -> cancel\n");
  // The kNewData road shows the menu directly, without the notice.
  EXPECT_EQ(input(data::DataInputRoad::kNewData), data::kInputFailed);
  EXPECT_EQ(dialog_script::transcript().front(), "menu 2010 Data Input Menu -> cancel");
}

TEST_F(DataInput, TheOptionChosenIsTheKindRead) {
  // Each option of the menu leads to the road of the data-input kind of the same number.
  struct Case {
    int option;
    std::string next;  // the dialog after the menu and its options
  };
  // For each kind's option number, the dialog that follows the menu is the one expected for that
  // kind: keyboard input asks for a frequency, while combine and worksheet input only show their
  // notices.
  const Case cases[] = {
      {data::kInputKeyboard, "menu 2007 Data Frequency Menu -> cancel"},
      {data::kInputCombine, "message information 0 " + std::string(data::input_messages::kNoCombine)},
      {data::kInputWorksheet, "message information 0 " + std::string(data::input_messages::kNoWorksheet)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    dialog_script::reset();
    dialog_script::load("menu 1010 -> " + std::to_string(c.option) + "\nmenu 1007 -> cancel\n");
    EXPECT_EQ(input(data::DataInputRoad::kNewData), data::kInputFailed);
    const auto& t = dialog_script::transcript();
    // Menu option lines begin with two blanks; the first line without them is the menu dialog
    // itself.
    const auto after = std::find_if(t.begin(), t.end(), [](const std::string& line) { return !line.starts_with("  "); });
    ASSERT_NE(after, t.end());
    // The next line without the two blanks is the first dialog after the menu.
    const auto next = std::find_if(after + 1, t.end(), [](const std::string& line) { return !line.starts_with("  "); });
    ASSERT_NE(next, t.end());
    EXPECT_EQ(*next, c.next);
    expect_old_data_set();
  }
}

TEST_F(DataInput, KindsWithoutAReader) {
  // Kinds that have no reader show a single information message and fail.
  for (const int kind : {data::kInputCombine, data::kInputWorksheet}) {
    dialog_script::reset();
    core::set_slot(slots::kDataInputKind, kind);
    EXPECT_EQ(input(), data::kInputFailed);
    ASSERT_EQ(dialog_script::transcript().size(), 1u);
    EXPECT_TRUE(dialog_script::transcript()[0].starts_with("message information 0 ")) << dialog_script::transcript()[0];
    expect_old_data_set();
  }
}

TEST_F(DataInput, AsciiFileWritesTheShapeBack) {
  core::set_slot(slots::kDataInputKind, data::kInputAscii);
  // Numbers may be separated by blanks, commas or line breaks. With organisation and format both 1
  // and two variables, the eight numbers fill A with 1..4 and then B with 10..40.
  core::set_char_setting(charset::kDataFile, file("two.dat", "1 2 3\n4\n10 20,30 40\n"));
  core::set_slot(slots::kFrequency, 4);
  // 1960Q3 to 1961Q2 is four quarters, which matches the four values per variable.
  core::set_char_setting(charset::kSampleText, "1960Q3 1961Q2");
  core::set_slot(slots::kNumVariables, 2);
  core::set_slot(slots::kNewDataOrganisation, 1);
  core::set_slot(slots::kNewDataFormat, 1);
  core::set_variable(1, "A", "");
  core::set_variable(2, "B", "");
  EXPECT_EQ(input(), 0);
  const auto& g = core::globals();
  ASSERT_EQ(g.nobs, 4);
  ASSERT_EQ(g.nvars, 2);
  for (int t = 1; t <= 4; ++t) {
    EXPECT_EQ(core::data_at(t, 1), t);
    EXPECT_EQ(core::data_at(t, 2), 10.0 * t);
  }
  EXPECT_EQ(core::variable_name(2), "B");
  EXPECT_EQ(core::slot(slots::kNumVariables), 2);
  EXPECT_EQ(core::slot(slots::kNumObservations), 4);
  EXPECT_EQ(core::slot(slots::kFrequency), 4);
  // The shape written back keeps the two-digit year 60 with century base 1900, and start period 3.
  EXPECT_EQ(core::slot(slots::kStartYear), 60);
  EXPECT_EQ(core::slot(slots::kStartPeriod), 3);
  EXPECT_EQ(core::slot(slots::kCenturyBase), 1900);
  EXPECT_FALSE(core::channel_is_open(core::channel::kDataInput));
}

TEST_F(DataInput, AsciiFileThatIsNotThere) {
  core::set_slot(slots::kDataInputKind, data::kInputAscii);
  core::set_char_setting(charset::kDataFile, (folder_ / "absent").string());
  EXPECT_EQ(input(), data::kInputFailed);
  const auto& t = dialog_script::transcript();
  // An absent file produces an eleven-line long message about the file specification.
  ASSERT_EQ(t.size(), 11u);
  EXPECT_EQ(t[0], "message long");
  EXPECT_EQ(t[1], "    Error in file specification! This could be due to one of the following:");
  EXPECT_EQ(t[10], "       chosen.");
  expect_old_data_set();
}

// A name the main program registers with a blank at an end, or longer than the name
// field, is refused before anything is read: the file a trimmed or cut name would name
// is not read in its place.
TEST_F(DataInput, ANameTheFieldCannotHoldReadsNothing) {
  const std::string corpus = std::string(ZV_SOURCE_DIR) + "/tests/engine/data/files/";
  const std::string csv = corpus + "text/clean.csv", tsd = corpus + "tsd/two_series.tsd";
  // A 1030-byte name whose first 1024 bytes are a readable file's name.
  std::string long_name = file(std::string(96, 'x') + ".csv", "obs,X\n1,1\n");
  while (long_name.size() < 1024) long_name.insert(long_name.size() - 100, "/");
  // Adding a further component makes the name longer than 1024 bytes.
  long_name += "/more.csv";
  struct Case {
    int kind;
    std::string given;
    const char* message;
  };
  const Case cases[] = {
      {data::kInputText, csv + " ", " begins or ends with a blank. Nothing was read or written."},
      {data::kInputText, " " + csv, " begins or ends with a blank. Nothing was read or written."},
      {data::kInputTsd, tsd + " ", " begins or ends with a blank. Nothing was read or written."},
      {data::kInputText, long_name, "message error 0 File name too long: more than 1024 bytes. Nothing was read or written."},
      {data::kInputAscii, long_name, "message error 0 File name too long: more than 1024 bytes. Nothing was read or written."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.substr(0, 60));
    dialog_script::reset();
    dialog_script::load("yesno -> yes\n");
    core::set_slot(slots::kDataInputKind, c.kind);
    const int16_t length = static_cast<int16_t>(c.given.size()), code = charset::kDataFile;
    // REGISTERCHAR receives the raw bytes with a separate length, as the main program would pass
    // them, so the blanks and the full length reach the engine unchanged.
    REGISTERCHAR(c.given.data(), &length, &code);
    EXPECT_EQ(input(), data::kInputFailed);
    const std::string transcript = dialog_script::transcript_text();
    EXPECT_NE(transcript.find(c.message), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("imported successfully"), std::string::npos) << transcript;
    // No file dialog may appear, which shows that the name was refused before any file was opened.
    EXPECT_EQ(transcript.find("file 0 "), std::string::npos) << transcript;
    expect_old_data_set();
  }
}

TEST_F(DataInput, DelimitedTextAndTsdFiles) {
  const std::string corpus = std::string(ZV_SOURCE_DIR) + "/tests/engine/data/files/";
  core::set_slot(slots::kDataInputKind, data::kInputText);
  core::set_char_setting(charset::kDataFile, corpus + "text/clean.csv");
  // Before the yes/no question, a long message explains the layout of delimited text files.
  dialog_script::load("strict\nyesno \"can take a long time\" -> yes\n");
  EXPECT_EQ(input(), 0);
  const auto& t = dialog_script::transcript();
  ASSERT_GE(t.size(), 15u);
  EXPECT_EQ(t[0], "message long");
  EXPECT_EQ(t[1], "    Layout of a CSV, TXT or PRN data file:");
  EXPECT_EQ(t.back(),
            "message information 0  Text file imported successfully. Please check the imported data carefully before "
            "using it!");
  EXPECT_EQ(core::globals().nvars, 2);
  // A successful file read writes its shape back to the exchange slots, unlike keyboard input.
  EXPECT_EQ(core::slot(slots::kNumObservations), 5);
  EXPECT_EQ(core::slot(slots::kNumVariables), 2);
  EXPECT_EQ(core::slot(slots::kStartYear), 90);
  EXPECT_EQ(core::data_at(4, 1), 400.0);

  dialog_script::reset();
  core::set_slot(slots::kDataInputKind, data::kInputTsd);
  core::set_char_setting(charset::kDataFile, corpus + "tsd/two_series.tsd");
  EXPECT_EQ(input(), 0);
  EXPECT_EQ(core::slot(slots::kNumObservations), 44);
  // The last observation of the first series is missing in the file.
  EXPECT_EQ(core::data_at(44, 1), M);
  EXPECT_EQ(core::data_at(44, 2), 136.0);
  EXPECT_FALSE(core::channel_is_open(core::channel::kDataInput));

  // A file the reader refuses leaves the data set in place.
  dialog_script::reset();
  const int nobs = core::globals().nobs;
  core::set_slot(slots::kDataInputKind, data::kInputTsd);
  // empty.tsd is refused, and the observation count is the same as after the previous successful
  // read.
  core::set_char_setting(charset::kDataFile, corpus + "tsd/empty.tsd");
  EXPECT_EQ(input(), data::kInputFailed);
  EXPECT_EQ(core::globals().nobs, nobs);
}

}  // namespace

namespace {

// The Data Processing Menu's "Start with a new data set" runs inside a request the main
// program did not start for data: the new shape is written back for it to read.
TEST_F(DataInput, ANewDataSetInsideARequestWritesItsShapeBack) {
  // REGISTERINT takes pointers, so the lambda passes the addresses of its copies of the value and
  // the slot.
  const auto reg = [](int16_t slot, int32_t value) { REGISTERINT(&value, &slot); };
  reg(slots::kActionPreset, 1);
  reg(slots::kDataProcessingPreset, 5);
  // Confirm, choose keyboard input, frequency 2, the dates 1990 to 1994 and two variables: five
  // observations.
  dialog_script::load(R"S(strict
yesno -> yes
menu 1010 -> 1
menu 1007 -> 2
string "(e.g. 1964 1978)" -> "1990 1994"
integer "How many variables" -> 2
)S");
  // The driver is entered with request 3, not request 1, and still writes 0 back on success.
  int16_t request = 3;
  DRIVER(&request);
  EXPECT_EQ(request, 0);
  // The four-digit start year 1990 is written back with century base 0, unlike two-digit years,
  // which get 1900.
  for (const auto& [slot, value] : {std::pair{slots::kNumVariables, 2}, {slots::kNumObservations, 5},
                                    {slots::kFrequency, 2}, {slots::kStartYear, 1990}, {slots::kStartPeriod, 1},
                                    {slots::kCenturyBase, 0}})
    EXPECT_EQ(core::slot(slot), value) << "slot " << slot;
}

}  // namespace
