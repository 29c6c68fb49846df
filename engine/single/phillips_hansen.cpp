/*
 * Runs fully modified least squares on the current equation and records the outcome in the shared
 * estimation state and `core::globals()`. `estimate_phillips_hansen` refuses constant user
 * regressors over the engine's sample. It then narrows the sample with `cut_sample`, asks the lent
 * dialogue for drift, window and length, and passes the regressors and their first differences to
 * `fully_modified` through `estimate`. Any refusal after the cut goes through `give_back`, which
 * puts back and reloads the saved sample. `PHILLIPSHANSEN` uses the dialogue stored by
 * `install_phillips_hansen_dialogue` and reports the end to it.
 */
#include "engine/single/phillips_hansen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/menu_options.h"
#include "engine/core/vector_checks.h"
#include "engine/core/workspace.h"
#include "engine/single/estimation_state.h"
#include "engine/single/fully_modified.h"
#include "engine/single/lent_dialogue.h"
#include "shared/exchange_slots.h"

namespace qorv::single {

namespace {

// Passed to `fully_modified` as its threshold.
constexpr double kTolerance = 1e-11;  ///< omega at or below its square is refused

std::size_t at(long i) { return static_cast<std::size_t>(i); }

/// The user's regressors: the list after the dependent variable and the intercept.
std::vector<int> user_regressors() {
  // Positions 0 and 1 are skipped; a list of two or fewer gives an empty vector, which the caller
  // refuses as too short.
  const auto& list = estimation().eqvarlist;
  return list.size() > 2 ? std::vector<int>(list.begin() + 2, list.end()) : std::vector<int>{};
}

bool complete(int t, const std::vector<int>& list) {
  // True when no variable of `list` holds the missing code at observation t.
  return std::none_of(list.begin(), list.end(), [t](int v) { return core::data_at(t, v) == limits::kMissing; });
}

/// Cuts the sample to the observations where every variable and every regressor's
/// previous observation exist: kEstimated when it could, else why not (kLeft for a sample
/// the state cannot load).
PhillipsHansenEnd cut_sample(const std::vector<int>& regressors) {
  auto& g = core::globals();
  const auto& list = estimation().eqvarlist;
  // The start moves past observations below 2, incomplete ones, and those whose regressors lack a
  // previous value, so every difference has a predecessor. For example, with sample 1..10 and the
  // dependent variable missing at 10, the sample becomes 2..9.
  int first = g.sample_start, last = g.sample_end;
  while (first <= last && (first < 2 || !complete(first, list) || !complete(first - 1, regressors))) ++first;
  while (last >= first && !complete(last, list)) --last;
  // Missing values inside the cut range are refused, not skipped.
  for (int t = first; t <= last; ++t)
    if (!complete(t, list)) return PhillipsHansenEnd::kSampleGap;
  // The two ends crossed, so no observation is left.
  if (first > last) return PhillipsHansenEnd::kSampleTooShort;
  // The new bounds go into the globals before loading; on failure the caller restores them.
  g.sample_start = first;
  g.sample_end = last;
  return load_sample() ? PhillipsHansenEnd::kEstimated : PhillipsHansenEnd::kLeft;
}

/// The estimate into the state: kEstimated, or why it failed.
PhillipsHansenEnd estimate(const std::vector<int>& regressors, int window, int m, bool drift) {
  auto& s = estimation();
  const auto& g = core::globals();
  const int n = s.nused, k = static_cast<int>(regressors.size());
  std::vector<double> x, dx;
  // The product is taken in long so n·k is not formed in int before the cast.
  x.reserve(at(long{n} * k));
  dx.reserve(at(long{n} * k));
  for (int v : regressors)
    for (int t = g.sample_start; t <= g.sample_end; ++t) {
      x.push_back(core::data_at(t, v));
      dx.push_back(core::data_at(t, v) - core::data_at(t - 1, v));
    }
  FullyModifiedInput in;
  in.y = series_block(block::kActual);
  in.x = x;
  in.dx = dx;
  in.n = n;
  in.k = k;
  in.window = window;
  in.m = m;
  in.drift = drift;
  in.threshold = kTolerance;
  FullyModifiedResult r = fully_modified(in);
  // A bad shape reported by the numerical routine is told to the user as a sample too short.
  switch (r.status) {
    case FullyModifiedStatus::kEstimated: break;
    case FullyModifiedStatus::kCollinear: return PhillipsHansenEnd::kCollinear;
    case FullyModifiedStatus::kSingularLongRun: return PhillipsHansenEnd::kSingularLongRun;
    case FullyModifiedStatus::kSmallOmega: return PhillipsHansenEnd::kSmallOmega;
    case FullyModifiedStatus::kBadShape: return PhillipsHansenEnd::kSampleTooShort;
  }
  std::copy(r.coefficients.begin(), r.coefficients.end(), s.result.begin() + block::kCoefficients);
  // The routine's residuals are 0-based while `residual(t)` is 1-based; fitted values are rebuilt
  // as actual minus residual.
  for (int t = 1; t <= n; ++t) {
    residual(t) = r.residuals[at(t - 1)];
    fitted(t) = actual(t) - residual(t);
  }
  // The inverse is moved into the state, which is marked scaled; sigma is the square root of the
  // long-run error variance.
  s.variance = std::move(r.inverse);
  s.scale = VarianceScale::kScaled;
  s.sigma = std::sqrt(r.omega);
  s.rss = r.rss;
  s.loglik = r.loglik;
  return PhillipsHansenEnd::kEstimated;
}

}  // namespace

PhillipsHansenEnd estimate_phillips_hansen(const PhillipsHansenDialogue& dialogue) {
  auto& s = estimation();
  auto& g = core::globals();
  // Saved before any change so `give_back` can restore the caller's sample.
  const int start = g.sample_start, end = g.sample_end;
  // Set first so every early return leaves the estimate failed.
  s.status = status::kFailed;
  const std::vector<int> regressors = user_regressors();
  if (regressors.empty()) return PhillipsHansenEnd::kSampleTooShort;
  // Constancy is judged over the uncut sample, before any question is asked.
  for (int v : regressors) {
    std::vector<double> column;
    for (int t = start; t <= end; ++t) column.push_back(core::data_at(t, v));
    if (core::ISCONSTVECTOR(column, 0, static_cast<int>(column.size()))) return PhillipsHansenEnd::kConstantRegressor;
  }
  const auto give_back = [&](PhillipsHansenEnd why) {
    g.sample_start = start;
    g.sample_end = end;
    load_sample();
    s.status = status::kFailed;
    return why;
  };
  if (const PhillipsHansenEnd cut = cut_sample(regressors); cut != PhillipsHansenEnd::kEstimated)
    return give_back(cut);
  // The questions see the observation count after the cut.
  const std::optional<PhillipsHansenChoices> chosen = dialogue.choose(s.nused);
  if (!chosen) return give_back(PhillipsHansenEnd::kLeft);
  // n must exceed k + 1: three regressors need at least five observations.
  if (s.nused <= static_cast<int>(regressors.size()) + 1) return give_back(PhillipsHansenEnd::kSampleTooShort);
  // Drift answer 2 selects the trended case.
  if (const PhillipsHansenEnd estimated = estimate(regressors, chosen->window, chosen->length, chosen->drift == 2);
      estimated != PhillipsHansenEnd::kEstimated)
    return give_back(estimated);
  g.adjusted_variance_kind = core::variance::newey_west_choice(chosen->window);
  g.truncation_lag = chosen->length;
  // Read by `ADJUSTEDVARIANCENOTE`: 1 adds "Non-trended Case" and 2 adds "Trended Case".
  s.trend_case = chosen->drift;
  s.status = status::kEstimated;
  return PhillipsHansenEnd::kEstimated;
}

void install_phillips_hansen_dialogue(const PhillipsHansenDialogue* dialogue) {
  // Only the pointer is kept, so the dialogue must outlive its use or be withdrawn with nullptr.
  lent_dialogue<PhillipsHansenDialogue>() = dialogue;
}

void PHILLIPSHANSEN(bool /*interactive*/) {
  const PhillipsHansenDialogue* dialogue = lent_dialogue<PhillipsHansenDialogue>();
  // Without a dialogue nothing is asked or reported; only the failed status remains.
  if (dialogue == nullptr) {
    estimation().status = status::kFailed;
    return;
  }
  dialogue->report(estimate_phillips_hansen(*dialogue));
}

}  // namespace qorv::single
