// Every setting of "zelvorin.ini" that the main program reads, with its default, and the
// two writes: at exit and after the options dialog.
#pragma once

#include <QFont>
#include <QPalette>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "shared/exchange_slots.h"
#include "shared/ini_file.h"
#include "shared/settings.h"

namespace zelvorin {

/// A window's stored placement; a missing left or top means "centred".
using StoredGeometry = settings::WindowPlace;

struct AppSettings {
  bool greyscale = true;             ///< Printing/Greyscale: graphs print in colour or grey
  bool position_default = true;      ///< Position/Default: centred at the designed size
  StoredGeometry main{{}, {}, 640, 480};  ///< Position/Left, Top, Width, Height
  bool maximized = false;            ///< Position/Maximized
  bool vars_on_top = false;          ///< Position/VarsWindowOnTop
  bool vars_default = true;          ///< Position/VarsDefault
  StoredGeometry vars{{}, {}, 320, 280};  ///< Position/VarsLeft, VarsTop, VarsWidth, VarsHeight
  bool show_bubble = false;          ///< Bubble/Showbubble: tool tips shown
  bool patterns = false;             ///< Graphics/Patterns: patterned rather than thin/thick lines
  bool last_label = true;            ///< Graphics/Lastlabel: label the last data point
  std::string workdir;               ///< Directories/Workdir
  std::string temp_dir;              ///< Directories/TempDir
  settings::Printing printing;       ///< User/NumLines, UserName, PageNums, PrintDate
  settings::Font main_font;          ///< Fonts/Mainfont...
  settings::Font fixed_font;         ///< Fonts/Fixedfont...
  bool clear_boxes = false;          ///< Editors/ClearBoxes
  bool operator==(const AppSettings&) const = default;
};

/// The pages of the Options dialog, in the order of its tabs and of the Options menu.
enum class OptionsPage : int { kStartup = 1, kGraphics, kBubble, kPrinting, kEditor };

/// How the Options dialog shows a setting: a check box; a frame of two radio buttons, the
/// first for true; a labelled line for a number or a text.
enum class OptionControl { kCheck, kRadioPair, kLine };

/// Where a row's value lives: a field of the settings or of their printing group.
using SettingField = std::variant<bool AppSettings::*, int AppSettings::*, std::string AppSettings::*,
                                  bool settings::Printing::*, int settings::Printing::*,
                                  std::string settings::Printing::*>;

/// The field `member` names in `s`.
template <typename Settings, typename T>
constexpr auto& field_of(Settings& s, T AppSettings::*member) { return s.*member; }
template <typename Settings, typename T>
constexpr auto& field_of(Settings& s, T settings::Printing::*member) { return s.printing.*member; }

/// Calls `f` with the value of the row's field in `s` (a reference, const when `s` is).
template <typename Settings, typename F>
constexpr decltype(auto) with_field(Settings& s, const SettingField& field, F&& f) {
  return std::visit([&](auto member) -> decltype(auto) { return f(field_of(s, member)); }, field);
}

/// A setting the Options dialog shows as one control and writes on OK. The row ties the
/// field to its key, its control and, when the engine reads it, its exchange slot; the
/// program reads, writes, shows and passes every row alike.
struct OptionRow {
  std::string_view section{};
  std::string_view key{};
  SettingField field;
  OptionsPage page = OptionsPage::kStartup;
  OptionControl control = OptionControl::kCheck;
  std::string_view label{};   ///< the check box's text, the frame's title, or the line's label
  std::string_view first{};   ///< a radio pair's button for true
  std::string_view second{};  ///< a radio pair's button for false
  int minimum = 0;          ///< a number below it (or no number) is read as the default
  slots::Slot slot{};       ///< the slot the engine reads the setting from; none when 0
};

/// Every Options setting, in the order of its page: rows come before the page's own
/// controls (the temporary folder and the file association on Startup), after them on
/// Editor defaults (the two fonts). A new setting is its field above and its row here.
inline constexpr OptionRow kOptionRows[] = {
    {.section = "Position", .key = "Default", .field = &AppSettings::position_default,
     .page = OptionsPage::kStartup, .control = OptionControl::kRadioPair, .label = "Main window position",
     .first = "Use defaults", .second = "Use previous values"},
    {.section = "Position", .key = "VarsWindowOnTop", .field = &AppSettings::vars_on_top,
     .page = OptionsPage::kStartup, .control = OptionControl::kRadioPair, .label = "Variables window",
     .first = "Always on top", .second = "Child window"},
    {.section = "Position", .key = "VarsDefault", .field = &AppSettings::vars_default,
     .page = OptionsPage::kStartup, .control = OptionControl::kRadioPair, .label = "Variables window position",
     .first = "Use defaults", .second = "Use previous values"},
    {.section = "Printing", .key = "Greyscale", .field = &AppSettings::greyscale,
     .page = OptionsPage::kGraphics, .control = OptionControl::kRadioPair, .label = "Printing graphs",
     .first = "Colour or greyscale", .second = "Black-and-white symbols or patterns"},
    {.section = "Graphics", .key = "Patterns", .field = &AppSettings::patterns,
     .page = OptionsPage::kGraphics, .control = OptionControl::kRadioPair, .label = "Multiple line graphs",
     .first = "Use patterned lines", .second = "Use thin/thick lines"},
    {.section = "Graphics", .key = "Lastlabel", .field = &AppSettings::last_label,
     .page = OptionsPage::kGraphics, .control = OptionControl::kCheck, .label = "Force labelling of last data point"},
    {.section = "Bubble", .key = "Showbubble", .field = &AppSettings::show_bubble,
     .page = OptionsPage::kBubble, .control = OptionControl::kCheck, .label = "Display bubble help"},
    {.section = settings::printing_keys::kSection, .key = settings::printing_keys::kPageNumbers,
     .field = &settings::Printing::page_numbers, .page = OptionsPage::kPrinting, .control = OptionControl::kCheck,
     .label = "Print page numbers"},
    {.section = settings::printing_keys::kSection, .key = settings::printing_keys::kPrintDate,
     .field = &settings::Printing::print_date, .page = OptionsPage::kPrinting, .control = OptionControl::kCheck,
     .label = "Print date and name of researcher"},
    {.section = settings::printing_keys::kSection, .key = settings::printing_keys::kLinesPerPage,
     .field = &settings::Printing::lines_per_page, .page = OptionsPage::kPrinting, .control = OptionControl::kLine,
     .label = "Lines per page", .minimum = settings::kLeastLinesPerPage, .slot = slots::kLinesPerPage},
    {.section = settings::printing_keys::kSection, .key = settings::printing_keys::kUserName,
     .field = &settings::Printing::user_name, .page = OptionsPage::kPrinting, .control = OptionControl::kLine,
     .label = "Name of researcher"},
    {.section = "Editors", .key = "ClearBoxes", .field = &AppSettings::clear_boxes,
     .page = OptionsPage::kEditor, .control = OptionControl::kCheck, .label = "Clear editor boxes on loading new data "},
};

namespace detail {
/// A radio pair names both buttons, only a line holds a number or a text, and a slot
/// carries a yes/no or a number.
template <typename T>
constexpr bool holds(const SettingField& field) {
  return std::holds_alternative<T AppSettings::*>(field) || std::holds_alternative<T settings::Printing::*>(field);
}
constexpr bool option_keys_distinct() {
  for (std::size_t i = 0; i < std::size(kOptionRows); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (ini::same(kOptionRows[i].section, kOptionRows[j].section) && ini::same(kOptionRows[i].key, kOptionRows[j].key))
        return false;
  return true;
}
static_assert(option_keys_distinct(), "each Options row has a key of its own (keys are read in any case)");
constexpr bool option_rows_well_formed() {
  for (const OptionRow& row : kOptionRows) {
    if (row.section.empty() || row.key.empty() || row.label.empty()) return false;
    if ((row.control == OptionControl::kRadioPair) != (!row.first.empty() && !row.second.empty())) return false;
    if (!holds<bool>(row.field) && row.control != OptionControl::kLine) return false;
    if (row.slot != 0 && holds<std::string>(row.field)) return false;
  }
  return true;
}
static_assert(option_rows_well_formed(), "every Options row is shown by a control that can hold its value");
}  // namespace detail

/// The default of a row that holds a number.
int default_number(const OptionRow& row);

/// Reads every key, giving the default for a missing or unreadable one.
AppSettings read_app_settings(const ini::IniFile& file);

/// What the program writes when it closes: the main window's geometry unless
/// Position/Default is set, the variables window's when `vars` is given, and the two folders.
void write_exit_settings(ini::IniFile& file, const AppSettings& s,
                         const std::optional<StoredGeometry>& main,
                         const std::optional<StoredGeometry>& vars);

/// What the options dialog writes on OK: every row of `kOptionRows`, the two window places,
/// the temporary folder and the fonts.
void write_option_settings(ini::IniFile& file, const AppSettings& s, const StoredGeometry& main,
                           const std::optional<StoredGeometry>& vars);

/// Tells the engine the settings it reads: every row of `kOptionRows` with a slot (a yes/no
/// as `slots::kTrue` or 0). Called at start and after the options dialog's OK.
void register_engine_settings(const AppSettings& s);

/// The toolkit font of a stored font (family, size, bold, italic).
QFont to_qfont(const settings::Font& font);
/// The stored colour (0x00BBGGRR) as a text colour.
QColor text_colour(const settings::Font& font);

}  // namespace zelvorin
