// One data cell of a delimited text file: a number, or one of the texts that programs and
// statistical offices write for a missing value.
#pragma once

#include <string>
#include <string_view>

namespace qorv::data {

enum class Cell { kNumber, kMissing, kBad };

/// True for a text that stands for a missing value (blanks around it ignored): an empty
/// cell, ".", "..", "-", ":", and "NA", "N/A", "#N/A", "NaN", "Inf", "+Inf", "-Inf", "null"
/// in any case.
bool is_missing_text(std::string_view text);

/// Reads a number in the "C" notation, a leading "+" allowed, the same in every locale:
/// false unless the whole text is one finite number.
bool read_plain_number(std::string_view text, double& value);

/// Reads one data cell: a missing-value text gives the missing value 8934567.0, a number
/// in the "C" notation (a leading "+" allowed, the same in every locale; with
/// `decimal_mark` ',' the decimal point written as a comma, and a point no number) its
/// value; anything else is `Cell::kBad`.
Cell read_cell(std::string_view text, double& value, char decimal_mark = '.');

/// True for a number written with one decimal comma and no point ("-1000,5").
bool has_decimal_comma(std::string_view text);

/// Why a cell that `read_cell` refuses is no number, with what to change, when it is a
/// number written with thousands separators or a decimal comma; else empty.
std::string number_advice(std::string_view text);

}  // namespace qorv::data
