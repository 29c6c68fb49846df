/*
 * Drives one estimate of the current equation from the user's side. It installs the GARCH and
 * Phillips–Hansen dialogues and an iteration-limit question, then starts the estimate. When the
 * method takes them, it asks for AR/MA initial values through menu 1023, then runs the estimator
 * and shows any notice it left. After a failed estimate, a model with lags loops back to the start
 * and the menu, so other starting values can be tried or the user can leave. A model without lags
 * returns after its first attempt. The shared estimation state carries the status word and the
 * stored coefficients throughout.
 */
#include "engine/road/run_estimation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/dialog_bridge.h"
#include "engine/core/initial_values.h"
#include "engine/core/iteration_limit.h"
#include "engine/core/menu_system.h"
#include "engine/core/message_lines.h"
#include "engine/diagnostics/likelihood_plot.h"
#include "engine/road/garch_dialogue.h"
#include "engine/road/phillips_hansen_dialogue.h"
#include "engine/single/estimation_runner.h"
#include "engine/single/estimation_state.h"
#include "engine/single/failure_notice.h"
#include "engine/single/limit_question.h"

namespace qorv::road {

using namespace single;

// Pads only on the left and never truncates: 102 becomes "   102", while a seven-digit value keeps
// all its digits and widens the field.
std::string limit_text(std::string_view head, int value) {
  std::string field = std::to_string(value);
  if (field.size() < 6) field.insert(0, 6 - field.size(), ' ');
  return std::string(head) + field + ")";
}

namespace {

/// How an AR or MA estimate starts, as menu 1023 settles it.
enum class Start { kLeave, kProgramValues, kUserValues };

/// The Initial AR/MA parameter estimates menu (1023). Option 3, the concentrated
/// likelihood plot, is offered (and preselected) only for a single lag; after the plot the
/// menu comes back with the user's values offered.
Start initial_values_menu() {
  auto& s = estimation();
  const bool one_lag = s.arma_lags.size() == 1;
  std::vector<std::string> rows = {" Initial AR/MA parameter estimates", " Return to Backtracking Menu",
                                   " Initial estimates supplied by program", " Initial estimates supplied by you"};
  if (one_lag) rows.emplace_back(" Plot of concentrated log-likelihood/IV minimand");
  // Preselects the plot when it is offered, otherwise the program's own values.
  int choice = one_lag ? 3 : 1;
  while (true) {
    int menu_number = 1023;
    core::SHOWMENU(rows, 0, one_lag ? 3 : 2, choice, menu_number);
    switch (choice) {
      case 1: return Start::kProgramValues;
      case 2: {
        const bool ma = method_row(s.method).lags == ErrorLags::kMa;
        std::vector<std::string> names;
        for (const int lag : s.arma_lags) {
          std::string field = std::to_string(lag);
          if (field.size() < 2) field.insert(0, 2 - field.size(), ' ');
          names.push_back((ma ? "MA lag" : "AR lag") + field);
        }
        std::vector<double> values(names.size(), 0.0);
        int flag = 0;
        // Each edited value starts at 0. A flag of 0 accepts them; any other flag breaks back into
        // the loop with option 2 still selected, so the menu reappears.
        core::EDITINITVALUES(values, names, core::kArmaParameters, flag);
        if (flag == 0) {
          // The AR/MA values go right after the nregs regression coefficients in the result block;
          // with 3 regressors they fill slots kCoefficients+3 onward.
          std::copy(values.begin(), values.end(), s.result.begin() + block::kCoefficients + s.nregs);
          return Start::kUserValues;
        }
        break;
      }
      case 3:
        diagnostics::plot_concentrated_likelihood();
        choice = 2;
        break;
      default: return Start::kLeave;
    }
  }
}

}  // namespace

namespace {

/// What the estimator left to tell about its failure.
void show_notice(const FailureNotice& notice) {
  switch (notice.kind) {
    case FailureNotice::Kind::kNone: break;
    case FailureNotice::Kind::kMessageFile: core::SHOWMSGFILE(notice.lines); break;
    case FailureNotice::Kind::kError: core::SHOWOK(core::kError, core::kNoHelp, notice.text); break;
    case FailureNotice::Kind::kNoMemory: core::DISKSPACEMESSAGE(); break;
  }
}

}  // namespace

void refuse_method(int code) {
  core::SHOWOK(core::kInformation, core::kNoHelp,
               std::string(method_name(code)) + " is not available in this version of Zelvorin.");
}

void RUNESTIMATION(bool interactive) {
  auto& s = estimation();
  install_garch_dialogue(&garch_dialogue());
  install_phillips_hansen_dialogue(&phillips_hansen_dialogue());
  // Static, so the address handed to install_limit_question stays valid after this function
  // returns.
  static const LimitHandler ask_at_limit = [](int& limit, bool& abandon, bool& print) {
    core::ITERATIONLIMIT(limit, true, abandon, print);
  };
  install_limit_question(&ask_at_limit);
  while (true) {
    // Runs on every pass, so a retry after a failed estimate with lags begins again from a fresh
    // start.
    if (!start_estimate()) {
      core::SHOWOK(core::kError, core::kNoHelp,
                   limit_text("Too many observations/variables (>", block::kMaxSeries));
      return;
    }
    const bool has_lags = !s.arma_lags.empty() && method_row(s.method).initial_values;
    if (has_lags) {
      const Start start = initial_values_menu();
      if (start == Start::kLeave) {
        s.status = status::kFailed;
        return;
      }
      s.user_initial_values = start == Start::kUserValues;
      core::SHOWCALCULATING();
    }
    const EstimateOutcome outcome = estimate_equation(interactive);
    // The notice is taken and shown before the outcome is acted on, so an estimator's own message
    // comes before the refusal or exact-fit message.
    show_notice(take_notice());
    switch (outcome) {
      case EstimateOutcome::kEstimated: return;
      case EstimateOutcome::kNotAvailable: refuse_method(s.method); break;
      case EstimateOutcome::kExactFit: core::SHOWMSGFILE(core::msg::kExactFit); break;
      case EstimateOutcome::kFailed: break;
    }
    // Without lags there are no initial values to change, so a failed attempt ends here with the
    // status the estimator left.
    if (!has_lags) return;
  }
}

}  // namespace qorv::road
