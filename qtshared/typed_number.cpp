#include "qtshared/typed_number.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace qtshared {

namespace {

bool ascii_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

/// The locale's one-character mark, or a null character when it is longer.
QChar single_mark(const QString& mark) { return mark.size() == 1 ? mark.front() : QChar(); }

/// The marks a typed number may carry between its digits.
struct NumberMarks {
  QChar decimal;  ///< the locale's decimal point ("." is one as well)
  QChar group;    ///< the locale's group separator

  bool is_decimal(QChar c) const { return c == QLatin1Char('.') || c == decimal; }
  bool is_group(QChar c) const { return c == group || (group.isSpace() && c.isSpace()); }
  /// Both marks are the same kind of separator (a blank stands for any blank).
  bool same_group(QChar a, QChar b) const { return a == b || (is_group(a) && is_group(b) && group.isSpace()); }
};

/// True when the runs of digits are well-formed groups: the first one to three digits long,
/// every other exactly three.
bool well_grouped(const std::vector<QString>& runs) {
  if (runs.empty() || runs.front().isEmpty() || runs.front().size() > 3) return false;
  for (std::size_t i = 1; i < runs.size(); ++i)
    if (runs[i].size() != 3) return false;
  return true;
}

}  // namespace

std::optional<double> typed_number(const QString& text, const QLocale& locale) {
  const QString s = text.trimmed();
  const NumberMarks marks{single_mark(locale.decimalPoint()), single_mark(locale.groupSeparator())};
  qsizetype i = 0;
  std::string c_text;
  const auto sign_length = [&s](QLatin1Char ascii, const QString& own) -> qsizetype {
    if (s.startsWith(ascii)) return 1;
    return !own.isEmpty() && s.startsWith(own) ? own.size() : 0;
  };
  if (const qsizetype minus = sign_length(QLatin1Char('-'), locale.negativeSign()); minus > 0) {
    c_text += '-';
    i = minus;
  } else {
    i = sign_length(QLatin1Char('+'), locale.positiveSign());
  }

  // The mantissa: runs of digits and the marks between them.
  std::vector<QString> runs(1);
  std::vector<QChar> separators;
  for (; i < s.size() && s[i] != QLatin1Char('e') && s[i] != QLatin1Char('E'); ++i) {
    const QChar c = s[i];
    if (ascii_digit(c)) {
      runs.back() += c;
    } else if (marks.is_decimal(c) || marks.is_group(c)) {
      separators.push_back(c);
      runs.emplace_back();
    } else {
      return std::nullopt;
    }
  }

  // Which mark is the decimal point: the last one, when it can be one and differs from the
  // marks before it; every other mark separates groups.
  bool has_point = false;
  if (!separators.empty()) {
    const QChar last = separators.back();
    has_point = marks.is_decimal(last) &&
                (separators.size() == 1 || !marks.same_group(last, separators.front()));
  }
  const std::size_t group_marks = separators.size() - (has_point ? 1 : 0);
  for (std::size_t k = 0; k < group_marks; ++k)
    if (!marks.is_group(separators[k]) || !marks.same_group(separators[k], separators.front()))
      return std::nullopt;
  const std::vector<QString> whole(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(group_marks + 1));
  if (group_marks > 0 && !well_grouped(whole)) return std::nullopt;
  QString digits;
  for (const QString& run : whole) digits += run;
  const QString fraction = has_point ? runs.back() : QString();
  if (digits.isEmpty() && fraction.isEmpty()) return std::nullopt;
  c_text += '0' + digits.toStdString();
  if (has_point) c_text += '.' + fraction.toStdString() + '0';

  // The exponent: a letter, an optional sign and at least one digit.
  if (i < s.size()) {
    c_text += 'e';
    ++i;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) c_text += s[i++].toLatin1();
    if (i == s.size()) return std::nullopt;
    for (; i < s.size(); ++i) {
      if (!ascii_digit(s[i])) return std::nullopt;
      c_text += s[i].toLatin1();
    }
  }

  double value = 0.0;
  const char* end = c_text.data() + c_text.size();
  const auto [ptr, ec] = std::from_chars(c_text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace qtshared
