/*
 * Stores a file's lines as numbered records: one text buffer plus an index of the kept records, so
 * empty or dropped lines cost only their number. push_back appends in record order, which lets
 * lookups binary-search the index. read_all_records fills a store from a channel and splits
 * records at carriage returns.
 */
#include "engine/data/text_records.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/channels.h"

namespace qorv::data {

namespace {

// Both fields of Kept are 32-bit, so record numbers and text offsets must stay at or below this
// value.
constexpr std::size_t kMostRecords = std::numeric_limits<std::uint32_t>::max();

}  // namespace

TextRecords::TextRecords(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (!push_back(line)) throw std::length_error("TextRecords: too many records");
}

TextRecords::TextRecords(std::initializer_list<std::string_view> lines) {
  for (const std::string_view line : lines)
    if (!push_back(line)) throw std::length_error("TextRecords: too many records");
}

bool TextRecords::push_back(std::string_view record) {
  // The size test is written as a subtraction so that it cannot overflow. text_ never passes the
  // cap, because every append goes through this test.
  if (count_ >= kMostRecords || record.size() > kMostRecords - text_.size()) return false;
  const bool dropped = record.empty() || (blanks_ == BlankRecords::kDrop && is_blank_record(record));
  if (!dropped) {
    kept_.push_back({static_cast<std::uint32_t>(count_), static_cast<std::uint32_t>(text_.size())});
    text_.append(record);
  }
  // Dropped records still take a number, so later records keep their line numbers in the file.
  ++count_;
  return true;
}

std::deque<TextRecords::Kept>::const_iterator TextRecords::first_kept_from(std::size_t index) const {
  // The binary search is valid because kept_ holds record numbers in rising order, as push_back
  // adds them.
  return std::partition_point(kept_.begin(), kept_.end(),
                              [index](const Kept& k) { return k.index < index; });
}

std::string_view TextRecords::text_of(std::deque<Kept>::const_iterator at) const {
  // Records sit back to back with no separator, so a record ends where the next kept one starts.
  const std::size_t end = std::next(at) == kept_.end() ? text_.size() : std::next(at)->start;
  return std::string_view(text_).substr(at->start, end - at->start);
}

std::string_view TextRecords::operator[](std::size_t index) const {
  const auto at = first_kept_from(index);
  return at != kept_.end() && at->index == index ? text_of(at) : std::string_view();
}

std::size_t TextRecords::next_filled(std::size_t from) const {
  for (auto at = first_kept_from(from); at != kept_.end(); ++at)
    if (!is_blank_record(text_of(at))) return at->index;
  return count_;
}

std::optional<TextRecords> read_all_records(int unit, BlankRecords blanks) {
  TextRecords records(blanks);
  std::string record;
  while (true) {
    switch (core::read_record(unit, record)) {
      case core::ReadStatus::kOk: {
        // A carriage return left inside a record ends a line of a file with CR-only line ends.
        std::string_view rest = record;
        // For example, "a\rb" is pushed as "a" and then "b".
        for (std::size_t cr = rest.find('\r'); cr != std::string_view::npos; cr = rest.find('\r')) {
          if (!records.push_back(rest.substr(0, cr))) return std::nullopt;
          rest.remove_prefix(cr + 1);
        }
        if (!records.push_back(rest)) return std::nullopt;
        break;
      }
      case core::ReadStatus::kEnd: return records;
      case core::ReadStatus::kError: return std::nullopt;
    }
  }
}

bool is_blank_record(std::string_view record) {
  // An empty record also counts as blank.
  return record.find_first_not_of(" \t") == std::string_view::npos;
}

int byte_order_mark_bits(const TextRecords& records) {
  if (records.empty()) return 0;
  const std::string_view first = records[0];
  using namespace std::string_view_literals;
  // The 32-bit marks are tested first because FF FE 00 00 also starts with the 16-bit mark FF FE.
  // The sv suffix keeps the zero bytes inside these literals.
  if (first.starts_with("\xFF\xFE\0\0"sv) || first.starts_with("\0\0\xFE\xFF"sv)) return 32;
  if (first.starts_with("\xFF\xFE"sv) || first.starts_with("\xFE\xFF"sv)) return 16;
  return 0;
}

}  // namespace qorv::data
