#include "engine/data/text_rows.h"

#include "engine/data/cell_text.h"
#include "engine/data/data_set.h"
#include "engine/data/line_fields.h"
#include "engine/data/text_import.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::data {

using namespace text_messages;

std::string read_data_rows(const TextRecords& records, const TextLayout& layout, std::size_t nvars,
                           DataRows& out) {
  for (std::size_t r = layout.rows_at; r < records.size(); r = records.next_filled(r + 1)) {
    const std::size_t line = r + 1;
    const auto fields = split_fields(records[r], layout.delimiter);
    if (!fields) return located(kQuoteMissing, line);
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
      if (k < fields->size() && read_cell((*fields)[k], value) == Cell::kBad)
        return located(kErrorReading, line, k + 1, quoted(fixed_text::trim((*fields)[k])) + " is not a number");
      out.values.push_back(value);
    }
  }
  if (out.first.empty()) return located(kErrorReading, 0, 0, "The file holds no rows of data");
  return {};
}

}  // namespace qorv::data
