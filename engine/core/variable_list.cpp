/*
 * Presents the workspace's variables to the user, either as a text listing on the results page or
 * in one message box, or as a one-choice dialog that returns the chosen name or position.
 * variable_order gives the variable numbers, and listing_lines turns numbers into lines.
 * LISTVARIABLES and PICKVARIABLE build padded option items for ASKONEOPTION and map its 0-based
 * answer back to a name or a 1-based position.
 */
#include "engine/core/variable_list.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/core/channels.h"
#include "engine/core/dialog_bridge.h"
#include "engine/core/report_writer.h"
#include "engine/core/workspace.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::core {

namespace {

/// Variable numbers 1..NVARS, alphabetical by name unless `workspace_order`.
std::vector<int> variable_order(bool workspace_order) {
  // Clamping at 0 keeps a negative NVARS from becoming a huge size when cast, giving an empty
  // order instead.
  std::vector<int> order(static_cast<std::size_t>(std::max(core::globals().nvars, 0)));
  std::iota(order.begin(), order.end(), 1);
  // The stable sort keeps variables with equal names in workspace order; names compare byte by
  // byte, so case matters.
  if (!workspace_order)
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return core::variable_name(a) < core::variable_name(b); });
  return order;
}

/// The listing of mode 2: a heading, then each name in 14 columns and its description.
std::vector<std::string> listing_lines(std::span<const int> order) {
  std::vector<std::string> lines = {"List of Variables and their Descriptions"};
  for (const int j : order) {
    // Numbers come from callers through list_descriptions, so out-of-range ones are skipped here,
    // not trusted.
    if (j < 1 || j > core::globals().nvars) continue;
    const std::string desc = core::variable_desc(j);
    // Padding the name to kNameWidth makes every description start in the same column.
    lines.push_back(" " + fixed_text::pad(core::variable_name(j), limits::kNameWidth) +
                    (desc.empty() ? "No description for this series" : desc));
  }
  return lines;
}

void write_listing(std::span<const int> order) {
  for (const std::string& line : listing_lines(order)) core::WRITELINE(line, core::channel::kResultsPage);
}

}  // namespace

std::string LISTVARIABLES(int mode) {
  // Only kChooseRegressor keeps workspace order; any other mode, including 1 and 2, sorts
  // alphabetically.
  const std::vector<int> order = variable_order(mode == kChooseRegressor);
  if (mode == kListVariables) write_listing(order);
  // An empty workspace never reaches the dialog and gives "".
  if (mode == kListVariables || order.empty()) return {};
  std::vector<std::string> items;
  items.reserve(order.size());
  for (const int j : order)
    items.push_back(fixed_text::pad(fixed_text::pad(core::variable_name(j), limits::kNameWidth) +
                                        core::variable_desc(j),
                                    core::kOptionWidth));
  int status = core::kDialogOk;
  int index = 0;
  core::ASKONEOPTION(core::kNoHelp, status, index,
                     mode == kChooseRegressor ? " Choose Regressor" : " Variable List", items);
  // The index is 0-based into the same `order` the items were built from; for example, index 2
  // returns the third listed name.
  if (status != core::kDialogOk || index < 0 || index >= static_cast<int>(order.size())) return {};
  return core::variable_name(order[static_cast<std::size_t>(index)]);
}

void list_descriptions(std::span<const int> numbers) { write_listing(numbers); }

void show_variable_list() {
  // The box width is one leading blank, the name column and the description width.
  core::SHOWOKLONG(listing_lines(variable_order(false)), 1 + limits::kNameWidth + limits::kDescWidth);
}

int PICKVARIABLE(std::span<const std::string> names) {
  if (names.empty()) return -1;
  // The equation's regressors as the estimate names them (a lagged one by its lag name),
  // each with the description of the variable it is, the first one preselected.
  std::vector<std::string> items;
  items.reserve(names.size());
  for (const std::string& name : names) {
    const std::string trimmed(fixed_text::trim(name));
    // A lag name with no matching variable gets 0 here, so its item has no description.
    const int j = core::find_variable(trimmed);
    const std::string desc = j >= 1 ? core::variable_desc(j) : std::string();
    items.push_back(fixed_text::pad(fixed_text::pad(trimmed, limits::kNameWidth) + desc, core::kOptionWidth));
  }
  int status = core::kDialogOk;
  int index = 0;
  core::ASKONEOPTION(core::kNoHelp, status, index, " Choose Regressor", items);
  if (status != core::kDialogOk || index < 0 || index >= static_cast<int>(names.size())) return -1;
  // The result is 1-based: the preselected first item (index 0) gives 1.
  return index + 1;
}

}  // namespace qorv::core
