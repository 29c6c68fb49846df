// printed-check: reads a runner transcript on standard input, writes it through unchanged,
// and compares the figures an expectations file names with their reference values at the
// digits printed. Usage: qorv-run ... | printed-check FILE
//
// FILE has one step a line, fields separated by " | "; "#" starts a comment line:
//   after | TEXT
//       moves past the first line (from the current one on) that holds TEXT
//   number | LABEL | N | SET/FILE.csv | CASE | QUANTITY
//       finds the first line (from the current one on) whose text starts with LABEL and a
//       blank and whose N-th blank-separated word after the label is a printed number (a
//       trailing "[...]" probability dropped), and compares that number with QUANTITY of
//       CASE in the reference file (a path under tests/reference); the line stays current
// Every step writes "printed-check: ok ..." or "printed-check: MISMATCH ..."; the exit
// status is 1 when any step failed, 2 for an unreadable expectations file.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/single/macro_reference.h"
#include "tests/support/printed_number.h"

namespace {

using qorv::testing::Printed;

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t bar = line.find(" | ", from);
    out.push_back(qorv::testing::trim(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from)));
    if (bar == std::string::npos) return out;
    from = bar + 3;
  }
}

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

struct Checker {
  std::vector<std::string> page;
  std::size_t at = 0;  // the current line
  bool failed = false;

  void fail(const std::string& step, const std::string& why) {
    std::cout << "printed-check: MISMATCH " << step << ": " << why << "\n";
    failed = true;
  }

  void after(const std::string& step, const std::string& text) {
    for (std::size_t i = at; i < page.size(); ++i)
      if (page[i].find(text) != std::string::npos) {
        at = i + 1;
        std::cout << "printed-check: ok " << step << "\n";
        return;
      }
    fail(step, "no such line");
  }

  /// The N-th word after `label` on `line` as a printed number, when the line starts
  /// with the label and that word is one.
  static bool figure_of(const std::string& line, const std::string& label, int n, std::string& word, Printed& p) {
    const std::string text = qorv::testing::trim(line);
    if (text.size() <= label.size() || !text.starts_with(label) || text[label.size()] != ' ') return false;
    const auto words = words_of(text.substr(label.size()));
    if (n < 1 || static_cast<std::size_t>(n) > words.size()) return false;
    word = words[static_cast<std::size_t>(n - 1)];
    word = word.substr(0, word.find('['));
    return qorv::testing::read_printed(word, p);
  }

  void number(const std::string& step, const std::vector<std::string>& f) {
    const int n = std::stoi(f[2]);
    std::string word;
    Printed p;
    std::size_t i = at;
    while (i < page.size() && !figure_of(page[i], f[1], n, word, p)) ++i;
    if (i == page.size()) return fail(step, "no row " + f[1] + " with a figure in word " + f[2]);
    at = i;
    const auto expected = qorv::testing::read_expected(std::string(ZV_REFERENCE_DIR) + "/" + f[3], f[4]);
    const auto e = expected.find(f[5]);
    if (e == expected.end()) return fail(step, "no reference " + f[4] + " " + f[5] + " in " + f[3]);
    if (!qorv::testing::agrees_as_printed(p, e->second)) {
      std::ostringstream why;
      why.precision(17);
      why << "printed " << word << ", reference " << e->second.value;
      return fail(step, why.str());
    }
    std::cout << "printed-check: ok " << step << " = " << word << "\n";
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qorv-run ... | printed-check FILE\n";
    return 2;
  }
  std::ifstream steps(argv[1]);
  if (!steps) {
    std::cerr << "printed-check: cannot read " << argv[1] << "\n";
    return 2;
  }
  Checker check;
  for (std::string line; std::getline(std::cin, line);) {
    std::cout << line << "\n";
    check.page.push_back(line);
  }
  try {
    for (std::string line; std::getline(steps, line);) {
      if (line.empty() || line[0] == '#') continue;
      const auto f = fields_of(line);
      if (f[0] == "after" && f.size() == 2) check.after(line, f[1]);
      else if (f[0] == "number" && f.size() == 6) check.number(line, f);
      else check.fail(line, "not a step");
    }
  } catch (const std::exception& e) {
    check.fail(argv[1], e.what());
  }
  return check.failed ? 1 : 0;
}
