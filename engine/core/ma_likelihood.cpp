/*
 * Evaluates the exact Gaussian likelihood of a moving-average model by the innovations algorithm.
 * `ma_polynomial` builds the monic polynomial from the lag list, `ma_autocovariances` its
 * autocovariances at unit innovation variance, and `prepare_recursion` fills the shared
 * `MaRecursion` with each step's coefficient row and prediction variance until they settle.
 * `filter_series` then turns the series into standardised errors with those rows.
 * `DEFLATEUNITROOTS` reuses these pieces to factor unit roots out of a polynomial and make the
 * remainder invertible.
 */
#include "engine/core/ma_likelihood.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qorv::core {

namespace {

constexpr double kSettled = 1e-11;       // |Δv| at which the variances have settled
constexpr double kSettledLate = 1e-6;    // the same past the n-th step (mode 1)
constexpr int kExtraSteps = 20000;       // steps allowed past the n-th (mode 1)
// Smallest variance accepted in mode 0, with the next line's floor for mode 1; a variance below
// its floor, or NaN, fails the recursion.
constexpr double kMonicFloor = 1.0 - 1e-9;
constexpr double kDataFloor = 1e-11;
constexpr double kRootTolerance = 1e-6;
constexpr int kDeflationSteps = 20000;  // steps at the full tolerance when deflating

/// Computes row and variance of step s (s >= 1) from the earlier ones.
double step_row(MaRecursion& r, int s) {
  const int q = r.q;
  const auto row = [&](int i) { return r.theta.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(q); };
  double* ts = row(s);
  // Only the q steps before s enter it: first = max(s − q, 0).
  const int first = s - q > 0 ? s - q : 0;
  // θ(s, s − k) for k = first..s − 1, θ(i, j) stored at row(i)[j − 1].
  for (int k = first; k < s; ++k) {
    double sum = r.gamma[static_cast<std::size_t>(s - k)];
    const double* tk = row(k);
    for (int j = first; j < k; ++j)
      if (k - j <= q) sum -= tk[k - j - 1] * ts[s - j - 1] * r.v[static_cast<std::size_t>(j)];
    ts[s - k - 1] = sum / r.v[static_cast<std::size_t>(k)];
  }
  // Early rows have fewer than q coefficients: with q = 3 and s = 1 only slot 0 is computed and
  // slots 1 and 2 are zeroed.
  for (int j = s - first; j < q; ++j) ts[j] = 0.0;
  double v = r.gamma[0];
  for (int j = first; j < s; ++j) {
    const double t = ts[s - j - 1];
    v -= t * t * r.v[static_cast<std::size_t>(j)];
  }
  return v;
}

/// Whether the coefficient row of step s differs from the previous one by less than the
/// tolerance everywhere. (The variances settle much sooner than the coefficients, their
/// error being of second order in the coefficients' error.)
bool row_settled(const MaRecursion& r, int s, double tolerance) {
  const std::size_t q = static_cast<std::size_t>(r.q);
  const double* now = r.theta.data() + static_cast<std::size_t>(s) * q;
  const double* before = now - q;
  for (std::size_t j = 0; j < q; ++j)
    if (std::fabs(now[j] - before[j]) >= tolerance) return false;
  return true;
}

}  // namespace

// Lags must rise strictly within 1..kMaxMaOrder; the result is the highest lag, 0 for an empty
// list, or −1 with `poly` left as 1. Parameters 0.3, 0.2 at lags 1, 4 give 1 + 0.3z + 0.2z⁴ and
// order 4.
int ma_polynomial(std::span<const double> parameters, std::span<const int> lags, MaPolynomial& poly) {
  poly.fill(0.0);
  poly[0] = 1.0;
  if (parameters.size() != lags.size() || lags.size() > static_cast<std::size_t>(kMaxMaOrder)) return -1;
  int previous = 0;
  for (std::size_t i = 0; i < lags.size(); ++i) {
    if (lags[i] <= previous || lags[i] > kMaxMaOrder) return -1;
    previous = lags[i];
    poly[static_cast<std::size_t>(lags[i])] = parameters[i];
  }
  return previous;
}

void ma_autocovariances(const MaPolynomial& poly, int q, MaPolynomial& gamma) {
  gamma.fill(0.0);
  for (int h = 0; h <= q; ++h) {
    double sum = 0.0;
    // γ(h) = Σ c(i)c(i + h): 1 + 0.5z gives γ(0) = 1.25 and γ(1) = 0.5.
    for (int i = 0; i + h <= q; ++i) sum += poly[static_cast<std::size_t>(i)] * poly[static_cast<std::size_t>(i + h)];
    gamma[static_cast<std::size_t>(h)] = sum;
  }
}

int prepare_recursion(MaRecursion& r, int n, int mode) {
  // Reset first, so a refused call reports no steps, no convergence and a log-determinant of 0.
  r.steps = 0;
  r.converged = 0;
  r.log_det = 0.0;
  if (r.q < 0 || r.q > kMaxMaOrder || n < 1) return 1;
  const double floor = mode == 0 ? kMonicFloor : kDataFloor;
  // Mode 0 needs exactly the n rows the series uses; mode 1 may go 20000 steps further to reach
  // the settled row.
  const int limit = mode == 0 ? n : n + kExtraSteps;
  const std::size_t q = static_cast<std::size_t>(r.q > 0 ? r.q : 1);
  if (r.v.size() < static_cast<std::size_t>(n)) r.v.resize(static_cast<std::size_t>(n));
  if (r.theta.size() < r.v.size() * q) r.theta.resize(r.v.size() * q);  // q may differ from the last call's
  double v = r.gamma[0];
  if (!(v >= floor)) return 1;
  r.v[0] = v;
  // The first observation has nothing before it to predict from, so row 0 is zero.
  for (std::size_t j = 0; j < q; ++j) r.theta[j] = 0.0;
  r.steps = 1;
  if (mode == 0) r.log_det = std::log(v);
  // Without MA terms every variance equals γ(0), so the log-determinant is n·log γ(0) and no
  // recursion runs.
  if (r.q == 0) {
    r.converged = n > 1 ? 1 : 0;
    if (mode == 0) r.log_det = n * std::log(v);
    r.steps = n;
    return 0;
  }
  // A step depends on the q steps before it, so the recursion has settled only when q + 1
  // steps in a row agree: with gaps in the lag list (lags 12, or 4 8 12) the variances and
  // rows stay constant over runs of steps long before they settle.
  int settled_run = 0;
  for (int s = 1; s < limit; ++s) {
    if (static_cast<std::size_t>(s) >= r.v.size()) {
      r.v.resize(r.v.size() * 2);
      r.theta.resize(r.v.size() * q);
    }
    v = step_row(r, s);
    if (!(v >= floor) || !std::isfinite(v)) return 1;
    r.v[static_cast<std::size_t>(s)] = v;
    r.steps = s + 1;
    const double tolerance = s < n ? kSettled : kSettledLate;
    const bool same = std::fabs(v - r.v[static_cast<std::size_t>(s - 1)]) < tolerance && row_settled(r, s, tolerance);
    settled_run = same ? settled_run + 1 : 0;
    // With q = 2 this needs two agreeing comparisons in a row, that is three equal steps, and s
    // beyond 2.
    if (s > r.q && settled_run >= r.q) {
      r.converged = s;
      break;
    }
  }
  if (mode == 0) {
    r.log_det = 0.0;
    for (int s = 0; s < n; ++s)
      r.log_det += std::log(r.v[static_cast<std::size_t>(r.converged != 0 && s > r.converged ? r.converged : s)]);
    return 0;
  }
  // Mode 1 fails when it ran out of steps without settling.
  return r.converged == 0 && r.steps >= limit ? 1 : 0;
}

bool ma_invertible(const MaPolynomial& poly, int q) {
  if (q < 0 || q > kMaxMaOrder) return false;
  MaPolynomial a = poly, next{};
  for (int m = q; m >= 1; --m) {
    // Each degree's reflection coefficient is the top over the constant coefficient; all must lie
    // strictly inside (−1, 1), which also rejects NaN. 1 + 0.5z passes with k = 0.5; 1 + 2z fails
    // with k = 2.
    const double k = a[static_cast<std::size_t>(m)] / a[0];
    if (!(std::fabs(k) < 1.0)) return false;
    for (int j = 0; j < m; ++j)
      next[static_cast<std::size_t>(j)] = a[static_cast<std::size_t>(j)] - k * a[static_cast<std::size_t>(m - j)];
    std::copy(next.begin(), next.begin() + m, a.begin());
  }
  return true;
}

double filter_series(const MaRecursion& r, std::span<const double> y, std::span<double> out) {
  const int n = static_cast<int>(y.size());
  const int q = r.q;
  // q + 1 slots suffice because step s reads s − 1..s − q before overwriting slot s mod (q + 1):
  // with q = 2, step 5 reads slots 1 and 0 and writes slot 2.
  std::array<double, kMaxMaOrder + 1> ring{};  // errors of the q previous steps, by s mod (q + 1)
  const int slots = q + 1;
  long double ssq = 0.0L;
  for (int s = 0; s < n; ++s) {
    const int row = r.converged != 0 && s > r.converged ? r.converged : s;
    const double* ts = r.theta.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(q > 0 ? q : 1);
    // The series is taken from its last value back; the standardised error lands at the same index
    // it came from.
    double error = y[static_cast<std::size_t>(n - 1 - s)];
    const int back = s < q ? s : q;
    for (int i = 1; i <= back; ++i) error -= ts[i - 1] * ring[static_cast<std::size_t>((s - i) % slots)];
    ring[static_cast<std::size_t>(s % slots)] = error;
    const double e = error / std::sqrt(r.v[static_cast<std::size_t>(row)]);
    if (!out.empty()) out[static_cast<std::size_t>(n - 1 - s)] = e;
    ssq += static_cast<long double>(e) * e;
  }
  return static_cast<double>(ssq);
}

void ITERSOLVE(MaRecursion& r, std::span<const double> y, std::span<double> errors, int n,
               double& ssq, int& fail, int mode) {
  fail = prepare_recursion(r, n, mode);
  // Mode 1 only prepares the recursion; `ssq` is left as it was, as it is on any failure.
  if (fail != 0 || mode != 0) return;
  if (y.size() < static_cast<std::size_t>(n) || (!errors.empty() && errors.size() < static_cast<std::size_t>(n))) {
    fail = 1;
    return;
  }
  ssq = filter_series(r, y.first(static_cast<std::size_t>(n)),
                      errors.empty() ? errors : errors.first(static_cast<std::size_t>(n)));
}

void LOGLIKKERNEL(std::span<const double> parameters, std::span<const int> lags,
                  std::span<const double> u, double& criterion, std::span<double> standardised,
                  int& fail, MaRecursion& r) {
  MaPolynomial poly{};
  r.q = ma_polynomial(parameters, lags, poly);
  // Failure until proven otherwise, so each early return reports it and leaves `criterion` as it
  // was.
  fail = 1;
  if (r.q < 0) return;
  ma_autocovariances(poly, r.q, r.gamma);
  const int n = static_cast<int>(u.size());
  double ssq = 0.0;
  ITERSOLVE(r, u, standardised, n, ssq, fail, 0);
  if (fail != 0) return;
  if (!(ssq > 0.0) || !std::isfinite(ssq)) {
    fail = 1;
    return;
  }
  // Half of n·log(ssq) plus the log-determinant: the negative log-likelihood with the innovation
  // variance concentrated out, less terms constant in the parameters.
  criterion = 0.5 * (n * std::log(ssq) + r.log_det);
}

std::vector<double> POLYMULT(std::span<const double> p, std::span<const double> q) {
  if (p.empty() || q.empty()) return {};
  // Coefficient convolution: (1, −1) times (1, 1) gives (1, 0, −1).
  std::vector<double> c(p.size() + q.size() - 1, 0.0);
  for (std::size_t i = 0; i < p.size(); ++i)
    for (std::size_t j = 0; j < q.size(); ++j) c[i + j] += p[i] * q[j];
  return c;
}

std::vector<double> ZEROFILL(std::span<const double> p, std::span<const double> f) {
  // Empty for an empty divisor, one longer than the dividend, or a zero constant term.
  if (f.empty() || p.size() < f.size() || f[0] == 0.0) return {};
  std::vector<double> w(p.size() - f.size() + 1, 0.0);
  for (std::size_t i = 0; i < w.size(); ++i) {
    double sum = p[i];
    // Divides from the lowest degree and ignores any remainder: (1, 0, −1) by (1, −1) gives w0 =
    // 1, w1 = 0 + 1 = 1, so 1 + z.
    for (std::size_t k = 1; k < f.size() && k <= i; ++k) sum -= f[k] * w[i - k];
    w[i] = sum / f[0];
  }
  return w;
}

int DEFLATEUNITROOTS(std::span<double> a, int p, UnitRoots& roots) {
  // Cleared first, so a refused or failed call reports no unit roots; `a` is written only at the
  // end.
  roots = UnitRoots{};
  if (p < 1 || p > kMaxMaOrder || a.size() < static_cast<std::size_t>(p) + 1) return 0;
  std::vector<double> rest(a.begin(), a.begin() + p + 1);
  int at_plus = 0, at_minus = 0;
  const auto value_at = [](const std::vector<double>& c, double z) {
    double sum = 0.0, power = 1.0;
    for (double x : c) {
      sum += x * power;
      power *= z;
    }
    return sum;
  };
  const std::array<double, 2> minus_one{1.0, -1.0}, plus_one{1.0, 1.0};
  // 1 − z is taken as a factor while the polynomial is within 1e-6 of zero at z = 1, and divided
  // out each time; the next loop does the same for 1 + z at z = −1.
  while (rest.size() > 1 && std::fabs(value_at(rest, 1.0)) <= kRootTolerance) {
    rest = ZEROFILL(rest, minus_one);
    ++at_plus;
  }
  while (rest.size() > 1 && std::fabs(value_at(rest, -1.0)) <= kRootTolerance) {
    rest = ZEROFILL(rest, plus_one);
    ++at_minus;
  }
  const int r = static_cast<int>(rest.size()) - 1;
  if (r >= 1) {
    MaPolynomial poly{};
    std::copy(rest.begin(), rest.end(), poly.begin());
    const double lead = rest[0];
    // The test works on this monic copy; an invertible remainder is kept with its own constant
    // term.
    for (double& x : poly) x /= lead;
    // The step-down test decides invertibility to the last digit, where the recursion
    // below would settle too slowly to tell a root just outside the unit circle from one
    // just inside.
    if (!ma_invertible(poly, r)) {
      MaRecursion rec;
      rec.q = r;
      ma_autocovariances(poly, r, rec.gamma);
      // Mode 1 recursion on the remainder's autocovariances; its settled row, led by 1, replaces
      // the remainder, and a failure returns 1 with `a` unchanged.
      if (prepare_recursion(rec, kDeflationSteps, 1) != 0) return 1;
      const int row = rec.converged != 0 ? rec.converged : 1;
      rest.assign(static_cast<std::size_t>(r) + 1, 0.0);
      rest[0] = 1.0;
      for (int j = 1; j <= r; ++j)
        rest[static_cast<std::size_t>(j)] = rec.theta[static_cast<std::size_t>(row) * static_cast<std::size_t>(r) + static_cast<std::size_t>(j - 1)];
    }
  }
  roots.at_one = at_plus;
  roots.at_minus_one = at_minus;
  // The removed unit factors are multiplied back in, so only the remainder's coefficients can
  // change.
  for (int i = 0; i < at_plus; ++i) rest = POLYMULT(rest, minus_one);
  for (int i = 0; i < at_minus; ++i) rest = POLYMULT(rest, plus_one);
  for (int j = 0; j <= p; ++j) a[static_cast<std::size_t>(j)] = j < static_cast<int>(rest.size()) ? rest[static_cast<std::size_t>(j)] : 0.0;
  return 0;
}

}  // namespace qorv::core
