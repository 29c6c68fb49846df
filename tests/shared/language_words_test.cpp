// The words of the data-processing language as the user meets them: no variable may take a
// function's or a reserved command's name, the help names every word the editors offer, and
// each editor offers its own selection in its own order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shared/language_words.h"
#include "shared/names.h"
#include "tests/support/help_contexts.h"

namespace {

constexpr int kCommandsTopic = 101;
constexpr int kFunctionsTopic = 102;

/// Whether `word` stands in `text` as a word of its own (not inside a longer one).
bool names_word(const std::string& text, std::string_view word) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !letter(text[at - 1])) && (end == text.size() || !letter(text[end]))) return true;
  }
  return false;
}

TEST(LanguageWords, EveryFunctionIsReservedAndNamedInTheHelp) {
  const std::string help = zv_test::help_contexts::topic_text(kFunctionsTopic);
  ASSERT_FALSE(help.empty());
  for (const language_words::FunctionWord& f : language_words::kFunctions) {
    std::string name(f.word);
    EXPECT_FALSE(names::VALIDNAME(name)) << f.word << " is taken as a variable name";
    EXPECT_TRUE(names_word(help, f.word)) << f.word << " is not in the Functions topic";
  }
}

TEST(LanguageWords, EveryCommandTheEditorsOfferIsNamedInTheHelpAndRefusedByTheRightLists) {
  const std::string help = zv_test::help_contexts::topic_text(kCommandsTopic);
  ASSERT_FALSE(help.empty());
  for (const language_words::CommandWord& c : language_words::kCommands) {
    if ((c.uses & (language_words::kProgramEditor | language_words::kTextEditor)) != 0) {
      EXPECT_TRUE(names_word(help, c.word)) << c.word << " is not in the Commands topic";
    }
    std::string name(c.word);
    EXPECT_EQ(names::VALIDNAME(name), (c.uses & language_words::kReserved) == 0) << c.word;
  }
  // Q gives up a name question; AMPERSAND is offered but may name a variable in a data file.
  for (const char* reserved : {"Q", "DOS", "RESTORE"}) {
    std::string name = reserved;
    EXPECT_FALSE(names::VALIDNAME(name)) << reserved;
  }
  std::string ampersand = "AMPERSAND";
  EXPECT_TRUE(names::VALIDNAME(ampersand));
}

TEST(LanguageWords, EachEditorOffersItsWordsInItsOrder) {
  const auto as_strings = [](const auto& list) { return std::vector<std::string>(list.begin(), list.end()); };
  // The program's command editor: these 26 functions first, in this order, then any added
  // since; the 21 command words, without Q and DOS.
  const std::vector<std::string> functions = {
      "LOG",  "EXP",     "ABS",  "SQRT",  "SIN", "COS", "SUM",  "UNIFORM", "NORMAL", "RANK", "PHI", "CPHI", "SIGN",
      "INVNORM", "SORT", "ORDER", "MIN", "MAX", "CSUM", "MEAN", "STD",     "RATE",   "DIRACC", "HPF", "MAV", "GDL"};
  const std::vector<std::string> program = as_strings(language_words::kEditorFunctionOrder);
  ASSERT_GE(program.size(), functions.size());
  EXPECT_EQ(std::vector<std::string>(program.begin(), program.begin() + 26), functions);
  EXPECT_EQ(as_strings(language_words::kProgramEditorCommands),
            (std::vector<std::string>{"SAMPLE", "LIST", "PLOT", "XPLOT", "EDIT", "ADD", "DELETE", "KEEP", "TITLE",
                                      "ENTITLE", "COR", "SIM", "SIMB", "BATCH", "AMPERSAND", "ADF", "SPECTRUM",
                                      "HIST", "SCATTER", "REORDER", "RESTORE"}));

  // The dialog library's text editor: the same first 22 functions, without the four filters
  // DIRACC, HPF, MAV and GDL; DOS before BATCH, and no RESTORE.
  const std::vector<std::string> text_editor = as_strings(language_words::kTextEditorFunctions);
  ASSERT_GE(text_editor.size(), 22u);
  EXPECT_EQ(std::vector<std::string>(text_editor.begin(), text_editor.begin() + 22),
            std::vector<std::string>(functions.begin(), functions.begin() + 22));
  for (const char* filter : {"DIRACC", "HPF", "MAV", "GDL"})
    EXPECT_EQ(std::count(text_editor.begin(), text_editor.end(), filter), 0) << filter;
  EXPECT_EQ(as_strings(language_words::kTextEditorCommands),
            (std::vector<std::string>{"SAMPLE", "LIST", "PLOT", "XPLOT", "EDIT", "ADD", "DELETE", "KEEP", "TITLE",
                                      "ENTITLE", "COR", "SIM", "SIMB", "DOS", "BATCH", "AMPERSAND", "ADF",
                                      "SPECTRUM", "HIST", "SCATTER", "REORDER"}));
}

}  // namespace
