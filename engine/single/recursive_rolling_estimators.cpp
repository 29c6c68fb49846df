/*
 * Builds the current equation from the data matrix and the actual-value block and runs the
 * recursive or rolling estimates on it. The resulting series go into one function-static store
 * that the result menus read. Each estimator first marks the estimate failed and empties its
 * series, so any failure leaves an empty series behind.
 */
#include "engine/single/recursive_rolling_estimators.h"

#include <new>
#include <string>

#include "engine/core/driver_state.h"
#include "engine/core/workspace.h"
#include "engine/single/estimation_state.h"
#include "engine/single/failure_notice.h"

namespace qorv::single {

namespace {

size_t at(int i) { return static_cast<size_t>(i); }

/// Runs `compute` with the interactive switch at 0; false, with the memory notice left,
/// when memory is short.
template <class Compute>
bool computed_quietly(Compute&& compute) {
  try {
    // The guard lives inside the try block, so it has ended before the handler leaves its notice.
    const core::NotInteractive quiet;
    compute();
    return true;
  } catch (const std::bad_alloc&) {
    leave_no_memory_notice();
    return false;
  }
}

}  // namespace

EquationData sample_equation_data() {
  const auto& s = estimation();
  const int n = s.nused, start = core::globals().sample_start;
  const bool two_stage = s.method == method::kRolling2sls || s.method == method::kRecursive2sls;
  EquationData eq;
  eq.n = n;
  eq.k = s.nregs;
  eq.l = two_stage ? s.ninstr : 0;
  // Regressors start at `eqvarlist` position 1 (position 0 is the dependent variable); estimation
  // row t is data observation start + t − 1.
  for (int j = 1; j <= s.nregs; ++j)
    for (int t = 1; t <= n; ++t) eq.x.push_back(core::data_at(start + t - 1, s.eqvarlist[at(j)]));
  for (int i = 0; i < eq.l; ++i)
    for (int t = 1; t <= n; ++t) eq.z.push_back(core::data_at(start + t - 1, s.instrlist[at(i)]));
  const auto y = series_block(block::kActual);
  // Only the first n values of the actual-value block are used.
  eq.y.assign(y.begin(), y.begin() + n);
  return eq;
}

RecursiveRollingStore& recursive_rolling_store() {
  static RecursiveRollingStore store;
  return store;
}

void estimate_recursive(bool interactive) {
  auto& s = estimation();
  auto& r = recursive_rolling_store().recursive;
  s.status = status::kFailed;
  r = RecursiveSeries{};
  if (!computed_quietly([&r] { r = recursive_estimates(sample_equation_data(), true); })) return;
  // No estimable start; the message counts `nused` − 1 regressions.
  if (r.m == 0) {
    if (interactive)
      leave_error_notice(" First " + std::to_string(s.nused - 1) + " regressions are collinear!");
    return;
  }
  s.status = status::kEstimated;
}

void estimate_rolling(bool) {
  auto& s = estimation();
  auto& r = recursive_rolling_store().rolling;
  s.status = status::kFailed;
  r = RollingSeries{};
  const int window = core::driver_state().window;
  if (!computed_quietly([&r, window] { r = rolling_estimates(sample_equation_data(), window); })) return;
  // The window did not fit the sample, so the status stays failed.
  if (r.windows < 1) return;
  s.rolling_results = true;
  s.status = status::kEstimated;
}

}  // namespace qorv::single
