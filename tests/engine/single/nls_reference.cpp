/*
 * Builds the non-linear reference cases and the NIST problems from CSV files under the reference
 * directory. Both readers skip a heading row and split lines with csv_fields. Each case or problem
 * then loads its data file through read_data, which stores values column by column. NIST problems
 * also read a certified file whose parameter rows give the certified estimate, standard error and
 * both starts.
 */
#include "tests/engine/single/nls_reference.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "tests/engine/single/macro_reference.h"

namespace qorv::testing {

namespace {

std::string nls_file(const std::string& name) { return std::string(ZV_REFERENCE_DIR) + "/nls/" + name; }

/// Reads the data file `name` (a heading row, an optional "obs" label column) into upper
/// case variable names and column-major values.
void read_data(const std::string& name, std::vector<std::string>& variables, std::vector<double>& values,
               int& n) {
  std::ifstream data(nls_file(name));
  std::string line;
  std::getline(data, line);
  auto heading = csv_fields(line);
  // A first column headed "obs" is a label. It is skipped in the heading and in every data row
  // alike, so names and values stay aligned.
  const bool labelled = heading[0] == "obs";
  for (std::size_t j = labelled ? 1 : 0; j < heading.size(); ++j) {
    for (char& ch : heading[j]) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    variables.push_back(heading[j]);
  }
  std::vector<std::vector<double>> rows;
  while (std::getline(data, line)) {
    const auto v = csv_fields(line);
    rows.emplace_back();
    for (std::size_t j = labelled ? 1 : 0; j < v.size(); ++j) rows.back().push_back(csv_number(v[j]));
  }
  n = static_cast<int>(rows.size());
  // Rows are transposed to column-major order. With two variables and three rows, values become a1
  // a2 a3 b1 b2 b3, the layout install_nonlinear indexes.
  for (std::size_t j = 0; j < variables.size(); ++j)
    for (const auto& r : rows) values.push_back(r[j]);
}

}  // namespace

std::vector<NlsCase> nls_cases() {
  std::vector<NlsCase> out;
  std::ifstream cases(nls_file("cases.csv"));
  std::string line;
  std::getline(cases, line);
  while (std::getline(cases, line)) {
    const auto f = csv_fields(line);
    NlsCase c;
    c.name = f[0];
    c.formula = f[2];
    // Field 7 holds the periods per year, and field 8 says whether the case is expected to
    // converge. Field 4 holds the start values separated by blanks.
    c.periods_per_year = static_cast<int>(csv_number(f[7]));
    c.converges = f[8] == "converged";
    std::istringstream start(f[4]);
    for (double v; start >> v;) c.start.push_back(v);
    read_data(f[1], c.variables, c.data, c.n);
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<NistProblem> nist_problems() {
  std::vector<NistProblem> out;
  std::ifstream sets(nls_file("datasets.csv"));
  std::string line;
  std::getline(sets, line);
  while (std::getline(sets, line)) {
    // The leading fields hold no commas; only the quoted source at the end does.
    const auto f = csv_fields(line);
    NistProblem p;
    p.name = f[0];
    p.formula = f[5];
    read_data(p.name + "/data.csv", p.variables, p.data, p.n);
    std::ifstream certified(nls_file(p.name + "/certified.csv"));
    // The heading line of the certified file is read into line and discarded.
    std::getline(certified, line);
    while (std::getline(certified, line)) {
      const auto c = csv_fields(line);
      if (c[0] == "residual_ss") p.residual_ss = csv_number(c[1]);
      // Only rows named 'b' followed by a digit are parameters. Because of that, the residual_ss
      // row is skipped after its value is taken, and the parameters keep the file's row order.
      if (c[0].size() < 2 || c[0][0] != 'b' || !std::isdigit(static_cast<unsigned char>(c[0][1]))) continue;
      p.estimate.push_back(csv_number(c[1]));
      p.std_dev.push_back(csv_number(c[2]));
      p.starts[0].push_back(csv_number(c[3]));
      p.starts[1].push_back(csv_number(c[4]));
    }
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace qorv::testing
