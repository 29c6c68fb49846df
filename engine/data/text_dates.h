// The dates of a delimited text file's first column: which frequency and start they give,
// and whether they follow one another.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/data/date_token.h"
#include "shared/obs_calendar.h"

namespace qorv::data {

/// The date of one data row.
struct RowDate {
  DateToken date;    ///< the parsed date
  std::string text;  ///< the date as written
  std::size_t line;  ///< line number in the file (from 1)
};

/// How the dates of the rows map to the data set's frequency and start.
struct Dating {
  int frequency = obs_calendar::kUndated;
  int periods_per_year = 1;
  int start_year = 1;
  int start_period = 1;
  int century = 0;
  bool date_columns = false;  ///< DAY, MONTH and YEAR go in front of the variables
  /// Period of a day-date row within its year under the settled frequency: 0 takes the
  /// month as it stands, 2 halves, 4 quarters.
  int month_grouping = 0;
  /// The order taken when the dates read day first and month first alike.
  enum class BothOrders { kNo, kDayFirstTaken, kMonthFirstTaken } both_orders = BothOrders::kNo;
  /// Months numbered with two digits that reach no month above 4, read as halves (2) or
  /// quarters (4); else 0.
  int months_as = 0;
  int largest_month = 0;  ///< the largest month of day dates
};

/// True for a plain observation number (undated data).
bool is_observation_number(const DateToken& d);

/// Settles the dates of the first column, day-month-year where that reading holds. The
/// whole column is read month-day-year instead when every row reads that way and settles,
/// and either some row is no day-month-year date (`day_first_refusal`, the refusal it
/// would give) or the day-month-year dates follow one another at no frequency while the
/// month-day-year ones do; when both readings settle, the one taken is noted. Dates settle
/// when they are all written alike and follow one another at their frequency; day dates
/// of undated data must rise from row to row. Months without days give monthly data when
/// one is written by name, else the frequency their largest month gives (1 annual, 2
/// halves, 3 or 4 quarters, more months; a note says so for halves and quarters of months
/// written with two digits). Empty message on success (`rows` then hold the
/// dates as read); else the refusal, naming the line and the dates.
std::string settle_column(std::vector<RowDate>& rows, const std::string& day_first_refusal, Dating& out);

/// The notes on how the dates were read (empty when there is nothing to say).
std::string dating_note(const std::vector<RowDate>& rows, const Dating& dating);

}  // namespace qorv::data
