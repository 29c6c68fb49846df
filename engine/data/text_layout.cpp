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

/// Lines a quoted field is looked for over when its quote is not closed on its own line.
constexpr int kQuotedLinesAtMost = 8;

/// True when none of `fields` is a number.
bool holds_no_number(const std::vector<std::string>& fields) {
  double value = 0.0;
  return std::none_of(fields.begin(), fields.end(), [&value](const std::string& f) {
    return read_cell(f, value) == Cell::kNumber;
  });
}

/// True when `fields`, the row below the names, holds descriptions: its first field is
/// blank and none of its fields is a number.
bool is_descriptions_row(const std::vector<std::string>& fields) {
  return !fields.empty() && fixed_text::trim(fields.front()).empty() && holds_no_number(fields);
}

/// True when the filled record `at` is a title above the names (`depth` titles above it).
bool is_title_row(const TextRecords& records, std::size_t at, int depth) {
  const std::size_t below = records.next_filled(at + 1);
  if (below == records.size() || depth >= kTitleRowsAtMost) return false;
  char delimiter = choose_delimiter(records[at]);
  if (delimiter == kBlankDelimiter) delimiter = choose_delimiter(records[below]);
  const auto row = split_fields(records[at], delimiter);
  const auto next = split_fields(records[below], delimiter);
  if (!row || !next) return false;
  // A row of texts below may itself be a title: then this row is one too.
  return is_title_above(*row, *next) || (holds_no_number(*next) && is_title_row(records, below, depth + 1));
}

/// The kind of Unicode text the records hold when it is wider than 8 bits: 16, 32, or 0.
int unicode_bits(const TextRecords& records) {
  if (const int bits = byte_order_mark_bits(records); bits > 0) return bits;
  const std::string_view first = records[records.next_filled(0)];
  const auto zeros = static_cast<std::size_t>(std::count(first.begin(), first.end(), '\0'));
  if (zeros == 0) return 0;
  return zeros * 3 >= first.size() * 2 ? 32 : 16;
}

}  // namespace

std::string quote_refusal(const TextRecords& records, std::size_t at, char delimiter) {
  std::string joined(records[at]);
  for (std::size_t next = at + 1; next < records.size() && next <= at + kQuotedLinesAtMost; ++next) {
    joined += '\n';
    joined += records[next];
    if (split_fields(joined, delimiter))
      return located(kQuoteMissing, at + 1, 0,
                     "a quoted field runs on to line " + std::to_string(next + 1) +
                         "; remove the line breaks inside quoted fields");
  }
  return located(kQuoteMissing, at + 1);
}

std::string find_layout(const TextRecords& records, TextLayout& out) {
  if (const int bits = unicode_bits(records); bits > 0)
    return located(kErrorReading, 1, 0,
                   "the file is UTF-" + std::to_string(bits) +
                       " (Unicode) text; save it as CSV or as plain text and read it again");
  out.names_at = records.next_filled(0);
  if (out.names_at == records.size()) return std::string(kUnableToRead);
  if (is_title_row(records, out.names_at, 0))
    return located(kErrorReading, out.names_at + 1, 0,
                   quoted(fixed_text::trim(records[out.names_at])) +
                       " is a title; the first row must hold the names of the variables: delete "
                       "the rows above the names");
  out.delimiter = choose_delimiter(records[out.names_at]);
  auto header = split_fields(records[out.names_at], out.delimiter);
  if (!header) return quote_refusal(records, out.names_at, out.delimiter);
  out.header = std::move(*header);

  // An optional descriptions row: the next row, when its first field is blank.
  out.rows_at = records.next_filled(out.names_at + 1);
  if (out.rows_at < records.size()) {
    auto fields = split_fields(records[out.rows_at], out.delimiter);
    if (!fields) return quote_refusal(records, out.rows_at, out.delimiter);
    if (is_descriptions_row(*fields)) {
      out.descriptions = std::move(fields);
      out.rows_at = records.next_filled(out.rows_at + 1);
    } else if (fields->size() == out.header.size() + 1 && !fixed_text::trim(fields->back()).empty()) {
      out.header.insert(out.header.begin(), std::string());  // no heading over the row names
    }
  }
  while (out.header.size() > 1 && fixed_text::trim(out.header.back()).empty()) out.header.pop_back();
  return {};
}

}  // namespace qorv::data
