// Post Regression Menu option 4: the Standard, White and Newey-West Adjusted Variance Menu
// (1003) and, for an adjusted matrix, its own menu (1033).
#pragma once

#include <vector>

#include "engine/core/menu_options.h"

namespace qorv::diagnostics {

/// `LAGWINDOWSUMS`: shows menu 1003 (White preselected for the methods with an adjusted
/// matrix, else the standard matrix) until the user goes back, asks for the standard matrix,
/// or an adjusted matrix is computed; a method without one gets message-file line 33 and the
/// menu again; the Newey-West choices ask for the truncation point (0..n − 1, Cancel back
/// to the menu). Keeps the choice and truncation point in the adjusted-variance words (the
/// standard matrix and 0 when going back) and returns the choice taken, with the adjusted
/// matrix in `matrix` for an adjusted choice.
core::variance::Choice LAGWINDOWSUMS(std::vector<double>& matrix);

/// The whole of option 4: menu 1003 until option 0; the standard matrix is printed and
/// the menu shown again; an adjusted matrix opens menu 1033 (1 the regression table with
/// the adjusted standard errors, 2 the matrix; 0 back to menu 1003).
void adjusted_variance_option();

}  // namespace qorv::diagnostics
