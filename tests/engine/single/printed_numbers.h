// Reading numbers off a results page as a user reads them: a field by its columns, a
// printed number with the size of its last digit, and the comparison of a printed number
// with a reference value rounded the same way.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/single/macro_reference.h"
#include "tests/support/printed_number.h"

namespace qorv::testing {

/// The blank-separated words of `line`.
inline std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

/// Columns first..last (from 1) of a line; empty past its end.
inline std::string columns(const std::string& line, int first, int last) {
  if (static_cast<int>(line.size()) < first) return "";
  return line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

/// The number printed as `text`; a text that is no number fails the test.
inline Printed parse_number(const std::string& text) {
  Printed p;
  EXPECT_TRUE(read_printed(text, p)) << text;
  return p;
}

/// The printed number agrees with the reference rounded to its printed digits.
inline ::testing::AssertionResult shows(const Printed& p, const Expected& e) {
  if (p.missing) return ::testing::AssertionFailure() << "printed *NONE*, expected " << e.value;
  if (agrees_as_printed(p, e)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "printed " << p.value << ", expected " << e.value;
}

}  // namespace qorv::testing
