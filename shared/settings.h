// Settings of "zelvorin.ini" that both the main program and the dialog library read: the
// two font sets and the results-printing options, with their defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/ini_file.h"

namespace settings {

/// A font as the settings file describes it.
/// The largest point size the font dialogs offer for the stored fonts and the results pages.
inline constexpr int kLargestFontSize = 16;

struct Font {
  std::string name;  ///< family name as written ("Courier New"); matched by the toolkit
  int size = 10;     ///< point size
  int color = 0;     ///< colour as 0x00BBGGRR
  bool bold = false;
  bool italic = false;
  bool operator==(const Font&) const = default;
};

/// The main font (section "Fonts", keys "Mainfont..."; default "MS Sans Serif", 10).
Font main_font(const ini::IniFile& file);
/// The fixed font of results and editors ("Fixedfont..."; default "Courier New", 10).
Font fixed_font(const ini::IniFile& file);
/// Writes all five keys of the main font.
void set_main_font(ini::IniFile& file, const Font& font);
/// Writes all five keys of the fixed font.
void set_fixed_font(ini::IniFile& file, const Font& font);

inline constexpr int kDefaultLinesPerPage = 60;
inline constexpr int kLeastLinesPerPage = 1;  ///< fewer, or not a number, is read as the default

/// The keys of the printing options: the page printer reads them here, the program's Options
/// table reads and writes them.
namespace printing_keys {
inline constexpr std::string_view kSection = "User";
inline constexpr std::string_view kPageNumbers = "PageNums";
inline constexpr std::string_view kPrintDate = "PrintDate";
inline constexpr std::string_view kLinesPerPage = "NumLines";
inline constexpr std::string_view kUserName = "UserName";
}  // namespace printing_keys

/// How results pages are printed (section "User").
struct Printing {
  bool page_numbers = true;                     ///< "PageNums": "Page n" heads every page
  bool print_date = true;                       ///< "PrintDate": user name and date head every page
  int lines_per_page = kDefaultLinesPerPage;    ///< "NumLines"; below 1, or not a number, is 60
  std::string user_name;                        ///< "UserName"
  bool operator==(const Printing&) const = default;
};

Printing printing(const ini::IniFile& file);

/// The temporary folder as configured (section "Directories", key "TempDir"); may be empty.
std::string temp_dir(const ini::IniFile& file);

/// A window's stored place (section "Position", keys <prefix>Left, Top, Width and Height);
/// a missing left or top means "centred".
struct WindowPlace {
  std::optional<int> left;
  std::optional<int> top;
  int width = 0;
  int height = 0;
  bool operator==(const WindowPlace&) const = default;
};

/// The place stored under `prefix`; a missing or unreadable width or height is
/// `fallback`'s. Nothing is checked against any screen here.
WindowPlace window_place(const ini::IniFile& file, std::string_view prefix, const WindowPlace& fallback);
/// Writes the place under `prefix` (left and top only when known).
void set_window_place(ini::IniFile& file, std::string_view prefix, const WindowPlace& place);

}  // namespace settings
