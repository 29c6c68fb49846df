/*
 * Writes the results page of a single-equation estimate. `write_estimate_report` calls
 * `REGRESSIONTABLE` (title, variance note, equation and sample lines, one `coefficient_row` per
 * parameter), then `FITSTATS` on the residuals, then `REGSTATS` with the measures returned.
 * Non-finite results become the missing code through `checked`, and `missing` treats the code and
 * non-finite values alike, so a dependent statistic becomes missing instead of being computed from
 * absent input. The estimation state and globals are only read; each line starts blank and is
 * written on the given channel.
 */
#include "engine/single/result_report.h"

#include <cmath>
#include <vector>

#include "engine/core/menu_options.h"
#include "engine/core/report_lines.h"
#include "engine/core/report_writer.h"
#include "engine/core/result_tables.h"
#include "engine/core/text_format.h"
#include "engine/core/workspace.h"
#include "engine/single/estimation_state.h"
#include "engine/single/estimation_titles.h"
#include "engine/single/nonlinear_estimate.h"
#include "shared/exchange_slots.h"

namespace qorv::single {

namespace {

constexpr double kTol = limits::kTolerance;    // 1e-11
constexpr double kTol2 = kTol * kTol;          // 1e-22
constexpr double kMissing = limits::kMissing;

// The missing code and non-finite values count as absent alike.
bool missing(double x) { return x == kMissing || !std::isfinite(x); }

/// A finite value, or the missing code.
double checked(double x) { return std::isfinite(x) ? x : kMissing; }

/// The two-sided probability of a T-ratio, or nothing when it is missing.
void append_value_prob(std::string& line, int gap, double value, core::ProbKind kind, int df1,
                       int df2 = 0) {
  // The value is always written, but its probability is appended only when the value is present.
  core::APPENDREAL(line, gap, ' ', value);
  if (!missing(value)) core::APPENDPROB(line, kind, value, df1, df2);
}

/// Index of the single regressor that is the dependent variable lagged once (from 1),
/// or 0 when there is none or more than one.
int lagged_dependent_index() {
  const auto& s = estimation();
  if (s.eqvarlist.empty()) return 0;
  int found = 0;
  for (size_t j = 0; j < s.reglagtable.size(); ++j) {
    const auto& r = s.reglagtable[j];
    if (r.variable == s.eqvarlist[0] && r.lag == -1) {
      if (found != 0) return 0;
      found = static_cast<int>(j) + 1;
    }
  }
  return found;
}

}  // namespace

namespace {

/// The parameters the instruments must identify: the error parameters of IV estimates
/// with AR or MA errors are not among them (the lagged residuals instrument themselves,
/// and the MA filter is applied to instruments and regressors alike).
int instrumented_parameters() {
  const auto& s = estimation();
  // Feeds the Sargan degrees of freedom in `REGSTATS`.
  return has_ar_errors(s.method) || has_ma_errors(s.method) ? s.nregs : parameter_count();
}

}  // namespace

FitStatistics FITSTATS(int method_code, std::span<const double> e, int k, int l, double variance,
                       double grss, bool print, int channel) {
  FitStatistics fit;
  const int n = static_cast<int>(e.size());
  const auto& g = core::globals();
  // Sums run in long double to limit rounding over long samples.
  long double rss = 0.0L, dw = 0.0L;
  for (int t = 0; t < n; ++t) {
    rss += static_cast<long double>(e[static_cast<size_t>(t)]) * e[static_cast<size_t>(t)];
    if (t > 0) {
      const long double d = static_cast<long double>(e[static_cast<size_t>(t)]) - e[static_cast<size_t>(t - 1)];
      dw += d * d;
    }
  }
  fit.rss = static_cast<double>(rss);
  // Below 1e-22 the residuals are taken as zero and the ratio as undefined.
  fit.dw = fit.rss < kTol2 ? kMissing : checked(static_cast<double>(dw / rss));
  // For example, n = 50, adjustment 0, k = 4, l = 0 gives df = 46.
  fit.df = g.df_divide_by_n != 0 ? n : n + g.df_adjustment - k - l;
  const bool have_df = fit.df >= 1;
  const double s2 = have_df ? fit.rss / fit.df : kMissing;
  fit.sigma = have_df ? std::sqrt(s2) : kMissing;
  // With variance divided by n − 1 and l = 0 this is the total sum of squares: n = 50, V = 2 gives
  // 98.
  const double denom = static_cast<double>(n - l - 1) * variance;
  // Order matters: a near-zero mean square gives a perfect fit of 1 even when the variance is also
  // tiny. With rss 49, df 46 and V 2, R-bar-squared = 1 − 1.065/2 ≈ 0.467 and R-squared = 1 −
  // 49/98 = 0.5.
  const auto r_squared = [&](double sum, double& r2, double& rbar2) {
    const double ms = have_df ? sum / fit.df : kMissing;
    if (missing(ms) || missing(variance) || n - l - 1 < 1) {
      r2 = rbar2 = kMissing;
    } else if (ms < kTol2) {
      r2 = rbar2 = 1.0;
    } else if (variance <= kTol2) {
      r2 = rbar2 = kMissing;
    } else {
      rbar2 = checked(1.0 - ms / variance);
      r2 = checked(1.0 - sum / denom);
    }
  };
  r_squared(fit.rss, fit.r2, fit.rbar2);
  const bool iv = method_row(method_code).iv_fit;
  // The generalised measures exist only for rows marked IV-type and a present grss.
  if (iv && !missing(grss)) r_squared(grss, fit.gr2, fit.grbar2);
  else fit.gr2 = fit.grbar2 = kMissing;
  // F needs a slope regressor, degrees of freedom and an R-squared below 1; r2 = 0.5, df = 46, k =
  // 4 gives 0.5·46/(3·0.5) ≈ 15.33.
  if (missing(fit.r2) || fit.r2 == 1.0 || k == 1 || !have_df) {
    fit.f = kMissing;
  } else {
    fit.f = checked(fit.r2 * fit.df / ((k - 1) * (1.0 - fit.r2)));
    // A negative R-squared would give a negative F, which is shown missing.
    if (fit.f < 0.0) fit.f = kMissing;
  }
  // Without printing, only the measures are returned.
  if (!print) return fit;

  // With variances divided by n, R-bar-squared and F are still computed but printed as N/A.
  const bool by_n = g.df_divide_by_n != 0;
  std::string line = core::blank_line();
  core::APPENDTEXT(line, 0, " R-Squared");
  core::APPENDREAL(line, 17, ' ', fit.r2);
  core::APPENDTEXT(line, 3, "R-Bar-Squared");
  if (by_n) core::APPENDTEXT(line, 21, "N/A");
  else core::APPENDREAL(line, 15, ' ', fit.rbar2);
  core::WRITELINE(line, channel);
  if (iv) {
    line = core::blank_line();
    core::APPENDTEXT(line, 0, " GR-Squared");
    core::APPENDREAL(line, 16, ' ', fit.gr2);
    core::APPENDTEXT(line, 3, "GR-Bar-Squared");
    if (by_n) core::APPENDTEXT(line, 20, "N/A");
    else core::APPENDREAL(line, 14, ' ', fit.grbar2);
    core::WRITELINE(line, channel);
  }
  line = core::blank_line();
  core::APPENDTEXT(line, 0, " S.E. of Regression");
  core::APPENDREAL(line, 8, ' ', fit.sigma);
  core::APPENDTEXT(line, 3, "F-stat.");
  if (by_n) {
    core::APPENDTEXT(line, 3, "N/A");
  } else {
    // The heading F(k − 1, df) is followed by the value and its probability on the same degrees of
    // freedom.
    core::APPENDFDIST(line, 2, k - 1, fit.df);
    append_value_prob(line, 0, fit.f, core::ProbKind::kF, k - 1, fit.df);
  }
  core::WRITELINE(line, channel);
  return fit;
}

double durbin_h(double dw, int n, double v) {
  if (missing(dw) || missing(v)) return kMissing;
  const double d = 1.0 - n * v;
  // A non-positive 1 − n·v would make the square root undefined. With DW 1.6, n 50 and v 0.004: d
  // = 0.8, h = 0.2·√62.5 ≈ 1.58.
  if (d < kTol) return kMissing;
  return checked((1.0 - dw / 2.0) * std::sqrt(n / d));
}

void REGSTATS(const FitStatistics& fit, int channel) {
  const auto& s = estimation();
  const auto& g = core::globals();
  const MethodRow& row = method_row(s.method);
  const bool iv = row.iv_fit;
  std::string line = core::blank_line();
  core::APPENDTEXT(line, 0, " Mean of Dependent Variable");
  core::APPENDREAL(line, 0, ' ', s.depmean);
  core::APPENDTEXT(line, 3, "S.D. of Dependent Variable");
  // A missing or negative variance prints as missing instead of a square root.
  core::APPENDREAL(line, 2, ' ', missing(s.depvar) || s.depvar < 0 ? kMissing : std::sqrt(s.depvar));
  core::WRITELINE(line, channel);

  line = core::blank_line();
  core::APPENDTEXT(line, 0, " Residual Sum of Squares");
  core::APPENDREAL(line, 3, ' ', fit.rss);
  const double loglik = s.loglik;
  switch (row.minimand) {
    case Minimand::kIvMinimand:
      core::APPENDTEXT(line, 3, "Value of IV Minimand");
      core::APPENDREAL(line, 8, ' ', s.iv_minimand);
      break;
    case Minimand::kAdjustedIvMinimand:
      core::APPENDTEXT(line, 3, "Adjusted IV Minimand");
      // The adjusted IV minimand is shown as minus the stored log-likelihood.
      core::APPENDREAL(line, 8, ' ', missing(loglik) ? kMissing : -loglik);
      break;
    case Minimand::kLogLikelihood:
      core::APPENDTEXT(line, 3, "Equation Log-likelihood");
      core::APPENDREAL(line, 5, ' ', loglik);
      break;
  }
  core::WRITELINE(line, channel);

  if (row.information_criteria) {
    // p excludes the degrees-of-freedom adjustment. With loglik −100, p 4 and 50 usable
    // observations, AIC = −104 and SBC = −100 − 2·ln 50 ≈ −107.82.
    const int p = parameter_count() - g.df_adjustment;
    const bool have = !missing(loglik) && s.nused > 0;
    line = core::blank_line();
    core::APPENDTEXT(line, 0, " Akaike Info. Criterion");
    core::APPENDREAL(line, 4, ' ', have ? loglik - p : kMissing);
    core::APPENDTEXT(line, 3, "Schwarz Bayesian Criterion");
    const double used = s.nused - lost_observations();
    core::APPENDREAL(line, 2, ' ', have ? loglik - 0.5 * p * std::log(used) : kMissing);
    core::WRITELINE(line, channel);
  }

  line = core::blank_line();
  core::APPENDTEXT(line, 0, " DW-statistic");
  core::APPENDREAL(line, 14, ' ', fit.dw);
  // The line takes one second statistic: Durbin's h when exactly one lagged dependent regressor
  // exists, else Sargan for an over-identified IV estimate, else the system likelihood.
  const int lagged = row.durbin_h ? lagged_dependent_index() : 0;
  if (lagged > 0) {
    core::APPENDTEXT(line, 3, "Durbin's h-statistic");
    // The variance is the diagonal element of that regressor's coefficient.
    const double h = durbin_h(fit.dw, s.nused, coefficient_variance(lagged, lagged));
    append_value_prob(line, 2, h, core::ProbKind::kNormal, 1);
  } else if (iv && s.ninstr > instrumented_parameters()) {
    const int df = s.ninstr - instrumented_parameters();
    core::APPENDTEXT(line, 3, "Sargan's");
    core::APPENDCHISQ(line, 1, df);
    // Sargan is the IV minimand over sigma squared; a sigma below 1e-11 leaves it missing.
    const double sargan = missing(s.sigma) || s.sigma < kTol || missing(s.iv_minimand)
                              ? kMissing
                              : checked(s.iv_minimand / (s.sigma * s.sigma));
    append_value_prob(line, 0, sargan, core::ProbKind::kChiSquared, df);
  } else if (row.family == Family::kSystem || row.family == Family::kSure) {
    // The system's likelihood is the second statistic of the line, in the column of the
    // equation's.
    core::APPENDTEXT(line, 3, "System Log-likelihood");
    core::APPENDREAL(line, 7, ' ', s.system_loglik);
  }
  core::WRITELINE(line, channel);
  if (row.family == Family::kSure) {
    // The criteria of the whole system, on its free parameters.
    const int p = s.system_share.system_parameters;
    const bool have = !missing(s.system_loglik) && s.nused > 0;
    line = core::blank_line();
    core::APPENDTEXT(line, 0, " System AIC");
    core::APPENDREAL(line, 16, ' ', have ? s.system_loglik - p : kMissing);
    core::APPENDTEXT(line, 3, "System SBC");
    core::APPENDREAL(line, 18, ' ', have ? s.system_loglik - 0.5 * p * std::log(static_cast<double>(s.nused)) : kMissing);
    core::WRITELINE(line, channel);
  }
  core::WRITESTARS(core::kTableWidth, channel);
  if (s.method == method::kArdlEcm) {
    // The error-correction form's fit measures are those of the differenced variable.
    line = core::blank_line();
    core::APPENDTEXT(line, 0, " R-Squared and R-Bar-Squared measures refer to the dependent variable");
    core::APPENDTEXT(line, 1, s.eqvarnames.empty() ? std::string() : s.eqvarnames.front());
    core::WRITELINE(line, channel);
    core::WRITELINE(" and in cases where the error correction model is highly", channel);
    core::WRITELINE(" restricted, these measures could become negative.", channel);
  }
  // Each temporary definition is listed on its own line after the closing rule.
  if (!s.temporary_definitions.empty()) {
    core::WRITELINE(" List of additional temporary variables created:", channel);
    for (const std::string& definition : s.temporary_definitions) core::WRITELINE(" " + definition, channel);
  }
}

std::string FITSUMMARYLINE(std::string_view label, double dw, double rbar2, double loglik, int channel) {
  std::string line = core::blank_line();
  core::APPENDTEXT(line, 0, label);
  // Non-finite inputs are printed as the missing code.
  core::APPENDREAL(line, 0, ' ', checked(dw));
  core::APPENDTEXT(line, 0, ";R-Bar-Squared");
  core::APPENDREAL(line, 0, ' ', checked(rbar2));
  core::APPENDTEXT(line, 0, ";Log-likelihood");
  core::APPENDREAL(line, 0, ' ', checked(loglik));
  core::WRITELINE(line, channel);
  return line;
}

std::string coefficient_row(const std::string& name, double estimate, double std_error, int df) {
  std::string line = core::blank_line();
  // The name is cut to 14 characters and its trailing blanks are dropped before it is placed.
  std::string shown = name.substr(0, 14);
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  core::APPENDTEXT(line, 1, shown);
  // The gap shrinks as the name grows, so the estimate field starts in the same column; a name of
  // length 4 gets a gap of 19.
  core::APPENDREAL(line, shown.empty() ? 24 : 23 - static_cast<int>(shown.size()), ' ', estimate);
  const bool se_missing = missing(std_error);
  core::append_standard_error(line, 9, ' ', se_missing ? kMissing : std_error);
  // The T-ratio is missing when the standard error is missing or below 1e-11, or the estimate is
  // missing.
  const double t = se_missing || std_error < kTol || missing(estimate) ? kMissing : checked(estimate / std_error);
  append_value_prob(line, 9, t, core::ProbKind::kStudentT, df);
  return line;
}

void ADJUSTEDVARIANCENOTE(int channel) {
  const auto& s = estimation();
  const auto& g = core::globals();
  // The standard matrix writes no line at all.
  if (!core::variance::is_adjusted(g.adjusted_variance_kind)) return;
  std::string text = "Based on ";
  text += core::variance::note_words(g.adjusted_variance_kind);
  if (core::variance::asks_truncation(g.adjusted_variance_kind))
    text += ", truncation lag=" + std::to_string(g.truncation_lag);
  if (s.method == method::kPhillipsHansen && s.trend_case == 1) text += ", Non-trended Case";
  if (s.method == method::kPhillipsHansen && s.trend_case == 2) text += ", Trended Case";
  // The fully modified case words make the line longer than the page: it is kept whole.
  if (text.size() < static_cast<std::size_t>(core::kTableWidth)) {
    text.resize(core::kTableWidth, ' ');
    core::JUSTIFYTEXT(text, core::kTableWidth, 'C');
  }
  core::WRITELINE(text, channel);
}

void REGRESSIONTABLE(int method_code, int channel, std::span<const double> adjusted) {
  const auto& s = estimation();
  // `kTableWithoutTitle` omits only the title; the note and the rest still follow.
  if (method_code != kTableWithoutTitle) ESTIMATIONTITLE(s.method, 0, channel);
  ADJUSTEDVARIANCENOTE(channel);
  core::WRITESTARS(core::kTableWidth, channel);
  std::string line = core::blank_line();
  const bool non_linear = method_row(s.method).family == Family::kNonLinear;
  // Non-linear estimates show their formula in place of the variable list.
  if (non_linear) {
    // The formula names the dependent variable and the parameters.
    core::APPENDTEXT(line, 0, " Non-linear regression formula:");
    core::WRITELINE(line, channel);
    for (const std::string& text : formula_lines()) core::WRITELINE(text, channel);
  } else {
    core::APPENDTEXT(line, 0, " Dependent variable is");
    core::APPENDTEXT(line, 1, s.eqvarnames.empty() ? std::string() : s.eqvarnames.front());
    core::WRITELINE(line, channel);
    line = core::blank_line();
    core::APPENDTEXT(line, 0, s.method == method::kOls ? " List of variables in OLS regression:"
                                                       : " List of the variables in the regression:");
    core::WRITELINE(line, channel);
    const std::vector<std::string> regressors =
        s.eqvarnames.size() > 1 ? std::vector<std::string>(s.eqvarnames.begin() + 1, s.eqvarnames.end())
                                : std::vector<std::string>{};
    core::WRITENAMELIST(regressors, static_cast<int>(regressors.size()), channel);
  }
  write_instruments_and_sample(method_row(s.method).iv_fit, channel);
  line = core::blank_line();
  // Both headings keep the columns 25, 43 and 66.
  core::APPENDTEXT(line, 0, non_linear ? " Parameter" : " Regressor");
  core::APPENDTEXT(line, 14, non_linear ? "Estimate" : "Coefficient");
  core::APPENDTEXT(line, non_linear ? 10 : 7, "Standard Error");
  core::APPENDTEXT(line, 9, "T-Ratio[Prob]");
  core::WRITELINE(line, channel);
  // The GARCH family's t-ratios have the degrees of freedom of all its parameters.
  const int df = s.nused - lost_observations() -
                 (method_row(s.method).family == Family::kGarch ? parameter_count() : s.nregs);
  for (int j = 1; j <= parameter_count(); ++j) {
    // Parameters beyond the regressors are labelled by `error_parameter_label`; a regressor
    // without a stored name gets an empty label.
    const std::string name = j > s.nregs ? error_parameter_label(j - s.nregs)
                             : static_cast<size_t>(j) < s.eqvarnames.size() ? s.eqvarnames[static_cast<size_t>(j)]
                                                                            : "";
    // This is the packed lower-triangle position of element (j, j): j = 3 gives 0-based index 5.
    const auto diagonal = static_cast<size_t>(j * (j + 1) / 2 - 1);
    const double v = adjusted.empty() ? coefficient_variance(j, j)
                     : diagonal < adjusted.size() ? adjusted[diagonal]
                                                  : kMissing;
    // A negative variance gives a missing standard error rather than a square root.
    const double se = missing(v) || v < 0 ? kMissing : std::sqrt(v);
    core::WRITELINE(coefficient_row(name, s.result[static_cast<size_t>(block::kCoefficients + j - 1)], se, df),
                    channel);
  }
  core::WRITESTARS(core::kTableWidth, channel);
}

FitStatistics write_estimate_report(int channel) {
  const auto& s = estimation();
  REGRESSIONTABLE(s.method, channel);
  // grss is passed only for IV methods; others get the missing code, so no generalised measures
  // appear.
  const double grss = is_iv_method(s.method) ? s.grss : kMissing;
  // Models with AR or MA errors are judged by their transformed residuals (after the
  // observations the AR filter loses), with the error parameters counted.
  const bool error_model = has_ar_errors(s.method) || has_ma_errors(s.method);
  // For AR or MA error models, the transformed residuals are used after dropping the observations
  // the filter loses.
  const auto residuals = error_model ? series_block(block::kTransformedResiduals).subspan(
                                           static_cast<size_t>(lost_observations()))
                                     : series_block(block::kResiduals);
  // The error parameters count as regressors for these models; the first residual index is always
  // 0.
  const FitStatistics fit = FITSTATS(s.method, residuals, error_model ? parameter_count() : s.nregs, 0, s.depvar,
                                     grss, true, channel);
  REGSTATS(fit, channel);
  return fit;
}

}  // namespace qorv::single
