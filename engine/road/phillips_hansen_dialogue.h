// The fully modified estimator's dialogue: the drift and lag-window menus, the window's
// length, and the messages of its refusals, lent to the estimator as a struct of callbacks.
#pragma once

#include "engine/single/phillips_hansen.h"

namespace qorv::road {

/// The dialogue of method 81, for `single::estimate_phillips_hansen` and
/// `single::install_phillips_hansen_dialogue`.
const single::PhillipsHansenDialogue& phillips_hansen_dialogue();

}  // namespace qorv::road
