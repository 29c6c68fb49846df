// A user's text data file as a list of records, read whole from an open channel (line
// ends and the byte-order mark as the channel layer handles them).
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorv::data {

/// What a record store does with records that hold only blanks and tabs.
enum class BlankRecords {
  kKeep,  ///< kept as written (a TSD file reads a record of blanks as missing values)
  kDrop,  ///< dropped as read (a delimited file only skips them; their lines still count)
};

/// The records of a file, numbered from 0 in file order, held so that memory follows the
/// data and not the count of lines: the text of the kept records one after another in one
/// buffer, and per kept record its number and where its text starts (8 bytes). An empty
/// record is never kept (it reads back as empty, so nothing is lost), nor is a blank one
/// under `BlankRecords::kDrop` (it reads back as empty). At most 2^32 - 1 records and
/// bytes of text, far above the file cap.
class TextRecords {
 public:
  explicit TextRecords(BlankRecords blanks = BlankRecords::kKeep) : blanks_(blanks) {}
  /// The records `lines`, blank ones kept (for readers given records in memory).
  TextRecords(const std::vector<std::string>& lines);
  TextRecords(std::initializer_list<std::string_view> lines);

  /// Appends `record` as the next record; false when the store is full (nothing added).
  bool push_back(std::string_view record);

  /// Count of records, the dropped ones included.
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  /// Record `index` (below `size()`); a dropped record reads as empty. Cost logarithmic in
  /// the count of kept records.
  std::string_view operator[](std::size_t index) const;
  /// Number of the first record from `from` on that is not blank; `size()` when none. Cost
  /// logarithmic in the count of kept records plus the kept blank records passed.
  std::size_t next_filled(std::size_t from) const;
  /// Count of records held (neither empty nor dropped).
  std::size_t kept() const { return kept_.size(); }

 private:
  struct Kept {
    std::uint32_t index;  ///< the record's number
    std::uint32_t start;  ///< where its text starts in `text_`
  };
  /// The first kept record whose number is `index` or more.
  std::deque<Kept>::const_iterator first_kept_from(std::size_t index) const;
  std::string_view text_of(std::deque<Kept>::const_iterator at) const;

  BlankRecords blanks_;
  std::string text_;
  std::deque<Kept> kept_;  ///< a deque grows without copying what it holds
  std::size_t count_ = 0;
};

/// Every record left on the open channel `unit`, in order, blank ones kept or dropped as
/// `blanks` says; line ends are LF, CR LF or a lone CR. Nothing when a read fails. The channel stays open. Cost linear in the
/// file's size; memory linear in the size of the kept records.
std::optional<TextRecords> read_all_records(int unit, BlankRecords blanks);

/// True when `record` holds only blanks and tabs.
bool is_blank_record(std::string_view record);

/// The width in bits of the Unicode text whose byte-order mark starts the file: 16 or 32
/// (text these readers refuse); 0 when the file starts with none of those marks.
int byte_order_mark_bits(const TextRecords& records);

}  // namespace qorv::data
