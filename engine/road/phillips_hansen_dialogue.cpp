/*
 * Supplies the fully modified estimator's user dialogue as a struct of two callbacks. choose asks
 * for the drift, then the lag window, then the window's length, and stops with nothing at the
 * first answer outside its range. report shows the message for each way an estimate can end. The
 * struct is built once and lent by reference.
 */
#include "engine/road/phillips_hansen_dialogue.h"

#include "engine/core/dialog_bridge.h"
#include "engine/core/menu_system.h"
#include "engine/core/message_lines.h"
#include "engine/core/workspace.h"
#include "shared/exchange_slots.h"

namespace qorv::road {

namespace {

using single::PhillipsHansenChoices;
using single::PhillipsHansenEnd;

/// The window length: the preset of slot 24 once, else asked until it lies in 0..n − 1
/// (the answer copied to slot 28). −1 when the user cancels.
int window_length(int n) {
  int value = 0;
  bool ask = true;
  // A preset is taken without a question, but one outside 0..n − 1 beeps and leads to asking; only
  // asked answers are copied to the output slot.
  if (core::slot(slots::kSingleEqOption) != slots::kUnset) {
    value = core::take_preset(slots::kSingleEqOption);
    ask = false;
  }
  for (;;) {
    if (ask) {
      int status = 0;
      core::ASKINTEGER(core::kNoHelp, value, status, "Length of lag window?");
      if (status != core::kDialogOk) return -1;
      core::set_slot(slots::kSingleEqOptionOut, value);
    }
    // For n = 10 the accepted lengths are 0..9; for n ≤ 0 no length is accepted, so only a cancel
    // ends the loop.
    if (value >= 0 && value <= n - 1) return value;
    core::BEEP();
    ask = true;
  }
}

/// The drift (menu 1011), the lag window (menu 1018) and its length.
std::optional<PhillipsHansenChoices> choose(int n) {
  PhillipsHansenChoices chosen;
  core::DRIFTMENU(chosen.drift);
  // Any drift code other than 1 or 2 ends the dialogue before the lag-window menu is shown.
  if (chosen.drift != 1 && chosen.drift != 2) return std::nullopt;
  core::LAGWINDOWMENU(chosen.window);
  if (chosen.window < 1 || chosen.window > 4) return std::nullopt;
  chosen.length = window_length(n);
  if (chosen.length < 0) return std::nullopt;
  return chosen;
}

/// The message of a refusal; nothing for an estimate or a question left.
void report(PhillipsHansenEnd end) {
  switch (end) {
    case PhillipsHansenEnd::kEstimated:
    case PhillipsHansenEnd::kLeft: break;
    case PhillipsHansenEnd::kConstantRegressor:
      core::SHOWOK(core::kError, core::kNoHelp, " Please do not include an intercept term among your regressors!");
      break;
    case PhillipsHansenEnd::kSampleGap: core::SHOWMSGFILE(core::msg::kSampleGap); break;
    case PhillipsHansenEnd::kSampleTooShort: core::SHOWMSGFILE(core::msg::kSampleTooShort); break;
    case PhillipsHansenEnd::kCollinear: core::SHOWOK(core::kError, core::kNoHelp, " Regressors are collinear! "); break;
    case PhillipsHansenEnd::kSingularLongRun:
      core::SHOWOK(core::kError, core::kNoHelp,
                   "The long run variance of the differenced regressors cannot be inverted. Please check for a "
                   "trended regressor or use another lag window!");
      break;
    case PhillipsHansenEnd::kSmallOmega:
      core::SHOWOK(core::kError, core::kNoHelp, "Small or -ve standard error. Please use another lag window!");
      break;
  }
}

}  // namespace

const single::PhillipsHansenDialogue& phillips_hansen_dialogue() {
  // Built on the first call as a function-local static.
  static const single::PhillipsHansenDialogue dialogue{.choose = choose, .report = report};
  return dialogue;
}

}  // namespace qorv::road
