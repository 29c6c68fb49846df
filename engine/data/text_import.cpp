#include "engine/data/text_import.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/data/calendar.h"
#include "engine/data/cell_text.h"
#include "engine/data/date_token.h"
#include "engine/data/line_fields.h"
#include "engine/data/text_header.h"
#include "engine/data/text_records.h"
#include "shared/digit_text.h"
#include "shared/fixed_text.h"
#include "shared/obs_calendar.h"

namespace qorv::data {

namespace {

using namespace text_messages;

/// The date of one data row.
struct RowDate {
  DateToken date;      ///< the parsed date
  std::string text;    ///< the date as written
  std::size_t line;    ///< line number in the file (from 1)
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
  /// The dates read day first and month first alike; month first was taken.
  bool both_orders = false;
};

/// True for a plain observation number (undated data).
bool is_observation_number(const DateToken& d) { return d.kind == 1 && !d.is_day_date(); }

int full_year(const DateToken& d) { return d.kind == 2 ? d.year : d.century + d.year; }

/// Period of a dated row within its year under `dating`.
int period_in_year(const DateToken& d, const Dating& dating) {
  if (d.is_day_date() && dating.month_grouping > 0)
    return (d.period - 1) / (12 / dating.month_grouping) + 1;
  return d.period;
}

/// Position of a dated row on the time axis of `dating` (consecutive observations differ
/// by 1).
long time_index(const DateToken& d, const Dating& dating) {
  if (dating.frequency == obs_calendar::kAnnual) return full_year(d);
  return static_cast<long>(full_year(d)) * dating.periods_per_year + period_in_year(d, dating) -
         1;
}

/// Settles the frequency and start from the rows' dates and checks that the dates follow
/// one another. Empty message on success.
std::string settle_dates(const std::vector<RowDate>& rows, Dating& out) {
  const DateToken& first = rows.front().date;
  for (const auto& row : rows) {
    const bool same_form = is_observation_number(first)
                               ? digit_text::ISALLDIGITS(row.text)
                               : row.date.kind == first.kind &&
                                     row.date.is_day_date() == first.is_day_date();
    if (!same_form)
      return located(kErrorReading, row.line, 1,
                     "the date " + quoted(row.text) +
                         " is not written like the first date " + quoted(rows.front().text));
  }
  if (!first.is_day_date()) {
    out.frequency = first.kind;
    out.periods_per_year = first.frequency;
    if (first.kind == obs_calendar::kAnnual) {
      out.start_year = first.year;
    } else if (first.kind > obs_calendar::kAnnual) {
      out.start_year = first.year;
      out.start_period = first.period;
      out.century = first.century;
    }
  } else {
    int largest_month = 0, smallest_day = 32, largest_day = 0;
    for (const auto& row : rows) {
      largest_month = std::max(largest_month, row.date.period);
      smallest_day = std::min(smallest_day, row.date.day);
      largest_day = std::max(largest_day, row.date.day);
    }
    out.date_columns = smallest_day > 0 && largest_day - smallest_day > 3;
    const auto number = [](const DateToken& d) {
      return d.day > 0 ? DATEDAYNUMBER(d.day, d.period, d.year, d.century) : 0;
    };
    const int first_number = number(first);
    const int second_number = rows.size() > 1 ? number(rows[1].date) : 0;
    int periods = 0;  // 0 stands for undated
    if (first_number > 0 && second_number > 0) {
      const int g = second_number - first_number + 1;
      periods = g <= 20 ? 0 : g <= 35 ? 12 : g <= 100 ? 4 : g <= 200 ? 2 : 1;
      out.month_grouping = periods == 4 || periods == 2 ? periods : 0;
    } else {
      periods = largest_month <= 1 ? 1 : largest_month == 2 ? 2 : largest_month <= 4 ? 4 : 12;
      if (out.date_columns) periods = 0;
    }
    if (periods > 0) {
      out.frequency = periods == 1    ? obs_calendar::kAnnual
                      : periods == 2  ? obs_calendar::kHalfYearly
                      : periods == 4  ? obs_calendar::kQuarterly
                                      : obs_calendar::kMonthly;
      out.periods_per_year = periods;
      if (periods == 1) {
        out.start_year = full_year(first);
      } else {
        out.start_year = first.year;
        out.century = first.century;
        out.start_period = period_in_year(first, out);
      }
    }
  }

  if (out.frequency == obs_calendar::kUndated) {
    if (!first.is_day_date()) return {};
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const DateToken& a = rows[i - 1].date;
      const DateToken& b = rows[i].date;
      const auto key = [](const DateToken& d) {
        return (static_cast<long>(full_year(d)) * 100 + d.period) * 100 + d.day;
      };
      if (key(b) < key(a))
        return located(kErrorReading, rows[i].line, 1,
                       "the dates run backwards at " + quoted(rows[i].text));
    }
    return {};
  }
  const long start = time_index(first, out);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (time_index(rows[i].date, out) != start + static_cast<long>(i))
      return located(kErrorReading, rows[i].line, 1,
                     "the date " + quoted(rows[i].text) + " does not follow " +
                         quoted(rows[i - 1].text));
  }
  return {};
}

/// The column read month-day-year; empty when a row does not read that way.
std::vector<RowDate> month_first_column(const std::vector<RowDate>& rows) {
  std::vector<RowDate> out = rows;
  for (RowDate& row : out) {
    row.date = parse_month_first(row.text);
    if (row.date.kind == 0) return {};
  }
  return out;
}

/// Settles the dates of the first column, day-month-year where that reading holds. The
/// whole column is read month-day-year instead when every row reads that way and settles,
/// and either some row is no day-month-year date (`day_first_refusal`, the refusal it
/// would give) or the day-month-year dates follow one another at no frequency while the
/// month-day-year ones do. Empty message on success; else the day-month-year refusal.
std::string settle_column(std::vector<RowDate>& rows, const std::string& day_first_refusal, Dating& out) {
  std::string problem = day_first_refusal;
  if (problem.empty()) {
    problem = settle_dates(rows, out);
    if (problem.empty() && out.frequency != obs_calendar::kUndated) return {};
  }
  std::vector<RowDate> month_first = month_first_column(rows);
  Dating alternative;
  if (month_first.empty() || !settle_dates(month_first, alternative).empty()) return problem;
  if (day_first_refusal.empty() && alternative.frequency == obs_calendar::kUndated) return problem;
  rows = std::move(month_first);
  out = alternative;
  out.both_orders = day_first_refusal.empty();
  return {};
}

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

/// True when `fields`, the row below the names, holds descriptions: its first field is
/// blank and none of its fields is a number.
bool is_descriptions_row(const std::vector<std::string>& fields) {
  if (fields.empty() || !fixed_text::trim(fields.front()).empty()) return false;
  double value = 0.0;
  return std::none_of(fields.begin(), fields.end(), [&value](const std::string& f) {
    return read_cell(f, value) == Cell::kNumber;
  });
}

/// The note that the dates were read month first where day first read as well.
std::string month_first_note(const RowDate& first) {
  static constexpr std::array<const char*, 12> kMonths = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  const DateToken& d = first.date;
  return "The dates of the first column read both as day/month/year and as month/day/year; "
         "they were read as month/day/year: " +
         quoted(first.text) + " is " + std::to_string(d.day) + " " +
         kMonths[static_cast<std::size_t>(d.period - 1)] + " " +
         std::to_string(d.century + d.year) + ".";
}

std::string missing_note(std::size_t cells) {
  return cells == 1 ? "1 cell was read as a missing value."
                    : std::to_string(cells) + " cells were read as missing values.";
}

}  // namespace

ImportResult read_delimited_text(const TextRecords& records) {
  if (is_utf16(records))
    return refusal(located(kErrorReading, 1, 0,
                           "the file is UTF-16 (Unicode) text; save it as CSV or as plain "
                           "text and read it again"));
  const std::size_t names_at = records.next_filled(0);
  if (names_at == records.size()) return refusal(std::string(kUnableToRead));
  const std::size_t names_line = names_at + 1;
  const char delimiter = choose_delimiter(records[names_at]);
  auto header = split_fields(records[names_at], delimiter);
  if (!header) return refusal(located(kQuoteMissing, names_line));

  // An optional descriptions row: the next row, when its first field is blank.
  std::size_t row_at = records.next_filled(names_at + 1);
  std::optional<std::vector<std::string>> desc_row;
  if (row_at < records.size()) {
    auto fields = split_fields(records[row_at], delimiter);
    if (!fields) return refusal(located(kQuoteMissing, row_at + 1));
    if (is_title_above(*header, *fields))
      return refusal(located(kErrorReading, names_line, 0,
                             quoted(fixed_text::trim(records[names_at])) +
                                 " is a title; the first row must hold the names of the "
                                 "variables: delete the rows above the names"));
    if (is_descriptions_row(*fields)) {
      desc_row = std::move(fields);
      row_at = records.next_filled(row_at + 1);
    } else if (delimiter == kBlankDelimiter && fields->size() == header->size() + 1) {
      header->insert(header->begin(), std::string());  // no heading over the dates
    }
  }

  while (header->size() > 1 && fixed_text::trim(header->back()).empty()) header->pop_back();
  // The names from column `from` on; empty on success, else the refusal.
  const auto read_names = [&](std::size_t from, std::vector<HeaderName>& names) {
    for (std::size_t k = from; k < header->size(); ++k) {
      if (names.size() == static_cast<std::size_t>(limits::kMaxVars))
        return located(kTooManyVariables, names_line);
      if (std::string problem = add_header_name(names, (*header)[k], names_line, k + 1); !problem.empty())
        return problem;
    }
    return std::string();
  };
  std::vector<HeaderName> names;
  if (std::string problem = read_names(1, names); !problem.empty()) return refusal(std::move(problem));
  // A first column headed like the others may hold a variable in place of the dates.
  const bool first_named = !header->empty() && names_a_variable(header->front());
  if (names.empty() && !first_named)
    return refusal(located(kErrorReading, names_line, 0, "the first row holds no names"));

  const std::size_t nvars = names.size();
  std::vector<RowDate> dates;
  std::string day_first_refusal;   // the first date only the month-first reading takes
  std::string first_not_a_date;    // the first field that no reading takes as a date
  bool first_numbers = first_named;  // every first field so far a number or missing
  bool first_holds_values = false;   // some first field a number that is no date
  std::vector<double> first_values;  // the first column read as numbers
  std::vector<double> by_row;        // row after row, nvars values each
  for (std::size_t r = row_at; r < records.size(); r = records.next_filled(r + 1)) {
    const std::size_t line = r + 1;
    const auto fields = split_fields(records[r], delimiter);
    if (!fields) return refusal(located(kQuoteMissing, line));
    for (std::size_t k = nvars + 1; k < fields->size(); ++k) {
      if (!fixed_text::trim((*fields)[k]).empty())
        return refusal(located(kErrorReading, line, k + 1,
                               "the row has more values than there are names"));
    }
    const std::string date_text(fixed_text::trim(fields->front()));
    DateToken date = PARSEDATE(date_text);
    if (dates.empty() && date.kind == 0 && is_zero_index(date_text)) date = observation_number();
    // Observation numbers from 3000 up look like no date; they only have to be numbers.
    const bool numbered = !dates.empty() && is_observation_number(dates.front().date) &&
                          digit_text::ISALLDIGITS(date_text);
    double first_value = limits::kMissing;
    first_numbers = first_numbers && read_cell(date_text, first_value) != Cell::kBad;
    first_values.push_back(first_value);
    if (date.kind == 0 && !numbered) {
      // A date the month-first reading takes may belong to a column written that way.
      std::string refused = not_a_date(line, date_text);
      if (parse_month_first(date_text).kind == 0) {
        if (!first_numbers) return refusal(std::move(refused));
        first_holds_values = first_holds_values || !date_text.empty();
        if (first_not_a_date.empty()) first_not_a_date = std::move(refused);
      } else if (day_first_refusal.empty()) {
        day_first_refusal = std::move(refused);
      }
    }
    if (!first_numbers && !first_not_a_date.empty()) return refusal(first_not_a_date);
    if (dates.size() == static_cast<std::size_t>(limits::kMaxObs) ||
        (dates.size() + 1) * nvars > static_cast<std::size_t>(limits::kCapacity))
      return refusal(located(kTooManyObservations, line));
    dates.push_back({date, date_text, line});
    for (std::size_t k = 1; k <= nvars; ++k) {
      double value = limits::kMissing;
      if (k < fields->size() && read_cell((*fields)[k], value) == Cell::kBad)
        return refusal(located(kErrorReading, line, k + 1,
                               quoted(fixed_text::trim((*fields)[k])) + " is not a number"));
      by_row.push_back(value);
    }
  }
  if (dates.empty())
    return refusal(located(kErrorReading, 0, 0, "The file holds no rows of data"));

  // The first column is a variable when it holds numbers that are no dates, or when it is
  // the only column.
  const bool first_is_variable = first_numbers && (first_holds_values || names.empty());
  if (names.empty() && !first_is_variable)
    return refusal(located(kErrorReading, names_line, 0, "the first row holds no names"));
  if (!first_is_variable && !first_not_a_date.empty()) return refusal(std::move(first_not_a_date));
  Dating dating;
  if (first_is_variable) {
    std::vector<HeaderName> all;
    if (std::string problem = read_names(0, all); !problem.empty()) return refusal(std::move(problem));
    names = std::move(all);
  } else if (std::string problem = settle_column(dates, day_first_refusal, dating); !problem.empty()) {
    return refusal(std::move(problem));
  }
  if (desc_row) {
    for (HeaderName& n : names)
      if (n.column >= 2 && n.column <= desc_row->size()) n.desc = header_description((*desc_row)[n.column - 1]);
  }

  ImportResult result;
  DataSet& data = result.data;
  data.nobs = static_cast<int>(dates.size());
  data.frequency = dating.frequency;
  data.periods_per_year = dating.periods_per_year;
  data.start_year = dating.start_year;
  data.start_period = dating.start_period;
  data.century = dating.century;
  if (dating.date_columns) {
    for (const char* name : {"DAY", "MONTH", "YEAR"}) {
      data.names.push_back(name);
      data.descs.emplace_back();
    }
  }
  for (const HeaderName& n : names) {
    if (std::find(data.names.begin(), data.names.end(), n.name) != data.names.end())
      return refusal(located(n.name + std::string(kBadName), names_line, n.column));
    if (data.names.size() == static_cast<std::size_t>(limits::kMaxVars))
      return refusal(located(kTooManyVariables, names_line));
    data.names.push_back(n.name);
    data.descs.push_back(n.desc);
  }
  if (static_cast<long>(data.nobs) * data.nvars() > limits::kCapacity)
    return refusal(located(kTooManyObservations, dates.back().line));

  data.values.assign(static_cast<std::size_t>(data.nobs) * data.nvars(), limits::kMissing);
  const int offset = (dating.date_columns ? 3 : 0) + (first_is_variable ? 1 : 0);
  for (int t = 1; t <= data.nobs; ++t) {
    const auto row = static_cast<std::size_t>(t - 1);
    const DateToken& d = dates[row].date;
    if (dating.date_columns) {
      data.at(t, 1) = d.day;
      data.at(t, 2) = d.period;
      data.at(t, 3) = d.century + d.year;
    }
    if (first_is_variable) data.at(t, 1) = first_values[row];
    for (std::size_t k = 0; k < nvars; ++k)
      data.at(t, offset + static_cast<int>(k) + 1) = by_row[row * nvars + k];
  }

  std::string text(kImported);
  const auto add_note = [&text](const std::string& note) {
    if (!note.empty()) text += " " + note;
  };
  if (first_holds_values)
    add_note("The first column holds no dates or observation numbers: the data are read as "
             "undated, with " + names.front().name + " as the first variable.");
  add_note(cut_names_note(names));
  if (dating.both_orders) add_note(month_first_note(dates.front()));
  const std::size_t file_variables = names.size();
  const auto missing = static_cast<std::size_t>(
      std::count(data.values.end() - static_cast<std::ptrdiff_t>(file_variables * dates.size()),
                 data.values.end(), limits::kMissing));
  if (missing > 0) add_note(missing_note(missing));
  result.ok = true;
  result.message = {core::kInformation, std::move(text)};
  return result;
}

}  // namespace qorv::data
