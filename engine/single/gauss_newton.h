// Non-linear least squares by Gauss-Newton steps, halved where they would raise the sum
// of squares and damped where the plain steps cannot go on, with central-difference
// derivatives of the model, on caller-owned arrays: no estimation state, no dialog but the
// iteration-limit question. The model is any routine that fills the fitted values at a
// parameter vector (the non-linear estimators pass a compiled formula).
#pragma once

#include <functional>
#include <span>
#include <vector>

namespace qorv::single {

/// Fills the n fitted values at the parameters; false when a value is missing.
using NonLinearModel = std::function<bool(std::span<const double> theta, std::span<double> fitted)>;

/// Derivatives above this in absolute value end the iteration (`kDerivativeTooLarge`).
inline constexpr double kLargestDerivative = 5.184705528587097e21;
/// Gauss-Newton steps before the iteration-limit question.
inline constexpr int kGaussNewtonLimit = 40;
/// Times a step that would raise the minimand is halved before the iteration gives up.
inline constexpr int kStepHalvings = 30;
/// Converged when every step is below this fraction of |θᵢ| + kStepFloor.
inline constexpr double kStepTolerance = 1e-8;
/// Steps below this fraction of |θᵢ| + kStepFloor are small enough to stop where the
/// minimand changes only by rounding.
inline constexpr double kSmallStep = 1e-6;
/// The scale below which a parameter counts as near zero in the convergence test.
inline constexpr double kStepFloor = 0.0001;
/// The trust region of the first damped step: this many times the length of θ in the
/// damping's scale (or this length at θ = 0).
inline constexpr double kFirstRadius = 100.0;
/// A damped step is taken when the minimand falls by at least this fraction of the fall
/// the linear model of the step predicts.
inline constexpr double kLeastRatio = 1e-4;

/// The problem: y and, for the two-stage estimator, l instruments (n × l, column-major).
struct NonLinearProblem {
  std::span<const double> y;
  std::span<const double> instruments;  ///< empty: least squares
  int l = 0;
  NonLinearModel model;
  bool ask_at_limit = false;  ///< the lent iteration-limit question may be asked (else the limit fails)
};

/// How the iteration ended.
enum class NonLinearStatus {
  kConverged,
  kNotConverged,        ///< the limit was reached and the user chose the non-convergent results
  kMissingValue,        ///< a fitted value was missing at the start
  kMissingAtEnd,        ///< the final evaluation at the estimates gave a missing value
  kDerivativeTooLarge,  ///< a derivative above kLargestDerivative
  kSingular,            ///< the derivatives' (or projected derivatives') cross products are singular
  kNoDescent,           ///< no fraction of a large step lowers the minimand
  kAbandoned,           ///< the limit was reached and the estimation was abandoned
  kBadShape,            ///< counts or lengths that do not fit
};

/// The estimate. Past a failure only `status` and `iterations` are meaningful.
struct NonLinearFit {
  NonLinearStatus status = NonLinearStatus::kBadShape;
  int iterations = 0;             ///< Gauss-Newton steps taken
  std::vector<double> theta;      ///< m estimates
  std::vector<double> fitted;     ///< n fitted values at the estimates
  std::vector<double> jacobian;   ///< n × m derivatives at the estimates, column-major
  std::vector<double> inverse;    ///< packed (J'J)⁻¹, or (J'PJ)⁻¹ with instruments
  double rss = 0.0;               ///< Σ (y − fitted)²
};

/// Step for the central difference of a parameter at `theta`: the cube root of the machine
/// epsilon times |theta| (about 6.06e-6·|theta|, the step that balances the difference's
/// truncation error against rounding), at least the smallest normal double (2.2e-308), or
/// 0.0001 at 0.
double derivative_step(double theta);

/// Gauss-Newton from `start` (m parameters), with damped steps where it cannot go on:
/// 1. evaluate the model; a missing value at the start fails (kMissingValue); the minimand
///    is Σ e², or e'Pe with instruments (P the projection on them);
/// 2. derivative column i = (f(θ + dᵢeᵢ) − f(θ − dᵢeᵢ)) / (2dᵢ), dᵢ = derivative_step(θᵢ);
/// 3. regress the residuals on the derivatives (least squares, or two-stage least squares
///    on the instruments): the step;
/// 4. θ + step is taken when the minimand there is present and not above the current one;
///    a full step (not small, see 5) that raised it is taken together with the next full
///    step from there when the two end below the current minimand (a step of grace, two
///    iterations); else the step is halved, up to kStepHalvings times, until the minimand
///    is not above the current one;
/// 5. converged when every |stepᵢ| <= kStepTolerance·(|θᵢ| + kStepFloor), or when every
///    |stepᵢ| <= kSmallStep·(|θᵢ| + kStepFloor) and the minimand changes by rounding only
///    (no fraction of the step lowers it, or it falls by less than its rounding error);
///    after 40 steps the lent iteration-limit question (`limit_question`, when
///    `ask_at_limit`) may raise the limit, abandon, or keep the non-convergent values;
/// 6. where the cross products of 3 are singular, or no fraction of a step that is not
///    small lowers the minimand, Gauss-Newton cannot go on: a damped step (Levenberg-
///    Marquardt within a trust region, damped_step.h) is taken instead, (J'J + λD)⁻¹J'e
///    with D the columns' largest squared norms and λ such that the step's length in D's
///    scale is about the region's radius (first kFirstRadius times θ's length), taken when
///    the minimand falls by at least kLeastRatio of the fall its linear model predicts,
///    the radius shrunk and the step tried again otherwise. The damped step v is bent by
///    its geodesic acceleration a to v + a/2 (the model's second directional derivative
///    along v, by a forward difference, fitted as the step is) unless 2|D^½a| > 0.75|D^½v|;
///    a step on the region's boundary whose fall was well predicted is tried again from
///    the same point with the radius doubled, and the longer one kept while it lowers the
///    minimand further. From then on the plain step of
///    3 is tried only where it lies within the region (or is small, for 5) and taken where
///    in full it does not raise the minimand, a damped step elsewhere; each step, plain or
///    damped, sets the radius by how well the fall was predicted. When the region shrinks
///    until the step no longer moves θ the run ends as the plain step did: kSingular, or
///    kNoDescent. A run that never meets such a point takes the plain steps of 3 to 5
///    alone;
/// 7. the model is evaluated once more, the derivatives and the inverse cross products are
///    taken at the estimates (no damping: a singular J'J there fails, kSingular).
/// Cost per step: (2m + 1) model evaluations and n·m²/2 multiply-adds; each halving one
/// more evaluation, a step of grace 2m + 1 more; a damped step 2n·m² flops for the QR
/// factors and, for each radius tried, two more evaluations and up to 60m³ flops.
NonLinearFit GAUSSNEWTON(const NonLinearProblem& problem, std::span<const double> start);

}  // namespace qorv::single
