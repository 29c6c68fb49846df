// Delimited text data files (.CSV, .TXT, .PRN): a names row (names optionally followed by
// their descriptions), an optional descriptions row, then one row per observation whose
// first field is its date or observation number.
#pragma once

#include <string>
#include <string_view>

#include "engine/data/data_set.h"
#include "engine/data/text_records.h"

namespace qorv::data {

/// Texts the user sees.
namespace text_messages {
inline constexpr std::string_view kUnableToRead =
    "Unable to read the file! Check that it is not in use by another application.";
inline constexpr std::string_view kErrorReading = " Error in reading the file! ";
inline constexpr std::string_view kBlankName = "A blank name encountered! Data not read.";
inline constexpr std::string_view kBadName =
    " is either not a valid name or is a duplicate name!";
inline constexpr std::string_view kTooManyVariables =
    " Too many variables! A maximum number of 200 variables is allowed!";
inline constexpr std::string_view kTooManyObservations = " Too many observations/variables!";
inline constexpr std::string_view kImported =
    " Text file imported successfully. Please check the imported data carefully before "
    "using it!";
inline constexpr std::string_view kLongTime =
    "Reading text files into Zelvorin can take a long time. For example, reading a file "
    "with 50 variables and 1000 observations can take up to 3 minutes! Do you want to "
    "continue?";
}  // namespace text_messages

/// Reads the records of a delimited text file into a data set.
///
/// The delimiter is a tab when the names row holds one outside quotes, else a comma, else
/// a semicolon, else runs of blanks. Fields may be quoted ("" is a quote inside). Empty
/// trailing header columns are dropped; a first row with fewer filled fields than a second
/// row of texts is refused as a title. Names are cut to 9 characters (the notice says so);
/// two names that are the same once cut are refused naming both as the file spells them.
/// A cell that is a missing-value text (`is_missing_text`) is missing, and the notice
/// says how many cells are missing; any other cell must be a number (read the same in
/// every locale). The dates of the first column settle the frequency and start; they must
/// follow one another. An index counting from 0 or from 1 gives undated data. A first
/// column headed by a name whose fields are numbers and not all dates or observation
/// numbers is a variable of undated data (so is the only column of a file). Dates with
/// three numeric fields are day-month-year when the first field is below 32; the whole
/// column is read month-day-year instead when every row reads that way and either some row
/// is no day-month-year date or only the month-day-year dates follow one another at a
/// frequency ("2/1/2000", "3/1/2000", ... as month starts; the notice says which reading
/// was taken when both read). Day dates whose days of the month vary by more than 3 add
/// the columns DAY, MONTH and YEAR in front. On failure the message names the line (and
/// the column) and the problem. Cost linear in the file's size.
ImportResult read_delimited_text(const TextRecords& records);

}  // namespace qorv::data
