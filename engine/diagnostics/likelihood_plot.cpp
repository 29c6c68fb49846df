/*
 * Draws the concentrated criterion plot for the current single-equation estimate, only when
 * single::has_likelihood_plot allows it. The grid values go to core::PLOTSERIES with an MA or AR
 * plot type, a title chosen by estimation method and the first AR/MA lag as the order; success
 * means status is still kPlotWritten after the call.
 */
#include "engine/diagnostics/likelihood_plot.h"

#include <new>
#include <string>
#include <vector>

#include "engine/core/dialog_bridge.h"
#include "engine/core/plot_writer.h"
#include "engine/single/estimation_state.h"
#include "engine/single/likelihood_plot.h"
#include "shared/plot_file.h"

namespace qorv::diagnostics {

namespace {

// IV methods with AR errors, with or without gaps, get the IV title and their MA counterparts the
// adjusted one; every other method gets the log-likelihood title.
const char* plot_title(int code) {
  if (code == single::method::kIvAr || code == single::method::kIvArGaps) return "Plot of the Concentrated IV Minimand";
  if (code == single::method::kIvMa || code == single::method::kIvMaGaps)
    return "Plot of the Concentrated Adjusted IV Minimand";
  return "Plot of the Concentrated Log-likelihood Function";
}

}  // namespace

bool plot_concentrated_likelihood() {
  if (!single::has_likelihood_plot()) return false;
  const auto& s = single::estimation();
  const bool ma = single::has_ma_errors(s.method);
  core::SHOWCALCULATING();
  std::vector<double> values;
  try {
    values = single::concentrated_likelihood_values();
  } catch (const std::bad_alloc&) {
    core::DISKSPACEMESSAGE();
    return false;
  }
  const int columns[] = {1};
  const std::string names[] = {std::string()};
  int type = static_cast<int>(ma ? plot_file::PlotType::kMaParameter : plot_file::PlotType::kArParameter);
  std::string title = plot_title(s.method);
  int status = core::kPlotWritten;
  core::PLOTSERIES(values, single::kLikelihoodPlotPoints, single::kLikelihoodPlotPoints, 0, 0, columns, 1, names, 0.0,
                   s.arma_lags.front(), type, title, status);
  return status == core::kPlotWritten;
}

}  // namespace qorv::diagnostics
