/*
 * Saves a data block as a ZVD file (through WRITEDATAFILE), CSV, TSD or raw text (free format or a
 * user format program). SAVEDATA checks the block, opens the file, asks for the sample (and, for
 * raw text, the layout), builds every line in memory with csv_lines, tsd_lines or raw_lines, and
 * only then writes and closes the output channel. Every way out after OPENFILE that writes nothing
 * closes the channel in its delete mode. The workspace overloads fill caller-owned name and
 * description vectors, and keep them alive, for as long as the block built from them is used.
 */
#include "engine/data/data_saving.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/core/channels.h"
#include "engine/core/obs_label.h"
#include "engine/core/output_files.h"
#include "engine/core/path_in_message.h"
#include "engine/core/sample_period.h"
#include "engine/core/user_format.h"
#include "engine/core/workspace.h"
#include "engine/data/ascii_data.h"
#include "shared/atomic_file.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::data {

namespace {

// A TSD value is right-aligned in this many columns, with kTsdValuesPerRecord values to a record.
constexpr int kTsdField = 15;          ///< columns of a TSD value field
constexpr int kTsdValuesPerRecord = 5;
// tsd_lines picks the letter at position code − 1, with code clamped to 1..5.
constexpr std::string_view kTsdLetters = "UAHQMWD";

// Only an exact match with the missing code counts as missing.
bool is_missing(double v) { return v == limits::kMissing; }

/// A description as a text file holds it: its blanks trimmed and every control character
/// (TAB, line ends, NUL, DEL, ...) a "-", so no record is split and no delimiter appears.
std::string file_description(std::string_view desc) {
  std::string text(fixed_text::trim(desc));
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '-';
  return text;
}

// Values lie variable after variable. Example: with nobs 40, observation 3 of variable 2 is at
// index 1·40 + 2 = 42.
double value(const SaveBlock& b, int t, int j) {
  return b.values[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(b.header.nobs) +
                  static_cast<std::size_t>(t - 1)];
}

obs_calendar::DataStart start_of(const SaveBlock& b) {
  return obs_calendar::start_from_fields(b.header.frequency, b.header.start_year, b.header.start_period,
                                         b.header.century_base);
}

/// A value in at most `width` columns: the shortest exact text when it fits, else the
/// most significant digits that fit.
std::string fitted_text(double v, int width) {
  std::string text = shortest_text(v);
  // Tries 17 significant digits, then one fewer each time, and stops at the first text that fits.
  // Example: 1/3 has an 18-character shortest text, so with width 15 the loop stops at 13 digits,
  // "0.3333333333333".
  for (int digits = 17; static_cast<int>(text.size()) > width && digits >= 1; --digits) {
    char buffer[40];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, digits);
    text.assign(buffer, r.ptr);
  }
  return text;
}

/// Year and period of observation t in the TSD convention (whole year; undated and
/// annual data period 1).
std::pair<int, int> tsd_date(long t, const obs_calendar::DataStart& start) {
  const obs_calendar::LabelDate d = obs_calendar::date_of(t, start);
  // Undated and annual data keep date_of's year with period 1; other frequencies add d.century to
  // the year.
  if (start.frequency <= obs_calendar::kAnnual) return {d.year, 1};
  return {d.century + d.year, d.period};
}

std::string int_field(int v, int width) {
  std::string text = std::to_string(v);
  // A number too wide for its field becomes asterisks. Example: int_field(12345, 4) gives "****",
  // and int_field(7, 2) gives " 7".
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

/// Writes `lines` to the open output channel; false at a write error.
bool write_lines(const std::vector<std::string>& lines) {
  // Stops at the first failed record, leaving the rest unwritten.
  for (const std::string& line : lines)
    if (!core::write_record(core::channel::kUserOutput, line)) return false;
  return true;
}

}  // namespace

std::string shortest_text(double v) {
  char buffer[40];
  // std::to_chars without a precision gives the shortest text that reads back as the same double.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

std::vector<std::string> csv_lines(const SaveBlock& b, int first, int last) {
  std::vector<std::string> lines;
  std::string head = "Date";
  for (int j = 0; j < b.header.nvars; ++j) {
    std::string field(fixed_text::trim(b.names[static_cast<std::size_t>(j)]));
    std::string desc = file_description(b.descs[static_cast<std::size_t>(j)]);
    // Commas in a description would add header columns, so they become "-". Example: name GDP with
    // description "Real, annual" gives the field "GDP Real- annual".
    std::replace(desc.begin(), desc.end(), ',', '-');
    if (!desc.empty()) field += " " + desc;
    head += "," + field;
  }
  lines.push_back(std::move(head));
  const obs_calendar::DataStart start = start_of(b);
  for (int t = first; t <= last; ++t) {
    std::string row = core::plain_label(core::OBSLABEL(t, start));
    for (int j = 1; j <= b.header.nvars; ++j) {
      row += ',';
      const double v = value(b, t, j);
      // A missing value leaves an empty field between its commas.
      if (!is_missing(v)) row += shortest_text(v);
    }
    lines.push_back(std::move(row));
  }
  return lines;
}

std::vector<std::string> tsd_lines(const SaveBlock& b, int first, int last) {
  std::vector<std::string> lines;
  const obs_calendar::DataStart start = start_of(b);
  const auto [y0, p0] = tsd_date(first, start);
  const auto [y1, p1] = tsd_date(last, start);
  const int code = std::clamp(b.header.frequency, 1, 5);
  // The dates record is 61 columns: 44 blanks, start year(4), period(2) and 0(2), then the same
  // for the end, then the frequency letter.
  std::string dates = std::string(44, ' ') + int_field(y0, 4) + int_field(p0, 2) + int_field(0, 2) +
                      int_field(y1, 4) + int_field(p1, 2) + int_field(0, 2) + kTsdLetters[static_cast<std::size_t>(code - 1)];
  for (int j = 1; j <= b.header.nvars; ++j) {
    const std::string name(fixed_text::trim(b.names[static_cast<std::size_t>(j - 1)]));
    const std::string desc = file_description(b.descs[static_cast<std::size_t>(j - 1)]);
    // The name is cut to 9 characters and padded to 16; the description is cut to 64.
    lines.push_back(fixed_text::pad(name.substr(0, 9), 16) + desc.substr(0, 64));
    lines.push_back(dates);
    std::string record;
    for (int t = first; t <= last; ++t) {
      const double v = value(b, t, j);
      // A missing value becomes a blank field of 15 columns.
      const std::string text = is_missing(v) ? std::string() : fitted_text(v, kTsdField);
      record += std::string(static_cast<std::size_t>(kTsdField) - text.size(), ' ') + text;
      // A record closes after each fifth value and at the last one. Example: observations 1..12
      // give records after 5, 10 and 12, the last holding 2 fields; std::exchange also empties
      // record for the next.
      if ((t - first + 1) % kTsdValuesPerRecord == 0 || t == last) lines.push_back(std::exchange(record, {}));
    }
  }
  return lines;
}

RawLines raw_lines(const SaveBlock& b, const AsciiLayout& layout, int first, int last) {
  RawLines out;
  std::optional<core::FormatProgram> program;
  if (layout.format == kFixedFormat) {
    program = core::parse_user_format(layout.format_text);
    if (!program) {
      // A format that does not parse is reported as unfit at the first observation of variable 1.
      out.unfit = {first, 1};
      return out;
    }
  }
  const bool by_observations = layout.structure == kByObservations;
  // By observations, there is one statement per observation holding every variable; otherwise
  // there is one per variable holding every observation of the sample.
  const int statements = by_observations ? last - first + 1 : b.header.nvars;
  std::vector<double> values;
  for (int s = 0; s < statements; ++s) {
    values.clear();
    if (by_observations) {
      for (int j = 1; j <= b.header.nvars; ++j) values.push_back(value(b, first + s, j));
    } else {
      for (int t = first; t <= last; ++t) values.push_back(value(b, t, s + 1));
    }
    // The missing code is written as its number, values separated by single blanks.
    if (!program) {  // free format: one line a statement; the missing code reads back as itself
      std::string line;
      for (const double v : values) line += (line.empty() ? "" : " ") + shortest_text(v);
      out.lines.push_back(std::move(line));
      continue;
    }
    core::FormatWriteResult written = core::write_formatted(*program, values);
    if (written.unfit) {
      const int at = static_cast<int>(*written.unfit);
      // at is a 0-based position within the statement. Example: by variables with first 10, s = 2
      // and at = 3, this gives observation 13 of variable 3.
      out.unfit = by_observations ? std::pair{first + s, at + 1} : std::pair{first + at, s + 1};
      return out;
    }
    for (std::string& record : written.records) out.lines.push_back(std::move(record));
  }
  return out;
}

void SAVEDATA(const SaveBlock& b, int format) {
  const data_files::FileKind* file_kind = data_files::kind_of_save(format);
  // An unknown format, an empty block or a block shorter than its header claims returns without a
  // message.
  if (file_kind == nullptr || b.header.nobs <= 0 || b.header.nvars <= 0) return;
  const std::size_t count = static_cast<std::size_t>(b.header.nobs) * static_cast<std::size_t>(b.header.nvars);
  if (b.values.size() < count || b.names.size() < static_cast<std::size_t>(b.header.nvars) ||
      b.descs.size() < static_cast<std::size_t>(b.header.nvars))
    return;

  int kind = format == kSaveZvd ? core::kZvdDataFile : core::kTextDataFile;
  std::string file;
  // OPENFILE resets kind to 0 when no file was opened.
  core::OPENFILE(kind, file_kind->extensions[0], file);
  if (kind == 0) return;
  const auto closed_unwritten = [] { core::close_channel(core::channel::kUserOutput, core::CloseMode::kDelete); };

  // The ZVD path writes by file name through WRITEDATAFILE, asks for no sample, and shows nothing
  // here when status is nonzero.
  if (format == kSaveZvd) {
    std::string names, descs;
    for (int j = 0; j < b.header.nvars; ++j) {
      names += fixed_text::pad(b.names[static_cast<std::size_t>(j)], limits::kNameWidth);
      descs += fixed_text::pad(b.descs[static_cast<std::size_t>(j)], limits::kDescWidth);
    }
    core::STARTCALC(save_messages::kSaving);
    const int status = core::WRITEDATAFILE(b.header, names, limits::kNameWidth, descs, limits::kDescWidth, file,
                                           b.values.first(count));
    core::STOPCALC();
    if (status == 0) core::SHOWMESSAGE(core::sentence_with_path(save_messages::kSavedPrefix, file, save_messages::kSavedSuffix));
    return;
  }

  int first = 1, last = b.header.nobs;
  std::string answer;
  // A true result from GETSAMPLE ends the save with nothing written.
  if (core::GETSAMPLE(1, b.header.nobs, first, last, core::kSavedObservations, answer)) return closed_unwritten();
  std::optional<AsciiLayout> layout;
  if (format == kSaveRaw) {
    layout = ASKDATALAYOUT();
    if (!layout) return closed_unwritten();
  }
  // From here on, each way out calls STOPCALC before any message.
  core::STARTCALC(save_messages::kSaving);
  RawLines raw;
  if (format == kSaveRaw) {
    raw = raw_lines(b, *layout, first, last);
    if (raw.unfit) {
      core::STOPCALC();
      closed_unwritten();
      const auto [t, j] = *raw.unfit;
      core::SHOWOK(core::kError, core::kNoHelp,
                   std::string(save_messages::kUnfitPrefix) + std::string(fixed_text::trim(b.names[static_cast<std::size_t>(j - 1)])) +
                       " at " + core::plain_label(core::OBSLABEL(t, start_of(b))) + std::string(save_messages::kUnfitMiddle) +
                       layout->format_text + std::string(save_messages::kUnfitSuffix));
      return;
    }
  }
  const std::vector<std::string> lines = format == kSaveCsv   ? csv_lines(b, first, last)
                                         : format == kSaveTsd ? tsd_lines(b, first, last)
                                                              : std::move(raw.lines);
  std::error_code ec;
  // This is checked before writing so the failure text can say whether an earlier file existed; ec
  // keeps exists from throwing.
  const bool old_file = std::filesystem::exists(file, ec);
  // The channel is closed only after every record is written, and a failed close also counts as a
  // failed save.
  const bool written = write_lines(lines) && core::close_channel(core::channel::kUserOutput);
  core::STOPCALC();
  if (!written) {
    // A failure that carries no error number is reported as EIO.
    const int error = core::last_channel_failure().value();
    closed_unwritten();
    core::SHOWOK(core::kError, core::kNoHelp,
                 core::sentence_with_path(atomic_file::kFailurePrefix, file,
                                          atomic_file::failure_ending(error != 0 ? error : EIO, old_file)));
    return;
  }
  core::SHOWMESSAGE(core::sentence_with_path(save_messages::kSavedPrefix, file, save_messages::kSavedSuffix));
}

SaveBlock workspace_block(std::vector<std::string>& names, std::vector<std::string>& descs) {
  const core::Globals& g = core::globals();
  SaveBlock b;
  b.header = core::DataFileHeader{g.nobs, g.nvars, g.frequency, g.periods_per_year, g.start_year, g.start_period, g.century_base};
  names.clear();
  descs.clear();
  for (int j = 1; j <= g.nvars; ++j) {
    names.push_back(core::variable_name(j));
    descs.push_back(core::variable_desc(j));
  }
  b.names = names;
  b.descs = descs;
  const std::span<const double> work = core::work_array();
  // The values are limited to the work array's size, with negative counts taken as 0, so a short
  // array yields a block that SAVEDATA refuses.
  b.values = work.first(std::min(work.size(), static_cast<std::size_t>(std::max(g.nobs, 0)) * static_cast<std::size_t>(std::max(g.nvars, 0))));
  return b;
}

void SAVEDATA(int format) {
  std::vector<std::string> names, descs;
  SAVEDATA(workspace_block(names, descs), format);
}

std::vector<std::string> workspace_csv_lines() {
  std::vector<std::string> names, descs;
  // The block covers the whole sample, 1..NOBS.
  return csv_lines(workspace_block(names, descs), 1, core::globals().nobs);
}

}  // namespace qorv::data
