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

/// Finds the layout of `records`. Empty message on success, else the refusal: text that is
/// no plain text, no filled row, a title above the names, a quote that is not closed.
std::string find_layout(const TextRecords& records, TextLayout& out);

}  // namespace qorv::data
