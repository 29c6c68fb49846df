// The GARCH estimator's dialogue: the GARCH Estimation Menu and the distribution menu,
// the lag sets in the screen editor and the variance equation's variables, the initial
// values, the damping factor, the questions asked while iterating and the messages on
// failure, lent to the estimator as a struct of callbacks.
#pragma once

#include "engine/single/garch_estimate.h"

namespace qorv::road {

/// Lines of the advice shown after a failed GARCH maximisation.
inline constexpr int kMlFailAdviceLines = 13;

/// `MLFAILADVICE`: the 13-line advice on a failed GARCH estimation, in the long-message
/// box (lines of 80 columns).
void MLFAILADVICE();

/// The dialogue of method 70, for `single::estimate_garch` and `single::install_garch_dialogue`.
const single::GarchDialogue& garch_dialogue();

}  // namespace qorv::road
