/*
 * Writes the unit-root test table: a heading, one row per Dickey-Fuller or augmented regression,
 * and a two-line legend for the criteria. Columns line up only through the gaps passed to
 * APPENDTEXT and APPENDREAL, so the heading and the rows must change together.
 */
#include "engine/core/unit_root_table.h"

#include <string>

#include "engine/core/report_lines.h"
#include "engine/core/report_writer.h"

namespace qorv::core {

namespace {

/// Columns before the statistic's 10-column piece.
constexpr int kStatisticColumn = 9;

}  // namespace

void write_adf_heading(int channel) {
  std::string line(kTableWidth, ' ');
  APPENDTEXT(line, 0, "        Test Statistic");
  APPENDTEXT(line, 6, "LL");
  APPENDTEXT(line, 11, "AIC");
  APPENDTEXT(line, 11, "SBC");
  APPENDTEXT(line, 11, "HQC");
  WRITELINE(line, channel);
}

void write_adf_row(const AdfRegression& r, int channel) {
  std::string line(kTableWidth, ' ');
  const std::string label = r.order == 0 ? " DF" : " ADF(" + std::to_string(r.order) + ")";
  APPENDTEXT(line, 0, label);
  // The gap is 9 minus the label's length, so every statistic starts in the same column: " DF"
  // gets a gap of 6 and " ADF(4)" a gap of 2.
  APPENDREAL(line, kStatisticColumn - static_cast<int>(label.size()), ' ', r.statistic);
  for (double v : {r.loglik, r.aic, r.sbc, r.hqc}) APPENDREAL(line, 4, ' ', v);
  WRITELINE(line, channel);
}

void write_criteria_legend(int channel) {
  std::string line(kTableWidth, ' ');
  APPENDTEXT(line, 0, " LL  = Maximized log-likelihood");
  APPENDTEXT(line, 6, "AIC = Akaike Information Criterion");
  WRITELINE(line, channel);
  line.assign(kTableWidth, ' ');
  APPENDTEXT(line, 0, " SBC = Schwarz Bayesian Criterion");
  APPENDTEXT(line, 4, "HQC = Hannan-Quinn Criterion");
  WRITELINE(line, channel);
}

}  // namespace qorv::core
