// The command interpreter over a small workspace with the scripted dialogs: the messages
// of each statement, the two failure regimes, and the workspace after each text.
#include "engine/data/data_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/driver_state.h"
#include "engine/core/workspace.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"
#include "shared/plot_file.h"
#include "shared/temp_files.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/engine/engine_fixture.h"

namespace {

using namespace qorv;

using limits::kMissing;
// The general failure message that ends the transcript of every refused statement. The tables
// below compare transcripts with it exactly, and reached_routine takes its absence as a sign that
// a statistics command got past the interpreter.
const std::string kGeneral = "message error 0 Error in formula or command OR \";\" missing!\n";

/// Everything a statement may change.
struct Snapshot {
  // Variable count at the moment of the snapshot; a created or deleted variable changes it even
  // when every value stays.
  int nvars = 0;
  // Names and descriptions in variable order 1..nvars, one entry per variable.
  std::vector<std::string> names, descs;
  // Every value, flattened column by column: variable 1's nobs observations, then variable 2's,
  // and so on.
  std::vector<double> values;
  // The defaulted comparison checks all four members, so a statement that only renames,
  // redescribes or touches one observation still breaks equality.
  bool operator==(const Snapshot&) const = default;
};

// Every test starts from the ten-observation workspace that SetUp builds; tests that need another
// shape call workspace() again themselves.
class Commands : public qorv::testing::EngineTest {
 protected:
  /// `nobs` undated observations of variables Y (t), X (10 - t) and C (constant 3).
  void SetUp() override {
    EngineTest::SetUp();
    workspace(10);
  }

  // Rebuilds the whole workspace as undated annual data starting at year 1, period 1, with
  // max_vars taken from limits::max_vars_for(nobs). Variables past the third are named V4, V5, ...
  // and hold j*t; for example, with nobs 10, X at t = 3 holds 10 - 3 = 7.
  static void workspace(int nobs, int nvars = 3) {
    auto& g = core::globals();
    g.nobs = nobs;
    g.nvars = nvars;
    g.frequency = 1;
    g.periods_per_year = 1;
    g.start_year = 1;
    g.start_period = 1;
    g.century_base = 0;
    g.max_vars = limits::max_vars_for(nobs);
    for (int j = 1; j <= nvars; ++j) {
      const std::string name = j == 1 ? "Y" : j == 2 ? "X" : j == 3 ? "C" : "V" + std::to_string(j);
      core::set_variable(j, name, j == 1 ? "the y series" : "");
      // Columns are filled for t = 1..nobs only, so any old values past nobs stay in storage but
      // fall outside the workspace the snapshot reads.
      for (int t = 1; t <= nobs; ++t) core::data_at(t, j) = j == 1 ? t : j == 2 ? 10.0 - t : j == 3 ? 3.0 : j * t;
    }
    // The command range covers the whole sample, so a formula writes every observation unless a
    // SAMPLE statement narrows it first.
    core::driver_state().command_first = 1;
    core::driver_state().command_last = nobs;
  }

  /// Runs `text` and returns what the dialogs showed.
  static std::string run(std::string_view text, std::string_view script = "") {
    dialog_script::reset();
    dialog_script::load(script);
    data::run_commands(text);
    return dialog_script::transcript_text();
  }

  static Snapshot snapshot() {
    Snapshot s;
    const auto& g = core::globals();
    s.nvars = g.nvars;
    for (int j = 1; j <= g.nvars; ++j) {
      s.names.push_back(core::variable_name(j));
      s.descs.push_back(core::variable_desc(j));
      for (int t = 1; t <= g.nobs; ++t) s.values.push_back(core::data_at(t, j));
    }
    return s;
  }

  // Returns an empty vector when find_variable gives 0, i.e. the name is not on the workspace.
  static std::vector<double> values(std::string_view name) {
    const int j = core::find_variable(name);
    std::vector<double> v;
    if (j == 0) return v;
    for (int t = 1; t <= core::globals().nobs; ++t) v.push_back(core::data_at(t, j));
    return v;
  }

  /// The plot file written last, and how many plots this request kept.
  static std::optional<plot_file::Plot> last_plot() {
    // The plot-counter slot packs two 16-bit counts: the high half selects the name of the plot
    // file written last, and the low half is the count that plots_kept reads.
    const auto counters = static_cast<uint32_t>(core::slot(slots::kPlotCounters));
    // The temp-folder setting goes through fixed_text::trim before it becomes a path.
    const std::filesystem::path folder(std::string(fixed_text::trim(core::char_setting(charset::kTempFolder))));
    return plot_file::read(folder / temp_files::plot_file_name(counters >> 16));
  }
  static int plots_kept() { return static_cast<int>(static_cast<uint32_t>(core::slot(slots::kPlotCounters)) & 0xFFFF); }
};

// Statements are split at ';' and the bracketed text is skipped. Z becomes variable 4, its
// description is the formula text, and its tenth value is log(10).
TEST_F(Commands, FormulaThenPlotAfterAComment) {
  EXPECT_EQ(run("Z = LOG(Y); [a comment] PLOT Z"), "");
  ASSERT_EQ(core::find_variable("Z"), 4);
  EXPECT_EQ(core::variable_desc(4), "LOG(Y)");
  EXPECT_DOUBLE_EQ(core::data_at(10, 4), std::log(10.0));
  EXPECT_EQ(plots_kept(), 1);
  const auto plot = last_plot();
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->series.front().name, "Z");
  // One plotted point per observation: the ten of the whole sample.
  EXPECT_EQ(plot->points, 10);
  // A text of blanks does nothing at all.
  EXPECT_EQ(run("    "), "");
}

TEST_F(Commands, EachRefusalIsFollowedByTheGeneralMessageAndTheNextStatementRuns) {
  const struct {
    const char* text;
    std::string messages;
  } cases[] = {
      {"SAMPLE; A = 1", kGeneral},
      {"SAMPLE 3 2; A = 1", "beep\n" + kGeneral},
      {"RESTORE 1; A = 1", kGeneral},
      {"DOS X; A = 1", kGeneral},
      {"RESTORE; A = 1", "message error 0  A \"REORDER\" command has not been issued. CannotRESTORE!\n" + kGeneral},
      {"A = Q1 + 1; A = 1", kGeneral},
      {"A = Y Y; A = 1", kGeneral},
      {"SIMB Y = Y(1)*0.9; A = 1", kGeneral},
      {"PLOT Y; SCATTER Y; A = 1",
       "message error 0 You must specify exactly 2 variables for SCATTER!\n" + kGeneral},
      {"XPLOT Y; A = 1", "message error 0 You must specify between 2 and 51 variables for XPLOT!\n" + kGeneral},
      {"A = NORMAL(0)", "message error 0 Seed should be between 1 & 32000 inclusive!\n" + kGeneral},
      {"A = NORMAL(32001)", "message error 0 Seed should be between 1 & 32000 inclusive!\n" + kGeneral},
      {"A = NORMAL(2.5)", kGeneral},
      {"SIM Y = NORMAL(5)", "message error 0 NORMAL cannot be used when SIM or SIMB commands are in use!\n" + kGeneral},
      {"LOG = 1; A = 1", "message error 0 Left hand side variable LOG is not valid or is a reserved name!\n" + kGeneral},
      {"1X = 1; A = 1", "message error 0 Left hand side variable 1X is not valid or is a reserved name!\n" + kGeneral},
      {"NEW =", kGeneral},
  };
  // TEST_F runs SetUp once per test, so each case calls it again to start from the same
  // ten-observation workspace.
  for (const auto& c : cases) {
    SetUp();
    const std::string shown = run(c.text);
    EXPECT_EQ(shown, c.messages) << c.text;
    // Only texts that end in "A = 1" expect A to exist. Texts like "A = NORMAL(0)" or "NEW =" have
    // no later statement, so A must stay absent. In "PLOT Y; SCATTER Y; A = 1" the PLOT succeeds
    // and only SCATTER is refused.
    const bool runs_on = std::string_view(c.text).ends_with("A = 1");
    EXPECT_EQ(core::find_variable("A") != 0, runs_on) << c.text;
  }
}

TEST_F(Commands, HostileLinesChangeNothing) {
  const std::string long_expression = [] {
    std::string e = "Y";
    // Starts from one token, and each of the 300 passes adds two (an operator and an operand): 1 +
    // 600 = 601.
    for (int i = 0; i < 300; ++i) e += "+Y";  // 601 tokens
    return e;
  }();
  const struct {
    std::string text;
    std::string messages;
  } cases[] = {
      {"Y = NOSUCH + 1", kGeneral},
      {"= 5", kGeneral},
      {"Y = " + long_expression, "message error 0 The expression is too long!\n" + kGeneral},
      {"Y = 1E308", kGeneral},
      {"Y = 1 [ comment", "message warning 0  The commenting out square brackets are not properly positioned!\n"},
      {std::string("Y = 1") + '\0' + "2", kGeneral},
      {"Y = 1 + \x80", kGeneral},
      {"Y = \xC3\xA9", kGeneral},
  };
  // Each case checks the transcript and also that the whole snapshot is unchanged. This includes
  // the unclosed bracket, which shows only a warning and no general message.
  for (const auto& c : cases) {
    SetUp();
    const Snapshot before = snapshot();
    EXPECT_EQ(run(c.text), c.messages) << c.text;
    EXPECT_EQ(snapshot(), before) << c.text;
  }
}

// A quoted string after a formula becomes part of the description. Copying a single variable
// copies its description. A reserved-looking name followed by "=" is taken as a formula.
TEST_F(Commands, AssignmentsDeletionAndDescriptions) {
  EXPECT_EQ(run("Y = 2*Y \"doubled\"; W = Y; HELP = 1"), "");
  // Index 2 is observation 3, so the doubled Y there is 2*3 = 6.
  EXPECT_EQ(values("Y")[2], 6.0);
  EXPECT_EQ(core::variable_desc(1), "2*Y \"doubled\"");
  EXPECT_EQ(core::variable_desc(core::find_variable("W")), "2*Y \"doubled\"");  // one variable: its description
  EXPECT_EQ(values("HELP"), std::vector<double>(10, 1.0));                      // HELP with "=" is a formula
  // A name with nothing after "=" deletes the variable. That leaves Y, X, C and HELP, so nvars is
  // 4.
  EXPECT_EQ(run("W ="), "");
  EXPECT_EQ(core::find_variable("W"), 0);
  EXPECT_EQ(core::globals().nvars, 4);
}

TEST_F(Commands, TheCommandSampleBoundsFormulasAndNewVariables) {
  EXPECT_EQ(run("SAMPLE 3 5; N = Y + 1; Y = 0"), "");
  // A new variable gets values only inside the sample 3..5 (Y + 1 gives 4, 5, 6) and is missing
  // everywhere else.
  EXPECT_EQ(values("N"), (std::vector<double>{kMissing, kMissing, 4, 5, 6, kMissing, kMissing, kMissing, kMissing, kMissing}));
  // An existing variable keeps its old values outside the sample.
  EXPECT_EQ(values("Y"), (std::vector<double>{1, 2, 0, 0, 0, 6, 7, 8, 9, 10}));
  // The SAMPLE statement also records its bounds in the exchange slots.
  EXPECT_EQ(core::slot(slots::kSampleStart), 3);
  EXPECT_EQ(core::slot(slots::kSampleEnd), 5);
  // Missing at the first observation of a whole-sample function: the notice, not a failure.
  EXPECT_EQ(run("SAMPLE 1 10; M = MEAN(N)"),
            "message information 0 One or more observations in the specified sample period are missing. Re-set "
            "the sample period and try again. This may have arisen because your formula contains one or more of "
            "the following functions: SUM, MEAN, STD, DIRACC, HPF\n");
  // The missing-data notice is information only: M is still created.
  EXPECT_NE(core::find_variable("M"), 0);
}

// A single-variable workspace of six observations, Y = t except Y(6) = 10.
TEST_F(Commands, SimulationRunsRowByRow) {
  workspace(6, 1);
  core::data_at(6, 1) = 10.0;
  // SIMB runs backward from the end of the sample, using the just-stored next value: Y(5) = 10*0.9
  // = 9, Y(4) = 8.1, and so on down to Y(1) = 10*0.9^5 = 5.9049. Y(6) lies outside the sample and
  // stays 10.
  EXPECT_EQ(run("SAMPLE 1 5; SIMB Y = Y(+1)*0.9"), "");
  const std::vector<double> y = values("Y");
  const double expected[] = {5.9049, 6.561, 7.29, 8.1, 9.0, 10.0};
  for (int t = 0; t < 6; ++t) EXPECT_NEAR(y[static_cast<std::size_t>(t)], expected[t], 1e-12) << t;
  EXPECT_EQ(core::variable_desc(1), "SIMB Y(+1)*0.9");
  // SIM runs forward from observation 2, adding 1 to the value stored just before it: Y(6) = Y(1)
  // + 5.
  EXPECT_EQ(run("SAMPLE 2 6; SIM Y = Y(-1) + 1"), "");
  EXPECT_NEAR(values("Y")[5], 5.9049 + 5, 1e-12);
  // Values beyond 2^505 are stored as missing, and the recursion carries the gap.
  workspace(3, 1);
  EXPECT_EQ(run("SIM Y = Y(-1)^600 + 2"), "");
  EXPECT_EQ(values("Y"), (std::vector<double>{kMissing, kMissing, kMissing}));
}

// Each of these four statements shows its own dialog, but none of them adds the general failure
// message. ADD of an existing name is refused and ADD of a new name succeeds.
TEST_F(Commands, AddEditDosAndTheirMessagesAreNotFailures) {
  const std::string shown = run("ADD NEW; ADD Y; EDIT Y; DOS");
  EXPECT_EQ(shown,
            "message information 0 The variable NEW            has now been added to the variables on your "
            "workspace.To edit  the values, press OK here and go to the Data Editor in the main window. Enter the "
            "data values for the new variable and then press GO.\n"
            "message error 0 Variable already exists!\n"
            "message information 0 To edit data values, press OK here and go to the Data Editor in the main "
            "window. Press Go when you have made the changes you require.\n"
            "message error 0 DOS Command menu not implemented in Zelvorin for Windows. Please use the File "
            "Manager or other Windows program of your choice.\n");
  // ADD creates the variable with every observation missing; the values are meant to be typed in
  // the editor afterwards.
  EXPECT_EQ(values("NEW"), std::vector<double>(10, kMissing));
}

// With no order, the bin count follows the number of observations: 15 for 200 and 6 for 30. With
// an order in parentheses, 7 gives 7 bins, while 500 on 200 observations gives 200.
TEST_F(Commands, HistogramBins) {
  const struct {
    int nobs;
    const char* text;
    int bins;
  } cases[] = {{200, "HIST Y", 15}, {30, "HIST Y", 6}, {200, "HIST Y(500)", 200}, {200, "HIST Y(7)", 7}};
  for (const auto& c : cases) {
    // Rebuilds the workspace for each case without calling SetUp, so only the observation count
    // differs between cases.
    workspace(c.nobs);
    EXPECT_EQ(run(c.text), "") << c.text;
    const auto plot = last_plot();
    ASSERT_TRUE(plot) << c.text;
    EXPECT_EQ(plot->points, c.bins) << c.text;
    EXPECT_EQ(plot->title, "Histogram and Normal curve for variable Y");
  }
}

/// The answer to the results pages the statistics commands write.
constexpr std::string_view kClosePages = "results -> close\n";

/// Whether a statistics command got past the interpreter's checks to its routine, which
/// writes its results page (or its own refusal) and never the general error.
bool reached_routine(const std::string& shown) {
  // This relies on the transcript being non-empty, which is why callers load kClosePages to answer
  // the results page the routine opens.
  return !shown.empty() && shown.find(kGeneral) == std::string::npos;
}

// A trailing "(n)" is accepted only after a single variable. A second variable with an order,
// empty parentheses, an order with no variable, a four-digit order or no argument at all each
// produce only the general message.
TEST_F(Commands, TrailingOrderForms) {
  const struct {
    const char* text;
    bool accepted;
  } cases[] = {
      {"COR Y(12)", true}, {"COR Y X", true},  {"COR Y X(12)", false}, {"COR Y()", false},
      {"COR (12)", false}, {"COR Y(1234)", false}, {"COR", false},
  };
  for (const auto& c : cases) {
    const std::string shown = run(c.text, kClosePages);
    if (c.accepted) EXPECT_TRUE(reached_routine(shown)) << c.text << "\n" << shown;
    else EXPECT_EQ(shown, kGeneral) << c.text;
  }
}

TEST_F(Commands, ReorderTwiceThenRestore) {
  workspace(5, 2);
  // X keeps 10 - t: 9, 8, 7, 6, 5.
  const double y[] = {3, kMissing, 1, 2, 5};
  for (int t = 1; t <= 5; ++t) core::data_at(t, 1) = y[t - 1];
  const Snapshot before = snapshot();
  EXPECT_EQ(run("REORDER Y"), "");
  EXPECT_EQ(values("Y"), (std::vector<double>{1, 2, 3, 5, kMissing}));  // the missing key goes last
  // Y's order 1, 2, 3, 5, missing comes from rows t = 3, 4, 1, 5, 2, whose X values are 7, 6, 9,
  // 5, 8.
  EXPECT_EQ(values("X"), (std::vector<double>{7, 6, 9, 5, 8}));      // rows move whole
  // A second REORDER followed by one RESTORE goes back to the order before the first REORDER, not
  // just to the order after it.
  EXPECT_EQ(run("REORDER X"), "");
  EXPECT_EQ(run("RESTORE"), "");
  EXPECT_EQ(snapshot(), before);
  // A new data set forgets a pending REORDER.
  EXPECT_EQ(run("REORDER Y"), "");
  // Marks a new data set in the driver state; the next RESTORE then finds no pending REORDER.
  core::driver_state().new_data = true;
  EXPECT_EQ(run("RESTORE"), "message error 0  A \"REORDER\" command has not been issued. CannotRESTORE!\n" + kGeneral);
}

TEST_F(Commands, PlotsAgainstTheLastVariable) {
  // A constant last variable is refused with its own message, no general message, and no plot
  // kept.
  EXPECT_EQ(run("XPLOT Y C"), "message error 0 C has no variation!\n");
  EXPECT_EQ(plots_kept(), 0);
  core::data_at(5, 2) = kMissing;
  // A missing value in the last variable is reported with its observation number.
  EXPECT_EQ(run("XPLOT Y X"), "message error 0 Missing value for variable X at observation 5\n");
  core::data_at(5, 2) = 5;
  EXPECT_EQ(run("SCATTER Y X"), "");
  const auto plot = last_plot();
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->title, "Scatter plot of Y on X");
  // X holds 9..0 once observation 5 is restored to 5, and the last series starts at X's smallest
  // value, 0 from t = 10.
  EXPECT_EQ(plot->series.back().values.front(), 0.0);  // sorted by X
  // A lagged variable lives only while its statement runs.
  EXPECT_EQ(run("PLOT X(-1) Y; DELETE X(-1)"), "");
  EXPECT_EQ(snapshot().names, (std::vector<std::string>{"Y", "X", "C"}));
  // KEEP with a lagged name keeps only C; Y(-1) does not keep Y.
  EXPECT_EQ(run("KEEP C Y(-1)"), "");
  EXPECT_EQ(snapshot().names, (std::vector<std::string>{"C"}));
}

TEST_F(Commands, StatisticsCommandsCheckTheirArguments) {
  // SPECTRUM given two variables is refused by the interpreter itself, before any routine runs.
  EXPECT_EQ(run("SPECTRUM Y X"), kGeneral);
  EXPECT_TRUE(reached_routine(run("ADF Y(4)", kClosePages)));
  const std::string listed = run("LIST", kClosePages);
  EXPECT_TRUE(reached_routine(listed));
  // LIST alone lists every variable.
  EXPECT_NE(listed.find(" Y "), std::string::npos) << listed;
  EXPECT_NE(listed.find(" X "), std::string::npos) << listed;
}

TEST_F(Commands, FullWorkspace) {
  // With 3100 observations the workspace holds at most 40 variables, so the 40 built here fill it.
  workspace(3100, 40);
  ASSERT_EQ(core::globals().max_vars, 40);
  const Snapshot before = snapshot();
  EXPECT_EQ(run("NEW = X + 1"), "message error 0 Too many variables!\n");
  EXPECT_EQ(snapshot(), before);
  // REORDER, RESTORE and X = X + 1 all run. Only PLOT X(-1) fails, because there is no room for a
  // temporary lagged column, and that failure is a notice rather than the general message.
  EXPECT_EQ(run("REORDER X; RESTORE; X = X + 1; PLOT X(-1)"),
            "message information 0 Not enough space for creating additional temporary lagged variables!\n");
  // X(1) was 10 - 1 = 9 before the increment.
  EXPECT_EQ(core::data_at(1, 2), 10.0);
  EXPECT_EQ(core::globals().nvars, 40);
  // A formula deeper than the room the 40 variables leave its evaluator (69 columns of
  // 3100 observations here; 81 pending values: X(-1) + 1, then the 80 nested ones) fails
  // before SIM stores anything, and says that the variables take the room: the variable
  // stays whole.
  std::string deep = "1";
  // Eighty passes give eighty nested "1+(...)" levels around the innermost "1".
  for (int i = 0; i < 80; ++i) deep = "1+(" + deep + ")";
  const Snapshot full = snapshot();
  EXPECT_EQ(run("SIM X = X(-1) + " + deep),
            "message information 0 The formula needs 81 working columns of 3100 observations, but beside the 40 "
            "variables the workspace has room for 69: delete variables or split the formula into steps.\n" +
                kGeneral);
  // Deeper than any workspace of 3100 observations leaves room for, it is too complex.
  for (int i = 0; i < 30; ++i) deep = "1+(" + deep + ")";
  EXPECT_EQ(run("SIM X = X(-1) + " + deep),
            "message information 0 The formula is too complex for the evaluator's stack: split it into steps.\n" +
                kGeneral);
  // Neither refused SIM stores anything, so the workspace is equal to the snapshot taken before
  // the first one.
  EXPECT_EQ(snapshot(), full);
}

TEST_F(Commands, TextsAtTheStatementLimit) {
  std::string text = "A = 1";
  while (text.size() < 3120) text += ' ';
  text.back() = '2';  // "A = 1 ... 2": two operands in a row
  EXPECT_EQ(run(text), kGeneral);
  // Five characters, 3114 blanks and "+" make 3120; adding "1" makes 3121, and erasing one blank
  // brings the text back to 3120, which must run and give A = 1 + 1 = 2.
  text = "A = 1" + std::string(3114, ' ') + "+";
  text += "1";
  ASSERT_EQ(text.size(), 3121u);
  text.erase(5, 1);
  EXPECT_EQ(run(text), "");
  EXPECT_EQ(values("A")[0], 2.0);
}

TEST_F(Commands, PrepareModeCompilesWithoutRunning) {
  const std::vector<std::string> names = {"Y"};
  data::FormulaProgram program;
  // prepare_formula returns false when the formula compiles. The leading and trailing blanks are
  // accepted, and four operations are recorded.
  EXPECT_FALSE(data::prepare_formula(" LOG(Y) + 1 ", data::FormulaNames{names, {}}, program));
  EXPECT_EQ(program.ops.size(), 4u);
  // In prepare mode a bad seed is still refused and shows its message, but the general failure
  // message does not follow.
  EXPECT_TRUE(data::prepare_formula("NORMAL(0)", data::FormulaNames{names, {}}, program));
  EXPECT_EQ(dialog_script::transcript_text(), "message error 0 Seed should be between 1 & 32000 inclusive!\n");
}

}  // namespace
