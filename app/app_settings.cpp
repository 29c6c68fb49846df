/*
 * Loads, saves and passes on the program's settings, mostly by walking `kOptionRows`. Each row
 * names its field through a member pointer, and `with_field` picks the branch for bool, int or
 * string at compile time, so one loop handles every row. Window places, folders and fonts sit
 * outside the table and go through the `settings` helpers. The exit write keeps the main geometry
 * out of the file while Position/Default is set; the options write stores every row, both windows
 * and the fonts.
 */
#include "app/app_settings.h"

#include <type_traits>

#include "app/engine_link.h"
#include "shared/exchange_slots.h"

namespace zelvorin {

namespace {

constexpr std::string_view kPosition = "Position";

/// Reads the row's key into its field; a missing or unreadable value, or a number below the
/// row's minimum, leaves the default.
void read_row(const ini::IniFile& file, const OptionRow& row, AppSettings& s) {
  // The field's current value is its default and is passed as the fallback, so a missing key
  // leaves it unchanged.
  with_field(s, row.field,
      [&](auto& value) {
        using Value = std::remove_reference_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, bool>) {
          value = file.get_bool(row.section, row.key, value);
        } else if constexpr (std::is_same_v<Value, int>) {
          const int read = file.get_int(row.section, row.key, value);
          // A read below the row's minimum is dropped. Rows with no minimum have 0, so for them a
          // stored -3 keeps the default.
          if (read >= row.minimum) value = read;
        } else {
          value = file.get_string(row.section, row.key, value);
        }
      });
}

void write_row(ini::IniFile& file, const OptionRow& row, const AppSettings& s) {
  with_field(s, row.field,
      [&](const auto& value) {
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, bool>) file.set_bool(row.section, row.key, value);
        else if constexpr (std::is_same_v<Value, int>) file.set_int(row.section, row.key, value);
        else file.set_string(row.section, row.key, value);
      });
}

}  // namespace

// Reads a freshly built `AppSettings`, so the result is the compiled-in default; a row whose field
// is not an int gives 0.
int default_number(const OptionRow& row) {
  const AppSettings defaults;
  int number = 0;
  with_field(defaults, row.field, [&](const auto& value) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, int>) number = value;
  });
  return number;
}

AppSettings read_app_settings(const ini::IniFile& file) {
  AppSettings s;
  for (const OptionRow& row : kOptionRows) read_row(file, row, s);
  // The current places are the fallbacks, so missing keys keep 640×480 for the main window and
  // 320×280 for the variables window.
  s.main = settings::window_place(file, "", s.main);
  s.maximized = file.get_bool(kPosition, "Maximized", false);
  s.vars = settings::window_place(file, "Vars", s.vars);
  s.workdir = file.get_string("Directories", "Workdir");
  s.temp_dir = settings::temp_dir(file);
  s.main_font = settings::main_font(file);
  s.fixed_font = settings::fixed_font(file);
  return s;
}

void write_exit_settings(ini::IniFile& file, const AppSettings& s,
                         const std::optional<StoredGeometry>& main,
                         const std::optional<StoredGeometry>& vars) {
  // With default positioning chosen, or no geometry given, the main place and the maximized flag
  // already in the file stay as they were.
  if (!s.position_default && main) {
    settings::set_window_place(file, "", *main);
    file.set_bool(kPosition, "Maximized", s.maximized);
  }
  if (vars) settings::set_window_place(file, "Vars", *vars);
  file.set_string("Directories", "Workdir", s.workdir);
  file.set_string("Directories", "Tempdir", s.temp_dir);
}

void write_option_settings(ini::IniFile& file, const AppSettings& s, const StoredGeometry& main,
                           const std::optional<StoredGeometry>& vars) {
  for (const OptionRow& row : kOptionRows) write_row(file, row, s);
  settings::set_window_place(file, "", main);
  if (vars) settings::set_window_place(file, "Vars", *vars);
  file.set_string("Directories", "TempDir", s.temp_dir);
  settings::set_main_font(file, s.main_font);
  settings::set_fixed_font(file, s.fixed_font);
}

void register_engine_settings(const AppSettings& s) {
  for (const OptionRow& row : kOptionRows) {
    // A slot of 0 marks a setting the engine never reads.
    if (row.slot == 0) continue;
    with_field(s, row.field,
        [&](const auto& value) {
          using Value = std::remove_cvref_t<decltype(value)>;
          // A yes/no goes over as `slots::kTrue` or 0. A string field makes no call; the header's
          // check forbids a slot on a string row.
          if constexpr (std::is_same_v<Value, bool>) engine::register_int(row.slot, value ? slots::kTrue : 0);
          else if constexpr (std::is_same_v<Value, int>) engine::register_int(row.slot, value);
        });
  }
}

QFont to_qfont(const settings::Font& font) {
  // A stored size of zero or below opens at 10 points.
  QFont f(QString::fromStdString(font.name), font.size > 0 ? font.size : 10);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  return f;
}

QColor text_colour(const settings::Font& font) {
  // The low byte is red. For example, 0x0000FF00 gives red 0, green 255, blue 0.
  return QColor(font.color & 0xFF, (font.color >> 8) & 0xFF, (font.color >> 16) & 0xFF);
}

}  // namespace zelvorin
