/*
 * Estimates the Johansen reduced-rank regression. The first differences of the endogenous
 * variables and the lagged levels are concentrated on the short-run regressors, and the moment
 * matrices of those residuals give the eigenvalues, the cointegrating vectors β and the adjustment
 * coefficients α. johansen_estimate builds the blocks from JohansenData, concentrate removes the
 * short-run columns using one inverse, and JOHANSENEIGEN solves the eigenproblem from the
 * residuals stored in JohansenFit. JOHANSENEIGEN can be called on its own, but only after r0, r1,
 * m and k are set on the fit. symmetric_eigen serves both eigenproblems and returns its values in
 * descending order.
 */
#include "engine/multi/johansen_core.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numeric>
#include <stdexcept>

#include "engine/core/num/matrices.h"

namespace qorv::multi {

namespace {

using core::PACKEDINDEX;

constexpr double kOnePlusLogTwoPi = 2.8378770664093453;
constexpr double kReductionTolerance = 1e-14;

std::size_t packed_size(int k) { return static_cast<std::size_t>(k) * static_cast<std::size_t>(k + 1) / 2; }

// PACKEDINDEX counts from 1, hence the − 1.
double& at(std::vector<double>& packed, int i, int j) { return packed[static_cast<std::size_t>(PACKEDINDEX(i, j) - 1)]; }

/// Pointers to the columns of an n-row column-major block.
std::vector<const double*> columns_of(const std::vector<double>& block, std::size_t n, int count) {
  std::vector<const double*> out(static_cast<std::size_t>(count));
  for (int j = 0; j < count; ++j) out[static_cast<std::size_t>(j)] = block.data() + static_cast<std::size_t>(j) * n;
  return out;
}

/// Packed X'X of an n-row block of `count` columns.
std::vector<double> packed_cross(const std::vector<double>& block, std::size_t n, int count) {
  std::vector<double> out(packed_size(count));
  const std::vector<const double*> cols = columns_of(block, n, count);
  core::symmetric_cross_products(cols, n, out);
  return out;
}

/// A block of n-row columns to concentrate and where its residuals go.
struct Concentration {
  const std::vector<double>& y;
  int count;
  std::vector<double>& residuals;
};

/// Residuals of each column of every block on the short-run regressors, Z'Z inverted once
/// for all of them (each column's fit refined once, as an auxiliary regression's, its
/// residuals written in place); the columns are copied when there are none. False when Z'Z
/// is singular (as it is with fewer observations than regressors) or a fit fails.
bool concentrate(const std::vector<double>& z, int kreg, std::size_t n, std::initializer_list<Concentration> blocks) {
  // With no short-run regressors, the residuals are the series themselves.
  if (kreg == 0) {
    for (const Concentration& c : blocks) c.residuals = c.y;
    return true;
  }
  if (n < static_cast<std::size_t>(kreg)) return false;
  // The list holds kreg + 1 entries, 0 through kreg.
  std::vector<int> list(static_cast<std::size_t>(kreg) + 1);
  std::iota(list.begin(), list.end(), 0);
  std::vector<double> inverse(packed_size(kreg)), b(static_cast<std::size_t>(kreg)), scratch(n);
  double unused_rss = 0.0;
  int fail = 0;
  // Z'Z is inverted once here and reused for every column of every block below.
  core::PACKEDXTXSOLVE(z, 0, {}, list, kreg, static_cast<int>(n), static_cast<int>(n), 0, core::kSolveInverseOnly,
                       {}, {}, {}, unused_rss, inverse, fail);
  if (fail != 0) return false;
  for (const Concentration& c : blocks) {
    c.residuals.resize(n * static_cast<std::size_t>(c.count));
    for (int j = 0; j < c.count; ++j) {
      const auto at = static_cast<std::size_t>(j) * n;
      // Each column's residuals are written into its own n-value slice of the output, at the same
      // offset the column has in y.
      core::regress_with_inverse(z, 0, std::span(c.y).subspan(at, n), list, kreg, static_cast<int>(n),
                                 static_cast<int>(n), inverse, b, scratch, std::span(c.residuals).subspan(at, n), fail);
      if (fail != 0) return false;
    }
  }
  return true;
}

}  // namespace

bool symmetric_eigen(const std::vector<double>& packed, int k, double tol, std::vector<double>& values,
                     std::vector<double>& vectors) {
  const auto uk = static_cast<std::size_t>(k);
  values.assign(uk, 0.0);
  vectors.assign(uk * uk, 0.0);
  // A 1 × 1 matrix is its own eigenvalue, with eigenvector 1, so the general reduction is skipped.
  if (k == 1) {
    values[0] = packed[0];
    vectors[0] = 1.0;
    return true;
  }
  std::vector<double> diagonal(uk), sub(uk), z(uk * uk);
  int flag = 0;
  core::PACKEDFACTOR(k, kReductionTolerance, packed, diagonal, sub, z, flag);
  if (flag != 0) return false;
  core::EIGENSOLVE(k, tol, diagonal, sub, z, flag);
  if (flag != 0) return false;
  // Output column j is copied from column k − 1 − j of z, so each vector stays paired with its
  // value.
  for (std::size_t j = 0; j < uk; ++j) {  // ascending to descending
    const std::size_t from = uk - 1 - j;
    values[j] = diagonal[from];
    std::copy_n(z.begin() + static_cast<long>(from * uk), uk, vectors.begin() + static_cast<long>(j * uk));
  }
  return true;
}

int levels_columns(const JohansenData& data) {
  // The extra column holds the restricted constant (case 2) or trend (case 4).
  return data.m + data.e + (data.model_case == 2 || data.model_case == 4 ? 1 : 0);
}

int short_run_columns(const JohansenData& data) {
  // Cases 3 and 4 have an unrestricted intercept; case 5 has an intercept and a trend.
  const int deterministic = data.model_case == 3 || data.model_case == 4 ? 1 : data.model_case == 5 ? 2 : 0;
  return (data.p - 1) * (data.m + data.e) + data.d + deterministic;
}

std::vector<double> short_run_regressors(const JohansenData& data) {
  const auto n = static_cast<std::size_t>(data.n);
  const auto rows = n + static_cast<std::size_t>(data.p);
  std::vector<double> z;
  z.reserve(n * static_cast<std::size_t>(short_run_columns(data)));
  // Column order is the d I(0) variables, then each I(1) variable's lagged differences at lags
  // 1..p − 1, then intercept and trend. This differs from regressor_row's order, which leaves the
  // residuals unchanged.
  z.insert(z.end(), data.stationary.begin(), data.stationary.begin() + static_cast<long>(n * static_cast<std::size_t>(data.d)));
  for (int v = 0; v < data.m + data.e; ++v) {
    const double* x = data.levels.data() + static_cast<std::size_t>(v) * rows;
    for (int lag = 1; lag < data.p; ++lag)
      for (std::size_t t = 0; t < n; ++t) {
        // For sample index t (observation t + 1, at row p + t), this is ΔX at observation t + 1 −
        // lag; lag p − 1 at t = 0 reads rows 1 and 0.
        const std::size_t row = static_cast<std::size_t>(data.p) + t - static_cast<std::size_t>(lag);
        z.push_back(x[row] - x[row - 1]);
      }
  }
  if (data.model_case >= 3) z.insert(z.end(), n, 1.0);
  if (data.model_case == 5)
    for (std::size_t t = 1; t <= n; ++t) z.push_back(static_cast<double>(t));
  return z;
}

JohansenFailure johansen_estimate(const JohansenData& data, double tol, JohansenFit& fit) {
  if (data.m < 1 || data.e < 0 || data.d < 0 || data.p < 1 || data.n < 1 || data.model_case < kFirstCase ||
      data.model_case > kLastCase)
    throw std::invalid_argument("johansen_estimate: dimensions out of range");
  const auto n = static_cast<std::size_t>(data.n);
  const auto rows = n + static_cast<std::size_t>(data.p);
  // Only minimum sizes are checked here, so longer arrays are accepted and their extra values
  // ignored.
  if (data.levels.size() < rows * static_cast<std::size_t>(data.m + data.e) ||
      data.stationary.size() < n * static_cast<std::size_t>(data.d))
    throw std::invalid_argument("johansen_estimate: data shorter than stated");

  const int k = levels_columns(data);
  const int kreg = short_run_columns(data);
  const std::vector<double> z = short_run_regressors(data);

  std::vector<double> differences, lagged;
  differences.reserve(n * static_cast<std::size_t>(data.m));
  lagged.reserve(n * static_cast<std::size_t>(k));
  for (int v = 0; v < data.m + data.e; ++v) {
    const double* x = data.levels.data() + static_cast<std::size_t>(v) * rows;
    for (std::size_t t = 0; t < n; ++t) {
      const std::size_t row = static_cast<std::size_t>(data.p) + t;
      if (v < data.m) differences.push_back(x[row] - x[row - 1]);
      // x[t] is the level p periods before observation t + 1. X(t − 1) − X(t − p) is the sum of
      // the lagged differences held in z, so concentrating on z gives the same residuals as X(t −
      // 1) would.
      lagged.push_back(x[t]);
    }
  }
  // The restricted constant is a column of n ones, and the restricted trend runs 1..n.
  if (data.model_case == 2) lagged.insert(lagged.end(), n, 1.0);
  if (data.model_case == 4)
    for (std::size_t t = 1; t <= n; ++t) lagged.push_back(static_cast<double>(t));

  // Resetting the fit ensures no value from an earlier estimate survives a failure.
  fit = JohansenFit{};
  fit.m = data.m;
  fit.k = k;
  // Both blocks share one inverse of Z'Z; their residuals land in r0 and r1.
  if (!concentrate(z, kreg, n, {{differences, data.m, fit.r0}, {lagged, k, fit.r1}}))
    return JohansenFailure::kSingular;
  return JOHANSENEIGEN(data.n, tol, fit);
}

JohansenFailure JOHANSENEIGEN(int n_obs, double tol, JohansenFit& fit) {
  const int m = fit.m;
  const int k = fit.k;
  const auto n = static_cast<std::size_t>(n_obs);
  const auto um = static_cast<std::size_t>(m);
  const auto uk = static_cast<std::size_t>(k);
  if (m < 1 || k < 1 || n_obs < 1 || fit.r0.size() < n * um || fit.r1.size() < n * uk)
    throw std::invalid_argument("JOHANSENEIGEN: residual blocks shorter than stated");

  // The moment matrices are plain cross products, not divided by n.
  fit.s00 = packed_cross(fit.r0, n, m);
  fit.s11 = packed_cross(fit.r1, n, k);
  fit.s01.assign(um * uk, 0.0);
  core::cross_products(columns_of(fit.r0, n, m), columns_of(fit.r1, n, k), n, fit.s01);

  std::vector<double> s00_inverse = fit.s00;
  int fail = 0;
  core::INVERTSYMPACKED(s00_inverse, m, fail);
  if (fail != 0) return JohansenFailure::kSingular;
  std::vector<double> factor = fit.s00;
  core::PACKEDCHOLESKY(factor, m, fail);
  if (fail != 0) return JohansenFailure::kSingular;
  long double log_det = 0.0L;
  // ln det S00 = 2 Σ ln L_ii from the Cholesky factor, summed in long double.
  for (int i = 1; i <= m; ++i) log_det += 2.0L * std::log(static_cast<long double>(at(factor, i, i)));
  // Subtracting m ln n turns ln det S00 into ln det(S00/n), the same likelihood form fit_ecm uses,
  // here with residuals of the differences alone.
  fit.ll0 = -(static_cast<double>(n_obs) * 0.5) *
            (m * kOnePlusLogTwoPi + static_cast<double>(log_det) - m * std::log(static_cast<double>(n_obs)));

  // M = S10·S00⁻¹·S01 (k × k, packed).
  std::vector<double> a(um * uk);  // S00⁻¹·S01
  // a(i, j) = Σ_l S00⁻¹(i, l)·S01(l, j); M is then S01'·a, with only its lower triangle stored.
  for (std::size_t j = 0; j < uk; ++j)
    for (int i = 1; i <= m; ++i) {
      long double sum = 0.0L;
      for (int l = 1; l <= m; ++l) sum += static_cast<long double>(at(s00_inverse, i, l)) * fit.s01[static_cast<std::size_t>(l - 1) + j * um];
      a[static_cast<std::size_t>(i - 1) + j * um] = static_cast<double>(sum);
    }
  std::vector<double> mm(packed_size(k));
  for (int i = 1; i <= k; ++i)
    for (int j = 1; j <= i; ++j) {
      long double sum = 0.0L;
      for (std::size_t l = 0; l < um; ++l)
        sum += static_cast<long double>(fit.s01[l + static_cast<std::size_t>(i - 1) * um]) *
               a[l + static_cast<std::size_t>(j - 1) * um];
      at(mm, i, j) = static_cast<double>(sum);
    }

  // S11 = V·Λ·V': W = V·Λ^(-1/2) over the positive eigenvalues, so that W'S11W = I.
  std::vector<double> lambda, v;
  if (!symmetric_eigen(fit.s11, k, tol, lambda, v)) return JohansenFailure::kEigen;
  // A direction of the lagged levels without variance is dropped; measured against the
  // largest eigenvalue, the test does not depend on the data's units.
  const double floor = tol * tol;
  // Example: eigenvalues (4, 1e−20) with tol = 1e−8 give dropped = 4e−8, so the second direction
  // is discarded and kp = 1. Clamping at 0 stops a negative leading eigenvalue from making the
  // threshold negative.
  const double dropped = tol * std::max(lambda.front(), 0.0);
  int kp = 0;
  for (double& l : lambda) {
    if (l <= dropped) l = 0.0;
    if (l > 0.0) ++kp;
  }
  const auto ukp = static_cast<std::size_t>(kp);
  std::vector<double> w(uk * ukp);
  // Skipping non-positive eigenvalues packs the kept columns to the left; col counts them.
  for (std::size_t j = 0, col = 0; j < uk; ++j) {
    if (lambda[j] <= 0.0) continue;
    const double scale = 1.0 / std::sqrt(lambda[j]);
    for (std::size_t r = 0; r < uk; ++r) w[r + col * uk] = v[r + j * uk] * scale;
    ++col;
  }

  // C = W'·M·W and its eigenvectors give β = W·z.
  fit.eigenvalues.assign(uk, 0.0);
  fit.beta.assign(uk * uk, 0.0);
  fit.alpha.assign(um * uk, 0.0);
  if (kp > 0) {
    std::vector<double> mw(uk * ukp);
    for (std::size_t j = 0; j < ukp; ++j)
      for (int r = 1; r <= k; ++r) {
        long double sum = 0.0L;
        for (int l = 1; l <= k; ++l) sum += static_cast<long double>(at(mm, r, l)) * w[static_cast<std::size_t>(l - 1) + j * uk];
        mw[static_cast<std::size_t>(r - 1) + j * uk] = static_cast<double>(sum);
      }
    std::vector<double> c(packed_size(kp));
    for (int i = 1; i <= kp; ++i)
      for (int j = 1; j <= i; ++j) {
        long double sum = 0.0L;
        for (std::size_t r = 0; r < uk; ++r)
          sum += static_cast<long double>(w[r + static_cast<std::size_t>(i - 1) * uk]) * mw[r + static_cast<std::size_t>(j - 1) * uk];
        at(c, i, j) = static_cast<double>(sum);
      }
    std::vector<double> mu, zc;
    if (!symmetric_eigen(c, kp, tol, mu, zc)) return JohansenFailure::kEigen;
    for (std::size_t j = 0; j < ukp; ++j) {
      // Eigenvalues below tol² are reported as exactly zero.
      fit.eigenvalues[j] = mu[j] < floor ? 0.0 : mu[j];
      for (std::size_t r = 0; r < uk; ++r) {
        long double sum = 0.0L;
        for (std::size_t l = 0; l < ukp; ++l) sum += static_cast<long double>(w[r + l * uk]) * zc[l + j * ukp];
        // β = W·zc, with column j paired with eigenvalue j in descending order.
        fit.beta[r + j * uk] = static_cast<double>(sum);
      }
    }
  }
  // α = S01·β over all k columns, so zero columns of β give zero columns of α.
  for (std::size_t j = 0; j < uk; ++j)
    for (std::size_t i = 0; i < um; ++i) {
      long double sum = 0.0L;
      for (std::size_t l = 0; l < uk; ++l) sum += static_cast<long double>(fit.s01[i + l * um]) * fit.beta[l + j * uk];
      fit.alpha[i + j * um] = static_cast<double>(sum);
    }
  return JohansenFailure::kNone;
}

}  // namespace qorv::multi
