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

/// Reads the records of a delimited text file into a data set, in named steps, each with
/// its rule and its refusals:
/// - the layout (`find_layout`): 16- and 32-bit Unicode text refused, title rows above the
///   names refused as titles, the delimiter chosen from the names row (a tab outside
///   quotes, else a comma, else a semicolon, else runs of blanks), an optional descriptions
///   row, a names row one field short giving the row names no heading;
/// - the names (`read_names`): cut to 9 characters with a note; clashes and names that are
///   no names refused, naming the line and column;
/// - the data rows (`read_data_rows`): fields may be quoted ("" is a quote inside); a
///   missing-value text (`is_missing_text`) is missing; any other cell must be a number,
///   read the same in every locale, with a decimal comma in a semicolon file whose numbers
///   hold no point; a cell that is no number is refused saying what to change;
/// - the first column (`read_first_column`): observation numbers, dates, row names or the
///   first variable;
/// - the dates (`settle_column`): the frequency and start, and the order of day and month.
/// Day dates whose days of the month vary by more than 3 add the columns DAY, MONTH and
/// YEAR in front. The notice says what a reading chose and how many cells are missing. On
/// failure the message names the line (and the column) and the problem. Cost linear in the
/// file's size.
ImportResult read_delimited_text(const TextRecords& records);

}  // namespace qorv::data
