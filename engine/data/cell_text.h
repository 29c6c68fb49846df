// One data cell of a delimited text file: a number, or one of the texts that programs and
// statistical offices write for a missing value.
#pragma once

#include <string_view>

namespace qorv::data {

enum class Cell { kNumber, kMissing, kBad };

/// True for a text that stands for a missing value (blanks around it ignored): an empty
/// cell, ".", "..", "-", ":", and "NA", "N/A", "#N/A", "NaN", "Inf", "+Inf", "-Inf" in any
/// case.
bool is_missing_text(std::string_view text);

/// Reads a number in the "C" notation, a leading "+" allowed, the same in every locale:
/// false unless the whole text is one finite number.
bool read_plain_number(std::string_view text, double& value);

/// Reads one data cell: a missing-value text gives the missing value 8934567.0, a number
/// in the "C" notation (a leading "+" allowed, the same in every locale) its value;
/// anything else is `Cell::kBad`.
Cell read_cell(std::string_view text, double& value);

}  // namespace qorv::data
