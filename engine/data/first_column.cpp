#include "engine/data/first_column.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/data/cell_text.h"
#include "engine/data/data_set.h"
#include "engine/data/text_header.h"
#include "engine/data/text_import.h"
#include "shared/digit_text.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::data {

namespace {

using namespace text_messages;

/// Headings under which a first column holds dates (the name as the workspace holds it).
constexpr std::array<std::string_view, 13> kDateHeadings = {
    "OBS", "DATE", "DATES", "YEAR", "YEARS", "PERIOD", "TIME", "T", "QUARTER", "MONTH", "WEEK", "DAY", "TIME_PERI"};

/// Row names a note lists before "...".
constexpr std::size_t kRowNamesListed = 3;

/// The refusal of a first-column field that is no date, with what the column must hold.
std::string not_a_date(std::size_t line, std::string_view text) {
  return located(kErrorReading, line, 1,
                 quoted(text) +
                     " is not a date or an observation number; the first column must hold "
                     "the dates (e.g. 1990, 70Q1, 76M12, 30/7/83) or the observation numbers, "
                     "or the numbers of a variable named in the first row");
}

/// True for a first observation number 0 (an index counting from 0).
bool is_zero_index(std::string_view text) {
  return !text.empty() && text.find_first_not_of('0') == std::string_view::npos;
}

/// The date a plain observation number reads as.
DateToken observation_number() {
  DateToken d;
  d.kind = 1;
  d.frequency = 1;
  d.year = 1;
  return d;
}

/// True when the fields count the rows: digits only, from 0 or 1, one step at a time.
bool counts_rows(const std::vector<FirstField>& rows) {
  long expected = -1;
  for (const FirstField& row : rows) {
    long number = 0;
    const char* end = row.text.data() + row.text.size();
    if (!digit_text::ISALLDIGITS(row.text) || std::from_chars(row.text.data(), end, number).ptr != end) return false;
    if (expected < 0) {
      if (number > 1) return false;
      expected = number;
    }
    if (number != expected++) return false;
  }
  return true;
}

/// True when `heading` is one a column of dates goes under.
bool names_dates(std::string_view heading) {
  const std::string name = split_header_field(heading, 0).name;
  return std::find(kDateHeadings.begin(), kDateHeadings.end(), name) != kDateHeadings.end();
}

}  // namespace

std::string read_first_column(const std::vector<FirstField>& rows, std::string_view heading, bool only_column,
                              char decimal_mark, FirstColumn& out) {
  std::string day_first_refusal;   // the first date only the month-first reading takes
  std::string first_not_a_date;    // the first field that no reading takes as a date
  bool numbers = names_a_variable(heading);  // a named column whose fields are all numbers or missing
  bool values = false;                       // some field a number that is no date
  for (const FirstField& row : rows) {
    DateToken date = PARSEDATE(row.text);
    if (out.dates.empty() && date.kind == 0 && is_zero_index(row.text)) date = observation_number();
    // Observation numbers from 3000 up look like no date; they only have to be numbers.
    const bool numbered = !out.dates.empty() && is_observation_number(out.dates.front().date) &&
                          digit_text::ISALLDIGITS(row.text);
    double value = limits::kMissing;
    numbers = numbers && read_cell(row.text, value, decimal_mark) != Cell::kBad;
    out.values.push_back(value);
    if (date.kind == 0 && !numbered) {
      // A date the month-first reading takes may belong to a column written that way.
      if (parse_month_first(row.text).kind != 0) {
        if (day_first_refusal.empty()) day_first_refusal = not_a_date(row.line, row.text);
      } else {
        values = values || !row.text.empty();
        if (first_not_a_date.empty()) first_not_a_date = not_a_date(row.line, row.text);
      }
    }
    out.dates.push_back({date, row.text, row.line});
  }
  const bool counts = counts_rows(rows);
  const bool integers = is_observation_number(out.dates.front().date);
  const auto variable = [&out](bool note) {
    out.is_variable = true;
    out.holds_values = note;
    out.dating = Dating{};
    return std::string();
  };
  if (numbers) {
    if (only_column) return variable(values);
    if (!counts && (values || integers)) return variable(true);
    // Dates with a gap or a blank: refused under a date's heading, else numbers of their own.
    const bool dates_heading = names_dates(heading);
    if (!first_not_a_date.empty()) return dates_heading ? first_not_a_date : variable(true);
    std::string problem = settle_column(out.dates, day_first_refusal, out.dating);
    return problem.empty() || dates_heading ? problem : variable(true);
  }
  if (!first_not_a_date.empty()) return first_not_a_date;
  out.row_names = integers && !counts;
  return settle_column(out.dates, day_first_refusal, out.dating);
}

std::string unreadable_first_field(const std::vector<FirstField>& rows, char decimal_mark) {
  for (const FirstField& row : rows) {
    double value = 0.0;
    if (PARSEDATE(row.text).kind == 0 && parse_month_first(row.text).kind == 0 &&
        read_cell(row.text, value, decimal_mark) == Cell::kBad)
      return not_a_date(row.line, row.text);
  }
  return {};
}

std::string first_column_note(const FirstColumn& first, const std::string& name) {
  if (first.holds_values)
    return "The first column holds no dates or observation numbers: the data are read as undated, with " + name +
           " as the first variable.";
  if (!first.row_names) return {};
  std::string listed;
  for (std::size_t i = 0; i < first.dates.size() && i < kRowNamesListed; ++i)
    listed += (i > 0 ? ", " : "") + first.dates[i].text;
  if (first.dates.size() > kRowNamesListed) listed += ", ...";
  return "The first column has no heading and its numbers " + listed +
         " do not count the observations: they are read as row names, and the data as undated.";
}

}  // namespace qorv::data
