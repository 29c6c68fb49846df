/*
 * Drives the adjusted-variance part of the post-regression menus. LAGWINDOWSUMS loops on menu 1003
 * until it has a standard choice, a way back, or an adjusted matrix from
 * estimate_adjusted_variance, and records the choice and truncation point in the workspace
 * globals. adjusted_variance_option repeats it, printing the standard matrix directly or opening
 * menu 1033 on an adjusted one, where the table, the matrix and the Wald tests all use that
 * matrix.
 */
#include "engine/diagnostics/adjusted_variance_menu.h"

#include <string>

#include "engine/core/channels.h"
#include "engine/core/dialog_bridge.h"
#include "engine/core/menu_system.h"
#include "engine/core/message_lines.h"
#include "engine/core/result_tables.h"
#include "engine/core/results_page.h"
#include "engine/core/workspace.h"
#include "engine/diagnostics/post_regression_steps.h"
#include "engine/diagnostics/wald_options.h"
#include "engine/single/adjusted_variance.h"
#include "engine/single/estimation_state.h"
#include "engine/single/estimation_titles.h"
#include "engine/single/result_report.h"

namespace qorv::diagnostics {

namespace {

namespace method = single::method;

constexpr int kMatrixColumns = 4;  ///< columns of a block of the printed parameter matrix

namespace variance = core::variance;
namespace adjusted_matrix = core::adjusted_matrix;

void keep(variance::Choice option, int lag) {
  auto& g = core::globals();
  g.adjusted_variance_kind = option;
  g.truncation_lag = lag;
}

/// The truncation point of a Newey-West choice, or −1 when the user cancels.
int ask_truncation(int n) {
  for (;;) {
    int value = 0;
    int status = 0;  // the question has a Cancel button
    core::ASKINTEGER(core::kNoHelp, value, status,
                     "Specify the truncation point (can be zero).(It is recommended that no more than 1/3 of the "
                     "sample size is chosen)");
    if (status != core::kDialogOk) return -1;
    // A value outside 0..n − 1 beeps and asks again, e.g. 0..49 for n = 50.
    if (value >= 0 && value < n) return value;
    core::BEEP();
  }
}

/// The parameter matrix `matrix` (packed) scaled by `scale`² on a page of its own.
void print_matrix(const std::vector<double>& matrix, double scale) {
  const auto& s = single::estimation();
  std::vector<std::string> names = s.eqvarnames;
  int k = s.nregs;
  const int code = s.method;
  core::PRINTCOVMATRIX(code, [code] { single::BASEDONHEADER(code, core::channel::kResultsPage); }, names, k,
                       core::kParameterMatrix, kMatrixColumns, scale, matrix, k);
}

/// The standard matrix: the stored one, times SIGMA² when it is the scaled kind.
void print_standard_matrix() {
  const auto& s = single::estimation();
  // SIGMA is passed as the scale and print_matrix applies its square; other kinds print unscaled.
  print_matrix(s.variance, s.scale == single::VarianceScale::kScaled ? s.sigma : 1.0);
}

/// Menu 1033 for the adjusted matrix of `option` until option 0.
void adjusted_matrix_menu(variance::Choice option, const std::vector<double>& matrix) {
  // The choice is kept across rounds and handed to the menu again each time.
  int choice = adjusted_matrix::kTable;
  for (;;) {
    core::ADJVARIANCEMENU(choice, option);
    switch (choice) {
      case adjusted_matrix::kTable:
        core::SHOWRESULTS(core::kOpenPage);
        single::REGRESSIONTABLE(single::estimation().method, core::channel::kResultsPage, matrix);
        core::SHOWRESULTS(core::kShowPage);
        break;
      case adjusted_matrix::kMatrix:
        print_matrix(matrix, 1.0);
        break;
      case adjusted_matrix::kWald:
        single_equation_wald(RelationMode::kRestrictions, matrix);
        break;
      case adjusted_matrix::kFunctions:
        single_equation_wald(RelationMode::kFunctions, matrix);
        break;
      default:
        return;
    }
  }
}

}  // namespace

variance::Choice LAGWINDOWSUMS(std::vector<double>& matrix) {
  const auto& s = single::estimation();
  const bool available = single::has_adjusted_variance(s.method);
  // shown is both the option preselected and, after the menu, the option picked.
  int shown = available ? variance::kWhite : variance::kStandard;
  for (;;) {
    core::VARIANCEMENU(shown);
    const variance::Choice choice = variance::choice_of_option(shown);
    if (!variance::is_adjusted(choice)) {
      keep(variance::kStandard, 0);
      // Going back and asking for the standard matrix both store the standard kind with lag 0.
      return choice == variance::kBack ? variance::kBack : variance::kStandard;
    }
    if (!available) {
      core::SHOWMSGFILE(core::msg::kNotForThisMethod);
      continue;
    }
    int m = 0;
    if (variance::asks_truncation(choice)) {
      m = ask_truncation(s.nused);
      if (m < 0) {
        // After a cancelled truncation question the menu returns with back preselected.
        shown = variance::kBack;
        continue;
      }
    }
    const BusyNotice busy;
    matrix = single::estimate_adjusted_variance(choice, m);
    // An empty matrix means none could be computed, and the menu is shown again.
    if (matrix.empty()) {
      core::SHOWMSGFILE(core::msg::kNotForThisMethod);
      continue;
    }
    keep(choice, m);
    return choice;
  }
}

void adjusted_variance_option() {
  for (;;) {
    // A fresh matrix each round, so an earlier adjusted matrix never carries over.
    std::vector<double> matrix;
    const variance::Choice option = LAGWINDOWSUMS(matrix);
    if (option == variance::kBack) return;
    if (option == variance::kStandard) {
      print_standard_matrix();
    } else {
      adjusted_matrix_menu(option, matrix);
    }
  }
}

}  // namespace qorv::diagnostics
