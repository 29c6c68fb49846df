// The data rows of a delimited text file: the first field of each row as written, and the
// values of the named variables.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/data/text_layout.h"
#include "engine/data/text_records.h"

namespace qorv::data {

/// The first field of a data row.
struct FirstField {
  std::string text;  ///< trimmed
  std::size_t line;  ///< line number in the file (from 1)
};

/// The data rows as read.
struct DataRows {
  std::vector<FirstField> first;  ///< the first field of every row
  std::vector<double> values;     ///< row after row, one value per variable named after the first column
  char decimal_mark = '.';        ///< the decimal mark of the numbers
};

/// Reads the rows from `layout.rows_at` on, `nvars` values after the first field of each.
/// Empty message on success, else the refusal: a quote not closed, a value beyond the
/// names, a cell that is no number or missing-value text, more rows or values than the
/// workspace holds, no row at all.
std::string read_data_rows(const TextRecords& records, const TextLayout& layout, std::size_t nvars,
                           DataRows& out);

}  // namespace qorv::data
