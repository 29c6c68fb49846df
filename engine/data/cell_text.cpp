#include "engine/data/cell_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::data {

namespace {

/// The missing-value texts, upper case.
constexpr std::array<std::string_view, 12> kMissingTexts = {
    "", ".", "..", "-", ":", "NA", "N/A", "#N/A", "NAN", "INF", "+INF", "-INF"};

constexpr std::size_t kLongestMissingText = 4;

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
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  return ec == std::errc{} && ptr == end && std::isfinite(value);
}

Cell read_cell(std::string_view text, double& value) {
  text = fixed_text::trim(text);
  if (is_missing_text(text)) {
    value = limits::kMissing;
    return Cell::kMissing;
  }
  return read_plain_number(text, value) ? Cell::kNumber : Cell::kBad;
}

}  // namespace qorv::data
