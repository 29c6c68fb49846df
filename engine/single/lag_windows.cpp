/*
 * Computes lag-window weights, the residual-weighted lag cross products of a column-major data
 * block, and from them the packed k × k adjusted variance matrix. adjusted_variance checks the
 * shapes and adds the LAGWINDOW-weighted LAGCROSSPRODUCTS of lags 0..m into a packed S. When a
 * projection is given it maps S through it, and it then forms n/(n − k)·V S V. Index arithmetic is
 * 1-based throughout: full matrices are column-major and symmetric ones are packed through
 * core::PACKEDINDEX. Every inner product is summed in long double.
 */
#include "engine/single/lag_windows.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/menu_options.h"
#include "engine/core/num/matrices.h"

namespace qorv::single {

namespace {

// Counts are multiplied in long before this cast, as in long{n} * p, so that the products do not
// overflow int on the way to a size_t.
std::size_t at(long i) { return static_cast<std::size_t>(i); }

/// Element (i, j) (from 1) of a packed symmetric matrix.
double packed_at(std::span<const double> a, int i, int j) { return a[at(core::PACKEDINDEX(i, j) - 1)]; }

}  // namespace

double LAGWINDOW(int j, int m, int type) {
  const double c = static_cast<double>(j) / static_cast<double>(m + 1);
  switch (type) {
    case window::kEqual: return 1.0;
    case window::kBartlett: return 1.0 - c;
    case window::kTukey: return (1.0 + std::cos(std::numbers::pi * c)) / 2.0;
    case window::kParzen:
      if (j <= (m + 1) / 2) return 1.0 - 6.0 * c * c + 6.0 * c * c * c;
      return 2.0 * (1.0 - c) * (1.0 - c) * (1.0 - c);
    default: return 0.0;
  }
}

void LAGCROSSPRODUCTS(std::span<const double> columns, int n, int p, std::span<const double> e, int j,
                      std::span<double> out) {
  // A negative count or lag, or a span too short for its shape, throws. A lag j of n or more
  // leaves the sum empty, so every entry is written as 0.
  if (n < 0 || p < 0 || j < 0 || columns.size() < at(long{n} * p) || e.size() < at(n) ||
      out.size() < at(long{p} * (p + 1) / 2))
    throw std::invalid_argument("LAGCROSSPRODUCTS: shapes do not fit");
  // x(i, s) is observation s (from 1) of column i (from 1) in the n-row column-major block.
  const auto x = [&](int i, int s) { return columns[at(long{i - 1} * n + s - 1)]; };
  for (int i = 1; i <= p; ++i) {
    for (int l = 1; l <= i; ++l) {
      long double sum = 0.0L;
      for (int s = 1; s <= n - j; ++s) {
        const long double w = static_cast<long double>(e[at(s + j - 1)]) * e[at(s - 1)];
        // Both orderings of the lagged pair are added, so G_j comes out symmetric and only its
        // lower triangle (l <= i) is stored.
        sum += w * (static_cast<long double>(x(l, s + j)) * x(i, s) + static_cast<long double>(x(i, s + j)) * x(l, s));
      }
      // At j = 0 the two terms are the same x_l[s]·x_i[s]·e[s]², so the sum is twice the wanted
      // value and is halved.
      out[at(core::PACKEDINDEX(i, l) - 1)] = static_cast<double>(j == 0 ? sum / 2.0L : sum);
    }
  }
}

// White's and the Newey-West kinds (which weigh the lags with their lag window):
// S = Σ_{j=0..m} w_j G_j (w_j = 1 for White, which uses m = 0), mapped S := P'SP when a
// projection is given, A = n/(n − k)·V S V.
std::vector<double> adjusted_variance(const SandwichInput& in, int option, int m) {
  const int n = in.n, p = in.p, k = in.k;
  const bool mapped = !in.projection.empty();
  const core::variance::Choice choice = core::variance::choice_of_option(option);
  const int window = core::variance::lag_window(choice);
  // Any unmet precondition yields an empty vector rather than a throw. A choice without a lag
  // window (window 0) allows only m = 0, and an unmapped input needs p == k because S is then used
  // directly as the k × k middle matrix.
  if (!core::variance::is_adjusted(choice) || n <= k || k < 1 || p < 1 || m < 0 || m >= n || (window == 0 && m != 0) ||
      (!mapped && p != k) || (mapped && in.projection.size() < at(long{p} * k)) ||
      in.columns.size() < at(long{n} * p) || in.residuals.size() < at(n) ||
      in.inverse.size() < at(long{k} * (k + 1) / 2))
    return {};

  // S = Σ w_j G_j over the p columns.
  const std::size_t packed_p = at(long{p} * (p + 1) / 2);
  std::vector<double> s(packed_p, 0.0), g(packed_p);
  for (int j = 0; j <= m; ++j) {
    // Without a lag window each lag weighs 1; with one, lag j weighs LAGWINDOW(j, m, window).
    const double w = window == 0 ? 1.0 : LAGWINDOW(j, m, window);
    // g is overwritten at every lag, so it is scratch and the running total lives in s.
    LAGCROSSPRODUCTS(in.columns, n, p, in.residuals, j, g);
    for (std::size_t i = 0; i < packed_p; ++i) s[i] += w * g[i];
  }

  // Full k × k S in the regressors' space: P'SP when the columns are instruments.
  std::vector<double> full(at(long{k} * k));
  // f gives a writable reference into the full k × k matrix, column-major and from 1.
  const auto f = [&](int i, int r) -> double& { return full[at(long{r - 1} * k + i - 1)]; };
  if (mapped) {
    const auto proj = [&](int i, int r) { return in.projection[at(long{r - 1} * p + i - 1)]; };
    // First pass: SP, reading S symmetrically from its packed form. The second pass forms P'(SP),
    // so the two are never stored as a product of three.
    std::vector<double> sp(at(long{p} * k));  // S·P, p × k
    for (int r = 1; r <= k; ++r)
      for (int i = 1; i <= p; ++i) {
        long double sum = 0.0L;
        for (int l = 1; l <= p; ++l) sum += static_cast<long double>(packed_at(s, i, l)) * proj(l, r);
        sp[at(long{r - 1} * p + i - 1)] = static_cast<double>(sum);
      }
    for (int i = 1; i <= k; ++i)
      for (int r = 1; r <= k; ++r) {
        long double sum = 0.0L;
        for (int l = 1; l <= p; ++l) sum += static_cast<long double>(proj(l, i)) * sp[at(long{r - 1} * p + l - 1)];
        f(i, r) = static_cast<double>(sum);
      }
  } else {
    // Without a projection, p == k holds, so S only needs unpacking into the full matrix.
    for (int i = 1; i <= k; ++i)
      for (int r = 1; r <= k; ++r) f(i, r) = packed_at(s, i, r);
  }

  // A = n/(n − k) V S V, packed.
  std::vector<double> vs(at(long{k} * k));  // V·S
  // vs = V·F, column-major, with V read from the packed inverse.
  for (int r = 1; r <= k; ++r)
    for (int i = 1; i <= k; ++i) {
      long double sum = 0.0L;
      for (int l = 1; l <= k; ++l) sum += static_cast<long double>(packed_at(in.inverse, i, l)) * f(l, r);
      vs[at(long{r - 1} * k + i - 1)] = static_cast<double>(sum);
    }
  // The degrees-of-freedom factor n/(n − k) is always finite and above 1 here because n > k was
  // required. Worked case n = 50, k = 5: 50/45 ≈ 1.111.
  const double factor = static_cast<double>(n) / static_cast<double>(n - k);
  std::vector<double> a(at(long{k} * (k + 1) / 2));
  // Only the lower triangle (r <= i) of (V F) V is computed, as the packed result needs no more.
  for (int i = 1; i <= k; ++i)
    for (int r = 1; r <= i; ++r) {
      long double sum = 0.0L;
      for (int l = 1; l <= k; ++l)
        sum += static_cast<long double>(vs[at(long{l - 1} * k + i - 1)]) * packed_at(in.inverse, l, r);
      a[at(core::PACKEDINDEX(i, r) - 1)] = factor * static_cast<double>(sum);
    }
  return a;
}

}  // namespace qorv::single
