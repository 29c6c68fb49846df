// Damped Newton steps on a smooth criterion from the point where a derivative-free search
// stopped. The conjugate-direction search stops when an iteration moves no parameter by
// more than a tenth of its accuracy, which also happens part-way up a curved ridge; from
// there, steps of the Newton system (H + λ·diag(H))s = −g with numerical derivatives, λ
// raised until a step lowers the criterion and stays in the admissible region, either
// reach the point where the gradient vanishes or show that the search cannot go on.
#pragma once

#include <functional>
#include <span>

#include "engine/single/optimiser.h"

namespace qorv::single {

/// Whether a point may be taken (the region the criterion is minimised over).
using Admissible = std::function<bool(std::span<const double> x)>;

/// How the steps ended.
enum class PolishEnd {
  kStationary,  ///< the gradient vanishes (Newton decrement below the tolerance)
  kBoundary,    ///< no step lowers the criterion inside the region: its edge holds the minimum
  kStuck,       ///< the criterion falls along the gradient, yet no step could be taken
  kFailed,      ///< the criterion could not be evaluated at the start
};

struct PolishRun {
  PolishEnd end = PolishEnd::kFailed;
  int steps = 0;      ///< steps taken
  double f = 0.0;     ///< the criterion at the returned x
  double decrement = 0.0;  ///< g'H⁻¹g at the end (|g|² where H is not positive definite)
};

/// Minimises f from the admissible x (in/out) by damped Newton steps, at most `limit`.
/// Stationary when the Newton decrement g'H⁻¹g (twice the fall a full step would give) is
/// below `tolerance`; steps evaluate f at x ± h, ± 2h with h = 1e-4·max(1, |x_i|).
PolishRun newton_polish(const Objective& f, const Admissible& admissible, std::span<double> x, int limit,
                        double tolerance);

}  // namespace qorv::single
