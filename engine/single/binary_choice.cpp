#include "engine/single/binary_choice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/distributions.h"
#include "engine/core/num/cross_products.h"
#include "engine/core/num/lane_log.h"
#include "engine/core/num/packed_factor.h"
#include "engine/core/num/packed_index.h"
#include "engine/core/sign_counts.h"
#include "shared/exchange_slots.h"

namespace qorv::single {

namespace {

constexpr double kMissing = limits::kMissing;
constexpr double kConvergence = 0.0001;  ///< largest change of a coefficient at convergence
constexpr double kSqrtTwoPi = 2.5066282746310002;

double normal_density(double z) { return std::exp(-0.5 * z * z) / kSqrtTwoPi; }

/// z = x'b of observation t.
double index_of(const BinaryData& data, std::span<const double> b, int t) {
  const double* x = data.x.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(data.k);
  long double z = 0.0L;
  for (int j = 0; j < data.k; ++j) z += static_cast<long double>(x[j]) * b[static_cast<std::size_t>(j)];
  return static_cast<double>(z);
}

void check_lengths(const BinaryData& data, std::span<const double> b) {
  if (data.n < 0 || data.k < 0 || data.y.size() != static_cast<std::size_t>(data.n) ||
      data.x.size() != static_cast<std::size_t>(data.n) * static_cast<std::size_t>(data.k) ||
      b.size() != static_cast<std::size_t>(data.k))
    throw std::invalid_argument("binary-choice data of inconsistent length");
}

/// Storage of the Newton iteration, the thread's, kept from call to call.
struct NewtonWork {
  int width = 1;              ///< lanes of the information kernel
  std::size_t stride = 0;     ///< k rounded up to `width`: the row length of `x` and `rows`
  std::vector<double> x;      ///< the regressors, each row padded with zeros to `stride`
  std::vector<double> z;      ///< x'b of each observation
  std::vector<double> s, w;   ///< d ln L_t / dz and −d² ln L_t / dz² of each observation
  std::vector<double> rows;   ///< row i of the information at i·stride (columns 0..i used)
};

/// The work storage of this thread for `data`, the kernel width from the machine's vector
/// level.
NewtonWork& newton_work(const BinaryData& data) {
  thread_local NewtonWork work;
  switch (core::cross_detail::vector_level()) {
    case core::cross_detail::VectorLevel::kAvx512: work.width = 8; break;
    case core::cross_detail::VectorLevel::kAvx2: work.width = 4; break;
    case core::cross_detail::VectorLevel::kNone: work.width = 2; break;
  }
  const auto n = static_cast<std::size_t>(data.n), k = static_cast<std::size_t>(data.k);
  const auto width = static_cast<std::size_t>(work.width);
  work.stride = (k + width - 1) / width * width;
  work.x.assign(n * work.stride, 0.0);
  for (std::size_t t = 0; t < n; ++t)
    std::copy_n(data.x.data() + t * k, k, work.x.data() + t * work.stride);
  work.z.resize(n);
  work.s.resize(n);
  work.w.resize(n);
  work.rows.resize(k * work.stride);
  return work;
}

/// z = x'b of observations t0 .. t0 + R − 1 as index_of sums them, R sums side by side.
template <int R>
void index_block(NewtonWork& work, int k, std::span<const double> b, int t0) {
  long double sum[R] = {};
  const std::size_t stride = work.stride;
  const double* x = work.x.data() + static_cast<std::size_t>(t0) * stride;
  for (int j = 0; j < k; ++j, ++x) {
    const long double bj = b[static_cast<std::size_t>(j)];
#pragma GCC unroll 4
    for (int r = 0; r < R; ++r) sum[r] += static_cast<long double>(x[static_cast<std::size_t>(r) * stride]) * bj;
  }
#pragma GCC unroll 4
  for (int r = 0; r < R; ++r) work.z[static_cast<std::size_t>(t0 + r)] = static_cast<double>(sum[r]);
}

/// Score elements i0 .. i0 + R − 1: Σ_t s_t·x_ti over t in order, R sums side by side.
template <int R>
void score_block(const NewtonWork& work, int n, int i0, long double* score) {
  long double sum[R] = {};
  const double* x = work.x.data() + i0;
  for (int t = 0; t < n; ++t, x += work.stride) {
    const long double s = work.s[static_cast<std::size_t>(t)];
#pragma GCC unroll 4
    for (int r = 0; r < R; ++r) sum[r] += s * x[r];
  }
  for (int r = 0; r < R; ++r) score[i0 + r] = sum[r];
}

/// The information sums Σ_t (w_t·x_ti)·x_tj over t in order for rows i0 .. i0 + R − 1 and
/// columns j0 .. j0 + W − 1, the R·W sums held in registers, into work.rows.
template <int W, int R>
[[gnu::always_inline]] inline void information_tile(NewtonWork& work, int n, int i0, int j0) {
  using Lanes = typename core::LaneTypes<W>::Doubles;
  Lanes sum[R] = {};
  const std::size_t stride = work.stride;
  const double* x = work.x.data();
  for (int t = 0; t < n; ++t, x += stride) {
    const double w = work.w[static_cast<std::size_t>(t)];
    Lanes xj;
    __builtin_memcpy(&xj, x + j0, sizeof xj);
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r) sum[r] += (w * x[i0 + r]) * xj;
  }
#pragma GCC unroll 8
  for (int r = 0; r < R; ++r)
    __builtin_memcpy(work.rows.data() + static_cast<std::size_t>(i0 + r) * stride + static_cast<std::size_t>(j0),
                     &sum[r], sizeof sum[r]);
}

/// Rows i0 .. i0 + R − 1 of the information, columns 0 to the last row's, W at a time (the
/// columns past a row's own hold sums nobody reads).
template <int W, int R>
[[gnu::always_inline]] inline void information_block(NewtonWork& work, int n, int i0) {
  for (int j0 = 0; j0 < i0 + R; j0 += W) information_tile<W, R>(work, n, i0, j0);
}

/// The information rows, j ≤ i, into work.rows: blocks of eight rows, then the rest.
template <int W>
[[gnu::always_inline]] inline void information_rows(NewtonWork& work, int n, int k) {
  int i0 = 0;
  for (; i0 + 8 <= k; i0 += 8) information_block<W, 8>(work, n, i0);
  switch (k - i0) {
    case 7: information_block<W, 7>(work, n, i0); break;
    case 6: information_block<W, 6>(work, n, i0); break;
    case 5: information_block<W, 5>(work, n, i0); break;
    case 4: information_block<W, 4>(work, n, i0); break;
    case 3: information_block<W, 3>(work, n, i0); break;
    case 2: information_block<W, 2>(work, n, i0); break;
    case 1: information_block<W, 1>(work, n, i0); break;
    default: break;
  }
}

[[gnu::target("avx512f")]] void information_avx512(NewtonWork& work, int n, int k) {
  information_rows<8>(work, n, k);
}
[[gnu::target("avx2")]] void information_avx2(NewtonWork& work, int n, int k) { information_rows<4>(work, n, k); }
void information_portable(NewtonWork& work, int n, int k) { information_rows<2>(work, n, k); }

/// The score and the packed observed information at b, with the probabilities and the
/// log-likelihood. False when a probability is 0 or 1.
///
/// A first pass over the observations takes the probabilities, the log-likelihood and the
/// derivatives s_t and w_t; the score and the information are then summed from those, each
/// element over t in order, as the sum of its products in one pass would be.
bool score_and_information(BinaryModel model, const BinaryData& data, NewtonWork& work, BinaryEstimate& e,
                           std::vector<long double>& score, std::vector<double>& info) {
  const int n = data.n, k = data.k;
  score.assign(static_cast<std::size_t>(k), 0.0L);
  info.assign(static_cast<std::size_t>(k) * (k + 1) / 2, 0.0);
  e.prob.resize(static_cast<std::size_t>(n));
  int t0 = 0;
  for (; t0 + 4 <= n; t0 += 4) index_block<4>(work, k, e.b, t0);
  for (; t0 < n; ++t0) index_block<1>(work, k, e.b, t0);
  long double loglik = 0.0L;
  for (int t = 0; t < n; ++t) {
    const double z = work.z[static_cast<std::size_t>(t)];
    if (!std::isfinite(z)) return false;
    const BinaryProbability pq = binary_probability(model, z);
    if (pq.p <= 0.0 || pq.q <= 0.0) return false;
    e.prob[static_cast<std::size_t>(t)] = pq.p;
    const bool one = data.y[static_cast<std::size_t>(t)] == 1.0;
    loglik += one ? std::log(pq.p) : std::log(pq.q);
    // s: d ln L_t / dz; w: −d² ln L_t / dz².
    double s = 0.0, w = 0.0;
    if (model == BinaryModel::kLogit) {
      s = one ? pq.q : -pq.p;
      w = pq.p * pq.q;
    } else if (one) {
      const double lambda = normal_density(z) / pq.p;
      s = lambda;
      w = lambda * (lambda + z);
    } else {
      const double lambda = normal_density(z) / pq.q;
      s = -lambda;
      w = lambda * (lambda - z);
    }
    work.s[static_cast<std::size_t>(t)] = s;
    work.w[static_cast<std::size_t>(t)] = w;
  }
  e.loglik = static_cast<double>(loglik);

  int i = 0;
  for (; i + 4 <= k; i += 4) score_block<4>(work, n, i, score.data());
  switch (k - i) {
    case 3: score_block<3>(work, n, i, score.data()); break;
    case 2: score_block<2>(work, n, i, score.data()); break;
    case 1: score_block<1>(work, n, i, score.data()); break;
    default: break;
  }
  switch (work.width) {
    case 8: information_avx512(work, n, k); break;
    case 4: information_avx2(work, n, k); break;
    default: information_portable(work, n, k); break;
  }
  double* packed = info.data();
  for (std::size_t r = 0; r < static_cast<std::size_t>(k); ++r, packed += r)
    std::copy_n(work.rows.data() + r * work.stride, r + 1, packed);
  return std::isfinite(e.loglik);
}

}  // namespace

BinaryProbability binary_probability(BinaryModel model, double z) {
  // The smaller of the two from its own formula, the larger as 1 minus it: both keep
  // their relative accuracy (the larger is at least 0.5).
  double small = 0.0;
  if (model == BinaryModel::kLogit) {
    const double e = std::exp(-std::fabs(z));
    small = e / (1.0 + e);
  } else {
    small = core::NORMALTAIL(std::fabs(z), true);
  }
  return z < 0.0 ? BinaryProbability{small, 1.0 - small} : BinaryProbability{1.0 - small, small};
}

bool LOGITPROBITLIK(BinaryModel model, const BinaryData& data, std::span<const double> b, std::span<double> prob,
                    double& loglik) {
  check_lengths(data, b);
  if (prob.size() != static_cast<std::size_t>(data.n)) throw std::invalid_argument("probability span of wrong length");
  long double sum = 0.0L;
  bool known = true, defined = true;
  for (int t = 0; t < data.n; ++t) {
    const double z = index_of(data, b, t);
    const BinaryProbability pq = std::isfinite(z) ? binary_probability(model, z) : BinaryProbability{0.0, 0.0};
    if (pq.p <= 0.0 || pq.q <= 0.0) defined = false;
    prob[static_cast<std::size_t>(t)] = std::isfinite(z) ? pq.p : kMissing;
    const double y = data.y[static_cast<std::size_t>(t)];
    if (!defined) continue;
    if (y == 1.0) sum += std::log(pq.p);
    else if (y == 0.0) sum += std::log(pq.q);
    else known = false;
  }
  loglik = known && defined ? static_cast<double>(sum) : kMissing;
  return defined;
}

BinaryEstimate binary_start(const BinaryData& data) {
  BinaryEstimate e;
  e.b.assign(static_cast<std::size_t>(data.k), 0.0);
  return e;
}

BinaryMlStatus binary_newton(BinaryModel model, const BinaryData& data, BinaryEstimate& e, int limit) {
  check_lengths(data, e.b);
  const int k = data.k;
  NewtonWork& work = newton_work(data);
  std::vector<long double> score;
  std::vector<double> info, inverse;
  while (true) {
    if (!score_and_information(model, data, work, e, score, info)) return BinaryMlStatus::kUndefined;
    inverse = info;
    int fail = 0;
    core::INVERTSYMPACKED(inverse, k, fail);
    if (fail != 0) return BinaryMlStatus::kSingular;
    e.variance = inverse;
    if (e.iterations >= limit) return BinaryMlStatus::kLimitReached;
    bool small = true;
    for (int i = 0; i < k; ++i) {
      long double step = 0.0L;
      for (int j = 0; j < k; ++j)
        step += static_cast<long double>(inverse[static_cast<std::size_t>(core::PACKEDINDEX(i + 1, j + 1) - 1)]) *
                score[static_cast<std::size_t>(j)];
      e.b[static_cast<std::size_t>(i)] += static_cast<double>(step);
      if (!(std::fabs(static_cast<double>(step)) < kConvergence)) small = false;
    }
    ++e.iterations;
    if (small) {
      // The probabilities, likelihood and information at the final coefficients.
      if (!score_and_information(model, data, work, e, score, info)) return BinaryMlStatus::kUndefined;
      inverse = info;
      core::INVERTSYMPACKED(inverse, k, fail);
      if (fail != 0) return BinaryMlStatus::kSingular;
      e.variance = inverse;
      return BinaryMlStatus::kConverged;
    }
  }
}

double binary_fitted(double p) { return p > 0.5 ? 1.0 : 0.0; }

BinaryFitSummary binary_fit_summary(std::span<const double> y, std::span<const double> prob) {
  BinaryFitSummary s;
  const std::size_t n = y.size();
  std::vector<double> fitted(prob.size());
  for (std::size_t t = 0; t < prob.size(); ++t)
    fitted[t] = prob[t] == kMissing ? kMissing : binary_fitted(prob[t]);
  const core::SignCounts counts = core::SIGNCOUNTS(y, fitted, kMissing);
  if (!counts.complete || n == 0) {
    s.mean_actual = s.mean_fitted = s.goodness = s.accuracy = s.accuracy_prob = kMissing;
    return s;
  }
  s.mean_actual = counts.px;
  s.mean_fitted = counts.py;
  s.goodness = counts.agreement;
  s.accuracy = core::directional_accuracy(y, fitted, kMissing, limits::kTolerance);
  s.accuracy_prob = s.accuracy == kMissing ? kMissing : 2.0 * core::NORMALTAIL(std::fabs(s.accuracy), true);
  return s;
}

BinaryStatistics binary_statistics(BinaryModel model, const BinaryData& data, const BinaryEstimate& e) {
  BinaryStatistics st;
  const int n = data.n, k = data.k;
  // The factor at the means of the regressors.
  long double z = 0.0L;
  for (int j = 0; j < k; ++j) {
    long double mean = 0.0L;
    for (int t = 0; t < n; ++t) mean += data.x[static_cast<std::size_t>(t) * static_cast<std::size_t>(k) + static_cast<std::size_t>(j)];
    if (n > 0) mean /= n;
    z += mean * e.b[static_cast<std::size_t>(j)];
  }
  const double zbar = static_cast<double>(z);
  if (model == BinaryModel::kLogit) {
    const BinaryProbability pq = binary_probability(model, zbar);
    st.factor = zbar > 350.0 ? 0.0 : pq.p * pq.q;
  } else {
    st.factor = normal_density(zbar);
  }
  st.loglik = e.loglik;
  const double ln_n = std::log(static_cast<double>(n));
  st.aic = e.loglik - k;
  st.sbc = e.loglik - 0.5 * k * ln_n;
  st.hqc = n > 1 ? e.loglik - k * std::log(ln_n) : kMissing;
  st.fit = binary_fit_summary(data.y, e.prob);
  const double ybar = st.fit.mean_actual;
  const double ll0 = ybar > 0.0 && ybar < 1.0 ? n * (ybar * std::log(ybar) + (1.0 - ybar) * std::log(1.0 - ybar)) : 0.0;
  st.pseudo_r2 = ll0 < 0.0 ? 1.0 - e.loglik / ll0 : kMissing;
  st.all_same = n > 0;
  for (int t = 1; t < n && st.all_same; ++t)
    st.all_same = binary_fitted(e.prob[static_cast<std::size_t>(t)]) == binary_fitted(e.prob[0]);
  st.all_value = n > 0 ? binary_fitted(e.prob[0]) : 0.0;
  return st;
}

}  // namespace qorv::single
