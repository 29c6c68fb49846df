// A number as a results page prints it, and its comparison with a reference value at the
// digits printed. Free of the test framework, so that the runner's checker reads pages
// the way the engine's tests do.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

#include "tests/engine/single/macro_reference.h"

namespace qorv::testing {

/// A printed number: its value and the size of its last digit ("*NONE*" is missing).
struct Printed {
  bool missing = true;
  double value = 0.0;
  double unit = 0.0;
};

inline std::string trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

/// Reads `text` ("-.0123", "1.2345", ".7267E-5", "*NONE*", blanks around) into `out`;
/// false when it is no printed number.
inline bool read_printed(std::string text, Printed& out) {
  out = Printed{};
  text = trim(text);
  if (text.empty() || text == "*NONE*") return true;
  const auto e = text.find('E');
  const std::string mantissa = e == std::string::npos ? text : text.substr(0, e);
  int exponent = 0;
  if (e != std::string::npos) {
    const std::size_t from = e + 1 + (e + 1 < text.size() && text[e + 1] == '+');
    const auto [ptr, ec] = std::from_chars(text.data() + from, text.data() + text.size(), exponent);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return false;
  }
  const auto dot = mantissa.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
  const bool negative = !mantissa.empty() && mantissa[0] == '-';
  std::string digits = negative ? mantissa.substr(1) : mantissa;
  if (!digits.empty() && digits[0] == '.') digits.insert(0, "0");
  double m = 0.0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), m);
  if (digits.empty() || ec != std::errc{} || ptr != digits.data() + digits.size()) return false;
  out.missing = false;
  out.value = (negative ? -m : m) * std::pow(10.0, exponent);
  out.unit = std::pow(10.0, exponent - decimals);
  return true;
}

/// Whether the printed number agrees with `e` rounded to its printed digits: within half
/// its last digit and the reference's own tolerance.
inline bool agrees_as_printed(const Printed& p, const Expected& e) {
  if (p.missing) return false;
  const double bound = 0.5 * p.unit * (1 + 1e-9) + (e.relative ? e.tolerance * std::fabs(e.value) : e.tolerance);
  return std::fabs(p.value - e.value) <= bound;
}

}  // namespace qorv::testing
