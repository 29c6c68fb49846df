/*
 * Builds at compile time the table of operation words (the five operators, then the two-operand
 * functions, then the one-operand ones, each group in the order of `language_words::kFunctions`)
 * and maps codes to words and words back to codes through it.
 */
#include "engine/data/formula_functions.h"

#include <array>

#include "shared/fixed_text.h"
#include "shared/language_words.h"

namespace qorv::data {

namespace {

/// The operators, then the two-operand functions, then the one-operand ones: the
/// position of a word is its operation code.
constexpr std::array<std::string_view, kFormulaCodes> formula_table() {
  std::array<std::string_view, kFormulaCodes> table = {"+", "*", "-", "/", "^"};
  // n counts the slots filled so far, so the word stored at table[n] gets code n + 1: the first
  // function lands at index 5, code 6.
  std::size_t n = kLastOperatorCode;
  for (const int operands : {2, 1})
    for (const language_words::FunctionWord& f : language_words::kFunctions)
      if (f.operands == operands) table[n++] = f.word;
  return table;
}

constexpr std::array<std::string_view, kFormulaCodes> kWords = formula_table();

constexpr bool codes_name_their_words() {
  const auto code_is = [](int code, std::string_view word) { return kWords[static_cast<std::size_t>(code - 1)] == word; };
  return code_is(kMin, "MIN") && code_is(kGdl, "GDL") && code_is(kLog, "LOG") && code_is(kCsum, "CSUM") &&
         code_is(kInvNorm, "INVNORM") && code_is(kRate, "RATE");
}
// Compilation fails if the order of `kFunctions` moves one of these checked words away from its
// enum code.
static_assert(codes_name_their_words(), "the named operation codes stand at their words in the table");

}  // namespace

std::string_view formula_word(int code) {
  return code >= 1 && code <= kFormulaCodes ? kWords[static_cast<std::size_t>(code - 1)]
                                            : std::string_view{};
}

// A linear scan after trailing blanks are trimmed: a word in lower case or with leading blanks
// gives 0.
int LOOKUPFUNCTION(std::string_view word) {
  word = fixed_text::trim_right(word);
  for (int code = 1; code <= kFormulaCodes; ++code)
    if (kWords[static_cast<std::size_t>(code - 1)] == word) return code;
  return 0;
}

}  // namespace qorv::data
