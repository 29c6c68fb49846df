/*
 * Computes tail probabilities and places formatted pieces into fixed-width report lines. Every
 * appender formats its piece and hands it to APPENDTEXT, which finds the last non-blank column,
 * clears a hard blank there and overwrites the rest of the line. APPENDPROB turns a statistic into
 * its probability through `tail_probability`. MARKPROBABILITY puts a star after that probability.
 */
#include "engine/core/report_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/distributions.h"
#include "engine/core/number_format.h"
#include "engine/core/obs_label.h"
#include "shared/exchange_slots.h"

namespace qorv::core {

// A negative width gives an empty line.
std::string blank_line(int width) { return std::string(static_cast<std::size_t>(std::max(width, 0)), ' '); }

double tail_probability(ProbKind kind, double statistic, int df1, int df2) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  if (!std::isfinite(statistic) || statistic == limits::kMissing) return kNone;
  int fault = 0;
  switch (kind) {
    case ProbKind::kStudentT: {
      if (df1 < 1) return kNone;
      // Two-sided from the distribution below |t|: a value of 0.975 gives 2·0.025 = 0.05.
      const double below = TDISTRIBUTION(std::fabs(statistic), df1, fault);
      return fault != 0 ? kNone : 2.0 * (1.0 - below);
    }
    case ProbKind::kChiSquared: {
      if (df1 < 1) return kNone;
      // A non-positive statistic has everything above it, so the probability is 1.
      if (statistic <= 0.0) return 1.0;
      const double below = INCGAMMA(statistic / 2.0, df1 / 2.0, fault);
      // Only fault 1 makes the chi-squared probability unavailable; other fault values still
      // return 1 - below.
      return fault == 1 ? kNone : 1.0 - below;
    }
    case ProbKind::kF: {
      if (df1 < 1 || df2 < 1) return kNone;
      if (statistic <= 0.0) return 1.0;
      const double p = df1 / 2.0, q = df2 / 2.0;
      int f1 = 0, f2 = 0, f3 = 0;
      // Log of Beta(p, q) from three log-gamma values; their faults are not checked.
      const double log_beta = LOGGAMMA(p, f1) + LOGGAMMA(q, f2) - LOGGAMMA(p + q, f3);
      // The F statistic maps to x = df1·F / (df2 + df1·F) in [0, 1) for the incomplete beta.
      const double x = df1 * statistic / (df2 + df1 * statistic);
      const double below = INCBETA(x, p, q, log_beta, fault);
      return fault != 0 ? kNone : 1.0 - below;
    }
    case ProbKind::kNormal:
      return 2.0 * NORMALTAIL(std::fabs(statistic), true);
  }
  return kNone;
}

void APPENDTEXT(std::string& line, int gap, std::string_view text) {
  // Example: in a 10-column line "AB" followed by blanks, the last non-blank is index 1, so gap 2
  // puts the piece at index 4 (column 5). An all-blank line with gap 0 starts at column 1.
  const std::size_t last = line.find_last_not_of(' ');
  long start = gap;  // 0-based column of the piece
  if (last != std::string::npos) start = static_cast<long>(last) + 1 + gap;
  start = std::max(start, 0L);
  if (start >= static_cast<long>(line.size())) return;
  // The hard blank is cleared only when a piece is placed; a piece past the end returns earlier
  // and leaves it.
  if (last != std::string::npos && line[last] == '#') line[last] = ' ';
  const auto from = static_cast<std::size_t>(start);
  const std::size_t n = std::min(text.size(), line.size() - from);
  std::copy_n(text.begin(), n, line.begin() + static_cast<std::ptrdiff_t>(from));
  // Everything after the piece is blanked, so a shorter piece erases older text to its right.
  std::fill(line.begin() + static_cast<std::ptrdiff_t>(from + n), line.end(), ' ');
}

void APPENDCHISQ(std::string& line, int gap, int df) {
  APPENDTEXT(line, gap, "CHSQ(" + FORMATFIXED(df, 4, 0) + ")");
}

void APPENDFDIST(std::string& line, int gap, int df1, int df2) {
  APPENDTEXT(line, gap, "F(" + FORMATFIXED(df1, 4, 0) + "," + FORMATFIXED(df2, 4, 0) + ")");
}

void APPENDINTEGER(std::string& line, int gap, int value) {
  const std::string field = FORMATFIXED(value, 9, 0);
  // The 9-column field loses its leading blanks, so the integer starts exactly `gap` columns after
  // the last text.
  APPENDTEXT(line, gap, std::string_view(field).substr(field.find_first_not_of(' ')));
}

void APPENDINTFIELD(std::string& line, int gap, int value, int width) {
  APPENDTEXT(line, gap, FORMATFIXED(value, width, 0));
}

void APPENDREAL(std::string& line, int gap, char lead, double value) {
  APPENDTEXT(line, gap, lead + FORMATREAL9(value));
}

void append_standard_error(std::string& line, int gap, char lead, double value) {
  APPENDTEXT(line, gap, lead + standard_error_field(value));
}

void APPENDSIGNEDREAL(std::string& line, double value) {
  // A negative value uses gap 0 with a leading blank and a positive one gap 1 with "+", so both
  // pieces end in the same column.
  if (value < 0) {
    APPENDTEXT(line, 0, ' ' + FORMATREAL9(value));
  } else {
    APPENDTEXT(line, 1, '+' + FORMATREAL9(value));
  }
}

bool APPENDPROB(std::string& line, ProbKind kind, double statistic, int df1, int df2) {
  double p = tail_probability(kind, statistic, df1, df2);
  if (!std::isfinite(p)) return false;
  // A slightly negative result from rounding in the distribution prints as 0.
  p = std::max(p, 0.0);
  // Above 0.999 two decimals are used so that "1.00" still fits the 4 columns.
  APPENDTEXT(line, 0, "[" + FORMATFIXED(p, 4, p > 0.999 ? 2 : 3) + "]");
  return true;
}

void APPENDOBSLABEL(std::string& line, int gap, int t) { APPENDTEXT(line, gap, OBSLABEL(t)); }

void MARKPROBABILITY(std::string& line, double statistic, double reference, int df) {
  // The probability is not computed when the statistic equals `reference`. "[" + 4 + "]" is 6
  // columns, so gap 6 puts the lone "*" where it would follow the brackets.
  if (statistic != reference && APPENDPROB(line, ProbKind::kChiSquared, statistic, df)) {
    APPENDTEXT(line, 0, "*");
  } else {
    APPENDTEXT(line, 6, "*");
  }
}

}  // namespace qorv::core
