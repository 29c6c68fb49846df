// What the first column of a delimited text file holds: the dates, the observation
// numbers, or the first variable.
#pragma once

#include <string>
#include <vector>

#include "engine/data/text_dates.h"
#include "engine/data/text_rows.h"

namespace qorv::data {

/// The first column as read.
struct FirstColumn {
  bool is_variable = false;    ///< the column is the first variable of undated data
  std::vector<double> values;  ///< its values, when it is a variable
  std::vector<RowDate> dates;  ///< every row's date, when it dates the rows
  Dating dating;               ///< the frequency and start the dates give
  bool holds_values = false;   ///< a variable because it holds numbers that are no dates
};

/// Reads the first column `rows`, headed by `heading`; `only_column` when no other column
/// is named. A column whose heading names a variable and whose fields are numbers (or
/// missing) is that variable when some field is no date or observation number, or when it
/// is the only column; else its fields must be dates or observation numbers that settle
/// (`settle_column`). Empty message on success, else the refusal.
std::string read_first_column(const std::vector<FirstField>& rows, bool heading_names_a_variable,
                              bool only_column, FirstColumn& out);

}  // namespace qorv::data
