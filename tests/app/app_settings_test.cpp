// The settings file as the options dialog and the closing program write it: read back, it
// gives every setting as it was, and every key written is one the program reads (a row of
// the Options table that names another row's field fails here too).
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/app_settings.h"
#include "app/engine_link.h"
#include "shared/ini_file.h"

namespace {

using zelvorin::AppSettings;

/// Every setting away from its default: the field of each Options row changed (a yes/no
/// turned over, a number and a text of their own), the settings no row holds set here.
AppSettings every_setting_changed() {
  AppSettings s;
  for (const zelvorin::OptionRow& row : zelvorin::kOptionRows)
    zelvorin::with_field(s, row.field, [](auto& value) {
      using Value = std::remove_reference_t<decltype(value)>;
      if constexpr (std::is_same_v<Value, bool>) value = !value;
      else if constexpr (std::is_same_v<Value, int>) value += 17;
      else value = "A. N. Economist";
    });
  s.main = {12, 34, 800, 600};
  s.maximized = true;
  s.vars = {56, 78, 300, 200};
  s.workdir = "/home/user/work";
  s.temp_dir = "/home/user/scratch";
  s.main_font = {"DejaVu Sans", 12, 0x0000FF, true, true};
  s.fixed_font = {"DejaVu Sans Mono", 9, 0x00FF00, true, true};
  return s;
}

/// The (section, key) of every key line of `file`, in its order.
std::vector<std::pair<std::string, std::string>> keys_of(const ini::IniFile& file) {
  std::vector<std::pair<std::string, std::string>> keys;
  std::string section;
  const std::string text = file.text();
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') section = line.substr(1, line.find(']') - 1);
    else if (const std::size_t eq = line.find('='); eq != std::string::npos)
      keys.emplace_back(section, line.substr(0, eq));
    at = end + 1;
  }
  return keys;
}

/// A file that both writes have written `s` into.
ini::IniFile written(const AppSettings& s) {
  ini::IniFile file = ini::IniFile::parse("");
  zelvorin::write_option_settings(file, s, s.main, s.vars);
  zelvorin::write_exit_settings(file, s, s.main, s.vars);
  return file;
}

TEST(AppSettingsFile, EverySettingWrittenIsReadBackAsItWas) {
  const AppSettings s = every_setting_changed();
  EXPECT_TRUE(zelvorin::read_app_settings(written(s)) == s);
  EXPECT_TRUE(zelvorin::read_app_settings(written(AppSettings{})) == AppSettings{});
  // The results pages are printed by what the page printer reads of the same file.
  EXPECT_TRUE(settings::printing(written(s)) == s.printing);
}

TEST(AppSettingsFile, EveryKeyWrittenIsRead) {
  // Taking any one key away must change what is read: a key written and never read, or
  // written with a value the reader takes for its default, fails here.
  const ini::IniFile file = written(every_setting_changed());
  const AppSettings whole = zelvorin::read_app_settings(file);
  const auto keys = keys_of(file);
  ASSERT_FALSE(keys.empty());
  for (const auto& [section, key] : keys) {
    ini::IniFile without = file;
    ASSERT_TRUE(without.erase(section, key)) << section << "/" << key;
    EXPECT_FALSE(zelvorin::read_app_settings(without) == whole)
        << section << "/" << key << " is written and never read";
  }
}

// Each setting the engine reads reaches its slot as the program registers it: a yes/no as
// -1 or 0, a number as it is.
TEST(AppSettingsFile, EachSettingWithASlotReachesTheEngine) {
  for (const AppSettings& s : {AppSettings{}, every_setting_changed()}) {
    zelvorin::register_engine_settings(s);
    for (const zelvorin::OptionRow& row : zelvorin::kOptionRows) {
      if (row.slot == 0) continue;
      zelvorin::with_field(s, row.field, [&](const auto& value) {
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, bool>) {
          EXPECT_EQ(zelvorin::engine::retrieve_int(row.slot), value ? slots::kTrue : 0) << row.section << "/" << row.key;
        } else if constexpr (std::is_same_v<Value, int>) {
          EXPECT_EQ(zelvorin::engine::retrieve_int(row.slot), value) << row.section << "/" << row.key;
        }
      });
    }
  }
}

}  // namespace
