// An estimate on the reference macro data to run the residual tests on, and the lines a
// report routine writes on the results page.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/single/macro_fixture.h"

namespace qorv::testing {

/// The static consumption function of the macro data: LC on INPT, LY, INFL and R.
inline const std::vector<int> kStatic = {macro::kLc, macro::kIntercept, macro::kLy, macro::kInfl, macro::kR};

/// The workspace column of variable v over the whole data set.
std::vector<double> workspace_column(int v);

/// The line of the diagnostic tests table whose row is named `name` (the label's columns
/// 5-22), or an empty text.
std::string diagnostic_line(const std::vector<std::string>& lines, std::string_view name);

/// The letter of the diagnostic tests table's row named `name`, or '?'.
char diagnostic_letter(const std::vector<std::string>& lines, std::string_view name);

/// Whether the table's footnotes hold `text` under a row's letter ("   X:text").
bool has_footnote(const std::vector<std::string>& lines, std::string_view text);

class EstimateTest : public MacroTest {
 protected:
  /// Estimates `equation` (variable numbers, dependent first) by OLS over observations
  /// first..last, with `kept_back` observations after the sample kept for the
  /// predictive-failure tests. The status word tells whether it succeeded.
  void estimate_ols(const std::vector<int>& equation, int first, int last, int kept_back = 0);

  /// The lines `write` puts on a fresh results page.
  std::vector<std::string> page(const std::function<void()>& write);
};

}  // namespace qorv::testing
