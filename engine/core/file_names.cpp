/*
 * Turns a typed or host-given file name into a path, reports file errors, and deletes files.
 * GETFILENAME first shows any refusal waiting for the host's data-file name. It then uses that
 * name once, or asks through the file dialog when there is none. OPENOUTFILE builds on GETFILENAME
 * to open an existing file on a channel, and falls back to FILEREFUSED when that fails.
 * with_extension lets a name typed without an extension find an existing file whatever the case of
 * its extension.
 */
#include "engine/core/file_names.h"

#include <array>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/channels.h"
#include "engine/core/dialog_bridge.h"
#include "engine/core/path_in_message.h"
#include "engine/core/workspace.h"
#include "shared/exchange_slots.h"
#include "shared/file_reading.h"
#include "shared/fixed_text.h"
#include "shared/names.h"

namespace qorv::core {

namespace {

/// Whether the last path component holds a "." (a folder called "my.data" gives none).
bool has_extension(std::string_view name) {
  return std::filesystem::path(std::string(name)).filename().string().find('.') != std::string::npos;
}

constexpr std::array<std::string_view, 10> kFileErrorLines = {
    "  Error in file specification! This could be due to one of the following:",
    "  1: You may have mis-typed the file name.",
    "  2: There is insufficient space on disk. Remember that you need at least",
    "     8MB of free hard disk space for Zelvorin to run smoothly.",
    "  3: You may be attempting to write to a write protected disk.",
    "  4: The file you are trying to read/write may be currently in use by another",
    "     application.",
    "  5: You may be attempting to write onto a read only file.",
    "  6: You may not have permission to read/write on the disk/directory you have",
    "     chosen.",
};

}  // namespace

// Empty when the name can be used, else the sentence to show. Trailing blanks count only when the
// text is shorter than its field: with width 80, "data.zvd " (9 characters) is refused and quoted
// with its blank, while the same name padded to 80 is taken.
std::string name_field_refusal(std::string_view given, std::size_t width) {
  const std::size_t length = fixed_text::trimmed_length(given);
  if (length > width)
    return "File name too long: more than " + std::to_string(width) + " bytes. Nothing was read or written.";
  const bool blank_at_end = length > 0 && length < given.size() && given.size() < width;
  if (length > 0 && (given.front() == ' ' || blank_at_end))
    return sentence_with_path("File name \"", given.substr(0, blank_at_end ? given.size() : length),
                              "\" begins or ends with a blank. Nothing was read or written.");
  return {};
}

bool GETFILENAME(std::string& name, std::string_view extension, int mode) {
  // A name that REGISTERCHAR refused is reported here, so nothing is read or written under a cut
  // or stripped name.
  if (const std::string refusal = core::take_data_file_refusal(); !refusal.empty()) {
    core::SHOWOK(core::kError, core::kNoHelp, refusal);
    return false;
  }
  const std::string given(fixed_text::trim(core::char_setting(charset::kDataFile)));
  if (given.empty()) {
    std::string chosen;
    int result = core::kDialogCancel;
    core::ASKFILE(chosen, mode, extension, result);
    if (result != core::kDialogOk) return false;
    name = chosen;
    return true;
  }
  // The host's name is used for this one call only, and the next call asks again.
  core::set_char_setting(charset::kDataFile, "");
  if (mode == core::kOpenFile) {
    name = with_extension(given, extension).string();
    return true;
  }
  name = given;
  // A save keeps the name as typed and adds the extension only when the last component has no ".".
  if (!has_extension(given)) name += "." + std::string(extension);
  return true;
}

std::filesystem::path with_extension(std::string_view typed, std::string_view extension) {
  namespace fs = std::filesystem;
  const fs::path path{std::string(fixed_text::trim(typed))};
  if (has_extension(path.string())) return path;
  const std::string upper = "." + names::upper(extension);
  std::string lower = upper;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // For "sales" and "zvd" this tries "sales.ZVD", then "sales.zvd", then any entry in the folder
  // whose upper-cased name is "SALES.ZVD". When none is readable, the result is "sales.ZVD".
  for (const std::string& ext : {upper, lower})
    if (file_reading::is_readable_file(path.string() + ext)) return path.string() + ext;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string wanted = names::upper(path.filename().string() + upper);
  std::error_code ec;
  // A folder that cannot be listed ends the search quietly and gives the upper-case fallback.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (names::upper(it->path().filename().string()) == wanted && file_reading::is_readable_file(it->path()))
      return path.has_parent_path() ? folder / it->path().filename() : it->path().filename();
  return path.string() + upper;
}

bool OPENOUTFILE(int unit, std::string_view extension) {
  std::string name;
  // Closing first means a cancelled dialog or a failed open leaves nothing of an earlier file open
  // on `unit`.
  core::close_channel(unit);
  if (!GETFILENAME(name, extension, core::kOpenFile)) return false;
  if (!core::open_channel(unit, name, core::OpenMode::kOld)) {
    core::close_channel(unit);
    FILEREFUSED(name);
    return false;
  }
  return true;
}

void FILEREFUSED(const std::filesystem::path& path) {
  // The file is opened again only to tell an oversized file from other failures, which all get the
  // general list of causes.
  if (file_reading::open(path).failure == file_reading::Failure::kTooLarge) {
    SHOWOK(kError, kNoHelp, file_reading::describe(file_reading::Failure::kTooLarge));
    return;
  }
  FILEERRORBOX();
}

void FILEERRORBOX() {
  std::vector<std::string> lines;
  for (const std::string_view line : kFileErrorLines) lines.emplace_back(line);
  core::SHOWOKLONG(lines);
}

void DELETEFILE(const std::filesystem::path& path) {
  std::error_code ec;
  // The error-code form means a missing or undeletable file is ignored and throws nothing.
  std::filesystem::remove(path, ec);
}

}  // namespace qorv::core
