/*
 * Writes the logit/probit statistics block and the table of actual, fitted and predicted values,
 * with its summary statistics, as fixed-column text lines. Each line starts from core::blank_line,
 * and pieces are laid over it at columns from 1 by put, which clips at the line's end. Values go
 * in as a blank followed by a 9-column field. LOGITPROBITTABLE writes the estimation rows and,
 * when forecast probabilities exist, forecast rows and a two-column summary; otherwise it writes a
 * one-column summary.
 */
#include "engine/single/logit_probit_report.h"

#include <algorithm>
#include <string_view>

#include "engine/core/number_format.h"
#include "engine/core/obs_label.h"
#include "engine/core/report_lines.h"
#include "engine/core/report_writer.h"
#include "engine/core/text_format.h"
#include "shared/exchange_slots.h"

namespace qorv::single {

namespace {

// Column 51 holds the single value of a one-column line; 41 and 61 hold the estimation and
// forecast values of a two-column line.
constexpr int kValueColumn = 51;     ///< start of the value piece of a one-column line
constexpr int kEstimationColumn = 41;
constexpr int kForecastColumn = 61;

/// Writes `text` into `line` from `column` (from 1), cut at the end of the line.
void put(std::string& line, int column, std::string_view text) {
  const auto at = static_cast<std::size_t>(column - 1);
  // Text starting past the line's end is dropped.
  if (at >= line.size()) return;
  // The overwrite never lengthens the line. Worked case: an 80-column line with column 75 and a
  // 10-character text gives at = 74, so only the first 6 characters replace columns 75-80.
  line.replace(at, std::min(text.size(), line.size() - at), text.substr(0, line.size() - at));
}

/// The 10-column piece of a value: a blank and its 9-column field.
std::string piece(double value) {
  // The leading blank separates adjacent 10-column pieces.
  std::string text(1, ' ');
  text += core::FORMATREAL9(value);
  return text;
}

/// `label` from column 2 (its leading blank in column 1) and `value` at `column`.
std::string value_line(std::string_view label, double value, int column = kValueColumn) {
  std::string line = core::blank_line();
  put(line, 1, label);
  put(line, column, piece(value));
  return line;
}

/// The directional-accuracy line with one or two values and their probabilities.
std::string accuracy_line(const BinaryFitSummary& a, const BinaryFitSummary* b) {
  static constexpr std::string_view kLabel = " Directional-accuracy test statistic";
  // With a forecast summary the estimation value moves to column 41 so the forecast value fits at
  // 61.
  std::string line = value_line(kLabel, a.accuracy, b ? kEstimationColumn : kValueColumn);
  // A probability is appended only for a statistic that is not missing.
  if (a.accuracy != limits::kMissing) core::APPENDPROB(line, core::ProbKind::kNormal, a.accuracy, 1);
  if (b != nullptr) {
    put(line, kForecastColumn, piece(b->accuracy));
    if (b->accuracy != limits::kMissing) core::APPENDPROB(line, core::ProbKind::kNormal, b->accuracy, 1);
  }
  return line;
}

void write_rows(const BinaryPeriod& period, bool forecast, int channel) {
  std::string line = core::blank_line();
  put(line, 1, " Observation");
  put(line, 21, "Actual");
  // Forecast headers start a few columns further left so the longer "Predicted" labels fit.
  put(line, forecast ? 34 : 37, forecast ? "Predicted" : "Fitted");
  put(line, forecast ? 44 : 47, forecast ? "Predicted Probability" : "Fitted Probability");
  core::WRITELINE(line, channel);
  for (std::size_t i = 0; i < period.prob.size(); ++i) {
    line = core::blank_line();
    put(line, 2, core::OBSLABEL(period.first + static_cast<int>(i)));
    const double p = period.prob[i];
    // A row without an actual value, as in a forecast period shorter on actuals, shows the missing
    // code.
    put(line, 17, piece(i < period.actual.size() ? period.actual[i] : limits::kMissing));
    // The missing code is passed through unchanged instead of being converted by binary_fitted.
    put(line, 33, piece(p == limits::kMissing ? p : binary_fitted(p)));
    put(line, 55, piece(p));
    core::HASHTOBLANK(line);
    core::WRITELINE(line, channel);
  }
}

std::string period_text(const BinaryPeriod& p) {
  // The last label is first + size − 1, so the period must have at least one probability.
  return core::plain_label(core::OBSLABEL(p.first)) + " to " +
         core::plain_label(core::OBSLABEL(p.first + static_cast<int>(p.prob.size()) - 1));
}

}  // namespace

void write_binary_statistics(const BinaryStatistics& st, const std::string& dependent, int channel) {
  core::WRITELINE(value_line(" Factor for the calculation of marginal effects", st.factor), channel);
  core::WRITELINE(value_line(" Maximized value of the log-likelihood function", st.loglik), channel);
  core::WRITELINE(value_line(" Akaike Information Criterion", st.aic), channel);
  core::WRITELINE(value_line(" Schwarz Bayesian Criterion", st.sbc), channel);
  core::WRITELINE(value_line(" Hannan-Quinn Criterion", st.hqc), channel);
  core::WRITELINE(value_line(" Mean of " + dependent, st.fit.mean_actual), channel);
  core::WRITELINE(value_line(" Mean of fitted " + dependent, st.fit.mean_fitted), channel);
  core::WRITELINE(value_line(" Goodness of fit", st.fit.goodness), channel);
  core::WRITELINE(accuracy_line(st.fit, nullptr), channel);
  core::WRITELINE(value_line(" Pseudo-R-Squared", st.pseudo_r2), channel);
  // When every prediction is the same value, one extra line names that value.
  if (st.all_same) {
    std::string line = core::blank_line();
    core::APPENDTEXT(line, 0, " Predicted values of");
    core::APPENDTEXT(line, 1, dependent);
    core::APPENDTEXT(line, 1, "are all");
    core::APPENDINTEGER(line, 1, static_cast<int>(st.all_value));
    core::WRITELINE(line, channel);
  }
  core::WRITESTARS(core::kTableWidth, channel);
}

void LOGITPROBITTABLE(const BinaryPeriod& estimation_period, const BinaryPeriod& forecast,
                      const std::string& dependent, int channel) {
  // A forecast period counts as present only when it has probabilities.
  const bool ahead = !forecast.prob.empty();
  write_rows(estimation_period, false, channel);
  if (ahead) {
    core::WRITESTARS(core::kTableWidth, channel);
    write_rows(forecast, true, channel);
  }
  core::WRITESTARS(core::kTableWidth, channel);
  const BinaryFitSummary est = binary_fit_summary(estimation_period.actual, estimation_period.prob);
  // Without a forecast, a one-column summary is written and the function returns.
  if (!ahead) {
    core::WRITELINE(value_line(" Mean of " + dependent, est.mean_actual), channel);
    core::WRITELINE(value_line(" Mean of fitted " + dependent, est.mean_fitted), channel);
    core::WRITELINE(value_line(" Goodness of fit", est.goodness), channel);
    core::WRITELINE(accuracy_line(est, nullptr), channel);
    core::WRITESTARS(core::kTableWidth, channel);
    return;
  }
  const BinaryFitSummary fc = binary_fit_summary(forecast.actual, forecast.prob);
  std::string title = "Summary Statistics for Residuals and Prediction Errors";
  // The title is padded to the table width before centring.
  title.resize(core::kTableWidth, ' ');
  core::JUSTIFYTEXT(title, core::kTableWidth, 'C');
  core::WRITELINE(title, channel);
  std::string line = core::blank_line();
  put(line, kEstimationColumn, "Estimation Period");
  put(line, kForecastColumn, "Forecast Period");
  core::WRITELINE(line, channel);
  line = core::blank_line();
  put(line, kEstimationColumn, period_text(estimation_period));
  put(line, kForecastColumn, period_text(forecast));
  core::WRITELINE(line, channel);
  const auto two = [&](std::string_view label, double a, double b) {
    std::string l = value_line(label, a, kEstimationColumn);
    put(l, kForecastColumn, piece(b));
    core::WRITELINE(l, channel);
  };
  two(" Mean of " + dependent, est.mean_actual, fc.mean_actual);
  // Only the estimation period has a fitted mean and only the forecast has a predicted mean, so
  // each takes a separate one-value line.
  core::WRITELINE(value_line(" Mean of fitted " + dependent, est.mean_fitted, kEstimationColumn), channel);
  line = core::blank_line();
  put(line, 1, " Mean of predicted " + dependent);
  put(line, kForecastColumn, piece(fc.mean_fitted));
  core::WRITELINE(line, channel);
  two(" Goodness of fit", est.goodness, fc.goodness);
  core::WRITELINE(accuracy_line(est, &fc), channel);
  core::WRITESTARS(core::kTableWidth, channel);
}

}  // namespace qorv::single
