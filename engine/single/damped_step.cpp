#include "engine/single/damped_step.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/num/cross_products.h"
#include "engine/core/num/packed_factor.h"
#include "engine/core/num/packed_index.h"

namespace qorv::single {

namespace {

using Index = std::size_t;

/// 0-based position of element (i, j) (from 1) of a packed matrix.
Index packed(long i, long j) { return static_cast<Index>(core::PACKEDINDEX(i, j) - 1); }

}  // namespace

void column_products(std::span<const double> regressors, std::span<const double> z, int n, int m,
                     std::span<double> v) {
  const auto un = static_cast<Index>(n);
  for (Index j = 0; j < static_cast<Index>(m); ++j) {
    long double sum = 0.0L;
    for (Index t = 0; t < un; ++t) sum += static_cast<long double>(regressors[j * un + t]) * z[t];
    v[j] = static_cast<double>(sum);
  }
}

bool build_step_system(std::span<const double> regressors, std::span<const double> residuals, int n, int m,
                       StepSystem& system) {
  if (n < 1 || m < 1 || residuals.size() != static_cast<Index>(n) ||
      regressors.size() != static_cast<Index>(n) * static_cast<Index>(m))
    return false;
  const auto un = static_cast<Index>(n), um = static_cast<Index>(m);
  if (system.m != m || system.scale.size() != um) system.scale.assign(um, 0.0);
  system.m = m;
  system.cross.assign(um * (um + 1) / 2, 0.0);
  system.gradient.assign(um, 0.0);
  std::vector<const double*> columns(um);
  for (Index j = 0; j < um; ++j) columns[j] = regressors.data() + j * un;
  core::symmetric_cross_products(columns, un, system.cross);
  column_products(regressors, residuals, n, m, system.gradient);
  for (Index j = 0; j < um; ++j) {
    const double diagonal = system.cross[packed(static_cast<long>(j) + 1, static_cast<long>(j) + 1)];
    if (!(diagonal > 0.0) || !std::isfinite(diagonal) || !std::isfinite(system.gradient[j])) return false;
    system.scale[j] = std::max(system.scale[j], diagonal);
  }
  return true;
}

bool damp(StepSystem& system, double lambda) {
  const auto um = static_cast<Index>(system.m);
  if (system.m < 1 || !(lambda > 0.0) || system.cross.size() != um * (um + 1) / 2 || system.scale.size() != um)
    return false;
  system.damped = system.cross;
  for (long i = 1; i <= system.m; ++i) system.damped[packed(i, i)] += lambda * system.scale[static_cast<Index>(i - 1)];
  int fail = 0;
  core::INVERTSYMPACKED(system.damped, system.m, fail);
  return fail == 0;
}

bool damped_solve(const StepSystem& system, std::span<const double> rhs, std::span<double> out) {
  const auto um = static_cast<Index>(system.m);
  if (rhs.size() != um || out.size() != um || system.damped.size() != um * (um + 1) / 2) return false;
  for (long i = 1; i <= system.m; ++i) {
    long double sum = 0.0L;
    for (long j = 1; j <= system.m; ++j)
      sum += static_cast<long double>(system.damped[packed(i, j)]) * rhs[static_cast<Index>(j - 1)];
    out[static_cast<Index>(i - 1)] = static_cast<double>(sum);
    if (!std::isfinite(out[static_cast<Index>(i - 1)])) return false;
  }
  return true;
}

}  // namespace qorv::single
