#include "app/value_text.h"

#include <QLocale>

#include <array>
#include <charconv>
#include <optional>

#include "shared/exchange_slots.h"

namespace zelvorin {

namespace {

/// `value` by `std::to_chars` (shortest when `digits` is empty, else the general format
/// with that many significant digits), with the user's decimal point and exponent letter:
/// the toolkit's own conversion rounds otherwise.
QString localised(double value, std::optional<int> digits) {
  if (value == limits::kMissing) return QStringLiteral("*NONE*");
  std::array<char, 32> chars{};
  const auto [end, ec] = digits ? std::to_chars(chars.data(), chars.data() + chars.size(), value,
                                                std::chars_format::general, *digits)
                                : std::to_chars(chars.data(), chars.data() + chars.size(), value);
  if (ec != std::errc()) return {};
  QString text = QString::fromLatin1(chars.data(), end - chars.data());
  const QLocale locale;
  if (locale.decimalPoint() != QStringLiteral(".")) text.replace(QLatin1Char('.'), locale.decimalPoint());
  if (locale.exponential() != QStringLiteral("e")) text.replace(QLatin1Char('e'), locale.exponential());
  return text;
}

}  // namespace

QString value_text(double value) { return localised(value, std::nullopt); }

QString cell_text(double value) { return localised(value, 15); }

}  // namespace zelvorin
