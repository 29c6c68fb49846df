/*
 * Builds one cointegration reference case from two CSV files in a folder: data.csv holds the named
 * data columns and cases.csv holds one row per case. The row whose first field equals the
 * requested name sets the model case, the lag order p, the sample size n, the rank r and the
 * variable names by role. The matching data columns are copied and scaled into the case's own
 * level and stationary vectors. The estimation input `data` is then pointed at those vectors.
 */
#include "tests/engine/multi/coint_reference.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/engine/single/macro_reference.h"
#include "tests/engine/single/printed_numbers.h"

namespace qorv::testing {

std::string coint_reference_folder() { return std::string(ZV_REFERENCE_DIR) + "/cointegration/"; }

CointCase reference_case(const std::string& name, double scale, const std::string& folder) {
  const qorv::testing::DataTable table = qorv::testing::read_data_table(folder + "data.csv");
  std::ifstream in(folder + "cases.csv");
  std::string line;
  // Skips the header line of cases.csv.
  std::getline(in, line);
  while (std::getline(in, line)) {
    const std::vector<std::string> f = qorv::testing::csv_fields(line);
    // Only an exact match on the first field counts, and the first matching row wins.
    if (f[0] != name) continue;
    CointCase c;
    c.name = name;
    c.endogenous = words(f[2]);
    c.exogenous = words(f[3]);
    c.stationary_names = words(f[4]);
    // Fields by index: 1 is the model case, 2 to 4 are the name lists, 5 is p, 8 is n and 11 is r.
    c.r = std::stoi(f[11]);
    const std::vector<std::string>& exogenous = c.exogenous;
    const std::vector<std::string>& stationary = c.stationary_names;
    c.data.model_case = std::stoi(f[1]);
    c.data.p = std::stoi(f[5]);
    c.data.n = std::stoi(f[8]);
    c.data.m = static_cast<int>(c.endogenous.size());
    c.data.e = static_cast<int>(exogenous.size());
    c.data.d = static_cast<int>(stationary.size());
    const auto column = [&](const std::string& v) {
      for (std::size_t j = 0; j < table.names.size(); ++j)
        if (table.names[j] == v) return j;
      // Any name missing from data.csv ends the read with an exception.
      throw std::runtime_error(v + " not in data.csv");
    };
    // The sample ends with the file; the p observations before it are initial values.
    const std::size_t last = table.rows.size();
    // Needs n + p to be at most the number of rows. With 200 rows, n = 150 and p = 2, each level
    // variable takes rows 48 to 199 and each stationary variable takes rows 50 to 199.
    const std::size_t first = last - static_cast<std::size_t>(c.data.n);
    c.level_names = c.endogenous;
    c.level_names.insert(c.level_names.end(), exogenous.begin(), exogenous.end());
    // The levels are laid out variable by variable, endogenous first and then exogenous, with n +
    // p values each.
    for (const std::string& v : c.level_names)
      for (std::size_t r = first - static_cast<std::size_t>(c.data.p); r < last; ++r)
        c.levels.push_back(scale * table.rows[r][column(v)]);
    for (const std::string& v : stationary)
      for (std::size_t r = first; r < last; ++r) c.stationary.push_back(scale * table.rows[r][column(v)]);
    // The deterministic name is added only after the data are copied, so it labels a row that has
    // no values in `levels`.
    if (c.data.model_case == 2) c.level_names.push_back("Intercept");
    if (c.data.model_case == 4) c.level_names.push_back("Trend");
    c.data.levels = c.levels;
    c.data.stationary = c.stationary;
    return c;
  }
  throw std::runtime_error(name + " not in cases.csv");
}

}  // namespace qorv::testing
