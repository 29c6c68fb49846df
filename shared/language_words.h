// The words of the data-processing language, each written once: the formula functions and
// the command words. The engine's formula table, the reserved names, the program's command
// editor and the dialog library's text editor all take their words from here; where one of
// them shows a different order or selection, it is written beside its list.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace language_words {

/// A formula function: its word, the number of operands it takes, and whether the text
/// editor of the dialog library offers it (the program's command editor offers them all).
struct FunctionWord {
  std::string_view word;
  int operands;
  bool in_text_editor;
};

/// The formula functions: the one-operand functions, then the two-operand ones. This is
/// the order of the reserved names; the engine's operation codes take the two-operand
/// functions first (after the five operators), then the one-operand ones, each in this order.
/// The text editor leaves out the four filters of a series by a second one.
inline constexpr auto kFunctions = std::to_array<FunctionWord>({
    {"LOG", 1, true},     {"EXP", 1, true},     {"ABS", 1, true},    {"SQRT", 1, true},   {"SIN", 1, true},
    {"COS", 1, true},     {"SUM", 1, true},     {"CSUM", 1, true},   {"UNIFORM", 1, true}, {"NORMAL", 1, true},
    {"RANK", 1, true},    {"PHI", 1, true},     {"CPHI", 1, true},   {"SIGN", 1, true},   {"SORT", 1, true},
    {"INVNORM", 1, true}, {"MEAN", 1, true},    {"STD", 1, true},    {"RATE", 1, true},
    {"MIN", 2, true},     {"MAX", 2, true},     {"ORDER", 2, true},  {"DIRACC", 2, false}, {"HPF", 2, false},
    {"MAV", 2, false},    {"GDL", 2, false},
});

/// The order in which both editors offer the functions: every function once.
inline constexpr std::array<std::string_view, kFunctions.size()> kEditorFunctionOrder = {
    "LOG",  "EXP", "ABS",  "SQRT", "SIN",     "COS",  "SUM",   "UNIFORM", "NORMAL",
    "RANK", "PHI", "CPHI", "SIGN", "INVNORM", "SORT", "ORDER", "MIN",     "MAX",
    "CSUM", "MEAN", "STD", "RATE", "DIRACC",  "HPF",  "MAV",   "GDL"};

/// Where a command word is used.
enum CommandUse : unsigned {
  kReserved = 1u,          ///< no variable may be called so
  kProgramEditor = 2u,     ///< offered by the program's command editor
  kTextEditor = 4u,        ///< offered by the dialog library's text editor
};

/// A command word and where it is used.
struct CommandWord {
  std::string_view word;
  unsigned uses;
};

/// The command words, in the order the editors offer them. Q is no command but the answer
/// that gives up a name question, so it is reserved and offered by neither editor. DOS is
/// not offered by the program's editor, RESTORE not by the text editor, and AMPERSAND,
/// offered by both, is not reserved (the program's name check refuses it all the same).
inline constexpr auto kCommands = std::to_array<CommandWord>({
    {"Q", kReserved},
    {"SAMPLE", kReserved | kProgramEditor | kTextEditor},
    {"LIST", kReserved | kProgramEditor | kTextEditor},
    {"PLOT", kReserved | kProgramEditor | kTextEditor},
    {"XPLOT", kReserved | kProgramEditor | kTextEditor},
    {"EDIT", kReserved | kProgramEditor | kTextEditor},
    {"ADD", kReserved | kProgramEditor | kTextEditor},
    {"DELETE", kReserved | kProgramEditor | kTextEditor},
    {"KEEP", kReserved | kProgramEditor | kTextEditor},
    {"TITLE", kReserved | kProgramEditor | kTextEditor},
    {"ENTITLE", kReserved | kProgramEditor | kTextEditor},
    {"COR", kReserved | kProgramEditor | kTextEditor},
    {"SIM", kReserved | kProgramEditor | kTextEditor},
    {"SIMB", kReserved | kProgramEditor | kTextEditor},
    {"DOS", kReserved | kTextEditor},
    {"BATCH", kReserved | kProgramEditor | kTextEditor},
    {"AMPERSAND", kProgramEditor | kTextEditor},
    {"ADF", kReserved | kProgramEditor | kTextEditor},
    {"SPECTRUM", kReserved | kProgramEditor | kTextEditor},
    {"HIST", kReserved | kProgramEditor | kTextEditor},
    {"SCATTER", kReserved | kProgramEditor | kTextEditor},
    {"REORDER", kReserved | kProgramEditor | kTextEditor},
    {"RESTORE", kReserved | kProgramEditor},
});

/// The position of `word` in `kFunctions`, or -1.
constexpr int function_index(std::string_view word) {
  for (std::size_t i = 0; i < kFunctions.size(); ++i)
    if (kFunctions[i].word == word) return static_cast<int>(i);
  return -1;
}

namespace detail {

/// Every function once in the editors' order: a function added to `kFunctions` and left
/// out of the editors fails the build.
constexpr bool editor_order_lists_every_function() {
  for (std::size_t i = 0; i < kEditorFunctionOrder.size(); ++i) {
    if (function_index(kEditorFunctionOrder[i]) < 0) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (kEditorFunctionOrder[j] == kEditorFunctionOrder[i]) return false;
  }
  return true;
}
static_assert(editor_order_lists_every_function(), "the editors offer every formula function once");

constexpr std::size_t commands_with(unsigned use) {
  std::size_t n = 0;
  for (const CommandWord& c : kCommands) n += (c.uses & use) != 0 ? 1 : 0;
  return n;
}

template <unsigned Use>
constexpr auto commands_with_use() {
  std::array<std::string_view, commands_with(Use)> out{};
  std::size_t n = 0;
  for (const CommandWord& c : kCommands)
    if ((c.uses & Use) != 0) out[n++] = c.word;
  return out;
}

constexpr std::size_t functions_in_text_editor() {
  std::size_t n = 0;
  for (const FunctionWord& f : kFunctions) n += f.in_text_editor ? 1 : 0;
  return n;
}

constexpr auto text_editor_functions() {
  std::array<std::string_view, functions_in_text_editor()> out{};
  std::size_t n = 0;
  for (const std::string_view w : kEditorFunctionOrder)
    if (kFunctions[static_cast<std::size_t>(function_index(w))].in_text_editor) out[n++] = w;
  return out;
}

constexpr auto reserved_words() {
  std::array<std::string_view, kFunctions.size() + commands_with(kReserved)> out{};
  std::size_t n = 0;
  for (const FunctionWord& f : kFunctions) out[n++] = f.word;
  for (const CommandWord& c : kCommands)
    if ((c.uses & kReserved) != 0) out[n++] = c.word;
  return out;
}

}  // namespace detail

/// The words no variable may be called: every formula function, then the reserved
/// command words.
inline constexpr auto kReservedWords = detail::reserved_words();

/// The lists of the program's command editor.
inline constexpr auto kProgramEditorCommands = detail::commands_with_use<kProgramEditor>();

/// The lists of the dialog library's text editor.
inline constexpr auto kTextEditorFunctions = detail::text_editor_functions();
inline constexpr auto kTextEditorCommands = detail::commands_with_use<kTextEditor>();

}  // namespace language_words
