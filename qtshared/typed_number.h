// Numbers the user types into a grid cell or a dialog box, read the same way in every
// locale: a "." is always the decimal point, so "2.5" is two and a half whatever the
// language, and never a group separator of "25".
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace qtshared {

/// The number `text` stands for, blanks around it allowed, or none when it is no number.
/// The decimal point is "." or `locale`'s own mark ("2,5" under a German locale). The
/// locale's group separator (or any blank where the separator is a space) is taken only
/// between well-formed groups: one to three digits, then groups of exactly three digits,
/// all before the decimal point ("1.234,5" and "1 234,5" are 1234.5 where "," is the
/// decimal point, "1,234.5" where it is "."). A single mark that can be a decimal point is
/// one ("1.234" is 1.234 in every locale). A sign and an exponent ("e" or "E") may follow
/// the usual rules; anything else, or a value beyond the range of a double, is no number.
std::optional<double> typed_number(const QString& text, const QLocale& locale = QLocale());

}  // namespace qtshared
