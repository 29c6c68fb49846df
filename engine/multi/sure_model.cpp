/*
 * Estimates a system of seemingly unrelated regressions by iterated feasible GLS, optionally under
 * linear restrictions on the stacked coefficients. Cross products of the distinct regressors and
 * dependent variables are formed once, and the first solve uses an identity error covariance. Each
 * later pass takes residuals at the current coefficients, their covariance E'E/n and its
 * log-determinant, and solves the normal equations with the inverse covariance. Passes repeat
 * until every equation's coefficients settle or the limit handler stops them. The final covariance
 * and variance are then scaled for each equation's free coefficients.
 */
#include "engine/multi/sure_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/num/matrices.h"
#include "engine/core/workspace.h"

namespace qorv::multi {

namespace {

// The summed absolute change of an equation's coefficients must stay within this value times its
// coefficient count; for 4 coefficients, that is within 4e-5.
constexpr double kConvergence = 1e-5;  // per coefficient of an equation

/// 0-based index of element (i, j), both from 0, of a packed symmetric matrix.
std::size_t packed(int i, int j) { return static_cast<std::size_t>(core::PACKEDINDEX(i + 1, j + 1) - 1); }

/// The moments of the predetermined variables and the dependent variables over the
/// sample, and where each equation's regressors stand among the predetermined ones.
struct Moments {
  int K = 0;
  std::vector<double> xx;               ///< packed K × K
  std::vector<double> xy;               ///< K × m column-major
  std::vector<std::vector<int>> where;  ///< per equation, regressor positions (from 0) in X
};

/// Sample column of variable `v`.
const double* column(const DataView& data, const SureLayout& layout, int v) {
  // Data are column-major with nobs rows per variable, and v counts from 1. For example, v = 3,
  // nobs = 100 and first = 11 start at 2·100 + 10 = 210. The whole sample must lie inside the
  // data.
  if (v < 1 || layout.first < 1 || layout.first + layout.n - 1 > data.nobs)
    throw std::invalid_argument("SURE: sample or variable outside the data");
  const std::size_t at = static_cast<std::size_t>(v - 1) * static_cast<std::size_t>(data.nobs) +
                         static_cast<std::size_t>(layout.first - 1);
  if (at + static_cast<std::size_t>(layout.n) > data.values.size())
    throw std::invalid_argument("SURE: variable outside the data");
  return data.values.data() + at;
}

// X'X is formed once over the K distinct predetermined variables, and X'Y with one column per
// equation's dependent variable. Equations then only index into these through their regressors'
// positions.
Moments moments(const DataView& data, const SureLayout& layout, const std::vector<int>& predetermined) {
  Moments mo;
  mo.K = static_cast<int>(predetermined.size());
  std::vector<const double*> xs, ys;
  for (int v : predetermined) xs.push_back(column(data, layout, v));
  for (const auto& eq : layout.equations) ys.push_back(column(data, layout, eq.front()));
  mo.xx.assign(static_cast<std::size_t>(mo.K * (mo.K + 1) / 2), 0.0);
  core::symmetric_cross_products(xs, static_cast<std::size_t>(layout.n), mo.xx);
  mo.xy.assign(static_cast<std::size_t>(mo.K * layout.m()), 0.0);
  core::cross_products(xs, ys, static_cast<std::size_t>(layout.n), mo.xy);
  for (const auto& eq : layout.equations) {
    std::vector<int> where;
    for (std::size_t j = 1; j < eq.size(); ++j)
      where.push_back(static_cast<int>(std::find(predetermined.begin(), predetermined.end(), eq[j]) -
                                       predetermined.begin()));
    mo.where.push_back(std::move(where));
  }
  return mo;
}

/// A = Z'(S⁻¹ ⊗ I)Z (packed p × p) and c = Z'(S⁻¹ ⊗ I)w for the inverse error covariance
/// `sinv` (packed m × m).
void normal_equations(const Moments& mo, const SureLayout& layout, std::span<const double> sinv,
                      std::vector<double>& A, std::vector<double>& c) {
  // Coefficients are stacked by equation, so `row` runs through equation i's regressors in turn.
  // Block (i, j) of A is s^ij·X_i'X_j, and c for equation i is Σ_j s^ij·X_i'y_j, both read from
  // the moments. Only elements with col ≤ row are written, which is the lower triangle a packed
  // matrix keeps.
  const int m = layout.m();
  const int p = layout.p();
  A.assign(static_cast<std::size_t>(p * (p + 1) / 2), 0.0);
  c.assign(static_cast<std::size_t>(p), 0.0);
  int row = 0;
  for (int i = 0; i < m; ++i) {
    const auto& wi = mo.where[static_cast<std::size_t>(i)];
    for (std::size_t a = 0; a < wi.size(); ++a, ++row) {
      long double sum = 0.0L;
      for (int j = 0; j < m; ++j)
        sum += static_cast<long double>(sinv[packed(i, j)]) *
               mo.xy[static_cast<std::size_t>(wi[a] + j * mo.K)];
      c[static_cast<std::size_t>(row)] = static_cast<double>(sum);
      int col = 0;
      for (int j = 0; j <= i; ++j) {
        const auto& wj = mo.where[static_cast<std::size_t>(j)];
        const double s = sinv[packed(i, j)];
        for (std::size_t d = 0; d < wj.size(); ++d, ++col) {
          if (col > row) break;
          A[packed(row, col)] = s * mo.xx[packed(wi[a], wj[d])];
        }
      }
    }
  }
}

/// y = A x for packed A of order p.
std::vector<double> packed_times(std::span<const double> A, int p, std::span<const double> x) {
  std::vector<double> y(static_cast<std::size_t>(p));
  for (int i = 0; i < p; ++i) {
    long double sum = 0.0L;
    for (int j = 0; j < p; ++j) sum += static_cast<long double>(A[packed(i, j)]) * x[static_cast<std::size_t>(j)];
    y[static_cast<std::size_t>(i)] = static_cast<double>(sum);
  }
  return y;
}

/// Unrestricted solution of A b = c: the inverse of A in `variance`, b refined once.
bool solve(std::vector<double> A, std::span<const double> c, int p, std::vector<double>& b,
           std::vector<double>& variance) {
  // The inverse is also the variance matrix the caller keeps. One refinement step, b += A⁻¹(c −
  // A·b), reduces the rounding the inversion left in b. Any non-finite coefficient counts as
  // failure.
  variance = A;
  int fail = 0;
  core::INVERTSYMPACKED(variance, p, fail);
  if (fail != 0) return false;
  b = packed_times(variance, p, c);
  const std::vector<double> Ab = packed_times(A, p, b);
  std::vector<double> r(static_cast<std::size_t>(p));
  for (int i = 0; i < p; ++i) r[static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i)] - Ab[static_cast<std::size_t>(i)];
  const std::vector<double> step = packed_times(variance, p, r);
  for (int i = 0; i < p; ++i) b[static_cast<std::size_t>(i)] += step[static_cast<std::size_t>(i)];
  return std::all_of(b.begin(), b.end(), [](double x) { return std::isfinite(x); });
}

/// E'E/n, packed m × m, of the m residual columns of `e` (n rows each). Each element is one
/// long-double sum of its products in observation order; four elements are summed side by
/// side, which keeps every sum's order, and so its value, while the sums overlap in time
/// (past the last element, the last is summed again and not stored).
std::vector<double> residual_moments(const std::vector<double>& e, int m, int n) {
  const auto col = [&](int i) { return e.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(n); };
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j <= i; ++j) pairs.emplace_back(i, j);
  std::vector<double> sigma(pairs.size(), 0.0);
  for (std::size_t g = 0; g < pairs.size(); g += 4) {
    const double* a[4];
    const double* b[4];
    for (std::size_t l = 0; l < 4; ++l) {
      // A short final group repeats the last pair. With m = 3 there are 6 pairs, so the second
      // group takes pairs 4, 5, 5, 5 and stores only the first two.
      const auto& [i, j] = pairs[std::min(g + l, pairs.size() - 1)];
      a[l] = col(i);
      b[l] = col(j);
    }
    long double sums[4] = {0.0L, 0.0L, 0.0L, 0.0L};
    for (int t = 0; t < n; ++t)
#pragma GCC unroll 4
      for (std::size_t l = 0; l < 4; ++l) sums[l] += static_cast<long double>(a[l][t]) * b[l][t];
    for (std::size_t l = 0; l < 4 && g + l < pairs.size(); ++l)
      sigma[packed(pairs[g + l].first, pairs[g + l].second)] = static_cast<double>(sums[l] / n);
  }
  return sigma;
}

/// One pass: residuals at `b`, the error covariance E'E/n, the log-likelihood, and the
/// solution with the inverse of that covariance.
struct Pass {
  std::vector<double> sigma;
  double loglik = 0.0;
  std::vector<double> b;
  std::vector<double> variance;
};

// Residuals are stored column-major, with equation i's n values starting at i·n. `at` walks b
// through each equation's coefficients in stacked order.
std::vector<double> residuals(const DataView& data, const SureLayout& layout, std::span<const double> b) {
  const int n = layout.n;
  std::vector<double> e(static_cast<std::size_t>(n * layout.m()));
  int at = 0;
  for (int i = 0; i < layout.m(); ++i) {
    const auto& eq = layout.equations[static_cast<std::size_t>(i)];
    const double* y = column(data, layout, eq.front());
    std::vector<const double*> xs;
    for (std::size_t j = 1; j < eq.size(); ++j) xs.push_back(column(data, layout, eq[j]));
    for (int t = 0; t < n; ++t) {
      long double fit = 0.0L;
      for (std::size_t j = 0; j < xs.size(); ++j)
        fit += static_cast<long double>(xs[j][t]) * b[static_cast<std::size_t>(at) + j];
      e[static_cast<std::size_t>(t + i * n)] = static_cast<double>(y[t] - fit);
    }
    at += static_cast<int>(xs.size());
  }
  return e;
}

}  // namespace

int SureLayout::p() const {
  int p = 0;
  for (int i = 0; i < m(); ++i) p += k(i);
  return p;
}

double SureFit::coefficient(int i, int j) const { return b[static_cast<std::size_t>(offset(i) + j)]; }

// Sums the earlier equations' coefficient counts; with counts 3, 2, 4, equation 2 starts at 5.
int SureFit::offset(int i) const {
  int at = 0;
  for (int e = 0; e < i; ++e) at += layout.k(e);
  return at;
}

// Collects the regressors that are no equation's dependent variable, each once and in order of
// first appearance; these are the columns of X.
std::vector<int> predetermined_variables(const SureLayout& layout) {
  std::vector<int> dependents, out;
  for (const auto& eq : layout.equations) dependents.push_back(eq.front());
  for (const auto& eq : layout.equations)
    for (std::size_t j = 1; j < eq.size(); ++j)
      if (std::find(dependents.begin(), dependents.end(), eq[j]) == dependents.end() &&
          std::find(out.begin(), out.end(), eq[j]) == out.end())
        out.push_back(eq[j]);
  return out;
}

// Minimises the GLS criterion subject to R·b = r (R is q × p, column-major) by writing b = b0 +
// N·φ. b0 = R'(RR')⁻¹r satisfies the restrictions, and N (p × f, f = p − q) spans the free
// directions. φ solves (N'AN)φ = N'(c − A·b0), and the variance is N(N'AN)⁻¹N'. With f = 0, b is
// b0 and the variance is all zero. Returns false when RR' or N'AN cannot be inverted or b is not
// finite.
bool LINRESTRICT(const SureRestrictions& restrictions, int p, std::span<const double> A, std::span<const double> c,
                 std::vector<double>& b, std::vector<double>& variance) {
  const int q = restrictions.q;
  const int f = p - q;
  if (q < 1 || f < 0 || restrictions.R.size() < static_cast<std::size_t>(q * p) ||
      restrictions.r.size() < static_cast<std::size_t>(q) || restrictions.N.size() < static_cast<std::size_t>(p * f))
    throw std::invalid_argument("LINRESTRICT: restrictions shorter than stated");
  const auto R = [&](int i, int j) { return restrictions.R[static_cast<std::size_t>(i + j * q)]; };
  const auto N = [&](int i, int j) { return restrictions.N[static_cast<std::size_t>(i + j * p)]; };
  // b0 = R'(RR')⁻¹ r.
  std::vector<double> rr(static_cast<std::size_t>(q * (q + 1) / 2));
  for (int i = 0; i < q; ++i)
    for (int j = 0; j <= i; ++j) {
      long double sum = 0.0L;
      for (int k = 0; k < p; ++k) sum += static_cast<long double>(R(i, k)) * R(j, k);
      rr[packed(i, j)] = static_cast<double>(sum);
    }
  int fail = 0;
  core::INVERTSYMPACKED(rr, q, fail);
  if (fail != 0) return false;
  std::vector<double> lambda(static_cast<std::size_t>(q));
  for (int i = 0; i < q; ++i) {
    long double sum = 0.0L;
    for (int j = 0; j < q; ++j) sum += static_cast<long double>(rr[packed(i, j)]) * restrictions.r[static_cast<std::size_t>(j)];
    lambda[static_cast<std::size_t>(i)] = static_cast<double>(sum);
  }
  std::vector<double> b0(static_cast<std::size_t>(p));
  for (int k = 0; k < p; ++k) {
    long double sum = 0.0L;
    for (int i = 0; i < q; ++i) sum += static_cast<long double>(R(i, k)) * lambda[static_cast<std::size_t>(i)];
    b0[static_cast<std::size_t>(k)] = static_cast<double>(sum);
  }
  // N'AN and N'(c − A b0).
  std::vector<double> AN(static_cast<std::size_t>(p * f));
  for (int j = 0; j < f; ++j)
    for (int i = 0; i < p; ++i) {
      long double sum = 0.0L;
      for (int k = 0; k < p; ++k) sum += static_cast<long double>(A[packed(i, k)]) * N(k, j);
      AN[static_cast<std::size_t>(i + j * p)] = static_cast<double>(sum);
    }
  std::vector<double> nan(static_cast<std::size_t>(f * (f + 1) / 2));
  for (int i = 0; i < f; ++i)
    for (int j = 0; j <= i; ++j) {
      long double sum = 0.0L;
      for (int k = 0; k < p; ++k) sum += static_cast<long double>(N(k, i)) * AN[static_cast<std::size_t>(k + j * p)];
      nan[packed(i, j)] = static_cast<double>(sum);
    }
  const std::vector<double> Ab0 = packed_times(A, p, b0);
  std::vector<double> g(static_cast<std::size_t>(f));
  for (int j = 0; j < f; ++j) {
    long double sum = 0.0L;
    for (int k = 0; k < p; ++k)
      sum += static_cast<long double>(N(k, j)) * (c[static_cast<std::size_t>(k)] - Ab0[static_cast<std::size_t>(k)]);
    g[static_cast<std::size_t>(j)] = static_cast<double>(sum);
  }
  if (f > 0) {
    core::INVERTSYMPACKED(nan, f, fail);
    if (fail != 0) return false;
  }
  const std::vector<double> phi = f > 0 ? packed_times(nan, f, g) : std::vector<double>{};
  b = b0;
  for (int k = 0; k < p; ++k) {
    long double sum = b0[static_cast<std::size_t>(k)];
    for (int j = 0; j < f; ++j) sum += static_cast<long double>(N(k, j)) * phi[static_cast<std::size_t>(j)];
    b[static_cast<std::size_t>(k)] = static_cast<double>(sum);
  }
  // N (N'AN)⁻¹ N'.
  std::vector<double> NV(static_cast<std::size_t>(p * f));
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < f; ++j) {
      long double sum = 0.0L;
      for (int k = 0; k < f; ++k) sum += static_cast<long double>(N(i, k)) * nan[packed(k, j)];
      NV[static_cast<std::size_t>(i + j * p)] = static_cast<double>(sum);
    }
  variance.assign(static_cast<std::size_t>(p * (p + 1) / 2), 0.0);
  for (int i = 0; i < p; ++i)
    for (int j = 0; j <= i; ++j) {
      long double sum = 0.0L;
      for (int k = 0; k < f; ++k) sum += static_cast<long double>(NV[static_cast<std::size_t>(i + k * p)]) * N(j, k);
      variance[packed(i, j)] = static_cast<double>(sum);
    }
  return std::all_of(b.begin(), b.end(), [](double x) { return std::isfinite(x); });
}

// For each row, finds the equation blocks holding its nonzero coefficients. A row confined to one
// block counts toward that block, and an all-zero row counts nowhere. The first row touching two
// blocks sets cross and stops the count; with blocks of 2 and 3, a row nonzero in columns 0 and 3
// spans.
RestrictionBlocks restriction_blocks(const SureRestrictions& restrictions, std::span<const int> block_sizes) {
  RestrictionBlocks out;
  out.own.assign(block_sizes.size(), 0);
  const int q = restrictions.q;
  for (int row = 0; row < q; ++row) {
    int block = -1;
    bool spans = false;
    int start = 0;
    for (std::size_t i = 0; i < block_sizes.size(); ++i) {
      for (int j = start; j < start + block_sizes[i]; ++j)
        if (restrictions.R[static_cast<std::size_t>(row + j * q)] != 0.0) {
          if (block >= 0 && block != static_cast<int>(i)) spans = true;
          block = static_cast<int>(i);
        }
      start += block_sizes[i];
    }
    if (spans) {
      out.cross = true;
      break;
    }
    if (block >= 0) ++out.own[static_cast<std::size_t>(block)];
  }
  return out;
}

SureStatus fit_sure(const DataView& data, const SureLayout& layout, const SureRestrictions& restrictions,
                    const SureLimitHandler& at_limit, SureFit& fit) {
  const int m = layout.m();
  const int p = layout.p();
  const int n = layout.n;
  // The fit is reset first, so a failure leaves no coefficients from an earlier estimate.
  fit = SureFit{};
  fit.layout = layout;
  fit.predetermined = predetermined_variables(layout);
  fit.q = restrictions.q;
  const Moments mo = moments(data, layout, fit.predetermined);
  {
    // The inverse is discarded; only whether X'X of the predetermined variables can be inverted
    // matters.
    std::vector<double> inverse = mo.xx;
    int fail = 0;
    core::INVERTSYMPACKED(inverse, mo.K, fail);
    if (fail != 0) return SureStatus::kCollinearPredetermined;
  }
  const auto solution = [&](std::span<const double> sinv, std::vector<double>& b, std::vector<double>& variance) {
    std::vector<double> A, c;
    normal_equations(mo, layout, sinv, A, c);
    return restrictions.q > 0 ? LINRESTRICT(restrictions, p, A, c, b, variance) : solve(A, c, p, b, variance);
  };
  const auto pass = [&](std::span<const double> b, Pass& out) {
    out.sigma = residual_moments(residuals(data, layout, b), m, n);
    // LOGDETERMINANT works on a copy, leaving sigma as computed.
    std::vector<double> work = out.sigma;
    int fail = 0;
    out.loglik = core::LOGDETERMINANT(work, m, n, limits::kMissing, fail);
    if (fail != 0) return SureStatus::kNoLikelihood;
    std::vector<double> sinv = out.sigma;
    core::INVERTSYMPACKED(sinv, m, fail);
    if (fail != 0) return SureStatus::kSingularCovariance;
    return solution(sinv, out.b, out.variance) ? SureStatus::kOk : SureStatus::kSolveFailed;
  };
  // With an identity covariance, A is block diagonal, so the start is each equation's own least
  // squares, under the restrictions when there are any.
  std::vector<double> identity(static_cast<std::size_t>(m * (m + 1) / 2), 0.0);
  for (int i = 0; i < m; ++i) identity[packed(i, i)] = 1.0;
  std::vector<double> previous, start_variance;
  if (!solution(identity, previous, start_variance)) return SureStatus::kStartFailed;

  const auto converged = [&](std::span<const double> before, std::span<const double> after) {
    int at = 0;
    for (int i = 0; i < m; ++i) {
      double change = 0.0;
      for (int j = 0; j < layout.k(i); ++j, ++at)
        change += std::fabs(after[static_cast<std::size_t>(at)] - before[static_cast<std::size_t>(at)]);
      if (change > layout.k(i) * kConvergence) return false;
    }
    return true;
  };
  int limit = kSureIterationLimit;
  Pass current;
  bool have_pass = false;
  while (true) {
    // At the limit the handler may raise it; without a handler the fit is abandoned. A request to
    // print ends the loop with the last pass, but only once a pass exists. If the limit is not
    // raised and there is nothing to print, the fit is abandoned.
    if (fit.iterations == limit) {
      bool abandon = false, print = false;
      if (at_limit) at_limit(limit, abandon, print);
      else abandon = true;
      if (abandon) return SureStatus::kAbandoned;
      if (print && have_pass) break;
      if (fit.iterations >= limit) return SureStatus::kAbandoned;
    }
    ++fit.iterations;
    if (const SureStatus s = pass(previous, current); s != SureStatus::kOk) return s;
    have_pass = true;
    // Convergence compares the coefficients a pass started from with the ones it produced. One
    // more pass then makes the covariance, log-likelihood and variance belong to the converged
    // coefficients, and that pass's own solution becomes fit.b.
    if (converged(previous, current.b)) {
      fit.converged = true;
      if (const SureStatus s = pass(current.b, current); s != SureStatus::kOk) return s;
      break;
    }
    previous = current.b;
  }
  fit.b = std::move(current.b);
  fit.sigma_ml = current.sigma;
  fit.loglik = current.loglik;

  std::vector<int> sizes;
  for (int i = 0; i < m; ++i) sizes.push_back(layout.k(i));
  // Without restrictions, no equation has restrictions of its own and nothing spans equations.
  fit.blocks = restrictions.q > 0 ? restriction_blocks(restrictions, sizes) : RestrictionBlocks{std::vector<int>(sizes.size(), 0), false};
  std::vector<double> f(static_cast<std::size_t>(m));
  // f holds each equation's free coefficients: its regressors less its own restrictions.
  for (int i = 0; i < m; ++i) f[static_cast<std::size_t>(i)] = layout.k(i) - fit.blocks.own[static_cast<std::size_t>(i)];
  const auto factor = [&](int i, int j) {
    if (fit.blocks.cross) return 1.0;
    // Element (i, j) is scaled by n/√((n − f_i)(n − f_j)); with n = 50, f_i = 4 and f_j = 2 that
    // is 50/√2208 ≈ 1.064. A restriction spanning equations leaves everything at the ML scale.
    return n / std::sqrt((n - f[static_cast<std::size_t>(i)]) * (n - f[static_cast<std::size_t>(j)]));
  };
  fit.sigma = current.sigma;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j <= i; ++j) fit.sigma[packed(i, j)] *= factor(i, j);
  fit.variance = std::move(current.variance);
  std::vector<int> owner;
  // owner maps each stacked coefficient to its equation, so variance block (i, j) gets the same
  // factor as sigma_ij.
  for (int i = 0; i < m; ++i) owner.insert(owner.end(), static_cast<std::size_t>(layout.k(i)), i);
  for (int a = 0; a < p; ++a)
    for (int c = 0; c <= a; ++c)
      fit.variance[packed(a, c)] *= factor(owner[static_cast<std::size_t>(a)], owner[static_cast<std::size_t>(c)]);
  return SureStatus::kOk;
}

// Computes fitted values over the sample and h periods after it, column-major with n + h rows per
// equation. A regressor with a source takes an earlier output of equation `equation` once both t
// and t − lag lie in the forecast period; otherwise it reads the data. With n = 40 and lag 1, t =
// 40 still reads the data and t = 41 uses row 40 of out. A missing input makes that output
// missing.
std::vector<double> sure_predictions(const DataView& data, const SureFit& fit, std::span<const ForecastSource> sources,
                                     int h) {
  const SureLayout& layout = fit.layout;
  const int m = layout.m();
  const int n = layout.n;
  const int rows = n + h;
  if (layout.first + rows - 1 > data.nobs) throw std::invalid_argument("SURE: forecasts past the data");
  if (sources.size() != static_cast<std::size_t>(layout.p())) throw std::invalid_argument("SURE: one source per regressor");
  std::vector<double> out(static_cast<std::size_t>(rows * m), 0.0);
  for (int t = 0; t < rows; ++t) {
    const int obs = layout.first + t;
    int at = 0;
    for (int i = 0; i < m; ++i) {
      const auto& eq = layout.equations[static_cast<std::size_t>(i)];
      long double sum = 0.0L;
      bool missing = false;
      for (std::size_t j = 1; j < eq.size(); ++j, ++at) {
        const ForecastSource& s = sources[static_cast<std::size_t>(at)];
        double x = 0.0;
        if (s.equation >= 0 && t >= n && t - s.lag >= n)
          x = out[static_cast<std::size_t>(t - s.lag + s.equation * rows)];
        else
          x = data.at(obs, eq[j]);
        if (x == limits::kMissing) missing = true;
        sum += static_cast<long double>(x) * fit.b[static_cast<std::size_t>(at)];
      }
      out[static_cast<std::size_t>(t + i * rows)] = missing ? limits::kMissing : static_cast<double>(sum);
    }
  }
  return out;
}

}  // namespace qorv::multi
