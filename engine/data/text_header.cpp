/*
 * Turns the fields of a names row into HeaderName entries and refuses those that cannot become
 * workspace names. split_header_field trims a field and splits it into name, spelling and
 * description, add_header_name checks each entry against those already gathered, and read_names
 * drives it column by column until the first refusal. is_title_above works on two raw rows before
 * any names are read.
 */
#include "engine/data/text_header.h"

#include <algorithm>
#include <cctype>

#include "engine/data/cell_text.h"
#include "engine/data/data_set.h"
#include "engine/data/text_import.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"
#include "shared/names.h"

namespace qorv::data {

namespace {

using namespace text_messages;

constexpr std::size_t kNameMax = static_cast<std::size_t>(limits::kNameMax);

/// Cut names the note lists by name before it counts the rest.
constexpr std::size_t kCutNamesListed = 3;

// A name counts as cut when its spelling is longer than the workspace's name limit; then name and
// spelled differ.
bool was_cut(const HeaderName& n) { return n.spelled.size() > kNameMax; }

/// True when `name` holds only the characters a name may hold.
bool holds_only_name_characters(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) {
    // The cast keeps std::isalnum defined for bytes above 127, which a plain char would pass as
    // negative values.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
  });
}

std::size_t filled_fields(const std::vector<std::string>& fields) {
  return static_cast<std::size_t>(std::count_if(fields.begin(), fields.end(), [](const std::string& f) {
    return !fixed_text::trim(f).empty();
  }));
}

}  // namespace

std::string header_description(std::string_view text) {
  return std::string(fixed_text::trim(text).substr(0, limits::kDescWidth));
}

HeaderName split_header_field(std::string_view field, std::size_t column) {
  const std::string_view text = fixed_text::trim(field);
  const names::NameField split = names::SPLITFIELD(text);
  // Only a blank ends the spelling. When there is none, find gives npos and the min takes the
  // whole trimmed text.
  return {split.name, std::string(text.substr(0, std::min(text.find(' '), text.size()))),
          header_description(split.rest), column};
}

bool names_a_variable(std::string_view field) {
  std::string name = split_header_field(field, 0).name;
  return fixed_text::trim(field) != "<blank>" && names::VALIDNAME(name);
}

std::string add_header_name(std::vector<HeaderName>& names, std::string_view field,
                            std::size_t line, std::size_t column) {
  const std::string_view text = fixed_text::trim(field);
  if (text.empty() || text == "<blank>") return located(kBlankName, line, column);
  HeaderName entry = split_header_field(text, column);
  if (!names::VALIDNAME(entry.name)) {
    // A name made only of allowed characters that still fails VALIDNAME gets the shorter kBadName
    // refusal below. That refusal shows the full spelling when the name was cut.
    if (!holds_only_name_characters(entry.spelled))
      return located(kErrorReading, line, column,
                     quoted(text) + " is no valid name: a name holds only letters, digits, _ and ., a letter "
                                    "or _ first; write the name, then a blank and its description");
    return located((was_cut(entry) ? entry.spelled : entry.name) + std::string(kBadName), line, column);
  }
  const auto same = std::find_if(names.begin(), names.end(),
                                 [&entry](const HeaderName& n) { return n.name == entry.name; });
  if (same == names.end()) {
    names.push_back(std::move(entry));
    return {};
  }
  // Two equal names that were not cut are a plain duplicate. When cutting made them equal, the
  // refusal names both spellings and the earlier column, e.g. GROWTHRATE1 and GROWTHRATE2 both
  // read as GROWTHRAT.
  if (!was_cut(entry) && !was_cut(*same))
    return located(entry.name + std::string(kBadName), line, column);
  return located(kErrorReading, line, column,
                 "the names " + quoted(same->spelled) + " (column " + std::to_string(same->column) +
                     ") and " + quoted(entry.spelled) + " are both " + entry.name +
                     " once cut to 9 characters, the longest a name may be; rename one of them");
}

std::string read_names(const std::vector<std::string>& header, std::size_t from, std::size_t line,
                       std::vector<HeaderName>& names) {
  for (std::size_t k = from; k < header.size(); ++k) {
    // The check runs before each name is added, so a row holding exactly the limit passes and the
    // next name is refused. This refusal gives the line only.
    if (names.size() == static_cast<std::size_t>(limits::kMaxVars)) return located(kTooManyVariables, line);
    if (std::string problem = add_header_name(names, header[k], line, k + 1); !problem.empty()) return problem;
  }
  return {};
}

std::string cut_names_note(const std::vector<HeaderName>& names) {
  std::vector<const HeaderName*> cut;
  for (const HeaderName& n : names)
    if (was_cut(n)) cut.push_back(&n);
  if (cut.empty()) return {};
  std::string note = "Names are cut to 9 characters: ";
  for (std::size_t i = 0; i < cut.size() && i < kCutNamesListed; ++i) {
    if (i > 0) note += ", ";
    note += cut[i]->spelled + " is read as " + cut[i]->name;
  }
  // With five cut names, three are listed and " and 2 more" follows.
  if (cut.size() > kCutNamesListed)
    note += " and " + std::to_string(cut.size() - kCutNamesListed) + " more";
  return note + ".";
}

bool is_title_above(const std::vector<std::string>& first, const std::vector<std::string>& second) {
  std::size_t fields = second.size();
  while (fields > 0 && fixed_text::trim(second[fields - 1]).empty()) --fields;
  if (fields <= filled_fields(first)) return false;
  double value = 0.0;
  for (std::size_t k = 1; k < fields; ++k) {
    if (fixed_text::trim(second[k]).empty()) continue;
    // Only the first filled field after the first one decides. For first {"Quarterly data"} and
    // second {"date", "GDP", "CPI"}, 3 fields beat 1 filled field and "GDP" reads as kBad, so the
    // result is true.
    return read_cell(second[k], value) == Cell::kBad;
  }
  return false;
}

}  // namespace qorv::data
