/*
 * Keeps the session's non-linear equation in one global that the engine reset empties, and
 * estimates that equation into the shared estimation state. set_nonlinear_equation carries values
 * forward by parameter name. estimate_nonlinear checks the shape and the scale of the data, then
 * builds a NonLinearProblem from the compiled formula (plus the instrument columns for the
 * two-stage method) and runs GAUSSNEWTON from the stored values. It then fills the coefficients,
 * fitted values, residuals, RSS, likelihood and variance. The estimates become the next start
 * values only at the very end, so any earlier return leaves them unchanged and the status failed.
 */
#include "engine/single/nonlinear_estimate.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/engine_state.h"
#include "engine/core/likelihoods.h"
#include "engine/core/message_lines.h"
#include "engine/core/num/packed_least_squares.h"
#include "engine/core/square_guard.h"
#include "engine/core/workspace.h"
#include "engine/single/estimation_state.h"
#include "engine/single/failure_notice.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::single {

namespace {

using Index = std::size_t;

NonLinearEquation g_equation;
// Registered with the engine reset so that no parameters or values from a previous session outlive
// a reset.
const core::ResetRegistration kReset{[] { g_equation = NonLinearEquation{}; }};

/// Leaves the notice that explains a failed run.
void explain(NonLinearStatus status, int code) {
  // Only failure statuses leave a notice; converged or not-converged fall to the default. Singular
  // and bad-shape pick the least-squares wording for method::kNls and the instruments wording
  // otherwise.
  switch (status) {
    case NonLinearStatus::kMissingValue:
    case NonLinearStatus::kMissingAtEnd: leave_notice(core::msg::kMissingValueMet); break;
    case NonLinearStatus::kDerivativeTooLarge: leave_notice(core::msg::kOverflow); break;
    case NonLinearStatus::kNoDescent: leave_notice(core::msg::kNoDescent); break;
    case NonLinearStatus::kSingular:
      leave_notice(code == method::kNls ? core::msg::kSingularDerivatives : core::msg::kSingularInstruments);
      break;
    case NonLinearStatus::kBadShape:
      leave_notice(code == method::kNls ? core::msg::kTooFewForRegressors : core::msg::kSingularInstruments);
      break;
    default: break;
  }
}

/// The instruments' columns over the sample (n × l, column-major).
std::vector<double> instrument_columns(const EstimationState& s) {
  const auto& g = core::globals();
  std::vector<double> z;
  z.reserve(static_cast<Index>(s.nused) * s.instrlist.size());
  for (const int v : s.instrlist) {
    // An instrument outside 1..nvars gives an empty vector rather than partial columns.
    if (v < 1 || v > g.nvars) return {};
    // Column-major: all nused rows of one instrument, from observation sample_start, before the
    // next instrument.
    for (int t = 0; t < s.nused; ++t) z.push_back(core::data_at(g.sample_start + t, v));
  }
  return z;
}

/// y − P·fitted and e'Pe of a two-stage estimate, P the projection on the instruments.
bool instrument_statistics(EstimationState& s, std::span<const double> z) {
  const int n = s.nused, l = s.ninstr;
  std::vector<int> columns(static_cast<Index>(l) + 1);
  for (int j = 0; j <= l; ++j) columns[static_cast<Index>(j)] = j;
  std::vector<double> b(static_cast<Index>(l)), projected(static_cast<Index>(n)),
      work(static_cast<Index>(std::max(n, l))), inverse(static_cast<Index>(l) * static_cast<Index>(l + 1) / 2);
  double rss = 0.0;
  int fail = 0;
  core::PACKEDXTXSOLVE(z, 0, series_block(block::kFitted), columns, l, n, n, 0, 0, b, projected, work, rss, inverse,
                       fail);
  if (fail != 0) return false;
  auto general = series_block(block::kGeneralisedResiduals);
  // Accumulated in long double to limit rounding over long samples.
  long double grss = 0.0L;
  for (int t = 0; t < n; ++t) {
    general[static_cast<Index>(t)] = actual(t + 1) - projected[static_cast<Index>(t)];
    grss += static_cast<long double>(general[static_cast<Index>(t)]) * general[static_cast<Index>(t)];
  }
  // The second solve reuses the inverse built by the first, so this order is required and the
  // first call must have succeeded; here the residuals block, already filled by the caller, is
  // projected.
  core::PACKEDXTXSOLVE(z, 0, series_block(block::kResiduals), columns, l, n, n, 0, core::kSolveReuseInverse, b,
                       projected, work, rss, inverse, fail);
  if (fail != 0) return false;
  long double minimand = 0.0L;
  // e'Pe is summed as the squared length of P·e, because P is a symmetric idempotent projection.
  for (const double v : projected) minimand += static_cast<long double>(v) * v;
  s.grss = static_cast<double>(grss);
  s.iv_minimand = static_cast<double>(minimand);
  return true;
}

}  // namespace

NonLinearEquation& nonlinear_equation() { return g_equation; }

std::vector<std::string> formula_lines() {
  std::vector<std::string> lines;
  std::size_t from = 0;
  const std::string& text = g_equation.text;
  // Running while from <= size also takes a last line with no newline. Example "a\n\nb": the
  // passes give "a", an empty line that is dropped, then "b". Empty text gives no lines.
  while (from <= text.size()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string_view line = fixed_text::trim_right(std::string_view(text).substr(from, end - from));
    // Only the right end is trimmed, so kept lines keep their leading blanks; lines of blanks
    // alone are dropped.
    if (!fixed_text::trim(line).empty()) lines.emplace_back(line);
    from = end + 1;
  }
  return lines;
}

void set_nonlinear_equation(std::string text, NonLinearFormula formula) {
  // Example: old parameters {A, B} with values {1, 2} and new {B, C} give {2, 0}. The size test
  // keeps a short old value list from being read past its end.
  std::vector<double> values(formula.parameters.size(), 0.0);
  for (Index i = 0; i < values.size(); ++i) {
    const auto& old = g_equation.formula.parameters;
    const auto at = std::find(old.begin(), old.end(), formula.parameters[i]);
    if (at != old.end() && static_cast<Index>(at - old.begin()) < g_equation.values.size())
      values[i] = g_equation.values[static_cast<Index>(at - old.begin())];
  }
  g_equation = NonLinearEquation{std::move(text), std::move(formula), std::move(values)};
}

void estimate_nonlinear(bool interactive) {
  auto& s = estimation();
  const NonLinearEquation& eq = g_equation;
  const auto& g = core::globals();
  // Set before any check, so every early return reports failure.
  s.status = status::kFailed;
  const int m = static_cast<int>(eq.formula.parameters.size());
  // Needs more observations than parameters: 3 parameters need nused of at least 4.
  if (m < 1 || eq.values.size() != static_cast<Index>(m) || eq.formula.dependent < 1 ||
      eq.formula.dependent > g.nvars || s.nused <= m) {
    if (interactive) explain(NonLinearStatus::kBadShape, s.method);
    return;
  }
  const bool two_stage = s.method == method::kNl2sls;
  // Data out of scale are named before the iteration would meet an infinite minimand.
  std::vector<int> read = formula_variables(eq.formula);
  // formula_variables puts the dependent variable first; the two-stage method also checks its
  // instruments.
  if (two_stage) read.insert(read.end(), s.instrlist.begin(), s.instrlist.end());
  if (const auto column = core::first_out_of_scale(core::work_array(), g.sample_start - 1, read, 0,
                                                   static_cast<int>(read.size()) - 1, s.nused, g.nobs)) {
    if (interactive) leave_error_notice(core::scale_text(*column));
    return;
  }
  const std::vector<double> z = two_stage ? instrument_columns(s) : std::vector<double>{};
  NonLinearProblem problem;
  problem.y = series_block(block::kActual);
  problem.instruments = z;
  problem.l = two_stage ? s.ninstr : 0;
  // A view over all nobs·nvars values of the work array; the parameters stay empty here and are
  // bound to θ on each model call.
  const data::FormulaData data{
      core::work_array().first(static_cast<Index>(g.nobs) * static_cast<Index>(g.nvars)), g.nobs, g.nvars, {},
      limits::kMissing};
  // The model holds a reference to eq.formula, which lives in g_equation, so the equation must not
  // be replaced while the fit runs.
  problem.model = formula_model(eq.formula, data, g.sample_start, g.sample_end,
                                data::formula_stack_capacity(data::FormulaCaller::kEstimation, g.nobs, g.nvars));
  problem.ask_at_limit = interactive;
  NonLinearFit fit = GAUSSNEWTON(problem, eq.values);
  s.iterations = fit.iterations;
  // A run that stops short of convergence still gives a full report, flagged through
  // s.convergence.
  if (fit.status != NonLinearStatus::kConverged && fit.status != NonLinearStatus::kNotConverged) {
    if (interactive) explain(fit.status, s.method);
    return;
  }

  // The equation as the reports read it: the dependent variable and the parameters.
  s.eqvarlist.assign(1, eq.formula.dependent);
  s.eqvarnames.assign(1, core::variable_name(eq.formula.dependent));
  s.eqvarnames.insert(s.eqvarnames.end(), eq.formula.parameters.begin(), eq.formula.parameters.end());
  s.reglagtable.assign(static_cast<Index>(m), RegressorLag{});
  s.nregs = m;
  std::copy(fit.theta.begin(), fit.theta.end(), s.result.begin() + block::kCoefficients);
  auto fitted_values = series_block(block::kFitted);
  auto residuals = series_block(block::kResiduals);
  for (int t = 0; t < s.nused; ++t) {
    fitted_values[static_cast<Index>(t)] = fit.fitted[static_cast<Index>(t)];
    // actual counts observations from 1, while fit.fitted counts from 0.
    residuals[static_cast<Index>(t)] = actual(t + 1) - fit.fitted[static_cast<Index>(t)];
  }
  s.rss = fit.rss;
  core::NORMALLOGLIK(s.nused, m, s.rss, s.sigma, s.loglik);
  s.variance = std::move(fit.inverse);
  s.scale = VarianceScale::kScaled;
  s.jacobian = std::move(fit.jacobian);
  s.convergence = fit.status == NonLinearStatus::kConverged ? 0 : 1;
  // Runs after the residuals block is filled, because the second projection reads it.
  if (two_stage && !instrument_statistics(s, z)) {
    if (interactive) explain(NonLinearStatus::kSingular, s.method);
    return;
  }
  // The only place the start values change: only after the whole estimate has succeeded.
  g_equation.values = fit.theta;
  s.status = status::kEstimated;
}

}  // namespace qorv::single
