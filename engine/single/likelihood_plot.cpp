/*
 * Evaluates the concentrated AR or MA criterion of the current equation over a fixed 21-point grid
 * of error parameters. grid_values reads the equation and instrument columns once, then calls the
 * AR or MA criterion at each grid point in order. A point whose call reports failure is recorded
 * as the missing code, so the output always has one value per grid point.
 */
#include "engine/single/likelihood_plot.h"

#include <vector>

#include "engine/core/driver_state.h"
#include "engine/core/workspace.h"
#include "engine/single/error_model_support.h"
#include "engine/single/error_models.h"
#include "engine/single/estimation_state.h"

namespace qorv::single {

namespace {

/// The criterion at every grid point, the missing code where it cannot be evaluated.
std::vector<double> grid_values(int code, int lag, bool ma) {
  const core::RegressionColumns d = equation_columns();
  const std::vector<double> w = instrument_columns();
  // While quiet lives, the criterion calls run with the interactive switch at 0; it is restored
  // when grid_values returns.
  const core::NotInteractive quiet;
  std::vector<double> values;
  for (const double r : likelihood_plot_grid(ma)) {
    double value = 0.0;
    const bool ok = ma ? concentrated_ma_criterion(d, w, code, lag, r, value)
                       : concentrated_ar_criterion(d, w, code, lag, r, value);
    values.push_back(ok ? value : limits::kMissing);
  }
  return values;
}

}  // namespace

std::array<double, kLikelihoodPlotPoints> likelihood_plot_grid(bool ma) {
  std::array<double, kLikelihoodPlotPoints> grid{};
  // (i − 10)/10 runs from −1.0 at i = 0 to 1.0 at i = 20 in steps of 0.1.
  for (int i = 0; i < kLikelihoodPlotPoints; ++i) grid[static_cast<std::size_t>(i)] = (i - 10) / 10.0;
  // For AR errors both ends are pulled in to ±0.99; the MA grid keeps ±1.
  grid.front() = ma ? -1.0 : -0.99;
  grid.back() = ma ? 1.0 : 0.99;
  return grid;
}

bool has_likelihood_plot() {
  const auto& s = estimation();
  // Exactly one error lag is needed, since the grid varies a single parameter.
  return (has_ar_errors(s.method) || has_ma_errors(s.method)) && s.arma_lags.size() == 1;
}

std::vector<double> concentrated_likelihood_values() {
  const auto& s = estimation();
  // front() needs a non-empty lag list, so this is meant only for equations that
  // has_likelihood_plot accepts.
  return grid_values(s.method, s.arma_lags.front(), has_ma_errors(s.method));
}

}  // namespace qorv::single
