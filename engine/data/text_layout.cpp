#include "engine/data/text_layout.h"

#include <algorithm>

#include "engine/data/cell_text.h"
#include "engine/data/data_set.h"
#include "engine/data/line_fields.h"
#include "engine/data/text_header.h"
#include "engine/data/text_import.h"
#include "shared/fixed_text.h"

namespace qorv::data {

namespace {

using namespace text_messages;

/// True when `fields`, the row below the names, holds descriptions: its first field is
/// blank and none of its fields is a number.
bool is_descriptions_row(const std::vector<std::string>& fields) {
  if (fields.empty() || !fixed_text::trim(fields.front()).empty()) return false;
  double value = 0.0;
  return std::none_of(fields.begin(), fields.end(), [&value](const std::string& f) {
    return read_cell(f, value) == Cell::kNumber;
  });
}

/// The refusal of a title row standing above the names.
std::string title_refusal(const TextRecords& records, std::size_t title_at) {
  return located(kErrorReading, title_at + 1, 0,
                 quoted(fixed_text::trim(records[title_at])) +
                     " is a title; the first row must hold the names of the variables: delete "
                     "the rows above the names");
}

}  // namespace

std::string find_layout(const TextRecords& records, TextLayout& out) {
  if (is_utf16(records))
    return located(kErrorReading, 1, 0,
                   "the file is UTF-16 (Unicode) text; save it as CSV or as plain text and read "
                   "it again");
  out.names_at = records.next_filled(0);
  if (out.names_at == records.size()) return std::string(kUnableToRead);
  out.delimiter = choose_delimiter(records[out.names_at]);
  auto header = split_fields(records[out.names_at], out.delimiter);
  if (!header) return located(kQuoteMissing, out.names_at + 1);
  out.header = std::move(*header);

  // An optional descriptions row: the next row, when its first field is blank.
  out.rows_at = records.next_filled(out.names_at + 1);
  if (out.rows_at < records.size()) {
    auto fields = split_fields(records[out.rows_at], out.delimiter);
    if (!fields) return located(kQuoteMissing, out.rows_at + 1);
    if (is_title_above(out.header, *fields)) return title_refusal(records, out.names_at);
    if (is_descriptions_row(*fields)) {
      out.descriptions = std::move(fields);
      out.rows_at = records.next_filled(out.rows_at + 1);
    } else if (out.delimiter == kBlankDelimiter && fields->size() == out.header.size() + 1) {
      out.header.insert(out.header.begin(), std::string());  // no heading over the dates
    }
  }
  while (out.header.size() > 1 && fixed_text::trim(out.header.back()).empty()) out.header.pop_back();
  return {};
}

}  // namespace qorv::data
