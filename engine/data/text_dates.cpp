#include "engine/data/text_dates.h"

#include <algorithm>
#include <array>

#include "engine/data/calendar.h"
#include "engine/data/data_set.h"
#include "engine/data/text_import.h"
#include "shared/digit_text.h"

namespace qorv::data {

namespace {

using namespace text_messages;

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

/// Refusal of the first row written otherwise than the first; empty when all are alike.
std::string check_same_form(const std::vector<RowDate>& rows) {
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
  return {};
}

/// True when a month without a day is written with a two-digit month ("2001-01", "200101"),
/// as months are; a one-digit period ("1990:1") is how quarters and halves are numbered.
bool month_has_two_digits(std::string_view text) {
  if (digit_text::ISALLDIGITS(text)) return true;
  const auto mark = text.find_first_of("-/:");
  if (mark == std::string_view::npos) return false;
  const std::string_view before = text.substr(0, mark), after = text.substr(mark + 1);
  return (before.size() <= 2 ? before : after).size() == 2;
}

/// The frequency and start of day dates (calendar days, or months without a day): from
/// the distance between the first two days, else from the largest month.
void settle_day_dates(const std::vector<RowDate>& rows, Dating& out) {
  const DateToken& first = rows.front().date;
  int largest_month = 0, smallest_day = 32, largest_day = 0;
  bool month_named = false;
  for (const auto& row : rows) {
    largest_month = std::max(largest_month, row.date.period);
    smallest_day = std::min(smallest_day, row.date.day);
    largest_day = std::max(largest_day, row.date.day);
    month_named = month_named || row.date.month_named;
  }
  out.largest_month = largest_month;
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
    periods = month_named         ? 12
              : largest_month <= 1 ? 1
              : largest_month == 2 ? 2
              : largest_month <= 4 ? 4
                                   : 12;
    if (out.date_columns) periods = 0;
    const bool numbered_months = std::all_of(rows.begin(), rows.end(), [](const RowDate& row) {
      return month_has_two_digits(row.text);
    });
    out.months_as = numbered_months && (periods == 2 || periods == 4) ? periods : 0;
  }
  if (periods == 0) return;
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

/// Refusal of the first day date of undated data that runs backwards or repeats the one
/// before; empty when none.
std::string check_day_order(const std::vector<RowDate>& rows) {
  const auto key = [](const DateToken& d) {
    return (static_cast<long>(full_year(d)) * 100 + d.period) * 100 + d.day;
  };
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const long step = key(rows[i].date) - key(rows[i - 1].date);
    if (step < 0)
      return located(kErrorReading, rows[i].line, 1, "the dates run backwards at " + quoted(rows[i].text));
    if (step == 0)
      return located(kErrorReading, rows[i].line, 1,
                     "the date " + quoted(rows[i].text) + " does not follow " + quoted(rows[i - 1].text));
  }
  return {};
}

/// Settles the frequency and start from the rows' dates and checks that the dates follow
/// one another. Empty message on success.
std::string settle_dates(const std::vector<RowDate>& rows, Dating& out) {
  if (std::string problem = check_same_form(rows); !problem.empty()) return problem;
  const DateToken& first = rows.front().date;
  if (!first.is_day_date()) {
    out.frequency = first.kind;
    out.periods_per_year = first.frequency;
    if (first.kind >= obs_calendar::kAnnual) out.start_year = first.year;
    if (first.kind > obs_calendar::kAnnual) {
      out.start_period = first.period;
      out.century = first.century;
    }
  } else {
    settle_day_dates(rows, out);
  }
  if (out.frequency == obs_calendar::kUndated) return first.is_day_date() ? check_day_order(rows) : std::string();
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

constexpr std::array<const char*, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

/// The note that the dates read both day first and month first, and which was taken.
std::string order_note(const RowDate& first, Dating::BothOrders taken) {
  const DateToken& d = first.date;
  const bool month_first = taken == Dating::BothOrders::kMonthFirstTaken;
  return std::string("The dates of the first column read both as day/month/year and as month/day/year; "
                     "they were read as ") +
         (month_first ? "month/day/year: " : "day/month/year: ") + quoted(first.text) + " is " +
         std::to_string(d.day) + " " + kMonths[static_cast<std::size_t>(d.period - 1)] + " " +
         std::to_string(d.century + d.year) + ".";
}

/// The note that numbered months were read as halves or quarters.
std::string months_note(const RowDate& first, const Dating& dating) {
  static constexpr std::array<const char*, 4> kOrdinals = {"first", "second", "third", "fourth"};
  const bool halves = dating.months_as == 2;
  return "The dates of the first column number no month above " + std::to_string(dating.largest_month) +
         ", so they were read as " + (halves ? "halves: " : "quarters: ") + quoted(first.text) + " is the " +
         kOrdinals[static_cast<std::size_t>(dating.start_period - 1)] + (halves ? " half of " : " quarter of ") +
         std::to_string(dating.century + dating.start_year) +
         ". Write the months by name (Jan-" + std::to_string(dating.century + dating.start_year) +
         ") to read them as months.";
}

}  // namespace

bool is_observation_number(const DateToken& d) { return d.kind == 1 && !d.is_day_date(); }

std::string settle_column(std::vector<RowDate>& rows, const std::string& day_first_refusal, Dating& out) {
  std::string problem = day_first_refusal;
  if (problem.empty()) problem = settle_dates(rows, out);
  std::vector<RowDate> month_first = month_first_column(rows);
  Dating alternative;
  const bool month_first_settles = !month_first.empty() && settle_dates(month_first, alternative).empty();
  const bool day_first_dated = problem.empty() && out.frequency != obs_calendar::kUndated;
  const bool take_month_first =
      month_first_settles && (!day_first_refusal.empty() ||
                              (alternative.frequency != obs_calendar::kUndated && !day_first_dated));
  if (!take_month_first) {
    if (problem.empty() && month_first_settles) out.both_orders = Dating::BothOrders::kDayFirstTaken;
    return problem;
  }
  out = alternative;
  if (day_first_refusal.empty()) out.both_orders = Dating::BothOrders::kMonthFirstTaken;
  rows = std::move(month_first);
  return {};
}

std::string dating_note(const std::vector<RowDate>& rows, const Dating& dating) {
  std::string note;
  if (dating.both_orders != Dating::BothOrders::kNo) note = order_note(rows.front(), dating.both_orders);
  if (dating.months_as != 0) note += (note.empty() ? "" : " ") + months_note(rows.front(), dating);
  return note;
}

}  // namespace qorv::data
