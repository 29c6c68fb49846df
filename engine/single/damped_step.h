// Levenberg-Marquardt steps of a least-squares step regression within a trust region, for
// the points where the plain regression of e on X cannot serve because X'X is singular or
// too ill-conditioned to invert, or its step does not lower the sum of squares.
//
// The step v(λ) minimises |Xv − z|² + λ·v'Dv, v = (X'X + λD)⁻¹X'z, with λ chosen so that
// its length in the damping's scale, |D^½v|, is about the region's radius Δ (Moré's
// method): D is diagonal, each element the largest squared norm its column has had over
// the iteration, so the step does not depend on the parameters' units and the damping of a
// parameter does not fall when its column shrinks on the way. The radius follows how well
// the linear model predicted the fall of the sum of squares. The problem is solved through
// the QR factors of X and of [R; (λD)^½], never through X'X: derivative columns many orders
// of magnitude apart leave X'X too ill-conditioned for the light damping a valley needs.
#pragma once

#include <span>
#include <vector>

#include "engine/core/num/householder_qr.h"

namespace qorv::single {

/// A step whose actual fall is at least this fraction of the predicted fall doubles the
/// radius.
inline constexpr double kGoodRatio = 0.75;

/// The factors of one step regression, built once for every λ tried at a point.
struct StepSystem {
  int n = 0, m = 0;
  core::HouseholderQr regressors;  ///< X = QR
  std::vector<double> scale;       ///< D: the largest squared column norm met so far, m values
  core::HouseholderQr damped;      ///< [R; (λD)^½] = Q_λR_λ for the λ last tried
  std::vector<double> fitted;      ///< (Q'z)₁..ₘ for the z of the step, m values
  std::vector<double> work;        ///< scratch, 2m values
};

/// The trust region: the radius Δ (a length in the damping's scale) and the λ whose step
/// last had about that length (0 before the first).
struct TrustRegion {
  double radius = 0.0;
  double lambda = 0.0;
};

/// The QR factors of the m columns of n observations in `regressors` (column-major, n·m
/// values) and the part of z (n values) they can fit, and D raised to the columns' squared
/// norms where those are larger (a system of another order starts D afresh). False when
/// the lengths do not fit, a column is zero (its parameter moves nothing: no damping makes
/// the problem regular) or a value is not finite. Cost: 2n·m² flops.
bool build_step_system(std::span<const double> regressors, std::span<const double> z, int n, int m,
                       StepSystem& system);

/// |D^½v| for m parameter moves v.
double scaled_length(const StepSystem& system, std::span<const double> v);

/// The damped step v (m values) whose scaled length is within 10% of region.radius (or the
/// nearest of up to 10 trials of λ by Moré's Newton iteration on 1/|D^½v(λ)|, each from a
/// safeguarded interval), into region.lambda. False when X'z is zero or a value is not
/// finite. Cost: up to 10 times 6m³ flops.
bool levenberg_step(StepSystem& system, TrustRegion& region, std::span<double> v);

/// Whether the step v found by levenberg_step reaches the region's boundary (its scaled
/// length within the tolerance of the radius, or beyond it): false for a plain step
/// shorter than the region.
bool reaches_radius(const StepSystem& system, const TrustRegion& region, std::span<const double> v);

/// The geodesic acceleration a (m values) of the damped step levenberg_step found last:
/// a = −(X'X + λD)⁻¹X'c for c (n values) the second directional derivative of the fitted
/// values along that step, so that v + a/2 follows the model's curvature along the step
/// as well as its slope. False when the lengths do not fit or a value is not finite.
/// Cost: 4n·m + 3m² flops.
bool accelerate(StepSystem& system, std::span<const double> curvature, std::span<double> a);

/// Moré's update of the region after the step v of damping λ (0: a plain step) took the
/// sum of squares from `before` to `after` (infinite where the model is missing); returns
/// the ratio of the actual fall to the fall the linear model predicts, |Xv|² + 2λ·v'Dv.
/// Below 1/4 the radius shrinks, by half or (when the sum rose) by as much as the fall along
/// v would have to be cut to fit a parabola, at most tenfold, and λ grows as the radius
/// falls; at kGoodRatio or above, or for a plain step, the radius becomes twice |D^½v| and λ
/// halves.
double update_region(const StepSystem& system, TrustRegion& region, double lambda, std::span<const double> v,
                     double before, double after);

}  // namespace qorv::single
