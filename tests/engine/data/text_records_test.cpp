// The record store of the text readers: what each record reads back as, under either rule
// for blank records.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/data/text_records.h"

namespace qorv::data {
namespace {

TEST(TextRecords, RecordsReadBackAsWrittenOrEmptyWhenDropped) {
  const std::vector<std::string_view> lines = {"a", "", "  ", "\t", "", "b c", ""};
  struct Case {
    BlankRecords blanks;
    std::vector<std::string_view> read_back;
    std::size_t kept;
  };
  const Case cases[] = {
      {BlankRecords::kKeep, {"a", "", "  ", "\t", "", "b c", ""}, 4},
      {BlankRecords::kDrop, {"a", "", "", "", "", "b c", ""}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blanks == BlankRecords::kKeep ? "kept" : "dropped");
    TextRecords records(c.blanks);
    for (const std::string_view line : lines) ASSERT_TRUE(records.push_back(line));
    ASSERT_EQ(records.size(), lines.size());
    EXPECT_EQ(records.kept(), c.kept);
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(records[i], c.read_back[i]) << i;
    EXPECT_EQ(records[lines.size()], "");
    // The next record that is not blank, from each record on.
    const std::size_t next[] = {0, 5, 5, 5, 5, 5, 7, 7};
    for (std::size_t from = 0; from <= lines.size(); ++from)
      EXPECT_EQ(records.next_filled(from), next[from]) << from;
  }
  EXPECT_EQ(TextRecords().next_filled(0), 0u);
  EXPECT_EQ(byte_order_mark_bits(TextRecords{"\xFF\xFE" "a"}), 16);
  EXPECT_EQ(byte_order_mark_bits(TextRecords{"", "\xFF\xFE"}), 0);
}

}  // namespace
}  // namespace qorv::data
