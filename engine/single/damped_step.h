// Levenberg-Marquardt steps of a least-squares step regression: (X'X + λD)⁻¹X'e, for the
// points where the plain regression of e on X cannot serve because X'X is singular or too
// ill-conditioned to invert, or its step does not lower the sum of squares. D is diagonal,
// each element the largest squared norm its column has had over the iteration (Moré's
// scaling: the damping of a parameter does not fall when its column shrinks on the way).
// With C the correlation-type matrix D^-½·X'X·D^-½ the damped matrix is D^½(C + λI)D^½:
// the step does not depend on the parameters' units, and the matrix is regular for every
// λ > 0 when no column is zero.
#pragma once

#include <span>
#include <vector>

namespace qorv::single {

/// The cross products of one step regression, built once for every λ tried at a point.
struct StepSystem {
  int m = 0;
  std::vector<double> cross;     ///< packed X'X, m(m + 1)/2 values (PACKEDINDEX layout)
  std::vector<double> gradient;  ///< X'e, m values
  std::vector<double> scale;     ///< D: the largest diagonal of X'X met so far, m values
  std::vector<double> damped;    ///< (X'X + λD)⁻¹ after damp()
};

/// v(j) = Σ_t X(t, j)·z(t) for the m columns of n observations in `regressors`
/// (column-major) and z (n values), summed in extended precision; `v` holds m values.
void column_products(std::span<const double> regressors, std::span<const double> z, int n, int m,
                     std::span<double> v);

/// X'X and X'e for the m columns of n observations in `regressors` (column-major, n·m
/// values) and the residuals e (n values), and D raised to X'X's diagonal where that is
/// larger (a system of another order starts D afresh). False when the lengths do not fit,
/// a column is zero (its parameter moves nothing: no damping makes the system regular) or a
/// sum is not finite. Cost: n·m²/2 multiply-adds.
bool build_step_system(std::span<const double> regressors, std::span<const double> residuals, int n, int m,
                       StepSystem& system);

/// `damped` = (X'X + λD)⁻¹ for λ > 0. False when the damped matrix fails the pivot test of
/// the packed inversion (λ too small for the conditioning of X'X). Cost: m³/2.
bool damp(StepSystem& system, double lambda);

/// out (m values) = (X'X + λD)⁻¹·rhs with the inverse of the last damp(); false when a
/// value is not finite.
bool damped_solve(const StepSystem& system, std::span<const double> rhs, std::span<double> out);

}  // namespace qorv::single
