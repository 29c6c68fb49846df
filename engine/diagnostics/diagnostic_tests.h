// The table of diagnostic tests written after a single-equation estimate: the residual
// tests of every estimate, each as a Lagrange-multiplier statistic and, where defined,
// its F version; then the predictive-failure and stability tests when observations after
// the sample were kept back.
#pragma once

#include <string_view>
#include <vector>

#include "engine/diagnostics/diagnostic_rows.h"

namespace qorv::diagnostics {

/// A row of the diagnostic tests table and its footnote. The rows are lettered A, B, ...
/// in the order they are listed, and each footnote carries its row's letter.
struct DiagnosticRow {
  std::string_view name;      ///< the test's name in the row
  std::string_view footnote;  ///< what the test is, under the table
  RowStatistic lm;            ///< the chi-squared form (the missing value where not computed)
  RowStatistic f;             ///< the F form (likewise)
  bool f_applicable;          ///< false: "Not applicable" in the F column
};

/// The rows of the table for the current estimate, in their order: the residual tests of
/// every estimate (listed with the rule of each in `diagnostic_tests.cpp`), then, when
/// `kept_back` observations were kept back after the sample, the predictive-failure test
/// and, when more than k were, the stability test (`chow_statistics`). Cost: that of the
/// auxiliary regressions, O(n·k²), and of the two Chow regressions when rows are kept back.
std::vector<DiagnosticRow> diagnostic_rows(int kept_back);

/// `DIAGNOSTICTESTS`: writes the table for the current estimate on `channel`: two blank
/// lines, "Diagnostic Tests" from column 32, the heading between rules, the rows of
/// `diagnostic_rows` with the observations an OLS estimate (method 1) kept back (the
/// request's predictive-failure count; none for the other methods), a rule and the
/// footnotes. Statistics that cannot be computed print "*NONE*"; no test stops the table.
void DIAGNOSTICTESTS(int channel);

}  // namespace qorv::diagnostics
