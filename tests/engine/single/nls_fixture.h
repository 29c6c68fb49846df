// A non-linear reference problem installed as the session's workspace and equation.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace qorv::testing {

/// Makes `variables` (upper case, with n observations each in the column-major `data`)
/// the workspace, the whole of it the sample, and `formula` the session's equation with
/// `start` as its parameters' values. False when the formula cannot be read.
bool install_nonlinear(const std::vector<std::string>& variables, std::span<const double> data, int n,
                       int periods_per_year, const std::string& formula, const std::vector<double>& start);

}  // namespace qorv::testing
