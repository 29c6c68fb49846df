// The Newton iteration of the binary-choice models sums its score and information in
// separate passes over the observations and in vector units; each sum must still take its
// terms one observation at a time, in order, rounded as the single loop over the
// observations rounds them. The iteration here is that loop written out plainly, and every
// result must agree with it to the bit under each vector level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/num/cross_products.h"
#include "engine/core/num/packed_factor.h"
#include "engine/core/num/packed_index.h"
#include "engine/single/binary_choice.h"

namespace qorv::single {
namespace {

constexpr double kSqrtTwoPi = 2.5066282746310002;

/// The score, the packed information, the probabilities and the log-likelihood in one pass
/// over the observations, each observation's terms added as it is reached.
bool plain_score_and_information(BinaryModel model, const BinaryData& d, BinaryEstimate& e,
                                 std::vector<long double>& score, std::vector<double>& info) {
  const int n = d.n, k = d.k;
  score.assign(static_cast<std::size_t>(k), 0.0L);
  info.assign(static_cast<std::size_t>(k) * (k + 1) / 2, 0.0);
  e.prob.resize(static_cast<std::size_t>(n));
  long double loglik = 0.0L;
  for (int t = 0; t < n; ++t) {
    const double* x = d.x.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(k);
    long double zl = 0.0L;
    for (int j = 0; j < k; ++j) zl += static_cast<long double>(x[j]) * e.b[static_cast<std::size_t>(j)];
    const double z = static_cast<double>(zl);
    if (!std::isfinite(z)) return false;
    const BinaryProbability pq = binary_probability(model, z);
    if (pq.p <= 0.0 || pq.q <= 0.0) return false;
    e.prob[static_cast<std::size_t>(t)] = pq.p;
    const bool one = d.y[static_cast<std::size_t>(t)] == 1.0;
    loglik += one ? std::log(pq.p) : std::log(pq.q);
    double s = 0.0, w = 0.0;
    if (model == BinaryModel::kLogit) {
      s = one ? pq.q : -pq.p;
      w = pq.p * pq.q;
    } else {
      const double density = std::exp(-0.5 * z * z) / kSqrtTwoPi;
      const double lambda = density / (one ? pq.p : pq.q);
      s = one ? lambda : -lambda;
      w = one ? lambda * (lambda + z) : lambda * (lambda - z);
    }
    std::size_t at = 0;
    for (int i = 0; i < k; ++i) {
      score[static_cast<std::size_t>(i)] += static_cast<long double>(s) * x[i];
      const double wx = w * x[i];
      for (int j = 0; j <= i; ++j) info[at++] += wx * x[j];
    }
  }
  e.loglik = static_cast<double>(loglik);
  return std::isfinite(e.loglik);
}

BinaryMlStatus plain_newton(BinaryModel model, const BinaryData& d, BinaryEstimate& e, int limit) {
  const int k = d.k;
  std::vector<long double> score;
  std::vector<double> info;
  while (true) {
    if (!plain_score_and_information(model, d, e, score, info)) return BinaryMlStatus::kUndefined;
    int fail = 0;
    core::INVERTSYMPACKED(info, k, fail);
    if (fail != 0) return BinaryMlStatus::kSingular;
    e.variance = info;
    if (e.iterations >= limit) return BinaryMlStatus::kLimitReached;
    bool small = true;
    for (int i = 0; i < k; ++i) {
      long double step = 0.0L;
      for (int j = 0; j < k; ++j)
        step += static_cast<long double>(info[static_cast<std::size_t>(core::PACKEDINDEX(i + 1, j + 1) - 1)]) *
                score[static_cast<std::size_t>(j)];
      e.b[static_cast<std::size_t>(i)] += static_cast<double>(step);
      if (!(std::fabs(static_cast<double>(step)) < 0.0001)) small = false;
    }
    ++e.iterations;
    if (small) {
      if (!plain_score_and_information(model, d, e, score, info)) return BinaryMlStatus::kUndefined;
      core::INVERTSYMPACKED(info, k, fail);
      if (fail != 0) return BinaryMlStatus::kSingular;
      e.variance = info;
      return BinaryMlStatus::kConverged;
    }
  }
}

struct Case {
  std::string name;
  int n;
  int k;
  int big_row;       ///< observation whose regressors past the intercept are scaled up (−1: none)
  double big_scale;  ///< their factor
  bool separated = false;  ///< y is 1 exactly where the second regressor is positive
};

/// An intercept and k − 1 regressors of assorted scales, y drawn from a logit on them.
BinaryData make_data(const Case& c) {
  std::uint64_t state = 0x9e3779b97f4a7c15ULL ^ static_cast<std::uint64_t>(c.n * 131 + c.k);
  auto uniform = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  BinaryData d;
  d.n = c.n;
  d.k = c.k;
  for (int t = 0; t < c.n; ++t) {
    double index = 0.3;
    for (int j = 0; j < c.k; ++j) {
      double x = j == 0 ? 1.0 : (2.0 * uniform() - 1.0) * (1.0 + j % 4) / 3.0;
      if (j > 0) index += (j % 2 == 0 ? 0.45 : -0.35) * x;
      if (t == c.big_row && j > 0) x *= c.big_scale;
      d.x.push_back(x);
    }
    const double draw = uniform() < 1.0 / (1.0 + std::exp(-index)) ? 1.0 : 0.0;
    d.y.push_back(c.separated ? (d.x[d.x.size() - static_cast<std::size_t>(c.k) + 1] > 0.0 ? 1.0 : 0.0) : draw);
  }
  return d;
}

template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

std::uint64_t bits(double v) {
  std::uint64_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

class BinaryNewtonSums : public ::testing::Test {
 protected:
  void TearDown() override { core::cross_detail::choose_kernel(core::cross_detail::KernelChoice::kBest); }
};

TEST_F(BinaryNewtonSums, EveryResultEqualsTheSingleLoopToTheBit) {
  const std::vector<Case> cases = {
      {"one observation, one regressor", 1, 1, -1, 1.0},
      {"one observation, three regressors", 1, 3, -1, 1.0},
      {"seven observations, one regressor", 7, 1, -1, 1.0},
      {"seven observations, three regressors", 7, 3, -1, 1.0},
      {"seven observations, a row of 1e3", 7, 3, 4, 1e3},
      {"seven observations, ten regressors", 7, 10, -1, 1.0},
      {"3000 observations, one regressor", 3000, 1, -1, 1.0},
      {"3000 observations, three regressors", 3000, 3, -1, 1.0},
      {"3000 observations, ten regressors", 3000, 10, -1, 1.0},
      {"3000 observations, thirteen regressors", 3000, 13, -1, 1.0},
      {"3000 observations, a row of 40", 3000, 10, 1234, 40.0},
      {"3000 observations, a row of 1e7", 3000, 13, 2999, 1e7},
      {"3000 observations, separated", 3000, 3, -1, 1.0, true},
  };
  using core::cross_detail::KernelChoice;
  for (const KernelChoice choice : {KernelChoice::kPortable, KernelChoice::kAvx2, KernelChoice::kBest}) {
    core::cross_detail::choose_kernel(choice);
    for (const BinaryModel model : {BinaryModel::kLogit, BinaryModel::kProbit}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (model == BinaryModel::kLogit ? ", logit" : ", probit") + ", kernel choice " +
                     std::to_string(static_cast<int>(choice)));
        const BinaryData d = make_data(c);
        BinaryEstimate fast = binary_start(d), plain = binary_start(d);
        // Two steps first, then on to the end: the resumed iteration must agree as well.
        for (const int limit : {2, 40}) {
          const BinaryMlStatus status = binary_newton(model, d, fast, limit);
          ASSERT_EQ(status, plain_newton(model, d, plain, limit)) << "limit " << limit;
          EXPECT_EQ(fast.iterations, plain.iterations);
          EXPECT_TRUE(same_bits(fast.b, plain.b));
          EXPECT_TRUE(same_bits(fast.prob, plain.prob));
          EXPECT_TRUE(same_bits(fast.variance, plain.variance));
          EXPECT_EQ(bits(fast.loglik), bits(plain.loglik));
          if (c.n == 3000 && !c.separated && limit == 40) {
            EXPECT_EQ(status, BinaryMlStatus::kConverged);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qorv::single
