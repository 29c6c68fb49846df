// The variable-name rule that the engine and the main program share, and the reserved
// words (formula functions and command words) that no variable may be called.
#pragma once

#include <array>
#include <string>
#include <span>
#include <string_view>
#include <vector>

namespace names {

/// Character classes of the name rule and the formula scanner.
enum CharClass : int {
  kOther = 0,   ///< anything else: ends or refuses a name
  kLetter = 1,  ///< a letter of either case, or "_"
  kDigit = 2,   ///< a digit, or "."
};

/// The class of `c` (single-byte ASCII; no locale).
CharClass char_class(char c);

/// `c` upper-cased when it is an ASCII lower-case letter.
char to_upper(char c);

/// `text` with every ASCII lower-case letter upper-cased.
std::string upper(std::string_view text);

/// True when `upper_name` (already upper-cased, trailing blanks ignored) is reserved: a
/// formula function or a reserved command word (`language_words::kReservedWords`).
bool is_reserved(std::string_view upper_name);

/// The name rule: 1 to 9 characters, a letter or "_" first, then letters, digits, "_" or
/// "."; not a reserved word. On success `name` is upper-cased in place; on failure it is
/// left as it was. Blanks count as characters: callers pass the trimmed name.
bool VALIDNAME(std::string& name);

/// `name` upper-cased when it passes the rule, else empty.
std::string valid_name(std::string_view name);

/// True when `token`, trimmed, passes the name rule and equals one of `list` (entries
/// compared without trailing blanks). False for an empty list.
bool VALIDNAMEINLIST(std::string_view token, std::span<const std::string> list);

/// A name that cannot name a variable of a data set.
struct RefusedName {
  int variable = 0;  ///< its variable, from 1
  std::string name;  ///< as it stands, trimmed; empty for a blank name
};

/// The names of one data set's variables (variable 1 first) that a data set cannot hold:
/// every name the rule refuses, and every name that repeats an earlier one (compared in
/// upper case). Empty when all are sound. Cost O(n^2) comparisons for n names.
std::vector<RefusedName> refused_names(std::span<const std::string> names);

/// The refused names for a message: "variable 2 (blank name), variable 5 (LOG)".
std::string refused_names_text(std::span<const RefusedName> refused);

/// A name field and the rest of a text: the first word, cut to 9 characters and
/// upper-cased, and the text after it without leading or trailing blanks. Both are empty
/// for a blank text. (Header fields of data files: "NAME description".)
struct NameField {
  std::string name;  ///< the first word, at most 9 characters, upper case
  std::string rest;  ///< the remainder, trimmed
};
NameField SPLITFIELD(std::string_view text);

}  // namespace names
