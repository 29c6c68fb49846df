/*
 * Reads the date text of a data line into a DateToken. PARSEDATE first tries the half-yearly,
 * quarterly and monthly observation labels. Failing those, it rewrites "/", ":" and a pair of
 * points as "-" and swaps a month name for its number. DATETODIGITS then turns a separated date
 * into a digit string, which PARSEDATE sorts by length and value into an observation number, a
 * year or a day-date form. parse_month_first reorders a month-day-year date to day-month-year and
 * keeps PARSEDATE's result only when it names a day.
 */
#include "engine/data/date_token.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/data/calendar.h"
#include "shared/digit_text.h"
#include "shared/names.h"
#include "shared/obs_calendar.h"

namespace qorv::data {

namespace {

// Index m holds month m + 1; PARSEDATE upper-cases the text before searching, so these upper-case
// names match either case.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

/// Value of a digit string of at most 18 digits.
int64_t digits_value(std::string_view text) {
  // There is no check for non-digits, because each caller passes text already found to be all
  // digits; an empty text gives 0.
  int64_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

/// A year field of 1-2 digits completed to 19yy/20yy, or of 4 digits; -1 otherwise.
int full_year(std::string_view field) {
  // Examples: "83" gives 1983, "05" gives 2005 and "2005" stays 2005, while three digits or a
  // four-digit value below 1000 such as "0999" give -1.
  const int value = static_cast<int>(digits_value(field));
  if (field.size() <= 2) return value < 40 ? 2000 + value : 1900 + value;
  if (field.size() == 4 && value >= 1000) return value;
  return -1;
}

/// Fills `out` with a day-date form: the year split into century and two digits.
void set_day_date(DateToken& out, int year, int month, int day) {
  out.kind = 1;
  out.frequency = -1;
  out.century = (year / 100) * 100;
  out.year = year % 100;
  out.period = month;
  out.day = day;
}

}  // namespace

std::string DATETODIGITS(std::string_view token) {
  const std::string unchanged(token);
  // Only a dash after the first character counts, so a leading minus sign alone leaves the text
  // unchanged.
  if (token.find('-', 1) == std::string_view::npos) return unchanged;
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  while (true) {
    const auto dash = token.find('-', from);
    // Without a further dash the rest of the text is the last field; two dashes in a row give an
    // empty field.
    fields.push_back(token.substr(from, dash == std::string_view::npos ? dash : dash - from));
    if (dash == std::string_view::npos) break;
    from = dash + 1;
  }
  if (fields.size() < 2 || fields.size() > 3) return unchanged;
  for (auto f : fields)
    if (!digit_text::ISALLDIGITS(f) || f.size() > 4) return unchanged;
  const int a = static_cast<int>(digits_value(fields[0]));
  std::string_view year_field;
  std::string_view month_field = fields[1];
  int day = 0;
  if (fields.size() == 3) {
    // Example: "30-7-83" has a = 30, so 30 is the day and 83 the year, giving 19830730;
    // "1983-7-30" reads year first and gives the same.
    const bool day_first = a < 32;
    year_field = day_first ? fields[2] : fields[0];
    const std::string_view day_field = day_first ? fields[0] : fields[2];
    if (day_field.size() > 2) return unchanged;
    day = static_cast<int>(digits_value(day_field));
  } else {
    // Example: "7-83" and "1983-7" both give 198307; "45-3" has a first field of 45, so it is the
    // year 1945, giving 194503.
    const bool month_first = a < 32;
    year_field = month_first ? fields[1] : fields[0];
    month_field = month_first ? fields[0] : fields[1];
  }
  if (month_field.size() > 2) return unchanged;
  const int month = static_cast<int>(digits_value(month_field));
  const int year = full_year(year_field);
  if (year < 0) return unchanged;
  if (fields.size() == 3) {
    if (!is_calendar_day(day, month, year)) return unchanged;
    return std::to_string(static_cast<int64_t>(year) * 10000 + month * 100 + day);
  }
  if (month < 1 || month > 12) return unchanged;
  return std::to_string(year * 100 + month);
}

DateToken PARSEDATE(std::string_view token) {
  DateToken out;
  const std::string_view trimmed = trim(token);
  // Blank text, or text longer than 11 characters, is kind 0.
  if (trimmed.empty() || trimmed.size() > 11) return out;
  std::string text = names::upper(trimmed);

  // The first frequency whose label reads wins, and the kind is that frequency code.
  for (int code = obs_calendar::kHalfYearly; code <= obs_calendar::kMonthly; ++code) {
    if (const auto label = obs_calendar::PARSEOBSLABEL(text, code)) {
      out.kind = code;
      out.frequency = obs_calendar::periods_per_year(code);
      out.century = label->century;
      out.year = label->year;
      out.period = label->period;
      return out;
    }
  }

  std::replace(text.begin(), text.end(), '/', '-');
  std::replace(text.begin(), text.end(), ':', '-');
  // Day, month and year apart by points (a number holds one point at most).
  if (std::count(text.begin(), text.end(), '.') == 2) std::replace(text.begin(), text.end(), '.', '-');
  bool month_named = false;
  // Only the first name found in table order is replaced: "30-JUL-83" becomes "30-7-83".
  for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
    const auto at = text.find(kMonthNames[m]);
    if (at != std::string::npos) {
      text.replace(at, kMonthNames[m].size(), std::to_string(m + 1));
      month_named = true;
      break;
    }
  }
  text = DATETODIGITS(text);
  if (!digit_text::ISALLDIGITS(text)) return out;
  out.month_named = month_named;
  const int64_t v = digits_value(text);  // at most 11 digits
  // All zeros, such as "0000", is kind 0.
  if (v == 0) return out;

  const std::size_t length = text.size();
  out.kind = 1;
  out.frequency = 1;
  out.year = 1;
  // Lengths 1-3, 5, 7 and 9-11 keep the observation-number reading: "12345" is kind 1, year 1.
  if (length == 5 || length == 7 || length < 4 || length > 8) return out;
  // "1983" or "001990" is a year.
  if (v < 3000) {
    out.kind = 2;
    out.year = static_cast<int>(v);
    return out;
  }
  const int value = static_cast<int>(v);  // at most 8 digits
  // Four digits are yymm in the 1900s: "8307" is July 1983, day 0. A bad month returns a fresh
  // token rather than out, which already says kind 1.
  if (length == 4) {
    const int month = value % 100;
    if (month < 1 || month > 12) return DateToken{};
    set_day_date(out, 1900 + value / 100, month, 0);
    return out;
  }
  if (length == 6) {
    const int month = value % 100;
    if (month < 1 || month > 12) return DateToken{};
    set_day_date(out, value / 100, month, 0);
    return out;
  }
  // Eight digits: yyyymmdd when that is a real day, else ddmmyyyy.
  const int y1 = value / 10000, m1 = (value / 100) % 100, d1 = value % 100;
  // Example: "30071983" fails as yyyymmdd (month 19) and so reads as 30 July 1983.
  if (is_calendar_day(d1, m1, y1)) {
    set_day_date(out, y1, m1, d1);
    return out;
  }
  const int d2 = value / 1000000, m2 = (value / 10000) % 100, y2 = value % 10000;
  if (is_calendar_day(d2, m2, y2)) {
    set_day_date(out, y2, m2, d2);
    return out;
  }
  return DateToken{};
}

DateToken parse_month_first(std::string_view token) {
  const std::string_view trimmed = trim(token);
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  // At most four fields are split off, so any count above three fails the check below.
  while (fields.size() <= 3) {
    const auto at = trimmed.find_first_of("-/:", from);
    fields.push_back(trimmed.substr(from, at == std::string_view::npos ? at : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  if (fields.size() != 3) return {};
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].empty() || !digit_text::ISALLDIGITS(fields[i]) || (i < 2 && fields[i].size() > 2)) return {};
  // The day first, the order of the other calendar dates.
  const DateToken date = PARSEDATE(std::string(fields[1]) + "-" + std::string(fields[0]) + "-" + std::string(fields[2]));
  return date.is_day_date() && date.day > 0 ? date : DateToken{};
}

}  // namespace qorv::data
