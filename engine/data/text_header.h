// The names row of a delimited text file: names as the file spells them and as the
// workspace holds them (at most 9 characters), names that clash once cut, and a title row
// standing above the names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qorv::data {

/// One name of the names row.
struct HeaderName {
  std::string name;     ///< the workspace's name: upper case, cut to 9 characters
  std::string spelled;  ///< the name as the file spells it
  std::string desc;     ///< its description, at most 80 characters
  std::size_t column;   ///< its column in the file, from 1
};

/// A description cut to the width of the workspace's descriptions.
std::string header_description(std::string_view text);

/// The header field `field` of `column` split into its name (the text before the first
/// blank, upper-cased and cut to 9 characters; empty for a blank field) and description.
/// The name is not checked.
HeaderName split_header_field(std::string_view field, std::size_t column);

/// True when the field names a variable: not blank, and a valid name once cut.
bool names_a_variable(std::string_view field);

/// Adds the name of header field `field` (column `column` of line `line`) to `names`.
/// Empty on success; else the refusal: a blank name, a name that holds a character no name
/// may hold (saying what a name holds), a name that is not valid, one equal
/// to an earlier name, or one that equals an earlier name only once both are cut to 9
/// characters (naming both columns as the file spells them).
std::string add_header_name(std::vector<HeaderName>& names, std::string_view field,
                            std::size_t line, std::size_t column);

/// The names of the header fields from column `from` (counted from 0) on, added to
/// `names`. Empty on success, else the refusal of the first bad name, or of a 201st name.
std::string read_names(const std::vector<std::string>& header, std::size_t from, std::size_t line,
                       std::vector<HeaderName>& names);

/// The note that says which names were cut to 9 characters; empty when none was.
std::string cut_names_note(const std::vector<HeaderName>& names);

/// True when `first` is a title above the row `second`: `second` holds more fields (its
/// trailing empty ones left out) than `first` holds filled fields, and its first filled
/// field after its first is a text that is neither a number nor a missing value.
bool is_title_above(const std::vector<std::string>& first, const std::vector<std::string>& second);

}  // namespace qorv::data
