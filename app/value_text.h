// Values as text in the user's locale: the text a transfer carries, which reads back to
// the same double, and the shorter text a cell shows.
#pragma once

#include <QString>

namespace zelvorin {

/// The shortest text that reads back to the same double, with the user's decimal point and
/// exponent letter and no thousands separators; "*NONE*" for the missing code. What the
/// clipboard carries.
QString value_text(double value);

/// The general format with at most fifteen significant digits, as `value_text` otherwise:
/// binary round-off below the fifteenth digit is not shown (0.1 * 3 shows "0.3"). What a
/// cell of the data editor shows.
QString cell_text(double value);

}  // namespace zelvorin
