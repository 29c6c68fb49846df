/*
 * Computes and prints an ARCH test on the residuals of the current single-equation estimate.
 * ARCHTEST regresses each squared residual on an intercept and its own p lags, and derives an LM
 * statistic, its F form, and coefficients with standard errors; missing values mark what cannot be
 * computed. write_arch_page runs it on the stored residuals, prints the coefficient table, then
 * hands the statistics to SARGANTEST for the test block.
 */
#include "engine/diagnostics/arch_test.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/channels.h"
#include "engine/core/num/matrices.h"
#include "engine/core/report_lines.h"
#include "engine/core/report_writer.h"
#include "engine/core/results_page.h"
#include "engine/core/square_guard.h"
#include "engine/core/workspace.h"
#include "engine/diagnostics/post_regression_steps.h"
#include "engine/diagnostics/residual_tests.h"
#include "engine/diagnostics/serial_correlation_test.h"
#include "engine/single/estimation_state.h"
#include "engine/single/estimation_titles.h"
#include "engine/single/result_report.h"
#include "shared/exchange_slots.h"

namespace qorv::diagnostics {

namespace {

constexpr double kMissing = limits::kMissing;

}  // namespace

ArchTest ARCHTEST(std::span<const double> e, int p) {
  ArchTest r;
  r.p = p;
  const int n = static_cast<int>(e.size());
  // Example: 20 residuals and p = 2 give 18 regression rows, 3 coefficients and df = 15.
  r.n = n - p;
  r.df = n - 2 * p - 1;
  r.lm = r.f = kMissing;
  // Without a lag or a positive df both statistics stay missing.
  if (p < 1 || r.df < 1) return r;
  const int k = p + 1, m = r.n;
  // Columns: 1 the squared residual, 2 the intercept, 2 + j its lag j.
  std::vector<double> data(static_cast<std::size_t>(m) * (k + 1));
  // Column-major: column c starts at (c − 1)·m, so column 1 is also the contiguous dependent
  // vector copied into y.
  const auto at = [&](int column, int row) -> double& {
    return data[static_cast<std::size_t>(column - 1) * m + static_cast<std::size_t>(row)];
  };
  for (int row = 0; row < m; ++row) {
    const int t = row + p;  // 0-based observation of the dependent value
    at(1, row) = e[static_cast<std::size_t>(t)] * e[static_cast<std::size_t>(t)];
    at(2, row) = 1.0;
    for (int j = 1; j <= p; ++j) at(2 + j, row) = e[static_cast<std::size_t>(t - j)] * e[static_cast<std::size_t>(t - j)];
  }
  if (!core::squares_finite(data)) return r;  // squared residuals too large to be squared again
  std::vector<int> list(static_cast<std::size_t>(k) + 1);
  // The list names columns 1 to k + 1 of data for the solver.
  for (int j = 0; j <= k; ++j) list[static_cast<std::size_t>(j)] = j + 1;
  const std::vector<double> y(data.begin(), data.begin() + m);
  std::vector<double> b(static_cast<std::size_t>(k)), fitted(static_cast<std::size_t>(m));
  std::vector<double> work(static_cast<std::size_t>(std::max(m, k)));
  std::vector<double> inverse(static_cast<std::size_t>(k) * (k + 1) / 2);
  double rss = 0.0;
  int fail = 0;
  core::PACKEDXTXSOLVE(data, 0, y, list, k, m, m, 0, 0, b, fitted, work, rss, inverse, fail);
  if (fail != 0) return r;
  r.fail = 0;
  r.coef = b;
  // Standard errors use RSS/df times the diagonal of the packed inverse; a negative variance gives
  // a missing error.
  const double s2 = rss / r.df;
  for (int j = 1; j <= k; ++j) {
    const double v = s2 * inverse[static_cast<std::size_t>(core::PACKEDINDEX(j, j) - 1)];
    r.se.push_back(v >= 0.0 ? std::sqrt(v) : kMissing);
  }
  long double mean = 0.0L, tss = 0.0L;
  for (double v : y) mean += v;
  mean /= m;
  for (double v : y) tss += (v - mean) * (v - mean);
  // A near-constant squared residual leaves R², LM and F missing.
  if (tss <= limits::kTolerance) {
    r.r2 = kMissing;
    return r;
  }
  r.r2 = 1.0 - rss / static_cast<double>(tss);
  // LM is (n − p)·R², e.g. 18 · 0.25 = 4.5; non-finite or negative values become missing.
  r.lm = core::finite_or_missing(m * r.r2);
  if (r.lm < 0.0) r.lm = kMissing;
  if (r.lm != kMissing) {
    // (R²/p)/((1 − R²)/(n − 2p − 1)) is the F version of LM on (p, n − 2p − 1) over n − p.
    r.f = core::finite_or_missing(lm_to_f(r.lm, m, p, r.df));
    if (r.f < 0.0) r.f = kMissing;
  }
  return r;
}

void write_arch_page(int p) {
  const auto& s = single::estimation();
  const auto e = single::series_block(single::block::kResiduals);
  ArchTest test;
  {
    BusyNotice busy;
    // The busy notice is scoped to the computation, so it ends before printing starts.
    test = ARCHTEST(e, p);
  }
  const int page = core::channel::kResultsPage;
  const bool nls = s.method == single::method::kNls;
  core::SHOWRESULTS(core::kOpenPage);
  single::ESTIMATIONTITLE(nls ? 42 : 32, 0, page);
  single::BASEDONHEADER(s.method, page);
  std::string line(core::kTableWidth, ' ');
  core::APPENDTEXT(line, 0, " Dependent variable is the squared residual");
  core::WRITELINE(line, page);
  line.assign(core::kTableWidth, ' ');
  core::APPENDINTEGER(line, 1, test.n);
  core::APPENDTEXT(line, 0, " observations used from");
  // The first observation used is p after the sample start, since the first p residuals serve only
  // as lags.
  core::APPENDOBSLABEL(line, 1, core::globals().sample_start + p);
  core::APPENDTEXT(line, 0, " to");
  core::APPENDOBSLABEL(line, 1, core::globals().sample_end);
  core::WRITELINE(line, page);
  core::WRITESTARS(core::kTableWidth, page);
  line.assign(core::kTableWidth, ' ');
  core::APPENDTEXT(line, 0, " Regressor");
  core::APPENDTEXT(line, 14, "Coefficient");
  core::APPENDTEXT(line, 7, "Standard Error");
  core::APPENDTEXT(line, 9, "T-Ratio[Prob]");
  core::WRITELINE(line, page);
  const std::string prefix = nls ? "NLS RES^2(-" : "OLS RES^2(-";
  // The coefficient rows are skipped when the regression failed; row 0 is the intercept, row j the
  // lag j of the squared residual.
  for (int j = 0; test.fail == 0 && j <= p; ++j) {
    const std::string name = j == 0 ? "Intercept" : prefix + std::to_string(j) + ")";
    core::WRITELINE(single::coefficient_row(name, test.coef[static_cast<std::size_t>(j)],
                                            test.se[static_cast<std::size_t>(j)], test.df),
                    page);
  }
  // The block of the serial-correlation test serves: over n − p observations with one
  // regressor besides the p lags, its F has the degrees of freedom (p, n − 2p − 1).
  SARGANTEST(s.method, test.lm, p, test.n, 1, page);
  core::SHOWRESULTS(core::kShowPage);
}

}  // namespace qorv::diagnostics
