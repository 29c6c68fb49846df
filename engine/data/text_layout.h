// Where the parts of a delimited text file stand: the delimiter, the names row (below any
// title rows), an optional descriptions row, and the first data row.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/text_records.h"

namespace qorv::data {

/// The parts of a delimited text file.
struct TextLayout {
  char delimiter = ',';
  std::size_t names_at = 0;         ///< record of the names row (line names_at + 1)
  std::vector<std::string> header;  ///< fields of the names row, trailing empty ones dropped
  std::optional<std::vector<std::string>> descriptions;  ///< fields of the descriptions row
  std::size_t rows_at = 0;          ///< record of the first data row (size() when none)
};

/// Finds the layout of `records`. The names row is the first filled row, unless that is a
/// title: a row above one with more fields whose first field after the first is a text
/// (neither a number nor a missing value), or above such title rows (at most
/// `kTitleRowsAtMost`); a title's fields are split as the row below it when it holds no
/// delimiter of its own. The delimiter is then chosen from the names row. A names row one
/// field shorter than the first data row, whose last field is filled, gives the first
/// column no heading (R's row names). Empty message on success, else the refusal: 16- or
/// 32-bit Unicode text, no filled row, a title above the names, a quote that is not closed.
std::string find_layout(const TextRecords& records, TextLayout& out);

/// Title rows looked through above the names.
inline constexpr int kTitleRowsAtMost = 8;

/// The refusal of record `at`, whose quote is not closed: it names the line where the
/// quoted field ends when it runs on over line breaks.
std::string quote_refusal(const TextRecords& records, std::size_t at, char delimiter);

}  // namespace qorv::data
