// The concentrated likelihood plot of a regression with one AR or MA error lag: the
// criterion its estimator maximises (or, with instruments, minimises) as a function of the
// error parameter alone, the regression coefficients concentrated out, so that the user can
// choose a starting value or see whether the function has more than one maximum. The
// plot itself is drawn by `diagnostics::plot_concentrated_likelihood`.
#pragma once

#include <array>
#include <vector>

namespace qorv::single {

/// Points of the grid of error parameters.
inline constexpr int kLikelihoodPlotPoints = 21;

/// The grid: −0.99 (MA −1), −0.9, −0.8, ..., 0.9, 0.99 (MA 1).
std::array<double, kLikelihoodPlotPoints> likelihood_plot_grid(bool ma);

/// True when the current equation (method, lag list) has exactly one AR or MA error lag,
/// the equations that have a concentrated likelihood plot.
bool has_likelihood_plot();

/// The criterion of the current equation (method, lag list, sample, instruments) at the
/// 21 grid points, for an equation `has_likelihood_plot` takes: evaluated with the
/// interactive switch at 0 (and back at its value afterwards), a point that cannot be
/// evaluated as the missing code (a gap in the graph). The estimation state is only read.
/// Throws std::bad_alloc when memory cannot be had.
std::vector<double> concentrated_likelihood_values();

}  // namespace qorv::single
