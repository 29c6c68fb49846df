/*
 * Shows the engine's numbered menus. Each public routine finds its menu table by number, copies it
 * when the title or rows must change, and passes it to show_menu. show_menu first takes any preset
 * answer waiting in the table's exchange slot; otherwise it pads the rows and calls SHOWMENU.
 * SHOWMENU lays out the numbered lines, asks the dialog for one option and turns the picked
 * position back into an option number, 0 on cancel. An answer picked in one of the method menus is
 * also recorded in the method-chosen slot.
 */
#include "engine/core/menu_system.h"

#include <string>
#include <vector>

#include "engine/core/dialog_bridge.h"
#include "engine/core/menu_options.h"
#include "engine/core/workspace.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"
#include "shared/single_kinds.h"
#include "shared/system_kinds.h"

namespace qorv::core {

namespace {

// BACKTRACKMENU opens with option 2 preselected on every call, whatever `choice` held on entry.
constexpr int kBacktrackPreselected = 2;
// DATASAVINGMENU preselects this only when no preset answer waits in its slot.
constexpr int kDataSavingPreselected = 2;

/// The single-equation kind whose first method menu is menu `number`, or 0.
int method_menu_kind(int number) {
  // Called only for tables whose preset slot is the method preset, so menus with other slots never
  // record a method.
  switch (number) {
    case 1014: return single_kinds::kLinearRegression;
    case 1035: return single_kinds::kRecursive;
    case 1047: return single_kinds::kRolling;
    case 1034: return single_kinds::kNonLinear;
    case 1011: return single_kinds::kFullyModified;
    default: return 0;
  }
}

/// Shows a menu with the preset rule: a preset slot that holds a value other than -999
/// answers without a dialog and is reset. A method the user chooses in a method menu is
/// left for the program in slot 16 (kind * 10 + option, as its own method menus code it),
/// so that its window names the method the user moved to.
int show_menu(int number, int first, int preset_slot, std::string_view title,
              std::span<const std::string_view> options, int& choice) {
  // A preset answer returns at once: there is no dialog and nothing is written to the
  // method-chosen slot, even for a method menu. Preset slot 0 means the table has none.
  if (preset_slot != 0 && slot(preset_slot) != slots::kUnset) {
    choice = take_preset(preset_slot);
    return choice;
  }
  std::vector<std::string> rows;
  rows.reserve(options.size() + 1);
  rows.push_back(fixed_text::pad(title, kMenuRowWidth));
  for (const std::string_view option : options) rows.push_back(fixed_text::pad(option, kMenuRowWidth));
  // SHOWMENU zeroes its menu-number argument, so it gets this copy and `number` stays intact for
  // the method lookup below.
  int menu_number = number;
  SHOWMENU(rows, first, first + static_cast<int>(options.size()) - 1, choice, menu_number);
  // Example: option 7 of menu 1014 (linear regression, kind 1) stores 17. Option 0 and a cancel
  // store nothing, because only options 1..9 fit the kind * 10 + option code.
  const int kind = preset_slot == slots::kMethodPreset ? method_menu_kind(number) : 0;
  if (kind != 0 && choice >= 1 && choice <= 9) set_slot(slots::kMethodChosen, kind * 10 + choice);
  return choice;
}

/// `table` shown with its own title and options but for the changes a routine makes.
struct MenuCopy {
  const MenuTable& table;
  std::string title;
  std::vector<std::string_view> options;
  // `number` must name a listed table, since the pointer from find_menu_table is dereferenced as
  // it comes. Title and options are copies, so a routine may edit them without touching the shared
  // table; number, first option and preset slot still come from the table.
  explicit MenuCopy(int number) : table(*find_menu_table(number)), title(table.title), options(table.options) {}
  int show(int& choice) const {
    return show_menu(table.number, table.first, table.preset_slot, title, options, choice);
  }
};

// Shows a table as listed, with the same rule that `number` must have a table.
int show_number(int number, int& choice) { return show_menu_table(*find_menu_table(number), choice); }

}  // namespace

void SHOWMENU(std::span<const std::string> rows, int first, int last, int& choice, int& menu_number) {
  const int n = last - first + 1;
  // Example: menu 1014 gets help topic 2014.
  const int help = menu_number != 0 ? menu_number + 1000 : kNoHelp;
  // Cleared before the empty check, so the caller's number is zeroed on every path.
  menu_number = 0;
  // No options (last < first) means no dialog, and the answer is 0.
  if (n <= 0) {
    choice = 0;
    return;
  }
  // Rows past the end of `rows` read as empty, so an option with no row shows as a bare number.
  const auto row = [&](int k) { return k < static_cast<int>(rows.size()) ? std::string_view(rows[k]) : std::string_view{}; };
  const std::string title = fixed_text::pad(row(0), kMenuLineWidth);
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) {
    const std::string text = fixed_text::pad(row(k), kMenuOptionText);
    // Example: with first = 1, row 2 becomes "2. " followed by its text cut to 75 characters, and
    // the whole line is fitted to 78 columns.
    lines.push_back(fixed_text::pad(std::to_string(first + k - 1) + ". " + text, kMenuLineWidth));
  }
  int index = choice - first;
  if (index < 0 || index >= n) index = 0;  // nothing sensible preselected: the first option
  int status = 0;
  ASKONEOPTION(help, status, index, title, lines);
  // The dialog works with zero-based positions; adding `first` turns position 1 into option 2 on a
  // menu that starts at 1. A cancel gives 0 even on menus starting at 1, where 0 is no option.
  choice = status == kDialogOk ? index + first : 0;
}

int show_menu_table(const MenuTable& table, int& choice) {
  return show_menu(table.number, table.first, table.preset_slot, table.title, table.options, choice);
}

int BACKTRACKMENU(int& choice, int single_kind, int system_kind) {
  static constexpr std::string_view kSingleTitles[] = {
      "Backtracking Menu (Linear Regression)",         "Backtracking Menu (Recursive Regression)",
      "Backtracking Menu (Rolling Regression)",        "Backtracking Menu (Non-linear Regression)",
      "Backtracking Menu (Phillips-Hansen Regression)", "Backtracking Menu (ARDL Estimation)",
      "Backtracking Menu (Logit/Probit Estimation)"};
  static constexpr std::string_view kSystemTitles[] = {
      "Backtracking Menu (Unrestricted VAR)", "Backtracking Menu (Cointegrated VAR Analysis)",
      "Backtracking Menu (SURE Estimation)", "Backtracking Menu (Restricted SURE Estimation)"};
  MenuCopy menu(1004);
  // The single-equation kind wins when both kinds are in range. Kinds count from 1, so kind k
  // takes title k − 1. With neither kind in range, the table's own title and rows stay.
  if (single_kind >= single_kinds::kLinearRegression && single_kind < single_kinds::kSingleKindCount) {
    menu.title = kSingleTitles[single_kind - 1];
    // This menu starts at 1, so options[0] is option 1 and options[1] is option 2.
    menu.options[0] = "Return to Single Equation Estimation Window";
  } else if (system_kind >= system_kinds::kVar && system_kind < system_kinds::kSystemKindCount) {
    menu.title = kSystemTitles[system_kind - 1];
    menu.options[0] = "Return to System Estimation Window";
    if (system_kind == system_kinds::kVar) menu.options[1] = "Choose order of the VAR/AR model and re-estimate";
    if (system_kind == system_kinds::kCointegrating) menu.options[1] = "Choose intercept/trend in the underlying VAR";
  }
  choice = kBacktrackPreselected;
  menu.show(choice);
  // Options 4 (edit equation) and 5 (new equation and sample) request the equation box write; a
  // cancel (0) sets nothing.
  if (choice == 4 || choice == 5) set_slot(slots::kEquationBoxRequest, slots::kTrue);
  return choice;
}

int SINGLEEQMENU(int& choice) { return show_number(1039, choice); }
int SYSTEMMENU(int& choice) { return show_number(1032, choice); }
int DATAPROCESSINGMENU(int& choice) { return show_number(1008, choice); }

int DATASAVINGMENU(int& choice) {
  // When a preset waits, show_menu replaces `choice` with it anyway, so the preselection is
  // skipped.
  if (slot(slots::kDataSavingPreset) == slots::kUnset) choice = kDataSavingPreselected;
  return show_number(1009, choice);
}

int FREQUENCYMENU(int& choice) { return show_number(1007, choice); }
int LINREGMENU(int& choice) { return show_number(1014, choice); }
int NONLINESTMENU(int& choice) { return show_number(1034, choice); }
int RECURSIVEREGMENU(int& choice) { return show_number(1035, choice); }
int DRIFTMENU(int& choice) { return show_number(1011, choice); }
int LAGWINDOWMENU(int& choice) { return show_number(1018, choice); }
int ARDLORDERMENU(int& choice) { return show_number(1006, choice); }
int ROLLINGRESULTMENU(int& choice) { return show_number(1038, choice); }

int RECURSIVERESULTSMENU(int& choice, int method_code) {
  MenuCopy menu(1036);
  // Only method code 61 changes the title; every other code keeps the table's.
  if (method_code == 61) menu.title = "Recursive  IV Regression Results Menu";
  return menu.show(choice);
}
int HYPOTHESISMENU(int& choice) { return show_number(1019, choice); }
int DEPVARFORMMENU(int& choice, int model) {
  MenuCopy menu(1042);
  // Any model other than 2 is labelled M1.
  menu.title += model == 2 ? " M2" : " M1";
  return menu.show(choice);
}

int VARIANCEMENU(int& choice) { return show_number(1003, choice); }

int ADJVARIANCEMENU(int& choice, variance::Choice variance_choice) {
  MenuCopy menu(1033);
  // Menu 1033's listed title is White's; it is replaced here by the title for the chosen variance
  // matrix.
  menu.title = variance::adjusted_menu_title(variance_choice);
  return menu.show(choice);
}

int VARDECMENU(int& choice, bool restricted) {
  MenuCopy menu(1040);
  // Without `restricted`, the table's Johansen title stays.
  if (restricted) menu.title = "Variance Decomposition Analysis (Restricted CV's)";
  return menu.show(choice);
}

int CVNORMMENU(int& choice, bool restricted) {
  MenuCopy menu(1041);
  if (restricted) menu.title = "Impulse Response Analysis for Restricted CV's";
  return menu.show(choice);
}

}  // namespace qorv::core
