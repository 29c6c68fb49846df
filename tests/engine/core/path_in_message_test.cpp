// Shortening a file's name in the middle so that the message around it stays whole.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/path_in_message.h"

namespace qorv::core {
namespace {

TEST(PathInMessage, ThePathGivesWayInItsMiddleAtCharacterBoundaries) {
  const std::string e = "\xC3\xA9";  // one two-byte character
  const struct {
    std::string path;
    std::size_t room;
    std::string shown;
  } cases[] = {
      {"/a/b/file.csv", 13, "/a/b/file.csv"},  // fits exactly
      {"/a/b/file.csv", 12, "/a/b/....csv"},   // five bytes of the start, four of the end
      {"/a/b/file.csv", 4, "/..."},
      {"/a/b/file.csv", 3, "..."},
      {"/a/b/file.csv", 0, "..."},
      {e + e + e + e + e, 7, e + "..." + e},
      {e + e + e + e + e, 8, e + "..." + e},  // no character split: a byte short
  };
  for (const auto& c : cases) EXPECT_EQ(shortened_path(c.path, c.room), c.shown) << c.path << " in " << c.room;

  const std::string path = "/home/user/" + std::string(300, 'x') + "/data.csv";
  const std::string text = sentence_with_path("File ", path, " saved successfully.");
  EXPECT_EQ(text.size(), static_cast<std::size_t>(kMessageWidth));
  EXPECT_TRUE(text.starts_with("File /home/user/xx")) << text;
  EXPECT_TRUE(text.ends_with("xx/data.csv saved successfully.")) << text;
  EXPECT_EQ(sentence_with_path("File ", "/short", " saved."), "File /short saved.");
  EXPECT_EQ(sentence_with_path(std::string(300, 'w'), "/p", "!"), std::string(300, 'w') + "...!");
}

}  // namespace
}  // namespace qorv::core
