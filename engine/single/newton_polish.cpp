#include "engine/single/newton_polish.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/ar_kernels.h"
#include "engine/core/num/matrices.h"

namespace qorv::single {

namespace {

constexpr double kStepScale = 1e-4;  // numerical-derivative step per unit of max(1, |x|)
constexpr double kFirstDamping = 1e-3;
constexpr double kDampingGrowth = 4.0;
constexpr int kDampings = 40;         // λ tried per step: up to 4^39 times the first
constexpr double kFlat = 1e-6;        // a decrement this small is the rounding of f

std::size_t packed(std::size_t i, std::size_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

/// Central differences at h and 2h combined (error of order h⁴).
bool gradient(const Objective& f, std::span<const double> x, std::span<const double> h, std::span<double> g) {
  std::vector<double> y(x.begin(), x.end());
  for (std::size_t i = 0; i < x.size(); ++i) {
    double v[4];
    const double moves[4] = {h[i], -h[i], 2 * h[i], -2 * h[i]};
    for (int m = 0; m < 4; ++m) {
      y[i] = x[i] + moves[m];
      int fail = 0;
      v[m] = f(y, fail);
      if (fail != 0 || !std::isfinite(v[m])) return false;
    }
    y[i] = x[i];
    g[i] = (8.0 * (v[0] - v[1]) - (v[2] - v[3])) / (12.0 * h[i]);
  }
  return true;
}

/// s = −A⁻¹g through the Cholesky factor of the packed A (overwritten); false when A is
/// not positive definite.
bool newton_step(std::vector<double>& A, std::span<const double> g, std::span<double> s) {
  const int n = static_cast<int>(g.size());
  int fail = 0;
  core::PACKEDCHOLESKY(A, n, fail);  // A = L L', L packed by rows
  if (fail != 0) return false;
  const auto L = [&](std::size_t i, std::size_t j) { return A[i * (i + 1) / 2 + j]; };
  const std::size_t m = g.size();
  for (std::size_t i = 0; i < m; ++i) {
    double v = -g[i];
    for (std::size_t j = 0; j < i; ++j) v -= L(i, j) * s[j];
    s[i] = v / L(i, i);
  }
  for (std::size_t i = m; i-- > 0;) {
    double v = s[i];
    for (std::size_t j = i + 1; j < m; ++j) v -= L(j, i) * s[j];
    s[i] = v / L(i, i);
  }
  for (double v : s)
    if (!std::isfinite(v)) return false;
  return true;
}

/// The outcome of one search for a damped step.
struct StepSearch {
  bool taken = false;  ///< x moved to a point of lower f
  bool left = false;   ///< some trial left the region
};

/// Damped Newton steps (H + λ·D)s = −g over the free parameters (all but `held`, n for
/// none), λ raised from `lambda` until a step stays in the region and lowers f; x, fx and
/// lambda take the accepted step.
StepSearch damped_step(const Objective& f, const Admissible& admissible, std::span<double> x, double& fx,
                       std::span<const double> g, std::span<const double> H, std::size_t held, double& lambda) {
  const std::size_t n = x.size();
  std::vector<std::size_t> free;
  for (std::size_t i = 0; i < n; ++i)
    if (i != held) free.push_back(i);
  const std::size_t m = free.size();
  std::vector<double> gf(m), A(m * (m + 1) / 2), s(m), trial(n);
  double largest = 0.0;
  for (std::size_t a = 0; a < m; ++a) {
    gf[a] = g[free[a]];
    largest = std::max(largest, std::fabs(H[packed(free[a], free[a])]));
  }
  StepSearch out;
  for (int tries = 0; tries < kDampings; ++tries) {
    for (std::size_t a = 0; a < m; ++a)
      for (std::size_t b = 0; b <= a; ++b) {
        double v = H[packed(free[a], free[b])];
        if (a == b && lambda > 0.0) v += lambda * std::max({std::fabs(v), 1e-8 * largest, 1e-12});
        A[a * (a + 1) / 2 + b] = v;
      }
    if (newton_step(A, gf, s)) {
      std::copy(x.begin(), x.end(), trial.begin());
      for (std::size_t a = 0; a < m; ++a) trial[free[a]] += s[a];
      if (!admissible(trial)) {
        out.left = true;
      } else {
        int fail = 0;
        const double ft = f(trial, fail);
        if (fail == 0 && std::isfinite(ft) && ft < fx) {
          std::copy(trial.begin(), trial.end(), x.begin());
          fx = ft;
          lambda = lambda / kDampingGrowth < kFirstDamping ? 0.0 : lambda / kDampingGrowth;
          out.taken = true;
          return out;
        }
      }
    }
    lambda = lambda == 0.0 ? kFirstDamping : lambda * kDampingGrowth;
  }
  return out;
}

}  // namespace

PolishRun newton_polish(const Objective& f, const Admissible& admissible, std::span<double> x, int limit,
                        double tolerance) {
  const std::size_t n = x.size();
  PolishRun run;
  int fail = 0;
  run.f = f(x, fail);
  if (fail != 0 || !std::isfinite(run.f) || !admissible(x)) return run;
  std::vector<double> h(n), g(n), H(n * (n + 1) / 2), A, s(n);
  double lambda = 0.0;
  for (;;) {
    for (std::size_t i = 0; i < n; ++i) h[i] = kStepScale * std::max(1.0, std::fabs(x[i]));
    fail = 0;
    if (!gradient(f, x, h, g)) {
      run.end = PolishEnd::kStuck;
      return run;
    }
    core::extrapolated_hessian(x, run.f, f, h, H, fail);
    if (fail != 0) {
      run.end = PolishEnd::kStuck;
      return run;
    }
    A = H;
    const bool definite = newton_step(A, g, s);
    run.decrement = 0.0;
    for (std::size_t i = 0; i < n; ++i) run.decrement += definite ? -g[i] * s[i] : g[i] * g[i];
    if (definite && run.decrement < tolerance) {
      run.end = PolishEnd::kStationary;
      return run;
    }
    if (run.steps >= limit) {
      run.end = PolishEnd::kStuck;
      return run;
    }
    if (!definite) lambda = std::max(lambda, kFirstDamping);
    StepSearch step = damped_step(f, admissible, x, run.f, g, H, n, lambda);
    if (!step.taken && !step.left && lambda > 0.0) {
      // Steps damped from an earlier λ may all be too short to reach the region's edge.
      double fresh = 0.0;
      step = damped_step(f, admissible, x, run.f, g, H, n, fresh);
      lambda = fresh;
    }
    // Against the region's edge the step slides along it: one parameter held at a time.
    bool left = step.left;
    for (std::size_t held = 0; !step.taken && left && n > 1 && held < n; ++held) {
      double slide = 0.0;
      step = damped_step(f, admissible, x, run.f, g, H, held, slide);
    }
    if (!step.taken) {
      if (run.decrement < kFlat) run.end = PolishEnd::kStationary;
      else run.end = left ? PolishEnd::kBoundary : PolishEnd::kStuck;
      return run;
    }
    ++run.steps;
  }
}

}  // namespace qorv::single
