#include "engine/data/text_rows.h"

#include "engine/data/cell_text.h"
#include "engine/data/data_set.h"
#include "engine/data/line_fields.h"
#include "engine/data/text_import.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::data {

namespace {

using namespace text_messages;

/// The decimal mark of a file's numbers: a comma when the fields are apart by semicolons
/// and some number is written with a decimal comma while none holds a point; else a point.
char decimal_mark(const TextRecords& records, const TextLayout& layout) {
  if (layout.delimiter != ';') return '.';
  bool comma = false;
  for (std::size_t r = layout.rows_at; r < records.size(); r = records.next_filled(r + 1)) {
    const auto fields = split_fields(records[r], layout.delimiter);
    if (!fields) return '.';
    for (const std::string& field : *fields) {
      double value = 0.0;
      if (read_cell(field, value) == Cell::kNumber && field.find('.') != std::string::npos) return '.';
      comma = comma || has_decimal_comma(field);
    }
  }
  return comma ? ',' : '.';
}

/// The refusal of a cell that is no number, with what to change where that is known.
std::string not_a_number(std::size_t line, std::size_t column, std::string_view cell) {
  const std::string advice = number_advice(cell);
  return located(kErrorReading, line, column,
                 quoted(fixed_text::trim(cell)) + " is not a number" + (advice.empty() ? "" : ": " + advice));
}

}  // namespace

std::string read_data_rows(const TextRecords& records, const TextLayout& layout, std::size_t nvars,
                           DataRows& out) {
  out.decimal_mark = decimal_mark(records, layout);
  for (std::size_t r = layout.rows_at; r < records.size(); r = records.next_filled(r + 1)) {
    const std::size_t line = r + 1;
    const auto fields = split_fields(records[r], layout.delimiter);
    if (!fields) return quote_refusal(records, r, layout.delimiter);
    for (std::size_t k = nvars + 1; k < fields->size(); ++k) {
      if (!fixed_text::trim((*fields)[k]).empty())
        return located(kErrorReading, line, k + 1, "the row has more values than there are names");
    }
    const std::size_t rows = out.first.size();
    if (rows == static_cast<std::size_t>(limits::kMaxObs) ||
        (rows + 1) * nvars > static_cast<std::size_t>(limits::kCapacity))
      return located(kTooManyObservations, line);
    out.first.push_back({std::string(fixed_text::trim(fields->front())), line});
    for (std::size_t k = 1; k <= nvars; ++k) {
      double value = limits::kMissing;
      if (k < fields->size() && read_cell((*fields)[k], value, out.decimal_mark) == Cell::kBad)
        return not_a_number(line, k + 1, (*fields)[k]);
      out.values.push_back(value);
    }
  }
  if (out.first.empty()) return located(kErrorReading, 0, 0, "The file holds no rows of data");
  return {};
}

}  // namespace qorv::data
