/*
 * Builds the grid's title and, for cointegrating vectors, the parameter names, then shows a
 * working copy of the values until the user cancels or accepts only finite numbers. `flag` is set
 * to 1 before the grid opens and becomes 0 only when an accepted copy is written back, so every
 * refusal and every cancel leaves it 1.
 */
#include "engine/core/initial_values.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/dialog_bridge.h"
#include "engine/core/report_lines.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::core {

int initial_values_help(int kind) {
  switch (kind) {
    case kNonLinearFormula: return 20341;
    case kArmaParameters: return 2023;
    case kCointegratingVectors: return 20209;
    default: return 117;
  }
}

void EDITINITVALUES(std::span<double> values, std::vector<std::string>& names, int kind, int& flag,
                    std::span<const std::string> formula) {
  const int n = static_cast<int>(values.size());
  std::string title = fixed_text::pad(" Editing initial parameter estimates.\r\n", charset::kPromptWidth);
  if (kind == kCointegratingVectors) {
    const int m = flag;
    flag = 1;
    // Integer division: with n = 7 and m = 3 there are r = 2 vectors, and the seventh value keeps
    // the blank name set just below.
    const int r = m >= 1 ? n / m : 0;
    if (m < 1 || r < 1) {
      SHOWMESSAGE(" No cointegrating vector to edit!");
      return;
    }
    if (r > kMaxVectors) {
      SHOWMESSAGE(" Too many cointegrating vectors: at most 26 can be edited!");
      return;
    }
    names.assign(static_cast<std::size_t>(n), std::string(limits::kNameWidth, ' '));
    for (int i = 0; i < r; ++i)
      for (int j = 1; j <= m; ++j)
        names[static_cast<std::size_t>(i * m + j - 1)] =
            fixed_text::pad(std::string(1, static_cast<char>('A' + i)) + std::to_string(j), limits::kNameWidth);
    const std::string count = std::to_string(m);
    APPENDTEXT(title, 1, " A1 to A" + count + " are assigned to parameters of");
    APPENDTEXT(title, 1, "vector 1.");
    if (r >= 2) APPENDTEXT(title, 1, " B1 to B" + count + " are assigned to parameters of vector 2 and so on.");
    APPENDTEXT(title, 1, " Specify/edit initial values of cointegrating vectors.");
  } else if (kind == kNonLinearFormula) {
    APPENDTEXT(title, 1, " Non-linear regression formula:");
    for (const std::string& line : formula)
      if (!fixed_text::trim(line).empty()) APPENDTEXT(title, 1, fixed_text::trim_right(line));
  }
  flag = 1;
  // The grid edits this copy, so a cancel leaves `values` untouched.
  std::vector<double> work(values.begin(), values.end());
  // Every value needs a name beside it; names already present beyond the values are kept.
  if (names.size() < work.size()) names.resize(work.size(), std::string(limits::kNameWidth, ' '));
  while (true) {
    int status = kDialogCancel;
    ASKVALUES(work, names, initial_values_help(kind), status, title);
    if (status != kDialogOk) return;
    const auto unusable = std::find_if(work.begin(), work.end(), [](double v) { return !std::isfinite(v); });
    if (unusable == work.end()) break;
    // Named as the grid shows it; every value that is not a number goes back to what it was.
    const auto at = static_cast<std::size_t>(unusable - work.begin());
    SHOWOK(kError, kNoHelp,
           "The initial value of " + std::string(fixed_text::trim(names[at])) + " must be a finite number!");
    // Finite edits survive the retry; only the non-finite ones are reset from `values`.
    for (std::size_t i = 0; i < work.size(); ++i)
      if (!std::isfinite(work[i])) work[i] = values[i];
  }
  std::copy(work.begin(), work.end(), values.begin());
  flag = 0;
}

}  // namespace qorv::core
