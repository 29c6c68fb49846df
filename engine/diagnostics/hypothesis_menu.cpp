// The Hypothesis Testing Menu of the post-regression dialogue.
#include <string>
#include <vector>

#include "engine/core/channels.h"
#include "engine/core/dialog_bridge.h"
#include "engine/core/menu_system.h"
#include "engine/core/message_lines.h"
#include "engine/core/results_page.h"
#include "engine/diagnostics/arch_test.h"
#include "engine/diagnostics/cusum_plots.h"
#include "engine/diagnostics/non_nested_simulation.h"
#include "engine/diagnostics/non_nested_tests.h"
#include "engine/diagnostics/order_prompts.h"
#include "engine/diagnostics/post_regression_steps.h"
#include "engine/diagnostics/recursive_residuals.h"
#include "engine/diagnostics/residual_unit_root.h"
#include "engine/diagnostics/serial_correlation_test.h"
#include "engine/diagnostics/variable_tests.h"
#include "engine/diagnostics/wald_options.h"
#include "engine/single/estimation_state.h"
#include "shared/exchange_slots.h"
#include "shared/plot_file.h"

namespace qorv::diagnostics {

namespace {

namespace method = single::method;

using enum core::hypothesis::HypothesisOption;

constexpr std::string_view kSyntheticVariables =
    "The variables in the error correction model are constructed synthetic variables and cannot be deleted! To "
    "test linear/nonlinear restrictions on the parameters of the error correction model, choose option 7 in "
    "this menu.";

/// Option 1: the LM test of serial correlation of an order the user types. Returns true
/// when a refusal ends the dialogue.
bool serial_correlation_option(PostRegressionContext& context) {
  const auto& s = single::estimation();
  const int maximum = lm_max_order(s.nused, s.nregs);
  if (maximum < 1) {
    core::SHOWMSGFILE(core::msg::kTooFewForTest);
    return true;
  }
  // Offers the order used last time while it is still within 1..maximum, otherwise the maximum: a
  // last order of 4 with a maximum of 3 offers 3.
  const int order = ask_order("LM", maximum, context.lm_order > 0 && context.lm_order <= maximum ? context.lm_order : maximum);
  // An order of 0 means the prompt was cancelled: back to the menu with no page opened and the
  // remembered order unchanged.
  if (order == 0) return false;
  context.lm_order = order;
  core::SHOWRESULTS(core::kOpenPage);
  // The busy notice is scoped so it is gone before the page is shown; the page is shown only if
  // the test wrote to it, otherwise it is closed unseen.
  bool written = false;
  {
    BusyNotice busy;
    written = SERIALCORRELATIONTEST(order, core::channel::kResultsPage);
  }
  core::SHOWRESULTS(written ? core::kShowPage : core::kClosePageUnseen);
  return false;
}

/// Options 2 and 3: the ARCH test and the unit-root tests of the residuals. Returns true
/// when a refusal ends the dialogue.
bool arch_or_unit_root_option(int option) {
  const auto& s = single::estimation();
  if (!single::method_row(s.method).residual_arch_tests) {
    core::SHOWMSGFILE(core::msg::kNotForThisMethod);
    return true;
  }
  // Returning true below ends the whole post-regression dialogue, not just this option.
  const int maximum = arch_max_order(s.nused);
  if (maximum < 1) {
    core::SHOWMSGFILE(core::msg::kTooFewForTest);
    return true;
  }
  // Both tests share the order prompt, with a default of 1; the option only changes the prompt's
  // label and the page that is written.
  const int order = ask_order(option == kUnitRoot ? "ADF" : "ARCH", maximum, 1);
  if (order == 0) return false;
  if (option == kUnitRoot) {
    write_residual_unit_root_page(order);
  } else {
    write_arch_page(order);
  }
  return false;
}

/// Option 4: the CUSUM and CUSUMSQ plots of the recursive residuals.
void cusum_option() {
  const auto& s = single::estimation();
  if (!single::method_row(s.method).least_squares_plots) {
    core::SHOWMSGFILE(core::msg::kNotForThisMethod);
    return;
  }
  if (s.sigma < limits::kTolerance) {
    core::SHOWMSGFILE(core::msg::kExactFitRecursive);
    return;
  }
  // The plots need n − k ≥ 3: with n = 10 and k = 8, n − k = 2 and the plots are refused.
  if (s.nused - s.nregs <= 2) {
    core::SHOWMSGFILE(core::msg::kTooFewForTest);
    return;
  }
  RecursiveResiduals recursive;
  bool computed = false;
  {
    BusyNotice busy;
    computed = RECURSIVERESID(recursive);
  }
  if (!computed) return;  // the recursive residuals have said why
  const int bounds = static_cast<int>(plot_file::PlotType::kCriticalBounds);
  const CusumSeries sum = cusum(recursive.w, recursive.m, s.sigma);
  // Each plot is drawn only when its series came out non-empty, independently of the other.
  if (!sum.statistic.empty())
    plot_over_sample("Plot of Cumulative Sum of Recursive Residuals", {sum.statistic, sum.upper, sum.lower},
                     {"CUSUM", "5% bound", "5% bound"}, bounds);
  const CusumSeries squares = cusum_of_squares(recursive.w, recursive.m);
  if (!squares.statistic.empty())
    plot_over_sample("Plot of Cumulative Sum of Squares of Recursive Residuals",
                     {squares.statistic, squares.upper, squares.lower}, {"CUSUM of Sqrs", "5% bound", "5% bound"},
                     bounds);
}

}  // namespace

MenuExit hypothesis_menu(PostRegressionContext& context) {
  const int code = single::estimation().method;
  const single::MethodRow& row = single::method_row(code);
  // The first menu highlights serial correlation for methods that have the diagnostic table, and
  // Wald for all others.
  int choice = row.diagnostic_table ? kSerialCorrelation : kWald;
  for (;;) {
    core::HYPOTHESISMENU(choice);
    const int option = choice;
    // After any option the menu reopens on Back unless a branch sets another choice, as the
    // error-correction deletion branch does with Wald.
    choice = kBack;
    // Back, or any code outside the option range, returns to the post-regression menu.
    if (option <= kBack || option >= kHypothesisOptionCount) return MenuExit::kBackToPostRegression;
    // The Wald restrictions option is open to every method and always returns to this menu.
    if (option == kWald) {
      single_equation_wald(RelationMode::kRestrictions);
      continue;
    }
    // Every option below needs a method with the diagnostic table; otherwise the refusal leaves
    // this menu.
    if (!row.diagnostic_table) {
      core::SHOWMSGFILE(core::msg::kNotForThisMethod);
      return MenuExit::kBackToPostRegression;
    }
    switch (option) {
      case kSerialCorrelation:
        if (serial_correlation_option(context)) return MenuExit::kEndDialogue;
        break;
      case kArch:
      case kUnitRoot:
        if (arch_or_unit_root_option(option)) return MenuExit::kEndDialogue;
        break;
      case kCusum:
        cusum_option();
        break;
      case kDeletion:
      case kAddition:
        // Deletion is refused for the error-correction method, and for the non-linear family both
        // deletion and addition are refused.
        if (option == kDeletion && code == method::kErrorCorrection) {
          core::SHOWMESSAGE(kSyntheticVariables);
          choice = kWald;
        } else if (row.family == single::Family::kNonLinear) {
          core::SHOWMSGFILE(core::msg::kNotForThisMethod);
        } else if (option == kDeletion) {
          variable_deletion_test();
        } else {
          variable_addition_test();
        }
        break;
      case kNonNested:
      case kNonNestedOtherLhs:
        // The rival regression is compared with a least-squares estimate only.
        if (!row.least_squares_plots) core::SHOWMSGFILE(core::msg::kNotForThisMethod);
        else if (option == kNonNested) NONNESTEDTESTS();
        else NONNESTEDGENERAL();
        break;
      // Any other option in range does nothing and the menu is shown again.
      default:
        break;
    }
  }
}

}  // namespace qorv::diagnostics
