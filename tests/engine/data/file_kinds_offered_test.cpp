// Every kind of data file is offered wherever the user meets it: the Data Input Menu reads
// it, the Data Saving Menu writes it (when the engine writes it at all), the file dialogs'
// filters list its extensions, and the help topics of the two menus name them.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "engine/core/menu_system.h"
#include "shared/data_file_kinds.h"
#include "tests/support/help_contexts.h"

namespace {

using namespace data_files;

constexpr int kDataSavingMenu = 1009;
constexpr int kDataInputMenu = 1010;

/// Whether `text` holds `word` with no letter or digit either side.
bool names_word(std::string_view text, std::string_view word) {
  const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !alnum(text[at - 1])) && (end == text.size() || !alnum(text[end]))) return true;
  }
  return false;
}

/// The pattern of a file dialog's filter for an extension ("*.csv").
std::string filter_pattern(std::string_view extension) {
  std::string pattern = "*.";
  for (char c : extension) pattern += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return pattern;
}

TEST(FileKindsOffered, EveryKindIsInTheMenusTheFileDialogsAndTheHelp) {
  const qorv::core::MenuTable* input_menu = qorv::core::find_menu_table(kDataInputMenu);
  const qorv::core::MenuTable* saving_menu = qorv::core::find_menu_table(kDataSavingMenu);
  ASSERT_NE(input_menu, nullptr);
  ASSERT_NE(saving_menu, nullptr);
  const std::string input_topic = zv_test::help_contexts::topic_text(kDataInputMenu + 1000);
  const std::string saving_topic = zv_test::help_contexts::topic_text(kDataSavingMenu + 1000);
  ASSERT_FALSE(input_topic.empty());
  ASSERT_FALSE(saving_topic.empty());
  for (const FileKind& kind : kFileKinds) {
    SCOPED_TRACE(kind.extensions[0]);
    EXPECT_GE(kind.input, input_menu->first);
    EXPECT_LE(kind.input, input_menu->last());
    EXPECT_NE(kind.input, kInputExit);
    for (std::string_view e : kind.extensions) {
      if (e.empty()) continue;
      EXPECT_NE(kind.open_filter.find(filter_pattern(e)), std::string_view::npos) << kind.open_filter;
      EXPECT_TRUE(names_word(input_topic, e)) << "the Data Input Menu's help does not name " << e;
    }
    if (kind.save == kSaveNone) continue;
    EXPECT_GE(kind.save, saving_menu->first);
    EXPECT_LE(kind.save, saving_menu->last());
    EXPECT_NE(kind.save_filter.find(filter_pattern(kind.extensions[0])), std::string_view::npos) << kind.save_filter;
    EXPECT_TRUE(names_word(saving_topic, kind.extensions[0]))
        << "the Data Saving Menu's help does not name " << kind.extensions[0];
  }
}

}  // namespace
