/*
 * Classifies the text of one data cell as missing, a number or bad, and explains common reasons a
 * cell could not be read. read_cell checks the missing-value list first, then, for a decimal-comma
 * file, turns commas into points. read_plain_number does the strict parse with std::from_chars.
 * number_advice uses is_grouped and has_decimal_comma to tell a thousands separator from a decimal
 * comma.
 */
#include "engine/data/cell_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "shared/digit_text.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::data {

namespace {

/// The missing-value texts, upper case.
constexpr std::array<std::string_view, 13> kMissingTexts = {
    "", ".", "..", "-", ":", "NA", "N/A", "#N/A", "NAN", "INF", "+INF", "-INF", "NULL"};

// This is the length of the longest entry in kMissingTexts, such as "NULL" or "#N/A". Longer text
// is rejected before it is copied and upper-cased.
constexpr std::size_t kLongestMissingText = 4;

/// True for digits in groups apart by `separator`: one to three digits, then groups of
/// exactly three ("1,234,567").
bool is_grouped(std::string_view text, char separator) {
  // For example, "1,234,567" splits into "1", "234" and "567" and passes. "12,34" fails on its
  // short second group.
  std::size_t from = 0;
  for (std::size_t group = 0;; ++group) {
    const std::size_t end = std::min(text.find(separator, from), text.size());
    const std::string_view digits = text.substr(from, end - from);
    if (!digit_text::ISALLDIGITS(digits) || digits.size() > 3 || (group > 0 && digits.size() != 3)) return false;
    // A single group returns false, so a plain run of digits such as "1234" does not count as
    // grouped.
    if (end == text.size()) return group > 0;
    from = end + 1;
  }
}

}  // namespace

bool is_missing_text(std::string_view text) {
  text = fixed_text::trim(text);
  if (text.size() > kLongestMissingText) return false;
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return std::find(kMissingTexts.begin(), kMissingTexts.end(), upper) != kMissingTexts.end();
}

bool read_plain_number(std::string_view text, double& value) {
  // std::from_chars rejects a leading '+', so one is dropped. "+-5" keeps its '+' and therefore
  // fails.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // The whole text must be consumed. Overflow such as "1e400" sets ec, and a parsed "inf" or "nan"
  // fails isfinite.
  return ec == std::errc{} && ptr == end && std::isfinite(value);
}

Cell read_cell(std::string_view text, double& value, char decimal_mark) {
  text = fixed_text::trim(text);
  if (is_missing_text(text)) {
    value = limits::kMissing;
    return Cell::kMissing;
  }
  if (decimal_mark == ',') {
    // In decimal-comma mode any point makes the cell bad, so "1.234,5" gives kBad.
    if (text.find('.') != std::string_view::npos) return Cell::kBad;
    std::string pointed(text);
    // Every comma is replaced, so "1,2,3" becomes "1.2.3" and fails to parse.
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    return read_plain_number(pointed, value) ? Cell::kNumber : Cell::kBad;
  }
  return read_plain_number(text, value) ? Cell::kNumber : Cell::kBad;
}

bool has_decimal_comma(std::string_view text) {
  text = fixed_text::trim(text);
  const auto comma = text.find(',');
  // Only text with a comma and no point qualifies, and only the first comma is changed: "3,5"
  // reads as 3.5. "1,234" also passes, which is why number_advice tests for thousands first.
  if (comma == std::string_view::npos || text.find('.') != std::string_view::npos) return false;
  std::string pointed(text);
  pointed[comma] = '.';
  double value = 0.0;
  return read_plain_number(pointed, value);
}

std::string number_advice(std::string_view text) {
  text = fixed_text::trim(text);
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  const auto commas = std::count(text.begin(), text.end(), ',');
  const auto points = std::count(text.begin(), text.end(), '.');
  bool thousands = false;
  if (commas > 0 && points > 0) {
    // The last mark is the decimal point; the other one separates the thousands.
    const auto mark = text.find_last_of(",.");
    const char decimal = text[mark];
    thousands = std::count(text.begin(), text.end(), decimal) == 1 &&
                digit_text::ISALLDIGITS(text.substr(mark + 1)) &&
                is_grouped(text.substr(0, mark), decimal == ',' ? '.' : ',');
  } else if (commas > 1) {
    // Only two or more commas count as grouping here; a single comma such as "1,234" falls through
    // to the decimal-comma advice.
    thousands = is_grouped(text, ',');
  }
  if (thousands) return "it holds a thousands separator; save the numbers without thousands separators";
  if (has_decimal_comma(text))
    return "it is written with a decimal comma; save the numbers with a decimal point, or the file with "
           "semicolons between the fields";
  // An empty result means neither cause was recognised.
  return {};
}

}  // namespace qorv::data
