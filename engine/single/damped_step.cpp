/*
 * Computes Levenberg–Marquardt steps for a least-squares problem inside a scaled trust region.
 * build_step_system factors the regressors once by Householder QR, keeping the leading m values of
 * Q'z and per-column scales D. levenberg_step searches λ so the scaled step length lands near the
 * region radius, refactoring [R; (λD)^½] into system.damped for each λ tried. accelerate reuses
 * those damped factors, so it belongs after a levenberg_step on the same system. update_region
 * compares predicted and actual reductions to resize the radius and λ for the next step.
 */
#include "engine/single/damped_step.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qorv::single {

namespace {

using Index = std::size_t;

/// Trials of λ for one step, and the relative error of the step's length that ends them.
constexpr int kLambdaTrials = 10;
// A step within 10% of the radius is accepted: with radius 1, lengths from 0.9 to 1.1 end the
// search.
constexpr double kLengthTolerance = 0.1;

/// The least-squares solution v of [R; (λD)^½]v = [head; 0] through the factors of the λ
/// last tried, `head` being (Q'c)₁..ₘ for some c of n values: v = (X'X + λD)⁻¹X'c.
bool solve_damped(StepSystem& system, std::span<const double> head, std::span<double> v) {
  // work is reused between calls, so it is cleared first; only the leading m entries carry head,
  // and the λ rows start at zero.
  std::fill(system.work.begin(), system.work.end(), 0.0);
  std::copy(head.begin(), head.end(), system.work.begin());
  core::apply_qt(system.damped, system.work);
  return core::solve_upper(system.damped, system.work, v);
}

/// The factors of [R; (λD)^½] and the step v(λ) = (X'X + λD)⁻¹X'z into `v`.
bool damped_solve(StepSystem& system, double lambda, std::span<double> v) {
  const auto um = static_cast<Index>(system.m), un = static_cast<Index>(system.n);
  // Column-major 2m × m: column j holds R's upper part in rows 0..j, read from the n-row QR
  // storage, and √(λD_j) in row m + j.
  std::vector<double> stacked(2 * um * um, 0.0);
  for (Index j = 0; j < um; ++j) {
    for (Index i = 0; i <= j; ++i) stacked[j * 2 * um + i] = system.regressors.a[j * un + i];
    stacked[j * 2 * um + um + j] = std::sqrt(lambda * system.scale[j]);
  }
  if (!core::householder_qr(stacked, 2 * system.m, system.m, system.damped)) return false;
  return solve_damped(system, system.fitted, v);
}

}  // namespace

bool build_step_system(std::span<const double> regressors, std::span<const double> z, int n, int m,
                       StepSystem& system) {
  if (n < m || m < 1 || z.size() != static_cast<Index>(n) ||
      regressors.size() != static_cast<Index>(n) * static_cast<Index>(m))
    return false;
  const auto un = static_cast<Index>(n), um = static_cast<Index>(m);
  // Scales persist while m is unchanged and only ever grow: squared column norms of 4, then 9,
  // then 1 leave D_j at 9. A new m restarts them at 0.
  if (system.m != m || system.scale.size() != um) system.scale.assign(um, 0.0);
  system.n = n;
  system.m = m;
  system.work.resize(2 * um);
  for (Index j = 0; j < um; ++j) {
    long double sum = 0.0L;
    for (Index t = 0; t < un; ++t) sum += static_cast<long double>(regressors[j * un + t]) * regressors[j * un + t];
    const auto squared = static_cast<double>(sum);
    // A zero, NaN or infinite column norm makes the system unusable.
    if (!(squared > 0.0) || !std::isfinite(squared)) return false;
    system.scale[j] = std::max(system.scale[j], squared);
  }
  if (!core::householder_qr(regressors, n, m, system.regressors)) return false;
  std::vector<double> rotated(z.begin(), z.end());
  core::apply_qt(system.regressors, rotated);
  system.fitted.assign(rotated.begin(), rotated.begin() + m);
  return std::all_of(system.fitted.begin(), system.fitted.end(), [](double v) { return std::isfinite(v); });
}

double scaled_length(const StepSystem& system, std::span<const double> v) {
  long double sum = 0.0L;
  for (Index i = 0; i < v.size(); ++i) sum += static_cast<long double>(system.scale[i]) * v[i] * v[i];
  return std::sqrt(static_cast<double>(sum));
}

bool levenberg_step(StepSystem& system, TrustRegion& region, std::span<double> v) {
  const auto um = static_cast<Index>(system.m), un = static_cast<Index>(system.n);
  const double radius = region.radius;
  // |D^-½X'z|/Δ bounds λ above (its step is shorter than Δ); X'z = R'(Q'z)₁..ₘ.
  long double gradient = 0.0L;
  for (Index j = 0; j < um; ++j) {
    long double sum = 0.0L;
    for (Index i = 0; i <= j; ++i) sum += static_cast<long double>(system.regressors.a[j * un + i]) * system.fitted[i];
    gradient += sum * sum / system.scale[j];
  }
  // A zero gradient or a non-finite bound gives no usable bracket, and the step is refused.
  double upper = std::sqrt(static_cast<double>(gradient)) / radius, lower = 0.0;
  if (!(upper > 0.0) || !std::isfinite(upper)) return false;
  // previous starts at 0, so the second exit test can hold at the earliest on the second trial.
  double lambda = region.lambda, previous = 0.0;
  std::vector<double> q(um);
  for (int trial = 0; trial < kLambdaTrials; ++trial) {
    // With lower still 0, √(lower·upper) is 0, so the reset picks λ = 0.001·upper.
    if (!(lambda > lower && lambda < upper)) lambda = std::max(0.001 * upper, std::sqrt(lower * upper));
    if (!damped_solve(system, lambda, v)) return false;
    const double length = scaled_length(system, v), excess = length - radius;
    region.lambda = lambda;
    // Close enough, or λ falling towards 0 without lengthening the step to Δ (the plain
    // step is shorter than the region).
    if (std::fabs(excess) <= kLengthTolerance * radius || (lower == 0.0 && excess <= previous && previous < 0.0))
      return true;
    (excess > 0.0 ? lower : upper) = lambda;
    previous = excess;
    // Newton on 1/|D^½v(λ)|: d|D^½v|/dλ = −|R_λ'⁻¹Dv|²/|D^½v|.
    for (Index i = 0; i < um; ++i) q[i] = system.scale[i] * v[i] / length;
    if (!core::solve_upper_transposed(system.damped, q, q)) return false;
    long double squared = 0.0L;
    for (const double value : q) squared += static_cast<long double>(value) * value;
    // The Newton move is kept at or above lower; if it leaves (lower, upper), the next trial
    // resets λ to the geometric mean.
    lambda = std::max(lower, lambda + excess / radius / static_cast<double>(squared));
  }
  // After ten trials the last λ and its step are kept, even outside the tolerance.
  return true;
}

bool reaches_radius(const StepSystem& system, const TrustRegion& region, std::span<const double> v) {
  // True from 90% of the radius: a step of length 0.9 with radius 1 counts.
  return scaled_length(system, v) >= (1.0 - kLengthTolerance) * region.radius;
}

bool accelerate(StepSystem& system, std::span<const double> curvature, std::span<double> a) {
  if (curvature.size() != static_cast<Index>(system.n) || a.size() != static_cast<Index>(system.m)) return false;
  std::vector<double> rotated(curvature.begin(), curvature.end());
  core::apply_qt(system.regressors, rotated);
  if (!solve_damped(system, std::span<const double>(rotated).first(a.size()), a)) return false;
  // Negated, giving a = −(X'X + λD)⁻¹X'c for the λ of the last step tried.
  for (double& value : a) value = -value;
  return true;
}

double update_region(const StepSystem& system, TrustRegion& region, double lambda, std::span<const double> v,
                     double before, double after) {
  const auto um = static_cast<Index>(system.m), un = static_cast<Index>(system.n);
  // |Xv|² = |Rv|².
  long double fit = 0.0L;
  for (Index i = 0; i < um; ++i) {
    long double row = 0.0L;
    for (Index j = i; j < um; ++j) row += static_cast<long double>(system.regressors.a[j * un + i]) * v[j];
    fit += row * row;
  }
  const double length = scaled_length(system, v);
  // Both terms are divided by the old sum of squares, so predicted is a fractional reduction.
  const double fitted = static_cast<double>(fit) / before, damping = lambda * length * length / before;
  const double predicted = fitted + 2.0 * damping, slope = -(fitted + damping);
  // A sum of squares raised a hundredfold or more counts as a rise of 100%.
  const bool far_up = !(after < 100.0 * before);
  // far_up also holds for a NaN `after` because the test is negated; actual is then −1.
  const double actual = far_up ? -1.0 : 1.0 - after / before;
  const double ratio = predicted > 0.0 ? actual / predicted : 0.0;
  if (ratio <= 0.25) {
    // For a rise, the factor comes from the slope: actual −0.5 with slope −1 gives 0.5·(−1)/(−1 −
    // 0.25) = 0.4. It is floored at 0.1.
    double shrink = actual >= 0.0 ? 0.5 : 0.5 * slope / (slope + 0.5 * actual);
    if (far_up || shrink < 0.1) shrink = 0.1;
    region.radius = shrink * std::min(region.radius, 10.0 * length);
    region.lambda = lambda / shrink;
  } else if (lambda == 0.0 || ratio >= kGoodRatio) {
    region.radius = 2.0 * length;
    region.lambda = 0.5 * lambda;
  }
  // Returned to the caller; it is 0 when no reduction was predicted.
  return ratio;
}

}  // namespace qorv::single
