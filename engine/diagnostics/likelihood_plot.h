// Drawing the concentrated likelihood plot of a regression with one AR or MA error lag,
// after its estimate and from the Initial AR/MA parameter estimates menu.
#pragma once

namespace qorv::diagnostics {

/// Draws the plot for the current equation when it has exactly one AR or MA error lag
/// (`single::has_likelihood_plot`); returns false at once otherwise. Shows the "please
/// wait" notice, evaluates the criterion on the grid (`single::concentrated_likelihood_values`)
/// and hands the values to the plot writer (type 50 for MA errors, 5 for AR errors, the lag
/// as the order). Returns whether the plot was written; memory that cannot be had gives
/// the memory message and no plot.
bool plot_concentrated_likelihood();

}  // namespace qorv::diagnostics
