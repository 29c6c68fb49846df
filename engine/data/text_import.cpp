#include "engine/data/text_import.h"

#include <algorithm>

#include "engine/data/first_column.h"
#include "engine/data/text_dates.h"
#include "engine/data/text_header.h"
#include "engine/data/text_layout.h"
#include "engine/data/text_rows.h"

namespace qorv::data {

namespace {

using namespace text_messages;

std::string missing_note(std::size_t cells) {
  return cells == 1 ? "1 cell was read as a missing value."
                    : std::to_string(cells) + " cells were read as missing values.";
}

/// The data set of the file: the date columns when the dates call for them, the first
/// column when it is a variable, then the named variables. Empty message on success, else
/// the refusal of a name that clashes with a date column or of too many variables or values.
std::string assemble(const FirstColumn& first, const std::vector<HeaderName>& names, const DataRows& rows,
                     std::size_t names_line, DataSet& data) {
  const Dating& dating = first.dating;
  data.nobs = static_cast<int>(rows.first.size());
  data.frequency = dating.frequency;
  data.periods_per_year = dating.periods_per_year;
  data.start_year = dating.start_year;
  data.start_period = dating.start_period;
  data.century = dating.century;
  if (dating.date_columns) {
    for (const char* name : {"DAY", "MONTH", "YEAR"}) {
      data.names.push_back(name);
      data.descs.emplace_back();
    }
  }
  for (const HeaderName& n : names) {
    if (std::find(data.names.begin(), data.names.end(), n.name) != data.names.end())
      return located(n.name + std::string(kBadName), names_line, n.column);
    if (data.names.size() == static_cast<std::size_t>(limits::kMaxVars)) return located(kTooManyVariables, names_line);
    data.names.push_back(n.name);
    data.descs.push_back(n.desc);
  }
  if (static_cast<long>(data.nobs) * data.nvars() > limits::kCapacity)
    return located(kTooManyObservations, rows.first.back().line);

  data.values.assign(static_cast<std::size_t>(data.nobs) * data.nvars(), limits::kMissing);
  const std::size_t nvars = rows.first.empty() ? 0 : rows.values.size() / rows.first.size();
  const int offset = (dating.date_columns ? 3 : 0) + (first.is_variable ? 1 : 0);
  for (int t = 1; t <= data.nobs; ++t) {
    const auto row = static_cast<std::size_t>(t - 1);
    if (dating.date_columns) {
      const DateToken& d = first.dates[row].date;
      data.at(t, 1) = d.day;
      data.at(t, 2) = d.period;
      data.at(t, 3) = d.century + d.year;
    }
    if (first.is_variable) data.at(t, 1) = first.values[row];
    for (std::size_t k = 0; k < nvars; ++k) data.at(t, offset + static_cast<int>(k) + 1) = rows.values[row * nvars + k];
  }
  return {};
}

/// The notice of a file read: what the reading chose, and how many cells are missing.
std::string success_notice(const FirstColumn& first, const std::vector<HeaderName>& names, const DataSet& data) {
  std::string text(kImported);
  const auto add_note = [&text](const std::string& note) {
    if (!note.empty()) text += " " + note;
  };
  add_note(first_column_note(first, names.front().name));
  add_note(cut_names_note(names));
  if (!first.is_variable) add_note(dating_note(first.dates, first.dating));
  const std::size_t file_cells = names.size() * static_cast<std::size_t>(data.nobs);
  const auto missing = static_cast<std::size_t>(
      std::count(data.values.end() - static_cast<std::ptrdiff_t>(file_cells), data.values.end(), limits::kMissing));
  if (missing > 0) add_note(missing_note(missing));
  return text;
}

}  // namespace

ImportResult read_delimited_text(const TextRecords& records) {
  TextLayout layout;
  if (std::string problem = find_layout(records, layout); !problem.empty()) return refusal(std::move(problem));
  const std::size_t names_line = layout.names_at + 1;

  std::vector<HeaderName> names;
  if (std::string problem = read_names(layout.header, 1, names_line, names); !problem.empty())
    return refusal(std::move(problem));
  // A first column headed like the others may hold a variable in place of the dates.
  const std::string_view heading = layout.header.empty() ? std::string_view() : layout.header.front();
  const std::string no_names = located(kErrorReading, names_line, 0, "the first row holds no names");
  if (names.empty() && !names_a_variable(heading)) return refusal(no_names);

  DataRows rows;
  if (std::string problem = read_data_rows(records, layout, names.size(), rows); !problem.empty()) {
    // A first field on the way there that nothing reads is the first problem of the file.
    const std::string first_field = unreadable_first_field(rows.first, rows.decimal_mark);
    return refusal(first_field.empty() ? std::move(problem) : first_field);
  }
  FirstColumn first;
  if (std::string problem = read_first_column(rows.first, heading, names.empty(), rows.decimal_mark, first); !problem.empty())
    return refusal(std::move(problem));
  if (names.empty() && !first.is_variable) return refusal(no_names);
  if (first.is_variable) {
    std::vector<HeaderName> all;
    if (std::string problem = read_names(layout.header, 0, names_line, all); !problem.empty())
      return refusal(std::move(problem));
    names = std::move(all);
  }
  if (layout.descriptions) {
    for (HeaderName& n : names)
      if (n.column >= 2 && n.column <= layout.descriptions->size())
        n.desc = header_description((*layout.descriptions)[n.column - 1]);
  }

  ImportResult result;
  if (std::string problem = assemble(first, names, rows, names_line, result.data); !problem.empty())
    return refusal(std::move(problem));
  result.ok = true;
  result.message = {core::kInformation, success_notice(first, names, result.data)};
  return result;
}

}  // namespace qorv::data
