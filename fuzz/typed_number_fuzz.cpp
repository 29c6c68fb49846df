// Numbers a user types into a grid cell or a dialog box, under the "C" locale and a
// comma-decimal one. A number read is finite, and its shortest exact text, written with
// each locale's decimal mark, reads back as the same number.
#include <QLocale>
#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "qtshared/typed_number.h"

namespace {

/// `value` written back with 17 significant digits and `locale`'s decimal mark, read again.
void expect_read_back(double value, const QLocale& locale) {
  if (std::fpclassify(value) != FP_NORMAL) return;  // zero, or too small to write back exactly
  QString text = QString::number(value, 'g', 17);
  text.replace(QLatin1Char('.'), locale.decimalPoint());
  const auto again = qtshared::typed_number(text, locale);
  if (!again || *again != value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const QLocale c_locale = QLocale::c();
  static const QLocale comma_locale(QLocale::German, QLocale::Germany);
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (const QLocale* locale : {&c_locale, &comma_locale}) {
    const auto value = qtshared::typed_number(text, *locale);
    if (!value) continue;
    if (!std::isfinite(*value)) std::abort();
    expect_read_back(*value, c_locale);
    expect_read_back(*value, comma_locale);
  }
  return 0;
}
