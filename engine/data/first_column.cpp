#include "engine/data/first_column.h"

#include "engine/data/cell_text.h"
#include "engine/data/data_set.h"
#include "engine/data/text_import.h"
#include "shared/digit_text.h"
#include "shared/exchange_slots.h"

namespace qorv::data {

namespace {

using namespace text_messages;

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

}  // namespace

std::string read_first_column(const std::vector<FirstField>& rows, bool heading_names_a_variable,
                              bool only_column, FirstColumn& out) {
  std::string day_first_refusal;   // the first date only the month-first reading takes
  std::string first_not_a_date;    // the first field that no reading takes as a date
  bool numbers = heading_names_a_variable;  // every field a number or missing
  for (const FirstField& row : rows) {
    DateToken date = PARSEDATE(row.text);
    if (out.dates.empty() && date.kind == 0 && is_zero_index(row.text)) date = observation_number();
    // Observation numbers from 3000 up look like no date; they only have to be numbers.
    const bool numbered = !out.dates.empty() && is_observation_number(out.dates.front().date) &&
                          digit_text::ISALLDIGITS(row.text);
    double value = limits::kMissing;
    numbers = numbers && read_cell(row.text, value) != Cell::kBad;
    out.values.push_back(value);
    if (date.kind == 0 && !numbered) {
      // A date the month-first reading takes may belong to a column written that way.
      if (parse_month_first(row.text).kind != 0) {
        if (day_first_refusal.empty()) day_first_refusal = not_a_date(row.line, row.text);
      } else {
        out.holds_values = out.holds_values || !row.text.empty();
        if (first_not_a_date.empty()) first_not_a_date = not_a_date(row.line, row.text);
      }
    }
    out.dates.push_back({date, row.text, row.line});
  }
  out.holds_values = out.holds_values && numbers;
  out.is_variable = numbers && (out.holds_values || only_column);
  if (out.is_variable) return {};
  if (only_column) return {};  // a file that names no column at all: the caller refuses it
  if (!first_not_a_date.empty()) return first_not_a_date;
  return settle_column(out.dates, day_first_refusal, out.dating);
}

}  // namespace qorv::data
