// Adding the variables of a second ZVD file to the engine's data set: the joined span,
// each refusal leaving the workspace and the slots as they were, and the road from an
// estimation request on a data set without variables.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/driver_state.h"
#include "engine/core/workspace.h"
#include "engine/data/data_adding.h"
#include "engine/data/data_set.h"
#include "shared/obs_calendar.h"
#include "shared/qorv_api.h"
#include "shared/zvd_file.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/scratch_folder.h"

namespace qorv::data {
namespace {

using limits::kMissing;

/// A shape in the host's convention: frequency, full start year (or 1), start period.
struct Span {
  int frequency;
  int year;
  int period;
  int nobs;
};

/// Variable j (from 1) of a set holds base + 100 j + t at observation t (from 1).
std::vector<double> values_of(const Span& s, int nvars, double base) {
  // Variables are laid out one after another, each over all its observations: with nobs 3 and base
  // 0, variable 1 holds 101, 102, 103 and variable 2 holds 201, 202, 203, the same layout the work
  // array is checked against below.
  std::vector<double> v;
  for (int j = 1; j <= nvars; ++j)
    for (int t = 1; t <= s.nobs; ++t) v.push_back(base + 100.0 * j + t);
  return v;
}

// Builds the engine-side set with base 0. For dated frequencies the full year is split, so 1990 is
// stored as start_year 90 with century 1900; an undated set keeps its year (1) and century 0.
DataSet data_set(const Span& s, std::vector<std::string> names) {
  DataSet d;
  d.nobs = s.nobs;
  d.frequency = s.frequency;
  d.periods_per_year = obs_calendar::periods_per_year(s.frequency);
  const bool dated = s.frequency >= obs_calendar::kHalfYearly;
  d.start_year = dated ? s.year % 100 : s.year;
  d.start_period = s.period;
  d.century = dated ? s.year / 100 * 100 : 0;
  d.descs.assign(names.size(), "");
  d.values = values_of(s, static_cast<int>(names.size()), 0.0);
  d.names = std::move(names);
  return d;
}

// Builds the file-side set with base 10000, so an added value can never equal a loaded one, and
// gives every variable the description "added", which the joined set is checked for.
zvd::DataSet file_set(const Span& s, std::vector<std::string> names) {
  zvd::DataSet f;
  f.shape.nobs = s.nobs;
  f.shape.nvars = static_cast<int>(names.size());
  f.shape.frequency = s.frequency;
  // The start fields are derived from the full year and period by zvd::start_from_full_year rather
  // than set by hand.
  f.shape = zvd::start_from_full_year(f.shape, s.year, s.period);
  f.descriptions.assign(names.size(), "added");
  f.data = values_of(s, f.shape.nvars, 10000.0);
  f.names = std::move(names);
  return f;
}

/// The names V1, V2, ..., Vcount.
std::vector<std::string> numbered(int count) {
  std::vector<std::string> names;
  for (int j = 1; j <= count; ++j) names.push_back("V" + std::to_string(j));
  return names;
}

/// Everything of the engine's data set a refusal must leave alone.
struct Snapshot {
  // Captures the counts, every slot from 1 to kCount, every name and description up to kMaxVars,
  // and the work array up to kCapacity, so that any write a refusal makes anywhere in these shows
  // as a difference.
  Snapshot() {
    const core::Globals& g = core::globals();
    counts = {g.nobs, g.nvars, g.frequency, g.start_year, g.start_period, g.century_base, g.max_vars,
              g.sample_start, g.sample_end};
    for (int s = 1; s <= slots::kCount; ++s) slot_values.push_back(core::slot(s));
    for (int j = 1; j <= limits::kMaxVars; ++j) {
      names.push_back(core::variable_name(j));
      descs.push_back(core::variable_desc(j));
    }
    const auto work = core::work_array();
    data.assign(work.begin(), work.begin() + limits::kCapacity);
  }
  bool operator==(const Snapshot& o) const {
    // The data is compared bytewise, so an unchanged value still matches even where double ==
    // would not, as for a NaN.
    return counts == o.counts && slot_values == o.slot_values && names == o.names && descs == o.descs &&
           std::memcmp(data.data(), o.data.data(), data.size() * sizeof(double)) == 0;
  }
  std::vector<int> counts;
  std::vector<int32_t> slot_values;
  std::vector<std::string> names, descs;
  std::vector<double> data;
};

class DataAdding : public qorv::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    qorv::testing::install_numbered_message_file(folder_, 140);
  }

  std::filesystem::path write(const zvd::DataSet& f, const std::string& name = "added.zvd") {
    const auto path = folder_ / name;
    EXPECT_TRUE(zvd::write_file(path, f).ok);
    return path;
  }

  /// Runs the add with the file dialog answered by `path`.
  static void add(const std::filesystem::path& path) {
    // The file dialog is answered with the path, then the add runs as the main program's request
    // would run it.
    dialog_script::load("file -> \"" + path.string() + "\"\n");
    data::ADDDATAFILE();
  }

  zv_test::ScratchFolder folder_{"dataadd"};
};

TEST_F(DataAdding, TheJoinedSetSpansBothSetsWithTheMissingCodeInTheGaps) {
  struct Case {
    const char* what;
    Span loaded, added;
    int nobs;                // joined observations
    int year, period;        // joined start (stored fields)
    int loaded_at, added_at; // where each set's first observation lands (from 0)
  };
  // Worked spans: loaded 1970 to 2000 and added 1960 to 1990 join to 1960 to 2000, 41 years, with
  // the loaded set from index 10. Loaded 1990Q2 for 6 quarters (to 1991Q3) and added 1989Q4 for 4
  // (to 1990Q3) join to 1989Q4 to 1991Q3, 8 quarters, with the loaded set from index 2. The stored
  // start year is full in the annual cases and two-digit in the quarterly ones.
  const Case cases[] = {
      {"annual, the added set earlier", {2, 1970, 1, 31}, {2, 1960, 1, 31}, 41, 1960, 1, 10, 0},
      {"annual, the added set later", {2, 1960, 1, 31}, {2, 1970, 1, 31}, 41, 1960, 1, 0, 10},
      {"quarterly from other quarters", {4, 1990, 2, 6}, {4, 1989, 4, 4}, 8, 89, 4, 2, 0},
      {"quarterly inside the loaded span", {4, 1999, 3, 10}, {4, 2000, 1, 2}, 10, 99, 3, 0, 2},
      {"undated of different lengths", {1, 1, 1, 5}, {1, 1, 1, 8}, 8, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DataSet loaded = data_set(c.loaded, {"A", "B"});
    install_data_set(loaded);
    add(write(file_set(c.added, {"x1", "Y"})));
    const core::Globals& g = core::globals();
    ASSERT_EQ(g.nobs, c.nobs) << dialog_script::transcript_text();
    ASSERT_EQ(g.nvars, 4);
    EXPECT_EQ(g.start_year, c.year);
    EXPECT_EQ(g.start_period, c.period);
    EXPECT_EQ(g.max_vars, limits::max_vars_for(c.nobs));
    // The lowercase file name "x1" is expected in upper case.
    EXPECT_EQ(core::variable_name(3), "X1");
    EXPECT_EQ(core::variable_desc(4), "added");
    const auto work = core::work_array();
    for (int j = 1; j <= 4; ++j) {
      const bool from_loaded = j <= 2;
      const int at = from_loaded ? c.loaded_at : c.added_at;
      const int n = from_loaded ? c.loaded.nobs : c.added.nobs;
      // Variables 3 and 4 are the file's variables 1 and 2, so their base is 10000 plus 100 times
      // their place in the file.
      const double base = from_loaded ? 100.0 * j : 10000.0 + 100.0 * (j - 2);
      for (int t = 0; t < c.nobs; ++t) {
        // Inside its own span a value is base plus its position in its own set, and outside it the
        // missing code: in the quarterly case variable 1 at t 2 is 101 and at t 0 is kMissing.
        const double expected = t >= at && t < at + n ? base + (t - at + 1) : kMissing;
        ASSERT_EQ(work[static_cast<std::size_t>((j - 1) * c.nobs + t)], expected) << "variable " << j << " t " << t;
      }
    }
    // The main program reads the joined set back whole.
    for (const auto& [slot, value] : {std::pair{slots::kNumVariables, 4}, {slots::kNumObservations, c.nobs},
                                     {slots::kFrequency, c.loaded.frequency}, {slots::kStartYear, c.year},
                                     {slots::kStartPeriod, c.period}, {slots::kSampleStart, 1},
                                     {slots::kSampleEnd, c.nobs}})
      EXPECT_EQ(core::slot(slot), value) << "slot " << slot;
    // The driver's last command observation follows the joined length as well.
    EXPECT_EQ(core::driver_state().command_last, c.nobs);
    // The busy message shows that reading began; the refusals below check that it never appears.
    EXPECT_NE(dialog_script::transcript_text().find("busy begin Reading data, please wait..."), std::string::npos);
  }
}

TEST_F(DataAdding, EachRefusalShowsItsMessageAndChangesNothing) {
  struct Case {
    const char* what;
    Span loaded;
    zvd::DataSet added;
    const char* shown;  // in the transcript
  };
  // The span refusals: 3100 observations leave room for 40 variables, so 2 loaded plus 39 added is
  // one too many; annual 1000 to 3999 joined with 3950 to 4149 spans 3150 observations, above
  // 3100.
  const Case cases[] = {
      {"another frequency", {2, 1970, 1, 31}, file_set({4, 1970, 1, 8}, {"X"}), "  Line 58"},
      {"a name of both sets", {2, 1970, 1, 31}, file_set({2, 1960, 1, 5}, {"X", "b"}),
       "message error 0  Name B is common to both data sets, data not added!"},
      {"more variables than the joined span allows", {1, 1, 1, 3100}, file_set({1, 1, 1, 10}, numbered(39)),
       "  Line 52"},
      {"more observations than 3100", {2, 1000, 1, 3000}, file_set({2, 3950, 1, 200}, {"X"}), "  Line 52"},
      {"an invalid name", {2, 1970, 1, 31}, file_set({2, 1960, 1, 5}, {"X", "1X"}), "  Line 78"},
      {"a name twice in the file", {2, 1970, 1, 31}, file_set({2, 1960, 1, 5}, {"X", "x"}), "  Line 78"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialog_script::reset();
    install_data_set(data_set(c.loaded, {"A", "B"}));
    // The snapshot is taken after the set is installed and before the add, so only the add's own
    // changes can differ.
    const Snapshot before;
    add(write(c.added));
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_NE(dialog_script::transcript_text().find(c.shown), std::string::npos) << dialog_script::transcript_text();
    EXPECT_EQ(dialog_script::transcript_text().find("busy begin Reading"), std::string::npos);
  }

  // A file cut short inside its data, and a cancelled file dialog.
  dialog_script::reset();
  install_data_set(data_set({2, 1970, 1, 31}, {"A", "B"}));
  const auto whole = write(file_set({2, 1960, 1, 25}, {"X"}));
  // The file is cut to a length inside its data, so the header is read but the values run short.
  std::filesystem::resize_file(whole, 160 * 2 + 8);
  const Snapshot before;
  add(whole);
  EXPECT_TRUE(Snapshot() == before);
  EXPECT_NE(dialog_script::transcript_text().find("message error 0 Not a valid ZVD file!"), std::string::npos)
      << dialog_script::transcript_text();
  dialog_script::load("file -> cancel\n");
  data::ADDDATAFILE();
  EXPECT_TRUE(Snapshot() == before);
}

TEST_F(DataAdding, ANameWithoutExtensionFindsTheFileWhateverTheCaseOfItsExtension) {
  const struct {
    const char* on_disk;
    const char* typed;
  } cases[] = {{"lower.zvd", "lower"}, {"UPPER.ZVD", "UPPER"}, {"Mixed.Zvd", "mixed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on_disk);
    dialog_script::reset();
    install_data_set(data_set({2, 1960, 1, 5}, {"A"}));
    write(file_set({2, 1960, 1, 5}, {"X"}), c.on_disk);
    // No file answer is scripted: the name is given through the data-file setting without its
    // extension, and in the third case in a different letter case from the file on disk.
    core::set_char_setting(charset::kDataFile, (folder_ / c.typed).string());
    data::ADDDATAFILE();
    EXPECT_EQ(core::globals().nvars, 2) << dialog_script::transcript_text();
    EXPECT_EQ(core::variable_name(2), "X");
  }
}

TEST_F(DataAdding, AnEstimationWithoutVariablesLeadsToTheDataProcessingMenu) {
  // A new annual data set of no variables, as the main program's New with 0 variables.
  const auto reg = [](int16_t slot, int32_t value) { REGISTERINT(&value, &slot); };
  const auto request = [](int16_t code) {
    DRIVER(&code);
    return code;
  };
  reg(slots::kDataInputKind, 1);
  reg(slots::kFrequency, 2);
  reg(slots::kNumVariables, 0);
  const std::string dates = "1970 2000";
  const int16_t len = static_cast<int16_t>(dates.size()), code = charset::kSampleText;
  REGISTERCHAR(dates.data(), &len, &code);
  // An annual set of no variables over 1970 to 2000 is registered as the main program's New would,
  // and the driver answers 2.
  ASSERT_EQ(request(1), 2);

  // Choice 0 while there are still no variables ends the request.
  reg(slots::kActionPreset, 2);
  dialog_script::load("strict\nmenu 1008 -> 0\n");
  // Menu choice 0 with still no variables ends the request, after the information message and the
  // menu.
  EXPECT_EQ(request(3), 0);
  EXPECT_EQ(dialog_script::transcript().front(), "message information 0 Line 1");
  EXPECT_EQ(dialog_script::transcript()[1], "menu 2008 Data Processing Menu -> 0");

  const auto path = write(file_set({2, 1960, 1, 31}, {"C", "Y"}));
  reg(slots::kActionPreset, 2);
  dialog_script::load("strict\nmenu 1008 -> 4\nfile \"open ZVD\" -> \"" + path.string() + "\"\n");
  EXPECT_EQ(request(3), 0);
  EXPECT_EQ(core::slot(slots::kNumVariables), 2);
  // The file's 1960 to 1990 joined with the empty set's 1970 to 2000 gives 1960 to 2000: 41
  // observations, starting 1960.
  EXPECT_EQ(core::slot(slots::kNumObservations), 41);
  EXPECT_EQ(core::slot(slots::kStartYear), 1960);
  EXPECT_EQ(core::slot(slots::kSampleEnd), 41);
  EXPECT_EQ(core::variable_name(2), "Y");
}

}  // namespace
}  // namespace qorv::data
