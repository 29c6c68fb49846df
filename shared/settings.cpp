/*
 * Reads and writes the settings file's font, printing, window-place and temporary-folder entries
 * through ini::IniFile, turning missing or out-of-range entries into defaults. Both fonts share
 * one key scheme in section "Fonts": a prefix followed by "fontname", "fontsize" and so on. The
 * main and fixed fonts therefore differ only by prefix and default family. Window places live in
 * section "Position", where left and top stay optional so a caller can tell a stored position from
 * none.
 */
#include "shared/settings.h"

namespace settings {

namespace {

constexpr std::string_view kFonts = "Fonts";
constexpr std::string_view kPosition = "Position";

// Reads an int under "Position", or nothing when the key is absent or unreadable. find is checked
// first so that an absent key is told apart from a present one. get_int is then given a sentinel
// default, and a result equal to it counts as unreadable, so a key that really stores the
// sentinel's value also reads as missing.
std::optional<int> optional_int(const ini::IniFile& file, const std::string& key) {
  if (!file.find(kPosition, key)) return std::nullopt;
  constexpr int kUnreadable = -2147483647;
  const int value = file.get_int(kPosition, key, kUnreadable);
  return value == kUnreadable ? std::nullopt : std::optional<int>(value);
}

// The prefix is joined straight onto each key, so "Main" gives "Mainfontname", "Mainfontsize" and
// so on. A size of zero or below falls back to 10, so a stored 0 reads as 10. Colour, bold and
// italic are taken as read, with no range check.
Font read_font(const ini::IniFile& file, const std::string& prefix, std::string_view name) {
  Font font;
  font.name = file.get_string(kFonts, prefix + "fontname", name);
  font.size = file.get_int(kFonts, prefix + "fontsize", 10);
  font.color = file.get_int(kFonts, prefix + "fontcolor", 0);
  font.bold = file.get_bool(kFonts, prefix + "fontbold", false);
  font.italic = file.get_bool(kFonts, prefix + "fontitalic", false);
  if (font.size <= 0) font.size = 10;
  return font;
}

void write_font(ini::IniFile& file, const std::string& prefix, const Font& font) {
  file.set_string(kFonts, prefix + "fontname", font.name);
  file.set_int(kFonts, prefix + "fontsize", font.size);
  file.set_int(kFonts, prefix + "fontcolor", font.color);
  file.set_bool(kFonts, prefix + "fontbold", font.bold);
  file.set_bool(kFonts, prefix + "fontitalic", font.italic);
}

}  // namespace

Font main_font(const ini::IniFile& file) { return read_font(file, "Main", "MS Sans Serif"); }
Font fixed_font(const ini::IniFile& file) { return read_font(file, "Fixed", "Courier New"); }
void set_main_font(ini::IniFile& file, const Font& font) { write_font(file, "Main", font); }
void set_fixed_font(ini::IniFile& file, const Font& font) { write_font(file, "Fixed", font); }

Printing printing(const ini::IniFile& file) {
  Printing p;
  using namespace printing_keys;
  p.page_numbers = file.get_bool(kSection, kPageNumbers, true);
  p.print_date = file.get_bool(kSection, kPrintDate, true);
  p.lines_per_page = file.get_int(kSection, kLinesPerPage, kDefaultLinesPerPage);
  // Any count below kLeastLinesPerPage, such as 0 or -5, is replaced by the default of 60; large
  // counts are not capped.
  if (p.lines_per_page < kLeastLinesPerPage) p.lines_per_page = kDefaultLinesPerPage;
  p.user_name = file.get_string(kSection, kUserName);
  return p;
}

WindowPlace window_place(const ini::IniFile& file, std::string_view prefix, const WindowPlace& fallback) {
  const std::string p(prefix);
  WindowPlace g;
  g.left = optional_int(file, p + "Left");
  g.top = optional_int(file, p + "Top");
  // Unlike left and top, width and height are never absent: a missing key gives the fallback's
  // value.
  g.width = file.get_int(kPosition, p + "Width", fallback.width);
  g.height = file.get_int(kPosition, p + "Height", fallback.height);
  return g;
}

void set_window_place(ini::IniFile& file, std::string_view prefix, const WindowPlace& place) {
  const std::string p(prefix);
  // Left and top are written only when known, so writing a place without them leaves any earlier
  // stored left or top keys unchanged.
  file.set_int(kPosition, p + "Height", place.height);
  if (place.top) file.set_int(kPosition, p + "Top", *place.top);
  file.set_int(kPosition, p + "Width", place.width);
  if (place.left) file.set_int(kPosition, p + "Left", *place.left);
}

std::string temp_dir(const ini::IniFile& file) {
  return file.get_string("Directories", "TempDir");
}

}  // namespace settings
