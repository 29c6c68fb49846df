#include "engine/diagnostics/diagnostic_tests.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/driver_state.h"
#include "engine/core/report_writer.h"
#include "engine/core/workspace.h"
#include "engine/diagnostics/auxiliary_regression.h"
#include "engine/diagnostics/chow_tests.h"
#include "engine/diagnostics/diagnostic_rows.h"
#include "engine/diagnostics/residual_tests.h"
#include "engine/single/estimation_state.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::diagnostics {

namespace {

constexpr double kMissing = limits::kMissing;
constexpr double kTol = limits::kTolerance;

using single::estimation;
namespace method = single::method;
namespace block = single::block;

/// The F version as printed: missing where the LM statistic is missing or the rule fails.
double f_version(double lm, int n, int q, int d) {
  if (lm == kMissing || lm < 0.0) return kMissing;
  const double f = lm_to_f(lm, n, q, d);
  return f < 0.0 ? kMissing : f;
}

bool iv_without_f(int code) { return single::method_row(code).iv_tests; }

/// Observations kept back after the sample of an OLS estimate.
int kept_back() {
  return estimation().method == method::kOls ? core::driver_state().predictive_failure : 0;
}

std::string text_line(int column, std::string_view text) {
  std::string line(static_cast<size_t>(column - 1), ' ');
  line += text;
  return line;
}

/// The row's label: "* A:" and the name in 18 columns, "*" in column 23.
std::string row_label(char letter, std::string_view name) {
  return std::string("* ") + letter + ":" + fixed_text::pad(name, 18) + "*";
}

/// The residual tests' statistics of the current estimate (the missing value where one is
/// not computed).
struct ResidualStatistics {
  int n = 0;                  ///< observations used
  int k = 0;                  ///< regressors
  int order = 0;              ///< order p of the serial-correlation test
  bool f_applicable = true;   ///< false for the IV methods 5, 15 and 80: no F column
  double serial_lm = 0.0;     ///< chi-squared on p
  double serial_f = 0.0;      ///< F on (p, n − k − p)
  double reset_lm = 0.0;      ///< chi-squared on 1
  double reset_f = 0.0;       ///< F on (1, n − k − 1)
  double normality_lm = 0.0;  ///< chi-squared on 2
  double hetero_lm = 0.0;     ///< chi-squared on 1
  double hetero_f = 0.0;      ///< F on (1, n − 2)
};

/// The statistics of the residual tests:
///   serial correlation: p = the periods per year, 1 when n − k − p < 2; not computed when
///     n − k < 3 or sigma < 1e-11; LM = `QUADFORMS` mode 1;
///   functional form: not computed when n − k < 4 or sigma < 1e-11; LM = `QUADFORMS` mode 2;
///   normality: `NORMALITYTEST`, not computed when n − k < 4 or sigma < 1e-11;
///   heteroscedasticity: `HETEROTEST` on the residuals and the fitted values (the IV fitted
///     values x̂'b for the IV methods);
/// F versions by `lm_to_f`, none for the IV methods.
ResidualStatistics residual_statistics() {
  const auto& s = estimation();
  ResidualStatistics d;
  d.n = s.nused;
  d.k = s.nregs;
  d.f_applicable = !iv_without_f(s.method);
  const int n = d.n, k = d.k;
  const bool fitted_ok = s.sigma != kMissing && s.sigma >= kTol;
  d.order = std::max(1, core::globals().periods_per_year);
  if (n - k - d.order < 2) d.order = 1;
  d.serial_lm = d.serial_f = d.reset_lm = d.reset_f = d.normality_lm = d.hetero_lm = d.hetero_f = kMissing;
  int fail = 0;
  if (fitted_ok && n - k >= 3) {
    d.serial_lm = QUADFORMS(kSerialCorrelation, d.order, fail);
    d.serial_f = f_version(d.serial_lm, n, d.order, n - k - d.order);
  }
  if (fitted_ok && n - k >= 4) {
    d.reset_lm = QUADFORMS(kFunctionalForm, 1, fail);
    d.reset_f = f_version(d.reset_lm, n, 1, n - k - 1);
    d.normality_lm = NORMALITYTEST(single::series_block(block::kResiduals), fail);
  }
  const auto e = single::series_block(block::kResiduals);
  std::vector<double> fitted(static_cast<size_t>(n));
  const bool iv = single::method_row(s.method).iv_tests;
  for (int t = 1; t <= n; ++t)
    fitted[static_cast<size_t>(t - 1)] =
        iv ? single::actual(t) - s.result[static_cast<size_t>(block::kGeneralisedResiduals + t - 1)]
           : single::fitted(t);
  d.hetero_lm = HETEROTEST(e, fitted, s.sigma, kTol, fail);
  d.hetero_f = f_version(d.hetero_lm, n, 1, n - 2);
  if (!d.f_applicable) d.serial_f = d.reset_f = d.hetero_f = kMissing;
  return d;
}

}  // namespace

std::vector<DiagnosticRow> diagnostic_rows(int h) {
  const ResidualStatistics d = residual_statistics();
  const int n = d.n, k = d.k, p = d.order;
  std::vector<DiagnosticRow> rows = {
      {"Serial Correlation", "Lagrange multiplier test of residual serial correlation",
       {d.serial_lm, p, 0}, {d.serial_f, p, n - k - p}, d.f_applicable},
      {"Functional Form", "Ramsey's RESET test using the square of the fitted values",
       {d.reset_lm, 1, 0}, {d.reset_f, 1, n - k - 1}, d.f_applicable},
      {"Normality", "Based on a test of skewness and kurtosis of residuals", {d.normality_lm, 2, 0}, {}, false},
      {"Heteroscedasticity", "Based on the regression of squared residuals on squared fitted values",
       {d.hetero_lm, 1, 0}, {d.hetero_f, 1, n - 2}, d.f_applicable},
  };
  if (h < 1) return rows;
  const ChowStatistics c = chow_statistics(h, n, k, chow_sums(h), kTol);
  rows.push_back({"Predictive Failure", "A test of adequacy of predictions (Chow's second test)",
                  {c.failure_chsq, h, 0}, {c.failure_f, h, n - k}, true});
  if (c.stability)
    rows.push_back({"Chow Test", "Test of stability of the regression coefficients", {c.stability_chsq, k, 0},
                    {c.stability_f, k, n + h - 2 * k}, true});
  return rows;
}

void DIAGNOSTICTESTS(int channel) {
  const std::vector<DiagnosticRow> rows = diagnostic_rows(kept_back());
  core::WRITELINE("", channel);
  core::WRITELINE("", channel);
  core::WRITELINE(text_line(32, "Diagnostic Tests"), channel);
  core::WRITESTARS(core::kTableWidth, channel);
  std::string heading(core::kTableWidth, ' ');
  put_text(heading, 1, "*    Test Statistics  *");
  put_text(heading, 32, "LM Version");
  put_text(heading, 50, "*");
  put_text(heading, 60, "F Version");
  put_text(heading, core::kTableWidth, "*");
  core::WRITELINE(heading, channel);
  core::WRITESTARS(core::kTableWidth, channel);
  char letter = 'A';
  for (const DiagnosticRow& r : rows) {
    core::WRITELINE(spacer_row(), channel);
    core::WRITELINE(diagnostic_row(row_label(letter++, r.name), r.lm, r.f, r.f_applicable), channel);
  }
  core::WRITESTARS(core::kTableWidth, channel);
  letter = 'A';
  for (const DiagnosticRow& r : rows) core::WRITELINE(std::string("   ") + letter++ + ":" + std::string(r.footnote), channel);
}

}  // namespace qorv::diagnostics
