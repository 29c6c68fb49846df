/*
 * Fills the cointegrating-VAR session's data blocks, runs the Johansen estimation and writes the
 * results page: tables of cointegrating vectors, unrestricted or restricted, and of the estimated
 * long-run matrix. JOHANSENESTIMATE slices the sample's levels and I(0) columns out of the data
 * matrix into the session, calls johansen_estimate and turns a failure into a message.
 * JOHANSENRESULTS then reads the session's vectors, standard errors, restriction test and fit,
 * opens the page, writes each table in blocks with repeated headings, and shows the page at the
 * end. The write helpers compute nothing beyond normalised vectors and Π = αβ'.
 */
#include "engine/multi/johansen_results.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/channels.h"
#include "engine/core/dialog_bridge.h"
#include "engine/core/driver_state.h"
#include "engine/core/message_lines.h"
#include "engine/core/number_format.h"
#include "engine/core/num/eigen_solve.h"
#include "engine/core/report_lines.h"
#include "engine/core/report_writer.h"
#include "engine/core/result_tables.h"
#include "engine/core/results_page.h"
#include "engine/core/screen_editor.h"
#include "engine/core/spec_panels.h"
#include "engine/core/system_headers.h"
#include "engine/core/text_format.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::multi {

namespace {

constexpr int kPage = core::channel::kResultsPage;
constexpr int kValueColumn = 17;
constexpr int kGeneralKind = 4;     ///< general restrictions
constexpr int kAllFixedKind = 6;    ///< every vector fixed
constexpr int kStatisticGap = 10;  ///< columns between the test's name and "CHSQ("

/// The column (from 0) of variable `v` (from 1) of the data matrix.
std::span<const double> column_of(std::span<const double> data, int nobs, int v) {
  // Variable v holds nobs values at offset (v − 1)·nobs; a v past the data's end throws instead of
  // reading beyond it.
  const std::size_t size = static_cast<std::size_t>(nobs);
  if (v < 1 || static_cast<std::size_t>(v) * size > data.size())
    throw std::invalid_argument("JOHANSENESTIMATE: variable outside the data matrix");
  return data.subspan(static_cast<std::size_t>(v - 1) * size, size);
}

/// What the bracket line under a row of vectors holds.
enum class Brackets {
  kNone,            ///< no bracket line (every vector fixed, the long-run matrix)
  kNormalised,      ///< the normalised vector -beta(j, i)/beta(1, i), a table figure
  kStandardErrors,  ///< the standard errors of the restricted coefficients
};

/// A row of values: the name from column 2, the first value 17 columns after the name's
/// start, the next ones 5 columns apart; under it, unless `kind` is `kNone`, each
/// bracketed value in the same columns.
void write_value_rows(const std::string& name, std::span<const double> values, Brackets kind,
                      std::span<const double> brackets) {
  std::string line = core::blank_line();
  core::APPENDTEXT(line, 1, name);
  const int length = static_cast<int>(fixed_text::trimmed_length(name));
  for (std::size_t i = 0; i < values.size(); ++i)
    core::APPENDREAL(line, i == 0 ? kValueColumn - length : 5, ' ', values[i]);
  core::WRITELINE(line, kPage);
  // Without a bracket line, the brackets span is ignored.
  if (kind == Brackets::kNone) return;
  line = core::blank_line();
  for (std::size_t i = 0; i < brackets.size(); ++i) {
    // On an all-blank line the first "(" goes to column 19, after a value's ")" 4 on.
    const int gap = i == 0 ? 18 : 4;
    // Standard errors use their own formatter; normalised values use the ordinary real format.
    if (kind == Brackets::kStandardErrors) core::append_standard_error(line, gap, '(', brackets[i]);
    else core::APPENDREAL(line, gap, '(', brackets[i]);
    core::APPENDTEXT(line, 0, ")");
  }
  core::WRITELINE(line, kPage);
}

// Every kind other than the unrestricted display and the Johansen-identified one counts as
// restricted, which decides the iteration line, the restriction list and the LR test.
bool restricted_kind(int kind) { return kind != kUnrestrictedDisplay && kind != kJohansenIdentified; }

std::string centred(std::string_view text) {
  std::string line(text);
  core::JUSTIFYTEXT(line, core::kTableWidth, 'C');
  return line;
}

/// The headings every block repeats: the table's title (for restricted vectors with the
/// iteration count), the model title and the header, and for restricted vectors the
/// restrictions as typed.
void write_headings(const CvarSession& session, int table_code, int kind) {
  core::WRITEPAGEBREAK(kPage);
  if (table_code == kLongRunTable) {
    std::string line = core::blank_line();
    core::APPENDTEXT(line, 14, "Estimated Long Run Matrix in Johansen Estimation");
    core::WRITELINE(line, kPage);
  } else if (kind == kGeneralKind) {
    // Over or exact identification is chosen by whether the test has degrees of freedom left.
    core::WRITELINE(centred(session.restricted.df > 0 ? "ML estimates subject to over identifying restriction(s)"
                                                      : "ML estimates subject to exactly identifying restriction(s)"),
                    kPage);
    core::WRITELINE(centred("Estimates of Restricted Cointegrating Relations (SE's in Brackets)"), kPage);
  } else if (restricted_kind(kind)) {
    core::WRITELINE(" Restricted Cointegrated Vectors in Johansen Estimation(Normalized in Brackets)", kPage);
  } else {
    core::WRITELINE("Estimated Cointegrated Vectors in Johansen Estimation (Normalized in Brackets) ", kPage);
  }
  const int iterations = session.restricted.iterations;
  // A positive count means convergence and a negative one non-convergence after −iterations; zero
  // prints neither line.
  if (restricted_kind(kind) && iterations > 0)
    core::WRITELINE(core::joined_words({"Converged after", std::to_string(iterations), "iterations"}), kPage);
  if (restricted_kind(kind) && iterations < 0)
    core::WRITELINE(core::joined_words({"**Not converged after", std::to_string(-iterations), "iterations**"}), kPage);
  std::string title = core::blank_line();
  core::SYSTEMMODELTITLE(title, session.model_case, kPage);
  core::COINTHEADER(session.header_args(), kPage, false);
  if (!restricted_kind(kind)) return;
  core::WRITELINE(" List of imposed restriction(s) on cointegrating vectors:", kPage);
  // The restriction text is padded to the editor's length before printing.
  core::PRINTTEXTBLOCK(fixed_text::pad(core::driver_state().restriction_text, static_cast<std::size_t>(core::kEditorLength)));
}

/// The likelihood-ratio test of the restrictions, after the table of restricted vectors.
void write_restriction_test(const CvarSession& session, int kind) {
  const CvEstimate& est = session.restricted;
  std::string line = core::blank_line();
  core::APPENDTEXT(line, 0, " LR Test of Restrictions");
  core::APPENDCHISQ(line, kStatisticGap, est.df);
  core::APPENDTEXT(line, 0, "=");
  core::APPENDTEXT(line, 0, core::FORMATREAL9(est.lr));
  core::APPENDPROB(line, core::ProbKind::kChiSquared, est.lr, est.df);
  core::WRITELINE(line, kPage);
  if (kind == kGeneralKind && est.df > 0) {
    // With r vectors, r² restrictions identify exactly, so the total is r² + df.
    const int r2 = session.r * session.r;
    core::WRITELINE(" DF=Total no of restrictions(" + std::to_string(r2 + est.df) +
                        ") - no of just-identifying restrictions(" + std::to_string(r2) + ")",
                    kPage);
    core::WRITELINE(" LL subject to exactly identifying restrictions=" + core::FORMATREAL9(session.exact_loglik), kPage);
    core::WRITELINE(" LL subject to over-identifying restrictions=" + core::FORMATREAL9(est.loglik), kPage);
  }
  core::WRITESTARS(core::kMaxStars, kPage);
}

void write_vectors(const CvarSession& session, int kind, double tol) {
  const int k = session.k();
  // r is clamped to 0..k, and if too few values are stored, nothing is written at all.
  const int r = std::clamp(session.r, 0, k);
  if (session.vectors.size() < static_cast<std::size_t>(k) * static_cast<std::size_t>(r)) return;
  const auto beta = [&](int row, int col) {
    return session.vectors[static_cast<std::size_t>(col) * static_cast<std::size_t>(k) + static_cast<std::size_t>(row)];
  };
  // General restrictions bracket the standard errors, fixed vectors nothing, the other
  // kinds the normalised vectors.
  const Brackets shown = kind == kGeneralKind    ? Brackets::kStandardErrors
                         : kind == kAllFixedKind ? Brackets::kNone
                                                 : Brackets::kNormalised;
  // Vectors are printed kBlockColumns per block and rows kBlockRows per block; every block starts
  // a new page with the headings.
  for (int c0 = 0; c0 < r; c0 += kBlockColumns) {
    const int c1 = std::min(r, c0 + kBlockColumns);
    for (int r0 = 0; r0 < k; r0 += kBlockRows) {
      write_headings(session, kVectorTable, kind);
      std::vector<std::string> labels;
      for (int i = c0; i < c1; ++i) {
        std::string label = fixed_text::pad("Vector", limits::kNameWidth);
        core::APPENDINTFIELD(label, 1, i + 1, 2);
        labels.push_back(label);
      }
      core::WRITETABLEROW(" ", 18, labels, c1 - c0, kBlockColumns, limits::kNameWidth, 1, kPage);
      for (int j = r0; j < std::min(k, r0 + kBlockRows); ++j) {
        std::vector<double> values, brackets;
        for (int i = c0; i < c1; ++i) {
          values.push_back(beta(j, i));
          const double first = beta(0, i);
          const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(k) + static_cast<std::size_t>(j);
          if (shown == Brackets::kStandardErrors)
            brackets.push_back(at < session.restricted.se.size() ? session.restricted.se[at] : limits::kMissing);
          else if (shown == Brackets::kNormalised)
            brackets.push_back(std::abs(first) <= tol ? limits::kMissing : -beta(j, i) / first);
        }
        write_value_rows(session.vector_names[static_cast<std::size_t>(j)], values, shown, brackets);
      }
      core::WRITESTARS(core::kMaxStars, kPage);
    }
  }
}

void write_long_run(const CvarSession& session) {
  const int k = session.k(), m = session.m;
  const int r = std::clamp(session.r, 0, k);
  const JohansenFit& fit = session.fit;
  // Π(row, col) = Σ_i α(row, i)·β(col, i) over the first r vectors, with α stored m per vector and
  // β k per vector.
  const auto pi = [&](int row, int col) {
    double sum = 0.0;
    for (int i = 0; i < r; ++i) {
      const std::size_t ui = static_cast<std::size_t>(i);
      sum += fit.alpha[ui * static_cast<std::size_t>(m) + static_cast<std::size_t>(row)] *
             fit.beta[ui * static_cast<std::size_t>(k) + static_cast<std::size_t>(col)];
    }
    return sum;
  };
  for (int c0 = 0; c0 < k; c0 += kBlockColumns) {
    const int c1 = std::min(k, c0 + kBlockColumns);
    for (int r0 = 0; r0 < m; r0 += kBlockRows) {
      write_headings(session, kLongRunTable, kUnrestrictedDisplay);
      // Columns are labelled with the level rows' names, and rows with the first m names, the
      // endogenous variables.
      std::vector<std::string> labels(session.vector_names.begin() + c0, session.vector_names.begin() + c1);
      core::WRITETABLEROW(" ", 18, labels, c1 - c0, kBlockColumns, limits::kNameWidth, 1, kPage);
      for (int j = r0; j < std::min(m, r0 + kBlockRows); ++j) {
        std::vector<double> values;
        for (int l = c0; l < c1; ++l) values.push_back(pi(j, l));
        write_value_rows(session.vector_names[static_cast<std::size_t>(j)], values, Brackets::kNone, {});
        // A blank line follows each row, since the long-run matrix has no bracket line.
        core::WRITELINE("", kPage);
      }
      core::WRITESTARS(core::kMaxStars, kPage);
    }
  }
}

}  // namespace

bool JOHANSENESTIMATE(std::span<const double> data, int nobs, CvarSession& session, double tol) {
  const int i1 = session.m + session.e;
  // The list must name m + e I(1) variables followed by d I(0) ones, and the sample needs p
  // observations before start, all inside the data.
  if (static_cast<int>(session.list.size()) != i1 + session.d || session.p < 1 || session.n < 1 ||
      session.start - session.p < 1 || session.start + session.n - 1 > nobs)
    throw std::invalid_argument("JOHANSENESTIMATE: list or sample does not fit the data");
  // Example: start = 5, p = 2, n = 10 give first = 2 (observation 3) and rows = 12, so the levels
  // cover observations 3 to 14.
  const std::size_t first = static_cast<std::size_t>(session.start - session.p - 1);
  const std::size_t rows = static_cast<std::size_t>(session.n + session.p);
  session.levels.clear();
  session.stationary.clear();
  for (int i = 0; i < i1; ++i) {
    const auto column = column_of(data, nobs, session.list[static_cast<std::size_t>(i)]);
    session.levels.insert(session.levels.end(), column.begin() + static_cast<std::ptrdiff_t>(first),
                          column.begin() + static_cast<std::ptrdiff_t>(first + rows));
  }
  for (int i = i1; i < i1 + session.d; ++i) {
    const auto column = column_of(data, nobs, session.list[static_cast<std::size_t>(i)]);
    // The I(0) block starts at observation start and has no initial values.
    const std::size_t from = first + static_cast<std::size_t>(session.p);
    session.stationary.insert(session.stationary.end(), column.begin() + static_cast<std::ptrdiff_t>(from),
                              column.begin() + static_cast<std::ptrdiff_t>(from + static_cast<std::size_t>(session.n)));
  }
  core::SHOWCALCULATING();
  const JohansenFailure failure = johansen_estimate(session.johansen_data(), tol, session.fit);
  core::STOPCALC();
  switch (failure) {
    case JohansenFailure::kNone: return true;
    case JohansenFailure::kSingular: core::SHOWMSGFILE(core::msg::kSingularMatrix); return false;
    case JohansenFailure::kEigen: core::SHOWOK(core::kWarning, core::kNoHelp, core::kEigenFailureText); return false;
  }
  // A JohansenFailure value outside the three handled ones ends here as false, with no message.
  return false;
}

void JOHANSENRESULTS(const CvarSession& session, int kind, int table_code, double tol) {
  // A bad kind, a bad table code, or a restricted kind with the long-run table returns before the
  // page is opened.
  if (kind < kUnrestrictedDisplay || kind > kAllFixedKind) return;
  if (table_code != kVectorTable && table_code != kLongRunTable) return;
  if (restricted_kind(kind) && table_code != kVectorTable) return;
  core::SHOWRESULTS(core::kOpenPage);
  if (table_code == kVectorTable) {
    write_vectors(session, kind, tol);
    // The LR test follows the vector table only for restricted kinds.
    if (restricted_kind(kind)) write_restriction_test(session, kind);
  } else {
    write_long_run(session);
  }
  core::SHOWRESULTS(core::kShowPage);
}

}  // namespace qorv::multi
