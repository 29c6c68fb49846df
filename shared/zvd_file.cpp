/*
 * Converts data sets to and from the ZVD layout: little-endian, fixed-size records holding a
 * header, then name records, then each variable's values in whole records, then long descriptions.
 * decode checks the header fields, then the counts, then that the bytes reach past all values,
 * before filling a DataSet. The DataSet stores values variable by variable, with value t of
 * variable v at v * nobs + t. encode writes the same offsets, and write_file accepts only sets
 * that pass check. read_file and write_file wrap these with whole-file reading and atomic_file
 * replacement. Non-finite numbers become the missing value in both directions.
 */
#include "shared/zvd_file.h"

#include "shared/obs_calendar.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "shared/atomic_file.h"
#include "shared/exchange_slots.h"
#include "shared/file_reading.h"
#include "shared/fixed_text.h"

namespace zvd {

namespace {

// Integer division that rounds up: 13 items at 4 per record need ceil_div(13, 4) = 4 records.
std::size_t ceil_div(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

// Little-endian, with the byte at `at` lowest: bytes 01 00 00 00 read as 1, and FF FF FF FF reads
// as -1 after the cast.
int32_t get_i32(std::span<const unsigned char> bytes, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
  return static_cast<int32_t>(v);
}

double get_f64(std::span<const unsigned char> bytes, std::size_t at) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
  const double value = std::bit_cast<double>(v);
  // NaN and infinities are read as limits::kMissing, so no non-finite value reaches the data set.
  return std::isfinite(value) ? value : limits::kMissing;
}

/// A text field: NUL reads as blank, trailing blanks removed.
std::string get_text(std::span<const unsigned char> bytes, std::size_t at, std::size_t len) {
  return fixed_text::from_fixed(reinterpret_cast<const char*>(bytes.data() + at),
                                static_cast<int>(len));
}

void put_i32(std::vector<unsigned char>& out, std::size_t at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  // The byte order matches get_i32, lowest byte first.
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

void put_f64(std::vector<unsigned char>& out, std::size_t at, double value) {
  // Non-finite values are stored as the missing value, mirroring get_f64.
  const auto v = std::bit_cast<uint64_t>(std::isfinite(value) ? value : limits::kMissing);
  for (std::size_t i = 0; i < 8; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

void put_text(std::vector<unsigned char>& out, std::size_t at, std::string_view text,
              std::size_t len) {
  const std::string field = fixed_text::pad(text, len);
  std::memcpy(out.data() + at, field.data(), len);
}

/// Counts checked in the reader's order: observations, variables, values.
ReadError check_counts(int32_t nobs, int32_t nvars) {
  // Zero or negative counts mean the bytes hold no data set at all, which is reported as kNotValid
  // rather than as a limit error.
  if (nobs <= 0 || nvars <= 0) return ReadError::kNotValid;
  if (nobs > limits::kMaxObs) return ReadError::kTooManyObservations;
  if (nvars > limits::kMaxVars) return ReadError::kTooManyVariables;
  // The product is formed in 64 bits so that two counts, each within its own limit, cannot
  // overflow before the capacity test.
  if (static_cast<int64_t>(nobs) * nvars > limits::kCapacity) return ReadError::kTooManyValues;
  return ReadError::kNone;
}

/// The host's start fields from a file's header fields; false for impossible ones.
bool host_start(int32_t frequency, int32_t year, int32_t period, int32_t century, Shape& shape) {
  // Frequency 1 has no dated start: the year is forced to 1, and only a period of 0 or 1 is
  // accepted. Frequency 2 keeps a full year up to kLastYear. Every other frequency stores a
  // two-digit year plus a century base, and period 0 means the first period.
  switch (frequency) {
    case 1:
      if (period < 0 || period > 1) return false;
      shape.start_year = 1;
      shape.start_period = 1;
      shape.century_base = 0;
      return true;
    case 2:
      if (period < 0 || period > 1 || year < 0 || year > kLastYear) return false;
      shape.start_year = year;
      shape.start_period = 1;
      shape.century_base = 0;
      return true;
    default:
      // Relies on the caller having set shape.periods_per_year and checked it against the
      // frequency first, as decode does.
      if (period < 0 || period > shape.periods_per_year) return false;
      if (year < 0 || year > 99) return false;
      // The century must be a multiple of 100 and leave century + year within kLastYear. A stored
      // century of 0 becomes a base of 1900, so year 85 with century 0 starts in 1985.
      if (century < 0 || century % 100 != 0 || century > kLastYear - year) return false;
      shape.start_year = year;
      shape.start_period = period == 0 ? 1 : period;
      shape.century_base = century == 0 ? 1900 : century;
      return true;
  }
}

std::size_t file_size_for(const Shape& shape) {
  const auto nobs = static_cast<std::size_t>(shape.nobs);
  const auto nvars = static_cast<std::size_t>(shape.nvars);
  // One header record, then the name records, then a whole number of value records per variable,
  // then the long-description records.
  return kRecordSize * (1 + ceil_div(nvars, kEntriesPerNameRecord) +
                        nvars * ceil_div(nobs, kValuesPerRecord) +
                        ceil_div(nvars, kLongDescsPerRecord));
}

}  // namespace

Shape start_from_full_year(Shape shape, int full_year, int period) {
  shape.periods_per_year = obs_calendar::periods_per_year(shape.frequency);
  // Frequencies of 1 or below get the fixed start, and frequency 2 keeps the full year. Others
  // split it: a full year of 1987 with period 3 gives start_year 87, start_period 3 and
  // century_base 1900.
  if (shape.frequency <= 1) {
    shape.start_year = 1;
    shape.start_period = 1;
    shape.century_base = 0;
  } else if (shape.frequency == 2) {
    shape.start_year = full_year;
    shape.start_period = 1;
    shape.century_base = 0;
  } else {
    shape.start_year = full_year % 100;
    shape.start_period = period;
    shape.century_base = full_year / 100 * 100;
  }
  return shape;
}

std::string read_error_message(ReadError error) {
  switch (error) {
    case ReadError::kNone: return {};
    case ReadError::kCannotOpen: return "Could not open this file";
    case ReadError::kTooManyObservations: return "Too many observations!";
    case ReadError::kTooManyVariables: return "Too many variables!";
    case ReadError::kTooManyValues: return "Too many observations/variables";
    case ReadError::kNotValid: return "Not a valid ZVD file!";
  }
  return {};
}

std::string read_message(const ReadResult& result) {
  std::string text = read_error_message(result.error);
  // Only an open failure carries the system's reason, on a second line.
  if (result.error == ReadError::kCannotOpen && !result.system_message.empty()) text += "\n" + result.system_message;
  return text;
}

ReadResult decode(std::span<const unsigned char> bytes) {
  ReadResult result;
  // Every refusal clears the data set, so a failed decode never returns partial data.
  auto refuse = [&result](ReadError error) {
    result.error = error;
    result.data_set = {};
    return result;
  };
  // Fewer bytes than one record cannot hold the header.
  if (bytes.size() < kRecordSize) return refuse(ReadError::kNotValid);

  // The whole header is read before its counts are weighed against the limits: bytes that
  // are no header (a text file's) are not a ZVD file, whatever counts their first words make.
  const int32_t nobs = get_i32(bytes, 0);
  const int32_t nvars = get_i32(bytes, 4);
  Shape shape;
  shape.nobs = nobs;
  shape.nvars = nvars;
  shape.frequency = get_i32(bytes, 8);
  shape.periods_per_year = get_i32(bytes, 12);
  // The frequency must be one the calendar knows, and the stored periods per year must equal what
  // that frequency implies.
  if (obs_calendar::periods_per_year(shape.frequency) == 0 ||
      shape.periods_per_year != obs_calendar::periods_per_year(shape.frequency))
    return refuse(ReadError::kNotValid);
  // Header words at offsets 16, 20 and 24 are the year, the period and the century, in that order.
  if (!host_start(shape.frequency, get_i32(bytes, 16), get_i32(bytes, 20), get_i32(bytes, 24),
                  shape))
    return refuse(ReadError::kNotValid);
  if (const ReadError e = check_counts(nobs, nvars); e != ReadError::kNone) return refuse(e);

  const auto n = static_cast<std::size_t>(nobs);
  const auto k = static_cast<std::size_t>(nvars);
  const std::size_t name_records = ceil_div(k, kEntriesPerNameRecord);
  const std::size_t records_per_var = ceil_div(n, kValuesPerRecord);
  // The offset where long descriptions begin. The bytes must reach it, or some values would lie
  // past the end. Example: 2 variables needing 1 name record and 3 records each end their values
  // after 1 + 1 + 6 = 8 records.
  const std::size_t long_start = kRecordSize * (1 + name_records + k * records_per_var);
  if (bytes.size() < long_start) return refuse(ReadError::kNotValid);

  DataSet& set = result.data_set;
  set.shape = shape;
  set.names.resize(k);
  set.descriptions.resize(k);
  for (std::size_t v = 0; v < k; ++v) {
    // Variable v's entry lies in record 1 + v / kEntriesPerNameRecord, at slot v %
    // kEntriesPerNameRecord. Its short description follows the name within the same entry.
    const std::size_t at = kRecordSize * (1 + v / kEntriesPerNameRecord) +
                           kEntryBytes * (v % kEntriesPerNameRecord);
    set.names[v] = get_text(bytes, at, kNameBytes);
    // Short descriptions are read first and are replaced below by long ones where those are
    // present.
    set.descriptions[v] = get_text(bytes, at + kNameBytes, kShortDescBytes);
  }
  // Stored variable by variable, and each variable starts on a fresh record, so the last record of
  // a variable may be only partly used.
  set.data.resize(n * k);
  const std::size_t data_start = kRecordSize * (1 + name_records);
  for (std::size_t v = 0; v < k; ++v)
    for (std::size_t t = 0; t < n; ++t)
      set.data[v * n + t] = get_f64(bytes, data_start + kRecordSize * (v * records_per_var +
                                                                       t / kValuesPerRecord) +
                                               8 * (t % kValuesPerRecord));

  // Long descriptions: whole records only; a file that ends early keeps what it has.
  const std::size_t long_records = std::min(ceil_div(k, kLongDescsPerRecord),
                                            (bytes.size() - long_start) / kRecordSize);
  // A file cut inside the long descriptions keeps long ones only for the whole records present.
  // Later variables keep their short description, and long_descriptions comes out false.
  const std::size_t long_count = std::min(k, long_records * kLongDescsPerRecord);
  for (std::size_t v = 0; v < long_count; ++v)
    set.descriptions[v] = get_text(bytes, long_start + kLongDescBytes * v, kLongDescBytes);
  result.long_descriptions = long_count == k;
  return result;
}

ReadResult read_file(const std::filesystem::path& path) {
  const file_reading::Contents file = file_reading::read_all(path);
  if (file.failure != file_reading::Failure::kNone) {
    ReadResult result;
    result.error = ReadError::kCannotOpen;
    result.system_message = file.system_message;
    return result;
  }
  // A reading failure is reported as kCannotOpen with the system's text; every other problem comes
  // from decode.
  return decode(std::span(reinterpret_cast<const unsigned char*>(file.bytes.data()), file.bytes.size()));
}

ReadError check_shape(const Shape& s) {
  // Applies the same count checks as decode, but the start fields are not examined here.
  if (const ReadError e = check_counts(s.nobs, s.nvars); e != ReadError::kNone) return e;
  if (obs_calendar::periods_per_year(s.frequency) == 0) return ReadError::kNotValid;
  return ReadError::kNone;
}

ReadError check(const DataSet& set) {
  const Shape& s = set.shape;
  if (const ReadError e = check_shape(s); e != ReadError::kNone) return e;
  const auto k = static_cast<std::size_t>(s.nvars);
  // The vectors must match the counts exactly, because encode indexes them up to those counts with
  // operator[].
  if (set.names.size() != k || set.descriptions.size() != k ||
      set.data.size() != k * static_cast<std::size_t>(s.nobs))
    return ReadError::kNotValid;
  return ReadError::kNone;
}

std::vector<unsigned char> encode(const DataSet& set) {
  const Shape& s = set.shape;
  // The buffer is zero-filled, so the unused tail of each record is zero bytes.
  std::vector<unsigned char> out(file_size_for(s), 0);
  // Only frequencies above 2 carry a period and a century, and the others write 0 there. Frequency
  // 1 writes year 1, which fits what host_start accepts on reading.
  const bool dated_within_year = s.frequency > 2;
  put_i32(out, 0, s.nobs);
  put_i32(out, 4, s.nvars);
  put_i32(out, 8, s.frequency);
  // Periods per year is derived from the frequency rather than copied from the shape, so decode's
  // consistency test holds for whatever is written.
  put_i32(out, 12, obs_calendar::periods_per_year(s.frequency));
  put_i32(out, 16, s.frequency == 1 ? 1 : s.start_year);
  put_i32(out, 20, dated_within_year ? s.start_period : 0);
  put_i32(out, 24, dated_within_year ? s.century_base : 0);

  const auto n = static_cast<std::size_t>(s.nobs);
  const auto k = static_cast<std::size_t>(s.nvars);
  for (std::size_t v = 0; v < k; ++v) {
    const std::size_t at = kRecordSize * (1 + v / kEntriesPerNameRecord) +
                           kEntryBytes * (v % kEntriesPerNameRecord);
    put_text(out, at, set.names[v], kNameBytes);
    put_text(out, at + kNameBytes, set.descriptions[v], kShortDescBytes);
  }
  const std::size_t records_per_var = ceil_div(n, kValuesPerRecord);
  const std::size_t data_start = kRecordSize * (1 + ceil_div(k, kEntriesPerNameRecord));
  for (std::size_t v = 0; v < k; ++v)
    for (std::size_t t = 0; t < n; ++t)
      put_f64(out, data_start + kRecordSize * (v * records_per_var + t / kValuesPerRecord) +
                       8 * (t % kValuesPerRecord),
              set.data[v * n + t]);
  const std::size_t long_start = data_start + kRecordSize * k * records_per_var;
  for (std::size_t v = 0; v < k; ++v)
    put_text(out, long_start + kLongDescBytes * v, set.descriptions[v], kLongDescBytes);
  return out;
}

WriteResult write_file(const std::filesystem::path& path, const DataSet& set) {
  WriteResult result;
  // A set that fails check is refused before any file is touched, since encode relies on the sizes
  // matching.
  if (check(set) != ReadError::kNone) {
    result.system_message = "The data set does not fit a ZVD file";
    return result;
  }
  // The target is tested before encoding, so an unusable path fails without building the bytes.
  if (const file_reading::Failure target = file_reading::writable_target(path); target != file_reading::Failure::kNone) {
    result.system_message = file_reading::describe(target);
    return result;
  }
  const std::vector<unsigned char> bytes = encode(set);
  const atomic_file::Outcome outcome = atomic_file::replace(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // The outcome comes from atomic_file::replace, and only its write failure is reported as a full
  // disk.
  result.ok = outcome.failure == atomic_file::Failure::kNone;
  result.disk_full = outcome.failure == atomic_file::Failure::kWrite;
  result.system_message = outcome.system_message;
  result.error = outcome.error;
  return result;
}

std::string write_error_message(const WriteResult& result) {
  // The system message follows on a second line and may be empty.
  return "Could not save to this file\n" + result.system_message;
}

}  // namespace zvd
