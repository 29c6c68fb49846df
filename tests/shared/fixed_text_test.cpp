/*
 * Checks the conversions between fixed-width character fields and std::string: trailing blanks and
 * NULs are trimmed, fields are padded or cut to their width, and items are split and joined at set
 * widths. Then it checks temp_files' plot file names and its choice of temporary folder, which
 * falls back to another folder when the configured one cannot be used.
 */
#include "shared/fixed_text.h"

#include <gtest/gtest.h>

#include "shared/temp_files.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

TEST(FixedText, Conversions) {
  // Only the trailing padding goes; the leading blanks stay.
  EXPECT_EQ(fixed_text::from_fixed("  Title  ", 9), "  Title");
  EXPECT_EQ(fixed_text::from_fixed("ab\0\0", 4), "ab");
  EXPECT_EQ(fixed_text::from_fixed_answer(" default", 8), "");  // a leading blank empties it
  EXPECT_EQ(fixed_text::from_fixed_answer("x.dat   ", 8), "x.dat");
  EXPECT_EQ(fixed_text::from_fixed("abc", -2), "");
  char out[6];
  // to_fixed writes exactly the width, cutting longer text and padding shorter text with blanks,
  // with no terminator; hence the six-character reads.
  fixed_text::to_fixed("abcdefgh", out, 6);
  EXPECT_EQ(std::string(out, 6), "abcdef");
  fixed_text::to_fixed("ab", out, 6);
  EXPECT_EQ(std::string(out, 6), "ab    ");
  const auto items = fixed_text::split_items("1. A2. B", 4, 2);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1], "2. B");
  // Two items of width 5 plus a missing third slot as 5 blanks: "1. A " + "2. B " + "     ", 15
  // characters in all.
  EXPECT_EQ(fixed_text::join_items(items, 5, 3), "1. A 2. B      ");
}

// Long padding of spaces, zeros or both, ending at every offset from a word boundary.
TEST(FixedText, LongPaddingIsTrimmedWhateverItsMixAndLength) {
  const std::string_view spaces = "                        ";
  const std::string_view zeros("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 17);
  const std::string_view mixed("  \0 \0\0   \0\0 \0 \0\0\0   ", 20);
  for (const std::string_view padding : {spaces, zeros, mixed})
    for (std::size_t text = 0; text <= 9; ++text)
      for (std::size_t pad = 0; pad <= padding.size(); ++pad) {
        // Values over two characters gain " y", so an inner blank must survive the trim.
        const std::string value = std::string(text, 'x') + (text > 2 ? " y" : "");
        const std::string fixed = value + std::string(padding.substr(0, pad));
        EXPECT_EQ(fixed_text::trim_right(fixed), value) << text << " + " << pad;
      }
  EXPECT_EQ(fixed_text::trim(std::string(40, ' ') + "a b" + std::string(300, ' ')), "a b");
}

TEST(TempFiles, PlotNamesArePlainDecimal) {
  EXPECT_EQ(temp_files::plot_file_name(9), "plot9.$$$");
  EXPECT_EQ(temp_files::plot_file_name(10), "plot10.$$$");
  EXPECT_EQ(temp_files::plot_file_name(100), "plot100.$$$");
}

TEST(TempFiles, UnusableConfiguredFolderFallsBackToAPrivateOne) {
  const auto chosen = temp_files::resolve_temp_folder("/no/such/folder/anywhere");
  EXPECT_TRUE(chosen.configured_unusable);
  EXPECT_TRUE(temp_files::folder_is_writable(chosen.folder));
  // A usable folder holds the per-user folder, never the program's files themselves.
  const auto fine = temp_files::resolve_temp_folder(chosen.folder.string());
  EXPECT_FALSE(fine.configured_unusable);
  // Given a usable folder, the result is the per-user folder zelvorin-<uid> inside it.
  EXPECT_EQ(fine.folder, chosen.folder / ("zelvorin-" + std::to_string(::getuid())));
  std::filesystem::remove(fine.folder);
  EXPECT_EQ(temp_files::folder_text("/a b/c"), "/a b/c/");
}

}  // namespace
