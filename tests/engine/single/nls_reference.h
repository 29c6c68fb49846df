// The non-linear least-squares reference (nls/cases.csv) with each case's data, and the
// NIST problems of nls/datasets.csv with their certified values.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace qorv::testing {

/// One row of nls/cases.csv with its data (every column but an "obs" label).
struct NlsCase {
  std::string name, formula;
  std::vector<double> start;
  std::vector<std::string> variables;  ///< upper case
  std::vector<double> data;            ///< column-major
  int n = 0;
  int periods_per_year = 1;
  bool converges = true;  ///< the expected outcome: estimates, or a failure with none
};

std::vector<NlsCase> nls_cases();

/// A NIST non-linear problem: its data, model and certified results.
struct NistProblem {
  std::string name, formula;
  std::vector<std::string> variables;  ///< upper case
  std::vector<double> data;            ///< column-major
  int n = 0;
  std::array<std::vector<double>, 2> starts;  ///< NIST's start 1 and start 2
  std::vector<double> estimate, std_dev;      ///< certified, one per parameter
  double residual_ss = 0.0;                   ///< certified
};

/// Every problem of nls/datasets.csv, in its order.
std::vector<NistProblem> nist_problems();

}  // namespace qorv::testing
