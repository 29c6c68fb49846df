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

}  // namespace

double derivative_step(double theta) { return theta == 0.0 ? 0.0001 : kRelativeStep * std::fabs(theta); }

NonLinearFit GAUSSNEWTON(const NonLinearProblem& p, std::span<const double> start) {
  NonLinearFit out;
  Work w;
  w.n = static_cast<int>(p.y.size());
  w.m = static_cast<int>(start.size());
  w.l = p.l;
  const auto n = static_cast<Index>(w.n), m = static_cast<Index>(w.m), l = static_cast<Index>(std::max(w.l, 0));
  if (w.m < 1 || w.n <= w.m || !p.model || w.l < 0 || p.instruments.size() != n * l || (w.l > 0 && w.l < w.m))
    return out;
  w.fitted.resize(n);
  w.plus.resize(n);
  w.minus.resize(n);
  w.residuals.resize(n);
  w.trial_fitted.resize(n);
  w.trial_residuals.resize(n);
  w.jacobian.resize(n * m);
  w.projected.resize(w.l > 0 ? n * m : 0);
  w.step.resize(m);
  w.fit.resize(n);
  w.scratch.resize(std::max({n, m, l}));
  w.inverse.resize(m * (m + 1) / 2);
  w.instrument_inverse.resize(l * (l + 1) / 2);
  w.coefficients.resize(l);
  w.direction.resize(m);
  w.second.resize(m);
  w.acceleration.resize(m);
  w.curvature.resize(n);
  w.kept.theta.resize(m);
  w.kept.fitted.resize(n);
  w.kept.residuals.resize(n);
  for (int j = 0; j <= w.m; ++j) w.columns.push_back(j);
  for (int j = 0; j <= w.l; ++j) w.instrument_columns.push_back(j);
  out.status = NonLinearStatus::kConverged;
  if (w.l > 0) {
    // The instruments' inverse cross products, once: every projection reuses them.
    double rss = 0.0;
    int fail = 0;
    core::PACKEDXTXSOLVE(p.instruments, 0, p.y, w.instrument_columns, w.l, w.n, w.n, 0, core::kSolveInverseOnly,
                         w.coefficients, w.fit, w.scratch, rss, w.instrument_inverse, fail);
    if (fail != 0) {
      out.status = NonLinearStatus::kSingular;
      return out;
    }
  }

  std::vector<double> theta(start.begin(), start.end()), trial(m);
  Minimand current;
  if (!evaluate(p, theta, w, w.fitted, w.residuals, current)) {
    out.status = NonLinearStatus::kMissingValue;
    return out;
  }
  int limit = kGaussNewtonLimit;
  // Gauss-Newton steps with halving and steps of grace serve until they cannot go on; from
  // then on a plain step is tried only where it lies within the damped steps' trust region,
  // and a damped step is taken everywhere else (halving along a curved valley would creep).
  bool damped = false;
  TrustRegion region;
  const auto move_to_trial = [&](const Minimand& next) {
    theta.swap(trial);
    w.fitted.swap(w.trial_fitted);
    w.residuals.swap(w.trial_residuals);
    current = next;
  };
  while (true) {
    if (out.iterations >= limit) {
      bool abandon = false, print = false;
      limit_question(p.ask_at_limit)(limit, abandon, print);
      if (abandon) {
        out.status = NonLinearStatus::kAbandoned;
        return out;
      }
      if (print) {
        out.status = NonLinearStatus::kNotConverged;
        break;
      }
    }
    if (const NonLinearStatus s = derivatives(p, theta, w); s != NonLinearStatus::kConverged) {
      out.status = s;
      return out;
    }
    const bool plain = regress(p, w);
    ++out.iterations;
    const auto cannot_go_on = [&] { out.status = plain ? NonLinearStatus::kNoDescent : NonLinearStatus::kSingular; };
    if (damped && !build_system(p, w)) {
      cannot_go_on();
      return out;
    }
    Minimand next;
    bool graced = false;  // a step of grace took the derivatives at its trial point
    if (plain) {
      std::copy(w.step.begin(), w.step.end(), w.direction.begin());
      const bool converged = steps_within(w.direction, theta, kStepTolerance);
      const bool small = steps_within(w.direction, theta, kSmallStep);
      if (!damped || converged || small || scaled_length(w.system, w.direction) <= region.radius) {
        for (Index i = 0; i < m; ++i) trial[i] = theta[i] + w.direction[i];
        const bool present = evaluate(p, trial, w, w.trial_fitted, w.trial_residuals, next);
        bool taken = present && next.value <= current.value;
        if (damped)
          update_region(w.system, region, 0.0, w.direction, current.value,
                        present ? next.value : std::numeric_limits<double>::infinity());
        if (present && !taken && !small && !damped) {
          // A full step that overshoots along a curved valley is often put right by the
          // next: the two are taken together (two iterations) when they end below the
          // current minimand, where halving would creep along the valley.
          taken = grace_step(p, trial, w, current, next);
          graced = true;
          if (taken) ++out.iterations;
        }
        // Else the largest fraction 1/2, 1/4, ... of the step that does not raise the
        // minimand (once damped steps have served, a damped step in its place).
        double fraction = 1.0;
        for (int halving = 0; halving < kStepHalvings && !taken && !damped; ++halving) {
          fraction *= 0.5;
          for (Index i = 0; i < m; ++i) trial[i] = theta[i] + fraction * w.direction[i];
          taken = no_rise(p, trial, w, current, next);
        }
        // No fraction lowers the minimand: at rounding level a small step is convergence.
        if (!taken && (converged || small)) break;
        if (taken) {
          const double fall = current.value - next.value;
          move_to_trial(next);
          if (converged || (small && fall <= current.rounding)) break;
          continue;
        }
      }
    }
    // Gauss-Newton cannot go on from here: a damped step, the end when none descends. The
    // first trust region reaches kFirstRadius times θ's own length in the damping's scale.
    if (!damped) {
      // The damped steps start from the derivatives at theta, not at a failed step of grace.
      if (graced) {
        if (const NonLinearStatus s = derivatives(p, theta, w); s != NonLinearStatus::kConverged) {
          out.status = s;
          return out;
        }
      }
      if (!build_system(p, w)) {
        cannot_go_on();
        return out;
      }
      damped = true;
      const double length = scaled_length(w.system, theta);
      region.radius = length > 0.0 ? kFirstRadius * length : kFirstRadius;
    }
    if (!damped_descent(p, theta, w, current, region, trial, next)) {
      cannot_go_on();
      return out;
    }
    move_to_trial(next);
  }

  // The estimates: fitted values, derivatives and inverse cross products at the final θ.
  if (!evaluate(p, theta, w, w.fitted, w.residuals, current)) {
    out.status = NonLinearStatus::kMissingAtEnd;
    return out;
  }
  if (const NonLinearStatus s = derivatives(p, theta, w); s != NonLinearStatus::kConverged) {
    out.status = s == NonLinearStatus::kMissingValue ? NonLinearStatus::kMissingAtEnd : s;
    return out;
  }
  if (!regress(p, w)) {
    out.status = NonLinearStatus::kSingular;
    return out;
  }
  long double rss = 0.0L;
  for (double e : w.residuals) rss += static_cast<long double>(e) * e;
  out.rss = static_cast<double>(rss);
  out.theta = std::move(theta);
  out.fitted = std::move(w.fitted);
  out.jacobian = std::move(w.jacobian);
  out.inverse = std::move(w.inverse);
  return out;
}

}  // namespace qorv::single
