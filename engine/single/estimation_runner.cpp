/*
 * Fills the shared estimation state with the current equation and runs one estimate on it. The
 * caller calls take_equation, then start_estimate, then estimate_equation. estimate_equation calls
 * the estimator in the method's row and turns the state it leaves into an outcome. For AR and MA
 * error methods, estimate_error_model_method picks the exact, iterative or MA estimator and turns
 * its outcome into the status word. On failure it leaves a notice for the caller to show and shows
 * nothing itself.
 */
#include "engine/single/estimation_runner.h"

#include <charconv>
#include <string>

#include "engine/core/menu_options.h"
#include "engine/core/message_lines.h"
#include "engine/core/workspace.h"
#include "engine/single/error_models.h"
#include "engine/single/estimation_state.h"
#include "engine/single/failure_notice.h"
#include "engine/single/limit_question.h"

namespace qorv::single {

namespace {

/// Variable and lag of a regressor name "X(-k)" or "X(+k)"; lag 0 and the variable of
/// that name otherwise.
RegressorLag lag_of(int variable, const std::string& name) {
  // Example: "X(-2)" finds '(' at 1 and '-' at 2, parses 2 up to the ')', and gives {variable of
  // "X", -2}.
  const auto open = name.find('(');
  // Requires a closing ')' and at least one character after the '('. A name like "X(-)" passes
  // this check but fails in from_chars.
  if (open == std::string::npos || name.back() != ')' || open + 2 >= name.size()) return {variable, 0};
  const char sign = name[open + 1];
  if (sign != '-' && sign != '+') return {variable, 0};
  int k = 0;
  const char* first = name.data() + open + 2;
  const char* last = name.data() + name.size() - 1;
  // The parse must stop exactly at the ')'. "X(-2a)" leaves ptr short of last and falls back to
  // lag 0.
  const auto [ptr, ec] = std::from_chars(first, last, k);
  const int base = core::find_variable(name.substr(0, open));
  // A base of 0 is taken as no variable named by the text before '('. The regressor then keeps its
  // own number and lag 0.
  if (ec != std::errc{} || ptr != last || base == 0) return {variable, 0};
  return {base, sign == '-' ? -k : k};
}

}  // namespace

void take_equation(std::span<const int> equation) {
  auto& s = estimation();
  s.eqvarlist.assign(equation.begin(), equation.end());
  s.eqvarnames.clear();
  s.reglagtable.clear();
  for (size_t i = 0; i < equation.size(); ++i) {
    std::string name = core::variable_name(equation[i]);
    // The dependent variable (index 0) gets no entry, so reglagtable entry i - 1 belongs to
    // regressor i.
    if (i > 0) s.reglagtable.push_back(lag_of(equation[i], name));
    s.eqvarnames.push_back(std::move(name));
  }
}

bool start_estimate() {
  auto& s = estimation();
  auto& g = core::globals();
  // Clears everything but the equation's lists, so take_equation's results survive.
  begin_estimate(s.method);
  // Both globals are reset on every start, so values from an earlier estimate never carry over.
  g.adjusted_variance_kind = core::variance::kBack;
  g.truncation_lag = 0;
  if (load_sample()) return true;
  // The only failure here comes from load_sample, so the status word says failed before any
  // estimator runs.
  s.status = status::kFailed;
  return false;
}

EstimateOutcome estimate_equation(bool interactive) {
  auto& s = estimation();
  const MethodRow& row = method_row(s.method);
  // A row without an estimator is refused with the status set to failed.
  if (row.estimate == nullptr) {
    s.status = status::kFailed;
    return EstimateOutcome::kNotAvailable;
  }
  // The estimator sets s.status itself, and the outcome below is read from it.
  row.estimate(interactive);
  if (s.status != status::kEstimated) return EstimateOutcome::kFailed;
  // A perfect fit leaves LOGLIK at the missing code. Methods whose row refuses one are turned into
  // a failure, so the status word is 0 only for kEstimated.
  if (row.refuses_exact_fit && s.loglik == limits::kMissing) {
    s.status = status::kFailed;
    return EstimateOutcome::kExactFit;
  }
  return EstimateOutcome::kEstimated;
}

namespace {

/// Runs the AR or MA estimator of the current method code. The AR estimators show the
/// iteration-limit dialogue only when the run is interactive; the optimiser always does.
ErrorModelOutcome estimate_error_model(bool interactive) {
  auto& s = estimation();
  // The limit dialogue is called here with an interactive flag, and the estimator receives its
  // result.
  const auto dialogue = limit_question;
  switch (s.method) {
    case method::kExactAr1: case method::kExactAr2: return ESTIMATEAREXACT(interactive, dialogue(interactive));
    case method::kMa: case method::kMaGaps: case method::kIvMa: case method::kIvMaGaps:
      // MA estimators always get the interactive form, whatever the run is.
      return ESTIMATEMA(dialogue(true));
    default: return ESTIMATEARITERATIVE(dialogue(interactive));
  }
}

/// The status of an AR or MA estimate, with the notice that explains a failure left.
int error_model_status(ErrorModelOutcome outcome, bool interactive) {
  const auto& s = estimation();
  switch (outcome) {
    case ErrorModelOutcome::kEstimated: return status::kEstimated;
    case ErrorModelOutcome::kFirstStepFailed:
      // A non-interactive failure of the first step leaves no notice.
      if (!interactive) break;
      // Cochrane-Orcutt from user-typed initial values leaves no notice for this outcome.
      if (s.method == method::kCochraneOrcutt && s.user_initial_values) break;
      if (s.method == method::kCochraneOrcutt || s.method == method::kGaussNewtonAr ||
          s.method == method::kGaussNewtonArGaps)
        leave_notice(core::msg::kArFirstStepFailed);
      else if (s.method == method::kIvMa || s.method == method::kIvMaGaps)
        leave_notice(core::msg::kSingularInstruments);
      else if (!method_row(s.method).iv_fit)
        leave_notice(core::msg::kSingularMatrix);
      break;
    case ErrorModelOutcome::kStepFailed:
      // Only interactive runs of non-IV methods report a failed iteration step.
      if (interactive && !method_row(s.method).iv_fit) leave_notice(core::msg::kArIterationFailed);
      break;
    // The outcomes from here on leave their notice whether or not the run is interactive.
    case ErrorModelOutcome::kNoMaStart: leave_notice(core::msg::kMaStartFailed); break;
    case ErrorModelOutcome::kMaximumNotReached:
      leave_error_notice("The maximum of the likelihood was not reached: where the search ended the likelihood "
                         "still rises, but no step could be found that raises it. Try other initial values.");
      break;
    case ErrorModelOutcome::kUnusableEstimate:
      leave_error_notice("The likelihood cannot be evaluated at the estimates of the moving-average errors. "
                         "Try other initial values or another lag list.");
      break;
    case ErrorModelOutcome::kNotPositiveDefinite:
      leave_error_notice("The variance-covariance matrix of estimates is notpositive definite!");
      break;
    case ErrorModelOutcome::kShortOfMemory: leave_no_memory_notice(); break;
    case ErrorModelOutcome::kFailed: break;
  }
  // Every outcome but kEstimated ends as failed, with or without a notice.
  return status::kFailed;
}

}  // namespace

void estimate_error_model_method(bool interactive) {
  // Overwrites any status word the estimator left with the one mapped from its outcome.
  estimation().status = error_model_status(estimate_error_model(interactive), interactive);
}

}  // namespace qorv::single
