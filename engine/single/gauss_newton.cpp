#include "engine/single/gauss_newton.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/core/num/packed_least_squares.h"
#include "engine/single/damped_step.h"
#include "engine/single/limit_question.h"
#include "shared/exchange_slots.h"

namespace qorv::single {

namespace {

using Index = std::size_t;

/// The cube root of the machine epsilon 2⁻⁵²: the relative step of the central differences.
constexpr double kRelativeStep = 6.0554544523933395e-6;
/// Rounding error of the minimand, relative to Σ|eₜ·fₜ| + minimand: a few units of the
/// last place in each fitted value, carried into each squared residual.
constexpr double kRounding = 16.0 * std::numeric_limits<double>::epsilon();

bool all_present(std::span<const double> values) {
  return std::none_of(values.begin(), values.end(),
                      [](double v) { return v == limits::kMissing || !std::isfinite(v); });
}

/// The forward difference along a damped step v that gives the second directional
/// derivative of the fitted values, as a fraction of v.
constexpr double kCurvatureStep = 0.1;
/// The geodesic acceleration a of a damped step v is used while 2|D^½a| is at most this
/// fraction of |D^½v|: beyond it the model bends too much across the step for the
/// parabola through θ + v + a/2 to follow it.
constexpr double kLargestAcceleration = 0.75;
/// Doublings of the radius tried from one point.
constexpr int kMostDoublings = 10;

/// The minimand and its rounding error at theta.
struct Minimand {
  double value = 0.0;
  double rounding = 0.0;
};

/// A descending damped trial kept while a radius twice as long is tried from the same
/// point: the point, its fitted values, residuals and minimand, and the region it leaves.
struct KeptTrial {
  std::vector<double> theta, fitted, residuals;
  Minimand value;
  TrustRegion region;
};

/// The iteration's arrays, sized once.
struct Work {
  int n = 0, m = 0, l = 0;
  std::vector<double> fitted, plus, minus, residuals, trial_fitted, trial_residuals, jacobian, projected, step, fit, scratch, inverse,
      instrument_inverse, coefficients;
  std::vector<double> direction, second;  // the full step; a trial point
  std::vector<double> acceleration, curvature;  // of a damped step: m and n values
  StepSystem system;                     // the step regression's factors and the damping's scale
  KeptTrial kept;
  std::vector<int> columns;             // 0, 1..m: regressors of the step regression
  std::vector<int> instrument_columns;  // 0, 1..l
};

/// The derivative columns at theta (theta is restored on return).
NonLinearStatus derivatives(const NonLinearProblem& p, std::vector<double>& theta, Work& w) {
  const auto n = static_cast<Index>(w.n);
  for (int i = 0; i < w.m; ++i) {
    const auto at = static_cast<Index>(i);
    const double value = theta[at], d = derivative_step(value);
    // The points actually evaluated: their difference is exact, d rounded is not.
    const double up = value + d, down = value - d;
    theta[at] = up;
    const bool have_up = p.model(theta, w.plus) && all_present(w.plus);
    theta[at] = down;
    const bool have_down = have_up && p.model(theta, w.minus) && all_present(w.minus);
    theta[at] = value;
    if (!have_down) return NonLinearStatus::kMissingValue;
    double* column = w.jacobian.data() + at * n;
    const double width = up - down;
    for (Index t = 0; t < n; ++t) {
      column[t] = (w.plus[t] - w.minus[t]) / width;
      if (!(std::fabs(column[t]) <= kLargestDerivative)) return NonLinearStatus::kDerivativeTooLarge;
    }
  }
  return NonLinearStatus::kConverged;
}

/// Projects `column` (n values) on the instruments into w.fit, through the instruments'
/// inverse cross products built at the start. False on a non-finite result.
bool project(const NonLinearProblem& p, std::span<const double> column, Work& w) {
  double rss = 0.0;
  int fail = 0;
  core::PACKEDXTXSOLVE(p.instruments, 0, column, w.instrument_columns, w.l, w.n, w.n, 0, core::kSolveReuseInverse,
                       w.coefficients, w.fit, w.scratch, rss, w.instrument_inverse, fail);
  return fail == 0;
}

/// The regressors of the step regression: the derivatives, or their projections on the
/// instruments when there are any (into w.projected). False on a failed projection.
bool step_regressors(const NonLinearProblem& p, Work& w) {
  const auto n = static_cast<Index>(w.n);
  for (int i = 0; i < w.m && w.l > 0; ++i) {
    if (!project(p, std::span<const double>(w.jacobian).subspan(static_cast<Index>(i) * n, n), w)) return false;
    std::copy(w.fit.begin(), w.fit.end(), w.projected.begin() + static_cast<long>(static_cast<Index>(i) * n));
  }
  return true;
}

std::span<const double> regressors_of(const Work& w) { return w.l > 0 ? w.projected : w.jacobian; }

/// Regresses the residuals on the derivatives (projected on the instruments when there are
/// any): `step` and `inverse`. False when a cross-product matrix is singular.
bool regress(const NonLinearProblem& p, Work& w) {
  if (!step_regressors(p, w)) return false;
  double rss = 0.0;
  int fail = 0;
  core::PACKEDXTXSOLVE(regressors_of(w), 0, w.residuals, w.columns, w.m, w.n, w.n, 0, 0, w.step, w.fit, w.scratch,
                       rss, w.inverse, fail);
  return fail == 0;
}

/// Evaluates the model at theta into `fitted`, `residuals` and the minimand (Σ e², or e'Pe
/// with instruments); false on a missing value.
bool evaluate(const NonLinearProblem& p, std::span<const double> theta, Work& w, std::span<double> fitted,
              std::span<double> residuals, Minimand& q) {
  if (!p.model(theta, fitted) || !all_present(fitted)) return false;
  long double sum = 0.0L, scale = 0.0L;
  for (Index t = 0; t < fitted.size(); ++t) {
    residuals[t] = p.y[t] - fitted[t];
    sum += static_cast<long double>(residuals[t]) * residuals[t];
    scale += std::fabs(static_cast<long double>(residuals[t]) * fitted[t]);
  }
  if (w.l > 0) {
    if (!project(p, residuals, w)) return false;
    sum = 0.0L;
    for (const double v : w.fit) sum += static_cast<long double>(v) * v;
  }
  q.value = static_cast<double>(sum);
  q.rounding = kRounding * static_cast<double>(scale + sum);
  return std::isfinite(q.value);
}

/// Evaluates the model at a trial point; true when the minimand there is present and not
/// above `current`.
bool no_rise(const NonLinearProblem& p, std::span<const double> trial, Work& w, const Minimand& current,
             Minimand& next) {
  return evaluate(p, trial, w, w.trial_fitted, w.trial_residuals, next) && next.value <= current.value;
}

/// One step of grace for a full step that raised the minimand to `raised` at `trial` (its
/// fitted values and residuals in the trial arrays): the next full step from there is
/// taken with it when that lowers the minimand below `current`. Into `trial` and `next`;
/// the derivatives and the step of the iteration are overwritten.
bool grace_step(const NonLinearProblem& p, std::vector<double>& trial, Work& w, const Minimand& current,
                Minimand& next) {
  w.residuals.swap(w.trial_residuals);
  const bool stepped = derivatives(p, trial, w) == NonLinearStatus::kConverged && regress(p, w);
  w.residuals.swap(w.trial_residuals);
  if (!stepped) return false;
  for (Index i = 0; i < trial.size(); ++i) w.second[i] = trial[i] + w.step[i];
  if (!no_rise(p, w.second, w, current, next)) return false;
  std::copy(w.second.begin(), w.second.end(), trial.begin());
  return true;
}

/// Whether every |step_i| is at most `tolerance`·(|θᵢ| + kStepFloor).
bool steps_within(std::span<const double> step, std::span<const double> theta, double tolerance) {
  for (Index i = 0; i < step.size(); ++i)
    if (!(std::fabs(step[i]) <= tolerance * (std::fabs(theta[i]) + kStepFloor))) return false;
  return true;
}

/// The step system of the damped steps at theta (the step regression's regressors and the
/// residuals). False when it cannot be built.
bool build_system(const NonLinearProblem& p, Work& w) {
  return step_regressors(p, w) && build_step_system(regressors_of(w), w.residuals, w.n, w.m, w.system);
}

/// The trial point of the damped step w.step (v) from theta, into `trial`: θ + v + a/2,
/// a the geodesic acceleration along v (damped_step.h) from the second directional
/// derivative of the fitted values by a forward difference of h = kCurvatureStep along v,
/// (2/h)((f(θ + hv) − f(θ))/h − Xv), projected on the instruments when there are any;
/// θ + v where that cannot be had or 2|D^½a| > kLargestAcceleration·|D^½v|.
void damped_trial(const NonLinearProblem& p, std::span<const double> theta, Work& w, std::span<double> trial) {
  const auto n = static_cast<Index>(w.n);
  for (Index i = 0; i < trial.size(); ++i) trial[i] = theta[i] + kCurvatureStep * w.step[i];
  bool accelerated = p.model(trial, w.plus) && all_present(w.plus);
  for (Index t = 0; t < n && accelerated; ++t) {
    long double slope = 0.0L;
    for (Index j = 0; j < trial.size(); ++j) slope += static_cast<long double>(w.jacobian[j * n + t]) * w.step[j];
    w.curvature[t] = 2.0 / kCurvatureStep * ((w.plus[t] - w.fitted[t]) / kCurvatureStep - static_cast<double>(slope));
  }
  if (accelerated && w.l > 0) {
    accelerated = project(p, w.curvature, w);
    std::copy(w.fit.begin(), w.fit.end(), w.curvature.begin());
  }
  accelerated = accelerated && accelerate(w.system, w.curvature, w.acceleration) &&
                2.0 * scaled_length(w.system, w.acceleration) <= kLargestAcceleration * scaled_length(w.system, w.step);
  for (Index i = 0; i < trial.size(); ++i) trial[i] = theta[i] + w.step[i] + (accelerated ? 0.5 * w.acceleration[i] : 0.0);
}

/// A damped step from theta, where Gauss-Newton cannot go on (damped_step.h): the trial
/// of the trust region's step, the region shrunk and the step tried again until the
/// minimand at the trial falls enough beside the fall the linear model predicts; while a
/// step that reached the region's boundary was predicted well (kGoodRatio), the radius
/// is doubled from the same point, up to kMostDoublings times, and the longer step kept
/// when it lowers the minimand further (the derivatives serve for all). Into `trial` and
/// `next`; false when none descends before the step stops moving theta. The step system
/// is built at theta.
bool damped_descent(const NonLinearProblem& p, std::span<const double> theta, Work& w, const Minimand& current,
                    TrustRegion& region, std::vector<double>& trial, Minimand& next) {
  bool kept = false;
  const auto swap_kept = [&] {
    trial.swap(w.kept.theta);
    w.trial_fitted.swap(w.kept.fitted);
    w.trial_residuals.swap(w.kept.residuals);
  };
  const auto back_to_kept = [&] {
    swap_kept();
    next = w.kept.value;
    region = w.kept.region;
    return true;
  };
  for (int doublings = 0;;) {
    if (!levenberg_step(w.system, region, w.step) ||
        steps_within(w.step, theta, std::numeric_limits<double>::epsilon()))
      return kept && back_to_kept();
    const bool boundary = reaches_radius(w.system, region, w.step);
    damped_trial(p, theta, w, trial);
    const bool present = evaluate(p, trial, w, w.trial_fitted, w.trial_residuals, next);
    const double after = present ? next.value : std::numeric_limits<double>::infinity();
    const double lambda = region.lambda;
    const double ratio = update_region(w.system, region, lambda, w.step, current.value, after);
    if (!(ratio >= kLeastRatio && (!kept || after < w.kept.value.value))) {
      if (kept) return back_to_kept();
      continue;
    }
    if (ratio < kGoodRatio || !boundary || doublings == kMostDoublings) return true;
    ++doublings;
    kept = true;
    swap_kept();
    w.kept.value = next;
    w.kept.region = region;
    w.kept.region.radius = scaled_length(w.system, w.step);
  }
}

/// The run's state between iterations.
struct Run {
  std::vector<double> theta, trial;
  Minimand current;
  int limit = kGaussNewtonLimit;
  // Gauss-Newton steps with halving and steps of grace serve until they cannot go on; from
  // then on a plain step is tried only where it lies within the damped steps' trust region,
  // and a damped step is taken everywhere else (halving along a curved valley would creep).
  bool damped = false;
  TrustRegion region;
  NonLinearFit out;
};

/// What an iteration's step leaves to do.
enum class Next {
  kIterate,  ///< the next iteration
  kDamp,     ///< Gauss-Newton cannot go on from here: a damped step
  kEnd,      ///< the iteration ends: the estimates are taken
  kFail,     ///< the run fails with `out.status`
};

/// Whether the problem's counts fit; sizes the arrays when they do.
bool size_work(const NonLinearProblem& p, std::span<const double> start, Work& w) {
  w.n = static_cast<int>(p.y.size());
  w.m = static_cast<int>(start.size());
  w.l = p.l;
  const auto n = static_cast<Index>(w.n), m = static_cast<Index>(w.m), l = static_cast<Index>(std::max(w.l, 0));
  if (w.m < 1 || w.n <= w.m || !p.model || w.l < 0 || p.instruments.size() != n * l || (w.l > 0 && w.l < w.m))
    return false;
  for (auto* column : {&w.fitted, &w.plus, &w.minus, &w.residuals, &w.trial_fitted, &w.trial_residuals, &w.fit,
                       &w.curvature, &w.kept.fitted, &w.kept.residuals})
    column->resize(n);
  for (auto* vector : {&w.step, &w.direction, &w.second, &w.acceleration, &w.kept.theta}) vector->resize(m);
  w.jacobian.resize(n * m);
  w.projected.resize(w.l > 0 ? n * m : 0);
  w.scratch.resize(std::max({n, m, l}));
  w.inverse.resize(m * (m + 1) / 2);
  w.instrument_inverse.resize(l * (l + 1) / 2);
  w.coefficients.resize(l);
  for (int j = 0; j <= w.m; ++j) w.columns.push_back(j);
  for (int j = 0; j <= w.l; ++j) w.instrument_columns.push_back(j);
  return true;
}

/// The instruments' inverse cross products, once: every projection reuses them. False when
/// they are singular.
bool invert_instruments(const NonLinearProblem& p, Work& w) {
  if (w.l == 0) return true;
  double rss = 0.0;
  int fail = 0;
  core::PACKEDXTXSOLVE(p.instruments, 0, p.y, w.instrument_columns, w.l, w.n, w.n, 0, core::kSolveInverseOnly,
                       w.coefficients, w.fit, w.scratch, rss, w.instrument_inverse, fail);
  return fail == 0;
}

/// The iteration-limit question once the limit is reached: kFail when the user abandons,
/// kEnd when the non-convergent values are kept, else kIterate (the limit maybe raised).
Next at_limit(const NonLinearProblem& p, Run& r) {
  if (r.out.iterations < r.limit) return Next::kIterate;
  bool abandon = false, print = false;
  limit_question(p.ask_at_limit)(r.limit, abandon, print);
  if (abandon) {
    r.out.status = NonLinearStatus::kAbandoned;
    return Next::kFail;
  }
  if (print) {
    r.out.status = NonLinearStatus::kNotConverged;
    return Next::kEnd;
  }
  return Next::kIterate;
}

/// The derivatives at the run's θ; false (with the status) when they cannot be had.
bool take_derivatives(const NonLinearProblem& p, Work& w, Run& r) {
  const NonLinearStatus s = derivatives(p, r.theta, w);
  if (s != NonLinearStatus::kConverged) r.out.status = s;
  return s == NonLinearStatus::kConverged;
}

/// The status of a run that cannot go on: the plain step's cross products were singular,
/// or no step descends.
void cannot_go_on(Run& r, bool plain) {
  r.out.status = plain ? NonLinearStatus::kNoDescent : NonLinearStatus::kSingular;
}

/// Moves θ to the trial point, whose fitted values and residuals are in the trial arrays.
void move_to_trial(Work& w, Run& r, const Minimand& next) {
  r.theta.swap(r.trial);
  w.fitted.swap(w.trial_fitted);
  w.residuals.swap(w.trial_residuals);
  r.current = next;
}

/// The largest fraction 1/2, 1/4, ... of the full step w.direction that does not raise the
/// minimand, into the trial point and `next`; false when none does.
bool halved_step(const NonLinearProblem& p, Work& w, Run& r, Minimand& next) {
  double fraction = 1.0;
  for (int halving = 0; halving < kStepHalvings; ++halving) {
    fraction *= 0.5;
    for (Index i = 0; i < r.trial.size(); ++i) r.trial[i] = r.theta[i] + fraction * w.direction[i];
    if (no_rise(p, r.trial, w, r.current, next)) return true;
  }
  return false;
}

/// The Gauss-Newton step w.step from θ (points 4 and 5 of gauss_newton.h): taken in full,
/// with a step of grace, or halved, and the end where it is small enough. Once damped steps
/// serve, it is tried only within their region (or where it is small) and only in full,
/// and sets the region's radius. `graced` tells whether a step of grace took the
/// derivatives at its trial point.
Next plain_step(const NonLinearProblem& p, Work& w, Run& r, bool& graced) {
  std::copy(w.step.begin(), w.step.end(), w.direction.begin());
  const bool converged = steps_within(w.direction, r.theta, kStepTolerance);
  const bool small = steps_within(w.direction, r.theta, kSmallStep);
  if (r.damped && !converged && !small && !(scaled_length(w.system, w.direction) <= r.region.radius))
    return Next::kDamp;
  for (Index i = 0; i < r.trial.size(); ++i) r.trial[i] = r.theta[i] + w.direction[i];
  Minimand next;
  const bool present = evaluate(p, r.trial, w, w.trial_fitted, w.trial_residuals, next);
  bool taken = present && next.value <= r.current.value;
  if (r.damped)
    update_region(w.system, r.region, 0.0, w.direction, r.current.value,
                  present ? next.value : std::numeric_limits<double>::infinity());
  if (present && !taken && !small && !r.damped) {
    // A full step that overshoots along a curved valley is often put right by the next:
    // the two are taken together (two iterations) when they end below the current
    // minimand, where halving would creep along the valley.
    taken = grace_step(p, r.trial, w, r.current, next);
    graced = true;
    if (taken) ++r.out.iterations;
  }
  // Else a fraction of the step (once damped steps have served, a damped step in its place).
  if (!taken && !r.damped) taken = halved_step(p, w, r, next);
  // No fraction lowers the minimand: at rounding level a small step is convergence.
  if (!taken) return converged || small ? Next::kEnd : Next::kDamp;
  const double fall = r.current.value - next.value;
  move_to_trial(w, r, next);
  return converged || (small && fall <= r.current.rounding) ? Next::kEnd : Next::kIterate;
}

/// A damped step from θ (point 6 of gauss_newton.h), the damping started on the first: the
/// first trust region reaches kFirstRadius times θ's own length in the damping's scale.
/// False (with the status) when none descends or the step system cannot be built.
bool damped_step(const NonLinearProblem& p, Work& w, Run& r, bool plain, bool graced) {
  if (!r.damped) {
    // The damped steps start from the derivatives at θ, not at a failed step of grace.
    if (graced && !take_derivatives(p, w, r)) return false;
    if (!build_system(p, w)) {
      cannot_go_on(r, plain);
      return false;
    }
    r.damped = true;
    const double length = scaled_length(w.system, r.theta);
    r.region.radius = length > 0.0 ? kFirstRadius * length : kFirstRadius;
  }
  Minimand next;
  if (!damped_descent(p, r.theta, w, r.current, r.region, r.trial, next)) {
    cannot_go_on(r, plain);
    return false;
  }
  move_to_trial(w, r, next);
  return true;
}

/// One iteration from θ: the derivatives, the step regression, then the plain step where
/// it serves and a damped step where it cannot go on.
Next iterate(const NonLinearProblem& p, Work& w, Run& r) {
  if (!take_derivatives(p, w, r)) return Next::kFail;
  const bool plain = regress(p, w);
  ++r.out.iterations;
  if (r.damped && !build_system(p, w)) {
    cannot_go_on(r, plain);
    return Next::kFail;
  }
  bool graced = false;
  if (plain) {
    const Next next = plain_step(p, w, r, graced);
    if (next != Next::kDamp) return next;
  }
  return damped_step(p, w, r, plain, graced) ? Next::kIterate : Next::kFail;
}

/// The estimates (point 7 of gauss_newton.h): fitted values, derivatives and inverse cross
/// products at the final θ, moved into `out`.
void take_estimates(const NonLinearProblem& p, Work& w, Run& r) {
  if (!evaluate(p, r.theta, w, w.fitted, w.residuals, r.current)) {
    r.out.status = NonLinearStatus::kMissingAtEnd;
    return;
  }
  if (const NonLinearStatus s = derivatives(p, r.theta, w); s != NonLinearStatus::kConverged) {
    r.out.status = s == NonLinearStatus::kMissingValue ? NonLinearStatus::kMissingAtEnd : s;
    return;
  }
  if (!regress(p, w)) {
    r.out.status = NonLinearStatus::kSingular;
    return;
  }
  long double rss = 0.0L;
  for (double e : w.residuals) rss += static_cast<long double>(e) * e;
  r.out.rss = static_cast<double>(rss);
  r.out.theta = std::move(r.theta);
  r.out.fitted = std::move(w.fitted);
  r.out.jacobian = std::move(w.jacobian);
  r.out.inverse = std::move(w.inverse);
}

}  // namespace

double derivative_step(double theta) {
  if (theta == 0.0) return 0.0001;
  // Below the smallest normal double the relative step loses its digits, and below about
  // 1e-318 it is 0: the parameter's points would be one point.
  return std::max(kRelativeStep * std::fabs(theta), std::numeric_limits<double>::min());
}

NonLinearFit GAUSSNEWTON(const NonLinearProblem& p, std::span<const double> start) {
  Work w;
  Run r;
  if (!size_work(p, start, w)) return std::move(r.out);
  if (!invert_instruments(p, w)) {
    r.out.status = NonLinearStatus::kSingular;
    return std::move(r.out);
  }
  r.theta.assign(start.begin(), start.end());
  r.trial.resize(r.theta.size());
  if (!evaluate(p, r.theta, w, w.fitted, w.residuals, r.current)) {
    r.out.status = NonLinearStatus::kMissingValue;
    return std::move(r.out);
  }
  r.out.status = NonLinearStatus::kConverged;
  for (Next next = Next::kIterate; next == Next::kIterate;) {
    next = at_limit(p, r);
    if (next == Next::kIterate) next = iterate(p, w, r);
    if (next == Next::kFail) return std::move(r.out);
  }
  take_estimates(p, w, r);
  return std::move(r.out);
}

}  // namespace qorv::single
