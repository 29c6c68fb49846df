// Non-nested tests of regressions with different dependent variables: the statistics
// against established software, the reduction to the tests of one dependent variable, the
// dialogue's forms and checks, the page, and the workspace after every way out.
#include "engine/diagnostics/non_nested_simulation.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/channels.h"
#include "engine/core/random_numbers.h"
#include "engine/core/screen_editor.h"
#include "engine/core/workspace.h"
#include "engine/diagnostics/dependent_forms.h"
#include "engine/diagnostics/non_nested_tests.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"
#include "tests/engine/diagnostics/estimate_fixture.h"
#include "tests/support/address_space.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/sanitizers.h"
#include "tests/support/scratch_folder.h"

using namespace qorv;
using qorv::testing::workspace_column;
using qorv::testing::macro::kInfl;
using qorv::testing::macro::kIntercept;
using qorv::testing::macro::kLc;
using qorv::testing::macro::kLy;
using qorv::testing::macro::kR;

namespace {

// Regressor matrix for a simulated model: one whole-sample workspace column for each variable
// number, in the order given.
std::vector<std::vector<double>> columns(const std::vector<int>& numbers) {
  std::vector<std::vector<double>> out;
  for (const int v : numbers) out.push_back(workspace_column(v));
  return out;
}

/// Everything of the workspace the test must leave as it found.
struct WorkspaceState {
  int nvars = 0;
  std::vector<std::string> names;
  std::vector<double> data;
  bool operator==(const WorkspaceState&) const = default;
};

// Snapshot compared before and after a run: the variable count, "name|description" for every one
// of the kMaxVars slots, used or not, and the first kCapacity values of the work array.
WorkspaceState workspace_state() {
  WorkspaceState s;
  s.nvars = core::globals().nvars;
  for (int j = 1; j <= limits::kMaxVars; ++j) s.names.push_back(core::variable_name(j) + "|" + core::variable_desc(j));
  const auto work = core::work_array();
  s.data.assign(work.begin(), work.begin() + limits::kCapacity);
  return s;
}

class NonNestedGeneral : public qorv::testing::EstimateTest {
 protected:
  // A scratch folder becomes the temporary folder, with the trailing slash added. C and INC are
  // then appended after the existing variables, and c_ and inc_ keep their numbers.
  void SetUp() override {
    EstimateTest::SetUp();
    folder_.emplace("zv-nonnested-general");
    core::set_char_setting(charset::kTempFolder, folder_->string() + "/");
    // C = exp(LC), the level of which LC is the logarithm, and INC = exp(LY).
    auto& g = core::globals();
    c_ = ++g.nvars;
    core::set_variable(c_, "C", "");
    inc_ = ++g.nvars;
    core::set_variable(inc_, "INC", "");
    for (int t = 1; t <= g.nobs; ++t) {
      core::data_at(t, c_) = std::exp(core::data_at(t, kLc));
      core::data_at(t, inc_) = std::exp(core::data_at(t, kLy));
    }
  }

  /// Runs option 9 after OLS of `equation` over the whole sample, answering with `script`;
  /// returns the transcript.
  std::string run_option(const std::vector<int>& equation, const std::string& script) {
    // The estimate is made first and the script is reset before loading, so each call starts from
    // a fresh estimate and an empty transcript.
    estimate_ols(equation, 1, 196);
    dialog_script::reset();
    dialog_script::load(script);
    diagnostics::NONNESTEDGENERAL();
    return dialog_script::transcript_text();
  }

  int c_ = 0, inc_ = 0;
  std::optional<zv_test::ScratchFolder> folder_;
};

/// The link of two models of one dependent variable.
bool same_variable(int, std::span<const double> own, std::span<double> other, std::span<double> d1, std::span<double> d2) {
  // Links two models that share a dependent variable: it copies each value across unchanged, sets
  // both derivatives to 1, and always succeeds; `from` is not used.
  for (std::size_t t = 0; t < own.size(); ++t) {
    other[t] = own[t];
    d1[t] = d2[t] = 1.0;
  }
  return true;
}

// With one dependent variable PE adds ŷ1 − ŷ2 to M1 and ŷ1 − ŷ2 to M2: J with its sign
// turned for M1 against M2, J itself for M2 against M1.
TEST_F(NonNestedGeneral, OneDependentVariableGivesTheTestsOfOptionEight) {
  const auto e = qorv::testing::reference_expected("nonnested", "LC_LY_INFL_VS_LY_R");
  const std::vector<double> ones(196, 1.0);
  // Both models explain LC with unit derivatives and differ only in their last regressor: INFL for
  // M1, R for M2.
  const std::array<diagnostics::SimulatedModel, 2> models = {
      diagnostics::SimulatedModel{workspace_column(kLc), ones, columns({kIntercept, kLy, kInfl})},
      diagnostics::SimulatedModel{workspace_column(kLc), ones, columns({kIntercept, kLy, kR})}};
  const auto r = diagnostics::NNSIMULATE(models, 2, same_variable);
  ASSERT_EQ(r.failure, diagnostics::SimulationFailure::kNone);
  // The BM statistics are compared with JA with the sign turned, just as PE is compared with J.
  const std::pair<const char*, double> values[] = {
      {"LL1", r.models[0].loglik[0]}, {"LL2", r.models[1].loglik[0]}, {"J_12", -r.pe_test[0]},
      {"J_21", r.pe_test[1]},         {"JA_T_12", -r.bm_test[0]},     {"JA_T_21", -r.bm_test[1]}};
  for (const auto& [quantity, value] : values) {
    SCOPED_TRACE(quantity);
    EXPECT_TRUE(qorv::testing::agrees(value, e.at(quantity))) << value << " vs " << e.at(quantity).value;
  }
  // With a common dependent variable, Sargan's criterion is just the difference of the two
  // log-likelihoods.
  EXPECT_NEAR(r.sargan, e.at("LL1").value - e.at("LL2").value, 1e-7);
}

// The menus are answered 1 twice, M2's regressors are "INPT LY R", there are 2 replications, and
// the results window is closed.
TEST_F(NonNestedGeneral, LinearFormsThroughTheMenusGiveOptionEightsPage) {
  const std::string seen = run_option({kLc, kIntercept, kLy, kInfl},
                                      "strict\nmenu 1042 -> 1\nmenu 1042 -> 1\ntext -> \"INPT LY R\"\ninteger -> 2\n"
                                      "results -> close\n");
  const auto pages = dialog_script::pages();
  // Exactly one results page is written.
  ASSERT_EQ(pages.size(), 1u) << seen;
  const auto has = [&](const std::string& text) { return dialog_script::page_has(pages[0], text); };
  // Option 8's J and JA lines and log-likelihoods (R, tests/reference/nonnested); PE's
  // term is M1's fit less M2's both ways, so M1 against M2 is J with its sign turned.
  EXPECT_TRUE(has("    PE-Test                     -10.5392[.000]                   -.49441[.621]"));
  EXPECT_TRUE(has("    BM-Test                     -10.5392[.000]                    .49441[.621]"));
  EXPECT_TRUE(has(" Adjusted Log-L  508.4831"));
  EXPECT_TRUE(has(" Adjusted Log-L  553.0936"));
  EXPECT_TRUE(has(" Dependent variable in model M2 is LC"));
}

// Each row makes the simulation fail in one way: an exact fit of M1, collinear regressors in M2,
// or the link refusing on a chosen call.
TEST_F(NonNestedGeneral, FailuresOfTheSimulation) {
  const std::vector<double> ones(196, 1.0), y = workspace_column(kLc);
  const std::vector<double> exact = workspace_column(kLy);
  const struct {
    const char* what;
    std::vector<double> dependent1;
    std::vector<int> regressors2;
    // For example, 4 lets calls 1-3 through and refuses the fourth.
    int failing_call;  ///< the call of the link that fails (from 1), 0 for none
    diagnostics::SimulationFailure failure;
    int model;
  } rows[] = {
      {"M1 fits exactly", exact, {kIntercept, kR}, 0, diagnostics::SimulationFailure::kExactFit, 0},
      {"M2's regressors are collinear", y, {kIntercept, kR, kR}, 0, diagnostics::SimulationFailure::kSingular, 1},
      {"a fitted value cannot be mapped", y, {kIntercept, kR}, 1, diagnostics::SimulationFailure::kUndefined, 0},
      {"a simulated sample cannot be mapped", y, {kIntercept, kR}, 4, diagnostics::SimulationFailure::kBreakdown, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::array<diagnostics::SimulatedModel, 2> models = {
        diagnostics::SimulatedModel{row.dependent1, ones, columns({kIntercept, kLy})},
        diagnostics::SimulatedModel{y, ones, columns(row.regressors2)}};
    int calls = 0;
    const auto link = [&](int from, std::span<const double> own, std::span<double> other, std::span<double> d1,
                          std::span<double> d2) {
      // Because `calls` is incremented before the comparison, failing_call 1 refuses the very
      // first call and 0 never refuses. The && skips the copy on a refused call.
      return ++calls != row.failing_call && same_variable(from, own, other, d1, d2);
    };
    // Five replications, so the link is called enough times for the fourth-call failure to occur.
    const auto r = diagnostics::NNSIMULATE(models, 5, link);
    EXPECT_EQ(r.failure, row.failure);
    // The failing model is checked only for the failures of a model's own regression: 0 is M1 and
    // 1 is M2.
    if (row.failure == diagnostics::SimulationFailure::kExactFit || row.failure == diagnostics::SimulationFailure::kSingular) {
      EXPECT_EQ(r.failed_model, row.model);
    }
  }
}

TEST_F(NonNestedGeneral, LogAgainstLinearAgreesWithEstablishedSoftware) {
  // M1: LC = log C on INPT LY INFL; M2: C on INPT INC R.
  const std::vector<double> c = workspace_column(c_);
  std::vector<double> df(c.size());
  // The derivative of log C with respect to C: for C = 2.0 the value is 0.5. The linear model's
  // derivative is 1 everywhere.
  for (std::size_t t = 0; t < c.size(); ++t) df[t] = 1.0 / c[t];
  const std::array<diagnostics::SimulatedModel, 2> models = {
      diagnostics::SimulatedModel{workspace_column(kLc), df, columns({kIntercept, kLy, kInfl})},
      diagnostics::SimulatedModel{c, std::vector<double>(c.size(), 1.0), columns({kIntercept, inc_, kR})}};
  // `from` names the log model (0) or the linear one (1) in the link below.
  const auto link = [](int from, std::span<const double> own, std::span<double> other, std::span<double> d_log,
                       std::span<double> d_level) {
    for (std::size_t t = 0; t < own.size(); ++t) {
      // Only values mapped from the linear model are logged, so a value that is not positive is
      // refused there; NaN fails the test too.
      if (from == 1 && !(own[t] > 0.0)) return false;
      // From the log model the value is exponentiated into a level, and from the linear model it
      // is logged.
      other[t] = from == 0 ? std::exp(own[t]) : std::log(own[t]);
      // y is the level in either direction, so d_log is always 1/level; d_level stays 1.
      const double y = from == 0 ? other[t] : own[t];
      d_log[t] = 1.0 / y;
      d_level[t] = 1.0;
    }
    return true;
  };
  const auto r = diagnostics::NNSIMULATE(models, 2, link);
  ASSERT_EQ(r.failure, diagnostics::SimulationFailure::kNone);
  const auto e = qorv::testing::reference_expected("nonnested-general", "LC_LY_INFL_VS_C_INC_R");
  const std::pair<const char*, double> values[] = {
      {"N", r.n},
      {"LL1", r.models[0].loglik[0]},
      {"LL2", r.models[1].loglik[0]},
      {"PE_12", r.pe_test[0]},
      {"PE_21", r.pe_test[1]},
      {"BM_12", r.bm_test[0]},
      {"BM_21", r.bm_test[1]},
      {"DL_12", r.dl_test[0]},
      {"DL_21", r.dl_test[1]},
      {"SARGAN", r.sargan},
      {"VUONG", r.vuong},
      {"S1", r.models[0].ml_standard_error[0]},
      {"S2", r.models[1].ml_standard_error[0]},
      {"SE1", r.models[0].standard_error[0]},
      {"SE2", r.models[1].standard_error[0]},
      {"B1_2", r.models[0].coefficients[1][0]},
      {"B2_3", r.models[1].coefficients[2][0]},
  };
  for (const auto& [quantity, value] : values) {
    SCOPED_TRACE(quantity);
    // A quantity missing from the reference file stops the test here instead of throwing in e.at.
    ASSERT_TRUE(e.count(quantity));
    EXPECT_TRUE(qorv::testing::agrees(value, e.at(quantity))) << value << " vs " << e.at(quantity).value;
  }
  // The linear model as M1: lmtest's petest as it stands, log(fit1) - fit2 added to M1 and
  // fit1 - exp(fit2) to M2.
  const std::array<diagnostics::SimulatedModel, 2> swapped = {models[1], models[0]};
  const auto swapped_link = [&link](int from, std::span<const double> own, std::span<double> other,
                                    std::span<double> d1, std::span<double> d2) { return link(1 - from, own, other, d2, d1); };
  const auto level_first = diagnostics::NNSIMULATE(swapped, 2, swapped_link);
  ASSERT_EQ(level_first.failure, diagnostics::SimulationFailure::kNone);
  const auto le = qorv::testing::reference_expected("nonnested-general", "LEVEL_C_INC_R_VS_LC_LY_INFL");
  EXPECT_TRUE(qorv::testing::agrees(level_first.pe_test[0], le.at("PE_12"))) << level_first.pe_test[0];
  EXPECT_TRUE(qorv::testing::agrees(level_first.pe_test[1], le.at("PE_21"))) << level_first.pe_test[1];
}

// The texts are built from the names passed in, "Y", "W" and "H"; the general form has no texts of
// its own.
TEST(DependentForms, FormulaTextsOfTheStandardForms) {
  const struct {
    int form;
    diagnostics::DependentForm texts;
  } rows[] = {
      {diagnostics::kFormLinear, {"Y", "H", "1"}},
      {diagnostics::kFormLogarithm, {"LOG(Y)", "EXP(H)", "1/Y"}},
      {diagnostics::kFormRatio, {"Y/W", "H*W", "1/W"}},
      {diagnostics::kFormDifference, {"Y-Y(-1)", "H+Y(-1)", "1"}},
      {diagnostics::kFormLogDifference, {"LOG(Y)-LOG(Y(-1))", "EXP(H+LOG(Y(-1)))", "1/Y"}},
      {diagnostics::kFormGeneral, {"", "", ""}},
  };
  for (const auto& row : rows) {
    const diagnostics::DependentForm f = diagnostics::TRANSFORMTEXT(row.form, "Y", "W", "H");
    EXPECT_EQ(f.function, row.texts.function) << row.form;
    EXPECT_EQ(f.inverse, row.texts.inverse) << row.form;
    EXPECT_EQ(f.derivative, row.texts.derivative) << row.form;
  }
}

TEST(DependentForms, StatementsAreReadAndChecked) {
  const std::vector<std::string> workspace = {"LC", "C", "W", "G", "INC"};
  const auto exists = [&](std::string_view name) {
    return std::find(workspace.begin(), workspace.end(), name) != workspace.end();
  };
  // Statements are separated by ';' or newlines and may be in lower case, since the names come
  // back in upper case. "<end>" ends the text, so whatever follows it is ignored.
  const std::string good = "lc = log(c) ; c=exp(lc) ; df=1/c ;\n G=C/W ; C=G*W ; DG=1/W <end> anything ; after";
  diagnostics::DependentStatements s;
  ASSERT_TRUE(diagnostics::parse_statements(good, s));
  EXPECT_EQ(s.name[diagnostics::kG], "G");
  EXPECT_EQ(s.formula[diagnostics::kInverse2], "G*W");
  // An empty message means the statements pass the checks.
  EXPECT_EQ(diagnostics::check_statements(s, "LC", exists), "");
  // Only three statements before <End> are refused.
  EXPECT_FALSE(diagnostics::parse_statements("LC=LOG(C) ; C=EXP(LC) ; DF=1/C <End>", s));
  // A seventh statement is refused too.
  EXPECT_FALSE(diagnostics::parse_statements("LC=LOG(C);C=EXP(LC);DF=1/C;G=C/W;C=G*W;DG=1/W;X=1", s));

  const struct {
    const char* text;
    const char* message;
  } refusals[] = {
      {"LC=LOG(C);C=EXP(LC);DF=1/C;G=C/V;C=G*V;DG=1/V", "Variable V is not on your workspace! Please create it."},
      {"LC=LOG(C);C=EXP(LC);W=1/C;G=C/W;C=G*W;DG=1/W", "Variable W should not exist on your workspace!"},
      {"LC=LOG(C);C=EXP(LC);DF=1/C;G=C/W;INC=G*W;DG=1/W",
       "The inverse functions for both models must map into (give) the same variable!"},
      {"LX=LOG(C);C=EXP(LX);DF=1/C;G=C/W;C=G*W;DG=1/W", "Variable LX is not on your workspace! Please create it."},
      {"INC=LOG(C);C=EXP(INC);DF=1/C;G=C/W;C=G*W;DG=1/W",
       "The first function must give LC, the dependent variable of model M1!"},
  };
  // Every refused text still parses; only check_statements rejects it, with the message shown.
  for (const auto& r : refusals) {
    ASSERT_TRUE(diagnostics::parse_statements(r.text, s)) << r.text;
    EXPECT_EQ(diagnostics::check_statements(s, "LC", exists), r.message) << r.text;
  }
}

TEST_F(NonNestedGeneral, ReplicationCountSharesTheStatisticLine) {
  const auto lines = page([] {
    diagnostics::WRITESTATLINE(" S-Test", 1.5, -2.0, core::channel::kResultsPage, 1000);
    diagnostics::WRITESTATLINE(" S-Test", 1.5, -2.0, core::channel::kResultsPage);
  });
  ASSERT_EQ(lines.size(), 2u);
  // The replication count goes into the label's field, which is the first 29 characters.
  EXPECT_EQ(lines[0].substr(0, 29), "     S-Test 1000 replications");
  // From character 29 on, the lines with and without a count are the same, so the count does not
  // move the statistics.
  EXPECT_EQ(lines[0].substr(29), lines[1].substr(29));
}

/// The dialogue of a log model of C against a linear one, 20 replications.
const std::string kLogAgainstLinear =
    "strict\n"
    "menu 1042 -> 2\n"
    "string \"LC is the logarithm of which variable?\" -> \"c\"\n"
    "menu 1042 -> 1\n"
    "text -> \"INPT INC R\"\n"
    "integer \"How many replications (Maximum 30,000)?\" -> 1\n"
    "integer -> 20\n"
    "results -> close\n";

/// Runs the log-against-linear test with `room` bytes of address space beyond what the
/// process holds, too few for a copy of the data area, then, the limit lifted, writes the
/// last line of the transcript to the error stream and ends the process: 0 when the
/// workspace is as it was.
[[noreturn]] void nonnested_short_of_memory(std::size_t room, const WorkspaceState& before) {
  dialog_script::load(kLogAgainstLinear);
  // The soft limit is what the process already uses plus `room`, while the hard limit stays
  // unlimited so it can be raised again below.
  const rlimit limit{zv_test::address_space_in_use() + room, RLIM_INFINITY};
  ::setrlimit(RLIMIT_AS, &limit);
  diagnostics::NONNESTEDGENERAL();
  // The limit is lifted before writing to stderr and taking the snapshot, since both may allocate.
  const rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
  ::setrlimit(RLIMIT_AS, &lifted);
  std::fputs(dialog_script::transcript().back().c_str(), stderr);
  // _Exit ends the child at once, without destructors or exit handlers; its code tells the parent
  // whether the workspace is unchanged.
  std::_Exit(workspace_state() == before ? 0 : 1);
}

TEST_F(NonNestedGeneral, ShortOfMemoryItSaysSoAndLeavesTheWorkspace) {
  // Address-sanitizer builds skip this test.
  if (zv_test::kAddressSanitizer) GTEST_SKIP() << "the sanitizer reserves address space of its own";
  estimate_ols({kLc, kIntercept, kLy, kInfl}, 1, 196);
  const WorkspaceState before = workspace_state();
  dialog_script::reset();
  // EXPECT_EXIT runs the function in a child process, expects exit code 0, and matches stderr
  // against the out-of-memory message; 256 KiB is the extra room allowed.
  EXPECT_EXIT(nonnested_short_of_memory(256 * 1024, before), ::testing::ExitedWithCode(0),
              "message error 0  There is not enough memory to carry out computations!");
}

TEST_F(NonNestedGeneral, PageFromTheSeedsAtEntryAndTheWorkspaceAfterwards) {
  std::vector<std::vector<std::string>> pages;
  WorkspaceState before;
  for (int run = 0; run < 2; ++run) {
    // Setting the seeds before each run makes the two runs draw the same numbers, so their pages
    // must be identical.
    core::set_random_seeds(11, 23, 73);
    estimate_ols({kLc, kIntercept, kLy, kInfl}, 1, 196);
    before = workspace_state();
    dialog_script::reset();
    dialog_script::load(kLogAgainstLinear);
    diagnostics::NONNESTEDGENERAL();
    EXPECT_TRUE(dialog_script::failures().empty()) << dialog_script::transcript_text();
    // The script first answers 1 replication, which is refused with a beep, and then 20.
    EXPECT_NE(dialog_script::transcript_text().find("beep"), std::string::npos);  // one replication is refused
    ASSERT_EQ(dialog_script::pages().size(), 1u) << dialog_script::transcript_text();
    pages.push_back(dialog_script::pages()[0]);
    EXPECT_TRUE(workspace_state() == before);
  }
  EXPECT_EQ(pages[0], pages[1]);
  const auto has = [&](const std::string& text) { return dialog_script::page_has(pages[0], text); };
  EXPECT_TRUE(has("Non-Nested Tests by Simulation"));
  EXPECT_TRUE(has(" Dependent variable in model M1 is LOG(C)"));
  EXPECT_TRUE(has(" Dependent variable in model M2 is C"));
  EXPECT_TRUE(has(" 196 observations used from 1960Q1 to 2008Q4. Number of replications 20"));
  EXPECT_TRUE(has("     S-Test   20 replications"));
  // Values rounded from the reference file (R).
  EXPECT_TRUE(has("    PE-Test                      -9.2426[.000]                    4.2623[.000]"));
  EXPECT_TRUE(has("    BM-Test                      -4.3914[.000]                   -2.9508[.003]"));
  EXPECT_TRUE(has("    DL-Test                       6.4096[.000]                    6.6318[.000]"));
  EXPECT_TRUE(has(" Sargan's Likelihood Criterion for M1 versus M2=  -4.6827 favours M2"));
  EXPECT_TRUE(has(" Vuong's  Likelihood Criterion for M1 versus M2=  -.45091[.652] favours M2"));
  EXPECT_TRUE(has(" INPT             -.37746 "));
  EXPECT_TRUE(has(" INC               .95015 "));
  EXPECT_TRUE(has(" Standard Error   .018215 "));
  EXPECT_TRUE(has(" Analytic  S.E.   .018075 "));
  EXPECT_TRUE(has(" Adjusted Log-L   -1131.7 "));
  EXPECT_TRUE(has(" Adjusted Log-L   -1127.0 "));
  EXPECT_TRUE(has(" the simple version of the simulated Cox test statistic."));
}

// Each row leaves the dialogue at a different point, and in every case the workspace and sample
// must come back unchanged, with no page and no unmet script steps.
TEST_F(NonNestedGeneral, EveryOtherWayOutLeavesTheWorkspaceAsItWas) {
  const struct {
    const char* what;
    std::vector<int> equation;
    std::string script;
    const char* seen;  ///< a text of the transcript
  } rows[] = {
      {"back from the first menu", {kLc, kIntercept, kLy}, "menu 1042 -> 0\n", "menu 2042"},
      {"no replications", {kLc, kIntercept, kLy},
       "menu 1042 -> 2\nstring -> \"C\"\nmenu 1042 -> 1\ntext -> \"INPT R\"\ninteger -> 0\n", "integer"},
      {"log of negative values", {kInfl, kIntercept, kLy}, "menu 1042 -> 1\nmenu 1042 -> 2\ntext -> \"INPT R\"\n",
       "The dependent variable in model M2 cannot be created. Log of -ve values!"},
      {"a lag of M2's dependent variable before the data", {kLc, kIntercept, kLy},
       "menu 1042 -> 1\nmenu 1042 -> 5\ntext -> \"INPT R\"\n",
       "Dependent variable in model M2 is not defined overyour sample period!"},
      {"an undefined dependent variable of M2", {kLc, kIntercept, kLy},
       "menu 1042 -> 6\ntext -> \"LC=LC;LC=LC;DF=1;G=LC/(LC-LC);LC=G;DG=1\"\ntext -> \"INPT R\"\n",
       "Dependent variable in model M2 is not defined overyour sample period!"},
      {"a derivative that is zero", {kLc, kIntercept, kLy},
       "menu 1042 -> 6\ntext -> \"LC=LOG(C);C=EXP(LC);DF=0*C;G=C;C=G;DG=1\"\ntext -> \"INPT R\"\n",
       "Small or missing value for DF"},
      {"the editor: an unknown variable, then cancel", {kLc, kIntercept, kLy},
       "menu 1042 -> 6\ntext -> \"LC=LOG(C);C=EXP(LC);DF=1/C;G=C/V;C=G*V;DG=1/V\"\ntext -> cancel\n",
       "Variable V is not on your workspace! Please create it."},
      {"M2's regressors cancelled", {kLc, kIntercept, kLy},
       "menu 1042 -> 2\nstring -> \"C\"\nmenu 1042 -> 1\ntext -> cancel\n", "text"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    estimate_ols(row.equation, 1, 196);
    const WorkspaceState before = workspace_state();
    // run_option estimates again over the same sample, so `before` describes the state it starts
    // from.
    const std::string seen = run_option(row.equation, "strict\n" + row.script);
    EXPECT_NE(seen.find(row.seen), std::string::npos) << seen;
    EXPECT_TRUE(dialog_script::pages().empty()) << seen;
    EXPECT_TRUE(workspace_state() == before);
    EXPECT_EQ(core::globals().sample_start, 1);
    EXPECT_EQ(core::globals().sample_end, 196);
    EXPECT_TRUE(dialog_script::take_failures().empty()) << seen;
  }
  // No room for the three temporaries.
  auto& g = core::globals();
  // With room for only two variables beyond the current ones, one of the three temporaries does
  // not fit, so the message asks for at least 1 variable to be deleted.
  const int max_vars = g.max_vars;
  g.max_vars = g.nvars + 2;
  estimate_ols({kLc, kIntercept, kLy}, 1, 196);
  const WorkspaceState before = workspace_state();
  const std::string seen = run_option({kLc, kIntercept, kLy}, "strict\nmenu 1042 -> 2\nstring -> \"C\"\nmenu 1042 -> 1\n"
                                                               "text -> \"INPT R\"\n");
  // The limit is restored before the checks, so a failing expectation cannot leave it lowered.
  g.max_vars = max_vars;
  EXPECT_NE(seen.find("Not enough store on workspace, you must delete at least 1 variable(s)!"), std::string::npos) << seen;
  EXPECT_TRUE(workspace_state() == before);
}

TEST_F(NonNestedGeneral, GeneralFormsFromTheEditorRunLikeTheMenuForms) {
  // The same two models typed in the editor, G named by the user.
  const std::string script =
      "strict\n"
      "menu 1042 -> 6\n"
      "text -> \"LC=LOG(C) ; C=EXP(LC) ; DF=1/C ;\\nLEVEL=C ; C=LEVEL ; DG=1 <End>\"\n"
      "text -> \"INPT INC R\"\n"
      "integer -> 2\n"
      "results -> close\n";
  // The comma operator estimates first and then takes the snapshot.
  const WorkspaceState before = (estimate_ols({kLc, kIntercept, kLy, kInfl}, 1, 196), workspace_state());
  core::set_editor_title({"The title before the test"});
  const std::string seen = run_option({kLc, kIntercept, kLy, kInfl}, script);
  // The editor of M2's regressors, and what comes after, see the title the field held.
  std::vector<std::string> titles;
  // The titles of the editor calls, in order: the one for the forms, then the one for M2's
  // regressors.
  for (const auto& call : dialog_script::calls())
    if (call.kind == "text") titles.emplace_back(fixed_text::trim(call.text));
  ASSERT_EQ(titles.size(), 2u) << seen;
  EXPECT_EQ(titles[0], "Specify the nature of the dependent variables of models M1 and M2");
  EXPECT_EQ(titles[1], "The title before the test");
  // After the run, the exchange prompt again holds the title set before it.
  EXPECT_EQ(fixed_text::trim(core::exchange().prompt), "The title before the test");
  const auto pages = dialog_script::pages();
  ASSERT_EQ(pages.size(), 1u) << seen;
  // The page must carry the same PE line as the menu-driven log-against-linear run.
  bool pe = false;
  for (const auto& line : pages[0])
    pe = pe || line.find("    PE-Test                      -9.2426[.000]                    4.2623[.000]") != std::string::npos;
  EXPECT_TRUE(pe);
  EXPECT_TRUE(workspace_state() == before);
}

}  // namespace
