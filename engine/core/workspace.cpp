/*
 * Holds the engine's shared state in three file-level objects: the Exchange of slots, character
 * settings and variable names, the Globals words, and the work array. Accessors hand out mutable
 * references, and the other functions read and write slots, settings and variables with range
 * checks on their indices. reset_workspace restores the load-time values; it runs once during
 * static initialisation and is also handed to a ResetRegistration. Writing the lines-per-page slot
 * also updates Globals.page_lines, and the equation-box-written slot is derived from the
 * equation-box-done slot.
 */
#include "engine/core/workspace.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine_state.h"
#include "shared/fixed_text.h"

namespace qorv::core {

namespace {

Exchange g_exchange;
Globals g_globals;
// Sized once to kWorkArraySize and zero-filled; resets clear the values but keep the size.
std::vector<double> g_work(limits::kWorkArraySize, 0.0);

// An unknown code gives nullptr, so callers must check before writing.
std::string* setting_field(int code) {
  switch (code) {
    case charset::kDataFile: return &g_exchange.data_file;
    case charset::kSampleText: return &g_exchange.sample_text;
    case charset::kSpecification: return &g_exchange.specification;
    case charset::kTempFolder: return &g_exchange.temp_folder;
    case charset::kProgramFolder: return &g_exchange.program_folder;
    default: return nullptr;
  }
}

// Variable indices start at 1; element [0] of names, descs and temporary is never used.
bool valid_index(int index) { return index >= 1 && index <= limits::kMaxVars; }

/// Load-time values: every slot -999 except the plot counters and the logical slots 30-32.
void reset_workspace() {
  // Every slot is first set to the unset sentinel, then the few that must start at 0 are set
  // again.
  g_exchange.iset.fill(slots::kUnset);
  g_exchange.iset[0] = 0;
  g_exchange.iset[slots::kPlotCounters] = 0;
  g_exchange.iset[slots::kShowPlotsNow] = 0;
  g_exchange.iset[slots::kEquationBoxRequest] = 0;
  g_exchange.iset[slots::kEquationBoxDone] = 0;
  // The loop dereferences without a check, so it relies on every code from kDataFile to
  // kProgramFolder being mapped by setting_field.
  for (int code = charset::kDataFile; code <= charset::kProgramFolder; ++code)
    *setting_field(code) = std::string(static_cast<std::size_t>(charset::width(code)), ' ');
  g_exchange.prompt = std::string(charset::kPromptWidth, ' ');
  g_exchange.data_file_refusal.clear();
  for (auto& n : g_exchange.names) n = std::string(limits::kNameWidth, ' ');
  for (auto& d : g_exchange.descs) d = std::string(limits::kDescWidth, ' ');
  g_exchange.temporary.fill(false);
  g_globals = Globals{};
  std::fill(g_work.begin(), g_work.end(), 0.0);
}

// The comma expression forces reset_workspace to run during static initialisation, so slots hold
// load-time values before any caller reads them.
const bool g_initialised = (reset_workspace(), true);
const ResetRegistration g_reset{reset_workspace};

}  // namespace

Exchange& exchange() { return g_exchange; }
Globals& globals() { return g_globals; }
std::span<double> work_array() { return g_work; }

double& data_at(int t, int j) {
  // The matrix is stored column by column. With NOBS 100, t 3 and j 2, k is 1*100+2 = 102. at()
  // throws std::out_of_range past the array.
  const long k = static_cast<long>(j - 1) * g_globals.nobs + (t - 1);
  return g_work.at(static_cast<std::size_t>(k));
}

int32_t slot(int n) {
  if (n < 1 || n > slots::kCount) return slots::kUnset;
  // This slot has no storage of its own: it reads 1 or 0 from the equation-box-done flag.
  if (n == slots::kEquationBoxWritten) return g_exchange.iset[slots::kEquationBoxDone] != 0 ? 1 : 0;
  return g_exchange.iset[static_cast<std::size_t>(n)];
}

void set_slot(int n, int32_t value) {
  if (n < 1 || n > slots::kCount) return;
  g_exchange.iset[static_cast<std::size_t>(n)] = value;
  if (n == slots::kLinesPerPage) g_globals.page_lines = value;
}

int32_t take_preset(int n) {
  const int32_t value = slot(n);
  // Taking a preset resets it to unset, so a preset answer applies to one question only.
  if (value != slots::kUnset) set_slot(n, slots::kUnset);
  return value;
}

std::string_view char_setting(int code) {
  // Code 0 is screened out explicitly and gives an empty view.
  const std::string* field = code == 0 ? nullptr : setting_field(code);
  return field ? std::string_view(*field) : std::string_view{};
}

void set_char_setting(int code, std::string_view text) {
  if (std::string* field = setting_field(code))
    *field = fixed_text::pad(text, static_cast<std::size_t>(charset::width(code)));
  if (code == charset::kDataFile) g_exchange.data_file_refusal.clear();
}

void refuse_data_file(std::string reason) {
  // set_char_setting clears the refusal, so the reason must be stored after it, not before.
  set_char_setting(charset::kDataFile, "");
  g_exchange.data_file_refusal = std::move(reason);
}

std::string take_data_file_refusal() { return std::exchange(g_exchange.data_file_refusal, {}); }

std::string variable_name(int index) {
  return valid_index(index) ? std::string(fixed_text::trim_right(g_exchange.names[static_cast<std::size_t>(index)])) : std::string{};
}

std::vector<std::string> variable_names() {
  std::vector<std::string> names;
  // Capped at kMaxVars so an oversized NVARS cannot index past the arrays.
  for (int j = 1; j <= std::min(g_globals.nvars, limits::kMaxVars); ++j) names.push_back(variable_name(j));
  return names;
}

std::string variable_desc(int index) {
  return valid_index(index) ? std::string(fixed_text::trim_right(g_exchange.descs[static_cast<std::size_t>(index)])) : std::string{};
}

void set_variable(int index, std::string_view name, std::string_view desc) {
  if (!valid_index(index)) return;
  g_exchange.names[static_cast<std::size_t>(index)] = fixed_text::pad(name, limits::kNameWidth);
  g_exchange.descs[static_cast<std::size_t>(index)] = fixed_text::pad(desc, limits::kDescWidth);
  g_exchange.temporary[static_cast<std::size_t>(index)] = false;
}

bool is_temporary(int index) {
  return valid_index(index) && g_exchange.temporary[static_cast<std::size_t>(index)];
}

void set_temporary(int index, bool temporary) {
  if (valid_index(index)) g_exchange.temporary[static_cast<std::size_t>(index)] = temporary;
}

int find_variable(std::string_view name) {
  // Stored names are blank-padded, so both sides are trimmed on the right; the comparison is
  // case-sensitive.
  name = fixed_text::trim_right(name);
  if (name.empty()) return 0;
  const int n = std::min(g_globals.nvars, limits::kMaxVars);
  for (int j = 1; j <= n; ++j)
    if (fixed_text::trim_right(g_exchange.names[static_cast<std::size_t>(j)]) == name) return j;
  return 0;
}

void set_workspace() {
  g_globals.workspace_set = true;
  set_slot(slots::kDataCapacity, limits::kCapacity);
}

}  // namespace qorv::core
