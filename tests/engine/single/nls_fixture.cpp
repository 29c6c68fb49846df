/*
 * Loads a reference problem into the session's global workspace and equation. It sets the
 * observation and variable counts, copies each series in, makes every observation the sample, then
 * reads the formula against the names just set and installs it with the start values.
 */
#include "tests/engine/single/nls_fixture.h"

#include "engine/core/engine_state.h"
#include "engine/core/workspace.h"
#include "engine/single/nonlinear_estimate.h"
#include "shared/exchange_slots.h"

namespace qorv::testing {

bool install_nonlinear(const std::vector<std::string>& variables, std::span<const double> data, int n,
                       int periods_per_year, const std::string& formula, const std::vector<double>& start) {
  auto& g = core::globals();
  g.nobs = n;
  g.nvars = static_cast<int>(variables.size());
  g.frequency = periods_per_year;
  g.periods_per_year = periods_per_year;
  g.max_vars = limits::max_vars_for(g.nobs);
  for (int v = 1; v <= g.nvars; ++v) {
    core::set_variable(v, variables[static_cast<std::size_t>(v - 1)], "");
    // Value t of variable v sits at index (v-1)*n + t-1; with n = 14, the third variable's first
    // value is data[28].
    for (int t = 1; t <= n; ++t) core::data_at(t, v) = data[static_cast<std::size_t>((v - 1) * n + t - 1)];
  }
  g.sample_start = 1;
  g.sample_end = n;
  single::NonLinearFormula read;
  // The names must already be in the workspace for the read to succeed. A formula that fails to
  // read returns false with the data installed but no equation set.
  if (single::read_nonlinear_formula(formula, core::variable_names(), read) != single::NonLinearFormulaStatus::kOk)
    return false;
  single::set_nonlinear_equation(formula, read);
  single::nonlinear_equation().values = start;
  return true;
}

}  // namespace qorv::testing
