/*
 * Supplies the GARCH estimator's interactive steps as one table of callbacks, returned by
 * garch_dialogue(), so the estimator itself asks nothing directly. The callbacks pick the model
 * and error distribution from two menus, take the AR and MA lag sets in the screen editor and the
 * variance-equation variables from the model-specification dialogue, then edit and check the
 * initial values, ask for the damping factor and report why a run ended. The order of the calls is
 * set by the estimator, not here. The callbacks read the current equation's names from the shared
 * estimation state. The lag text typed in the editor persists across calls in a static.
 */
#include "engine/road/garch_dialogue.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/channels.h"
#include "engine/core/dialog_bridge.h"
#include "engine/core/initial_values.h"
#include "engine/core/iteration_limit.h"
#include "engine/core/menu_system.h"
#include "engine/core/message_lines.h"
#include "engine/core/model_spec.h"
#include "engine/core/output_files.h"
#include "engine/core/report_writer.h"
#include "engine/core/screen_editor.h"
#include "engine/core/square_guard.h"
#include "engine/core/workspace.h"
#include "engine/single/estimation_state.h"
#include "shared/exchange_slots.h"

namespace qorv::road {

using namespace single;

// The advice is a fixed list shown in one long-message box; report_failure shows it after a
// likelihood failure, collinear scores or a run with no uphill step.
void MLFAILADVICE() {
  static const std::vector<std::string> kAdvice = {
      "  The failure of the GARCH estimation procedure may be due to:",
      "  1: Inappropriate initial values. Change initial values and try again.",
      "  2: Large damping factor. Retry with a smaller damping factor if possible.",
      "  3: Existence of serial correlation in the residuals of the regression.",
      "     Retry by adding lagged values of the dependent variable to the model.",
      "  4: There may be no ARCH effects in the model.",
      "     Use option 2 of the Hypothesis Testing Menu after running an OLS regression",
      "     to check for the presence of ARCH effects in your regression.",
      "  5: Inappropriate assumption about the conditional distribution of errors.",
      "     Change the conditional distribution of the errors from normal",
      "     (or t-distribution) and re-estimate.",
      "  6: Very small values of the observations on the dependent variable.",
      "     Scale up the observations and re-estimate."};
  core::SHOWOKLONG(kAdvice);
}

namespace {

// Used to keep an entered t degrees-of-freedom value strictly above 2 before it is inverted.
constexpr double kTolerance = limits::kTolerance;

/// The model chosen in menus 1017 and 1016; nullopt when the user left.
std::optional<GarchModel> choose_model() {
  // The first two rows are the title and the exit row; the six model rows follow in the order that
  // choose_model decodes as choices 1 to 6.
  static const std::vector<std::string> kModels = {
      " GARCH Estimation Menu", " Move to Backtracking Menu",
      " GARCH, Auto-Regressive Conditional Heteroscedasticity", " GARCH-M, GARCH in Mean",
      " AGARCH, Absolute value GARCH", " AGARCH-M, Absolute value GARCH in Mean", " EGARCH, Exponential GARCH",
      " EGARCH-M, Exponential GARCH in Mean"};
  static const std::vector<std::string> kDistributions = {
      " Underlying Distribution", " Return to GARCH Estimation Menu",
      " Estimate assuming a normal distribution for conditional errors",
      " Estimate assuming a t-distribution for conditional errors"};
  // Declared outside the loop, so the last model chosen is passed to the menu again when the user
  // backs out of the distribution menu.
  int model_choice = 1;
  while (true) {
    int number = 1017;
    core::SHOWMENU(kModels, 0, 6, model_choice, number);
    // Any choice outside 1..6, such as the exit row, ends the whole dialogue with no model.
    if (model_choice < 1 || model_choice > 6) return std::nullopt;
    int distribution = 1;
    number = 1016;
    core::SHOWMENU(kDistributions, 0, 2, distribution, number);
    // Leaving the distribution menu goes back to the model menu rather than ending the dialogue.
    if (distribution < 1 || distribution > 2) continue;
    GarchModel model;
    // Odd choices are the plain variants and even ones the in-mean variants; for example, choice 4
    // is even and at most 4, which gives AGARCH-M, while choice 5 is odd and above 4, which gives
    // EGARCH.
    model.in_mean = model_choice % 2 == 0;
    model.form = model_choice <= 2 ? VarianceForm::kPlain
                 : model_choice <= 4 ? VarianceForm::kAbsolute
                                     : VarianceForm::kExponential;
    model.student_t = distribution == 2;
    return model;
  }
}

// Writes the help text shown beside the lag editor into a freshly created panel file.
void write_lag_panel() {
  int status = 0;
  core::OPENTEMPFILE(core::kCreatePanel, status);
  for (const std::string_view line :
       {" Use the screen editor to specify/edit the non-zero lags in the AR and MA", " parts of GARCH:", "",
        " Separate the two sets of numbers by ;.", " Each set of numbers should be in ascending order.",
        " A set can contain only a single 0.", "", " Examples:", " To specify an ARCH(1) type: 0 ; 1",
        " To specify a GARCH(2,1) type: 1 2 ; 1", " To specify a restricted ARCH(4) type:  0 ; 4",
        " To specify OLS/ML estimation type: 0 ; 0"})
    core::WRITELINE(line, core::channel::kEditorPanel);
}

/// The lag sets and the variance-equation variables, checked against the parameter
/// limit; false when the user cancelled.
bool specify_variance_equation(GarchModel& model, std::vector<int>& variables, std::vector<std::string>& names) {
  // Being static, a rejected entry or a later GARCH request reopens the editor with the text typed
  // last.
  static std::string text;  // the editor keeps the last text typed
  core::EditorCursor cursor;
  while (true) {
    write_lag_panel();
    core::set_editor_title({" Use the editor to specify/edit the non-zero lags in the AR and MA parts of GARCH:"});
    const int answer = core::SCREENEDITOR(text, cursor, 1, "LST", 14);
    int status = 0;
    // Runs before the editor's answer is checked, so it happens on both acceptance and
    // cancellation.
    core::OPENTEMPFILE(4, status);
    if (answer != core::kEditorAccepted) return false;
    // Text that does not parse is met with a beep and the editor is shown again.
    const GarchLagSets sets = parse_garch_lags(text);
    if (!sets.valid) {
      core::BEEP();
      continue;
    }
    // A non-empty AR set with an empty MA set is refused, and the lags are asked for again.
    if (!sets.ar.empty() && sets.ma.empty()) {
      core::SHOWMESSAGE(" A GARCH(P,0) is not identified!");
      continue;
    }
    // The specification dialogue is prefilled from the current equation: the first name is the
    // dependent variable and the rest are the regressors.
    core::SpecRequest request;
    request.kind = method::kGarch;
    const auto& s = estimation();
    request.model_dependent = s.eqvarnames.empty() ? std::string() : s.eqvarnames.front();
    if (s.eqvarnames.size() > 1) request.model_names.assign(s.eqvarnames.begin() + 1, s.eqvarnames.end());
    const core::SpecResult result = core::SPECIFYMODEL(request);
    if (result.cancelled) return false;
    model.ar_lags = sets.ar;
    model.ma_lags = sets.ma;
    // The model is updated before the size check; if the check fails, the loop overwrites these
    // fields on the next pass.
    model.variance_variables = static_cast<int>(result.numbers.size());
    if (garch_parameter_count(model) > kMaxGarchParameters) {
      core::SHOWMESSAGE(" Total number of parameters in the model is more than " + std::to_string(kMaxGarchParameters) +
                        ", the maximum allowed!");
      continue;
    }
    // The output vectors are written only on success, so a cancelled or refused entry leaves them
    // as they were.
    variables = result.numbers;
    names = result.names;
    return true;
  }
}

/// The initial-value grid with its checks; false when cancelled. theta holds w = 1/v for
/// t errors on return.
bool initial_values(const GarchModel& model, std::vector<double>& theta) {
  // Regressor labels come from equation names 1..regressors, since name 0 is the dependent
  // variable; labels for the remaining error-equation parameters follow them.
  std::vector<std::string> names;
  for (int j = 1; j <= model.regressors; ++j) names.push_back(estimation().eqvarnames.at(static_cast<size_t>(j)));
  for (int i = 1; i <= garch_parameter_count(model) - model.regressors; ++i)
    names.push_back(error_parameter_label(i));
  // The last element of theta is the t degrees-of-freedom slot, so theta must not be empty.
  const size_t df = theta.size() - 1;
  while (true) {
    int flag = 0;
    core::EDITINITVALUES(theta, names, core::kGarchParameters, flag);
    if (flag != 0) return false;
    // The exponential form skips both checks: its lag coefficients are not bounded this way.
    if (model.form != VarianceForm::kExponential) {
      const double sum = garch_lag_sum(model, theta);
      // Worked case: a constant of 0.1 with a lag sum of 0.8 gives 0.1/0.2 = 0.5, which is
      // accepted. A sum of 1.2 gives -0.5, which is refused. A sum of exactly 1 gives +inf, which
      // passes this test but is caught by the next one. The negated comparison also refuses a NaN.
      const double unconditional = theta[static_cast<size_t>(garch_constant_index(model))] / (1.0 - sum);
      if (!(unconditional > 0.0)) {
        core::SHOWOK(core::kError, core::kNoHelp, " Chosen initial values imply -ve unconditional variance!");
        continue;
      }
      if (sum >= 1.0) {
        core::SHOWMESSAGE(
            "Initial values of GARCH parameters are not appropriate!  The sum of AR and MA coefficients must be less "
            "than one! Please try again.");
        continue;
      }
    }
    // The user edits v itself and it is inverted only on acceptance; v = 5 becomes w = 0.2, while
    // v = 1.5 is first raised to just above 2, giving w just under 0.5.
    if (model.student_t) theta[df] = 1.0 / std::max(theta[df], 2.0 + kTolerance);
    return true;
  }
}

/// The damping factor, asked until it lies in 0.01..2.0 (compared in single precision);
/// nullopt when cancelled.
std::optional<double> ask_damping() {
  // Starts at the minimum, keeps the last entry when re-asking, and re-asks silently on any value
  // outside the range.
  float value = 0.01F;
  while (true) {
    int status = core::kDialogOk;
    core::ASKREAL(core::kNoHelp, value, status, "Damping factor(Min 0.01, Max 2.0)?");
    if (status != core::kDialogOk) return std::nullopt;
    if (value >= 0.01F && value <= 2.0F) return static_cast<double>(value);
  }
}

/// Tells the user why the maximisation failed.
void report_failure(const GarchFit& fit) {
  // The end reason chooses the message; for a likelihood failure, the stop reason inside the
  // likelihood narrows it further.
  switch (fit.end) {
    case GarchEnd::kLikelihoodFailed:
      switch (fit.stop) {
        case GarchStop::kUnstableLag:
          core::SHOWMESSAGE(" Very large values of H due to instability of GARCH encountered");
          break;
        case GarchStop::kSmallVariance: core::SHOWMESSAGE(" Small or negative conditional variance/standard errors!"); break;
        case GarchStop::kLargeDf: core::SHOWMESSAGE("Large D.F. for t, try a normal distribution!"); break;
        case GarchStop::kSmallDf: core::SHOWMESSAGE("Small D.F. for t-distribution encountered!"); break;
        default: core::SHOWMESSAGE(" Very large conditional variance/standard errors encountered! "); break;
      }
      MLFAILADVICE();
      break;
    case GarchEnd::kScoreOverflow: core::SHOWMSGFILE(core::msg::kOverflow); break;
    case GarchEnd::kCollinearScores:
      core::SHOWMESSAGE(" The derivatives of log-likelihood w.r.t. parameters are collinear!");
      MLFAILADVICE();
      break;
    case GarchEnd::kNoUphillStep: MLFAILADVICE(); break;
    case GarchEnd::kNotPositiveDefinite:
      core::SHOWOK(core::kError, core::kNoHelp, "The variance-covariance matrix of estimates is notpositive definite!");
      break;
    default: break;
  }
}

/// The scale check of the variance equation's variables over the estimation sample.
bool in_scale(const std::vector<int>& variables) {
  // The scan starts one below the sample start and covers nused observations for every listed
  // variable.
  const core::Globals& workspace = core::globals();
  return core::SCALECHECK(core::work_array(), workspace.sample_start - 1, variables, 0,
                          static_cast<int>(variables.size()) - 1, estimation().nused, workspace.nobs);
}

/// What the estimator is told at its end: the reason for a failure, or nothing.
void report(const GarchRun& run) {
  // A successful run and any other outcome show nothing here.
  switch (run.outcome) {
    case GarchOutcome::kTooFewObservations: core::SHOWMESSAGE(" Not enough observations! Can't estimate. "); break;
    case GarchOutcome::kFailed: report_failure(run.fit); break;
    default: break;
  }
}

}  // namespace

// Built once, on first use, as a function-local static. The lambdas adapt the core dialogues to
// the callback signatures, and on_limit always asks interactively.
const GarchDialogue& garch_dialogue() {
  static const GarchDialogue dialogue{
      .choose_model = choose_model,
      .specify_variance_equation = specify_variance_equation,
      .in_scale = in_scale,
      .initial_values = initial_values,
      .damping = ask_damping,
      .calculating = [] { core::SHOWCALCULATING(); },
      .on_limit = [](int& limit, bool& abandon, bool& print) { core::ITERATIONLIMIT(limit, true, abandon, print); },
      .nonstationary =
          [] { return core::ASKYESNO(core::kNoHelp, "Nonstationarity encountered! Do you want to continue?"); },
      .report = report,
  };
  return dialogue;
}

}  // namespace qorv::road
