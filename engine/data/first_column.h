// What the first column of a delimited text file holds: the dates, the observation
// numbers, or the first variable.
#pragma once

#include <string>
#include <string_view>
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
  bool holds_values = false;   ///< a variable because it holds no dates or observation numbers
  bool row_names = false;      ///< unheaded numbers that do not count the rows, read as row names
};

/// Reads the first column `rows`, headed by `heading`; `only_column` when no other column
/// is named. Observation numbers count the rows from 0 or from 1, one step at a time.
/// A column whose heading names a variable and whose fields are numbers (or missing) is:
/// the observation numbers when it counts the rows; else the dates when they settle
/// (`settle_column`); else that variable, unless it holds dates under a heading that names
/// dates (obs, date, year, period, time, ...), which are refused as dates that do not
/// follow. The only column of a file is a variable when it holds numbers. Any other
/// first column must hold dates that settle, or numbers that name the rows (an empty
/// heading over integers that skip, read as undated with a note). Empty message on
/// success, else the refusal.
std::string read_first_column(const std::vector<FirstField>& rows, std::string_view heading, bool only_column,
                              char decimal_mark, FirstColumn& out);

/// The refusal of the first of `rows` that no reading can take: no date in either order,
/// and no number or missing value. Empty when there is none.
std::string unreadable_first_field(const std::vector<FirstField>& rows, char decimal_mark);

/// The notes on what the first column was read as (empty when there is nothing to say).
std::string first_column_note(const FirstColumn& first, const std::string& name);

}  // namespace qorv::data
