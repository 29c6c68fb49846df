/*
 * Fits a single equation by ordinary least squares or two-stage least squares. It reads the
 * regressor and instrument lists, the counts and the actual values from the shared estimation
 * state, and writes the coefficients, fitted values, residuals, sums of squares and packed
 * variance back into it. Each path first checks that the counts fit the result block and that the
 * data are in scale, then allocates scratch vectors, where a bad_alloc becomes the memory notice,
 * before calling core::PACKEDXTXSOLVE. Every failure sets the status word to failed and leaves a
 * notice only when with_notice is set, except the memory notice, which is always left.
 */
#include "engine/single/least_squares.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/likelihoods.h"
#include "engine/core/message_lines.h"
#include "engine/core/num/matrices.h"
#include "engine/core/square_guard.h"
#include "engine/core/workspace.h"
#include "engine/single/estimation_state.h"
#include "engine/single/failure_notice.h"

namespace qorv::single {

namespace {

/// Ends a failed estimate: status 1 and, when asked, the notice of the message-file lines.
int fail_with(core::MessageLines lines, bool with_notice) {
  estimation().status = status::kFailed;
  if (with_notice) leave_notice(lines);
  // Returning 1 lets callers end with a single return fail_with(...).
  return 1;
}

/// Ends an estimate short of scratch memory: status 1 and the memory notice, asked for or
/// not.
int fail_short_of_memory() {
  // Unlike fail_with, this takes no with_notice flag, so the memory notice is left whether or not
  // one was asked for.
  estimation().status = status::kFailed;
  leave_no_memory_notice();
  return 1;
}

/// The first-observation offset of the sample (sample start − 1).
long first_offset() { return core::globals().sample_start - 1; }

/// Stores SIGMA and LOGLIK from the residual sum of squares.
void store_fit_summary() {
  auto& s = estimation();
  // SIGMA and LOGLIK are derived from NUSED, NREGS and the RSS already stored, so RSS must be set
  // before this is called.
  core::NORMALLOGLIK(s.nused, s.nregs, s.rss, s.sigma, s.loglik);
}

/// Checks that the counts fit the result array before anything is written.
bool counts_fit() {
  const auto& s = estimation();
  // EQVARLIST holds the dependent variable at entry 0 followed by the NREGS regressors, hence the
  // size NREGS + 1. The result array must have the fixed block size that the copies at block
  // offsets below write into.
  return s.nused >= 1 && s.nused <= block::kMaxSeries && s.nregs >= 1 &&
         s.nregs <= block::kMaxParameters && s.eqvarlist.size() == static_cast<size_t>(s.nregs) + 1 &&
         s.result.size() == static_cast<size_t>(block::kSize);
}

/// The first variable out of scale, in the order the data's scale is tested before the
/// collinearity check: the dependent variable (through its actual values), the regressors,
/// then `instruments`. The counts must fit.
std::optional<core::OutOfScale> equation_out_of_scale(std::span<const int> instruments) {
  const auto& s = estimation();
  const int n = s.nused;
  const int nobs = core::globals().nobs;
  const auto data = core::work_array();
  // The dependent variable is tested through the first NUSED actual values in the result block,
  // not through its data-matrix column. It is checked first, so it is the one named when several
  // variables are out of scale.
  if (const core::Scale actual = core::column_scale(series_block(block::kActual).first(static_cast<size_t>(n)));
      actual != core::Scale::kUsable)
    return core::OutOfScale{s.eqvarlist[0], actual};
  // Regressors are entries 1..NREGS of EQVARLIST; instruments are read from entry 0 because their
  // list has no dependent slot.
  if (auto regressor = core::first_out_of_scale(data, first_offset(), s.eqvarlist, 1, s.nregs, n, nobs)) return regressor;
  return core::first_out_of_scale(data, first_offset(), instruments, 0, static_cast<int>(instruments.size()) - 1, n,
                                  nobs);
}

/// Whether the data are in scale. An estimate with a variable out of scale ends with status
/// 1 and, when asked, the notice naming it. The counts must fit.
bool scale_fits(std::span<const int> instruments, bool with_notice) {
  const std::optional<core::OutOfScale> column = equation_out_of_scale(instruments);
  if (!column) return true;
  estimation().status = status::kFailed;
  if (with_notice) leave_error_notice(core::scale_text(*column));
  return false;
}

int ols_fit(bool with_notice) {
  auto& s = estimation();
  // The counts are checked before the scale test, because the scale test indexes EQVARLIST and the
  // result block by these counts.
  if (!counts_fit()) return fail_with(core::msg::kSingularMatrix, with_notice);
  if (!scale_fits({}, with_notice)) return 1;
  const int n = s.nused;
  const int k = s.nregs;
  std::vector<double> b, fit, work, m;
  try {
    b.resize(static_cast<size_t>(k));
    fit.resize(static_cast<size_t>(n));
    // work must hold n values because PACKEDXTXSOLVE leaves the residuals in its first n entries,
    // which are copied out below.
    work.resize(static_cast<size_t>(std::max(k, n)));
    m.resize(static_cast<size_t>(k) * static_cast<size_t>(k + 1) / 2);
  } catch (const std::bad_alloc&) {
    return fail_short_of_memory();
  }
  double rss = 0.0;
  int fail = 0;
  core::PACKEDXTXSOLVE(core::work_array(), first_offset(), series_block(block::kActual),
                       s.eqvarlist, k, n, core::globals().nobs, 0, 0, b, fit, work, rss, m, fail);
  // Nothing has been copied into the result yet, so a singular or failing solve leaves the
  // previous results in place.
  if (fail != 0) return fail_with(core::msg::kSingularMatrix, with_notice);
  std::copy(b.begin(), b.end(), s.result.begin() + block::kCoefficients);
  std::copy(fit.begin(), fit.end(), s.result.begin() + block::kFitted);
  std::copy(work.begin(), work.begin() + n, s.result.begin() + block::kResiduals);
  s.rss = rss;
  // The packed (X'X)⁻¹ becomes the variance matrix, marked as scaled.
  s.variance = std::move(m);
  s.scale = VarianceScale::kScaled;
  return 0;
}

}  // namespace

int ORDINARYLEASTSQUARES(bool with_notice) {
  // The numerical-failure flag is cleared first, so any flag raised afterwards belongs to this
  // fit.
  core::clear_numerical_failure();
  return ols_fit(with_notice);
}

void RESIDUALSUMMARY(double& mean_square, double& loglik, bool with_notice) {
  auto& s = estimation();
  // Methods whose residuals are already in the block skip the OLS fit and only have their
  // residuals summarised. If OLS fails, RSS, SIGMA, LOGLIK and both outputs are left untouched.
  if (!method_row(s.method).residuals_given) {
    if (ORDINARYLEASTSQUARES(with_notice) != 0) return;
  }
  long double sum = 0.0L;
  // RSS is recomputed from the residual block in long double, whichever way the residuals were
  // produced.
  for (double e : series_block(block::kResiduals)) sum += static_cast<long double>(e) * e;
  s.rss = static_cast<double>(sum);
  store_fit_summary();
  // With no observations used, the mean square is the missing code rather than a division by zero.
  mean_square = s.nused > 0 ? s.rss / s.nused : limits::kMissing;
  loglik = s.loglik;
}

void LSQCORE(bool with_notice) {
  auto& s = estimation();
  core::clear_numerical_failure();
  // The status is set to estimated at the start, so each failure below has to overwrite it.
  s.status = status::kEstimated;
  const int l = s.ninstr;
  if (!counts_fit() || l < 1 || s.instrlist.size() != static_cast<size_t>(l)) {
    fail_with(core::msg::kSingularInstruments, with_notice);
    return;
  }
  const int n = s.nused;
  const int k = s.nregs;
  const auto& g = core::globals();
  const auto data = core::work_array();
  std::vector<int> first_list, second_list;
  std::vector<double> hat, column, b1, fit, work, m1, b, m2, yhat;
  try {
    first_list.reserve(static_cast<size_t>(l) + 1);
    // first_list follows EQVARLIST's layout: entry 0 is 0 and entries 1..l are the instruments,
    // matching how PACKEDXTXSOLVE is called with EQVARLIST.
    first_list.push_back(0);
    first_list.insert(first_list.end(), s.instrlist.begin(), s.instrlist.end());
    second_list.resize(static_cast<size_t>(k) + 1);
    // second_list runs 0, 1, ..., k, so regressor j is read from column j of hat, which is stored
    // from offset (j − 1)·n.
    for (int j = 0; j <= k; ++j) second_list[static_cast<size_t>(j)] = j;
    hat.resize(static_cast<size_t>(n) * static_cast<size_t>(k));
    column.resize(static_cast<size_t>(n));
    b1.resize(static_cast<size_t>(l));
    fit.resize(static_cast<size_t>(n));
    work.resize(static_cast<size_t>(std::max({k, l, n})));
    m1.resize(static_cast<size_t>(l) * static_cast<size_t>(l + 1) / 2);
    b.resize(static_cast<size_t>(k));
    m2.resize(static_cast<size_t>(k) * static_cast<size_t>(k + 1) / 2);
    yhat.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    fail_short_of_memory();
    return;
  }
  // Instrument numbers are checked against the data's variable count before any column is read.
  for (int v : s.instrlist)
    if (v < 1 || v > g.nvars) {
      fail_with(core::msg::kSingularInstruments, with_notice);
      return;
    }
  if (!scale_fits(s.instrlist, with_notice)) return;
  const long offset = first_offset();
  // First stage: each regressor, and the dependent variable, projected on the
  // instruments; the instrument cross products are inverted once.
  double rss = 0.0;
  int fail = 0;
  // j = 0 projects the dependent variable, giving ŷ. Each j >= 1 projects regressor j into column
  // j of hat.
  for (int j = 0; j <= k; ++j) {
    const int v = s.eqvarlist[static_cast<size_t>(j)];
    for (int t = 1; t <= n; ++t) column[static_cast<size_t>(t - 1)] = core::data_at(offset + t, v);
    core::PACKEDXTXSOLVE(data, offset, column, first_list, l, n, g.nobs, 0,
                         j == 0 ? 0 : core::kSolveReuseInverse, b1, fit, work, rss, m1, fail);
    if (fail != 0) {
      fail_with(core::msg::kSingularInstruments, with_notice);
      return;
    }
    if (j == 0)
      yhat = fit;
    else
      std::copy(fit.begin(), fit.end(), hat.begin() + static_cast<long>(j - 1) * n);
  }
  // Second stage: y on the projected regressors.
  double grss = 0.0;
  // The second stage reads hat as its data matrix with offset 0 and n observations. Its residuals
  // in work are the generalised residuals y − X̂b, and fit becomes X̂b.
  core::PACKEDXTXSOLVE(hat, 0, series_block(block::kActual), second_list, k, n, n, 0, 0, b, fit,
                       work, grss, m2, fail);
  if (fail != 0) {
    fail_with(core::msg::kSingularInstruments, with_notice);
    return;
  }
  std::copy(b.begin(), b.end(), s.result.begin() + block::kCoefficients);
  auto gres = series_block(block::kGeneralisedResiduals);
  std::copy(work.begin(), work.begin() + n, gres.begin());
  s.grss = grss;
  // Structural residuals and fitted values from the original regressors.
  auto res = series_block(block::kResiduals);
  auto fitted_values = series_block(block::kFitted);
  // Structural residuals y − Xb use the original regressors from the data matrix, not their
  // projections.
  core::RESIDXB(data, series_block(block::kActual), b, res, n, k, offset, g.nobs, s.eqvarlist);
  long double rss_sum = 0.0L, minimand = 0.0L;
  for (int t = 0; t < n; ++t) {
    const double e = res[static_cast<size_t>(t)];
    fitted_values[static_cast<size_t>(t)] = actual(t + 1) - e;
    rss_sum += static_cast<long double>(e) * e;
    // The IV minimand adds up (ŷ − X̂b)², using the second-stage fitted values now held in fit.
    const long double pe = static_cast<long double>(yhat[static_cast<size_t>(t)]) - fit[static_cast<size_t>(t)];
    minimand += pe * pe;
  }
  s.rss = static_cast<double>(rss_sum);
  s.iv_minimand = static_cast<double>(minimand);
  s.variance = std::move(m2);
  s.scale = VarianceScale::kScaled;
  // SIGMA and LOGLIK come from the structural RSS. This runs before the long-run scaling, so those
  // statistics keep the unscaled residuals.
  store_fit_summary();
  // The scaling applies only to methods marked for the long-run multiplier, and is skipped when
  // the multiplier is 1 or missing. The fitted values are then recomputed from the scaled
  // residuals.
  if (method_row(s.method).residual_scaling == ResidualScaling::kLongRunMultiplier && s.lr_multiplier != 1.0 &&
      s.lr_multiplier != limits::kMissing) {
    for (int t = 0; t < n; ++t) {
      res[static_cast<size_t>(t)] *= s.lr_multiplier;
      fitted_values[static_cast<size_t>(t)] = actual(t + 1) - res[static_cast<size_t>(t)];
    }
  }
}

void estimate_ols(bool interactive) {
  double mean_square = 0.0, loglik = 0.0;
  RESIDUALSUMMARY(mean_square, loglik, interactive);
  auto& s = estimation();
  // The first stage's log-likelihood is taken from LOGLIK as it stands after RESIDUALSUMMARY
  // returns.
  s.stage_loglik[0] = s.loglik;
}

void estimate_iv(bool interactive) { LSQCORE(interactive); }

}  // namespace qorv::single
