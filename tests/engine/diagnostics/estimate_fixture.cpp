/*
 * Supports the diagnostic tests: it finds a row, a row's letter or a footnote among the lines
 * captured from the results page, copies a workspace column, and makes an OLS estimate for the
 * tests to inspect. Rows and footnotes are found by fixed character columns, counted from 1, so a
 * table laid out differently is simply not found. estimate_ols puts the sample bounds and the
 * kept-back count into the global and driver state. It then loads the equation and sample and
 * summarises the residuals, leaving the estimation state that later calls such as the table
 * capture read.
 */
#include "tests/engine/diagnostics/estimate_fixture.h"

#include <algorithm>

#include "engine/core/driver_state.h"
#include "engine/core/workspace.h"
#include "engine/single/estimation_runner.h"
#include "engine/single/estimation_state.h"
#include "engine/single/least_squares.h"
#include "tests/engine/single/printed_numbers.h"

namespace qorv::testing {

// Observations are numbered from 1 to nobs inclusive, so element t − 1 holds observation t.
std::vector<double> workspace_column(int v) {
  std::vector<double> out;
  for (int t = 1; t <= core::globals().nobs; ++t) out.push_back(core::data_at(t, v));
  return out;
}

std::string diagnostic_line(const std::vector<std::string>& lines, std::string_view name) {
  // A row line starts "* ", has ':' in column 4 and '*' in column 23, and its label in columns
  // 5-22, once trimmed, must equal the name exactly. This means a footnote or header never
  // matches.
  const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.starts_with("* ") && columns(l, 4, 4) == ":" && columns(l, 23, 23) == "*" && trim(columns(l, 5, 22)) == name;
  });
  return it == lines.end() ? std::string() : *it;
}

char diagnostic_letter(const std::vector<std::string>& lines, std::string_view name) {
  const std::string line = diagnostic_line(lines, name);
  // Index 2 is the letter in "* A:"; '?' marks a row that is not there.
  return line.empty() ? '?' : line[2];
}

bool has_footnote(const std::vector<std::string>& lines, std::string_view text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    // A footnote is three blanks, a capital letter, a colon, and then exactly `text`. The size
    // check keeps the indexing within the line.
    return l.size() > 5 && l.starts_with("   ") && l[3] >= 'A' && l[3] <= 'Z' && l[4] == ':' && l.substr(5) == text;
  });
}

void EstimateTest::estimate_ols(const std::vector<int>& equation, int first, int last, int kept_back) {
  auto& g = core::globals();
  g.sample_start = first;
  g.sample_end = last;
  // The kept-back count goes into the driver state, not the estimate, and is set before the
  // equation is taken.
  core::driver_state().predictive_failure = kept_back;
  single::take_equation(equation);
  single::begin_estimate(single::method::kOls);
  // ASSERT_TRUE in a void function returns only from estimate_ols, so the calling test goes on and
  // must check the estimation status itself.
  ASSERT_TRUE(single::load_sample());
  double mean_square = 0.0, loglik = 0.0;
  // The mean square and log-likelihood come back through references and are not used here.
  single::RESIDUALSUMMARY(mean_square, loglik, false);
}

std::vector<std::string> EstimateTest::page(const std::function<void()>& write) { return page_lines(write); }

}  // namespace qorv::testing
