/*
 * Writes result tables through WRITELINE on a given channel, laying out each line column by
 * column. The tables are name lists, table head rows, actual-fitted-residual listings, the
 * cointegration rank table of AIC, SBC and HQC, text blocks and covariance matrices split into
 * column and row blocks. PRINTCOVMATRIX opens the results page, may swap `k` for the long-run
 * count and restores it on exit through Restore. The matrices are read as packed lower triangles.
 */
#include "engine/core/result_tables.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/channels.h"
#include "engine/core/menu_options.h"
#include "engine/core/number_format.h"
#include "engine/core/report_lines.h"
#include "engine/core/report_writer.h"
#include "engine/core/results_page.h"
#include "engine/core/text_format.h"
#include "engine/core/workspace.h"
#include "shared/fixed_text.h"

namespace qorv::core {

namespace {

// Fitted values and residuals sit at fixed offsets in the same array as the actual values, so one
// span carries all three.
constexpr int kFittedOffset = kResultOffsets[6];    // 15000
constexpr int kResidualOffset = kResultOffsets[7];  // 18000
constexpr int kArdlLongRun = 80;

/// Puts `text` at column `column` (from 1) of `line`, cut at the line's end.
void put_at(std::string& line, int column, std::string_view text) {
  // Columns count from 1. The replaced length equals the inserted length, so the line keeps its
  // size, and a column past the end changes nothing.
  const auto at = static_cast<std::size_t>(column - 1);
  if (at >= line.size()) return;
  line.replace(at, std::min(text.size(), line.size() - at), text.substr(0, line.size() - at));
}

/// Length of `text` without its leading and trailing blanks.
int trimmed_length(std::string_view text) { return static_cast<int>(fixed_text::trim(text).size()); }

template <typename ItemAt>
void write_items(int n, int per_line, int width, int gap, int channel, ItemAt item_at) {
  if (n <= 0 || per_line <= 0 || width <= 0) return;
  // Lines are rounded up: 7 items at 3 a line take 3 lines.
  const int lines = n / per_line + (n % per_line != 0 ? 1 : 0);
  for (int l = 0; l < lines; ++l) {
    std::string line = blank_line();
    // Items start at column 2, each padded to `width`, with the next one `width + gap` columns
    // further on.
    int column = 2;
    for (int k = l * per_line; k < std::min((l + 1) * per_line, n); ++k) {
      put_at(line, column, fixed_text::pad(item_at(k), static_cast<std::size_t>(width)));
      column += width + gap;
    }
    WRITELINE(line, channel);
  }
}

bool plain_residual(int method_code) {
  // Methods listed here head the last column "Residual"; any other code gets "Transformed
  // Residual".
  constexpr std::array<int, 11> kCodes = {1, 5, 14, 15, 17, 70, 78, 79, 80, 81, 82};
  return std::find(kCodes.begin(), kCodes.end(), method_code) != kCodes.end();
}

/// Element (i, j) (from 1) of a packed symmetric matrix.
double packed(std::span<const double> matrix, int i, int j) {
  const long m = std::max(i, j), k = std::min(i, j);
  // Lower triangle stored row by row: (1,1), (2,1), (2,2), (3,1), ..., so (3,2) is 3·2/2 + 2 - 1 =
  // 4. An index past the data reads as missing.
  const long at = m * (m - 1) / 2 + k - 1;
  return at < static_cast<long>(matrix.size()) ? matrix[static_cast<std::size_t>(at)] : limits::kMissing;
}

/// The adjusted-variance line of a parameter matrix (blank when none applies).
std::string adjusted_variance_line() {
  const Globals& g = globals();
  std::string line = blank_line();
  const variance::Choice kind = g.adjusted_variance_kind;
  // Without an adjusted variance the line stays blank but is still written.
  if (!variance::is_adjusted(kind)) return line;
  const variance::MatrixHeaderWords words = variance::matrix_header_words(kind);
  APPENDTEXT(line, words.gap, words.text);
  if (variance::asks_truncation(kind)) {
    APPENDTEXT(line, 1, "weights, truncation lag=");
    APPENDINTEGER(line, 1, g.truncation_lag);
  }
  return line;
}

std::string_view covariance_title(int kind, int method_code) {
  switch (kind) {
    case kParameterMatrix:
      return method_code == kArdlLongRun
                 ? "Estimated Variance-Covariance Matrix of Long Run Coefficients (ARDL Approach)"
                 : "Estimated Variance-Covariance Matrix of parameters";
    case kCorrelationMatrix: return "Estimated Correlation Matrix of Variables";
    case kFunctionMatrix: return "Estimated Variance Matrix of the Function(s) of the Parameters";
    case kSystemErrors: return "Estimated System Covariance Matrix of Errors";
    default: return "";
  }
}

void write_centred(std::string_view text, int channel) {
  // The text is padded to 79 columns first so the centring works on a full table line.
  std::string line = fixed_text::pad(text, kTableWidth);
  JUSTIFYTEXT(line, kTableWidth, 'C');
  WRITELINE(line, channel);
}

/// Restores an integer when it leaves scope.
class Restore {
 public:
  // Saves the value on construction and writes it back on destruction, so `k` is restored on every
  // return from PRINTCOVMATRIX.
  explicit Restore(int& word) : word_(word), saved_(word) {}
  ~Restore() { word_ = saved_; }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  int& word_;
  int saved_;
};

}  // namespace

void WRITETABLEROW(std::string_view label, int label_gap, std::span<std::string> names, int count, int most,
                   int width, int gap, int channel) {
  // The label is padded and cut to exactly 79 columns, so the line starts as a full table line.
  std::string line = fixed_text::pad(label, kTableWidth).substr(0, kTableWidth);
  // Fields start `label_gap` columns after the label's text; a blank label gives column label_gap
  // + 1, so gap 18 starts at column 19.
  int column = label_gap + trimmed_length(label) + 1;
  // The field count is capped by `count`, by `most` and by the names actually given.
  const int fields = std::clamp(std::min(count, most), 0, static_cast<int>(names.size()));
  for (int k = 0; k < fields && width > 0; ++k) {
    const std::string centred = CENTRENAME(names[static_cast<std::size_t>(k)]);
    put_at(line, column, fixed_text::pad(centred, static_cast<std::size_t>(width)).substr(0, static_cast<std::size_t>(width)));
    column += width + gap;
  }
  WRITELINE(line, channel);
}

void WRITENAMELIST(std::span<const std::string> items, int n, int channel, int per_line, int width, int gap) {
  n = std::min(n, static_cast<int>(items.size()));
  write_items(n, per_line, width, gap, channel,
              [&](int k) -> std::string_view { return items[static_cast<std::size_t>(k)]; });
}

void WRITENAMELIST2(std::span<const std::string> items, std::span<const int> index, int n, int channel,
                    int per_line, int width, int gap) {
  n = std::min(n, static_cast<int>(index.size()));
  write_items(n, per_line, width, gap, channel, [&](int k) -> std::string_view {
    const int i = index[static_cast<std::size_t>(k)];
    // Indexes count from 1. One outside the items gives a blank entry rather than failing.
    return i >= 1 && i <= static_cast<int>(items.size()) ? std::string_view(items[static_cast<std::size_t>(i - 1)])
                                                         : std::string_view();
  });
}

void PRINTFITTED(int n, int offset, std::span<const double> actual, int method_code, int channel, int& status) {
  // The array must reach the residual block, n + 18000 values; otherwise status 1 and nothing is
  // written.
  if (n > 0 && static_cast<long>(actual.size()) < long{n} + kResidualOffset) {
    status = 1;
    return;
  }
  status = 0;
  std::string line = blank_line();
  APPENDTEXT(line, 0, " Observation");
  APPENDTEXT(line, 13, "Actual");
  APPENDTEXT(line, 13, "Fitted");
  if (plain_residual(method_code)) {
    APPENDTEXT(line, 13, "Residual");
  } else {
    APPENDTEXT(line, 7, "Transformed Residual");
  }
  WRITELINE(line, channel);
  // Each row shows observation offset + k with its actual, fitted and residual values from the
  // three blocks.
  for (int k = 1; k <= n; ++k) {
    const auto at = static_cast<std::size_t>(k - 1);
    line = blank_line();
    APPENDOBSLABEL(line, 2, offset + k);
    APPENDREAL(line, 14, ' ', actual[at]);
    APPENDREAL(line, 9, ' ', actual[at + kFittedOffset]);
    APPENDREAL(line, 10, ' ', actual[at + kResidualOffset]);
    WRITELINE(line, channel);
  }
  WRITESTARS(kMaxStars, channel);
}

void PRINTCOINTRANK(int model_case, const CointHeaderArgs& header, double tolerance, double marker, double ll0,
                    int channel) {
  WRITEPAGEBREAK(channel);
  std::string title = blank_line();
  SYSTEMMODELTITLE(title, model_case, channel);
  write_centred("Choice of the Number of Cointegrating Relations Using Model Selection Criteria", channel);
  COINTHEADER(header, channel, true);
  WRITELINE(fixed_text::pad(" Rank      Maximized LL        AIC             SBC             HQC", kTableWidth),
            channel);

  const int m = header.m, s = header.d, q = header.e, p = header.p, kb = header.k;
  const double n = header.n;
  double ll = ll0;
  for (int r = 0; r <= m; ++r) {
    // Rank 0 adds nothing to the log-likelihood, and rank r adds the r-th eigenvalue. A rank
    // beyond the eigenvalues uses 1, which fails the tolerance test below.
    const double lambda =
        r == 0 ? 0.0
               : (r <= static_cast<int>(header.eigenvalues.size()) ? header.eigenvalues[static_cast<std::size_t>(r - 1)]
                                                                   : 1.0);
    std::string line = blank_line();
    APPENDTEXT(line, 0, " r =");
    APPENDINTFIELD(line, 0, r, 2);
    // Once a rank fails, `ll` becomes the marker and every higher rank prints only its label. The
    // negated test also fails for NaN.
    if (ll == marker || !(1.0 - lambda >= tolerance)) {
      ll = marker;
      WRITELINE(line, channel);
      continue;
    }
    // The maximised log-likelihood accumulates: LL(r) = LL(0) - n/2 · Σ log(1 - λi) over the first
    // r eigenvalues.
    ll -= n / 2.0 * std::log(1.0 - lambda);
    // Free parameters for rank r, with m more for cases 3 and 4 and 2m more for case 5.
    double params = static_cast<double>(m) * s + static_cast<double>(p - 1) * m * (m + q) + static_cast<double>(r) * (m + kb - r);
    if (model_case == 3 || model_case == 4) params += m;
    if (model_case == 5) params += 2.0 * m;
    APPENDREAL(line, 5, ' ', ll);
    // AIC = LL - params, SBC = LL - params·log(n)/2, HQC = LL - params·log(log n). With LL 100, 10
    // parameters and n 100: 90, about 76.97 and about 84.73.
    APPENDREAL(line, 6, ' ', ll - params);
    APPENDREAL(line, 6, ' ', ll - params / 2.0 * std::log(n));
    APPENDREAL(line, 6, ' ', ll - params * std::log(std::log(n)));
    WRITELINE(line, channel);
  }
  WRITESTARS(kMaxStars, channel);
  std::string line = blank_line();
  APPENDTEXT(line, 0, " AIC = Akaike Information Criterion");
  APPENDTEXT(line, 4, "SBC = Schwarz Bayesian Criterion");
  WRITELINE(line, channel);
  WRITELINE(fixed_text::pad(" HQC = Hannan-Quinn Criterion", kTableWidth), channel);
}

void PRINTTEXTBLOCK(std::string_view block) {
  for (const std::string& line : UNPACKLINES(block)) {
    // All-blank lines are skipped, and every other line is indented by one column on the results
    // page.
    if (line.find_first_not_of(' ') != std::string::npos) WRITELINE(" " + line, channel::kResultsPage);
  }
  WRITESTARS(kMaxStars, channel::kResultsPage);
}

void PRINTCOVMATRIX(int method_code, const std::function<void()>& based_on_header, std::span<std::string> names,
                    int& k, int kind, int columns_per_block, double scale, std::span<const double> matrix,
                    int rows_per_block) {
  constexpr int page = channel::kResultsPage;
  const Restore restore_k(k);
  // For the long-run code `k` is replaced by the long-run coefficient count; Restore puts the
  // caller's value back at return.
  if (method_code == kArdlLongRun) k = globals().ardl_long_run_count;
  SHOWRESULTS(kOpenPage);
  WRITEPAGEBREAK(page);

  const bool parameters = kind == kParameterMatrix;
  const int skip = parameters ? 1 : 0;  // the dependent variable heads the names of kind 1
  // Rows are capped by the names available after the skipped dependent variable.
  const int rows = std::clamp(k, 0, std::max(0, static_cast<int>(names.size()) - skip));
  const int cpb = std::max(columns_per_block, 1), rpb = std::max(rows_per_block, 1);
  // Scaling a variable by `scale` multiplies its variances and covariances by the square.
  const double factor = scale * scale;
  // Blocks are rounded up: 10 rows at 4 per block give 3 column blocks.
  const int column_blocks = rows > 0 ? (rows - 1) / cpb + 1 : 0;
  const int row_blocks = rows > 0 ? (rows - 1) / rpb + 1 : 0;
  for (int cb = 0; cb < column_blocks; ++cb) {
    const int c0 = cb * cpb, c1 = std::min(rows, c0 + cpb);
    for (int rb = 0; rb < row_blocks; ++rb) {
      const int r0 = rb * rpb, r1 = std::min(rows, r0 + rpb);
      write_centred(covariance_title(kind, method_code), page);
      // The heading names start at the block's first column, past the skipped name.
      const std::span<std::string> heads = names.subspan(static_cast<std::size_t>(skip + c0));
      if (parameters) {
        WRITELINE(adjusted_variance_line(), page);
        if (based_on_header) based_on_header();
        // Parameter matrices head up to 4 columns 14 wide; the other kinds up to 6 columns 9 wide.
        WRITETABLEROW(" ", 18, heads, c1 - c0, 4, 14, 1, page);
      } else {
        WRITELINE("", page);
        WRITESTARS(kMaxStars, page);
        WRITETABLEROW(" ", 13, heads, c1 - c0, 6, 9, 1, page);
      }
      for (int i = r0; i < r1; ++i) {
        const std::string& name = names[static_cast<std::size_t>(skip + i)];
        std::string line = blank_line();
        const std::string label = parameters ? fixed_text::pad(fixed_text::trim(name), 14)
                                             : fixed_text::pad(fixed_text::trim(name), 9).substr(0, 9);
        put_at(line, 2, label);
        const int length = trimmed_length(label);
        for (int j = c0; j < c1; ++j) {
          // The first gap subtracts the label length, so for any non-blank label the first value
          // starts at column 19 for parameters and at column 12 otherwise.
          const int gap = j == c0 ? (parameters ? 17 : 10) - length : (parameters ? 5 : 0);
          const double v = packed(matrix, i + 1, j + 1);
          // Missing elements stay missing instead of being scaled.
          APPENDREAL(line, gap, ' ', v == limits::kMissing ? v : factor * v);
        }
        WRITELINE(line, page);
        WRITELINE("", page);
      }
      // Page breaks go between blocks but not after the last one.
      if (cb + 1 < column_blocks || rb + 1 < row_blocks) WRITEPAGEBREAK(page);
    }
  }
  WRITESTARS(kMaxStars, page);
  SHOWRESULTS(kShowPage);
}

void PRINTORDERLINE(std::string& line, int p, int q, double value, double reference) {
  APPENDFDIST(line, 0, p, q);
  APPENDREAL(line, 0, '=', value);
  // Laid out as in MARKPROBABILITY but with the F probability: the "*" lands in the same column
  // with or without "[p]".
  if (value != reference && APPENDPROB(line, ProbKind::kF, value, p, q)) {
    APPENDTEXT(line, 0, "*");
  } else {
    APPENDTEXT(line, 6, "*");
  }
}

}  // namespace qorv::core
